// Joints: the jd definition of a joint's type, penalty and shared components,
// the pairing rules the tolerance merge asks before it joins two coincident
// nodes, the compaction of shared-constraint nodes before a merge phase, and
// the jtinfo listing.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "run/command_io.h"
#include "run/run_context.h"
#include "solver/model/joint_table.h"

namespace hf::solver {

// jd  joint  options  ;
//
// Options: pnlt penalty, sj rj cj pj uj tj (the joint types), sw (a shared
// constraint with no components), dx dy dz rx ry rz (a shared constraint's
// components, each added once), repe count (copies to the following joints).
// A joint number outside 1..100 ends the command; an unknown option or a
// refused count is reported and the next option read. On ";" the joint is
// copied to the following joints and the highest joint number raised; a
// cancelled read ends the command at once, keeping what the options stored
// in the joint but copying nothing and leaving the highest number.
void define_joint(run::run_context& rc, joint_table& joints);

// True when nodes a and b are a pair of one joint 1..highest: for revolute,
// cylindrical and planar joints the node pairs (1,2) and (3,4), for a
// translational joint also (1,4) and (2,3), for every other defined type any
// two of its nodes. Scans every joint.
[[nodiscard]] bool nodes_joined_by_joint(const joint_table& joints, int32_t a, int32_t b);

// The joints by node, built once per merge so that the test of each
// coincident pair looks at the joints of one node only. A snapshot: later
// changes of the table need a new index.
class joint_node_index {
 public:
  joint_node_index() = default;
  explicit joint_node_index(const joint_table& joints);

  // nodes_joined_by_joint of the table the index was built from.
  [[nodiscard]] bool joins(int32_t a, int32_t b) const;

 private:
  std::vector<std::pair<int32_t, int32_t>> joints_of_node_;  // (node, joint), sorted
  std::vector<joint_record> records_;                        // joint j at j-1
};

// mask[n-1] = 1 for every node n (within the mask) of joints 1..highest,
// whatever their type; other entries are left as they are.
void mark_joint_nodes(const joint_table& joints, std::span<int32_t> mask);

// Moves the positive node words of each shared constraint 1..highest to its
// first local nodes, in order, and stores their count; the words after them
// keep their values.
void compact_shared_constraints(joint_table& joints);

// jtinfo
//
// " JOINT DEFINTIONS" and each defined joint's type, penalty or components
// and nodes, or " There Are No Joint Definitions". With a node map (the
// merge phase's merged numbers, node n at n-1) each node within the map is
// shown by its map entry; an empty map shows the stored numbers.
void list_joint_definitions(run::command_io& io, const joint_table& joints, std::span<const int32_t> node_map);

}  // namespace hf::solver
