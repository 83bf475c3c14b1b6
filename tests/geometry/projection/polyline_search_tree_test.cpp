// The polyline search tree against the whole scan: the same foot, segment,
// fraction and distance bit for bit, for points near and far from helices,
// straight runs, hairpins, closed and repeated-point polylines; and the
// segment walk passes over only segments that cannot be within the bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/projection/polyline_search_tree.h"

namespace hf::geometry {
namespace {

using polyline_points = std::vector<float>;

// The angle runs through the given number of full turns and z climbs by one per turn, so
// helix(5000, 10) ends near z = 10. n must be at least 2, since n - 1 divides.
polyline_points helix(int32_t n, float turns) {
  polyline_points p;
  for (int32_t k = 0; k < n; ++k) {
    const float t = float(k) / float(n - 1) * turns * 6.2831853f;
    p.insert(p.end(), {std::cos(t), std::sin(t), t / 6.2831853f});
  }
  return p;
}

polyline_points straight(int32_t n) {
  polyline_points p;
  for (int32_t k = 0; k < n; ++k) p.insert(p.end(), {float(k) * 0.25f, 2.0f, -1.0f});
  return p;
}

// Back and forth along x, stepping a little in y at each turn.
polyline_points hairpins(int32_t n) {
  polyline_points p;
  for (int32_t k = 0; k < n; ++k) {
    // Twenty points make a leg, and odd legs count x down from 19. Point 19 is (19, 0) and point
    // 20 is (19, 0.01), so each turn is a segment of length 0.01 and neighbouring legs almost
    // coincide.
    const int32_t leg = k / 20, at = k % 20;
    const float x = float(leg % 2 == 0 ? at : 19 - at);
    p.insert(p.end(), {x, 0.01f * float(leg), 0.0f});
  }
  return p;
}

// A circle whose last point is its first.
polyline_points closed_circle(int32_t n) {
  polyline_points p;
  for (int32_t k = 0; k < n; ++k) {
    // The last angle is set to 0 outright, because the cosine and sine of a rounded full turn need
    // not give the first point's bits.
    const float t = k == n - 1 ? 0.0f : float(k) / float(n - 1) * 6.2831853f;
    p.insert(p.end(), {3 * std::cos(t), 3 * std::sin(t), 0.5f});
  }
  return p;
}

// Every point twice, and a run of one point ten times.
polyline_points repeated(int32_t n) {
  polyline_points p;
  for (int32_t k = 0; k < n / 2; ++k) {
    const float t = float(k) * 0.1f;
    // For n = 600 this places 300 positions, the one at k = 150 ten times, 608 points in all;
    // equal neighbours give segments of length zero.
    for (int r = 0; r < (k == n / 4 ? 10 : 2); ++r) p.insert(p.end(), {t, std::sin(t), 0.1f * t});
  }
  return p;
}

polyline_points random_walk(int32_t n, std::mt19937& g) {
  std::uniform_real_distribution<float> step(-1.0f, 1.0f);
  polyline_points p{0, 0, 0};
  for (int32_t k = 1; k < n; ++k) {
    const std::size_t b = p.size() - 3;
    p.insert(p.end(), {p[b] + step(g), p[b + 1] + step(g), p[b + 2] + step(g)});
  }
  return p;
}

// Points on the polyline (vertices and points along segments), beside it
// and far from it.
std::vector<point3> queries(const polyline_points& line, std::mt19937& g) {
  const int32_t n = int32_t(line.size() / 3);
  std::vector<point3> q;
  float lo[3], hi[3];
  for (int c = 0; c < 3; ++c) lo[c] = hi[c] = line[std::size_t(c)];
  for (int32_t i = 0; i < n; ++i) {
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], line[std::size_t(3 * i + c)]);
      hi[c] = std::max(hi[c], line[std::size_t(3 * i + c)]);
    }
  }
  std::uniform_int_distribution<int32_t> vertex(1, n - 1);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f), jitter(-0.05f, 0.05f);
  for (int k = 0; k < 150; ++k) {
    const int32_t i = vertex(g);
    // Every fifth query has t = 0 and starts from a vertex, where two segments can tie; every
    // third is shaken by up to 0.05 in each coordinate.
    const float t = k % 5 == 0 ? 0.0f : unit(g);
    point3 p{};
    for (int c = 0; c < 3; ++c) {
      const float a = line[std::size_t(3 * (i - 1) + c)], b = line[std::size_t(3 * i + c)];
      p[std::size_t(c)] = a + t * (b - a) + (k % 3 == 0 ? jitter(g) : 0.0f);
    }
    q.push_back(p);
  }
  for (int k = 0; k < 100; ++k) {
    point3 p{};
    for (int c = 0; c < 3; ++c) {
      const float w = hi[c] - lo[c] + 1;
      // The range is lo - w to lo + 2w, so an extent of 9 gives lo - 10 to lo + 20. The added 1
      // keeps it open where the polyline is flat in a coordinate.
      p[std::size_t(c)] = lo[c] - w + 3 * w * unit(g);
    }
    q.push_back(p);
  }
  return q;
}

// Both searches overwrite their argument with the foot, so each gets its own copy of start.
// Comparing words instead of floats tells 0 from -0 and lets identical NaNs match.
void expect_same_foot(const polyline_points& line, const polyline_search_tree& tree, const point3& start) {
  point3 scanned = start, searched = start;
  const polyline_foot a = nearest_point_on_polyline(scanned, line);
  const polyline_foot b = tree.nearest(searched);
  ASSERT_EQ(a.segment, b.segment) << start[0] << " " << start[1] << " " << start[2];
  ASSERT_EQ(std::bit_cast<uint32_t>(a.fraction), std::bit_cast<uint32_t>(b.fraction));
  ASSERT_EQ(std::bit_cast<uint32_t>(a.distance), std::bit_cast<uint32_t>(b.distance));
  for (std::size_t c = 0; c < 3; ++c) {
    ASSERT_EQ(std::bit_cast<uint32_t>(scanned[c]), std::bit_cast<uint32_t>(searched[c]));
  }
}

TEST(PolylineSearchTree, FindsTheFootOfTheWholeScanBitForBit) {
  std::mt19937 g(26);
  const std::vector<std::pair<std::string, polyline_points>> lines{
      {"helix", helix(5000, 10)},
      {"straight run", straight(300)},
      {"hairpins", hairpins(400)},
      {"closed circle", closed_circle(500)},
      {"repeated points", repeated(600)},
      {"random walk", random_walk(2000, g)},
      {"all one point", polyline_points(3 * 100, 1.5f)},
  };
  for (const auto& [name, line] : lines) {
    SCOPED_TRACE(name);
    const polyline_search_tree tree(line);
    // Without an index the tree scans the whole polyline, and the comparison below would prove
    // nothing about the search.
    EXPECT_TRUE(tree.is_indexed());
    for (const point3& p : queries(line, g)) expect_same_foot(line, tree, p);
  }
}

TEST(PolylineSearchTree, ShortOrHugePolylinesAreScannedWhole) {
  std::mt19937 g(3);
  const polyline_points short_line = helix(40, 1);
  EXPECT_FALSE(polyline_search_tree(short_line).is_indexed());
  polyline_points huge = helix(200, 2);
  // Word 30 is x of the eleventh point; the square of 3e20 is past the largest float, about
  // 3.4e38.
  huge[30] = 3e20f;
  const polyline_search_tree tree(huge);
  EXPECT_FALSE(tree.is_indexed());
  for (const point3& p : queries(huge, g)) expect_same_foot(huge, tree, p);
  // A point out of range on an indexed polyline is scanned too.
  const polyline_points line = helix(300, 2);
  expect_same_foot(line, polyline_search_tree(line), {2e19f, 0, 0});
}

TEST(PolylineSearchTree, SegmentWalkKeepsEverySegmentThatCouldBeNearer) {
  std::mt19937 g(7);
  const polyline_points line = hairpins(400);
  const polyline_search_tree tree(line);
  std::size_t total_visited = 0, query_count = 0;
  for (const point3& p : queries(line, g)) {
    ++query_count;
    // The bound is a squared distance, so 0.04 reaches 0.2. All 20 legs together are only 0.19
    // high, so close to the polyline the walk has to prune along x.
    const float bound = 0.04f;
    std::vector<int32_t> visited;
    tree.visit_segments_in_order(p, [&] { return bound; }, [&](int32_t i) { visited.push_back(i); });
    EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end()));
    total_visited += visited.size();
    for (int32_t i = 1; i < 400; ++i) {
      // The squared distance to the clamped foot, as the placement forms it.
      float len2 = 0, proj = 0;
      for (std::size_t c = 0; c < 3; ++c) {
        const float a = line[std::size_t(3 * (i - 1)) + c], b = line[std::size_t(3 * i) + c];
        len2 += (b - a) * (b - a);
        proj += (p[c] - a) * (b - a);
      }
      // len2 is not zero here: neighbouring points of the hairpins differ by 1 in x or by about
      // 0.01 in y.
      const float lambda = std::clamp(proj / len2, 0.0f, 1.0f);
      float d2 = 0;
      for (std::size_t c = 0; c < 3; ++c) {
        const float a = line[std::size_t(3 * (i - 1)) + c], b = line[std::size_t(3 * i) + c];
        const float q = a + lambda * (b - a);
        d2 += (p[c] - q) * (p[c] - q);
      }
      // The check goes one way: visiting a segment that is too far is allowed, missing a nearer
      // one is not.
      if (d2 < bound) {
        EXPECT_TRUE(std::binary_search(visited.begin(), visited.end(), i)) << i;
      }
    }
  }
  // A walk over everything would pass the checks above; this one demands that fewer than half of
  // the 399 segments are visited on average.
  EXPECT_LT(total_visited, query_count * 399 / 2);
}

}  // namespace
}  // namespace hf::geometry
