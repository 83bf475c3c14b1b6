// What keeps nodes of the tolerance merge apart or marks them for it: the
// candidate nodes of the surface merge, the nodes of sliding interfaces and
// which side of an interface a node is on, and the node-set pairs that may
// merge across an interface anyway.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "merge/merge_context.h"
#include "merge/tolerance/tolerance_merge.h"

namespace hf::merge {

class slide_node_lists_view;

// mark_stp_candidate_nodes: flags[n-1] = 1 for the nodes on the flagged
// faces of the eight- and twenty-node solids, on four-node and eight-node
// shells and on beams, each list read part by part over the ranges of
// merge_part_table (part_table, 31 words a part). Records that are not live
// are passed over without being counted. Non-zero: a scratch read failed
// (reported; the run has ended).
[[nodiscard]] int mark_stp_candidate_nodes(merge_context& mc, std::span<int32_t> flags,
                                           std::span<const int32_t> part_table, int32_t part_count);

// flags[n-1] = 1 for every node of the slave and master lists of each
// interface whose merge flag (word 5 of its record) is not 1.0.
void mark_sliding_interface_nodes(const run::work_space& ws, const slide_node_lists_view& lists,
                                  std::span<int32_t> flags);

// Which interface sides every node is on, for the interfaces whose slave and
// master lists are both non-empty: answers on_opposite_interface_sides in
// time proportional to the sides of the two nodes.
class interface_side_index {
 public:
  interface_side_index() = default;
  interface_side_index(const slide_node_lists_view& lists, int32_t node_count);

  // True when, for some interface, one node is on its slave side and the
  // other on its master side.
  bool on_opposite_sides(int32_t a, int32_t b) const;

 private:
  std::span<const int32_t> sides_of(int32_t node) const;

  std::vector<int32_t> first_;  // node n's entries are first_[n-1] .. first_[n]-1
  std::vector<int32_t> sides_;  // 2 k + side (0 slave, 1 master)
};

// Node-set-pair flags of the nodes (one word a node, flags counted from the
// most significant bit): flag s-1 for the first set of pair s, 14+s for its
// second set. Looks up each named set (a missing one is created empty,
// which may move work-space arrays) and collects its nodes; apply() then
// writes the flags into the words of the nodes.
class node_set_pair_flags {
 public:
  // False when the work space ran out creating a set (reported).
  [[nodiscard]] bool collect(run::work_space& ws, std::span<const node_set_pair_names> pairs);
  void apply(std::span<int32_t> flag_words) const;
  int32_t pair_count() const { return pair_count_; }

  // The flags of pair s (1..15) within a flag word.
  static int32_t first_set_flag(int32_t s) { return flag_bit(s - 1); }
  static int32_t second_set_flag(int32_t s) { return flag_bit(14 + s); }

 private:
  static int32_t flag_bit(int32_t f) { return static_cast<int32_t>(uint32_t{1} << (31 - f)); }

  struct member {
    int32_t node;
    int32_t flag;
  };
  std::vector<member> members_;
  int32_t pair_count_ = 0;
};

}  // namespace hf::merge
