// Contacts that a grid file leaves unjoined: after a tolerance merge, the
// blocks that hold one merged node where no chain of joined faces links
// them (a contact along an edge or at a corner, one that is no rectangle,
// a face no glue can take), and the warning of them by the parts, with
// the cause of each and its remedy.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/cfd/joining/face_contacts.h"
#include "io/cfd/joining/face_corner_glue.h"
#include "io/cfd/joining/face_splitting.h"
#include "io/cfd/joining/shared_node_glue.h"
#include "run/command_io.h"

namespace hf::io {

// Two faces that the file joins: blocks from 1, vertex ranges in them.
struct joined_faces {
  face_of_block first, second;
};

// The pairs of blocks (a < b, from 1; sorted, each once) that hold a merged
// node of 1..merged_count where the joins do not link them: a join links
// its two blocks at the merged nodes that lie on both its faces, and blocks
// linked through a third at one node count as linked there. The holders of
// a node left in several groups give one pair for each group past the
// first: the lowest block of the first group and the lowest of that group.
// A block that holds a node at several vertices (its own faces collapsed or
// flattened onto each other) holds it once. `merged_numbers` as for
// find_shared_node_glues; joins outside their blocks are left out.
[[nodiscard]] std::vector<std::pair<int32_t, int32_t>> find_unjoined_block_contacts(
    const merged_vertex_map& map, std::span<const joined_faces> joins);
[[nodiscard]] std::vector<std::pair<int32_t, int32_t>> find_unjoined_block_contacts(
    std::span<const block_size> blocks, std::span<const int32_t> merged_numbers, int32_t merged_count,
    std::span<const joined_faces> joins);

// The user part of block b (from 1): block_parts holds the part of every
// block (block b at b - 1); a block past it is named as its own part.
[[nodiscard]] int32_t part_of_block(std::span<const int32_t> block_parts, int32_t b);

// Two blocks that a file leaves unjoined where they meet, and the lines that
// say why, each ended by '\n' but the last (empty: none).
struct unjoined_meeting {
  int32_t first_block = 0, second_block = 0;
  std::string reason;
};

// How the blocks meet: in recorded faces (glue or interface records), or
// in merged nodes of a tolerance merge.
enum class meeting_kind : int32_t { recorded_faces, merged_nodes };

// The one warning of blocks a file leaves unjoined, once for each pair of
// parts, in order of the parts, with the reason of the pair's first meeting:
// " warning - parts P and Q meet in faces that no <join> joins:" ("blocks
// of part P meet" within one part), or for merged nodes " warning - parts P
// and Q share merged nodes that no <join> joins:" ("part P shares"); then
// the reason, when there is one, and "   the <file> file holds the blocks
// unjoined there".
void warn_once_per_part_pair(run::command_io& io, std::span<const unjoined_meeting> meetings,
                             std::span<const int32_t> block_parts, meeting_kind kind, std::string_view join,
                             std::string_view file);

// The cells of a face along its two varying directions, "2 x 4".
[[nodiscard]] std::string face_cells_text(const face_range& r);

// The line that says two faces meet in other cells: "   2 x 2 cells against
// 2 x 4".
[[nodiscard]] std::string other_cells_reason(const face_range& first, const face_range& second);

// What collapses a face where two blocks meet, and so what mends it.
enum class collapse_cause : int32_t {
  tolerance,  // the merge joins two corners of a cell that the model holds apart: a smaller tolerance
  axis,       // corners on one point in a block of a cylinder part, its axis: a core meshed as a block part
  corners,    // corners put on one point: moving them apart
  far_off,    // corners one point so far from the origin, apart near it: moving the model there
};

// The coordinates the model holds for vertex (i, j, k) of block b (from 1),
// as the grid file numbers the vertices, before a merge gives it its node's.
using held_point_lookup = std::function<std::array<float, 3>(int32_t b, int32_t i, int32_t j, int32_t k)>;

// What the warning of contacts left unjoined knows of the blocks beyond
// their merged nodes, to name the causes.
struct block_origins {
  std::span<const int32_t> parts;            // the user part of block b at b - 1; a block past it is its own
  std::span<const int32_t> cylinder_blocks;  // the blocks made by cylinder parts, ascending
  held_point_lookup held_point;              // empty: the model holds the coordinates the file writes
  int significant_digits = 0;                // of the file's coordinates
  // The file's resolution at the farthest point of the model moved so that
  // its box's centre is the origin (resolution_of_model); 0: not known.
  double centred_resolution = 0;
};

// Whether block b was made by a cylinder part.
[[nodiscard]] bool is_cylinder_block(const block_origins& origins, int32_t b);

// The cause of the collapse of face f, whose points `ids` tells apart (equal
// ids one point, the face's first varying direction fastest): the tolerance
// where two corners of a cell that are one lie apart as the model holds
// them, in the file's digits; else far off: where `written` holds the
// face's points as the file writes them (ids then tell them apart as
// printed), two such corners that differ in a coordinate by the centred
// model's resolution or more (the file prints them apart wherever they lie
// once the model is moved to the origin), or a collapsed cell (as the model holds it, else as written)
// whose distinct corners lie closer than its place resolves
// (coordinate_resolution above resolved_edge_share of their shortest
// distance) and the centred model would, two of its corners that are one
// point apart as just said or the 32-bit nodes there not resolving it;
// else the axis in a block of a cylinder part; else corners put on one
// point (typed onto one point far off, say).
[[nodiscard]] collapse_cause judge_collapse(const face_of_block& f, const face_point_grid& ids,
                                            const block_origins& origins,
                                            std::span<const std::array<float, 3>> written = {});

// The lines that say why a face collapsed by `cause` stays unjoined, with
// the remedy: `as_printed` where its corners are one as the file prints
// them, else where they are one merged node.
[[nodiscard]] std::string collapsed_face_reason(collapse_cause cause, bool as_printed);

// The lines that say why a contact the glue finder refused stays unjoined,
// with the remedy.
[[nodiscard]] std::string refusal_reason(const refused_contact& c, const merged_vertex_map& map,
                                         const block_origins& origins);

// After a tolerance merge: warns, once for each pair of parts, of the
// blocks that share merged nodes where no join links them
// (find_unjoined_block_contacts), with the reason of the pair's first
// meeting: that of the first of `known` (the writer's own refusals) between
// its two blocks, else of the first contact the glue finder refused; else
// that they overlap, where nodes inside one block are nodes of the other;
// else that they meet along an edge, at a corner or in no rectangle of a
// face (warn_once_per_part_pair gives the lines).
void warn_of_unjoined_contacts(run::command_io& io, const merged_vertex_map& map, std::span<const joined_faces> joins,
                               std::span<const refused_contact> refused, std::span<const unjoined_meeting> known,
                               const block_origins& origins, std::string_view join, std::string_view file);

}  // namespace hf::io
