// Pick geometry, the depth raster map, the last pick and the marker buffer,
// on a view turned off every axis with unequal axis scales.
#include <gtest/gtest.h>

#include <cmath>

#include "core_pick_fixture.h"
#include "part/part_loop/part_loop.h"
#include "ui/picking/depth_raster_map.h"
#include "ui/picking/last_pick.h"
#include "ui/picking/pick_markers.h"
#include "ui/picking/picking_state.h"

namespace hf::ui {
namespace {

using test_support::CorePickTest;

// The tolerance is absolute. Near 4.8e6 neighbouring floats lie 0.5 apart, so for the far points
// below a tolerance of 2e-5 accepts nothing but the very same float.
void expect_near_point(const model_point& a, const model_point& b, float tolerance) {
  for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], tolerance) << "component " << c;
}

// A round trip: each point is projected to the screen and taken back, so the inverse has to undo
// perspective, axis scales, centre and screen shift together. It shows that the two functions
// agree, not that the projection itself is right.
TEST_F(CorePickTest, ScreenToModelInvertsTheProjectionInEveryViewKind) {
  struct view_case {
    const char* name;
    float perspective;
    int32_t shift_mode;
  };
  // 0.001 still counts as parallel and 0.0011 already as perspective, so the two middle cases sit
  // on either side of the switch between the formulas.
  const view_case cases[] = {
      {"perspective", 0.3f, 0},
      {"parallel at the limit", 0.001f, 0},
      {"perspective just above the limit", 0.0011f, 0},
      {"perspective with the screen shift", 0.3f, 1},
      {"parallel with the screen shift", 0.0f, 1},
  };
  const model_point points[] = {{0.2f, 0.9f, 0.4f}, {1.3f, -0.4f, 0.7f}, {0.5f, 0.5f, 0.5f}};
  // The same points about a centre far from the origin (a UTM terrain), at
  // offsets that floats hold there: the pick lands on them as near.
  const model_point far_centre{4.8e6f, -2.5e6f, 1.0e6f};
  // Offsets are multiples of 0.25, which the spacing of floats at the centre can hold: 0.5 at
  // 4.8e6, 0.25 at 2.5e6 and 0.0625 at 1.0e6. An x offset of 0.2 would be rounded away before the
  // projection saw it.
  const model_point far_points[] = {{0.5f, 1.0f, -0.5f}, {1.5f, -0.5f, 0.75f}, {0.0f, 0.0f, 0.0f}};
  for (const view_case& c : cases) {
    for (const bool far : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.name << (far ? " far from the origin" : ""));
      set_view(c.perspective, {1.0f, 1.7f, 0.6f});
      if (far) {
        // The centre changes after set_view, so the matrix, which carries the transformed centre,
        // has to be built again before anything is projected.
        g_->view.rotation_centre = far_centre;
        graphics::rebuild_view_matrix(g_->view, g_->view.axis_scales, g_->matrix);
      }
      g_->view.shift_mode = c.shift_mode;
      g_->view.screen_shift = {0.07f, -0.11f};
      for (std::size_t k = 0; k < 3; ++k) {
        model_point p = points[k];
        if (far) {
          for (std::size_t a = 0; a < 3; ++a) p[a] = far_centre[a] + far_points[k][a];
        }
        // The projection can rewrite the point it is given, so it gets a copy and p stays the
        // expected value.
        model_point q = p;
        // Starts at 1 so that the check below proves the call writes 0 for a point in front of the
        // eye.
        int32_t behind = 1;
        const screen_point s = model_to_screen_point(pc_, q, 0, behind);
        EXPECT_EQ(behind, 0);
        model_point back{};
        ASSERT_TRUE(screen_to_model_point(pc_, s, back));
        expect_near_point(back, p, 2e-5f);
      }
    }
  }
}

// At the limit the depth must be the plain linear form: the third row of the view matrix times the
// point, less the transformed centre, with no division by distance. Just above the limit the same
// point must get another depth.
TEST_F(CorePickTest, PerspectiveAtTheLimitIsParallel) {
  set_view(0.001f, {1.0f, 1.7f, 0.6f});
  const auto& m = g_->matrix.view_matrix;
  model_point p{0.9f, 0.1f, 0.3f};
  int32_t behind = 0;
  const screen_point s = model_to_screen_point(pc_, p, 0, behind);
  // m refers to the live matrix, so this comparison has to come before the next set_view changes
  // it.
  EXPECT_FLOAT_EQ(s.depth, m[6] * p[0] + m[7] * p[1] + m[8] * p[2] - g_->matrix.transformed_centre[2]);
  set_view(0.0011f, {1.0f, 1.7f, 0.6f});
  const screen_point t = model_to_screen_point(pc_, p, 0, behind);
  EXPECT_NE(t.depth, s.depth);
}

TEST_F(CorePickTest, PointAtOrBehindTheEyeIsFlagged) {
  // The eye lies at view depth 0.5 / tan(0.15) + 1.5 in front of the centre.
  const auto& m = g_->matrix.view_matrix;
  // About 3.31 + 1.5 = 4.81. The point below is put one unit further out than this.
  const float eye = 0.5f / std::tan(0.15f) + 1.5f;
  model_point p{};
  for (std::size_t c = 0; c < 3; ++c) {
    // The squared length of column c, which is the square of the scale of axis c when the matrix
    // is a rotation times axis scales. Dividing the depth row by it inverts that matrix, so the
    // offset from 0.5 maps to (0, 0, eye + 1) in view space, straight along the depth axis.
    const float norm = m[c] * m[c] + m[3 + c] * m[3 + c] + m[6 + c] * m[6 + c];
    p[c] = 0.5f + m[6 + c] * (eye + 1.0f) / norm;  // on the depth axis, beyond the eye
  }
  int32_t behind = 0;
  const screen_point s = model_to_screen_point(pc_, p, 0, behind);
  EXPECT_EQ(behind, 1);
  // A flagged point gets a fixed marker value as its depth, not a computed one.
  EXPECT_EQ(s.depth, behind_eye_depth);
}

// A flattened axis loses one coordinate, so the view matrix cannot be inverted. Both functions
// must report this, and the output point must keep its old value, here the 7s.
TEST_F(CorePickTest, ViewWithAZeroAxisScaleHasNoInverseAndNoRay) {
  set_view(0.3f, {1.0f, 0.0f, 0.6f});
  model_point p{7, 7, 7};
  EXPECT_FALSE(screen_to_model_point(pc_, {0.5f, 0.5f, 0.0f}, p));
  EXPECT_EQ(p, (model_point{7, 7, 7}));
  pick_ray ray;
  EXPECT_FALSE(build_pick_ray(pc_, 0.5f, 0.5f, node_pick_half_depth, pick_ray_origin::cursor, ray));
  g_->view.zoom_factor = 0.0f;
  set_view(0.3f, {1.0f, 1.0f, 1.0f});
  // Set again after set_view so that the zoom is zero when the inverse is asked for. The axis
  // scales are back to 1, so this refusal comes from the zoom.
  g_->view.zoom_factor = 0.0f;
  EXPECT_FALSE(screen_to_model_point(pc_, {0.5f, 0.5f, 0.0f}, p));
}

TEST_F(CorePickTest, PickRayRunsThroughTheCursorTowardsTheEye) {
  const model_point target{0.8f, 0.3f, 0.6f};
  model_point q = target;
  int32_t behind = 0;
  const screen_point s = model_to_screen_point(pc_, q, 0, behind);
  pick_ray ray;
  ASSERT_TRUE(build_pick_ray(pc_, s.u, s.v, node_pick_half_depth, pick_ray_origin::cursor, ray));
  // The last argument 0 says that the target is Cartesian. The ray is built from u and v alone,
  // without the depth of the target, yet must pass through it.
  EXPECT_NEAR(point_line_distance_sq(pc_, ray.origin, ray.direction, target, 0), 0.0f, 1e-9f);
  const float len = std::hypot(ray.direction[0], ray.direction[1], ray.direction[2]);
  EXPECT_NEAR(len, 1.0f, 1e-6f);
  // A step along the direction comes nearer the eye: the screen depth grows.
  model_point nearer{target[0] + 0.1f * ray.direction[0], target[1] + 0.1f * ray.direction[1],
                     target[2] + 0.1f * ray.direction[2]};
  EXPECT_GT(model_to_screen_point(pc_, nearer, 0, behind).depth, s.depth);
  pick_ray index_ray;
  // With near_end the start of the ray is fixed too: it is the model point under the cursor at
  // screen depth minus the half depth. For the cursor origin above, just the line and its
  // direction are checked.
  ASSERT_TRUE(build_pick_ray(pc_, s.u, s.v, index_pick_half_depth, pick_ray_origin::near_end, index_ray));
  model_point near_end{};
  ASSERT_TRUE(screen_to_model_point(pc_, {s.u, s.v, -index_pick_half_depth}, near_end));
  expect_near_point(index_ray.origin, near_end, 1e-6f);
}

// Angles are in degrees. For kind 2, (2, 30, 1) becomes (1.732, 1, 1). For kind 3, (2, 30, 60) has
// the radius 2 cos 60 = 1 in the plane and becomes (0.866, 0.5, 1.732). Kind 0 passes through
// unchanged.
TEST_F(CorePickTest, PartCoordinatesAreTurnedIntoCartesianOnlyInNonCartesianParts) {
  struct kind_case {
    int32_t kind;
    model_point in, out;
  };
  const float r = 2.0f;
  const kind_case cases[] = {
      {0, {2, 30, 1}, {2, 30, 1}},
      {2, {2, 30, 1}, {r * std::cos(0.5235988f), r * std::sin(0.5235988f), 1}},
      // rho, theta, phi (the elevation)
      {3, {2, 30, 60}, {r * 0.5f * std::cos(0.5235988f), r * 0.5f * std::sin(0.5235988f), r * 0.8660254f}},
  };
  // Phase 3 is the part phase, in which the conversion applies.
  wi_.interface_phase_word = 3;
  for (const kind_case& c : cases) {
    SCOPED_TRACE(c.kind);
    cc_->part->copy.part_coordinate_kind = c.kind;
    model_point p = c.in;
    int32_t behind = 0;
    // The argument 1 asks for the conversion, which also rewrites p in place. Callers that still
    // need the part coordinates must pass a copy.
    const screen_point s = model_to_screen_point(pc_, p, 1, behind);
    expect_near_point(p, c.out, 2e-6f);
    model_point cartesian = c.out;
    const screen_point t = model_to_screen_point(pc_, cartesian, 0, behind);
    EXPECT_NEAR(s.u, t.u, 1e-6f);
    EXPECT_NEAR(s.v, t.v, 1e-6f);
    // The distance of the part's point from a line through its Cartesian form is 0.
    EXPECT_NEAR(point_line_distance_sq(pc_, c.out, {0, 0, 1}, c.in, c.kind), 0.0f, 1e-10f);
  }
  // Outside the part phase cyl = 1 changes nothing.
  wi_.interface_phase_word = 4;
  // The coordinate kind is still 3 from the last case, so it is the phase alone that keeps the
  // point as it was.
  model_point p{2, 30, 1};
  int32_t behind = 0;
  (void)model_to_screen_point(pc_, p, 1, behind);
  EXPECT_EQ(p, (model_point{2, 30, 1}));
}

TEST_F(CorePickTest, PolarConversions) {
  struct polar_case {
    float x, y, r, theta;
  };
  // The cases cover the origin, where the angle is defined as 0, and both signs of the angle: (-1,
  // 0) gives 180, and (1, -1) gives -45 rather than 315.
  const polar_case cases[] = {{0, 0, 0, 0}, {0, 1, 1, 90}, {-1, 0, 1, 180}, {1, -1, std::sqrt(2.0f), -45}};
  for (const polar_case& c : cases) {
    SCOPED_TRACE(c.theta);
    // Starts at -1 so that the zeros expected at the origin must really be written.
    float r = -1, t = -1;
    xy_to_polar(pc_, c.x, c.y, r, t);
    EXPECT_NEAR(r, c.r, 1e-6f);
    EXPECT_NEAR(t, c.theta, 1e-4f);
    float x = 0, y = 0;
    polar_to_xy(pc_, c.r, c.theta, x, y);
    EXPECT_NEAR(x, c.x, 1e-6f);
    EXPECT_NEAR(y, c.y, 1e-6f);
  }
}

TEST_F(CorePickTest, PointLineDistanceIsThePerpendicularSquare) {
  // d has unit length, as 0.36 + 0.64 = 1. The point is 5 d = (3, 0, 4) along the line plus twice
  // the perpendicular (0.8, 0, -0.6), so the squared distance is 4.
  const model_point a{1, 2, 3}, d{0.6f, 0.0f, 0.8f};
  // 2 units off the line, perpendicular to d, 5 units along it.
  const model_point q{1 + 3.0f + 2 * 0.8f, 2, 3 + 4.0f - 2 * 0.6f};
  EXPECT_NEAR(point_line_distance_sq(pc_, a, d, q, 0), 4.0f, 1e-5f);
}

// --- Depth raster ------------------------------------------------------

class DepthRasterTest : public CorePickTest {
 protected:
  void SetUp() override {
    CorePickTest::SetUp();
    wi_.interface_phase_word = 3;
    offer_raster(64, 48, 0.0f, 1.0f);
  }
  // The raster value at the cell of p, and its scaled depth, under base and scale.
  raster_cell cell_of(const model_point& p, float& depth) {
    model_point q = p;
    int32_t behind = 0;
    const screen_point s = model_to_screen_point(pc_, q, 0, behind);
    depth = s.depth;
    return depth_raster_cell(pc_.picks.core.raster, s.u, s.v);
  }
  // The raster is stored row by row, 64 values to a row: row 10, column 3 is element 643. The
  // index is not checked, so the cell must exist.
  void store(const raster_cell& c, int32_t value) {
    raster_[static_cast<std::size_t>(c.row * 64 + c.column)] = static_cast<int16_t>(value);
  }
};

TEST_F(DepthRasterTest, NodeWithinOneUnitIsVisibleTwoUnitsHidden) {
  const model_point p{0.4f, 0.6f, 0.5f};
  float depth = 0;
  model_point q = p;
  int32_t behind = 0;
  depth = model_to_screen_point(pc_, q, 0, behind).depth;
  // The base depends on the depth of the node, so the node is projected before the raster is
  // offered. One unit is then 0.001 of screen depth.
  offer_raster(64, 48, depth - 1.0f, 1000.0f);  // the node at about 1000 units
  ASSERT_EQ(setup_depth_raster_map(pc_), 1);
  const raster_cell c = cell_of(p, depth);
  ASSERT_TRUE(c.exists);
  const float scaled = (depth - pc_.picks.core.raster.depth_base) * pc_.picks.core.raster.depth_scale;
  // Taken from the base and scale in the map, since float rounding may leave the product just
  // below 1000, which truncates to 999.
  const auto units = static_cast<int32_t>(std::trunc(scaled));
  struct unit_case {
    int32_t stored;
    int32_t visible;
  };
  // The tolerance works both ways: a stored depth one unit nearer or farther still shows the node,
  // and two units either way hide it.
  for (const unit_case& u : {unit_case{units, 1}, unit_case{units - 1, 1}, unit_case{units + 1, 1},
                             unit_case{units - 2, 0}, unit_case{units + 2, 0}}) {
    SCOPED_TRACE(u.stored - units);
    store(c, u.stored);
    EXPECT_EQ(point_visible_in_raster(pc_, p[0], p[1], p[2], pc_.picks.core.raster, 0), u.visible);
  }
}

TEST_F(DepthRasterTest, DepthLimitIs32762) {
  const model_point p{0.4f, 0.6f, 0.5f};
  model_point q = p;
  int32_t behind = 0;
  const float depth = model_to_screen_point(pc_, q, 0, behind).depth;
  // Scales that put the node at exactly 32762 and at 32762.5 units.
  for (const float target : {32762.0f, 32762.5f}) {
    SCOPED_TRACE(target);
    const float base = depth - 1.0f;
    // The division is rounded, so the scale is then moved one float at a time until the product is
    // exactly the target. Without this the test could land on the wrong side of the limit.
    float scale = target / (depth - base);
    while ((depth - base) * scale < target) scale = std::nextafter(scale, 1e9f);
    while ((depth - base) * scale > target) scale = std::nextafter(scale, 0.0f);
    ASSERT_EQ((depth - base) * scale, target);
    offer_raster(64, 48, base, scale);
    ASSERT_EQ(setup_depth_raster_map(pc_), 1);
    float d = 0;
    store(cell_of(p, d), 32762);
    // Both targets truncate to the stored 32762, so the one-unit tolerance would accept either.
    // That 32762.5 is refused shows that the limit is tested on the depth before truncation.
    EXPECT_EQ(point_visible_in_raster(pc_, p[0], p[1], p[2], pc_.picks.core.raster, 0), target == 32762.0f ? 1 : 0);
  }
}

TEST_F(DepthRasterTest, CellsOutsideTheRasterGiveTheDepthBase) {
  offer_raster(64, 48, 0.25f, 100.0f);
  ASSERT_EQ(setup_depth_raster_map(pc_), 1);
  const depth_raster_map& m = pc_.picks.core.raster;
  raster_[static_cast<std::size_t>(10 * 64 + 0)] = 50;
  raster_[static_cast<std::size_t>(10 * 64 + 63)] = 70;
  // (1 - v) * 48 = 10.5, the middle of row 10, so rounding cannot move the lookup to a
  // neighbouring row.
  const float v = 1.0f - 10.5f / 48.0f;  // row 10 from the top
  // -0.001 * 64 = -0.064 must be rounded down to -1. Truncation towards zero would give column 0
  // and read the 50 stored there.
  EXPECT_EQ(depth_raster_cell(m, -0.001f, v).column, -1);
  EXPECT_EQ(depth_raster_cell(m, 1.0f, v).column, 64);
  EXPECT_EQ(raster_depth_at(-0.001f, v, m), 0.25f);
  EXPECT_EQ(raster_depth_at(1.0f, v, m), 0.25f);
  // A stored value turns back into a depth as base + value / scale: 0.25 + 50 / 100 = 0.75 in
  // column 0, and 0.95 in column 63.
  EXPECT_FLOAT_EQ(raster_depth_at(0.0f, v, m), 0.25f + 50 / 100.0f);
  EXPECT_FLOAT_EQ(raster_depth_at(0.9999f, v, m), 0.25f + 70 / 100.0f);
  // A node whose pixel lies outside the raster is not visible.
  g_->view.zoom_factor = 40.0f;
  EXPECT_EQ(point_visible_in_raster(pc_, 1.0f, 0.0f, 0.0f, m, 0), 0);
}

TEST_F(DepthRasterTest, NoRasterMakesEveryPointVisible) {
  // Without a reader the setup reports 0, and the visibility test then lets even a point far from
  // the model through instead of hiding it.
  wi_.mouse_actions.read_depth_pictures = nullptr;
  EXPECT_EQ(setup_depth_raster_map(pc_), 0);
  EXPECT_EQ(point_visible_in_raster(pc_, 50, -50, 9, pc_.picks.core.raster), 1);
  // The computational picture kind 2 has no raster either.
  offer_raster(64, 48, 0, 1);
  wi_.interface_phase_word = 4;  // merge phase, display mode 0
  EXPECT_EQ(setup_depth_raster_map(pc_), 0);
}

// In this display mode u selects the row and v the column, so a change in one screen coordinate
// must leave the other index alone.
TEST_F(DepthRasterTest, SoftwareViewRasterIsTransposed) {
  wi_.interface_phase_word = 4;
  merge_display_mode_ = 6;
  offer_raster(64, 48, 0, 1);
  ASSERT_EQ(setup_depth_raster_map(pc_), 1);
  const depth_raster_map& m = pc_.picks.core.raster;
  const raster_cell a = depth_raster_cell(m, 0.3f, 0.2f);
  const raster_cell b = depth_raster_cell(m, 0.3f, 0.6f);
  const raster_cell c = depth_raster_cell(m, 0.7f, 0.2f);
  EXPECT_NE(a.column, b.column);  // moving in v changes the column
  EXPECT_EQ(a.row, b.row);
  EXPECT_EQ(a.column, c.column);
  EXPECT_NE(a.row, c.row);
}

// --- Last pick ---------------------------------------------------------

TEST_F(CorePickTest, LastPickKeepsCurrentAndPrevious) {
  // The arguments are passed by reference: op -1 reads the current pick and -2 the previous one
  // into them, with the flag in place of op. The lambda works on its own copies and returns what
  // they became.
  const auto call = [this](int32_t op, float x, float y, float z) {
    save_restore_pick_marker(pc_, op, x, y, z);
    return std::array<float, 4>{static_cast<float>(op), x, y, z};
  };
  EXPECT_EQ(call(-1, 0, 0, 0), (std::array<float, 4>{0, 0, 0, 0}));
  (void)call(1, 1, 2, 3);
  (void)call(1, 4, 5, 6);
  EXPECT_EQ(call(-1, 0, 0, 0), (std::array<float, 4>{1, 4, 5, 6}));
  EXPECT_EQ(call(-2, 0, 0, 0), (std::array<float, 4>{1, 1, 2, 3}));
  (void)call(0, 9, 9, 9);
  // Clearing ignores the 9s. It copies the current pick to the previous one with its flag still 1,
  // then sets just the current flag to 0.
  EXPECT_EQ(call(-1, 0, 0, 0), (std::array<float, 4>{0, 4, 5, 6}));  // cleared, the point kept
  EXPECT_EQ(call(-2, 0, 0, 0), (std::array<float, 4>{1, 4, 5, 6}));
  (void)call(7, 8, 8, 8);  // another op does nothing
  EXPECT_EQ(call(-1, 0, 0, 0), (std::array<float, 4>{0, 4, 5, 6}));
}

TEST_F(CorePickTest, RecordedPickGoesToTheOpenCollector) {
  picked_point_collectors& c = picks_->core.collectors;
  std::vector<std::string> log;
  bool list_open = false, panel_open = false;
  // The flags are captured by reference, so setting them later in the test opens the list or the
  // panel for the next call.
  c.point_list_window_current = [&] { return list_open ? 1 : 0; };
  c.fill_point_list_row = [&](float x, float, float, int32_t force) {
    log.push_back("row " + std::to_string(int(x)) + " " + std::to_string(force));
  };
  c.point_set_panel_open = [&] { return panel_open ? 1 : 0; };
  c.append_pick = [&](float x, float, float) { log.push_back("buffer " + std::to_string(int(x))); };
  record_picked_point(pc_, 1, 0, 0, 0);  // neither open: nothing, not even the last pick
  EXPECT_EQ(picks_->core.last_pick.current.flag, 0);
  panel_open = true;
  record_picked_point(pc_, 2, 0, 0, 0);
  EXPECT_EQ(picks_->core.last_pick.current.flag, 0);
  list_open = true;
  // The panel is still open, but the log gets no "buffer 3": the list comes first. It also
  // receives the force argument and sets the last pick, which the panel alone does not.
  record_picked_point(pc_, 3, 0, 0, 1);
  EXPECT_EQ(picks_->core.last_pick.current.flag, 1);
  EXPECT_EQ(picks_->core.last_pick.current.x, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"buffer 2", "row 3 1"}));
}

// --- Marker buffer -----------------------------------------------------

TEST_F(CorePickTest, LongPolylineIsDrawnInConnectedBatches) {
  reset_marker_buffer(pc_);
  set_marker_value(pc_, 1);
  marker_polyline_buffer& b = picks_->core.markers;
  for (int k = 0; k < 250; ++k) append_marker_point(pc_, 0.1f + 0.003f * k, 0.4f + 0.001f * k, 0.0f);
  // A batch holds 100 points. Its last point is kept to start the next one, so 99 more points fill
  // the second batch: 100 + 99 = 199.
  EXPECT_EQ(b.chunks_drawn, 2);  // at 100 and at 199 points
  // The second batch starts with the last point of the first.
  EXPECT_FLOAT_EQ(b.x[0], 0.1f + 0.003f * 198);
  // Point 198, carried over, and points 199 to 249 make 52.
  EXPECT_EQ(b.count, 250 - 198);
  flush_marker_buffer(pc_);
  EXPECT_EQ(b.chunks_drawn, 3);
  EXPECT_EQ(b.count, 0);
  // The flush empties the count but leaves the last point in slot 0, which the pixel check below
  // relies on.
  EXPECT_FLOAT_EQ(b.x[0], 0.1f + 0.003f * 249);
  // The last batch's pixels end at the last point.
  ASSERT_FALSE(b.pixel_x.empty());
  EXPECT_EQ(b.pixel_x.back(), std::lround(g_->device.x_scale * b.x[0] + g_->device.x_offset));
}

TEST_F(CorePickTest, MarkerSegmentLongerThanAChunkIsSplit) {
  g_->device.x_offset = 0;
  g_->device.x_scale = 25000;  // the view 25000 pixels across
  reset_marker_buffer(pc_);
  set_marker_value(pc_, 1);
  marker_polyline_buffer& b = picks_->core.markers;
  append_marker_point(pc_, 0.0f, 0.5f, 0.0f);
  append_marker_point(pc_, 1.0f, 0.5f, 0.0f);
  flush_marker_buffer(pc_);
  EXPECT_EQ(b.chunks_drawn, 3);
  // Columns 0 to 25000 are 25001 pixels. Two full chunks are drawn on the way and the flush draws
  // the rest, so the kept pixels start at column 2 * marker_chunk_pixels, with no column repeated
  // or skipped.
  EXPECT_EQ(b.kept_pixel_count, 25001 - 2 * marker_chunk_pixels);
  EXPECT_EQ(b.pixel_x.front(), 2 * marker_chunk_pixels);
  EXPECT_EQ(b.pixel_x.back(), 25000);
  // Two segments of 6000 pixels: each chunk ends on the segment boundary.
  g_->device.x_scale = 12000;
  reset_marker_buffer(pc_);
  // Set by hand so that the count checked below belongs to this second polyline alone.
  b.chunks_drawn = 0;
  append_marker_point(pc_, 0.0f, 0.5f, 0.0f);
  append_marker_point(pc_, 0.5f, 0.5f, 0.0f);
  append_marker_point(pc_, 0.5f, 0.6f, 0.0f);
  append_marker_point(pc_, 1.0f, 0.6f, 0.0f);
  flush_marker_buffer(pc_);
  EXPECT_EQ(b.chunks_drawn, 2);
  EXPECT_EQ(b.pixel_x.back(), 12000);
  EXPECT_LE(b.kept_pixel_count, marker_chunk_pixels);
}

}  // namespace
}  // namespace hf::ui
