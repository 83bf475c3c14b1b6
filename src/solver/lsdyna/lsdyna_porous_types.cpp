// LS-DYNA3D soil, foam, concrete, cap and honeycomb types: the parameter
// tables of types 5 and 14 (soil and crushable foam, without and with
// failure), 16 (concrete and geological model), 25 (two-invariant geologic
// cap) and 26 (metallic honeycomb).
#include <cmath>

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
// in the vcr message. The pressure-volumetric strain curve is spread as
// pairs (strain, pressure) over words 29-30, 31-32, 37-38, ... 63-64.
constexpr parameter_row lsdyna_soil_foam_rows[] = {
    value("g", " Shear modulus:", 21),
    value("ku", " Bulk unloading modulus:", 22),
    value("a0", " Yield function constant a0:", 23),
    value("a1", " Yield function constant a1:", 24),
    value("a2", " Yield function constant a2:", 25),
    value("pc", " Pressure cutoff for tensile fracture:", 26),
    value("vcr", " Crushing option (0 or 1):", 27).integer().checked(lsdyna_soil_foam_crushing_check),
    paired_list("vs", "volumetric strain", 0).counted().list_errors_go_on(),
    paired_list("ps", "pressure", 1).counted().list_errors_go_on(),
};

constexpr parameter_table lsdyna_soil_foam_table{
    .heading = "material type # 5  (Soil and Crushable Foam)",
    .presets = lsdyna_porous_curve_count_cleared,
    .rows = lsdyna_soil_foam_rows,
};

constexpr parameter_row lsdyna_soil_foam_failure_rows[] = {
    value("g", " Shear modulus:", 21),
    value("ku", " Bulk unloading modulus:", 22),
    value("a0", " Yield function constant a0:", 23),
    value("a1", " Yield function constant a1:", 24),
    value("a2", " Yield function constant a2:", 25),
    value("pc", " Pressure cutoff for tensile fracture:", 26),
    value("vcr", " Crushing option (0 or 1):", 27)
        .integer()
        .checked(integer_between(0, 1, " error - illegal vcr option", on_failure::store)),
    paired_list("vs", "volumetric strain", 0).counted().list_errors_go_on(),
    paired_list("ps", "pressure", 1).counted().list_errors_go_on(),
};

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

// Word 21 holds Poisson's ratio as read or the shear modulus negated, the
// last given; the yield curve against plastic strain (eps) or pressure (ps)
// shares words 37 to 52. The checks of r, lc and lcr only report: the value
// stays stored.
constexpr parameter_row lsdyna_concrete_geological_rows[] = {
    value("g", " Shear modulus:", 21).negated(),
    value("sigy", " Maximum principal stress at failure:", 22),
    value("a0", " Cohesion:", 23),
    value("a1", " First pressure hardening coefficient:", 24),
    value("a2", " Second pressure hardening coefficient:", 25),
    value("b1", " Damage scaling factor:", 26),
    value("a0f", " Failed material cohesion:", 27),
    value("a1f", " Failed material pressure hardening coefficient:", 28),
    value("r", " Percent reinforcement:", 29)
        .checked(real_between(0.0f, 100.0f, " error - pertage out of range", shown_value::none, {}, on_failure::store)),
    value("emr", " Reinforcement elastic modulus:", 30),
    value("prr", " Reinforcement Poissons ratio:", 31),
    value("sigma0", " Initial yield stress:", 32),
    value("tm", " Tangent modulus:", 33),
    value("lc", " Principle material load curve number:", 34)
        .checked(real_above(0.0f, " error - load curve number out of range", on_failure::store)),
    value("lcr", " Reinforcement load curve number:", 35)
        .checked(real_above(0.0f, " error - load curve number out of range", on_failure::store)),
    list("eps", "effective plastic strain", 37, 16).counted().list_errors_go_on(),
    list("es", "yield stress", 53, 16).counted().list_errors_go_on(),
    value("pr", " Poissons ratio:", 21),
    list("ps", "pressure", 37, 16).counted().list_errors_go_on(),
    value("opt", " option (1-3):", 0).integer().into_mode(),
};

constexpr parameter_table lsdyna_concrete_geological_table{
    .heading = "material type #16  (Concrete/Geological Model)",
    .presets = lsdyna_porous_curve_count_cleared,
    .rows = lsdyna_concrete_geological_rows,
    .at_end = lsdyna_apply_concrete_option,
};

constexpr parameter_row lsdyna_geologic_cap_rows[] = {
    value("k", " Initial bulk modulus, K:", 21),
    value("g", " Initial shear modulus, G:", 22),
    value("alpha", " Failure envelope parameters, alpha:", 29),
    value("theta", " Failure envelope linear coefficient, theta:", 30),
    value("gamma", " Failure envelope exponential coefficient, gamma:", 31),
    value("beta", " Failure envelope exponent, beta:", 32),
    value("r", " Cap surface axis ratio, R:", 33),
    value("d", " Hardening law exponent, D:", 37),
    value("w", " Hardening law coefficient, W:", 38),
    value("x0", " Hardening law parameter, X0:", 39),
    value("cbar", " Kinematic hardening coefficient, cbar:", 40),
    value("n", " Kinematic hardening parameter, N:", 41),
    value("nplot", " Plot data base flag:", 45),
    value("ltype", " Formulation flag:", 53),
    value("ivec", " Vectorization flag:", 54),
    value("t", " tension cutoff:", 61),
};

constexpr parameter_table lsdyna_geologic_cap_table{
    .heading = "material type # 25 (Invicid Two Invariant Geologic Cap Model)",
    .rows = lsdyna_geologic_cap_rows,
};

// The axes option is read as an integer here (2.7 gives 2.0).
constexpr parameter_row lsdyna_honeycomb_rows[] = {
    value("e", " Young's modulus:", 21),
    value("pr", " Poisson's ratio:", 22),
    value("sigy", " compacted yield stress:", 23),
    value("sigaa", " sig-aa vs rel. vol. load curve:", 24),
    value("sigbb", " sig-bb vs rel. vol. load curve:", 25),
    value("sigcc", " sig-cc vs rel. vol. load curve:", 26),
    value("ssrv", " shear stress vs rel. vol. load curve:", 27),
    value("crv", " compacted rel. vol.:", 28),
    value("ea", " Initial elastic modulus Ea:", 29),
    value("eb", " Initial elastic modulus Eb:", 30),
    value("ec", " Initial elastic modulus Ec:", 31),
    value("gab", " Initial elastic shear modulus Gab:", 32),
    value("gbc", " Initial elastic shear modulus Gbc:", 33),
    value("gca", " Initial elastic shear modulus Gca:", 34),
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
    value(keyword_set("a1", "ax"), " a1:", 53),
    value(keyword_set("a2", "ay"), " a2:", 54),
    value(keyword_set("a3", "az"), " a3:", 55),
    value(keyword_set("d1", "dx"), " d1:", 61),
    value(keyword_set("d2", "dy"), " d2:", 62),
    value(keyword_set("d3", "dz"), " d3:", 63),
};

constexpr parameter_table lsdyna_honeycomb_table{
    .heading = "material type # 26 (Metaic HoneyComb)",
    .rows = lsdyna_honeycomb_rows,
};

constexpr material_type_entry lsdyna_porous_type_entries[] = {
    {5, &lsdyna_soil_foam_table},
    {14, &lsdyna_soil_foam_failure_table},
    {16, &lsdyna_concrete_geological_table},
    {25, &lsdyna_geologic_cap_table},
    {26, &lsdyna_honeycomb_table},
};

}  // namespace

std::span<const material_type_entry> lsdyna_porous_types() { return lsdyna_porous_type_entries; }

}  // namespace hf::solver
