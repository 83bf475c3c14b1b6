// Work-space growth: many arrays appended to one by one, which the minimum
// growths and the deferred growth exist to keep cheap.
#include <benchmark/benchmark.h>

#include "run/work_space/work_space.h"

namespace {

using hf::run::ws_slot;

// Slots by number, named or not: the growth rules do not depend on the name.
ws_slot slot_of(int n) { return static_cast<ws_slot>(n); }

void AppendToRegionStore(benchmark::State& state) {
  const int64_t appends = state.range(0);
  for (auto _ : state) {
    hf::run::work_space ws;
    if (!ws.allocate(20'000'000)) state.SkipWithError("no memory");
    ws.set_claim_limit(ws.length());
    for (int slot = 1; slot <= 40; ++slot) (void)ws.resize_ws_array(slot_of(slot), 100);
    // The region store grows 1000 words at a time beyond capacity; the arrays behind it move.
    for (int64_t i = 0; i < appends; ++i) (void)ws.change_ws_array_length(ws_slot::region_store, 10);
    benchmark::DoNotOptimize(ws.get_ws_array_offset(ws_slot::level_matrices));
  }
  state.SetItemsProcessed(state.iterations() * appends);
}
BENCHMARK(AppendToRegionStore)->Arg(1'000)->Arg(10'000);

void DeferredGrowthOfManyArrays(benchmark::State& state) {
  for (auto _ : state) {
    hf::run::work_space ws;
    if (!ws.allocate(20'000'000)) state.SkipWithError("no memory");
    ws.set_claim_limit(ws.length());
    for (int slot = 1; slot <= 150; ++slot) (void)ws.resize_ws_array(slot_of(slot), 10);
    for (int round = 1; round <= 20; ++round) {
      for (int slot = 1; slot <= 150; slot += 3) (void)ws.set_ws_array_length(slot_of(slot), 10 + round * 500);
      (void)ws.grow_ws_arrays();
    }
    benchmark::DoNotOptimize(ws.ws_used_end());
  }
}
BENCHMARK(DeferredGrowthOfManyArrays);

}  // namespace
