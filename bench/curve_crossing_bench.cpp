// The crossing search of lpil on two wavy curves of 5 000 and 50 000 points
// each, against the plain double loop over every pair of segments. The
// search buckets the second curve's segments on a grid, so its time grows
// about linearly with the points while the double loop's grows with their
// square. Each run checks that both give the same first crossing and count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "geometry/curves_2d/curve_intersection.h"

namespace {

using hf::geometry::curve_crossing;
using hf::geometry::point_2d;

// x from 0 to 100; the two waves cross about thirty times.
std::vector<point_2d> wave(int64_t points, float amplitude, float frequency, float phase) {
  std::vector<point_2d> p(static_cast<std::size_t>(points));
  for (int64_t k = 0; k < points; ++k) {
    const float x = 100.0f * static_cast<float>(k) / static_cast<float>(points - 1);
    p[static_cast<std::size_t>(k)] = {x, amplitude * std::sin(frequency * x + phase)};
  }
  return p;
}

template <curve_crossing (*search)(std::span<const point_2d>, std::span<const point_2d>)>
void crossing_bench(benchmark::State& state) {
  const std::vector<point_2d> a = wave(state.range(0), 1.0f, 1.0f, 0.0f);
  const std::vector<point_2d> b = wave(state.range(0), 0.8f, 1.3f, 0.5f);
  const curve_crossing reference = hf::geometry::intersect_2d_curves_by_double_loop(a, b);
  curve_crossing r;
  for (auto _ : state) {
    r = search(a, b);
    benchmark::DoNotOptimize(r);
  }
  if (r.count != reference.count || !(r.at == reference.at)) state.SkipWithError("differs from the double loop");
  state.counters["crossings"] = static_cast<double>(r.count);
}

BENCHMARK(crossing_bench<hf::geometry::intersect_2d_curves>)
    ->Name("CurveCrossing")->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond);
BENCHMARK(crossing_bench<hf::geometry::intersect_2d_curves_by_double_loop>)
    ->Name("CurveCrossingDoubleLoop")->Arg(5'000)->Arg(50'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
