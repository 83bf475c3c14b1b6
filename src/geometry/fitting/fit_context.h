// What the fitting drivers reach: the work space (slot 128 the point set and
// its tail, slot 25 the scratch, slot 47 the shared surface evaluation
// array), the pick buffer as the continuation of the point set, the snapping
// grid of the window code, the shared grid-point capacity of the surface
// evaluation and the beep.
#pragma once

#include <cstdint>
#include <functional>

namespace hf::run {
class work_space;
}

namespace hf::geometry {

struct pick_buffer;

struct fit_context {
  run::work_space& ws;
  const pick_buffer& picks;
  float snap_spacing = 0;  // 0 or less: no snapping
  // The grid points that slot 47 (three words a point) must hold; the
  // drivers raise it and grow the slot.
  int32_t& surface_grid_capacity;
  std::function<void()> beep;
  // The edge of the cubic bucket cell for a box of extents a, b, c and at
  // most max_cells cells (the merge phase's size_bucket_grid_cell).
  std::function<float(int64_t max_cells, float a, float b, float c)> size_bucket_cell;
};

}  // namespace hf::geometry
