// Console lines through the command window on a headless screen: each line
// is written to the transcript and the text area of 80 columns by 40 rows is
// redrawn from the store, as when every line passes the bottom row.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "headless_screen.h"
#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/draw/fonts.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_procedure.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "ui/command_window/command_window_layout.h"
#include "ui/phase/window_startup.h"

namespace {

namespace pw = hf::platform::window;
namespace display = hf::platform::display;

bool open_screen() { return hf::bench_support::open_headless_screen(1024, 768); }

// Each line repaints the text area when repaint_each is true; otherwise the
// area is repainted once after the lines, as the reader does before it waits.
void run_console_lines(benchmark::State& state, bool repaint_each) {
  if (!open_screen()) {
    state.SkipWithError("no headless display");
    return;
  }
  auto wi = std::make_unique<hf::ui::window_interface>();
  wi->windows_exist = true;
  wi->gui_flag = 1;
  hf::ui::start_window_interface(*wi, {{"hexforge"}, "/nonexistent"});
  // 80 columns of 8 pixels and 40 rows of the font's height.
  const int32_t cw = wi->screen.char_width, ch = wi->screen.char_height;
  wi->registry.geometry[1] = {4, 4 + 83 * cw + 3 * cw + 12, 100, 100 + 40 * ch + 12};
  hf::ui::layout_command_window(*wi);
  hf::ui::console_text_ring& ring = wi->console;
  const int64_t lines = state.range(0);
  for (auto _ : state) {
    for (int64_t k = 0; k < lines; ++k) {
      const std::string text = " line " + std::to_string(k) + " of the transcript, written as a message";
      if (ring.console_fill > hf::ui::console_line_start(ring)) hf::ui::console_new_line(ring, 1);
      hf::ui::console_write_line(ring, text, 1, 1);
      if (repaint_each) hf::ui::repaint_command_window(*wi);
    }
    hf::ui::repaint_command_window(*wi);
  }
  state.counters["rows"] = ring.console_rows;
  state.counters["columns"] = ring.console_segment_width;
  state.SetItemsProcessed(state.iterations() * lines);
}
void ConsoleLinesRepaintEachLine(benchmark::State& state) { run_console_lines(state, true); }
void ConsoleLinesRepaintAtTheWait(benchmark::State& state) { run_console_lines(state, false); }
BENCHMARK(ConsoleLinesRepaintEachLine)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ConsoleLinesRepaintAtTheWait)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
