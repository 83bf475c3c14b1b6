// Segment and load pictures: the keyword and code tables, the fixed-width
// numbers of their captions, the failure cross, the segment normal, the
// pressure depth tolerance, the shown merged numbers, and the corner
// visibility test on a skewed segment over a filled raster.
#include "graphics/attributes/segment_condition_pictures.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../merge/merge_run_fixture.h"
#include "graphics/attributes/load_pictures.h"
#include "graphics/attributes/segment_picture_frame.h"
#include "merge/merge_context.h"

namespace hf::graphics::segment_condition_pictures_test {
namespace {

TEST(SegmentPictureTables, SidesCodesAndCaptions) {
  for (const auto& [word, side] : std::vector<std::pair<std::string, int32_t>>{
           {"m       ", 1}, {"msr", 1}, {"mast", 1}, {"master", 1}, {"b", 2}, {"both    ", 2},
           {"s", 0}, {"slave", 0}, {"ma", 0}, {"", 0}}) {
    EXPECT_EQ(slide_side_of_keyword(word), side) << word;
  }
  EXPECT_EQ(thermal_boundary_row(63).record_type, -17);
  EXPECT_EQ(thermal_boundary_row(63).caption.size(), 44u);
  EXPECT_EQ(thermal_boundary_row(9).caption.size(), 36u);
  EXPECT_EQ(thermal_boundary_row(22).record_type, 0);
  EXPECT_EQ(boundary_segment_row(46).record_type, -16);
  EXPECT_EQ(boundary_segment_row(22).caption.size(), 39u);
  EXPECT_EQ(nodal_load_row_of(27).kind, 20);
  EXPECT_EQ(nodal_load_row_of(5).kind, -1);
  // Caption lengths: the text, the curve in 6, " at " and pmax in 10.
  for (int32_t code : {6, 7, 15, 27}) {
    const nodal_load_row r = nodal_load_row_of(code);
    EXPECT_EQ(static_cast<int32_t>(r.caption.size()) + 6 + 4 + 10, r.caption_length) << code;
  }
  EXPECT_EQ(local_constraint_caption(3).size(), 55u);
  EXPECT_EQ(local_constraint_caption(4).size(), 51u);
  EXPECT_TRUE(local_constraint_caption(7).empty());
}

TEST(SegmentPictureNumbers, FixedWidthsAndExponentForm) {
  EXPECT_EQ(fixed_integer(4, 3), "  4");
  EXPECT_EQ(fixed_integer(5, 7), "      5");
  EXPECT_EQ(fixed_exponent(150.0f, 3, 10), " 1.500E+02");
  EXPECT_EQ(fixed_exponent(0.0f, 4, 12), "  0.0000E+00");
  EXPECT_EQ(fixed_exponent(-2.5e-7f, 3, 10), "-2.500E-07");
}

TEST(FailureCross, SmallestStressSpansTheDiagonals) {
  EXPECT_FLOAT_EQ(failure_cross_fraction(10.0f, 10.0f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(failure_cross_fraction(10.0f, 20.0f, 1.0f), 0.75f);
  EXPECT_FLOAT_EQ(failure_cross_fraction(10.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(failure_cross_fraction(10.0f, 20.0f, 2.0f), 1.0f);
}

TEST(SegmentNormal, MeanOfTheCornerNormalsOfASkewedQuadrilateral) {
  // A non-planar quadrilateral: corner normals differ, the mean is unit.
  const std::array<float, 4> x{0, 1, 1.2f, 0.1f}, y{0, 0.1f, 1, 0.9f}, z{0, 0, 0.3f, -0.1f};
  const std::array<float, 3> n = quadrilateral_normal(x, y, z);
  EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-6f);
  EXPECT_GT(n[2], 0.9f);
  EXPECT_LT(n[0], 0.0f);
  // Reversed order turns it round; a degenerate one has none.
  const std::array<float, 3> r = quadrilateral_normal({0.1f, 1.2f, 1, 0}, {0.9f, 1, 0.1f, 0}, {-0.1f, 0.3f, 0, 0});
  EXPECT_LT(r[2], -0.9f);
  const std::array<float, 3> d = quadrilateral_normal({1, 1, 1, 1}, {2, 2, 2, 2}, {0, 0, 0, 0});
  EXPECT_EQ(d, (std::array<float, 3>{0, 0, 0}));
}

TEST(PressureTolerance, DepthRangeOverShortSpansWidensIt) {
  // A flat segment: 25.
  EXPECT_EQ(pressure_depth_tolerance({0, 40, 40, 0}, {0, 0, 40, 40}, {100, 100, 100, 100}), 25);
  // Depths from 0 to 1000 over a 3-pixel edge: int(2 * 1000 + 5).
  EXPECT_EQ(pressure_depth_tolerance({0, 3, 3, 0}, {0, 0, 30, 30}, {0, 1000, 1000, 0}), 2005);
  // Over 40 pixels: int(1000 / 37.9 + 5) = 31.
  EXPECT_EQ(pressure_depth_tolerance({0, 40, 40, 0}, {0, 0, 40, 40}, {0, 1000, 1000, 0}), 31);
}

TEST(ShownMergedNumbers, AnyNodeOfTheNumberShowsIt) {
  // Nodes 1..4 with merged numbers 1, 2, 1, 3; only node 3's bit is set:
  // merged 1 is shown through node 3, merged 2 and 3 are not.
  const std::vector<int32_t> merged{1, 2, 1, 3, 0, 9};
  const std::vector<int32_t> bits{static_cast<int32_t>(0x20000000u)};
  EXPECT_EQ(shown_merged_numbers(merged, bits, 3), (std::vector<uint8_t>{1, 0, 0}));
  // Bits the array does not hold count as clear.
  EXPECT_EQ(shown_merged_numbers(merged, {}, 3), (std::vector<uint8_t>{0, 0, 0}));
}

class SegmentVisibility : public ::testing::Test {
 protected:
  void SetUp() override {
    m.add_part({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    (void)m.enter("control\n");
    mc = std::make_unique<merge::merge_context>(m.context());
    const merge::node_table_view t = m.nodes();
    g.picture.u.assign(4, 0);
    g.picture.v.assign(4, 0);
    g.picture.w.assign(4, 0);
    // A skewed segment whose corners lie at different depths.
    const std::array<float, 4> u{0.2f, 0.7f, 0.8f, 0.25f}, v{0.2f, 0.3f, 0.75f, 0.7f}, w{0.1f, 0.2f, 0.15f, 0.12f};
    for (int32_t n = 1; n <= 4; ++n) {
      const std::size_t k = static_cast<std::size_t>(t.merged_number(n) - 1);
      g.picture.u[k] = u[static_cast<std::size_t>(n - 1)];
      g.picture.v[k] = v[static_cast<std::size_t>(n - 1)];
      g.picture.w[k] = w[static_cast<std::size_t>(n - 1)];
    }
    depth.assign(static_cast<std::size_t>(size * size), 0);
    mask.assign(static_cast<std::size_t>(size * size / 32 + 1), 0);
    d.depth = depth;
    d.mask = mask;
    d.width = d.height = d.row_length = size;
    scaling.depth_offset = 0.0f;
    scaling.depth_scale = 1000.0f;
    call.model = mc.get();
    call.raster = &d;
    call.scaling = &scaling;
  }
  // Every pixel under corner k holds its raster depth plus delta.
  void fill_under_corners(int32_t delta) {
    const projected_segment s = projected();
    for (std::size_t k = 0; k < 4; ++k) {
      const int32_t i = static_cast<int32_t>(s.column[k]), j = static_cast<int32_t>(s.row[k]);
      depth[static_cast<std::size_t>(j * size + i)] = static_cast<int16_t>(static_cast<int32_t>(s.raster_depth[k]) + delta);
    }
  }
  projected_segment projected() {
    segment_picture_frame f(g, call);
    projected_segment s;
    EXPECT_TRUE(f.project(record, s));
    return s;
  }
  bool visible(segment_depth_test t) {
    segment_picture_frame f(g, call);
    projected_segment s;
    return f.project(record, s) && f.corners_visible(s, t);
  }

  static constexpr int32_t size = 64;
  merge::testing::merge_run m;
  std::unique_ptr<merge::merge_context> mc;
  graphics_state g;
  std::vector<int16_t> depth;
  std::vector<uint32_t> mask;
  display_raster d;
  raster_depth_scaling scaling;
  display_item_call call;
  run::shell_record record{1, 2, 3, 4, -4};
};

TEST_F(SegmentVisibility, TolerancesOfThermalSlidingAndBoundaryPictures) {
  ASSERT_TRUE(segment_picture_frame(g, call).ready());
  const projected_segment s = projected();
  EXPECT_FLOAT_EQ(s.column[1], 0.7f * size);
  EXPECT_FLOAT_EQ(s.row[2], 0.25f * size);
  EXPECT_FALSE(s.triangle);
  // The rendered surface 3 nearer than the corners: hidden for the thermal
  // pictures (2), seen for the sliding ones (25).
  fill_under_corners(3);
  EXPECT_FALSE(visible(segment_depth_test::within(2)));
  EXPECT_TRUE(visible(segment_depth_test::within(25)));
  EXPECT_FALSE(visible(segment_depth_test::not_behind()));
  fill_under_corners(-3);
  EXPECT_FALSE(visible(segment_depth_test::within(2)));
  EXPECT_TRUE(visible(segment_depth_test::not_behind()));
  fill_under_corners(1);
  EXPECT_TRUE(visible(segment_depth_test::within(2)));
  EXPECT_TRUE(visible(segment_depth_test::not_behind()));
}

TEST_F(SegmentVisibility, CornersOffTheRasterBehindTheEyeOrUnknownDropTheSegment) {
  fill_under_corners(0);
  ASSERT_TRUE(visible(segment_depth_test::within(25)));
  const merge::node_table_view t = m.nodes();
  const std::size_t k3 = static_cast<std::size_t>(t.merged_number(3) - 1);
  g.picture.u[k3] = 1.0f;  // column W: off the raster
  EXPECT_FALSE(visible(segment_depth_test::within(25)));
  g.picture.u[k3] = 0.8f;
  g.picture.w[k3] = 40.0f;  // raster depth 40000, past the eye limit
  EXPECT_FALSE(visible(segment_depth_test::within(25)));
  g.picture.w[k3] = 0.15f;
  record[3] = 99;  // a node outside the table
  segment_picture_frame f(g, call);
  projected_segment s;
  EXPECT_FALSE(f.project(record, s));
  // A triangle repeats a corner.
  EXPECT_TRUE(is_triangle_segment(1, 2, 3, 3));
  EXPECT_TRUE(is_triangle_segment(1, 2, 3, 1));
  EXPECT_FALSE(is_triangle_segment(1, 2, 3, 4));
}

TEST_F(SegmentVisibility, ACallWithoutItsRasterDrawsNothing) {
  call.raster = nullptr;
  EXPECT_FALSE(segment_picture_frame(g, call).ready());
  display_slide_surfaces(g, call);  // no crash, nothing read
}

}  // namespace
}  // namespace hf::graphics::segment_condition_pictures_test
