// Closest pairs, row pairing and segment subdivision of 3D polylines, and
// the parabola through three points.
#include "geometry/surfaces/curve_pairing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/surfaces/surface_definition.h"

namespace hf::geometry {
namespace {

using line = std::vector<float>;

TEST(ClosestPoints, CrossingParallelTouchingAndRepeatedPoints) {
  // Two crossing segments meet inside both.
  const closest_pair cross = closest_points_of_polylines(line{0, 0, 0, 2, 0, 0}, line{1, -1, 0, 1, 1, 0});
  EXPECT_FLOAT_EQ(cross.distance, 0.0f);
  EXPECT_FLOAT_EQ(cross.a.s, 0.5f);
  EXPECT_FLOAT_EQ(cross.b.s, 0.5f);
  EXPECT_FLOAT_EQ(cross.a.point[0], 1.0f);
  // Side by side: the first end point wins, the interior pair is skipped.
  const closest_pair side = closest_points_of_polylines(line{0, 0, 0, 2, 0, 0}, line{0, 1, 0, 2, 1, 0});
  EXPECT_FLOAT_EQ(side.distance, 1.0f);
  EXPECT_EQ(side.a.segment, 1);
  EXPECT_FLOAT_EQ(side.a.s, 0.0f);
  EXPECT_FLOAT_EQ(side.b.s, 0.0f);
  // Touching at inner vertices P(3) = Q(2): positions (2, 1) and (1, 1).
  const closest_pair touch =
      closest_points_of_polylines(line{0, 0, 0, 1, 0, 0, 2, 1, 0, 3, 3, 0}, line{5, 5, 0, 2, 1, 0, 9, 1, 0});
  EXPECT_FLOAT_EQ(touch.distance, 0.0f);
  EXPECT_EQ(touch.a.segment, 2);
  EXPECT_FLOAT_EQ(touch.a.s, 1.0f);
  EXPECT_EQ(touch.b.segment, 1);
  EXPECT_FLOAT_EQ(touch.b.s, 1.0f);
  // Only repeated points: the nearest vertices, vertex 1 at (1, 0).
  const closest_pair points = closest_points_of_polylines(line{1, 0, 0, 1, 0, 0}, line{3, 0, 0, 3, 0, 0, 2, 0, 0});
  EXPECT_FLOAT_EQ(points.distance, 1.0f);
  EXPECT_EQ(points.a.segment, 1);
  EXPECT_FLOAT_EQ(points.a.s, 0.0f);
  EXPECT_EQ(points.b.segment, 2);
  EXPECT_FLOAT_EQ(points.b.s, 1.0f);
  // A single point against a polyline.
  const closest_pair single = closest_points_of_polylines(line{0, 2, 0}, line{0, 0, 0, 4, 0, 0});
  EXPECT_FLOAT_EQ(single.distance, 2.0f);
}

TEST(ClosestPoints, SearchGivesTheFullScanResult) {
  // Random walks, helices crossing each other and polylines with repeated
  // points and exact ties (parallel lines): the tree search and the full
  // scan agree bit for bit.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> step(-1.0f, 1.0f);
  const auto walk = [&](int n, float x0) {
    line p{x0, 0, 0};
    for (int k = 1; k < n; ++k) {
      const std::size_t last = p.size() - 3;
      const bool repeat = k % 17 == 0;
      p.insert(p.end(), {p[last] + (repeat ? 0 : step(random)), p[last + 1] + (repeat ? 0 : step(random)),
                         p[last + 2] + (repeat ? 0 : step(random))});
    }
    return p;
  };
  const auto helix = [](int n, float phase) {
    line p;
    for (int k = 0; k < n; ++k) {
      const float t = 0.05f * static_cast<float>(k);
      p.insert(p.end(), {std::cos(t + phase), std::sin(t + phase), 0.01f * static_cast<float>(k)});
    }
    return p;
  };
  line ladder_a, ladder_b;
  for (int k = 0; k < 200; ++k) {
    ladder_a.insert(ladder_a.end(), {static_cast<float>(k), 0, 0});
    ladder_b.insert(ladder_b.end(), {static_cast<float>(k), 2, 0});
  }
  const std::vector<std::pair<line, line>> cases{
      {walk(300, 0), walk(400, 3)}, {walk(50, 0), walk(500, 0)}, {helix(600, 0), helix(500, 3.0f)},
      {helix(300, 0), walk(300, 5)}, {ladder_a, ladder_b}};
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    const closest_pair tree = closest_points_of_polylines(cases[c].first, cases[c].second);
    const closest_pair scan = closest_points_of_polylines_by_scan(cases[c].first, cases[c].second);
    EXPECT_EQ(tree.distance, scan.distance);
    EXPECT_EQ(tree.a.point, scan.a.point);
    EXPECT_EQ(tree.b.point, scan.b.point);
    EXPECT_EQ(tree.a.segment, scan.a.segment);
    EXPECT_EQ(tree.b.segment, scan.b.segment);
    EXPECT_EQ(tree.a.s, scan.a.s);
    EXPECT_EQ(tree.b.s, scan.b.s);
  }
}

TEST(ClosestPoints, OneScratchServesSearchesOfEverySize) {
  // The four wavy sides of a square, as blend4 pairs them (adjacent sides
  // meet, opposite ones run alongside at nearly one distance), then a short
  // pair: one scratch kept across the searches gives each the scan's pair.
  const auto side = [](int k, int n) {
    static constexpr float corners[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    line p;
    for (int i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n - 1);
      const float wave = 0.2f * std::sin(25.0f * t) * t * (1.0f - t);
      const float* a = corners[k];
      const float* b = corners[k + 1];
      p.insert(p.end(), {(1 - t) * a[0] + t * b[0] + wave * (b[1] - a[1]) * 0.1f,
                         (1 - t) * a[1] + t * b[1] - wave * (b[0] - a[0]) * 0.1f, wave});
    }
    return p;
  };
  const std::vector<line> sides{side(0, 400), side(1, 300), side(2, 400), side(3, 350)};
  const line short_a{0, 0, 0, 1, 1, 0}, short_b{0, 1, 0, 1, 0, 0.5f};
  std::vector<std::pair<const line*, const line*>> searches;
  for (const auto& [j, k] : {std::pair{0, 1}, {0, 2}, {1, 2}, {1, 3}, {0, 3}, {2, 3}}) {
    searches.emplace_back(&sides[static_cast<std::size_t>(j)], &sides[static_cast<std::size_t>(k)]);
  }
  searches.emplace_back(&short_a, &short_b);
  searches.emplace_back(&sides[3], &sides[1]);
  closest_pair_scratch scratch;
  for (std::size_t c = 0; c < searches.size(); ++c) {
    SCOPED_TRACE(c);
    const closest_pair kept = closest_points_of_polylines(*searches[c].first, *searches[c].second, scratch);
    const closest_pair scan = closest_points_of_polylines_by_scan(*searches[c].first, *searches[c].second);
    EXPECT_EQ(kept.distance, scan.distance);
    EXPECT_EQ(kept.a.point, scan.a.point);
    EXPECT_EQ(kept.b.point, scan.b.point);
    EXPECT_EQ(kept.a.segment, scan.a.segment);
    EXPECT_EQ(kept.b.segment, scan.b.segment);
    EXPECT_EQ(kept.a.s, scan.a.s);
    EXPECT_EQ(kept.b.s, scan.b.s);
  }
}

// x positions of the rows of two polylines along the x axis (y = 0 and 1).
std::vector<std::pair<float, float>> row_xs(const line& a, float la, const line& b, float lb) {
  std::vector<std::pair<float, float>> out;
  const std::vector<blend_row> rows = fill_blend_rows(a, la, b, lb);
  EXPECT_EQ(count_blend_rows(a, la, b, lb), static_cast<int64_t>(rows.size()));
  for (const blend_row& r : rows) out.emplace_back(r.a[0], r.b[0]);
  return out;
}

TEST(BlendRows, PairAtTheVertexOfTheLaggingPolyline) {
  const line a{0, 0, 0, 3, 0, 0, 10, 0, 0}, b{0, 1, 0, 6, 1, 0, 10, 1, 0};
  const auto four = row_xs(a, 10, b, 10);
  ASSERT_EQ(four.size(), 4u);
  EXPECT_FLOAT_EQ(four[1].first, 3.0f);
  EXPECT_NEAR(four[1].second, 3.0f, 1e-5);
  EXPECT_NEAR(four[2].first, 6.0f, 1e-5);
  EXPECT_FLOAT_EQ(four[2].second, 6.0f);
  EXPECT_FLOAT_EQ(four[3].first, 10.0f);

  const auto three = row_xs(line{0, 0, 0, 5, 0, 0, 10, 0, 0}, 10, line{0, 1, 0, 10, 1, 0}, 10);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_FLOAT_EQ(three[1].first, 5.0f);
  EXPECT_NEAR(three[1].second, 5.0f, 1e-5);

  // A vertex of b within 0.001 after one of a has no row of its own.
  const auto close = row_xs(line{0, 0, 0, 500, 0, 0, 1000, 0, 0}, 1000, line{0, 1, 0, 500.5f, 1, 0, 1000, 1, 0}, 1000);
  ASSERT_EQ(close.size(), 3u);
  EXPECT_FLOAT_EQ(close[1].first, 500.0f);

  // A polyline of zero length gives its last point after the first row.
  const auto collapsed = row_xs(line{0, 0, 0, 5, 0, 0, 10, 0, 0}, 10, line{7, 1, 0, 7, 1, 0}, 0);
  ASSERT_EQ(collapsed.size(), 3u);
  EXPECT_FLOAT_EQ(collapsed[1].second, 7.0f);
  EXPECT_FLOAT_EQ(collapsed[2].first, 10.0f);
}

struct refine_case {
  int32_t cap;
  std::vector<float> expected_x;
};

TEST(RefineSegments, InsertsPointsUpToTheCap) {
  const line lengths{0, 0, 0, 1, 0, 0, 4.5f, 0, 0, 6.5f, 0, 0};  // segments 1, 3.5, 2
  const refine_case cases[] = {
      {5, {0, 1, 2.16666675f, 3.33333349f, 4.5f, 5.5f, 6.5f}},
      {1, {0, 1, 2.75f, 4.5f, 5.5f, 6.5f}},
  };
  for (const refine_case& c : cases) {
    SCOPED_TRACE(c.cap);
    line p = lengths;
    refine_polyline_segments(p, 10.0f, c.cap);
    ASSERT_EQ(p.size(), 3 * c.expected_x.size());
    for (std::size_t k = 0; k < c.expected_x.size(); ++k) EXPECT_NEAR(p[3 * k], c.expected_x[k], 1e-5);
  }
  line two{0, 0, 0, 9, 0, 0};  // a single segment is never divided
  refine_polyline_segments(two, 1.0f, 5);
  EXPECT_EQ(two.size(), 6u);
}

TEST(ParabolaFit, ThroughThreePointsAndEqualParameters) {
  float a = 0, b = 0, c = 0;
  ASSERT_TRUE(fit_parabola_three_points(1, 0, 2, 1, 5, 2, a, b, c));
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 0.0f);
  EXPECT_FLOAT_EQ(c, 1.0f);
  EXPECT_FALSE(fit_parabola_three_points(1, 0, 2, 0, 5, 2, a, b, c));
}

}  // namespace
}  // namespace hf::geometry
