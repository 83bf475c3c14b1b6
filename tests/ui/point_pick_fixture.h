// A window interface on the headless screen whose mouse actions project
// through an oblique view (so that a depth or a z move shows on the screen)
// and record what the point drags and picks draw, with pointer events
// posted straight into the event ring.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_screen.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "ui/windows/window_interface.h"

namespace hf::ui::test_support {

// u = x + z / 2, v = y + z / 4, depth = z + x / 5, and back.
inline mouse_point oblique_view_of(const mouse_point& m) {
  return {m[0] + 0.5f * m[2], m[1] + 0.25f * m[2], m[2] + 0.2f * m[0]};
}
inline mouse_point oblique_model_of(const mouse_point& v) {
  const float z = (v[2] - 0.2f * v[0]) / 0.9f;
  return {v[0] - 0.5f * z, v[1] - 0.25f * z, z};
}

class PointPickScreen : public HeadlessScreen {
 protected:
  // Pixel = 10 view units + 100 on both axes.
  static constexpr view_pixel_map pixel_map{100, 100, 10, 10};

  void SetUp() override {
    HeadlessScreen::SetUp();
    namespace pw = platform::window;
    pw::select_window(0);
    mouse_action_services& m = wi_.mouse_actions;
    m.model_to_screen_point = [this](const mouse_point& model, mouse_point& view, int32_t, int32_t& status) {
      view = oblique_view_of(model);
      status = view[2] < -100 ? 1 : 0;  // far behind the eye: not projected
      ++projections_;
    };
    m.screen_to_view_point = [](const mouse_point& view, mouse_point& model) { model = oblique_model_of(view); };
    m.current_view_pixel_map = [] { return pixel_map; };
    m.set_xor_drawing = [this](int32_t mode) { xor_modes_.push_back(mode); };
    m.draw_point_marker = [this](float px, float py, float, float) { markers_.push_back({px, py}); };
    m.draw_rubber_line = [this](float, float, float x2, float y2) { lines_.push_back({x2, y2}); };
    m.set_wait_cursor = [this](int32_t on) { wait_cursor_ = on; };
    wi_.services.beep = [] {};
  }

  // A pointer motion to (x, y), y up from the bottom of the main window.
  static void move_to(int32_t x, int32_t y) { post(platform::window::event::pointer_motion, 0, x, y); }
  static void release(int32_t x, int32_t y) { post(platform::window::event::left_button, 0, x, y); }
  static void post(int32_t type, int32_t value, int32_t x, int32_t y) {
    namespace pw = platform::window;
    pw::post_event(pw::windows().table[0], type, value, x, screen_height - 1 - y);
  }
  // The pixel of a model point under the oblique view and the pixel map.
  static std::array<float, 2> pixel_of(const mouse_point& model) {
    const mouse_point v = oblique_view_of(model);
    return {pixel_map.x_scale * v[0] + pixel_map.x_offset, pixel_map.y_scale * v[1] + pixel_map.y_offset};
  }

  window_interface wi_;
  std::vector<std::array<float, 2>> markers_, lines_;
  std::vector<int32_t> xor_modes_;
  int32_t wait_cursor_ = -1;
  int projections_ = 0;
};

}  // namespace hf::ui::test_support
