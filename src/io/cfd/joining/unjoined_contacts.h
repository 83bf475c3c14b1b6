// Contacts that a grid file leaves unjoined: after a tolerance merge, the
// blocks that hold one merged node where no chain of joined faces links
// them (a contact along an edge or at a corner, one that is no rectangle,
// a face no glue can take), and the warning of them by the parts.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/cfd/joining/face_corner_glue.h"
#include "io/cfd/joining/shared_node_glue.h"
#include "run/command_io.h"

namespace hf::io {

// Two faces that the file joins: blocks from 1, vertex ranges in them.
struct joined_faces {
  face_of_block first, second;
};

// The sides of a glue pair as joined faces.
[[nodiscard]] joined_faces joined_faces_of(const glue_pair_record& pair);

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

// The lines that say why a contact the glue finder refused stays unjoined,
// with the remedy.
[[nodiscard]] std::string refusal_reason(const refused_contact& c);

// The reason of recorded faces whose points coincide as the file holds
// them, and its remedy.
inline constexpr std::string_view coinciding_points_reason =
    "   points of a face coincide as the file holds them (two corners of a cell):\n"
    "   move them apart, or mesh a core on its axis as a block part";

// One meeting for each block pair (a < b): the reason of the first of
// `known` between the two blocks, in either order; else that of a contact
// along an edge, at a corner or in no rectangle of a face.
[[nodiscard]] std::vector<unjoined_meeting> explain_unjoined_pairs(std::span<const std::pair<int32_t, int32_t>> pairs,
                                                                   std::span<const unjoined_meeting> known);

// The merged-node warning of block pairs found by find_unjoined_block_contacts,
// without a reason.
void warn_of_unjoined_contacts(run::command_io& io, std::span<const std::pair<int32_t, int32_t>> block_pairs,
                               std::span<const int32_t> block_parts, std::string_view join, std::string_view file);

}  // namespace hf::io
