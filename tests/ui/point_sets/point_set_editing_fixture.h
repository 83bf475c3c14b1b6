// The point-set editing tests' fixture: a physical window of 512 x 512 on
// the headless screen, a parallel view whose screen point of (x, y, z) is
// (x + 0.5, y + 0.5) and a view-to-window transform of 100 pixels a unit, so
// that the marker of (x, y, z) sits at pixel (100 x + 50, 100 y + 50); the
// panel counted open; a point set and picks written directly; the window's
// pixels counted by colour.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/fitting/pick_buffer.h"
#include "graphics/picture/feedback_drawing.h"
#include "pick_test_fixture.h"
#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "ui/picking/pick_geometry.h"
#include "ui/point_sets/pick_buffer_picks.h"
#include "ui/point_sets/point_set_store.h"
#include "ui/window_system/window_registry.h"

namespace hf::ui::test_support {

// Marker colours as the window's pixels show them (0x00bbggrr).
inline constexpr uint32_t red = 0x0000ffu;
inline constexpr uint32_t white = 0xffffffu;

// A point of the fixture: coordinates and its six bits (arrays 1..6).
struct fixture_point {
  float x = 0, y = 0, z = 0;
  std::array<bool, 6> bits{};
};
inline std::array<bool, 6> bits_of(bool surface, int32_t boundary = 0) {
  std::array<bool, 6> b{};
  b[0] = surface;
  if (boundary >= 1 && boundary <= 4) b[static_cast<size_t>(boundary + 1)] = true;
  return b;
}

class PointSetEditingTest : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    use_unit_parallel_view();
    wi_.mouse_actions.set_xor_drawing = [this](int32_t mode) { graphics::set_xor_drawing(*g_, mode); };
    wi_.mouse_actions.model_to_screen_point = [this](const mouse_point& model, mouse_point& view, int32_t cyl,
                                                     int32_t& status) {
      model_point p = model;
      int32_t behind = 0;
      const screen_point s = model_to_screen_point(pc_, p, cyl, behind);
      view = {s.u, s.v, s.depth};
      status = behind;
    };
    wi_.mouse_actions.screen_to_view_point = [this](const mouse_point& view, mouse_point& model) {
      model_point p{};
      if (screen_to_model_point(pc_, {view[0], view[1], view[2]}, p)) model = p;
    };
    physical_ = open_standard_window(wi_.registry, {100, 611, 100, 611}, "Physical", 9);
    ASSERT_NE(physical_, 0);
    ASSERT_TRUE(empty_point_set_on_open(cc_->run.ws));
    init_point_selection_once(pc_);
    pc_.picks.points.panel.window_id = 1;
  }

  void set_object(int32_t object, int32_t mode = 1, bool filter = false) {
    pc_.picks.points.panel.edited_object = object;
    pc_.picks.points.store.list_point_object = object;
    pc_.picks.points.panel.edit_mode = mode;
    pc_.picks.points.panel.filter_view = filter ? 1 : 0;
  }

  void make_set(const std::vector<fixture_point>& points) {
    run::work_space& ws = cc_->run.ws;
    const int32_t n = point_set_view(ws).point_count();
    ASSERT_TRUE(change_point_count(ws, static_cast<int64_t>(points.size()) - n));
    geometry::point_set_record r = point_set_view(ws);
    for (size_t k = 0; k < points.size(); ++k) {
      const auto i = static_cast<int64_t>(k + 1);
      r.set_coordinate(0, i, points[k].x);
      r.set_coordinate(1, i, points[k].y);
      r.set_coordinate(2, i, points[k].z);
      for (int32_t a = 1; a <= 6; ++a) r.set_bit(a, i, points[k].bits[static_cast<size_t>(a - 1)]);
    }
  }
  void make_picks(const std::vector<fixture_point>& points) {
    geometry::pick_buffer& b = point_pick_buffer(pc_);
    b = geometry::pick_buffer{};
    b.pick_count = static_cast<int32_t>(points.size());
    for (size_t k = 0; k < points.size(); ++k) {
      b.x[k] = points[k].x, b.y[k] = points[k].y, b.z[k] = points[k].z;
      for (int32_t a = 1; a <= 6; ++a)
        b.set_bit(a, static_cast<int32_t>(k + 1), points[k].bits[static_cast<size_t>(a - 1)]);
    }
  }
  // Members of array a among the set's points, then the picks (list numbers).
  std::vector<int32_t> members(int32_t a) {
    std::vector<int32_t> out;
    const geometry::point_set_record r = point_set_view(cc_->run.ws);
    const int32_t n = r.point_count();
    for (int32_t i = 1; i <= n; ++i)
      if (r.bit(a, i)) out.push_back(i);
    const geometry::pick_buffer& b = point_pick_buffer(pc_);
    for (int32_t i = 1; i <= b.pick_count; ++i)
      if (b.bit(a, i)) out.push_back(n + i);
    return out;
  }

  // The window's pixels of one colour, and of any colour but black. Pixels
  // are read in the window's drawing units, y growing up from 1 at the
  // lowest row of the client area.
  struct pixel_counts {
    int64_t red = 0, white = 0, other = 0;
    int64_t lit() const { return red + white + other; }
  };
  pixel_counts count_pixels() {
    (void)get_window_handle(wi_.registry, -9);
    const platform::window::window_record* w = platform::window::get_current_window_record();
    pixel_counts c;
    if (w == nullptr) return c;
    for (int y = 1; y <= 512; ++y) {
      for (int x = 0; x < 512; ++x) {
        const auto v = platform::display::get_pixel(w->dc, x, y) & 0xffffffu;
        if (v == 0) continue;
        if (v == 0x0000ffu) ++c.red;
        else if (v == 0xffffffu) ++c.white;
        else ++c.other;
      }
    }
    return c;
  }
  // The colour lit around the marker of model point (x, y), 0 when none.
  uint32_t marker_colour(float x, float y) {
    (void)get_window_handle(wi_.registry, -9);
    const platform::window::window_record* w = platform::window::get_current_window_record();
    const int px = static_cast<int>(100 * x + 50), py = static_cast<int>(100 * y + 50);
    uint32_t found = 0;
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        const auto v = platform::display::get_pixel(w->dc, px + dx, py + dy) & 0xffffffu;
        if (v != 0) found = v;
      }
    return found;
  }

  // Scripted pointer input at pixels of the physical window.
  void point_at(int x, int y) {
    int ox = 0, oy = 0;
    (void)get_window_handle(wi_.registry, -9);
    platform::window::get_window_origin(ox, oy);
    platform::display::script::move_pointer(ox + x, screen_height - 1 - (oy + y));
  }
  std::array<int, 2> window_origin() {
    int ox = 0, oy = 0;
    (void)get_window_handle(wi_.registry, -9);
    platform::window::get_window_origin(ox, oy);
    return {ox, oy};
  }

  int32_t physical_ = 0;
};

}  // namespace hf::ui::test_support
