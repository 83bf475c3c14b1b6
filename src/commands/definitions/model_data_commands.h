// Model data commands of the second common set: load curves and their
// headings, arrival times and distributions, detonation points and tracer
// particles, planes, lists of master and slave materials and pairs of
// rigid-body materials, for the solver that receives the mesh. Most of them
// size the numbered table the definition goes into and hand over to the
// definer of the owning subsystem; "lchead", "shso" and "rigbm" store their
// data here. (The sliding interfaces, "sid", and the local transformations,
// "lct", have their commands with the merge phase and the part options.)
//
// Work-space arrays sized or filled here:
//   ws_slot::load_curves: 2 words a load curve (the points lie in ws_slot::load_curve_points)
//   ws_slot::arrival_times: arrival-time definitions, 10 words each; ws_slot::arrival_time_data, 20 words each
//   ws_slot::distributions: 5 words a distribution; ws_slot::distribution_entries its table entries
//   ws_slot::master_slave_material_lists: one record a "shso" command,
//             32-bit integers: S, M, the S slave then the M master material
//             numbers, in the order given, each at most once per list
//   ws_slot::rigid_body_pairs: 2 words a pair, master then slave material
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "commands/command_tables.h"
#include "commands/definitions/model_data_state.h"
#include "run/run_context.h"

namespace hf::commands {

// lcd | flcd  n  definition
//
// Load curve n (at least 1, else " error - load curve number must be
// positive"); a number above the count sizes ws_slot::load_curves for it, the new entries
// zero. Then define_load_curve (lcd, function_curve 0) or
// define_function_load_curve (flcd, function_curve 1).
handled_code load_curve_command(command_context& cc, model_data_state& md, const std::string& keyword,
                                int32_t function_curve);

// lchead  n  heading to the end of the line
//
// The rest of the line after the number, as it stands in the line, is saved
// as comment type 14 of load curve n (at least 1); the line is used up.
handled_code load_curve_heading_command(command_context& cc, model_data_state& md, const std::string& keyword);

// arri  definition
//
// Arrival time number count + 1 (the count shared with "dist"): sizes slots
// 56 and 57 for it, then define_arrival_time.
handled_code arrival_time_command(command_context& cc, model_data_state& md, const std::string& keyword);

// dist | distribu  n  definition
//
// Distribution n (at least 1, else " error - distribution definition number
// must be positive"): sizes ws_slot::distributions for the count, ws_slot::distribution_entries for at least one
// word, then define_distribution.
handled_code distribution_command(command_context& cc, model_data_state& md, const std::string& keyword);

// detp | trp | plan | plane  definition
//
// Hand over at once: define_tracer_or_detonation with the keyword (detp,
// trp: plane 0), or define_plane (plan, plane: plane 1).
handled_code model_data_definition_command(command_context& cc, model_data_state& md, const std::string& keyword,
                                           int32_t plane);

// shso  slave materials ;  master materials ;
//
// Appends one record to ws_slot::master_slave_material_lists: each list at most 1000 numbers, repeats
// dropped. A number of 0 or less is " error - illegal material number" and an
// input error, and nothing is appended; one above the highest defined
// material is kept with " warning - material number m not yet defined".
handled_code master_slave_materials_command(command_context& cc, const std::string& keyword);

// rigbm  master slave
//
// Appends the pair of rigid-body materials to ws_slot::rigid_body_pairs, unchecked.
handled_code rigid_body_pair_command(command_context& cc, model_data_state& md, const std::string& keyword);

}  // namespace hf::commands
