// The condition command of the merge phase: chooses which boundary
// condition, load or model attribute the pictures of the physical window mark
// on the merged mesh, with the number that narrows the choice. It changes no
// model data; it sets merge_picture_code and the condition words and leaves
// merge_redraw_flag set when it succeeds.
#pragma once

#include <cstdint>
#include <string_view>

#include "merge/commands/command_result.h"
#include "merge/merge_context.h"

namespace hf::merge {

// co | conditio  type [arguments]
//
// Upper-cases the keyword in the input line, sets merge_redraw_flag and reads
// the type with " condition type:" (compared whole, 8 characters). Each type
// of the table in condition_command.cpp sets its code and words; the
// numbered types check their number first (planes 1..20 of the right kind,
// joints 1..100 and defined, load curves not negative and, where asked,
// defined). size and angle set only the mark size and the cone angle. A type
// not in the table is " error - illegal condition type" with an input error,
// code 0 and no redraw. A failed option keeps the code; an abandoned read
// ends the command with the words read so far. Always taken.
[[nodiscard]] merge_command_result run_condition_command(merge_context& mc);

// The code a condition type word selects, or -1 for a word that is not a
// type (size and angle, which keep the code, give -2).
[[nodiscard]] int32_t condition_type_code(std::string_view type);

// The boundary plane kinds that sy, sw and syf require.
inline constexpr std::string_view symmetry_plane_kind = "symm";
inline constexpr std::string_view stone_wall_kind = "ston";
inline constexpr std::string_view failure_plane_kind = "syf";

// Runs the two options of co that compute their items (interface_pictures.cpp).
// co interfac  s: the interface elements of sliding interface s (kind 12).
void show_interface_contact(merge_context& mc);
// co grtol  first-grid  sequence: the glued faces of the grid model.
void show_grid_gluing(merge_context& mc);

}  // namespace hf::merge
