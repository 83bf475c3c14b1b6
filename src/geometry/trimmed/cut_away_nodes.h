// Marking the grid nodes cut away by a trimming loop: a walk of the loop cell
// by cell through the bordered parameter grid that marks the corners of
// every cell it passes and records where it crosses node rows, then a fill
// of each node row between pairs of crossings. The outer loop (mode 0) marks
// what lies outside it, a hole (any other mode) what lies inside.
//
// Grid: nu x nv real nodes (i = 1..nu, j = 1..nv) inside a ghost ring of one
// node (i = 0, nu + 1; j = 0, nv + 1). Node (i, j) is element j (nu + 2) + i
// of U and of V. Cell (i, j), i = 1..nu + 1, j = 1..nv + 1, has corners
// A = (i-1, j-1), B = (i-1, j), C = (i, j), D = (i, j-1); a point of it has
// the local coordinates (s, t) of invert_bilinear_map with corners A, B, C,
// D: s = 0 on side AD, s = 1 on CB, t = 0 on BA, t = 1 on DC.
//
// Codes of the corners and sides of a cell, in cyclic order (entry codes,
// exit flags): 1 C, 2 CB, 3 B, 4 BA, 5 A, 6 AD, 7 D, 8 DC.
//
// trim_node_marks: node (i, j) is packed bit (j - 1) nu + i - 1. Bits are only
// ever set, so the mask gathers all loops of a surface.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/trimmed/resolution_node_marking.h"

namespace hf::geometry::trimmed {

// Statuses of the walk, in the numbering the resolution passes on.
inline constexpr int32_t cut_away_done = 0;
inline constexpr int32_t cut_away_crossings_full = 1;  // the crossing list would pass maxc
inline constexpr int32_t cut_away_stuck = 5;           // no way out of a cell, or a walk that goes round

// mark_trimmed_grid_nodes  mode U V nu nv loop N npts mask crossings maxc
//
// loop holds the loop's points from its first one: the first coordinate of
// point k (from 1) at element k - 1, the second at element k - 1 + N; the
// last point equals the first. crossings is work of maxc (column, row)
// pairs. Returns a cut_away_* status; on status 1 or 5 the bits set so far
// stay. A grid without a real cell (nu or nv below 2), a loop of fewer than
// two points or arrays too short for the counts give status 5 and mark
// nothing.
[[nodiscard]] int32_t mark_trimmed_grid_nodes(int32_t mode, std::span<const double> u, std::span<const double> v,
                                              int32_t nu, int32_t nv, std::span<const float> loop, int64_t lead,
                                              int32_t npts, std::span<int32_t> mask, std::span<int32_t> crossings,
                                              int32_t maxc);

// The element of cell (i, j) through which the segment (x1, y1)-(x2, y2)
// enters it, its start having the local coordinates (s, t): a corner or
// side code when the start lies within tol of it and the segment heads into
// the cell, else 0.
[[nodiscard]] int32_t cell_entry_code(std::span<const double> u, std::span<const double> v, int32_t nu, int32_t nv,
                                      int32_t i, int32_t j, double x1, double y1, double x2, double y2, double s,
                                      double t, double tol);

// The marking walk in the form the resolution calls it (mark_grid_nodes_hook):
// the loop of npts points from point `first` of the loop columns.
[[nodiscard]] node_marking_status mark_grid_nodes_for_resolution(int32_t mode, std::span<const double> grid_u,
                                                                 std::span<const double> grid_v, int32_t nu,
                                                                 int32_t nv, const loop_columns& loops, int64_t first,
                                                                 int64_t npts, std::span<int32_t> node_marks,
                                                                 std::span<int32_t> crossings, int64_t capacity);

}  // namespace hf::geometry::trimmed
