// Spring and damper materials: the spd command, which gives material n one of
// nine behaviours with its parameters and the options common to all of them,
// and the spinfo listing. The springs and dampers refer to these records by
// number.
#pragma once

#include <cstdint>
#include <functional>

#include "run/run_context.h"

namespace hf::solver {

// spring_damper_material_record: 25 words a material in
// ws_slot::spring_definitions, material n at word 25 (n - 1) + 1.
//   WORD   CONTENT
//    1     material type (spring_damper_type), 0 not defined
//   2-7    the parameters of the type, in the order of its prompts
//   8-17   not used
//   18     displacement/rotation option, integer (dro)
//   19-24  dynamic magnification factor (dmf), test velocity (tv),
//          clearance (cl), failure deflection (fd), deflection limits in
//          compression (dlc) and tension (dlt), reals
//   25     not used
inline constexpr int spring_damper_material_words = 25;

enum class spring_damper_type : int32_t {
  undefined = 0,
  linear_elastic = 1,
  linear_viscous = 2,
  isotropic_plastic = 3,
  nonlinear_elastic = 4,
  nonlinear_viscous = 5,
  general_nonlinear = 6,
  dashpot = 7,
  maxwell_viscoelastic = 8,
  inelastic_tension_compression = 9,
};

// True when load curve n is defined; the one rule of the load curve store.
using load_curve_check = std::function<bool(int32_t n)>;

// spd  n  { dro i | dmf x | tv x | cl x | fd x | dlc x | dlt x }  type values
//
// Reads the options after the number n (at least 1; the caller has sized the
// table to hold record n). The common options store their value at once and
// the next option is read; a type keyword reads its values and ends the
// command. The type and its parameters are stored together once all are
// read and checked, so an abandoned or refused type leaves them as they
// were; nesf stores the type, its first curve and a second curve of 0 before
// it reads the second curve. A negative load curve number is refused; one
// that names no defined curve (0 included) is warned about and kept.
void define_spring_damper(run::run_context& rc, int32_t n, const load_curve_check& curve_is_defined);

// spinfo
//
// Lists the materials 1 to highest (those held in the table) whose type is
// 1-9, each with its parameters; the common options are not listed.
void list_spring_damper_materials(run::run_context& rc, int32_t highest);

}  // namespace hf::solver
