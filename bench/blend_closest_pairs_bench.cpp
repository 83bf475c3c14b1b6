// The closest-pair searches of blend4 on four N-point curves around a
// wavy square: the six searches of the loop order as blend4 makes them
// (curves about the centre of their box, one search scratch for the six),
// by the segment tree and by the full scan of every pair of segments. The
// tree's work should grow near N log N (at most 20 times from 2 000 to
// 20 000 points, where the scan grows 100 times), and both must give the
// same corners: the setup checks it at 2 000 points, BlendClosestPairsCheck
// at 20 000 (a minute of scanning; filter it out of repeated runs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "geometry/surfaces/curve_pairing.h"

namespace {

using hf::geometry::closest_pair;

// Side k of the square (0 to 3), from corner k to corner k + 1, with a
// small wave across it so that no two segments are parallel.
std::vector<float> side(int k, int n) {
  static constexpr std::array<std::array<float, 2>, 5> corners{{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}};
  std::vector<float> p;
  p.reserve(3 * static_cast<std::size_t>(n));
  const auto& a = corners[static_cast<std::size_t>(k)];
  const auto& b = corners[static_cast<std::size_t>(k + 1)];
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    const float wave = 0.2f * std::sin(25.0f * t) * t * (1.0f - t);
    p.insert(p.end(), {(1 - t) * a[0] + t * b[0] + wave * (b[1] - a[1]) * 0.1f,
                       (1 - t) * a[1] + t * b[1] - wave * (b[0] - a[0]) * 0.1f, wave});
  }
  return p;
}

// The four sides, moved about the centre of their box as blend4 moves its
// curves before it pairs them.
struct four_curves {
  std::array<std::vector<float>, 4> c;
  explicit four_curves(int n) {
    std::array<float, 3> low{3.16e18f, 3.16e18f, 3.16e18f}, high{-3.16e18f, -3.16e18f, -3.16e18f};
    for (int k = 0; k < 4; ++k) {
      std::vector<float>& s = c[static_cast<std::size_t>(k)] = side(k, n);
      for (std::size_t w = 0; w < s.size(); ++w) {
        low[w % 3] = std::min(low[w % 3], s[w]);
        high[w % 3] = std::max(high[w % 3], s[w]);
      }
    }
    for (std::vector<float>& s : c) {
      for (std::size_t w = 0; w < s.size(); ++w) s[w] -= 0.5f * (low[w % 3] + high[w % 3]);
    }
  }
};

constexpr std::array<std::array<int, 2>, 6> pairs{{{0, 1}, {0, 2}, {1, 2}, {1, 3}, {0, 3}, {2, 3}}};

std::array<closest_pair, 6> six_tree_searches(const four_curves& f) {
  std::array<closest_pair, 6> out;
  hf::geometry::closest_pair_scratch scratch;
  for (std::size_t p = 0; p < pairs.size(); ++p) {
    out[p] = hf::geometry::closest_points_of_polylines(f.c[static_cast<std::size_t>(pairs[p][0])],
                                                       f.c[static_cast<std::size_t>(pairs[p][1])], scratch);
  }
  return out;
}

std::array<closest_pair, 6> six_scans(const four_curves& f) {
  std::array<closest_pair, 6> out;
  for (std::size_t p = 0; p < pairs.size(); ++p) {
    out[p] = hf::geometry::closest_points_of_polylines_by_scan(f.c[static_cast<std::size_t>(pairs[p][0])],
                                                               f.c[static_cast<std::size_t>(pairs[p][1])]);
  }
  return out;
}

// The same points, segments, positions and distances.
bool same_corners(const std::array<closest_pair, 6>& a, const std::array<closest_pair, 6>& b) {
  for (std::size_t p = 0; p < a.size(); ++p) {
    for (const auto& [x, y] : {std::pair{a[p].a, b[p].a}, std::pair{a[p].b, b[p].b}}) {
      if (x.point != y.point || x.segment != y.segment || x.s != y.s) return false;
    }
    if (a[p].distance != b[p].distance) return false;
  }
  return true;
}

void BlendClosestPairsTree(benchmark::State& state) {
  const four_curves f(static_cast<int>(state.range(0)));
  if (state.range(0) <= 2000 && !same_corners(six_tree_searches(f), six_scans(f))) {
    state.SkipWithError("the tree and the scan give different corners");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(six_tree_searches(f));
}
BENCHMARK(BlendClosestPairsTree)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BlendClosestPairsScan(benchmark::State& state) {
  const four_curves f(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(six_scans(f));
}
BENCHMARK(BlendClosestPairsScan)->Arg(2000)->Unit(benchmark::kMillisecond);

void BlendClosestPairsCheck(benchmark::State& state) {
  const four_curves f(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!same_corners(six_tree_searches(f), six_scans(f))) state.SkipWithError("the tree and the scan give different corners");
  }
}
BENCHMARK(BlendClosestPairsCheck)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
