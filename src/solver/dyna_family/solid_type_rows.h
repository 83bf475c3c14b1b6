// The rows of the solid material types that DYNA3D, LS-DYNA3D and NIKE3D
// share: the thermo-elastic-plastic lists, the soil and foam constants,
// Steinberg-Guinan, Johnson/Cook, the concrete model, the geologic cap and
// the honeycomb. Where the solvers differ (a spelling, a keyword, whether a
// list counts its points) the difference is a parameter of the block.
#pragma once

#include <array>
#include <string_view>

#include "solver/dyna_family/keyword_spellings.h"
#include "solver/parameters/parameter_rows.h"

namespace hf::solver {

// The lists of a thermo-elastic-plastic type, eight values each (the
// implicit and the explicit solver read the same rows).
inline constexpr std::array<parameter_row, 6> thermo_elastic_plastic_rows = {
    list("temp", "Temperature", 21, 8).list_errors_go_on(),
    list("e", "Youngs modulus", 29, 8).list_errors_go_on(),
    list("pr", "Poissons ratio", 37, 8).list_errors_go_on(),
    list("alpha", "Thermal expansion coefficient", 45, 8).list_errors_go_on(),
    list("sigy", "Yield stress", 53, 8).list_errors_go_on(),
    list("etan", "Hardening modulus", 61, 8).list_errors_go_on(),
};

// The kinematic/isotropic elastic-plastic constants after the solver's own
// first words: a hardening parameter beta outside 0 to 1 (both accepted) is
// reported with its value and leaves word 53 as it was.
inline constexpr std::array<parameter_row, 4> kinematic_plastic_rows = {
    value("pr", " Poissons ratio:", 29),
    value("sigy", " Yield stress:", 37),
    value("etan", " Tangent modulus:", 45),
    value("beta", " Hardening parameter:", 53)
        .checked(real_between(0.0f, 1.0f, " error - Hardening parameter ", shown_value::exponent_10_3,
                              " must be between 0 and 1, inclusive")),
};

// Isotropic elastic-plastic (type 12) and its form with failure (type 13).
inline constexpr std::array<parameter_row, 4> isotropic_plastic_rows = {
    value("g", " Shear modulus:", 21),
    value("sigy", " Yield stress:", 22),
    value("eh", " Tangent modulus:", 23),
    value("k", " Bulk modulus:", 29),
};
inline constexpr std::array<parameter_row, 6> plastic_failure_rows = {
    value("g", " Shear modulus:", 21),
    value("sigy", " Yield stress:", 22),
    value("eh", " Tangent modulus:", 23),
    value("fs", " Effective plastic strain at failure:", 24),
    value("fp", " Failure pressure:", 25),
    value("k", " Bulk modulus:", 29),
};

// Isotropic elastic-plastic with oriented cracks (type 17).
inline constexpr std::array<parameter_row, 6> oriented_crack_rows = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    value("sigy", " Yield stress:", 37),
    value("eh", " Tangent modulus:", 45),
    value("fs", " Fracture strength:", 53),
    value("pc", " Pressure cutoff:", 61),
};

// Strain rate dependent isotropic plasticity: load curves of the yield
// stress, the moduli and the failure stress against strain rate.
inline constexpr std::array<parameter_row, 8> rate_dependent_plastic_rows = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 22),
    value("lcs0", " Yield stress load curve number:", 23),
    value("etan", " Tangent modulus:", 24),
    value("lce", " Youngs modulus load curve number:", 25),
    value("lcet", " Tangent modulus load curve number:", 26),
    value("lcfs", " Effective stress at failure load curve number:", 27),
    value("tss", " Time step size for automatic element deletion:", 28),
};

// A list whose errors are reported while the reader goes on; `count` says
// whether it keeps the running point count.
constexpr parameter_row reported_list(parameter_row r, list_count count) {
  r.lists[0].count = count;
  return r.list_errors_go_on();
}

// Soil and crushable foam: the constants before the unloading or crushing
// option (words 21 to 26), then the pressure-volumetric strain curve spread
// as pairs (strain, pressure) over words 29-30, 31-32, 37-38, ... 63-64.
inline constexpr std::array<parameter_row, 6> soil_foam_constant_rows = {
    value("g", " Shear modulus:", 21),
    value("ku", " Bulk unloading modulus:", 22),
    value("a0", " Yield function constant a0:", 23),
    value("a1", " Yield function constant a1:", 24),
    value("a2", " Yield function constant a2:", 25),
    value("pc", " Pressure cutoff for tensile fracture:", 26),
};
constexpr std::array<parameter_row, 2> soil_foam_curve_rows(list_count count) {
  return {reported_list(paired_list("vs", "volumetric strain", 0), count),
          reported_list(paired_list("ps", "pressure", 1), count)};
}
inline constexpr auto soil_foam_rows = joined(soil_foam_constant_rows,
                                              std::array<parameter_row, 1>{value("ul", " Unloading option:", 27)},
                                              soil_foam_curve_rows(list_count::none));

// The spall models of the high-rate types; any other word stores 0.
inline constexpr choice_code spall_models[] = {{"pl", 1.0f}, {"smax", 2.0f}, {"hydro", 3.0f}};
// The plastic strain iteration: fast 0, accurate 1.0; any other word is
// reported and stores 0, as fast does.
inline constexpr choice_code plastic_iterations[] = {{"fast", 0.0f}, {"accurate", 1.0f}};

constexpr parameter_row spall_model_row(int w, std::string_view tail) {
  return choice("ispall", " Spall model:", w, spall_models, " error - ", true, tail, on_failure::zero);
}

// Steinberg-Guinan: `pressure_cutoff` is the keyword of word 41. The cold
// compression coefficients Ec0 to Ec4 lie on one card, Ec5 to Ec9 on the next.
constexpr std::array<parameter_row, 30> steinberg_guinan_rows(spelling_order o, std::string_view pressure_cutoff) {
  return {
      value("g0", " Shear modulus constant:", 21),
      value(spelled(o, "sigo", "sig0"), " Yield stress constant:", 22),
      value("beta", " Strain hardening law constant:", 23),
      value("n", " Strain hardening exponent:", 24),
      value(spelled(o, "gamma", "gama"), " Initial plastic strain:", 25),
      value(spelled(o, "sigma", "sigm"), " Yield stress work hardening limit:", 29),
      value("b", " Shear modulus pressure constant:", 30),
      value("bp", " Yield stress pressure constant:", 31),
      value("h", " Energy coefficient:", 32),
      value("f", " Energy exponent coefficient:", 33),
      value("a", " Atomic weight:", 37),
      value(spelled(o, "to", "t0"), " Melting temperature constant:", 38),
      value(spelled(o, "gamo", "gam0"), " Thermodynamic gamma:", 39),
      value("sa", " Thermodynamic constant:", 40),
      value(pressure_cutoff, " Pressure cutoff:", 41),
      spall_model_row(45, " is an illegal spall model"),
      value("r", " R:", 46),
      value("ivar", " polynomial option:", 47),
      value("min", " Optimal minimum limit for energy fit:", 48),
      value("max", " Optimal maximum limit for energy fit:", 49),
      value("ec0", " Cold Compression Polynomial Coefficient Ec0:", 53),
      value("ec1", " Cold Compression Polynomial Coefficient Ec1:", 54),
      value("ec2", " Cold Compression Polynomial Coefficient Ec2:", 55),
      value("ec3", " Cold Compression Polynomial Coefficient Ec3:", 56),
      value("ec4", " Cold Compression Polynomial Coefficient Ec4:", 57),
      value("ec5", " Cold Compression Polynomial Coefficient Ec5:", 61),
      value("ec6", " Cold Compression Polynomial Coefficient Ec6:", 62),
      value("ec7", " Cold Compression Polynomial Coefficient Ec7:", 63),
      value("ec8", " Cold Compression Polynomial Coefficient Ec8:", 64),
      value("ec9", " Cold Compression Polynomial Coefficient Ec9:", 65),
  };
}

// Johnson/Cook: the flow stress and thermal constants (words 22 to 31), the
// spall and iteration options (32, 33), and the failure parameters with the
// elastic constants (37 to 63). Each solver places the shear modulus (21)
// and its own rows between them.
inline constexpr std::array<parameter_row, 10> johnson_cook_flow_rows = {
    value("a", " Yield stress:", 22),
    value("b", " Strain hardening coefficient:", 23),
    value("n", " Strain hardening exponent:", 24),
    value("sc", " Strain rate dependent coefficient:", 25),
    value("m", " Temperature dependence exponent:", 26),
    value("tm", " Melt temperature (KELVIN):", 27),
    value("tr", " Room temperature (KELVIN):", 28),
    value("x0", " Reference strain rate:", 29),
    value("sh", " Specific heat:", 30),
    value("pcut", " Pressure cutoff:", 31),
};
inline constexpr std::array<parameter_row, 2> johnson_cook_option_rows = {
    spall_model_row(32, " is an illegal spall model option"),
    choice("iter", " Plastic strain iteration flag:", 33, plastic_iterations, " error - ", true,
           " is an illegal iteration option", on_failure::zero),
};
inline constexpr std::array<parameter_row, 8> johnson_cook_failure_rows = {
    value("d1", " Failure parameter D1:", 37),
    value("d2", " Failure parameter D2:", 38),
    value("d3", " Failure parameter D3:", 39),
    value("d4", " Failure parameter D4:", 40),
    value("d5", " Failure parameter D5:", 41),
    value("e", " Youngs modulus:", 61),
    value("pr", " Poissons ratio:", 62),
    value("dtcrit", " Time step size for element deleteion:", 63),
};

// The concrete and geological model: word 21 holds Poisson's ratio as read
// or the shear modulus negated, the last given; the checks of r, lc and lcr
// only report, the value stays stored.
inline constexpr std::array<parameter_row, 15> concrete_rows = {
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
};
// The yield curve against plastic strain (eps) or pressure (ps) shares
// words 37 to 52.
constexpr std::array<parameter_row, 2> concrete_curve_rows(list_count count) {
  return {reported_list(list("eps", "effective plastic strain", 37, 16), count),
          reported_list(list("es", "yield stress", 53, 16), count)};
}
constexpr parameter_row concrete_pressure_row(list_count count) {
  return reported_list(list("ps", "pressure", 37, 16), count);
}

// The two-invariant geologic cap model, the same in both explicit solvers.
inline constexpr parameter_row geologic_cap_rows[] = {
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
inline constexpr parameter_table geologic_cap_table{
    .heading = "material type # 25 (Invicid Two Invariant Geologic Cap Model)",
    .rows = geologic_cap_rows,
};

// The metallic honeycomb after its Young's modulus and Poisson's ratio
// (words 23 to 34).
inline constexpr std::array<parameter_row, 12> honeycomb_rows = {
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
};
inline constexpr std::string_view honeycomb_heading = "material type # 26 (Metaic HoneyComb)";

}  // namespace hf::solver
