// Merge-phase commands on single points of the merged model: pn moves a
// merged node and records the move, ajnp and sajnp find the nearest merged
// node, refe and cenref set and clear the reference point of the inertia
// report. None turns its keyword to upper case or asks for a redraw.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "run/run_context.h"

namespace hf::merge {

// The point about which the mass-property report gives the moments of
// inertia while flag is 1 (about the centroid otherwise). Lasts for the run.
struct inertia_reference_point {
  std::array<float, 3> point{};
  int32_t flag = 0;
};

enum class node_position_status : int {
  done = 0,
  abandoned,  // a read was abandoned
  refused,    // reported with an input error; nothing changed
  failed,     // the work space could not hold the record (reported)
};

// pn  n  x y z
//
// " node number:" then " x-coordinate:", " y-coordinate:", " z-coordinate:".
// Every node holding merged number n moves to (x, y, z); each move appends
// (node, old x y z, new x y z) to ws_node_positions (ws_slot::merge_node_positions), which the
// entry of the merge phase applies again, and widens the box of the first
// part whose node range holds the node. A number outside 1..N, or one no
// node carries: " error - node " n (8 columns) " does not exist" with an
// input error (n outside 1..N is refused before the coordinates are read).
[[nodiscard]] node_position_status move_merged_node(run::run_context& rc);

// ajnp | sajnp  x y z
//
// The nearest merged node (report_nearest_merged_node; ajnp, `shown`, writes it) goes
// to state word 25, the expression parameter "node". An abandoned read, or a
// model without nodes, changes nothing.
void find_nearest_merged_node(run::run_context& rc, bool shown);

// refe | referenc  x y z
//
// Each coordinate is stored as it is read; the flag is set after the third.
[[nodiscard]] node_position_status set_inertia_reference_point(run::run_context& rc,
                                                               inertia_reference_point& reference);

// cenref: the flag is cleared, the coordinates stay.
void clear_inertia_reference_point(inertia_reference_point& reference);

}  // namespace hf::merge
