// Coordinate resolution of grid files: a grid file that writes each
// coordinate with a fixed count of significant digits holds a coordinate c
// only to the spacing of those digits at c (E13.6, seven digits, keeps 1 at
// 4.8e6), and the 32-bit node coordinates hold it only to their own spacing
// (0.5 at 4.8e6). An edge not much longer than that spacing is no longer
// the same edge in the file: far from the origin a fine grid reaches the
// reader with faces of no area, a cell thinner than it keeps little of its
// thickness, and some such cells fold. The check walks the super blocks'
// edges and cells once before a grid file is written and warns of the edges
// and the cells the file does not resolve, and of the cells it folds.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "io/cfd/cfd_output.h"
#include "io/cfd/super_blocks/super_block_records.h"
#include "run/command_io.h"
#include "run/comments/saved_comments.h"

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

// What the check counts of one kind of extent, edges or cells.
struct unresolved_count {
  int64_t count = 0;
  // The coarsest resolution among the counted extents (0 when none).
  double resolution = 0;
  // The shortest counted extent that moving the model cannot help, else
  // the shortest counted extent: an edge's length, or a cell's thickness
  // across a pair of its faces. Where it is: the block (from 0), the
  // edge's or the cell's first vertex in the block (from 0, as the file
  // orders the block's vertices) and the index direction the edge runs
  // along or the cell is thin across (0 i, 1 j, 2 k).
  double shortest = 0;
  int64_t block = 0;
  std::array<int64_t, 3> vertex{};
  int direction = 0;
  // Whether the model moved to the origin would resolve every counted
  // extent: its offset, not its size, costs the digits. An extent's place
  // (its largest coordinate) must have a coarser resolution than the
  // centred model's, and the centred model must resolve the extent as it
  // may have been before the 32-bit coordinates at its place rounded it
  // (up to one of their spacings there longer). For folded cells: whether
  // fewer cells count as folded with the model moved so that its box's
  // centre is the origin (judge_fold) than the digits fold where it lies;
  // where not, the shortest said is that of those that still count. A
  // fold the move mends is folded where the model lies and not once it is
  // moved (a flat corner of a fitted face, whose sign is the last bit's, is
  // judged by neither, and the moved model is told of no fold there);
  // moving helps folds where it mends some.
  bool moving_helps = false;
  // For folded cells where moving helps: how many of those counted the
  // move mends. Where that is fewer than the count, the place said is that
  // of the thinnest it leaves folded (the shortest said stays that of all).
  int64_t mended = 0;
};

// The value the file's digits hold for c: c rounded to significant_digits
// decimal digits as the grid files print it (to the nearest, ties to even,
// from its binary value). c itself for significant_digits of 0 or less (a
// binary file of 32-bit reals) and for a c that is not finite.
[[nodiscard]] double written_coordinate(float c, int significant_digits);

// The edges the file does not resolve, and apart from them the cells
// thinner than it resolves although their edges across are resolved, the
// cells that the written values fold, and the cells the nodes themselves
// hold inside out against their block's hand (never helped by a move): at
// every corner, and at some corners only.
struct unresolved_extents {
  unresolved_count edges{}, thin_cells{}, folded_cells{}, inverted_cells{}, partly_inverted_cells{};
};

// The edges between neighbouring vertices of the blocks (blocks in order,
// their vertices from the first node on, i fastest) whose resolution exceeds
// resolved_edge_share of their length. An edge's resolution is the
// coarsest coordinate_resolution of the coordinates it changes: where its
// two ends share a coordinate the file writes them alike, so an edge along
// a grid line of an axis-aligned block keeps its direction wherever it lies.
// Such an edge is counted only where the 32-bit reals' own spacing fails it
// too, or where the file prints it more than that share of its length away
// from the edge the nodes hold (the digits may round both ends alike).
// An edge of a face two blocks share counts in each, as the file writes it
// in each. An edge of no length is counted where its grid line runs on and
// its place's coordinates rounded its length away, which the model moved
// to the origin would keep (an edge up to one 32-bit spacing long there,
// resolved at the centred model's resolution); other edges of no length and
// cells of no volume are left to the collapsed-edge check.
// The cells, each once, whose thickness across a pair of their faces falls
// below the resolution there while one of the cell's four edges across
// those faces is resolved: the file holds such a cell's thickness to less
// than a tenth (a layer whose edges slant long across thin cells, although
// every edge is long); a cell whose edges across are all short, or of no
// length, is thin for them, and they tell it. A cell's thickness across its d faces is the
// height between them of the box its mean edges span: its volume over the
// area of the mean d face, the least of the three being the volume over the
// largest face. Its resolution across them sums each axis's resolution
// (the coarsest of its corners, 0 where they share the coordinate) weighted
// by that axis's share of the faces' normal, so that an axis-aligned cell's
// thicknesses meet their own axes' resolution alone.
// The cells, each once, that the file's digits fold: in the coordinates the
// file writes (every vertex of a merged node where the merge's rule, which
// the nodes carry, puts it: at the node's first vertex; none, the nodes
// are taken as merged already), a corner Jacobian (the determinant
// of the cell's edges from that corner along i, j and k) clearly of the
// cell's sign in the nodes as held takes the other sign once the
// coordinates are rounded as written_coordinate rounds them (judge_fold:
// a corner within the reach of the rounding that formed the block's nodes
// is flat, its sign the last bit's). Counted whether or not the cell is
// thin; a corner the coordinates turn already is the mesh's, and a cell
// the printed values flatten without turning is thin. Said by its least
// thickness (its volume over its largest mean face) and the direction
// across that face.
// The cells, each once, that the nodes hold inside out against the hand
// the file gives their block (held_inside_out, on the coordinates
// the file writes): -1 where more of its cells vote left-handed than
// right-handed as the writers vote it (they turn it), else 1, a tie kept as
// written. The mesh's own folds, whatever the digits: those inside out at
// every corner in inverted_cells, those clearly inside out at some corners
// only in partly_inverted_cells, each said by its least thickness. A block all of
// whose cells share one hand (a left-handed block, or a cylinder block of
// half a turn or more) has none: the corner-edge checks tell those.
// Blocks beyond the nodes are left out. Linear in the vertex count, a
// block's k planes shared among thread_count workers (the result does not
// depend on their number).
[[nodiscard]] unresolved_extents find_unresolved_extents(std::span<const super_block_bounds> blocks,
                                                         const cfd_model_nodes& nodes, int significant_digits,
                                                         int32_t thread_count = 1);

// The first node (from 0) with a coordinate that is not a finite number,
// else -1: a grid file never holds one (a reader takes INF or NAN as a
// number or stops at it).
[[nodiscard]] int64_t find_node_not_finite(const cfd_model_nodes& nodes);

// Refuses the grid files of a model with such a node: " error - cannot write
// grid files: node N has x = INF, not a finite number". True when refused.
[[nodiscard]] bool refuse_nodes_not_finite(run::command_io& io, const cfd_model_nodes& nodes);

// One counted warning when some edges are unresolved, with the count and
// the resolution, one when some cells are thinner than it, and one when the
// file folds some cells; the remedy is to move the model near the origin
// where that helps, else it says which edge is short (which cell is
// thinnest, and across which faces; which folded cell is thinnest), how
// short and where (the super block by the part that made it). One more
// when the nodes hold some cells inside out, at every corner and at some,
// with the thinnest and where it is and blocks that follow the surface as
// the remedy, never the move. Nothing when all are resolved.
void warn_of_unresolved_extents(run::command_io& io, const run::saved_comments& comments,
                                const unresolved_extents& found);

}  // namespace hf::io
