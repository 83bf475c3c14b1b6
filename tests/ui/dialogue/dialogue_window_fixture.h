// A dialogue window of 400 x 300 requested pixels on the headless screen,
// with its frame half a border inside, the run's beep and pause counted, and
// helpers that place the pointer by dialogue units and feed the scripted
// events to run_dialogue.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "headless_window_fixture.h"
#include "platform/display/core_access.h"
#include "platform/display/input_script.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_record.h"
#include "ui/dialogue/dialogue_records.h"
#include "ui/dialogue/dialogue_window.h"
#include "ui/dialogue/run_dialogue.h"

namespace hf::ui::test_support {

class DialogueWindowTest : public HeadlessWindowTest {
 protected:
  void SetUp() override {
    HeadlessWindowTest::SetUp();
    set_screen_cells();
    wi_.services.sleep_microseconds = [this](int32_t us) {
      sleeps_.push_back(us);
      if (on_sleep_) on_sleep_(static_cast<int>(sleeps_.size()));
    };
    init_dialogue_metrics(wi_);
  }

  // Opens the dialogue at screen x 100 .. 499, y 100 .. 399 (from the bottom).
  void open_dialogue(std::string_view name = "BLOCK") {
    const float half = static_cast<float>(wi_.panel_margin) / 2;
    build_dialogue_window(wi_, half, 399 - half, half, 299 - half, 100, 499, 100, 399, name,
                          static_cast<int32_t>(name.size()), 1);
    ASSERT_NE(get_window_handle(wi_.registry, 4), 0);
    wi_.dialogue_open = 1;
    wi_.dialogue_has_focus = 1;
  }

  // Opens the dialogue as open_dialogue does, with its record file on a run
  // whose units are io_.
  void open_dialogue_with_records(std::string_view name = "BLOCK") {
    wi_.dialogue_box.io = &io_;
    ASSERT_EQ(open_dialogue_record_file(wi_.dialogue_box), 0);
    open_dialogue(name);
  }

  // count plain text lines "Line NNN" under the keyword line "BLOCK".
  void fill_lines(int32_t count) {
    dialogue_item_tables& t = wi_.dialogue_box.tables;
    const std::string header = "BLOCK ";
    std::copy(header.begin(), header.end(), t.header.begin());
    t.word_starts[1] = 7;
    t.header_word_count = 1;
    int32_t pos = 1;
    for (int32_t l = 1; l <= count; ++l) {
      std::string text = "Line " + std::to_string(1000 + l).substr(1);
      for (char c : text) t.at(pos++) = c;
      t.at(pos++) = ' ';
      t.field_value_locator(l) = 0;
      t.entry_text_start(l) = pos - static_cast<int32_t>(text.size()) - 1;
      t.entry_text_end(l) = pos - 2;
      t.line_first_entry(l) = l;
      t.line_last_entry(l) = l;
    }
    t.template_fill = pos;
    t.entry_count = count;
    t.line_count = count;
    t.edit.typing_closed = 1;
  }

  // The screen point (pixels, y from the bottom) of a point in dialogue units.
  std::pair<int, int> screen_of(float x, float y) const {
    const dialogue_window_state& w = wi_.dialogue_box.window;
    return {w.origin_x + static_cast<int>(x * static_cast<float>(w.window_width) / static_cast<float>(w.requested_width)),
            w.origin_y +
                static_cast<int>(y * static_cast<float>(w.window_height) / static_cast<float>(w.requested_height))};
  }
  void point_at(float x, float y) const {
    const auto [sx, sy] = screen_of(x, y);
    platform::display::script::move_pointer(sx, screen_height - 1 - sy);
  }
  void point_at_screen(int x, int y_from_bottom) const {
    platform::display::script::move_pointer(x, screen_height - 1 - y_from_bottom);
  }

  // Gives run_dialogue one typed character; its result.
  int32_t run_character(int32_t character) {
    int32_t code = platform::window::event::character, x = 0, y = 0;
    int16_t value = static_cast<int16_t>(character);
    return run_dialogue(wi_, code, value, x, y);
  }

  // Feeds every scripted event to run_dialogue as the reader would; the
  // results that are not 0, in order. codes_ collects the codes read here.
  std::vector<int32_t> run_events() {
    namespace pw = platform::window;
    std::vector<int32_t> results;
    while (platform::display::script::pending_steps() != 0 || (pw::test_event() != 0 &&
                                                                pw::test_event() != pw::event::cancelled_head)) {
      int16_t value = 0;
      int32_t x = 0, y = 0;
      int32_t code = pw::read_event(value, x, y);
      if (code == pw::event::quit_seen) break;
      codes_.push_back(code);
      if (code == pw::event::character && wi_.dialogue_has_focus == 0) continue;
      const int32_t r = run_dialogue(wi_, code, value, x, y);
      if (r != 0) results.push_back(r);
    }
    return results;
  }

  // The colour (0xRRGGBB) of a dialogue-unit point of the dialogue window.
  uint32_t pixel(float x, float y) const {
    namespace display = platform::display;
    const int32_t id = wi_.registry.kind_window_id[4];
    const auto handle = platform::window::windows().table[static_cast<std::size_t>(id)].handle;
    const display::raster* r = display::internal::client_raster(handle);
    if (r == nullptr) return 0xdeadbeef;
    const dialogue_window_state& w = wi_.dialogue_box.window;
    const int px = static_cast<int>(x * static_cast<float>(w.window_width) / static_cast<float>(w.requested_width));
    const int py = static_cast<int>(y * static_cast<float>(w.window_height) / static_cast<float>(w.requested_height));
    return r->pixel(px, r->height() - 1 - py);
  }

  std::vector<int32_t> sleeps_;
  std::vector<int32_t> codes_;
  std::function<void(int)> on_sleep_;
};

}  // namespace hf::ui::test_support
