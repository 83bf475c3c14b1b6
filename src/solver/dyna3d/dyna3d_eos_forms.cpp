// The DYNA3D equations of state, forms 1 to 11: one parameter table a form,
// its parameters in property words 71 to 113 of the material, its title in
// the equation-of-state heading table. Forms 1 to 9 are the tables LS-DYNA3D
// reads too, in DYNA3D's dialect; forms 10 and 11 (pore collapse) read their
// virgin and crushed curves into ws_slot::eos_curves.
#include "solver/dyna3d/dyna3d_material_types.h"
#include "solver/dyna_family/eos_form_tables.h"

namespace hf::solver {
namespace {

using dyna3d_forms = eos_form_tables<dyna3d_eos_dialect>;

constexpr parameter_table dyna3d_pore_collapse =
    dyna3d_forms::table(dyna3d_forms::pore_collapse_title, dyna3d_forms::pore_collapse_rows);

}  // namespace

const parameter_table* find_dyna3d_eos_form(int32_t form) {
  if (form >= 2 && form <= 9) return &dyna3d_forms::forms[static_cast<std::size_t>(form - 1)];
  if (form == 10 || form == 11) return &dyna3d_pore_collapse;
  return &dyna3d_forms::forms[0];
}

}  // namespace hf::solver
