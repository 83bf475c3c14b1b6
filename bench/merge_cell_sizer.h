// The bucket cell sizer the benchmarks hand to the geometry library: the
// merge code's, as the program wires it.
#pragma once

#include <cstdint>

#include "geometry/surfaces/surface_grid_builder.h"
#include "merge/tolerance/bucket_grid.h"

inline hf::geometry::bucket_cell_sizer merge_sizer() {
  return [](int64_t cells, float dx, float dy, float dz) { return hf::merge::size_bucket_grid_cell(cells, dx, dy, dz); };
}
