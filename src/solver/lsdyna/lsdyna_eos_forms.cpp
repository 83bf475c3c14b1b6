// The LS-DYNA3D equations of state, forms 1 to 11: one parameter table a
// form, its parameters in property words 71 to 116 of the material that owns
// the equation of state. Forms 1 to 9 and the pore-collapse rows are the
// tables DYNA3D reads too, in LS-DYNA3D's dialect: forms 8 and 9 count their
// tabulated points in word 171; form 11 takes load curves or curves given
// inline, whose pairs go to ws_slot::eos_curves.
#include <array>

#include "solver/dyna_family/eos_form_tables.h"
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {

using lsdyna_forms = eos_form_tables<lsdyna_eos_dialect>;

// Placed by eight-word cards from words 71, 79, 87, 95, 103 and 111.
constexpr parameter_row eos_deflagration_rows[] = {
    value("a", " a:", 71),         value("b", " b:", 72),         value("xp1", " xp1:", 73),
    value("xp2", " xp2:", 74),     value("frer", " frer:", 75),   value("g", " g:", 79),
    value("r1", " r1:", 80),       value("r2", " r2:", 81),       value("r3", " r3:", 82),
    value("r5", " r5:", 83),       value("r6", " r6:", 87),       value("fmxig", " fmxig:", 88),
    value("freq", " freq:", 89),   value("grow1", " grow1:", 90), value("em", " em:", 91),
    value("ar1", " ar1:", 95),     value("es1", " es1:", 96),     value("cvp", " cvp:", 97),
    value("cvr", " cvr:", 98),     value("eetal", " eetal:", 99), value("ccrit", " ccrit:", 103),
    value("enq", " enq:", 104),    value("tmp0", " tmp0:", 105),  value("grow2", " grow2:", 111),
    value("ar2", " ar2:", 112),    value("es2", " es2:", 113),    value("en", " en:", 114),
    value("fmxgr", " fmxgr:", 115), value("fmngr", " fmngr:", 116),
};

// Words 71 and 72 hold a load curve number negated, or the pair count of an
// inline curve.
constexpr auto eos_pore_collapse_rows = joined(
    std::to_array<parameter_row>({
        value("lcvir", " Virgin load curve number:", 71).with_form(value_form::negated_integer),
        value("lccru", " Completely crushed load curve number:", 72).with_form(value_form::negated_integer),
    }),
    lsdyna_forms::pore_collapse_rows);

constexpr parameter_table eos_form_10 =
    lsdyna_forms::table("equation of state form 10 (Propellant Deflagration)", eos_deflagration_rows);
constexpr parameter_table eos_form_11 = lsdyna_forms::table(lsdyna_forms::pore_collapse_title, eos_pore_collapse_rows);

constexpr material_type_entry eos_form_entries[] = {
    {1, &lsdyna_forms::forms[0]},  {2, &lsdyna_forms::forms[1]}, {3, &lsdyna_forms::forms[2]},
    {4, &lsdyna_forms::forms[3]},  {5, &lsdyna_forms::forms[4]}, {6, &lsdyna_forms::forms[5]},
    {7, &lsdyna_forms::forms[6]},  {8, &lsdyna_forms::forms[7]}, {9, &lsdyna_forms::forms[8]},
    {10, &eos_form_10},            {11, &eos_form_11},
};

}  // namespace

std::span<const material_type_entry> lsdyna_eos_forms() { return eos_form_entries; }

}  // namespace hf::solver
