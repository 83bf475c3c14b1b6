// Expression-valued motions and CFD region commands: fvv and vacc with their
// c, s and i forms (region list 42), setsor and inizone (list 34), reg and
// por (list 33).
//
// Record of region list 42: 17 fields.
//   FIELD  CONTENT
//   1-6    the region as typed, or one region of the progression
//    7     load curve number
//   8, 9   length and start offset of the carried value's program
//  10-15   the same for the three directional coordinates
//   16     motion code: 2 fvv, 102 fvvc, 202 fvvs, 20 vacc, 120 vaccc, 220 vaccs
//
// Record of region list 34: 12 fields.
//   7 variable number (1 nvu .. 16 len); 8 coefficient, 9 source value (reals,
//   setsor); 10 1 setsor, 2 inizone; 11 array number (1 va .. 8 vi, inizone)
//
// Record of region list 33: 16 fields.
//   7 1 reg, 2 por; 8 reg face (N S E W L H: 1-6), por type (v vw vt w s l
//   vc: 1-7); 9 reg boundary type (wall pressure mass mdot symm: 1-5);
//   10 porosity; 11 temperature (vt); 12-14 West, South and Low porosities
//   (vc); 15 the saved comment that names the porosity, 0 for none
#pragma once

#include <cstdint>
#include <string_view>

#include "part/region_commands/coordinate_expression_commands.h"

namespace hf::part {

inline constexpr int nodal_motion_record_fields = 17;
inline constexpr int source_record_fields = 12;
inline constexpr int refleqs_region_record_fields = 16;

// fvv | fvvc | fvvs | vacc | vaccc | vaccs  region  curve  four formulas
// (the i forms with a progression)
//
// Returns 0 when stored; 1 when the input ended or the store refused; the
// compile status when a formula was refused (message and caret written).
[[nodiscard]] int32_t parse_fvv_command(const expression_command_context& ctx, std::string_view keyword,
                                        bool progression);

// setsor | setsori  region  variable  coefficient  source ;
// inizone | inizonei  region  variable  array
[[nodiscard]] int32_t parse_setsor_command(region_list_context lists, run::command_io& io, std::string_view keyword);

// reg | regi  face-region  face  boundary-type
// por | pori  region  porosity  ["name"]  type  [values]
[[nodiscard]] int32_t parse_por_command(region_list_context lists, run::command_io& io, run::saved_comments& comments,
                                        std::string_view keyword);

}  // namespace hf::part
