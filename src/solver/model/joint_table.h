// The joint table of a run: 100 joints, each a type, up to 16 nodes and the
// components a shared constraint holds, with its penalty pair. jd defines the
// joints, the region command jt fills their nodes at the end of a part, and
// the merge phase reads them.
//
// joint_record: 20 words a joint (index from 0).
//   INDEX  CONTENT
//    0     joint_type (0 while undefined)
//   1-16   node of local node 1..16 (0 = not assigned)
//   17     rotational components of a shared constraint: 4 rx, 2 ry, 1 rz, summed
//   18     translational components of a shared constraint: 4 dx, 2 dy, 1 dz, summed
//   19     node count of a shared constraint, set by compact_shared_constraints
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hf::solver {

inline constexpr int32_t max_joints = 100;
inline constexpr int32_t max_joint_local_nodes = 16;
inline constexpr int32_t joint_entry_words = 20;

inline constexpr int joint_type_index = 0;
inline constexpr int first_joint_node_index = 1;
inline constexpr int rotational_components_index = 17;
inline constexpr int translational_components_index = 18;
inline constexpr int shared_node_count_index = 19;

// The stored type codes; 7 to 9 are never set and count as undefined, 11
// (rotational constraints) is known to the pictures but never set by jd.
enum class joint_type : int32_t {
  undefined = 0,
  spherical = 1,
  revolute = 2,
  cylindrical = 3,
  planar = 4,
  universal = 5,
  translational = 6,
  shared_constraint = 10,
  rotational_constraint = 11,
};

using joint_record = std::array<int32_t, joint_entry_words>;

// A joint type as the pictures name it, with the nodes it joins (0: the
// count word of a constraint set).
struct joint_kind {
  int32_t code;
  std::string_view name;
  int32_t nodes;
};
inline constexpr std::array<joint_kind, 8> joint_kinds{{
    {1, "Spherical Joint", 2},
    {2, "Revolute Joint", 4},
    {3, "Cylindrical Joint", 4},
    {4, "Planar Joint", 4},
    {5, "Universal Joint", 4},
    {6, "Translational Joint", 6},
    {10, "Displacement Constraints", 0},
    {11, "Rotational Constraints", 0},
}};
// The kind of a stored type code; null for an undefined or unknown code.
constexpr const joint_kind* joint_kind_of(int32_t code) {
  for (const joint_kind& k : joint_kinds) {
    if (k.code == code) return &k;
  }
  return nullptr;
}

// The penalty pair: the relative penalty stiffness (pnlt) and a second word
// that no command sets but that is copied with the joint.
using joint_penalty = std::array<float, 2>;

struct joint_table {
  std::array<joint_record, max_joints> joints{};
  std::array<joint_penalty, max_joints> penalties{};
  int32_t highest_joint = 0;  // 0: no joints; raised by jd, at most max_joints

  // Joint n (1..100).
  joint_record& entry(int32_t n) { return joints[static_cast<std::size_t>(n - 1)]; }
  const joint_record& entry(int32_t n) const { return joints[static_cast<std::size_t>(n - 1)]; }
  joint_penalty& penalty(int32_t n) { return penalties[static_cast<std::size_t>(n - 1)]; }
  const joint_penalty& penalty(int32_t n) const { return penalties[static_cast<std::size_t>(n - 1)]; }
  joint_type type(int32_t n) const { return joint_type{entry(n)[joint_type_index]}; }
  // Joint n has a type and lies within the joints jd completed: the only
  // joints the merge and the listing see.
  bool is_defined(int32_t n) const { return n >= 1 && n <= highest() && entry(n)[joint_type_index] != 0; }
  // The highest joint number, kept within 0..100 whatever was stored.
  int32_t highest() const { return highest_joint < 0 ? 0 : (highest_joint > max_joints ? max_joints : highest_joint); }
};

}  // namespace hf::solver
