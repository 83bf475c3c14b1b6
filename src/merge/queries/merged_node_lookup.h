// Lookups of merged nodes: the node that stands for a merged number, its
// position, and the merged node nearest a point. Merged numbers first appear
// in increasing node order, so the k-th distinct number met while scanning the
// nodes in order is number k and its first node stands for it; a node with
// number 0 takes no part. Nothing here changes the model.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "merge/merge_state.h"
#include "run/run_context.h"

namespace hf::merge {

// The first node (1..N) holding merged number k; 0 when no node does (k of
// 0 or less included).
[[nodiscard]] int32_t first_node_with_merged_number(std::span<const int32_t> merged_numbers, int32_t k);

// The same over the node table of the merge phase.
[[nodiscard]] int32_t find_node_by_merged_number(run::run_context& rc, int32_t k);

// merged_node_coordinates: the position of merged node k into point. Status
// 0 found, 1 when no node carries k (point unchanged).
[[nodiscard]] int merged_node_coordinates(const node_table_view& nodes, int32_t k, std::array<float, 3>& point);

// The first node of a merged number nearest to (px, py, pz) by the
// Euclidean distance; on equal distances the earlier node wins. 0 when no
// node takes part.
[[nodiscard]] int32_t nearest_first_node(const node_table_view& nodes, float px, float py, float pz);

// report_nearest_merged_node  x y z
//
// Reads " x-coordinate:", " y-coordinate:", " z-coordinate:" and finds the
// merged node nearest to the point by squared distance, later numbers
// winning ties. With `shown` (ajnp) writes
//   "  nearest node is " + number (10 columns)
//   "  with coordinates (" + x + "," + y + "," + z + ")"   (E13.5)
// and nothing without it (sajnp). Returns the merged number; 0 when a read
// was abandoned or no node takes part (nothing written then).
[[nodiscard]] int32_t report_nearest_merged_node(run::run_context& rc, bool shown);

}  // namespace hf::merge
