// Tolerance merge: gives every active node of the model a merged node number,
// nodes closer than the tolerance of their pair of parts sharing one, and
// moves each merged node onto its class representative. A bucket grid over
// the part boxes keeps the pass linear in the node count.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "merge/merge_context.h"

namespace hf::run {
class work_space;
struct run_context;
}

namespace hf::merge {

inline constexpr int32_t max_merge_parts = 500;
inline constexpr int32_t max_part_groups = 300;
inline constexpr int32_t tolerance_table_side = max_part_groups + 1;             // groups 0..300
inline constexpr int64_t tolerance_table_words = int64_t{tolerance_table_side} * tolerance_table_side;  // 90,601
inline constexpr int32_t max_node_set_pairs = 15;

enum class merge_mode : int32_t {
  all_active = 0,  // t, tole, toleranc, tp
  surface = 1,     // st, stol, stoleran, stp: nodes of flagged solid faces, shells and beams
};

// One "mns" entry: two node-set names of 8 characters; a blank name makes
// the merge skip the entry.
struct node_set_pair_names {
  std::string first;
  std::string second;
};

// What the merge reads from subsystems that keep their own tables
// (commands/run_hooks.cpp fills them). An unset member means the model has none of that kind.
struct tolerance_merge_links {
  // Joints: flags[n-1] = 1 for every node a joint names.
  std::function<void(std::span<int32_t> flags)> mark_joint_nodes;
  // True when nodes a and b are a pair of a joint that must stay apart.
  std::function<bool(int32_t a, int32_t b)> joint_forbids_merge;
  // The "mns" entries 1 to merge_node_set_pair_count (at most 15).
  std::function<std::span<const node_set_pair_names>()> node_set_pairs;
  // The lists that a merge makes stale: grid gluing records, interface
  // picture items, free edges and free faces.
  std::function<void()> discard_merged_lists;
};

enum class merge_status : int {
  merged = 0,       // numbers given, nodes moved, summary written
  refused,          // more than 500 parts or 300 special parts: reported, nothing changed
  nothing_done,     // the largest tolerance is negative: nothing changed or written
  failed,           // the work space could not hold the work arrays (reported)
};

// merge_nodes_by_tolerance(keyword, mode, tolerance)
//
// Recomputes every merged number from the coordinates in the node table (the
// caller has put back the nodes of the previous merge), moves each node that
// lies before its class representative onto it and keeps its old position in
// the moved-node runs of ws_slot::merge_work (moved_node_count). Only the keyword "tp" or
// "stp" prints the per-part lines. Stores the live count in state word 11 and
// the merged count in state word 13. May grow merge_work and surface_store (arrays move).
[[nodiscard]] merge_status merge_nodes_by_tolerance(merge_context& mc, const std::string& keyword, merge_mode mode,
                                                    float tolerance, const tolerance_merge_links& links);

// The largest of the tolerances a merge with this global tolerance would
// apply: the global one, every part-pair entry and every part tolerance (0
// for a part without one). Unless it is positive no two nodes can merge.
[[nodiscard]] float largest_merge_tolerance(run::run_context& rc, float tolerance);

// The four runs of K words where a merge keeps the nodes it moved, in ws_slot::merge_work
// (ws_slot::merge_work) for N nodes, M = max(N, 200) + 3: saved x from word 1,
// saved y from word N+1, saved z from word 2N+M+1, the moved nodes right
// after the saved z. Empty spans when ws_slot::merge_work is too short.
struct moved_node_runs {
  std::span<int32_t> saved_x;  // REAL words
  std::span<int32_t> saved_y;
  std::span<int32_t> saved_z;
  std::span<int32_t> nodes;    // node indices, increasing
};
[[nodiscard]] moved_node_runs moved_node_areas(run::work_space& ws, int32_t node_count, int32_t moved_count);

// restore_moved_nodes
//
// Puts the moved_node_count nodes of the last merge back where the parts
// put them (last entry first) and sets moved_node_count to 0.
void restore_moved_nodes(merge_context& mc);

// The same for a node table of table_node_count nodes (ws_slot::global_nodes) whose moved
// runs were laid out for layout_node_count nodes: for the entry of a later
// visit, before the node table takes the nodes written since (both counts
// the N of the last visit), or after nodes were appended to the table.
// Entries naming no node of the table are passed over.
void restore_moved_nodes(run::work_space& ws, int32_t table_node_count, int32_t layout_node_count,
                         int32_t& moved_node_count);

}  // namespace hf::merge
