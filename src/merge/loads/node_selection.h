// The node selection of the nodal load commands, asked with the prompt
// " type of node specification:": nset (a named node set), n (a merged node number), or rt,
// cy, sp (the merged node nearest a point in Cartesian, cylindrical or
// spherical coordinates).
#pragma once

#include <cstdint>
#include <vector>

#include "run/run_context.h"

namespace hf::merge {

struct node_selection {
  int32_t set = 0;            // nset: the set's number; 0 otherwise
  int32_t node = 0;           // n, rt, cy, sp: the first node of the merged number; 0 when none was found
  int32_t merged_number = 0;  // of that node
};

enum class node_selection_status : int {
  read = 0,
  abandoned,  // a reader gave up: nothing done
  refused,    // " error - illegal node number" or " error - illegal node specification",
              // reported with an input error
  failed,     // the work space could not hold a new set (reported)
};

// Reads the selection. nset finds the set by name, creating it empty when
// no set has the name. n refuses a number that no node carries. rt, cy and
// sp find the nearest first node of a merged number (the earlier wins on
// equal distances); none in a model without live nodes (node 0).
//   rt  " x-coordinate:", " y-coordinate:", " z-coordinate:"
//   cy  " radius:", " angle:" (degrees), " z-coordinate:"
//   sp  " radius:", " first angle:", " second angle:" (degrees)
[[nodiscard]] node_selection_status read_node_selection(run::run_context& rc, node_selection& selection);

// The nodes a selection names, in order: the members of the set, or the
// one node found (none when no node was found).
[[nodiscard]] std::vector<int32_t> selected_nodes(const run::work_space& ws, const node_selection& selection);

}  // namespace hf::merge
