// LS-DYNA3D explosive, fluid and high-rate types, the ones used with an
// equation of state: the parameter tables of types 8 (high explosive burn),
// 9 (fluid), 10 (isotropic-elastic-plastic-hydrodynamic), 11
// (Steinberg-Guinan) and 15 (Johnson/Cook).
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {

constexpr parameter_row lsdyna_high_explosive_burn_rows[] = {
    value("d", " Detonation velocity:", 21),
    value("pcj", " Chapman-Jouget pressure:", 22),
    value("beta", " Burn option (0,1, or 2):", 23),
    value("k", " Bulk modulus:", 24),
    value("g", " Shear modulus:", 25),
    value("sigy", " Yield stress:", 26),
};

constexpr parameter_table lsdyna_high_explosive_burn_table{
    .heading = "material type # 8  (High Explosive Burn)",
    .rows = lsdyna_high_explosive_burn_rows,
};

// A pressure cutoff above 0 is reported with its value and becomes 0.
constexpr parameter_row lsdyna_fluid_type_rows[] = {
    value("mu", " Viscosity coefficient:", 22),
    value("pc", " Pressure cutoff:", 21)
        .checked(real_not_above(0.0f, " error - pressure cutoff ", shown_value::exponent_10_3, " must be negative",
                                on_failure::zero)),
    value("rvt", " Relative volume for erosion in tension:", 23),
    value("rvc", " Relative volume for erosion in copmpression:", 24),
    value("e", " Young's modulus:", 29),
    value("pr", " Poisson's ratio:", 30),
};

constexpr parameter_table lsdyna_fluid_type_table{
    .heading = "material type # 9  (Fluid)",
    .rows = lsdyna_fluid_type_rows,
};

constexpr preset lsdyna_hydrodynamic_curve_count_cleared[] = {preset_real(169, 0.0f)};

// The i-th yield stress of es belongs to the i-th plastic strain of eps.
constexpr parameter_row lsdyna_hydrodynamic_plastic_rows[] = {
    value("sigy", " Yield stress:", 22),
    value("etan", " Plastic hardening modulus:", 23),
    value("pc", " Pressure cutoff:", 24),
    list("eps", "effective plastic strain", 37, 16).counted().list_errors_go_on(),
    value("g", " Shear modulus:", 21),
    list("es", "yield stress", 53, 16).counted().list_errors_go_on(),
};

constexpr parameter_table lsdyna_hydrodynamic_plastic_table{
    .heading = "material type #10 (Isotropic-Elastic-Plastic-Hydrodynamic)",
    .presets = lsdyna_hydrodynamic_curve_count_cleared,
    .rows = lsdyna_hydrodynamic_plastic_rows,
};

// The spall models of types 11 and 15; any other word stores 0.
constexpr choice_code lsdyna_spall_model_choices[] = {{"pl", 1.0f}, {"smax", 2.0f}, {"hydro", 3.0f}};

constexpr parameter_row lsdyna_steinberg_guinan_rows[] = {
    value("g0", " Shear modulus constant:", 21),
    value(keyword_set("sig0", "sigo"), " Yield stress constant:", 22),
    value("beta", " Strain hardening law constant:", 23),
    value("n", " Strain hardening exponent:", 24),
    value(keyword_set("gama", "gamma"), " Initial plastic strain:", 25),
    value(keyword_set("sigm", "sigma"), " Yield stress work hardening limit:", 29),
    value("b", " Shear modulus pressure constant:", 30),
    value("bp", " Yield stress pressure constant:", 31),
    value("h", " Energy coefficient:", 32),
    value("f", " Energy exponent coefficient:", 33),
    value("a", " Atomic weight:", 37),
    value(keyword_set("t0", "to"), " Melting temperature constant:", 38),
    value(keyword_set("gam0", "gamo"), " Thermodynamic gamma:", 39),
    value("sa", " Thermodynamic constant:", 40),
    value("pcut", " Pressure cutoff:", 41),
    choice("ispall", " Spall model:", 45, lsdyna_spall_model_choices, " error - ", true, " is an illegal spall model",
           on_failure::zero),
    value("r", " R:", 46),
    value("ivar", " polynomial option:", 47),
    value("min", " Optimal minimum limit for energy fit:", 48),
    value("max", " Optimal maximum limit for energy fit:", 49),
    // The cold compression coefficients: Ec0 to Ec4 on one card, Ec5 to Ec9
    // on the next.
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

constexpr parameter_table lsdyna_steinberg_guinan_table{
    .heading = "material type #11  (Steinberg-Guinan High Rate Elastic-Plastic)",
    .rows = lsdyna_steinberg_guinan_rows,
};

// The plastic strain iteration: fast 0, accurate 1.0; any other word is
// reported and stores 0, as fast does.
constexpr choice_code lsdyna_plastic_iteration_choices[] = {{"fast", 0.0f}, {"accurate", 1.0f}};

constexpr parameter_row lsdyna_johnson_cook_rows[] = {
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
    choice("ispall", " Spall model:", 32, lsdyna_spall_model_choices, " error - ", true,
           " is an illegal spall model option", on_failure::zero),
    choice("iter", " Plastic strain iteration flag:", 33, lsdyna_plastic_iteration_choices, " error - ", true,
           " is an illegal iteration option", on_failure::zero),
    value("g", " Shear modulus:", 21),
    value("d1", " Failure parameter D1:", 37),
    value("d2", " Failure parameter D2:", 38),
    value("d3", " Failure parameter D3:", 39),
    value("d4", " Failure parameter D4:", 40),
    value("d5", " Failure parameter D5:", 41),
    value("e", " Youngs modulus:", 61),
    value("pr", " Poissons ratio:", 62),
    value("dtcrit", " Time step size for element deleteion:", 63),
};

constexpr parameter_table lsdyna_johnson_cook_table{
    .heading = "material type # 15 (Johnson/Cook Elastic-Plastic)",
    .rows = lsdyna_johnson_cook_rows,
};

constexpr material_type_entry lsdyna_high_rate_type_entries[] = {
    {8, &lsdyna_high_explosive_burn_table},
    {9, &lsdyna_fluid_type_table},
    {10, &lsdyna_hydrodynamic_plastic_table},
    {11, &lsdyna_steinberg_guinan_table},
    {15, &lsdyna_johnson_cook_table},
};

}  // namespace

std::span<const material_type_entry> lsdyna_high_rate_types() { return lsdyna_high_rate_type_entries; }

}  // namespace hf::solver
