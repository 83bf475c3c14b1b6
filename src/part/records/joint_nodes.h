// The joint nodes of a part copy: every jt record of region list 20 names a
// node of the part, or a new node at a free point, as a local node of its
// joint in the joint table. A new node also gets a unit-18 record:
//
//   joint_node_record: new node; material; 0; 0; 0; 0; 6; 0; 0; 0
#pragma once

#include <cstdint>

#include "part/index_space/region_lists.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/region_commands/joint_commands.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int32_t joint_node_record_kind = 6;

// Joint number: field 1 + copy x field 12. One outside 1..100 is warned about
// and the record skipped. A node of the part enters the table only when it is
// numbered (else a warning, and the entry is left alone); an undefined joint
// is warned about and keeps the entry. joint_node_count counts the records.
// False when a write failed (reported).
[[nodiscard]] bool create_joint_nodes(run::run_context& rc, region_list_context lists, const part_node_arrays& nodes,
                                      joint_table& joints, int32_t copy, int32_t& joint_node_count);

}  // namespace hf::part
