// Contacts of a tolerance merge as a grid file can join them: whether two
// block faces lie node on node (the same merged nodes, one to one), and
// whether two faces of one block share an area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "io/cfd/face_corner_glue.h"
#include "io/cfd/shared_node_glue.h"

namespace hf::io {

// The merged node number of every block vertex: the blocks in order, each
// i fastest, then j, then k. starts holds the first vertex of each block and
// one entry more, the vertex count. Numbers outside 1..merged_count stand
// for no merged node.
struct merged_vertex_map {
  std::span<const block_size> blocks;
  std::span<const std::size_t> starts;
  std::span<const int32_t> numbers;
  int32_t merged_count = 0;

  // The merged number of vertex (i, j, k) of block b (from 1); 0 for a
  // vertex outside the block or the map, or of no merged node.
  int32_t at(int32_t b, int32_t i, int32_t j, int32_t k) const;
};

// A range of vertices of one block (from 1).
struct face_of_block {
  int32_t block = 0;
  face_range range;
};

// Whether an interface can pair the two faces: each is a face (one index
// fixed) inside its block whose vertices are distinct merged nodes, and one
// of the eight ways one lies on the other puts every vertex of a on the
// vertex of b of the same merged node. Two faces of one block whose every
// vertex meets its partner through a line of the block that is all one node
// are the block's own planes folded together, not a contact.
[[nodiscard]] bool is_node_on_node_contact(const merged_vertex_map& map, const face_of_block& a, const face_of_block& b);

// Whether two ranges of one block have an area in common (more than a line).
[[nodiscard]] bool faces_overlap(const face_of_block& a, const face_of_block& b);

}  // namespace hf::io
