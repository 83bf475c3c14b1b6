// Knot insertion into the surface record; the control points are checked
// against scipy by the fitting_references test.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "geometry/fitting/surface_knot_insertion.h"
#include "fit_record_fixtures.h"

namespace hf::geometry {
namespace {

const std::vector<float> insertion_knots_u = {0, 0, 0, 0, 0.3f, 0.55f, 1, 1, 1, 1};  // cubic, m1 6
const std::vector<float> insertion_knots_v = {-1, -1, -1, -0.2f, 0.4f, 2, 2, 2};     // quadratic, m2 5

void expect_same_surface_shape(const_fit_surface_record a, const_fit_surface_record b) {
  for (int q = 0; q <= 12; ++q)
    for (int p = 0; p <= 12; ++p) {
      const float u = float(p) / 12, v = -1 + 3 * float(q) / 12;
      const auto pa = fit_fixtures::surface_point(a, u, v), pb = fit_fixtures::surface_point(b, u, v);
      for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(pa[c], pb[c], 2e-6) << u << " " << v;
    }
}

TEST(SurfaceKnotInsertion, BothDirectionsKeepTheShape) {
  struct insertion {
    int direction;
    float value;
  };
  // New knots, and one equal to an interior knot (multiplicity two).
  for (const insertion c : {insertion{1, 0.7f}, insertion{1, 0.3f}, insertion{2, 1.1f}, insertion{2, -0.2f}}) {
    const int64_t spare = 1 + 3 * 6 + 5;
    std::vector<int32_t> words = fit_fixtures::make_record(insertion_knots_u, insertion_knots_v, 3, 2, spare);
    const std::vector<int32_t> before = words;
    const const_fit_surface_record old_record{before};
    fit_surface_record r{words};
    std::vector<float> scratch;
    const bool done =
        c.direction == 1 ? insert_knot_direction_1(r, c.value, scratch) : insert_knot_direction_2(r, c.value, scratch);
    ASSERT_TRUE(done) << c.direction << " " << c.value;
    EXPECT_EQ(r.N1(), 10 + (c.direction == 1));
    EXPECT_EQ(r.N2(), 8 + (c.direction == 2));
    EXPECT_EQ(r.length(), 4 + r.N1() + r.N2() + 3 * r.m1() * r.m2());
    const std::vector<float> knots = r.knot_vector(c.direction);
    EXPECT_TRUE(std::is_sorted(knots.begin(), knots.end()));
    EXPECT_EQ(std::count(knots.begin(), knots.end(), c.value), c.value == 0.3f || c.value == -0.2f ? 2 : 1);
    expect_same_surface_shape(old_record, r);
    // The words behind the grown record are untouched.
    for (size_t q = size_t(r.length()); q < words.size(); ++q) EXPECT_EQ(words[q], 0x7eadbeef) << q;
  }
}

TEST(SurfaceKnotInsertion, EndKnotsAndShortWordsAreRefused) {
  std::vector<int32_t> words = fit_fixtures::make_record(insertion_knots_u, insertion_knots_v, 3, 2, 1 + 3 * 6);
  const std::vector<int32_t> before = words;
  fit_surface_record r{words};
  std::vector<float> scratch;
  EXPECT_FALSE(insert_knot_direction_1(r, 0.0f, scratch));
  EXPECT_FALSE(insert_knot_direction_1(r, 1.0f, scratch));
  EXPECT_FALSE(insert_knot_direction_2(r, -1.0f, scratch));
  EXPECT_FALSE(insert_knot_direction_2(r, 2.5f, scratch));
  EXPECT_EQ(words, before);
  // Direction 1 needs 1 + 3 m2 = 16 more words, direction 2 1 + 3 m1 = 19.
  fit_surface_record short_record{std::span<int32_t>(words).first(words.size() - 3)};
  EXPECT_FALSE(insert_knot_direction_2(short_record, 0.5f, scratch));
  EXPECT_EQ(words, before);
  EXPECT_TRUE(insert_knot_direction_1(short_record, 0.5f, scratch));
}

TEST(SurfaceKnotInsertion, SingleColumnUsesOnlyTheRecordsKnots) {
  // Degree 0 in direction 2 with one span: m2 = 1.
  std::vector<int32_t> words = fit_fixtures::make_record(insertion_knots_u, {0, 1}, 3, 0, 1 + 3);
  const std::vector<int32_t> before = words;
  fit_surface_record r{words};
  ASSERT_EQ(r.m2(), 1);
  std::vector<float> scratch;
  ASSERT_TRUE(insert_knot_direction_1(r, 0.8f, scratch));
  EXPECT_TRUE(scratch.empty());
  EXPECT_EQ(r.m1(), 7);
  expect_same_surface_shape(const_fit_surface_record{before}, r);
}

TEST(SurfaceKnotInsertion, WidenNetColumnsInPlace) {
  // 2 x 3 points, words numbered, widened to 3 points a column; the new
  // third point of each column is left for the caller.
  std::vector<int32_t> words(3 * 3 * 3, -1);
  for (int32_t q = 0; q < 18; ++q) words[size_t(q)] = q;
  widen_net_columns(words, words, 2, 3);
  const std::vector<int32_t> expected = {0,  1,  2,  3,  4,  5,  6,  7,  8,  6,  7,  8,  9, 10,
                                         11, 15, 16, 17, 12, 13, 14, 15, 16, 17, -1, -1, -1};
  EXPECT_EQ(words, expected);
}

}  // namespace
}  // namespace hf::geometry
