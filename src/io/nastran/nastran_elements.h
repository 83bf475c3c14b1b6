// NASTRAN element cards: the handlers of the third scan of the second pass.
// Solids become eight-node bricks (tetrahedra and wedges degenerate ones) or,
// with all their mid-side nodes, twenty-node bricks; CQUAD8 and CTRIA6
// eight-node shells; the other shells four-node shells (triangles
// degenerate); the line elements beams with the section of their property.
//
// Corner numbering of the bricks (nodes 1-4 one face, node k + 4 joined to
// node k); twenty-node words 9-12 the mid-sides of edges 1-2, 2-3, 3-4, 4-1,
// 13-16 of 5-6, 6-7, 7-8, 8-5, 17-20 of 1-5, 2-6, 3-7, 4-8:
//        8-------7
//       /|      /|
//      5-------6 |
//      | 4-----|-3
//      |/      |/
//      1-------2
#pragma once

#include "io/nastran/nastran_second_pass.h"

namespace hf::io {

// The brick flag word of every imported brick record.
inline constexpr int32_t imported_brick_flags = 255;

// Handles the card at the cursor when it is an element card; false when its
// name is not one. An element is passed over, without a record, when its
// first line fails its checks (the first pass reported it) or when a grid
// field it needs holds no integer above 0. A CHEXA without its first
// continuation, or an element naming a grid id that no GRID defines
// (" warning - node ... does not exist" and a line naming the element and
// its line), is dropped with a warning condition and counted in
// dropped_element_count. An element whose property made no fitting material
// or section is written all the same, with a warning condition.
bool handle_element_card(second_pass_state& pass);

}  // namespace hf::io
