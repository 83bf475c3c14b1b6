// Face and surface condition commands: pr, si, fl, cv, cvt, rb, re, efl, nr,
// syf, iss, bv, ol and il with their progression forms (the keyword with a
// trailing "i"). Each stores one record of region list 16 per region, laid
// out in part/elements/face_condition_records.h; the end of the part turns
// them into face records.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "part/index_space/region_lists.h"
#include "part/region_commands/material_commands.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int32_t max_failure_symmetry_planes = 20;

// Tables of other subsystems the commands consult and change. Unset: no
// sliding interface and no plane is defined, the count cannot be raised
// (si is then refused) and the Brode flag is not kept.
struct face_condition_services {
    // The number of sliding interfaces (records of 68 words in ws_slot::sliding_interfaces).
    std::function<int32_t(const run::work_space& ws)> sliding_interface_count;
    // Raises the count to n, with zeroed new records; false when the work
    // space cannot hold them (nothing changed).
    std::function<bool(run::work_space& ws, int32_t n)> raise_sliding_interface_count;
    // Word 1 of interface n as a real (0.0: not defined by sid).
    std::function<float(const run::work_space& ws, int32_t n)> sliding_interface_kind_word;
    // The 8-character kind name of plane definition n (1 to 20).
    std::function<std::string(int32_t n)> plane_kind_name;
    // Sets the Brode flag of the analysis options to 1.
    std::function<void()> set_brode_flag;
};

struct face_condition_context {
    run::run_context& rc;
    region_list_context lists;
    const std::array<float, 4>& orientation_point;  // orpt: option, x, y, z
    const material_command_services& load_curves;   // load_curve_count, load_curve_is_empty
    const face_condition_services& services;
};

// True when keyword (blank padding ignored) is one of the 28 face condition
// commands; progression_flag is then 1 for the form with a trailing "i".
[[nodiscard]] bool is_face_condition_keyword(std::string_view keyword, int32_t& progression_flag);

// pr   region  load-curve magnitude
// si   region  interface m|s  [normal shear [n-exponent s-exponent]]  [fsf coulomb viscous]
// fl   region  load-curve scale            efl  region  flux
// cv   region  h-curve h-mult T-curve T-mult exponent
// cvt  region  film-coefficient temperature
// rb   region  f-curve f-amplitude T-curve T-amplitude
// re   region  emissivity-curve [temperature] yes|no
// syf  region  plane stress                bv   region  vx vy vz
// nr | iss | ol | il  region
// (the same keywords with a trailing "i" take an index progression)
//
// Reads the region (progression_flag 0) or the progression (1), checks its
// kind, reads the values and stores one list-16 record per region. pr with a
// negative load curve sets the Brode flag; si raises the sliding interface
// count to the number it names. Returns 0 when stored; 1 when a read failed,
// the input ended, a value or the region was refused (reported) or the store
// refused a record. A keyword outside the 28 is an internal error: the run
// ends through the fatal exit.
[[nodiscard]] int32_t seqfl(face_condition_context& ctx, std::string_view keyword, int32_t progression_flag);

}  // namespace hf::part
