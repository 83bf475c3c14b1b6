// The closest-pair searches of blend4 on four N-point curves around a
// wavy square: the six searches of the loop order, by the segment tree and
// by the full scan of every pair of segments. The tree's work should grow
// near N log N (at most 20 times from 2 000 to 20 000 points, where the
// scan grows 100 times), and both must give the same corners, which the
// setup checks.
#include <benchmark/benchmark.h>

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

struct four_curves {
  std::array<std::vector<float>, 4> c;
  explicit four_curves(int n) {
    for (int k = 0; k < 4; ++k) c[static_cast<std::size_t>(k)] = side(k, n);
  }
};

constexpr std::array<std::array<int, 2>, 6> pairs{{{0, 1}, {0, 2}, {1, 2}, {1, 3}, {0, 3}, {2, 3}}};

template <class Search>
std::array<closest_pair, 6> six_searches(const four_curves& f, Search&& search) {
  std::array<closest_pair, 6> out;
  for (std::size_t p = 0; p < pairs.size(); ++p) {
    out[p] = search(f.c[static_cast<std::size_t>(pairs[p][0])], f.c[static_cast<std::size_t>(pairs[p][1])]);
  }
  return out;
}

bool same_corners(const std::array<closest_pair, 6>& a, const std::array<closest_pair, 6>& b) {
  for (std::size_t p = 0; p < a.size(); ++p) {
    if (a[p].a.point != b[p].a.point || a[p].b.point != b[p].b.point || a[p].distance != b[p].distance) return false;
  }
  return true;
}

void BlendClosestPairsTree(benchmark::State& state) {
  const four_curves f(static_cast<int>(state.range(0)));
  const auto tree = [](const std::vector<float>& a, const std::vector<float>& b) {
    return hf::geometry::closest_points_of_polylines(a, b);
  };
  if (state.range(1) != 0) {
    const auto scan = [](const std::vector<float>& a, const std::vector<float>& b) {
      return hf::geometry::closest_points_of_polylines_by_scan(a, b);
    };
    if (!same_corners(six_searches(f, tree), six_searches(f, scan))) {
      state.SkipWithError("the tree and the scan give different corners");
      return;
    }
  }
  for (auto _ : state) benchmark::DoNotOptimize(six_searches(f, tree));
}
BENCHMARK(BlendClosestPairsTree)->Args({2000, 1})->Args({20000, 1})->Unit(benchmark::kMillisecond);

void BlendClosestPairsScan(benchmark::State& state) {
  const four_curves f(static_cast<int>(state.range(0)));
  const auto scan = [](const std::vector<float>& a, const std::vector<float>& b) {
    return hf::geometry::closest_points_of_polylines_by_scan(a, b);
  };
  for (auto _ : state) benchmark::DoNotOptimize(six_searches(f, scan));
}
BENCHMARK(BlendClosestPairsScan)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
