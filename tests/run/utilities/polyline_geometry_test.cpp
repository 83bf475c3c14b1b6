/*
 * Checks lengths, chord parameters, reversals and mesh-line lengths of point lists held as flat
 * arrays. The tests with a table of cases use SCOPED_TRACE to name the one that fails. Length,
 * chord and parameter cases run a second time on the same bits stored as 32-bit integers,
 * converted by as_words and as_reals, and must match the float result exactly. The mesh-line tests
 * share index_grid, a small part whose spacing differs in each index direction, so a walk along
 * the wrong one gives another length.
 */
#include "run/utilities/polyline_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace hf::run {
namespace {

// Bits are kept, not values: 1.0f becomes 0x3F800000, not the integer 1, which is how the integer
// overloads take their reals.
std::vector<int32_t> as_words(const std::vector<float>& reals) {
  std::vector<int32_t> words;
  for (float r : reals) words.push_back(std::bit_cast<int32_t>(r));
  return words;
}

std::vector<float> as_reals(const std::vector<int32_t>& words) {
  std::vector<float> reals;
  for (int32_t w : words) reals.push_back(std::bit_cast<float>(w));
  return reals;
}

TEST(PolylineLength, SumsTheSegmentLengths) {
  // Each list is read twice, as x, y pairs and as x, y, z triples. {0, 0, 3, 4, 3, 4} is (0,0),
  // (3,4), (3,4) with length 5 in 2-D, but (0,0,3), (4,3,4) with length sqrt(16 + 9 + 1) in 3-D.
  struct length_case { std::vector<float> points; float length_2d, length_3d; };
  const length_case cases[] = {
      {{}, 0, 0},
      {{1, 2, 3}, 0, 0},                         // one point (2-D: a point and a half)
      {{0, 0, 3, 4, 3, 4}, 5, std::sqrt(26.0f)},  // 2-D: a repeated point adds nothing
      {{0, 0, 0, 1, 2, 2, 1, 2, 2, 1, 2, 5}, 1 + std::sqrt(5.0f) + 1 + std::sqrt(2.0f) + 4, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.points.size() << " reals");
    EXPECT_FLOAT_EQ(polyline_length_2d(c.points), c.length_2d);
    EXPECT_FLOAT_EQ(polyline_length_3d(c.points), c.length_3d);
    const std::vector<int32_t> words = as_words(c.points);
    EXPECT_EQ(polyline_length_2d(words), polyline_length_2d(c.points));
    EXPECT_EQ(polyline_length_3d(words), polyline_length_3d(c.points));
  }
}

TEST(ChordParameters, NormalisedRunningLength) {
  // The size of t is also the number of points. x = 0, 1, 3 has total 3 and parameters 0, 1/3,
  // 3/3. When the total counts as zero, several points get evenly spaced parameters, i / (n - 1)
  // with i from 0.
  struct chord_case { std::vector<float> points; float total; std::vector<float> t; };
  const chord_case cases[] = {
      {{0, 0, 0, 1, 0, 0, 3, 0, 0}, 3, {0, 1.0f / 3, 1}},
      {{2, 2, 2, 2, 2, 2, 2, 2, 2}, 0, {0, 0.5f, 1}},               // equal points
      {{5, 5, 5}, 0, {1}},                                           // one point
      {{0, 0, 0, 0, 0, 0, 0, 0, 4}, 4, {0, 0, 1}},                   // a repeated point
      {{1, 0, 0, 1.000001f, 0, 0, 1, 0, 0, 1, 0, 0}, 0, {0, 1.0f / 3, 2.0f / 3, 1}},  // noise only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.points.size() / 3 << " points, total " << c.total);
    // 9 lies outside 0 to 1, so a parameter left unwritten shows up.
    std::vector<float> t(c.t.size(), 9);
    EXPECT_FLOAT_EQ(chord_length_parameters(c.points, t), c.total);
    ASSERT_EQ(t.size(), c.t.size());
    for (std::size_t i = 0; i < t.size(); ++i) EXPECT_FLOAT_EQ(t[i], c.t[i]) << i;
    // The last parameter must be 1 exactly, not just within rounding.
    EXPECT_EQ(t.back(), 1.0f);

    std::vector<int32_t> words(c.t.size(), 9);
    const float total = chord_length_parameters(c.points, t);
    EXPECT_EQ(chord_length_parameters(as_words(c.points), words), total);
    EXPECT_EQ(as_reals(words), t);
  }
  std::vector<float> none;
  EXPECT_EQ(chord_length_parameters(std::vector<float>{}, none), 0.0f);
}

TEST(ListReversal, PointsAndPairsChangeOrder) {
  std::vector<float> points{1, 2, 3, 4, 5, 6, 7, 8, 9};
  reverse_point_list(points);
  EXPECT_EQ(points, (std::vector<float>{7, 8, 9, 4, 5, 6, 1, 2, 3}));
  std::vector<float> pairs{1, 2, 3, 4, 5, 6, 7, 8};
  reverse_pair_list(pairs);
  EXPECT_EQ(pairs, (std::vector<float>{7, 8, 5, 6, 3, 4, 1, 2}));
  std::vector<int32_t> word_pairs{1, 2, 3, 4, 5, 6, 99};  // a trailing half pair stays
  reverse_pair_list(word_pairs);
  EXPECT_EQ(word_pairs, (std::vector<int32_t>{5, 6, 3, 4, 1, 2, 99}));
  std::vector<int32_t> word_points{1, 2, 3};
  reverse_point_list(word_points);
  EXPECT_EQ(word_points, (std::vector<int32_t>{1, 2, 3}));
}

// Each parameter becomes 1 - t, read from the far end: 0, 0.1, 0.5, 1 gives 1 - 1, 1 - 0.5, 1 -
// 0.1, 1 - 0.
TEST(ListReversal, ParametersAreMirrored) {
  struct parameter_case { std::vector<float> in, out; };
  const parameter_case cases[] = {
      {{0, 0.2f, 1}, {0, 0.8f, 1}},
      {{0, 0.1f, 0.5f, 1}, {0, 0.5f, 0.9f, 1}},
      {{0.3f}, {1}},  // a single parameter ends as t(n) = 1
      {{}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.in.size() << " parameters");
    std::vector<float> t = c.in;
    reverse_parameter_list(t);
    ASSERT_EQ(t.size(), c.out.size());
    for (std::size_t i = 0; i < t.size(); ++i) EXPECT_FLOAT_EQ(t[i], c.out[i]) << i;
    std::vector<int32_t> words = as_words(c.in);
    reverse_parameter_list(words);
    EXPECT_EQ(as_reals(words), t);
  }
}

// A part of 3 by 2 by 2 nodes: x = i squared, y = 10 (j - 1), z = 100 (k - 1).
struct index_grid {
  // Nodes are stored with i running fastest, so node (i, j, k), counted from 1, is at index (i -
  // 1) + 3 (j - 1) + 6 (k - 1); (1, 2, 2) is at 9. x takes the values 1, 4, 9, so the two steps
  // along i differ.
  std::array<int32_t, 3> dimensions{3, 2, 2};
  std::vector<float> x, y, z;
  index_grid() {
    for (int k = 1; k <= 2; ++k)
      for (int j = 1; j <= 2; ++j)
        for (int i = 1; i <= 3; ++i) {
          x.push_back(static_cast<float>(i * i));
          y.push_back(static_cast<float>(10 * (j - 1)));
          z.push_back(static_cast<float>(100 * (k - 1)));
        }
  }
};

TEST(IndexLineLength, WalksTheMeshLine) {
  const index_grid g;
  struct line_case {
    std::array<int32_t, 3> first, second;
    int32_t step;
    numeric_status status;
    float length;
  };
  const line_case cases[] = {
      {{1, 1, 1}, {3, 1, 1}, 1, numeric_status::done, 8},       // along i: 3 + 5
      {{1, 2, 2}, {3, 2, 2}, 2, numeric_status::done, 8},       // one step of two nodes
      {{2, 1, 1}, {2, 2, 1}, 1, numeric_status::done, 10},      // along j
      {{3, 2, 1}, {3, 2, 2}, 1, numeric_status::done, 100},     // along k
      {{2, 2, 2}, {2, 2, 2}, 1, numeric_status::done, 0},       // one node
      {{1, 1, 1}, {3, 2, 1}, 1, numeric_status::degenerate, 0}, // two indices change
      {{3, 1, 1}, {1, 1, 1}, 1, numeric_status::degenerate, 0}, // the second below the first
      {{1, 1, 1}, {3, 1, 1}, 0, numeric_status::degenerate, 0}, // no step
      {{1, 1, 1}, {2, 1, 1}, 2, numeric_status::degenerate, 0}, // step beyond the second corner
      {{1, 1, 1}, {4, 1, 1}, 1, numeric_status::degenerate, 0}, // outside the part
      {{0, 1, 1}, {2, 1, 1}, 1, numeric_status::degenerate, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first[0] << c.first[1] << c.first[2] << " to "
                                    << c.second[0] << c.second[1] << c.second[2] << " step "
                                    << c.step);
    // Starting at -1 shows that a refused call writes 0 rather than leaving the variable alone.
    float length = -1;
    EXPECT_EQ(index_line_length(g.x, g.y, g.z, g.dimensions, c.first, c.second, c.step, length),
              c.status);
    EXPECT_EQ(length, c.length);
  }
}

TEST(IndexLineLength, ArraysSmallerThanThePartAreRefused) {
  const index_grid g;
  // The line asked for needs only the first two nodes, but the arrays must hold the part's full
  // 12.
  const std::vector<float> short_z(g.z.begin(), g.z.end() - 1);
  float length = -1;
  EXPECT_EQ(index_line_length(g.x, g.y, short_z, g.dimensions, {1, 1, 1}, {2, 1, 1}, 1, length),
            numeric_status::degenerate);
  EXPECT_EQ(length, 0.0f);
  // The product of these is 2^90, which in 64 bits would wrap to 0 and pass for a tiny part, so
  // the size check has to hold without wrapping.
  const std::array<int32_t, 3> huge{1 << 30, 1 << 30, 1 << 30};
  EXPECT_EQ(index_line_length(g.x, g.y, g.z, huge, {1, 1, 1}, {2, 1, 1}, 1, length),
            numeric_status::degenerate);
  const std::array<int32_t, 3> empty{3, 0, 2};
  EXPECT_EQ(index_line_length(g.x, g.y, g.z, empty, {1, 1, 1}, {1, 1, 1}, 1, length),
            numeric_status::degenerate);
}

}  // namespace
}  // namespace hf::run
