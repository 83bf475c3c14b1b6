// The grid-node marking that the trimmed-surface resolution runs for each
// loop before it triangulates: the nodes a loop cuts away (outside the outer
// loop, inside a hole) and the corners of every cell the loop crosses. The
// marking walk lives with the trimming-loop code; the resolution reaches it
// through this hook, which the surface definitions fill.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/trimmed/parameter_numerics.h"

namespace hf::geometry::trimmed {

// Status of a marking walk, as the resolution reads it.
enum class node_marking_status : int32_t {
  done = 0,
  crossings_full = 1,  // the crossing list holds fewer entries than the loop needs
  stuck = 5,           // the walk found no way out of a cell
};

// mode 0: the outer loop (mark outside), else a hole (mark inside).
// grid_u, grid_v: the parameter points of the (nu + 2) (nv + 2) bordered
// grid nodes, node (i, j) at j (nu + 2) + i from 0. The loop: npts points
// of `loops` from point `first`, closed. node_marks: trim_node_marks, node
// (i, j) at bit (j - 1) nu + i - 1; only set, never cleared. crossings:
// scratch of `capacity` entries of two words.
using mark_grid_nodes_hook = node_marking_status (*)(int32_t mode, std::span<const double> grid_u,
                                                     std::span<const double> grid_v, int32_t nu, int32_t nv,
                                                     const loop_columns& loops, int64_t first, int64_t npts,
                                                     std::span<int32_t> node_marks, std::span<int32_t> crossings,
                                                     int64_t capacity);

}  // namespace hf::geometry::trimmed
