// The point-mass commands of the merge phase: npm puts a numbered point mass
// at a new node of the model, pm puts a point mass on an existing node.
//
// Point-mass record, 8 words (ws_slot::new_point_masses record k for npm
// number k; ws_slot::point_masses appended by pm):
//   WORD  CONTENT
//    1    node index (1 to N)
//    2    mass (REAL)
//   3-5   Ixx, Iyy, Izz (REAL, 0 when not given)
//   6-7   proportional and critical damping (REAL, 0 when not given)
//    8    packed code of the constrained mass directions (mdx .. mrz)
#pragma once

#include "merge/commands/command_result.h"
#include "merge/merge_context.h"

namespace hf::merge {

inline constexpr int merge_point_mass_record_words = 8;

// npm  number  x y z  mass  options ;
//
// Appends the point as a node of the last part (a model without parts gets
// part 1) with the fixed directions as its code, grows the node table, writes
// record `number` (a second npm of the number overwrites it; its first node
// stays), rebuilds the displayed-node marks and numbers the nodes again (or
// runs the stored tolerance merge).
[[nodiscard]] merge_command_result add_new_point_mass(merge_context& mc);

// pm  node  mass  options ;
//
// node is a merged number, standing for its first node; none carries it:
// " error - illegal node number", an input error.
[[nodiscard]] merge_command_result add_point_mass(merge_context& mc);

}  // namespace hf::merge
