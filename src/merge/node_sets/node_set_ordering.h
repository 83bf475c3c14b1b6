// Node set ordering: the operations that reorder, move, remove and insert
// runs of a set by their sequence positions (counted from 1 in chain order),
// for the node-set editing commands of the merge phase.
//
// Each takes the set by number (a set from 2 on) and returns ordering_status:
// done when the set was handled, refused when the positions do not fit the
// set (nothing changed then). The set keeps its cells: an operation rewrites
// the nodes of the cells it already has, so it never claims work space.
#pragma once

#include <cstdint>
#include <span>

#include "run/work_space/work_space.h"

namespace hf::merge {

enum class ordering_status : int { done = 0, refused = 1 };

// The x, y and z blocks of the node table (node n at index n - 1).
struct node_coordinates {
  std::span<const int32_t> x, y, z;
  bool has(int32_t n) const { return n >= 1 && static_cast<std::size_t>(n) <= x.size(); }
  float coordinate(int axis, int32_t n) const;
};

// onset: the nodes strictly between positions first and last become a path
// from the node at first to the node at last, growing from both ends, each
// step taking the remaining node nearest to either end (ties to the earlier
// node, and to the first end). A node without coordinates goes after the
// first end's chain. Nothing happens unless 1 <= first, first + 2 <= last and
// last <= the length.
void order_node_set_between(run::work_space& ws, int32_t set, int32_t first, int32_t last,
                            const node_coordinates& xyz);

// mvnset: moves positions min(first, last) .. max(first, last) (reversed when
// first > last) to just after (after 1) or before (after 0) the node at
// `position` (0: the last node). Refused for a position inside the run, a
// run below 1 or beyond the set, a position beyond the set, or position 0
// when the run already ends the set.
[[nodiscard]] ordering_status move_node_set_block(run::work_space& ws, int32_t set, int32_t first, int32_t last,
                                                  int32_t position, int32_t after);

// rvnset: removes positions first to last, both included; refused unless
// 1 <= first <= last <= the length.
[[nodiscard]] ordering_status remove_node_set_block(run::work_space& ws, int32_t set, int32_t first, int32_t last);

// adnset: inserts the nodes of the list above 0, as one run in list order,
// after (after 1) or before the node at `position` (0: the last node; on an
// empty set they become the set). A position beyond the length is refused.
// Inserting claims cells and may move work-space arrays; false in
// `exhausted` when the work space ran out (reported by the work space).
[[nodiscard]] ordering_status insert_nodes_in_set(run::work_space& ws, int32_t set, int32_t position, int32_t after,
                                                  std::span<const int32_t> nodes, bool& exhausted);

// crvnset: sorts a run of the set by the arclength, along the polyline of
// `curve_points` (x, y, z triples), of each node's nearest point on it.
// first 0 or last 0: the run is open to the end of the set and starts after
// the other number's position; otherwise lo = the smaller, hi = the larger,
// and the run is positions lo + 1 to hi + 1 (or to the end). Increasing
// arclength when first is lo, decreasing otherwise; equal arclengths keep
// their order. Refused when the set is shorter than lo.
[[nodiscard]] ordering_status order_node_set_along_curve(run::work_space& ws, int32_t set, int32_t first,
                                                         int32_t last, const node_coordinates& xyz,
                                                         std::span<const float> curve_points);

}  // namespace hf::merge
