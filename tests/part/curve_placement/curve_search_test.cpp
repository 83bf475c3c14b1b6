// Laying nodes on long polylines through the search tree: the guarded foot
// and the whole distribution of an edge agree bit for bit with the scan of
// every vertex and segment, on a helix, a straight run with its end beyond
// the last point, and a closed curve.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "part/curve_placement/curve_node_distribution.h"
#include "part/curve_placement/edge_node_placement.h"

namespace hf::part {
namespace {

std::vector<float> helix(int32_t n, float turns, float radius) {
  std::vector<float> p;
  for (int32_t k = 0; k < n; ++k) {
    const float t = float(k) / float(n - 1) * turns * 6.2831853f;
    p.insert(p.end(), {radius * std::cos(t), radius * std::sin(t), t / 6.2831853f});
  }
  return p;
}

uint32_t bits(float v) { return std::bit_cast<uint32_t>(v); }

TEST(CurveSearch, GuardedFootMatchesTheScan) {
  std::vector<float> straight;
  for (int32_t k = 0; k < 200; ++k) straight.insert(straight.end(), {float(k), 0.0f, 0.0f});
  const std::vector<std::vector<float>> lines{helix(3000, 6, 1), straight, helix(400, 1, 2)};
  for (const std::vector<float>& line : lines) {
    const geometry::polyline_search_tree tree(line);
    ASSERT_TRUE(tree.is_indexed());
    for (int32_t k = 0; k < 400; ++k) {
      // Points along a line through and past the polyline's extent.
      const float t = float(k) / 399.0f;
      const std::array<float, 3> start{-3 + 6 * t + (k % 7) * 40.0f * t, 2.5f - 5 * t, 7 * t - 0.5f};
      std::array<float, 3> a = start, b = start;
      const geometry::polyline_foot fa = nearest_foot_on_polyline(a, std::span<const float>(line));
      const geometry::polyline_foot fb = nearest_foot_on_polyline(b, tree);
      ASSERT_EQ(fa.segment, fb.segment) << k;
      ASSERT_EQ(bits(fa.fraction), bits(fb.fraction)) << k;
      ASSERT_EQ(bits(fa.distance), bits(fb.distance)) << k;
      for (std::size_t c = 0; c < 3; ++c) ASSERT_EQ(bits(a[c]), bits(b[c])) << k;
    }
  }
}

TEST(CurveSearch, EdgeDistributionMatchesTheScan) {
  run::command_io io;
  const std::vector<float> line = helix(2000, 2, 1);  // smooth enough for the chord iteration
  struct edge_case {
    int32_t n, first, last, kind;
    float s1, s2;
  };
  const edge_case cases[] = {{61, 1, 2000, 0, 0, 0}, {51, 400, 1600, 1, 0.02f, 0}, {41, 10, 1990, 2, 0.05f, 0.3f}};
  for (const edge_case& c : cases) {
    std::vector<std::vector<float>> out;
    for (const bool scan : {true, false}) {
      std::vector<float> x(std::size_t(c.n)), y(x), z(x), positions(x);
      for (int32_t m = 0; m < c.n; ++m) positions[std::size_t(m)] = float(m) / float(c.n - 1);
      curve_distribution_request rq;
      rq.points = line;
      rq.first = c.first;
      rq.last = c.last;
      rq.kind = c.kind;
      rq.spacing_1 = c.s1;
      rq.spacing_2 = c.s2;
      rq.scan_whole_polyline = scan;
      (void)distribute_nodes_along_curve(io, x, y, z, positions, rq);
      std::vector<float> all(x);
      all.insert(all.end(), y.begin(), y.end());
      all.insert(all.end(), z.begin(), z.end());
      out.push_back(all);
    }
    for (std::size_t w = 0; w < out[0].size(); ++w) ASSERT_EQ(bits(out[0][w]), bits(out[1][w])) << c.n << " " << w;
  }
}

}  // namespace
}  // namespace hf::part
