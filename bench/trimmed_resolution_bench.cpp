// The trimmed-surface resolution of a square grid of n x n lines with a
// circular hole of 2000 n / 300 points, at n = 300 and n = 600: doubling the
// side and the loop points should cost at most five times. One call of the
// resolution with the sizes the retry loop settled on, and the retry loop
// from its first sizes (each retry is a whole call more). The counters give
// the triangles and vertices of the result and the calls of the loop.
#include <benchmark/benchmark.h>

#include "geometry/trimmed/resolution_retries.h"
#include "resolution_fixture.h"

namespace {

using namespace hf::geometry::trimmed;

fixture::surface_case plate_with_hole(int n) {
  fixture::surface_case c;
  c.gu = fixture::even_values(0, 1, n);
  c.gv = fixture::even_values(0, 1, n);
  c.loops.add({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  c.loops.add_circle(0.5f, 0.5f, 0.3f, 2000 * n / 300, true);
  return c;
}

void resolve_plate_with_hole(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fixture::surface_case c = plate_with_hole(n);
  const trimmed_resolution_input in = c.input(2'000'000'000);
  trimmed_resolution_result r;
  for (auto _ : state) {
    r = resolve_with_retries({}, in);
    benchmark::DoNotOptimize(r);
  }
  if (r.outcome != trimmed_resolution_outcome::resolved) state.SkipWithError("not resolved");
  state.counters["triangles"] = static_cast<double>(r.triangles.size() / 3);
  state.counters["vertices"] = static_cast<double>(r.vertex_u.size());
  state.counters["calls"] = r.calls;
}
BENCHMARK(resolve_plate_with_hole)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

void resolve_plate_with_hole_once(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fixture::surface_case c = plate_with_hole(n);
  const trimmed_resolution_result settled = resolve_with_retries({}, c.input(2'000'000'000));
  const trimmed_resolution_sizes& s = settled.sizes;
  fixture::resolution_call call(plate_with_hole(n), static_cast<int32_t>(s.vertices), static_cast<int32_t>(s.triangles),
                                static_cast<int32_t>(s.trim_work), static_cast<int32_t>(s.insertion_work));
  resolution_status status = resolution_status::resolved;
  for (auto _ : state) {
    state.PauseTiming();
    call.reset();
    state.ResumeTiming();
    status = call.run();
    benchmark::DoNotOptimize(status);
  }
  if (status != resolution_status::resolved) state.SkipWithError("not resolved");
  state.counters["triangles"] = call.a.triangle_count;
  state.counters["vertices"] = call.a.vertex_count;
}
BENCHMARK(resolve_plate_with_hole_once)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace
