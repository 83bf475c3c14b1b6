// Contacts that a grid file leaves unjoined: after a tolerance merge, the
// blocks that hold one merged node where no chain of joined faces links
// them (a contact along an edge or at a corner, one that is no rectangle,
// a face no glue can take), and the warning of them by the parts.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "io/cfd/face_corner_glue.h"
#include "io/cfd/shared_node_glue.h"
#include "run/command_io.h"

namespace hf::io {

// Two faces that the file joins: blocks from 1, vertex ranges in them.
struct joined_faces {
  int32_t first_block = 0;
  face_range first;
  int32_t second_block = 0;
  face_range second;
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
    std::span<const block_size> blocks, std::span<const int32_t> merged_numbers, int32_t merged_count,
    std::span<const joined_faces> joins);

// " warning - parts P and Q share merged nodes that no <join> joins:" (or
// "part P shares" for two blocks of one part), then "   the <file> file
// holds the blocks unjoined there", once for each pair of parts, in order.
// block_parts holds the user part of every block (block b at b - 1); a
// block past it is named as its own part.
void warn_of_unjoined_contacts(run::command_io& io, std::span<const std::pair<int32_t, int32_t>> block_pairs,
                               std::span<const int32_t> block_parts, std::string_view join, std::string_view file);

}  // namespace hf::io
