// Constraints on named node sets: mpc fixes chosen components of every node
// of a set, rigid makes a set a rigid body. Each appends its record to
// ws_slot::constraint_records, a run of 10-word chunks in the order given;
// the set is created empty when it does not exist yet.
//
// boundary constraint record: one chunk.
//   WORD  CONTENT
//    1    30
//    2    node set number
//   3-8   1 when dx, dy, dz, rx, ry, rz (in this order) is held, else 0
//   9-10  0
//
// rigid-body record: three chunks; the values are REAL words, 0.0 when not
// given, the identifiers and the material number included.
//   WORD   CONTENT
//    1     31
//    2     node set number
//    3     cid: coordinate system of the data output
//   4-6    com: centre of mass x, y, z
//    7     trm: translational mass
//    8     lcid: coordinate system of the inertia
//   9-10   ixx, ixy
//   11     -1, start of the second chunk
//  12-15   ixz, iyy, iyz, izz
//  16-18   trv: translational velocity x, y, z
//  19-20   rtv: rotational velocity x, y
//   21     -1, start of the third chunk
//   22     rtv: rotational velocity z
//   23     rgm: rigid-body material
//  24-30   0.0
#pragma once

#include <cstdint>
#include <string_view>

#include "run/run_context.h"

namespace hf::solver {

inline constexpr int32_t boundary_constraint_code = 30;
inline constexpr int32_t rigid_body_constraint_code = 31;
inline constexpr int32_t constraint_chunk_words = 10;
inline constexpr int32_t boundary_constraint_words = constraint_chunk_words;
inline constexpr int32_t rigid_body_constraint_words = 3 * constraint_chunk_words;
inline constexpr int32_t rigid_body_value_count = 26;

// Finds the node set of an 8-character name or appends an empty one, giving
// its number and first cell; false when the work space ran out (reported).
// The merge phase's node set store, handed over by the wiring.
using find_or_add_node_set_fn = bool (*)(run::work_space& ws, std::string_view name, int32_t& set,
                                         int32_t& first_cell);

// mpc  set-name  dx dy dz rx ry rz  ;
//
// Appends a boundary constraint record for the set. An unknown option ends
// the command with " error - illegal boundary constraint option" and no
// record; so does a cancelled read, without a message of its own.
void define_node_set_constraint(run::run_context& rc, find_or_add_node_set_fn find_or_add_set);

// rigid  set-name  cid c  com x y z  trm m  lcid c  ixx .. izz v  trv x y z
//        rtv x y z  rgm m  ;
//
// Appends a rigid-body record for the set. An unknown option ends the
// command with " error - illegal rigid constraint option" and no record; so
// does a cancelled read.
void define_rigid_body_constraint(run::run_context& rc, find_or_add_node_set_fn find_or_add_set);

}  // namespace hf::solver
