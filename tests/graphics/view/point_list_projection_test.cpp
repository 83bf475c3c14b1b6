// The list, grid and record projections, the uncentred parallel forms with
// their numbering, the 2-D projection, the perspective scalings and the
// normalisation of point lists.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "graphics/view/view_projection.h"

namespace hf::graphics::point_list_projection_test {

// A turned view with unequal axis scales, an off-origin centre and a shift.
physical_view_state skewed_view(float perspective) {
  // The fixture for the tests below. Each setting is far from its neutral value (two turns, three
  // different axis scales, a centre off the origin, a shift with different x and y), so a swapped
  // axis or a dropped term changes the numbers.
  physical_view_state v;
  rotate_view_about_axis(v.view_rotation, 1, 30.0f);
  rotate_view_about_axis(v.view_rotation, 2, -20.0f);
  v.axis_scales = {1.0f, 2.0f, 0.5f};
  v.model_to_view_scale = 0.25f;
  v.rotation_centre = {0.3f, -0.2f, 0.7f};
  v.perspective_angle = perspective;
  v.shift_mode = 1;
  v.screen_shift = {0.05f, -0.1f};
  return v;
}

// Read across the three lists for one point: index 0 is the origin, and index 4 differs from it
// only in z, 0 against 60. Four tests index or cut these lists by position, so new points belong
// at the end.
const std::vector<float> xs{0.0f, 1.5f, -2.0f, 0.4f, 0.0f};
const std::vector<float> ys{0.0f, -1.0f, 0.5f, 2.5f, 0.0f};
const std::vector<float> zs{0.0f, 2.0f, 1.0f, -3.0f, 60.0f};  // the last lies behind the eye

// The comparisons are exact, not approximate: the list, grid and record forms must do the float
// arithmetic in the same order as the single-point form, or the last bits differ and the test
// fails.
TEST(PointListProjection, ListsGridsAndRecordsMatchTheSinglePointRule) {
  for (float perspective : {0.0f, 0.3f}) {
    const physical_view_state v = skewed_view(perspective);
    // Only the reference is built here. The matrix m goes in unbuilt, so the list call has to
    // build it from the view and the scales it is given.
    physical_view_matrix m, reference;
    rebuild_view_matrix(v, v.axis_scales, reference);
    const std::size_t n = xs.size();
    std::vector<float> sy(n), sx(n), d(n), gy(n), gx(n), gd(n), rec(3 * n), in(3 * n);
    // The vertical output list comes before the horizontal one, while the input lists run x, y, z.
    project_point_lists(v, m, static_cast<int32_t>(n), sy, sx, d, xs, ys, zs, v.axis_scales, 1.5f, perspective);
    project_point_grid(v, m, 1, static_cast<int32_t>(n), gy, gx, gd, xs, ys, zs, v.axis_scales, 1.5f, perspective);
    // Records interleave the coordinates, three floats to a point. The projected records come back
    // as horizontal, vertical, depth, the opposite of the vertical-first order of the list
    // outputs.
    for (std::size_t i = 0; i < n; ++i) in[3 * i] = xs[i], in[3 * i + 1] = ys[i], in[3 * i + 2] = zs[i];
    project_node_records(v, m, static_cast<int32_t>(n), rec, in, v.axis_scales, 1.5f, perspective);
    for (std::size_t i = 0; i < n; ++i) {
      const screen_point p = project_point_to_screen(v, reference, xs[i], ys[i], zs[i], perspective, 1.5f);
      // The list forms subtract the screen shift of (0.05, -0.1) and the single-point form leaves
      // it out. Taking away -0.1 is why the vertical check adds 0.1.
      EXPECT_EQ(sx[i], p.u - 0.05f) << i;
      EXPECT_EQ(sy[i], p.v + 0.1f) << i;
      EXPECT_EQ(d[i], p.depth) << i;
      EXPECT_EQ(gx[i], sx[i]);
      EXPECT_EQ(gy[i], sy[i]);
      EXPECT_EQ(gd[i], d[i]);
      EXPECT_EQ(rec[3 * i], sx[i]);
      EXPECT_EQ(rec[3 * i + 1], sy[i]);
      EXPECT_EQ(rec[3 * i + 2], d[i]);
    }
    // Expected at both angles, so the mark for a point behind the eye does not depend on
    // perspective being switched on.
    EXPECT_EQ(d[4], far_depth);
  }
}

// The outputs hold two values and the inputs five, so the shortest array sets the limit. Counts of
// 1000 and 50 x 50 must be cut to it, and a negative grid size must not turn into a huge count.
TEST(PointListProjection, CountsBeyondTheArraysAreCut) {
  const physical_view_state v = skewed_view(0.3f);
  physical_view_matrix m;
  std::vector<float> sy(2, -7.0f), sx(2, -7.0f), d(2, -7.0f);
  project_point_lists(v, m, 1000, sy, sx, d, xs, ys, zs, v.axis_scales, 1.0f, 0.3f);
  project_point_grid(v, m, 50, 50, sy, sx, d, xs, ys, zs, v.axis_scales, 1.0f, 0.3f);
  project_point_grid(v, m, -3, 4, sy, sx, d, xs, ys, zs, v.axis_scales, 1.0f, 0.3f);
  // Cutting the count must not mean skipping the work: the last point that fits has lost its
  // filler value.
  EXPECT_NE(sx[1], -7.0f);
}

TEST(PointListProjection, UncentredParallelFormsKeepOnePointPerMergedNumber) {
  physical_view_state v = skewed_view(0.3f);
  v.shift_mode = 0;  // the shift is subtracted all the same
  physical_view_matrix m;
  // Points 0 and 1 share merged number 1. The first of them is kept, so points 0, 2 and 3 land in
  // output places 0, 1 and 2.
  const std::vector<int32_t> numbering{1, 1, 2, 3};
  std::vector<float> sy(4, -7.0f), sx(4, -7.0f), d(4, -7.0f);
  set_view_matrix_project_lists(v, m, 4, sy, sx, d, xs, ys, zs, v.axis_scales, numbering, 2.0f);
  std::vector<float> py(5), px(5), pd(5);
  // Without a numbering each point keeps its own place, so the result for point i is the yardstick
  // for the packed place k.
  set_view_matrix_project_points(v, m, 5, py, px, pd, xs, ys, zs, v.axis_scales, 2.0f);
  const std::array<std::size_t, 3> kept{0, 2, 3};
  for (std::size_t k = 0; k < 3; ++k) {
    const std::size_t i = kept[k];
    const auto& r = m.view_matrix;
    // Horizontally the transformed centre is subtracted, then come the factor, the move to the
    // screen middle at 0.5 and the shift. The depth below is the bare row product with no centre
    // taken off, which gives 0 for the point at the origin.
    const float u1 = r[0] * xs[i] + r[1] * ys[i] + r[2] * zs[i] - m.transformed_centre[0];
    EXPECT_EQ(sx[k], 2.0f * u1 + 0.5f - 0.05f);
    EXPECT_EQ(d[k], r[6] * xs[i] + r[7] * ys[i] + r[8] * zs[i]);
    EXPECT_EQ(sx[k], px[i]);
    EXPECT_EQ(sy[k], py[i]);
  }
  // Three numbers fill three places; the fourth output is never written and keeps its filler.
  EXPECT_EQ(sx[3], -7.0f);
  // The point behind the eye is still projected in parallel.
  EXPECT_LT(pd[4], far_depth);
}

// The scales passed in, (2, 1, 1), differ from those in the view state, so equality with the
// reference shows that the argument is used. With a count of zero the empty lists are acceptable.
TEST(PointListProjection, CountZeroOnlyRebuildsTheMatrix) {
  const physical_view_state v = skewed_view(0.3f);
  physical_view_matrix m, reference;
  rebuild_view_matrix(v, {2.0f, 1.0f, 1.0f}, reference);
  set_view_matrix_project_lists(v, m, 0, {}, {}, {}, {}, {}, {}, {2.0f, 1.0f, 1.0f}, {}, 1.0f);
  EXPECT_EQ(m.view_matrix, reference.view_matrix);
  EXPECT_EQ(m.transformed_centre, reference.transformed_centre);
}

TEST(PointListProjection, TwoDimensionalPointIgnoresTheRotation) {
  physical_view_state v = skewed_view(0.3f);
  physical_view_matrix m;
  m.centre = {0.4, 0.4, 36.0};  // transformed (0.1, 0.2, 9) under the plan mapping
  const screen_point p = project_point_2d_to_screen(v, m, 2.0f, 1.0f, 3.0f);
  // Worked through: 2 * 1 * 0.25 = 0.5, less 0.1 is 0.4, times 3 plus 0.5 is 1.7. The vertical
  // value is 1.4 in the same way. Neither the turns nor the screen shift of the view enters.
  EXPECT_FLOAT_EQ(p.u, (2.0f * 1.0f * 0.25f - 0.1f) * 3.0f + 0.5f);
  EXPECT_FLOAT_EQ(p.v, (1.0f * 2.0f * 0.25f - 0.2f) * 3.0f + 0.5f);
  // A plan far off: the centre goes first, so the point keeps its place.
  m.centre = {1.0e7 + 0.4, 4.8e6 + 0.4, 0.0};
  // Scaling first would give about 2.5 million, where floats are 0.25 apart and the offset of 0.4
  // is lost. Subtracting first leaves 2 - 0.4 = 1.6, and 1.6 * 0.25 = 0.4 as before. The centre
  // needs double precision, since 1.0e7 + 0.4 as a float is 1.0e7.
  const screen_point far = project_point_2d_to_screen(v, m, 1.0e7f + 2.0f, 4.8e6f + 1.0f, 3.0f);
  EXPECT_NEAR(far.u, (2.0f * 1.0f * 0.25f - 0.1f) * 3.0f + 0.5f, 1e-6f);
  EXPECT_NEAR(far.v, (1.0f * 2.0f * 0.25f - 0.2f) * 3.0f + 0.5f, 1e-6f);
}

TEST(PointListProjection, PerspectiveScalingsInvertEachOther) {
  const physical_view_state v = skewed_view(0.3f);
  physical_view_matrix m;
  rebuild_view_matrix(v, v.axis_scales, m);
  const float factor = 1.7f;
  const screen_point s = project_point_to_screen(v, m, 1.5f, -1.0f, 2.0f, 0.3f, factor);
  const auto& r = m.view_matrix;
  // The point has y = -1, hence the minus before the second matrix term here and in the depth.
  const float u1 = r[0] * 1.5f - r[1] + r[2] * 2.0f - m.transformed_centre[0];
  const float u3 = r[6] * 1.5f - r[7] + r[8] * 2.0f - m.transformed_centre[2];
  // Going back removes the perspective and the 0.5 offset but not the enlargement: the result is
  // still multiplied by the factor, while the depth is plain view depth.
  const screen_point back = perspective_scale_2d(v, s.u, s.v, s.depth);
  EXPECT_NEAR(back.u, factor * u1, 1e-5f);
  EXPECT_NEAR(back.depth, u3, 1e-5f);
  const screen_point again = perspective_scale_3d(v, back.u, back.v, back.depth);
  EXPECT_NEAR(again.u, s.u, 1e-5f);
  EXPECT_NEAR(again.v, s.v, 1e-5f);
  EXPECT_NEAR(again.depth, s.depth, 1e-5f);
  // Beyond the eye the point is pushed out by ten; parallel only shifts.
  const float e = 0.5f / std::tan(0.15f) + v.object_distance;
  // e is the depth of the eye, so this point lies one unit past it. The horizontal value becomes
  // 0.1 * 10 + 0.5 = 1.5, and the depth is multiplied by ten too.
  const screen_point beyond = perspective_scale_3d(v, 0.1f, 0.0f, e + 1.0f);
  EXPECT_FLOAT_EQ(beyond.u, 1.5f);
  EXPECT_FLOAT_EQ(beyond.depth, 10.0f * (e + 1.0f));
  physical_view_state flat = v;
  // A very small angle, not just zero, is handled as parallel. The 0.5 offset is then the whole
  // change, and the depth passes through.
  flat.perspective_angle = 0.001f;
  const screen_point p = perspective_scale_2d(flat, 0.7f, 0.2f, 0.4f);
  EXPECT_FLOAT_EQ(p.u, 0.7f - 0.5f);
  EXPECT_FLOAT_EQ(p.depth, 0.4f);
  // A projected depth of -1 belongs to no point: far, not a division by 0.
  EXPECT_EQ(perspective_scale_2d(v, 0.6f, 0.5f, -1.0f).depth, far_depth);
}

TEST(PointListProjection, NormalisationMapsToTheRasterAndBack) {
  physical_view_state v = skewed_view(0.3f);
  v.zoom_factor = 2.0f;
  std::vector<float> first{0.5f, 0.75f}, second{0.25f, 1.0f}, third{0.1f, -0.3f};
  // The offset and factor of the second list come before those of the first: 0.2 and 400 act on
  // second, 0.1 and 300 on first. So first[1] becomes 195 and second[1] becomes 320.
  const float f = normalise_point_list(v, first, second, third, 0.2f, 0.1f, -0.5f, 400.0f, 300.0f, 1000.0f, 2);
  EXPECT_FLOAT_EQ(first[1], (0.75f - 0.1f) * 300.0f);
  EXPECT_FLOAT_EQ(second[1], (1.0f - 0.2f) * 400.0f);
  EXPECT_FLOAT_EQ(third[0], (0.1f + 0.5f) * 1000.0f);
  EXPECT_FLOAT_EQ(f, 400.0f * 2.0f / 1000.0f * (0.5f / std::tan(0.15f)));
  v.perspective_angle = 0.0f;
  // A count of 0 leaves the lists alone and just returns the factor: 4 * 2 / 2 = 4. The sign of -4
  // is dropped, and at angle 0 the tangent term is left out instead of dividing by zero.
  EXPECT_FLOAT_EQ(normalise_point_list(v, first, second, third, 0, 0, 0, -4.0f, 1, 2.0f, 0), 4.0f);
  // A third factor of 0 would be a divisor, so the result is 0.
  EXPECT_EQ(normalise_point_list(v, first, second, third, 0, 0, 0, 1, 1, 0.0f, 0), 0.0f);

  std::array<float, 3> p{(0.3f - 0.1f) * 5.0f, (0.6f - 0.2f) * 4.0f, 7.0f};
  denormalise_point(p, {0.1f, 0.2f, 1.0f}, {5.0f, 4.0f, 0.0f});
  EXPECT_FLOAT_EQ(p[0], 0.3f);
  EXPECT_FLOAT_EQ(p[1], 0.6f);
  EXPECT_EQ(p[2], 7.0f);  // a factor of 0 leaves the axis alone

  std::vector<float> records{1, 2, 3, 4, 5, 6};
  // The count of 9 is cut to the two whole records present. The second one gives (4 - 1) * 2 = 6,
  // (5 - 1) * 3 = 12 and (6 - 1) * 4 = 20.
  normalise_point_records(records, {1, 1, 1}, {2, 3, 4}, 9);
  EXPECT_EQ(records, (std::vector<float>{0, 3, 8, 6, 12, 20}));
  std::vector<float> table(1500, 1.0f);
  // The table holds three columns of 500, so index 500 is the second coordinate of the first
  // point: (3 - 1) * 2 = 4. Index 501 belongs to the second point, beyond the count of 1.
  table[500] = 3.0f;
  normalise_point_table(table, {0, 1, 0}, {1, 2, 1}, 1);
  EXPECT_EQ(table[500], 4.0f);
  EXPECT_EQ(table[501], 1.0f);
  std::vector<float> short_table(10, 1.0f);
  normalise_point_table(short_table, {0, 0, 0}, {2, 2, 2}, 5);  // too short: untouched
  EXPECT_EQ(short_table[0], 1.0f);
}

}  // namespace hf::graphics::point_list_projection_test
