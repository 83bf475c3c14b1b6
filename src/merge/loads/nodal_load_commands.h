// The merge-phase nodal load and condition commands: fc, fd, fv, acc, ve, fa,
// mom, b, lb, sw, ft, fvv, vacc, te, tm, mp, v, si, npb and tepro put a load
// or condition on nodes of the merged model (one unit-18 record a node; b
// changes the constraint codes at once), and infol, rml and rsl list, remove
// and restore those records.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "expr/expression_state.h"
#include "merge/loads/nodal_load_records.h"
#include "run/command_io.h"
#include "run/run_context.h"

namespace hf::merge {

// Constraint flags dx, dy, dz, rx, ry, rz: 0 free, 1 fixed, 3 not given.
inline constexpr int32_t constraint_flag_not_given = 3;
using constraint_flags = std::array<int32_t, 6>;

// Tables of other subsystems that the commands consult (commands/run_hooks.cpp
// fills them). Unset members: no load curve is defined, every stone-wall plane
// is undefined, and b and lb cannot read their flags (refused with " error -
// command b is not available in this version" and an input error).
struct nodal_load_services {
  // The highest defined load-curve number.
  std::function<int32_t()> load_curve_count;
  // True when load curve n (1..count) is defined: the first of its two
  // words in ws_slot::load_curves is above 0.
  std::function<bool(int32_t n)> load_curve_is_defined;
  // The plane command's kind name of boundary plane n (1 to 20), 8
  // characters ("ston" for a stone wall).
  std::function<std::string(int32_t plane)> boundary_plane_type;
  // Reads " boundary constraint option or ; :" options up to ";" into the six
  // flags (each starting at 3); returns 0, or 1 when the command must end.
  std::function<int(run::command_io& io, constraint_flags& flags)> read_constraint_flags;
};

// What the load commands keep between commands, for the run.
struct nodal_load_state {
  load_record_counters counters;
  model_condition_flags flags;
};

struct nodal_load_context {
  run::run_context& rc;               // io, node table (ws_slot::global_nodes), unit 18, node sets
  expr::expression_state& expressions;
  nodal_load_state& loads;
  const nodal_load_services& services;
  int32_t& merge_picture_code;        // si: 0
  int32_t& slide_node_lists_built;    // si: 0
};

// What a command ended with: the records it wrote or the nodes it changed,
// or why it stopped (every refusal has been reported).
enum class nodal_load_status : int {
  done = 0,
  abandoned,     // a read was abandoned: nothing changed
  refused,       // an error was reported (an input error unless an expression failed)
  nothing_done,  // no node found, or an empty node set (warned)
  failed,        // a unit-18 read or write failed, or the work space ran out (reported)
};

// fc | fd | fv | acc | ve | fa | mom | b | lb | sw | ft | fvv | vacc | te | tm
//    | mp | v | si | npb | tepro   node-selection  items...
//
// " type of node specification:" nset name | n merged-number | rt x y z |
// cy r angle z | sp r angle angle, then the items of the kind. Every kind
// but b appends one record a node (in set order), after removing the
// records it replaces; b sets or clears the constraint bits of the nodes.
// For si the caller has read " Nodal or Segment type:" already. A keyword
// that is none of these is refused without a message, nothing read.
[[nodiscard]] nodal_load_status define_nodal_load(nodal_load_context& ctx, const std::string& keyword);

// si  type  node-selection  number  side
//
// " Nodal or Segment type:" n or nodal goes on as define_nodal_load of si;
// any other type is refused with " error - illegal sliding interface type"
// and an input error, recording nothing.
[[nodiscard]] nodal_load_status define_nodal_slide_condition(nodal_load_context& ctx);

// What infol, rml and rsl do with the matching records.
enum class nodal_load_edit : int { list, remove, restore };

// infol | rml | rsl   node-selection  kind  [number [s]]
//
// Lists, removes (kind := -10000 - kind) or restores the unit-18 records of
// the chosen nodes that match the kind and filter number; warns when none
// matched. A node given by number or position stands for every node merged
// with it (the blank-named scratch set is refilled with them). Removing or
// restoring a sliding-interface node record clears slide_node_lists_built;
// "rsl all" restores only records that carry the removal mark.
[[nodiscard]] nodal_load_status edit_nodal_loads(nodal_load_context& ctx, nodal_load_edit op);

}  // namespace hf::merge
