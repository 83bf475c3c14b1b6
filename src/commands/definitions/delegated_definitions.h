// Delegated definitions and listings of the second common set: joints, beam
// sections, volumes, local systems, springs and dampers, nodal distribution
// functions and node-set constraints, accepted in every phase. For a numbered
// definition the command reads the number, checks it, makes room for it in
// the work-space table that holds the definitions and hands over to the
// definer of the owning subsystem, which reads the rest of the definition.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "commands/command_tables.h"
#include "commands/definitions/delegated_definition_state.h"
#include "run/run_context.h"

namespace hf::commands {

// Table sizing shared by the definition commands.
//
// work_space_can_hold: true when slot can be given length words: the length
// is a word number and the growth fits what the work space can still be
// enlarged to. Beyond that a command refuses the number instead of asking the
// work space for it.
[[nodiscard]] bool work_space_can_hold(const run::work_space& ws, run::ws_slot slot, int64_t length);
// Gives slot at least length words; a longer slot keeps its words. False when
// the work space ran out, which it has reported.
[[nodiscard]] bool lengthen_ws_array(run::work_space& ws, run::ws_slot slot, int64_t length);
// count, cut to the records of record_words words that slot really holds, so
// that a count left from an earlier state of the work space never lets a
// command or a definer work past the slot.
[[nodiscard]] int32_t held_record_count(const run::work_space& ws, run::ws_slot slot, int record_words, int32_t count);

// " error - command <keyword> is not available in this version", then an
// input error: the end of a command whose definer is not there.
void report_definition_unavailable(run::command_io& io, const std::string& keyword);

// The definers of the commands handed over at once.
enum class delegated_definition : int32_t {
  joint = 0,                  // jd: define_joint
  local_system = 1,           // lsys: define_local_system
  node_set_constraint = 2,    // mpc: define_node_set_constraint
  rigid_body_constraint = 3,  // rigid: define_rigid_body_constraint
  beam_section_listing = 4,   // lsbsd: list_all_beam_sections
};

// jd | lsys | mpc | rigid | lsbsd
//
// Hands over at once to the definer `which` (a delegated_definition); a
// definer that is not there refuses the keyword as not available.
handled_code delegated_definition_command(command_context& cc, delegated_definition_state& dd,
                                          const std::string& keyword, int32_t which);

// bsd  n  options
//
// Beam section n (at least 1, else " error - beam definition number must be
// positive"); sections new to the table start with every word undefined,
// words 11 and 12 at 0 and word 57 at -1.51. Then define_beam_section.
handled_code beam_section_command(command_context& cc, delegated_definition_state& dd, const std::string& keyword);

// vd  n  type values
//
// Volume n (at least 1, else " error - volume number must be positive");
// then define_volume.
handled_code volume_command(command_context& cc, delegated_definition_state& dd, const std::string& keyword);

// spd  n  options
//
// Spring/damper definition n (at least 1, else " error - spring/damper
// definition number must be positive"); then define_spring_damper.
handled_code spring_damper_command(command_context& cc, delegated_definition_state& dd, const std::string& keyword);

// ndd  n  ndlp  pairs ;
//
// Nodal distribution function n (at least 1, else " error - distribution
// number n not greater than 0"); then define_nodal_distribution.
handled_code nodal_distribution_command(command_context& cc, delegated_definition_state& dd,
                                        const std::string& keyword);

// dndd  n  m
//
// Plots nodal distribution function n (1 to the count) with m nodes (at
// least 3) in the curve window. With the no-plot flag (state word 14) set
// the numbers are checked and nothing is drawn. A curve window that cannot
// be used is a message only: " error - cannot open curve window for
// graphics".
handled_code nodal_distribution_plot_command(command_context& cc, delegated_definition_state& dd,
                                             const std::string& keyword);

}  // namespace hf::commands
