// Coordinate resolution of grid files: a grid file that writes each
// coordinate with a fixed count of significant digits holds a coordinate c
// only to the spacing of those digits at c (E13.6, seven digits, keeps 1 at
// 4.8e6), and the 32-bit node coordinates hold it only to their own spacing
// (0.5 at 4.8e6). An edge not much longer than that spacing is no longer
// the same edge in the file: far from the origin a fine grid reaches the
// reader with faces of no area. The check walks the super blocks' edges once before
// a grid file is written and warns of those the file does not resolve.
#pragma once

#include <cstdint>
#include <span>

#include "io/cfd/cfd_output.h"
#include "io/cfd/super_block_records.h"
#include "run/command_io.h"

namespace hf::io {

// An edge is resolved while the coordinates' resolution stays within this
// share of its length: a node moved by half the resolution then changes
// the edge by no more than a twentieth.
inline constexpr double resolved_edge_share = 0.1;

// The spacing of the values held at c by a file with significant_digits
// decimal digits and by a 32-bit real: the larger of the two (0 for 0).
// A significant_digits of 0 or less counts the 32-bit real alone (a binary
// file of 32-bit reals).
[[nodiscard]] double coordinate_resolution(float c, int significant_digits);

struct unresolved_edges {
  int64_t count = 0;
  // The coarsest resolution among the counted edges (0 when none).
  double resolution = 0;
};

// The edges between neighbouring vertices of the blocks (blocks in order,
// their vertices from the first node on, i fastest) whose resolution exceeds
// resolved_edge_share of their length. An edge's resolution is the coarsest
// coordinate_resolution of the coordinates it changes: where its two ends
// share a coordinate the file writes them alike, so an edge along a grid
// line of an axis-aligned block keeps its direction wherever it lies. An
// edge of a face two blocks share counts in each, as the file writes it in
// each. An edge of no length is left to the collapsed-edge check; blocks
// beyond the nodes are left out. Linear in the vertex count.
[[nodiscard]] unresolved_edges find_unresolved_edges(std::span<const super_block_bounds> blocks,
                                                     const cfd_model_nodes& nodes, int significant_digits);

// One counted warning, with the count, the resolution and the remedy, when
// some edges are unresolved; nothing else.
void warn_of_unresolved_edges(run::command_io& io, const unresolved_edges& edges);

}  // namespace hf::io
