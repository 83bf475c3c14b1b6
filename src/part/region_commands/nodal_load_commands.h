// Nodal load and boundary value commands: fc, fd, fv, acc with their
// cylindrical and spherical forms, ft, tm, sw, v, fn, hfl, fa, mp, mom, ve
// and te, each with a progression form (a trailing "i"), stored in region
// list 9; and ll, a load along an edge, stored in region list 6.
//
// Record of region list 9 (nodal_loads): 16 fields.
//   FIELD  CONTENT
//   1-6    the region, ascending (reduced indices)
//    7     load curve or set, stone wall number, or hfl kind (1 heat,
//          2 flow, 3 amps, 4 flux)
//    8     amplitude, value or temperature (real)
//   9-11   direction, angles, velocity or rotation axis (reals)
//   12     nodal_load_code
//   13-15  0
//   16     not set
//
// Record of region list 6 (edge_loads): 14 fields.
//   1-6 the edge; 7 load curve or set; 8-10 load x, y, z (reals);
//   11, 12 first and second multiplier (reals); 13 0; 14 not set.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "part/index_space/region_lists.h"
#include "part/region_commands/material_commands.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int nodal_load_record_fields = 16;
inline constexpr int edge_load_record_fields = 14;
inline constexpr int32_t max_stone_walls = 20;

// The load type codes of field 12. Codes + 100 take cylindrical and + 200
// spherical direction components.
enum class nodal_load_code : int32_t {
    force = 0,
    displacement = 1,
    velocity = 2,
    temperature_curve = 3,
    thermal = 4,
    stone_wall = 5,
    electrostatic = 8,
    failure = 15,
    spring_master = 17,
    spring_slave = 18,
    acceleration = 20,
    heat_flow = 22,
    rotation = 23,
    magnetic = 24,
    moment = 25,
    initial_velocity = 27,
    temperature = 30,
};
inline constexpr int32_t cylindrical_code_offset = 100;
inline constexpr int32_t spherical_code_offset = 200;

struct nodal_load_command_context {
    run::run_context& rc;  // io, state word 1 (output format)
    region_list_context lists;
    const material_command_services& load_curves;  // load_curve_count, load_curve_is_empty
    // The 8-character kind name of plane definition n (1 to 20); unset: none defined.
    const std::function<std::string(int32_t n)>& plane_kind_name;
};

// True when keyword (blank padding ignored) is one of the commands of region
// list 9 read by parse_nodal_load_command; progression_flag is then 1 for the
// form with a trailing "i".
[[nodiscard]] bool is_nodal_load_keyword(std::string_view keyword, int32_t& progression_flag);

// fc | fcc | fcs    region  curve amplitude d1 d2 d3     (no block)
// fd | fv | acc (and c, s forms)  region  curve amplitude d1 d2 d3
// ft  region  curve amplitude        tm  region  amplitude
// sw  region  wall                   v | mp | fn  region  value
// hfl region  heat|flow|amps|flux value
// fa  region  a1 a2 a3               mom region  curve amplitude x|y|z
// ve  region  vx vy vz               te  region  temperature
// (each also with a trailing "i" and an index progression)
//
// Reads the values in their order, checks the region kind and the numbers,
// and stores one list-9 record per region. Returns 0 when stored; 1 when a
// read failed, the input ended or the command was refused (reported).
[[nodiscard]] int32_t parse_nodal_load_command(nodal_load_command_context& ctx, std::string_view keyword);

// ll  region  curve  fx fy fz  first-multiplier second-multiplier
//
// The region must be an edge (" error - load interpolation must be along an
// edge"). Returns 0 when stored, 1 otherwise.
[[nodiscard]] int32_t parse_ll_command(nodal_load_command_context& ctx);

// spdp  region  spring  m scale | s  options ;
//
// A spring or damper on the nodes of the region (region list 9, code 17
// master or 18 slave). Options: dx .. rz, orop 0|1|2, prflg 0|1, ofsi
// offset, xco, yco, zco components. A spring number below 1 is an error that
// lets the command go on; one without a definition in ws_slot::spring_definitions
// (25 words a spring) is warned about. A word other than m, mast, master, s,
// slav or slave is refused. Returns 0 when stored, 1 otherwise.
[[nodiscard]] int32_t parse_spdp_command(nodal_load_command_context& ctx);

}  // namespace hf::part
