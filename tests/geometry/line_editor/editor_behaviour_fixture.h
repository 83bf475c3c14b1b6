// A line editor open over a headless screen: the session's services point
// at the main window (the editor draws there), the picture drivers record
// what they draw, and helpers turn a control into the screen position of
// its centre and hand events to the editor as the reader would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../ui/headless_screen.h"
#include "geometry/curves_2d/line_editor/generated_commands.h"
#include "geometry/curves_2d/line_editor/line_editor_events.h"
#include "geometry/curves_2d/line_editor/line_editor_state.h"
#include "geometry/curves_2d/line_editor/line_editor_window.h"
#include "platform/window/event_ring.h"

namespace hf::geometry::test_support {

class EditorBehaviour : public ui::test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    line_editor_services& sv = s.services;
    sv.window_handle = [this](int32_t) { return window_open ? 1 : 0; };
    sv.close_window = [this] { window_open = false; ++closes; };
    sv.beep = [this] { ++beeps; };
    sv.placement = [] { return std::array<int32_t, 4>{0, 1023, 0, 767}; };
    sv.select_viewport = [this](int32_t) { return window_open ? 1 : 0; };
    sv.set_pen_colour = [this](int32_t pen) { this->pen = pen; };
    sv.draw_clipped_segment = [this](float, float, float, float) { segments.push_back(pen); };
    sv.draw_octagon_marker = [this](float, float, float) { marks.push_back(pen); };
    sv.curve_count = [] { return 3; };
    sv.start_generated_source = [this] { ++source_requests; };
  }

  // Loads points as curve 1 and opens the window for them.
  void open_with(const std::vector<editor_point>& points) {
    s.edited_curve = 1;
    s.buffer = line_editor_curve_buffer{};
    s.buffer.points = points;
    s.buffer.insertion_point = -1;
    open_line_editor_window(s);
  }
  void open_with_line(int32_t n) {
    std::vector<editor_point> p;
    for (int32_t k = 0; k < n; ++k) p.push_back({static_cast<float>(k), static_cast<float>(k % 3)});
    open_with(p);
  }

  // The screen position of a drawing-unit point of the window.
  int32_t screen_x(float px) const { return s.state.origin_x + static_cast<int32_t>(px / s.state.scale_x); }
  int32_t screen_y(float py) const { return s.state.origin_y + static_cast<int32_t>(py / s.state.scale_y); }

  void press(int32_t type, float px, float py) {
    handle_line_editor_event(s, type, 1, screen_x(px), screen_y(py));
    handle_line_editor_event(s, type, 0, screen_x(px), screen_y(py));
  }
  void left_click(editor_point p) { press(platform::window::event::left_button, p.x, p.y); }
  void right_click(editor_point p) { press(platform::window::event::middle_button, p.x, p.y); }
  void type(const std::string& text) {
    for (char ch : text) handle_line_editor_event(s, platform::window::event::character, ch, 0, 0);
  }

  // Centres of controls.
  editor_point next_arrow() const {
    const auto& t = s.state.next_arrow;
    return {(t[0].x + t[1].x + t[2].x) / 3, (t[0].y + t[1].y + t[2].y) / 3};
  }
  editor_point edit_button() const {
    const auto& e = s.state.edit_panel;
    return {(e.left + e.button_right) / 2, (e.button_bottom + e.top) / 2};
  }
  editor_point insert_button() const {
    const auto& e = s.state.insert_panel;
    return {(e.left + e.button_right) / 2, (e.button_bottom + e.top) / 2};
  }
  editor_point delete_button() const {
    const auto& z = s.state.zoom_delete;
    return {(z.left + z.first_field_left) / 2, (z.bottom + z.middle) / 2};
  }
  editor_point end_button() const {
    const auto& r = s.state.end_row;
    return {(r.end_left + r.right) / 2, (r.bottom + r.top) / 2};
  }

  // Every generated line waiting, in order, without trailing blanks.
  std::vector<std::string> generated_lines() {
    std::vector<std::string> lines;
    std::string line;
    int32_t length = 0;
    while (next_generated_command(s, line, length) == 1)
      lines.push_back(line.substr(0, static_cast<std::size_t>(length)));
    return lines;
  }

  line_editor_session s;
  bool window_open = true;
  int32_t closes = 0, beeps = 0, source_requests = 0, pen = 0;
  std::vector<int32_t> segments, marks;
};

}  // namespace hf::geometry::test_support
