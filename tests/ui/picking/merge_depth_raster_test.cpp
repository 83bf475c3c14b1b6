// The depth rasters of the merge phase's display ("disp") and view ("view")
// pictures as the picks see them: a real picture of two bricks, a small one
// hidden behind a unit cube along the line of sight of a skewed perspective
// view, is drawn; the F5 pick and the lasso then take only what the picture
// shows, and the one-unit tolerance of the raster holds for both rasters.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "../../merge/face_tables/merged_model_fixture.h"
#include "core_pick_fixture.h"
#include "graphics/display/display_driver.h"
#include "graphics/display/view_driver.h"
#include "merge/commands/display_state.h"
#include "merge/face_tables/face_tables.h"
#include "merge/merge_state.h"
#include "ui/picking/depth_raster_map.h"
#include "ui/picking/lasso_selection.h"
#include "ui/picking/nearest_node_pick.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/pixel_mask.h"
#include "ui/picking/set_editing_record.h"

namespace hf::ui {
namespace {

using merge::testing_support::lattice;
using merge::testing_support::merged_model;

constexpr int32_t display_mode = 4, view_mode = 6, draw_mode = 5;

class MergeDepthRasterTest : public test_support::CorePickTest {
 protected:
  void SetUp() override {
    CorePickTest::SetUp();
    wi_.interface_phase_word = 4;
    cc_->run.io.phase_word = 3;
    g_->current_picture_window = 1;
    wi_.services.sleep_microseconds = [](int32_t) {};
    // What the program's hook offers: the rasters the pictures left in the
    // picture layer, under the merge phase's display mode.
    wi_.mouse_actions.read_depth_pictures = [this] {
      rendered_depth_pictures r;
      r.display_mode_word = mode_;
      offer_merge_depth_pictures(*g_, wi_.pictures.current_picture_window, r);
      return r;
    };
    build_points();
  }

  // Nodes 1-8 the unit cube, corner (x, y, z) at 1 + x + 2 y + 4 z; nodes
  // 9-16 a cube of side 0.3 whose centre lies 2.5 behind the unit cube's
  // centre on the line of sight through it.
  void build_points() {
    for (int e = 0; e < 8; ++e) points_.push_back({float(e & 1), float((e >> 1) & 1), float((e >> 2) & 1)});
    model_point c{0.5f, 0.5f, 0.5f};
    int32_t behind = 0;
    const screen_point s = model_to_screen_point(pc_, c, 0, behind);
    model_point nearer{};
    ASSERT_TRUE(screen_to_model_point(pc_, {s.u, s.v, s.depth + 0.1f}, nearer));
    model_point d{nearer[0] - c[0], nearer[1] - c[1], nearer[2] - c[2]};
    const float n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (float& a : d) a /= n;
    for (int e = 0; e < 8; ++e) {
      model_point p;
      for (int a = 0; a < 3; ++a) p[a] = c[a] - 2.5f * d[a] + (((e >> a) & 1) != 0 ? 0.15f : -0.15f);
      points_.push_back(p);
    }
    std::vector<int32_t> merged, picked;
    for (int32_t k = 1; k <= 16; ++k) merged.push_back(k), picked.push_back(k);
    set_merge_nodes(points_, merged, picked);
  }

  // The picture of mode 4 or 6 drawn through the real drivers.
  void draw(int32_t mode) {
    merged_model m;
    std::vector<merge::testing_support::model_point> p;
    for (const model_point& q : points_) p.push_back({q[0], q[1], q[2]});
    m.set_nodes(p);
    m.set_parts(1);
    m.set_part_range(1, 7, 1, 2);
    m.set_materials(1);
    for (int32_t b = 0; b < 2; ++b) {
      const int32_t o = 8 * b;
      m.add_brick({o + 1, o + 2, o + 4, o + 3, o + 5, o + 6, o + 8, o + 7}, 1, 63);
    }
    merge::node_table_view nodes = merge::global_node_table(m.rc());
    for (int32_t k = 1; k <= nodes.node_count; ++k) nodes.merged_number(k) = k;
    merge::merge_phase_state phase;
    merge::merge_face_tables faces;
    merge::merge_display_state display;
    merge::merge_hooks hooks;
    ASSERT_EQ(merge::build_merge_face_table(m.rc(), faces, m.node_count()), merge::face_table_status::built);
    merge::merge_context mc{m.rc(), phase, faces, display, hooks};
    graphics::picture_context pic{*g_, m.rc().io, m.rc().settings, {}, mode};
    // The headless frame has no pane of its own: the picks keep the
    // fixture's pixel map of the picture.
    const graphics::view_device_transform device = g_->device;
    if (mode == view_mode) {
      // The main window's record, which stands in for the physical window,
      // has no image of its own: the view renders its headless image.
      platform::window::select_window(0);
      graphics::view_physical_picture(pic, mc, graphics::view_picture_services{}, 0, 0);
    } else {
      graphics::display_physical_picture(pic, mc, 0);
    }
    g_->device = device;
    mode_ = mode;
  }

  int32_t pick_node(int32_t n) {
    float h = node_pick_half_depth;
    const pointer_pick at = pick_at(points_[static_cast<std::size_t>(n - 1)]);
    return pick_nearest_node(pc_, at.x, at.y, at.scale_x, at.scale_y, h, 9);
  }
  bool visible(int32_t n) {
    const model_point& p = points_[static_cast<std::size_t>(n - 1)];
    return point_visible_in_raster(pc_, p[0], p[1], p[2], pc_.picks.core.raster, 0) == 1;
  }
  // The front cube's corner nearest the eye: visible in any picture.
  int32_t nearest_front_corner() {
    int32_t best = 1;
    float depth = -1e30f;
    for (int32_t n = 1; n <= 8; ++n) {
      model_point p = points_[static_cast<std::size_t>(n - 1)];
      int32_t behind = 0;
      const float d = model_to_screen_point(pc_, p, 0, behind).depth;
      if (d > depth) depth = d, best = n;
    }
    return best;
  }

  std::vector<int32_t> lasso_everything() {
    pc_.picks.sets.panel_window_kind = 20;
    EXPECT_TRUE(init_set_editing_record(pc_));
    for (int32_t n = 1; n <= 16; ++n) set_node_membership(pc_, n, false);
    set_set_editing_record_word(pc_, set_editing_word::set_operation, static_cast<int32_t>(set_operation::add));
    // The window less a margin, so that a mapping that sends every node to
    // a corner pixel selects nothing.
    const std::vector<float> outline{8, 8, 1015, 8, 1015, 759, 8, 759, 8, 8};
    pixel_mask mask;
    fill_outline_mask(mask, 1024, 768, outline, 5);
    apply_lasso_to_set(pc_, mask, current_lasso_mapping(pc_));
    std::vector<int32_t> out;
    for (int32_t n = 1; n <= 16; ++n)
      if (is_set_member(pc_, n)) out.push_back(n);
    return out;
  }

  std::vector<model_point> points_;
  int32_t mode_ = draw_mode;
};

TEST_F(MergeDepthRasterTest, PicturesLeaveTheirRastersForTheCurrentWindowOnly) {
  EXPECT_EQ(setup_depth_raster_map(pc_), 0);
  draw(display_mode);
  ASSERT_EQ(setup_depth_raster_map(pc_), 1);
  const depth_raster_map& r = pc_.picks.core.raster;
  EXPECT_GT(r.width, 0);
  EXPECT_EQ(r.values.size(), static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height));
  EXPECT_GT(r.depth_scale, 0.0f);
  // Another display mode, or another picture window current, has none.
  mode_ = draw_mode;
  EXPECT_EQ(setup_depth_raster_map(pc_), 0);
  mode_ = view_mode;
  EXPECT_EQ(setup_depth_raster_map(pc_), 0);
  mode_ = display_mode;
  wi_.pictures.current_picture_window = 2;
  EXPECT_EQ(setup_depth_raster_map(pc_), 0);
  wi_.pictures.current_picture_window = 1;
  EXPECT_EQ(setup_depth_raster_map(pc_), 1);
}

// Without a raster ("draw") a pick at a hidden node's pixel takes that
// node; after "disp" and after "view" it takes a node the picture shows.
TEST_F(MergeDepthRasterTest, PickOverACoveredNodeTakesWhatThePictureShows) {
  const int32_t hidden = 16;  // a corner of the back cube
  EXPECT_EQ(pick_node(hidden), hidden);
  for (const int32_t mode : {display_mode, view_mode}) {
    SCOPED_TRACE(mode);
    draw(mode);
    ASSERT_EQ(setup_depth_raster_map(pc_), 1);
    for (int32_t n = 9; n <= 16; ++n) EXPECT_FALSE(visible(n)) << "back node " << n;
    const int32_t front = nearest_front_corner();
    EXPECT_TRUE(visible(front));
    const int32_t got = pick_node(hidden);
    EXPECT_GE(got, 1);
    EXPECT_LE(got, 8);
    EXPECT_TRUE(visible(got));
    EXPECT_EQ(pick_node(front), front);
  }
}

// A stored depth one unit off the node's still shows it, two units hide
// it; in the view's raster the columns run along v.
TEST_F(MergeDepthRasterTest, OneUnitShowsTwoUnitsHideInBothRasters) {
  for (const int32_t mode : {display_mode, view_mode}) {
    SCOPED_TRACE(mode);
    draw(mode);
    ASSERT_EQ(setup_depth_raster_map(pc_), 1);
    const int32_t front = nearest_front_corner();
    model_point p = points_[static_cast<std::size_t>(front - 1)];
    int32_t behind = 0;
    const screen_point s = model_to_screen_point(pc_, p, 0, behind);
    const depth_raster_map& r = pc_.picks.core.raster;
    const raster_cell cell = depth_raster_cell(r, s.u, s.v);
    ASSERT_TRUE(cell.exists);
    const auto q = static_cast<int32_t>(std::trunc((s.depth - r.depth_base) * r.depth_scale));
    graphics::merge_depth_picture& kept = mode == view_mode ? g_->merge_view_depth : g_->merge_display_depth;
    int16_t& stored = kept.depth[static_cast<std::size_t>(cell.row) * static_cast<std::size_t>(r.width) +
                                 static_cast<std::size_t>(cell.column)];
    EXPECT_EQ(&stored, &r.values[static_cast<std::size_t>(cell.row) * static_cast<std::size_t>(r.width) +
                                 static_cast<std::size_t>(cell.column)]);
    for (const auto& [offset, shown] : {std::pair{1, true}, {-1, true}, {2, false}, {-2, false}, {0, true}}) {
      stored = static_cast<int16_t>(q + offset);
      EXPECT_EQ(visible(front), shown) << "offset " << offset;
    }
    const raster_cell up = depth_raster_cell(r, s.u, s.v + 0.1f);
    if (mode == view_mode) {
      EXPECT_EQ(up.row, cell.row);
      EXPECT_GT(up.column, cell.column);
    } else {
      EXPECT_EQ(up.column, cell.column);
      EXPECT_LT(up.row, cell.row);
    }
  }
}

// A lasso round the whole picture adds every node without a raster, and
// only the shown ones after "disp" and after "view" (whose pixels are those
// of its image).
TEST_F(MergeDepthRasterTest, LassoTakesOnlyTheShownNodes) {
  std::vector<int32_t> all;
  for (int32_t n = 1; n <= 16; ++n) all.push_back(n);
  EXPECT_EQ(lasso_everything(), all);
  for (const int32_t mode : {display_mode, view_mode}) {
    SCOPED_TRACE(mode);
    draw(mode);
    const std::vector<int32_t> got = lasso_everything();
    EXPECT_FALSE(got.empty());
    EXPECT_TRUE(std::none_of(got.begin(), got.end(), [](int32_t n) { return n > 8; }));
    EXPECT_NE(std::find(got.begin(), got.end(), nearest_front_corner()), got.end());
  }
}

}  // namespace
}  // namespace hf::ui
