// A panel window of 400 x 300 pixels on the headless screen with a font of
// 8 x 16 cells and the steps (5, 4) of a wide screen, helpers that read its
// pixels, create widgets, script pointer input in window pixels and feed the
// events to run_panel as a panel owner does.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "headless_window_fixture.h"
#include "platform/display/core_access.h"
#include "platform/display/input_script.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "ui/widgets/panel_events.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_pool.h"
#include "ui/windows/window_interface.h"

namespace hf::ui::test_support {

// Window pixels (0xRRGGBB) of the widget colours.
namespace panel_pixels {
inline constexpr uint32_t white = 0xffffff, black = 0x000000, red = 0xff0000, yellow = 0xffff00;
inline constexpr uint32_t grey_02 = 0x333333, grey_04 = 0x666666, grey_06 = 0x999999;
}  // namespace panel_pixels

class PanelWindowTest : public HeadlessWindowTest {
 protected:
  void SetUp() override {
    HeadlessWindowTest::SetUp();
    window_ = open_standard_window(wi_.registry, {100, 499, 100, 399}, "Environment", 5);
    ASSERT_NE(window_, 0);
    ASSERT_NE(get_window_handle(wi_.registry, -5), 0);
    platform::window::get_window_origin(origin_x_, origin_y_);
    set_up_widget_toolkit();
  }

  // A visible panel at (x, y) of w x h pixels, raised, framed and filled in
  // light grey; it becomes the current panel.
  int32_t add_panel(int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t p = create_widget(wi_.widgets, 1);
    set_panel_size(wi_.widgets, p, w, h);
    set_widget_position(wi_.widgets, p, x, y);
    set_widget_style(wi_.widgets, p, 4, 4, true, true, true, false);
    return p;
  }
  int32_t add_button(std::string_view label, int32_t x, int32_t y, int32_t extra = 1) {
    const int32_t b = create_widget(wi_.widgets, 2);
    set_button_text(wi_.widgets, b, label, static_cast<int32_t>(label.size()), extra);
    set_widget_position(wi_.widgets, b, x, y);
    return b;
  }
  int32_t add_field(std::string_view contents, int32_t x, int32_t y) {
    const int32_t f = create_widget(wi_.widgets, 3);
    define_text_field(wi_.widgets, f, "", 0, 1, 10, contents, static_cast<int32_t>(contents.size()), 20);
    set_widget_position(wi_.widgets, f, x, y);
    return f;
  }
  int32_t& flags(int32_t w) { return wi_.widgets.word(w + 2); }

  // The colour (0xRRGGBB) of window pixel (x, y), y upward as the drawing
  // sees it: the window maps y to the raster row height - y.
  uint32_t pixel(int x, int y) const {
    namespace display = platform::display;
    const auto handle = platform::window::windows().table[static_cast<std::size_t>(window_)].handle;
    const display::raster* r = display::internal::client_raster(handle);
    if (r == nullptr) return 0xdeadbeef;
    return r->pixel(x, r->height() - y);
  }

  // Scripted pointer input at window pixels.
  void point_at(int x, int y) const {
    platform::display::script::move_pointer(origin_x_ + x, screen_height - 1 - (origin_y_ + y));
  }
  void click_at(int x, int y, int button = 1) const {
    point_at(x, y);
    platform::display::script::press_button(button);
    platform::display::script::release_button(button);
  }
  // Pressed at the first point of the path, moved through the others and
  // released at the last.
  void drag_along(std::initializer_list<std::pair<int, int>> path, int button = 1) const {
    bool pressed = false;
    for (const auto& [x, y] : path) {
      point_at(x, y);
      if (!pressed) platform::display::script::press_button(button);
      pressed = true;
    }
    if (pressed) platform::display::script::release_button(button);
  }

  // Feeds the scripted events to run_panel for the chain headed by head;
  // the results with any output set, in order.
  std::vector<panel_event_result> run_events(int32_t head) {
    namespace pw = platform::window;
    std::vector<panel_event_result> results;
    while (platform::display::script::pending_steps() != 0 ||
           (pw::test_event() != 0 && pw::test_event() != pw::event::cancelled_head)) {
      int16_t value = 0;
      int32_t x = 0, y = 0;
      const int32_t type = pw::read_event(value, x, y);
      if (type == pw::event::quit_seen) break;
      const panel_event_result r = run_panel(wi_, head, type, value, x, y, origin_x_, origin_y_);
      if (r != panel_event_result{}) results.push_back(r);
    }
    return results;
  }
  panel_event_result send(int32_t head, int32_t type, int32_t value) {
    return run_panel(wi_, head, type, value, 0, 0, origin_x_, origin_y_);
  }

  int32_t window_ = 0;
  int origin_x_ = 0, origin_y_ = 0;
};

}  // namespace hf::ui::test_support
