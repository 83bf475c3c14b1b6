// What both transition generators share: the middle layer, the numbering of
// new nodes through the point buffer, the local corner block of an element
// and the link and node records built from it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "part/transitions/transition_layer.h"
#include "part/transitions/transition_layer_utilities.h"

namespace hf::part::transition_detail {

// An entry of a face group.
struct entry_ref {
    const transition_face_group* group = nullptr;
    std::size_t at = 0;
};

transition_corner corner_of(const entry_ref& e);

// Local corner (a, b, c) of an element at word a + 2b + 4c (from 0): a along
// the first subscript of the face arrays, b along the second, c across the
// layer (0 the lower layer).
using local_corner_block = std::array<entry_ref, 8>;
constexpr int corner(int a, int b, int c) { return a + 2 * b + 4 * c; }
// A corner named by its three digits abc, as 011 for a = 0, b = 1, c = 1.
constexpr int corner_digits(int abc) { return corner(abc / 100, (abc / 10) % 10, abc % 10); }

// The element nodes 1-8 of the block. The corner permutation of face_code
// takes the hexahedron corners of the part's index directions to the local
// corners; node n is the corner at offsets (di, dj, dk) of n from the base.
std::array<int32_t, 8> element_nodes(const local_corner_block& block, int32_t face_code,
                                     const element_corner_offsets& offsets);
// The corner coordinates in the order (0,0,0), (1,0,0), (1,1,0), (0,1,0),
// (0,0,1), (1,0,1), (1,1,1), (0,1,1).
element_corner_points element_corners(const local_corner_block& block);

// The middle layer's coordinates and index values for coarsening along
// direction 1 (dir1) or direction 2; its node numbers are cleared.
void place_middle_layer(const transition_face_group& fine, const transition_face_group& coarse,
                        transition_face_group& middle, int32_t ratio, bool along_second);

// Numbers the nodes without numbers of the fine and the coarse group and all
// middle nodes, in that order (second subscript outer), their points into the
// point buffer with the code of their layer and position classes. A middle
// node's classes: p1 = 1 with p2 by its row (dir1), or p2 = 1 with p1 by its
// row (dir2). Returns 0 or the failed write's status.
[[nodiscard]] int number_new_nodes(transition_output& out, transition_face_group& fine,
                                   transition_face_group& coarse, transition_face_group& middle,
                                   const transition_layer_request& request, bool along_second);

// Writes a link record of the element just written: the key, the corners
// named by their digits in that order, the element number and its face.
[[nodiscard]] int write_link(transition_output& out, const transition_key& key, const local_corner_block& block,
                             const std::array<int32_t, 8>& nodes, std::initializer_list<int> corner_list);
// Writes a node record of an entry.
[[nodiscard]] int write_node(transition_output& out, const transition_key& key, const entry_ref& e);

// Writes the element of the block: material (re-mapped by volume when the
// part has mtv), the hexahedron and its key record. nodes gets its element nodes.
[[nodiscard]] int write_block_element(transition_output& out, const local_corner_block& block,
                                      const transition_layer_request& request, std::array<int32_t, 8>& nodes);

}  // namespace hf::part::transition_detail
