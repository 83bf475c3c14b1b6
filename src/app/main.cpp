// Program entry: splits the command line, hands the upward calls of the lower
// layers their implementations (commands/process_hooks.h), and runs the
// driver inside the window system's entry (display, main window, signal
// handlers).
#include <cerrno>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>

#include "commands/command_context.h"
#include "commands/wiring/process_hooks.h"
#include "commands/driver/run_driver.h"
#include "app/demo_menu_hooks.h"
#include "app/dialogue_hooks.h"
#include "app/graphics_panel_hooks.h"
#include "app/index_ruler_hooks.h"
#include "app/line_editor_hooks.h"
#include "app/measure_graph_hooks.h"
#include "app/mouse_action_hooks.h"
#include "app/picking_hooks.h"
#include "app/part_highlight_hooks.h"
#include "app/part_picture_hooks.h"
#include "app/part_window_data_hooks.h"
#include "app/picture_hooks.h"
#include "app/polygon_point_hooks.h"
#include "app/surface_projection_hooks.h"
#include "app/terminal_help_hooks.h"
#include "app/window_interface_hooks.h"
#include "platform/command_line.h"
#include "platform/program_entry.h"
#include "platform/window/win_main.h"
#include "platform/window/window_table.h"

namespace {

struct program_run {
  hf::commands::command_context* cc = nullptr;
  hf::ui::window_interface* wi = nullptr;
  bool windows_wanted = true;
  int status = 0;
};

// What program entry runs once the window system is up: the main window is
// set up (shown on a real display, kept in memory headless) and the runs
// of the process follow.
void run_main(void* context) {
  auto& run = *static_cast<program_run*>(context);
  hf::platform::window::init_main_window_record();
  // With windows on the screen the command window takes the typed commands.
  if (run.windows_wanted && hf::platform::window::windows_are_shown()) {
    hf::app::install_window_interface_hooks(*run.cc, *run.wi);
    hf::app::install_demo_menu_hook(*run.cc, *run.wi);
  }
  run.status = hf::commands::demonstration_driver(*run.cc);
}

bool has_nogui_argument() {
  const int count = hf::platform::count_arguments();
  for (int n = 1; n <= count; ++n)
    if (hf::platform::get_argument(n) == "-nogui") return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // A part's scratch arrays, the merge's copies of the node coordinates and
  // the unit buffers are allocated and freed again part by part and pass by
  // pass. Kept in the heap rather than in mappings of their own, their pages
  // are touched once instead of being faulted in anew on every allocation.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
  // Every line of the transcript reaches its file or pipe when it is written:
  // a signal ends the process without flushing the streams.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  // At a terminal the program takes one line of standard input at a time and
  // not a character more: the lines typed or pasted after it stay for what
  // reads the terminal next (the shell, once the run has ended).
  if (hf::platform::standard_input_is_terminal()) std::setvbuf(stdin, nullptr, _IONBF, 0);
  hf::platform::split_command_line(argc, argv);

  auto cc = std::make_unique<hf::commands::command_context>();
  hf::commands::wire_process_hooks(*cc);
  hf::app::install_surface_projection_hooks(*cc);
  hf::app::install_terminal_help_hook(*cc);
  auto wi = std::make_unique<hf::ui::window_interface>();
  auto pictures = std::make_unique<hf::app::picture_layer>();
  hf::app::install_picture_hooks(*cc, *pictures, *wi);
  hf::app::install_line_editor_hooks(*cc, *pictures, *wi);
  hf::app::install_part_window_data_hooks(*cc, *wi);
  hf::app::install_measure_graph_hooks(*cc, *pictures);
  auto highlight = std::make_unique<hf::app::part_highlight_layer>();
  hf::app::install_part_highlight_hooks(*cc, *pictures, *highlight);
  auto part_pictures = std::make_unique<hf::app::part_picture_layer>();
  hf::app::install_part_picture_hooks(*cc, *pictures, *highlight, *part_pictures);
  hf::app::install_polygon_point_hooks(*cc, *pictures, *part_pictures, *wi);
  hf::app::install_index_ruler_hooks(*cc, *pictures, *part_pictures, *wi);
  auto mouse_actions = std::make_unique<hf::app::mouse_action_layer>();
  hf::app::install_mouse_action_hooks(*cc, *pictures, *highlight, *part_pictures, *mouse_actions, *wi);
  hf::app::install_dialogue_hooks(*cc, *wi);
  hf::app::install_graphics_panel_hooks(*cc, *pictures, *part_pictures, *wi);
  auto picking = std::make_unique<hf::app::picking_layer>();
  hf::app::install_picking_hooks(*cc, *pictures, *highlight, *part_pictures, *picking, *wi);

  program_run run{cc.get(), wi.get(), !has_nogui_argument(), 0};
  hf::platform::window::entry_options options;
  options.windows_wanted = run.windows_wanted;
  const int quit_code = hf::platform::window::win_main(options, run_main, &run);
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) hf::platform::note_transcript_stopped(errno);
  return run.status != 0 ? run.status : quit_code;
}
