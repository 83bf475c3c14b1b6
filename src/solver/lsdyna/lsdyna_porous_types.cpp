// LS-DYNA3D soil, foam, concrete, cap and honeycomb types: the parameter
// tables of types 5 and 14 (soil and crushable foam, without and with
// failure), 16 (concrete and geological model), 25 (two-invariant geologic
// cap) and 26 (metallic honeycomb).
#include <array>
#include <cmath>

#include "solver/dyna_family/axes_and_lamina_rows.h"
#include "solver/dyna_family/solid_type_rows.h"
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {

constexpr preset lsdyna_porous_curve_count_cleared[] = {preset_real(169, 0.0f)};

// The crushing option of type 5: an integer other than 0 or 1 is reported
// with the integer, counted as an error, and stored all the same.
constexpr value_check lsdyna_soil_foam_crushing_check{
    .test = value_check::kind::integer_between,
    .low = 0.0f,
    .high = 1.0f,
    .message = " error - invalid crushing option vcr = ",
    .shows = shown_value::integer_8,
    .message_tail = {},
    .failure = on_failure::store,
};

// Types 5 and 14 take the same keywords into the same words and differ only
// in the vcr message.
constexpr parameter_row lsdyna_soil_foam_crushing = value("vcr", " Crushing option (0 or 1):", 27).integer();
constexpr auto lsdyna_soil_foam_curves = soil_foam_curve_rows(list_count::running);

constexpr auto lsdyna_soil_foam_rows =
    joined(soil_foam_constant_rows,
           std::array<parameter_row, 1>{lsdyna_soil_foam_crushing.checked(lsdyna_soil_foam_crushing_check)},
           lsdyna_soil_foam_curves);

constexpr parameter_table lsdyna_soil_foam_table{
    .heading = "material type # 5  (Soil and Crushable Foam)",
    .presets = lsdyna_porous_curve_count_cleared,
    .rows = lsdyna_soil_foam_rows,
};

constexpr auto lsdyna_soil_foam_failure_rows = joined(
    soil_foam_constant_rows,
    std::array<parameter_row, 1>{
        lsdyna_soil_foam_crushing.checked(integer_between(0, 1, " error - illegal vcr option", on_failure::store))},
    lsdyna_soil_foam_curves);

constexpr parameter_table lsdyna_soil_foam_failure_table{
    .heading = "material type # 14 (Soil and Crushable Foam with Failure Model)",
    .presets = lsdyna_porous_curve_count_cleared,
    .rows = lsdyna_soil_foam_failure_rows,
};

// Options of type 16, given by opt and applied at ";".
constexpr int lsdyna_concrete_cohesion_negative = 2;  // the cohesion a0 made negative (0 becomes -1.0)
constexpr int lsdyna_concrete_no_cohesion = 3;        // a0 and a1 become 0

// The action at ";" of type 16. Any other option, tested or not, changes
// nothing.
void lsdyna_apply_concrete_option(material_reader_context& ctx, const reader_state& state) {
  constexpr int cohesion_word = 23;
  constexpr int first_hardening_word = 24;
  run::material_record_view record = material_record(ctx);
  if (state.mode == lsdyna_concrete_cohesion_negative) {
    const float a0 = record.real(cohesion_word);
    record.set_real(cohesion_word, a0 == 0.0f ? -1.0f : -std::fabs(a0));
  } else if (state.mode == lsdyna_concrete_no_cohesion) {
    record.set_real(cohesion_word, 0.0f);
    record.set_real(first_hardening_word, 0.0f);
  }
}

// opt chooses the action at ";".
constexpr auto lsdyna_concrete_geological_rows =
    joined(concrete_rows, concrete_curve_rows(list_count::running),
           std::to_array<parameter_row>({
               value("pr", " Poissons ratio:", 21),
               concrete_pressure_row(list_count::running),
               value("opt", " option (1-3):", 0).integer().into_mode(),
           }));

constexpr parameter_table lsdyna_concrete_geological_table{
    .heading = "material type #16  (Concrete/Geological Model)",
    .presets = lsdyna_porous_curve_count_cleared,
    .rows = lsdyna_concrete_geological_rows,
    .at_end = lsdyna_apply_concrete_option,
};

// The axes option is read as an integer here (2.7 gives 2.0).
constexpr auto lsdyna_honeycomb_rows = joined(
    std::to_array<parameter_row>({
        value("e", " Young's modulus:", 21),
        value("pr", " Poisson's ratio:", 22),
    }),
    honeycomb_rows,
    std::to_array<parameter_row>({
        value("mu", " viscosity coefficient:", 35),
        value("bulk", " bulk viscosity flag:", 36),
        value("sigab", " sig-ab vs rel. vol. load curve:", 37),
        value("sigbc", " sig-bc vs rel. vol. load curve:", 38),
        value("sigca", " sig-ca vs rel. vol. load curve:", 39),
        value("sre", " curve for strain rate effect:", 40),
        value("tsf", " Tensile strain at failure:", 41),
        value("ssf", " Shear strain at failure:", 42),
        value("aopt", " Material axes option flag:", 45).integer(),
        value("xp", " xp:", 53),
        value("yp", " yp:", 54),
        value("zp", " zp:", 55),
    }),
    axis_a_rows(spelling_order::swapped), axis_d_rows(spelling_order::swapped));

constexpr parameter_table lsdyna_honeycomb_table{
    .heading = honeycomb_heading,
    .rows = lsdyna_honeycomb_rows,
};

constexpr material_type_entry lsdyna_porous_type_entries[] = {
    {5, &lsdyna_soil_foam_table},
    {14, &lsdyna_soil_foam_failure_table},
    {16, &lsdyna_concrete_geological_table},
    {25, &geologic_cap_table},
    {26, &lsdyna_honeycomb_table},
};

}  // namespace

std::span<const material_type_entry> lsdyna_porous_types() { return lsdyna_porous_type_entries; }

}  // namespace hf::solver
