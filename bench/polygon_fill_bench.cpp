// The drawing engine's polygon fill: a square covering a 1000 x 1000 raster,
// a million pixels a call.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/display/core_access.h"
#include "platform/display/display.h"
#include "platform/display/raster.h"
#include "platform/display/raster_dc.h"

namespace {

using namespace hf::platform::display;

// Times only the polygon call. Opening the display, making the raster and selecting the null pen
// come before the loop, and without a display the run is skipped before anything is allocated.
void PolygonFill(benchmark::State& state) {
  if (!open_display({})) {
    state.SkipWithError("no headless display");
    return;
  }
  const int side = static_cast<int>(state.range(0));
  auto image = std::make_unique<raster>(side, side, 0u);
  const dc_handle dc = internal::make_raster_dc(image.get());
  select_object(dc, get_stock_object(stock::null_pen));
  const point square[] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
  for (auto _ : state) benchmark::DoNotOptimize(polygon(dc, square, 4));
  // Counts pixels as items: 1000 x 1000 gives 1,000,000 a call.
  state.SetItemsProcessed(state.iterations() * side * side);
  // The dc was made from a raw pointer to the image, so it goes first, while the raster still
  // exists.
  internal::free_dc(dc);
  close_display();
}
BENCHMARK(PolygonFill)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
