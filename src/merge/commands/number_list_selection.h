// Display selection by number lists: materials, parts, surfaces, 3D curves,
// IGES levels and groups chosen by a list of numbers and ranges up to ";",
// and the explode offsets of materials and parts. The merge, control and part
// phases call the same services. A failed list read changes nothing; a bad
// number in a list is reported and the next number taken (none of these
// messages is an input error).
//
// Display words written:
//   ws_slot::material_headers  word 5 of a material   1 shown / 0 hidden
//   ws_slot::part_ranges        word 11 of a part      1 / 0
//   ws_slot::surface_table     word 2 of a surface    2 / 0
//   ws_slot::curve3d_records  word 5 of a curve      1 / 0
#pragma once

#include <cstdint>
#include <string>

#include "merge/commands/display_state.h"
#include "run/run_context.h"

namespace hf::merge {

// Items a display list holds; an explode list holds 50.
inline constexpr int max_display_list_items = 1000;
inline constexpr int max_explode_list_items = 50;

// Modes of the surface and curve selections.
enum class display_list_mode : int {
    only_listed = 1,  // dsd, dcd: every other one hidden first
    add_listed = 2,   // asd, acd
    hide_listed = 3,  // rsd, rcd
};

// dms | ams | rms: materials 1 to material_count ("material number"). dms
// hides every material first; rms hides the listed ones, the others show
// them. Returns the list reader's status (0 when a list was read).
[[nodiscard]] int set_material_display_flags(run::run_context& rc, display_list_mode mode, int32_t material_count);

// dps | aps | rps: parts 1 to state word 16 ("part number"); a 0 in the list
// stands for the last part.
[[nodiscard]] int set_part_display_flags(run::run_context& rc, display_list_mode mode);

// dsd | asd | rsd: surfaces 1 to surface_count ("surface number"). A type-10
// surface passes the selection to its defined members.
[[nodiscard]] int set_surface_display_flags(run::run_context& rc, int32_t surface_count, display_list_mode mode);

// dcd | acd | rcd: 3D curves 1 to curve_count ("3D curve number").
[[nodiscard]] int set_3d_curve_display_flags(run::run_context& rc, int32_t curve_count, display_list_mode mode);

// dlvs: shows only the surfaces and curves of the listed IGES levels.
[[nodiscard]] int show_iges_levels(run::run_context& rc, int32_t surface_count, int32_t curve_count);

// dgrps: shows only the surfaces and curves made from the members of the
// listed IGES groups.
[[nodiscard]] int show_iges_groups(run::run_context& rc, const merge_information_services& services,
                                   int32_t surface_count, int32_t curve_count);

// mexp: an offset vector, then lists of material numbers up to an empty
// list; the k-th list moves its materials by k offsets (properties words
// 172-174).
void explode_materials(run::run_context& rc, int32_t material_count);

// pexp: the same for parts 1 to part_count (part extent words 20-22).
void explode_parts(run::run_context& rc, int32_t part_count);

}  // namespace hf::merge
