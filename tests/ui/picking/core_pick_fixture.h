// The core picks' fixture: a perspective view turned off every axis with
// unequal axis scales (so that a wrong term of a mapping shows), a device
// map of the picture onto part of the window, the physical window standing
// in as the main window's record, and helpers that fill the merge-phase
// node table and a depth raster.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "../../platform/window/ring_events.h"
#include "graphics/view/view_projection.h"
#include "pick_test_fixture.h"
#include "platform/window/window_table.h"
#include "ui/picking/pick_geometry.h"

namespace hf::ui::test_support {

class CorePickTest : public PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    (void)platform::window::test_support::drain();
    platform::window::select_window(0);
    wi_.registry.gui_flag = 1;
    wi_.registry.kind_window_id[9] = 1;  // the main window's record stands in
    wi_.picture_layout.physical = {.scale_y = 1.0f, .scale_x = 1.0f};
    g_->device.x_offset = 120;
    g_->device.y_offset = 90;
    g_->device.x_scale = 560;
    g_->device.y_scale = 520;
    set_view(0.3f, {1.0f, 1.7f, 0.6f});
  }

  // The view: turned 25 degrees about z, -35 about y, 20 about x, the axis
  // scales given, centred on the unit cube.
  void set_view(float perspective, const std::array<float, 3>& axis_scales) {
    graphics::physical_view_state& v = g_->view;
    v.perspective_angle = perspective;
    v.zoom_factor = 1.1f;
    v.view_rotation = graphics::identity_matrix;
    graphics::rotate_view_about_axis(v.view_rotation, 3, 25.0f);
    graphics::rotate_view_about_axis(v.view_rotation, 2, -35.0f);
    graphics::rotate_view_about_axis(v.view_rotation, 1, 20.0f);
    v.axis_scales = axis_scales;
    v.model_to_view_scale = 0.35f;
    v.rotation_centre = {0.5f, 0.5f, 0.5f};
    graphics::rebuild_view_matrix(v, axis_scales, g_->matrix);
  }

  // The pixel of a model point (the inverse of pixel_to_screen_point).
  pointer_pick pick_at(const model_point& p) {
    model_point q = p;
    int32_t behind = 0;
    const screen_point s = model_to_screen_point(pc_, q, 0, behind);
    const window_point w = screen_to_window_point(pc_, s);
    int ox = 0, oy = 0;
    platform::window::get_window_origin(ox, oy);
    return {static_cast<int32_t>(std::lround(w.x)) + ox, static_cast<int32_t>(std::lround(w.y)) + oy, 1.0f, 1.0f};
  }

  // The merge phase's node table: the points, their merged numbers and the
  // entries whose pick bit is set.
  void set_merge_nodes(const std::vector<model_point>& points, const std::vector<int32_t>& merged,
                       const std::vector<int32_t>& picked) {
    run::run_context& rc = cc_->run;
    const auto n = static_cast<int32_t>(points.size());
    rc.counts.node_count = n;
    ASSERT_TRUE(rc.ws.resize_ws_array(run::ws_slot::global_nodes, 5 * int64_t{n}));
    ASSERT_TRUE(rc.ws.resize_ws_array(run::ws_slot::node_display_bits, n / 32 + 1));
    std::span<int32_t> t = rc.ws.array(run::ws_slot::global_nodes);
    for (int32_t i = 0; i < n; ++i) {
      for (int a = 0; a < 3; ++a)
        t[static_cast<std::size_t>(a * n + i)] = std::bit_cast<int32_t>(points[static_cast<std::size_t>(i)][a]);
      t[static_cast<std::size_t>(3 * n + i)] = merged[static_cast<std::size_t>(i)];
      t[static_cast<std::size_t>(4 * n + i)] = 0;
    }
    std::span<int32_t> bits = rc.ws.array(run::ws_slot::node_display_bits);
    for (int32_t& w : bits) w = 0;
    for (const int32_t e : picked)
      bits[static_cast<std::size_t>((e - 1) / 32)] |= static_cast<int32_t>(1u << (31 - (e - 1) % 32));
  }

  // The eight corners of the unit cube, corner (x, y, z) of {0, 1} at entry
  // 1 + x + 2 y + 4 z, each its own merged node, all pickable.
  void set_unit_brick() {
    std::vector<model_point> p;
    std::vector<int32_t> m, bits;
    for (int e = 0; e < 8; ++e) {
      p.push_back({float(e & 1), float((e >> 1) & 1), float((e >> 2) & 1)});
      m.push_back(e + 1);
      bits.push_back(e + 1);
    }
    set_merge_nodes(p, m, bits);
  }

  // A depth raster of the part's hidden-line picture offered to the picks.
  void offer_raster(int32_t width, int32_t height, float base, float scale) {
    raster_.assign(static_cast<std::size_t>(width * height), 0);
    wi_.mouse_actions.read_depth_pictures = [this, width, height, base, scale] {
      rendered_depth_pictures r;
      r.last_picture_kind_physical = 4;
      r.part_display = {raster_, width, height, scale, base, false};
      r.display_mode_word = merge_display_mode_;
      r.merge_display = r.part_display;
      r.merge_view = {raster_, width, height, scale, base, true};
      r.view_cv = static_cast<float>(width);
      r.view_ru = static_cast<float>(height);
      return r;
    };
  }

  std::vector<int16_t> raster_;
  int32_t merge_display_mode_ = 0;
};

}  // namespace hf::ui::test_support
