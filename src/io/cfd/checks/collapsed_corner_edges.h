// Collapsed corner edges of super blocks: a block whose two corners at the
// ends of one edge of its index box lie at the same point (a full turn of a
// cylinder, whose seam meets its start) has a corner edge of no length, and
// cfx4ToFoam, which judges a block's handedness from its corner edges, may
// read such a block inverted; a corner edge collapsed onto a line (an axis,
// or coordinates the 32-bit reals cannot tell apart) leaves faces of no
// area in any grid file. The CFX4 and TASCflow writes warn of such blocks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "io/cfd/cfd_output.h"
#include "io/cfd/joining/shared_node_glue.h"
#include "run/run_context.h"

namespace hf::io {

// What collapses a block's corner edge: the grid line between the two
// corners runs away from them and back (a closed loop, as round a full
// turn: a cut of the block with supblk parts the corners), or every node of
// the line lies at the corner (an edge collapsed onto an axis, which no cut
// mends).
enum class collapsed_edge_kind { none, closed_loop, collapsed_line };

// The kind of block b's collapsed corner edges: closed_loop when one of its
// collapsed edges is a loop, else collapsed_line when it has any, else none.
// Judged on the coordinates as the file prints them (as held here, and for
// the 32-bit values of a binary file): a grid line that leaves its corners
// and comes back within a millionth of the block's corner box closes on
// itself; a line that stays within that of its first corner is collapsed
// where the two corners print alike (one printed with a length, however
// short, has faces of some area, and the short-edge check tells it where
// the digits do not hold it). The coordinates hold every block vertex, blocks in order, i fastest,
// from first_vertex (from 0) on for this block; a block whose vertices the
// coordinates lack is none.
[[nodiscard]] collapsed_edge_kind classify_corner_edges(const block_size& b, int64_t first_vertex,
                                                        std::span<const float> x, std::span<const float> y,
                                                        std::span<const float> z);

// The collapses of block b's corner edges, as classify_corner_edges finds
// them, both kinds told apart: a block may close on itself round an axis
// that collapses its other edges, the coordinates printed with
// model.significant_digits.
// far_from_origin: a collapsed line whose length the 32-bit coordinates at
// its place may have rounded away (a short edge far from the origin; a
// corner put exactly on its neighbour there looks the same), rather than
// one meshed to no length: the grid lines beside it are too short for the
// resolution there (coordinate_resolution with the file's digits) to
// resolve as well, and the place costs digits that the model moved to the
// origin would keep (its resolution there is coarser than the centred
// model's). A block at the origin collapsed onto a sheet is not far.
// printed_alike: every such far-off line has its two ends apart in the
// 32-bit nodes, and the file's digits print them alike (neither rounding
// of the nodes nor corners put on one point made it).
struct corner_edge_collapses {
  bool closed_loop = false, collapsed_line = false, far_from_origin = false, printed_alike = false;
};
// The digits a grid file writes and the resolution of the model moved to
// the origin (of half its largest extent), for far_from_origin.
struct model_resolution {
  int significant_digits = 0;
  double centred_resolution = 0;
};
// The model_resolution of the coordinates (every vertex of the model).
[[nodiscard]] model_resolution resolution_of_model(std::span<const float> x, std::span<const float> y,
                                                   std::span<const float> z, int significant_digits);
[[nodiscard]] corner_edge_collapses find_corner_edge_collapses(const block_size& b, int64_t first_vertex,
                                                               std::span<const float> x, std::span<const float> y,
                                                               std::span<const float> z,
                                                               const model_resolution& model);

// Whether cfx4ToFoam, which takes a block for left-handed where the edges
// from its first corner (vertex 1, 1, 1 to the far ends of i, j and k, as
// the CFX4 file prints them) are not right-handed, reads every cell of a
// block inverted: those edges are not right-handed while its cells vote
// right-handed (a cylinder block of half a turn or more). A block flat in a
// direction, whose vertices the coordinates lack, or one of whose three
// edges the file prints with no length (a collapse, told apart), is not.
[[nodiscard]] bool corner_edges_fold(const block_size& b, int64_t first_vertex, std::span<const float> x,
                                     std::span<const float> y, std::span<const float> z);

// The reader of the grid file: cfx4ToFoam judges a CFX4 block's handedness
// from its corner edges, so a CFX4 block closed on itself is warned of;
// TASCflow's subgrids are told of collapsed lines alone.
enum class grid_file_reader { cfx4, tascflow };

// Writes a counted warning for each super block with collapsed corner edges
// the reader is told of, naming the part that made it (the parts counted as
// the user made them, not the part records of the super blocks), the block's
// place in that part (from 1), and the remedy: a cut with supblk for a
// loop, else a core meshed as a block part for a cylinder part and, for a
// block part, one corner moved off the other; where the edge may have been
// rounded away, the model built near the origin as well (the coordinates
// hold an edge rounded away as they hold one meshed to no length), judged
// with the model's resolution (resolution_of_model, in the reader's file's
// digits). Returns the blocks warned of.
std::vector<bool> warn_of_collapsed_corner_edges(run::run_context& rc, std::span<const std::optional<block_size>> blocks,
                                                 std::span<const float> x, std::span<const float> y,
                                                 std::span<const float> z, grid_file_reader reader,
                                                 const model_resolution& model);

// Writes a counted warning for each block that cfx4ToFoam reads inverted
// (corner_edges_fold) on the coordinates as the CFX4 file holds them (after
// a merge, those of the merged nodes, the blocks turned), but those warned
// of already, naming the part and the block's place in it, with the remedy:
// a cut with supblk below a half turn for a cylinder part, else one that
// makes the edges from each block's first corner right-handed.
void warn_of_folded_corner_edges(run::run_context& rc, std::span<const block_size> blocks, std::span<const float> x,
                                 std::span<const float> y, std::span<const float> z, const std::vector<bool>& warned);

// The sizes of the super blocks as their records list them, and the values
// of coordinate words (IEEE singles in 32-bit words).
[[nodiscard]] std::vector<std::optional<block_size>> super_block_sizes(const run::saved_comments& store);
[[nodiscard]] std::vector<float> coordinate_values(std::span<const int32_t> words);

// The super blocks 1..block_count (ascending) that a cylinder part made.
[[nodiscard]] std::vector<int32_t> cylinder_part_blocks(const run::saved_comments& store, int32_t block_count);

// The warnings above for the merged model's nodes and its super blocks as
// their records list them.
void warn_of_collapsed_corner_edges(run::run_context& rc, const cfd_model_nodes& nodes, grid_file_reader reader,
                                    const model_resolution& model);

}  // namespace hf::io
