// Material, thickness and orientation commands: the region commands that give
// a part's elements their material, shell thickness, third property and heat
// generation (region list 7), a material by volume (list 23), a shell normal
// orientation (list 15) and an element axis orientation (list 21).
//
// Record of region list 7: 11 fields (layout in part/elements/region_properties.h).
//   7 kind: 1 material (mt), 2 thickness (th), 3 third property (tn), 4 heat generation (vhg)
//
// Record of region list 23 (mtv): 12 fields.
//   FIELD  CONTENT
//   1-6    the region (reduced indices)
//    7     volume definition number
//    8     mode, 2 to 5
//    9     material number
//   10-11  first and last pair numbers of the command in the material-pair
//          table (ws_slot::mtv_material_pairs), 0 and 0 when it gave none
//   12     not set
//
// Record of region list 15 (n): 12 fields (layout in region_properties.h).
// Record of region list 21 (or): 10 fields (layout in part/elements/element_orientation.h).
//
// Material-pair table (ws_slot::mtv_material_pairs): two words a pair, (material remapped,
// material it becomes); pair p at words 2p - 1 and 2p. Appended, never shrunk
// during a part.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "part/index_space/region_lists.h"
#include "part/options/part_options.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int property_record_fields = 11;
inline constexpr int material_volume_record_fields = 12;
inline constexpr int normal_orientation_record_fields = 12;
inline constexpr int orientation_record_fields = 10;
inline constexpr int max_material_pairs_per_command = 100;

// Tables of other subsystems the commands consult; unset: none defined.
struct material_command_services {
    std::function<int32_t()> load_curve_count;
    // True when load curve n (1 .. count) holds no points.
    std::function<bool(int32_t n)> load_curve_is_empty;
    std::function<int32_t()> volume_definition_count;
};

struct material_command_context {
    run::run_context& rc;  // io, state word 1, counts.highest_material, ws_slot::mtv_material_pairs
    region_list_context lists;
    part_option_words& options;                 // mtv_defined_flag
    const std::array<float, 4>& orientation_point;  // orpt: mode, x, y, z
    const material_command_services& services;
};

// mt   region  material          mti   progression  material
// th   region  thickness         thi   progression  thickness
// tn   region  value             tni   progression  value
// vhg  region  curve multiplier  vhgi  progression  curve multiplier
//
// variant 0 reads a region, 1 an index progression. mt needs a face or a
// block and raises the run's highest material; th needs a face; tn (third
// property, an integer into field 9) and vhg need a face or a block.
// changed is set to 1 only for mt of material 2 under the autodyn output
// format (state word 1 = 2). Returns 0 when stored; 1 when a read failed or
// the command was refused (reported) or the store refused a record.
[[nodiscard]] int32_t seqmt(material_command_context& ctx, std::string_view keyword, int32_t variant,
                            int32_t& changed);

// mtv  region  volume mode material  [remapped new]... ;
//
// Sets the part's material-by-volume flag, then stores one list-23 record
// with its material pairs. Returns 0 when stored, 1 otherwise (reported).
[[nodiscard]] int32_t parse_mtv_command(material_command_context& ctx);

// n  region
//
// Stores the face with the orientation point in force (orpt). A region that
// is not a face is refused. Returns 0 when stored, 1 otherwise.
[[nodiscard]] int32_t parse_n_command(material_command_context& ctx);

// or  region  r-axis s-axis      (axes 1, 2, 3 or i, j, k)
//
// Stores the element axes of a face or block. Returns 0 when stored; 1 for
// an unknown axis identifier or a refused region or store; 2 when the input
// ended at an axis; 3 for equal axes.
[[nodiscard]] int32_t parse_or_command(material_command_context& ctx);

}  // namespace hf::part
