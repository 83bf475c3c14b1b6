// jt: one node of a joint definition, a node of the part by its indices or a
// free point (region list 20), and the joint table the joint pass fills.
//
// Record of region list 20: 15 fields (jt has no region).
//   FIELD  CONTENT
//    1     joint definition number, 1 to 100
//    2     local node number within the joint, 1 to 16
//    3     1 for a free point (p, c, s) or an offset node (v)
//   4-6    x, y, z of the free point, or the offset (reals)
//    7     material number of a free point (default 1)
//    8     1 for a node of the part given by its indices (n)
//   9-11   the full indices of that node
//   12     joint number increment per part copy (default 1)
//   13     packed degree-of-freedom code of a free point
//
// joint_table (solver/model/joint_table.h): entry word m (1..16) receives the
// node of local node m.
#pragma once

#include <array>
#include <cstdint>

#include "part/index_space/region_lists.h"
#include "run/command_io.h"
#include "solver/model/joint_table.h"

namespace hf::part {

inline constexpr int joint_record_fields = 15;
using solver::joint_table;
using solver::max_joint_local_nodes;
using solver::max_joints;

// jt  joint  local-node  options  ;
//
// Options: n i j k (reduced indices), p x y z material, c r theta z material,
// s r theta phi material, v dx dy dz (an offset), inc increment, and dx..rz
// for free points and offset nodes. An unknown option word is reported and
// the option is asked for again; every other error ends the command with
// nothing stored. Returns 0 when stored.
[[nodiscard]] int32_t parse_jt_command(region_list_context lists, run::command_io& io, const joint_table& joints);

}  // namespace hf::part
