// Model settings of the second common set: small commands, offered in every
// phase, that each set one model-wide value or record a short list (typed
// parameters, total masses, the numbering rule, the order of integration,
// the element order, the orientation point, two tolerances of the surface
// readers and the node-set pairs that keep nodes from merging).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "commands/command_tables.h"
#include "commands/settings/model_settings_state.h"
#include "merge/node_sets/node_set_store.h"
#include "merge/tolerance/tolerance_merge.h"

namespace hf::commands {

// mns  n  first second
//
// Pair n (1 to 15) keeps the nodes of the two node sets from merging; both
// sets are created empty when absent. ";" in place of either name frees the
// pair. Outside 1 to 15: " error - reference number must be between 1 and
// 15" and an input error.
handled_code merge_node_set_pair_command(command_context& cc, model_settings_state& st, const std::string& keyword);

// tpara | tparamet  type name value  type name value ... ;
//
// Defines parameters of kind "i" or "r" until ";" (in place of a type or a
// name). Another type word: " error - illegal parameter type" and an input
// error; the parameters before it stay.
handled_code typed_parameter_command(command_context& cc, const std::string& keyword);

// tmm  material  mass
//
// Records the total mass of a material for the mass properties: a second
// "tmm" for the same material replaces the entry's mass.
handled_code total_mass_command(command_context& cc, model_settings_state& st, const std::string& keyword);

// nerl  rule
//
// The node and element numbering rule, -3 to 3, into state word 12; another
// value: " error - illegal node numbering rule" and an input error.
handled_code numbering_rule_command(command_context& cc, const std::string& keyword);

// vigq  order
//
// The order of integration of the element measures, 1 or 2; another value:
// " error - illegal order of integration" and an input error.
handled_code integration_order_command(command_context& cc, model_settings_state& st, const std::string& keyword);

// orpt  + x y z | - x y z | flip | off
//
// The orientation point of the regions that record an orientation: "+" and
// "-" store the point (each coordinate as it is read) and then the sign 1.0
// or -1.0; "flip" sets the sign 2.0 and "off" 0.0, keeping the point.
// Another word: " error - illegal orpt option" and an input error.
handled_code orientation_point_command(command_context& cc, const std::string& keyword);

// quadrati | linear
//
// Makes the elements of the parts that follow quadratic (the row's node step
// 2), or linear again (1).
handled_code element_order_command(command_context& cc, const std::string& keyword, int32_t node_step);

// smgap  tolerance
//
// The small-gap tolerance of the surface readers, stored unchecked.
handled_code small_gap_command(command_context& cc, model_settings_state& st, const std::string& keyword);

// fetol  angle
//
// The feature angle of the surface readers in degrees, kept as -cos(angle):
// above 180 gives -2.0 and below 0 gives 2.0.
handled_code feature_tolerance_command(command_context& cc, model_settings_state& st, const std::string& keyword);

}  // namespace hf::commands
