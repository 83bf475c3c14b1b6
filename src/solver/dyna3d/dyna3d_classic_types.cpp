// DYNA3D material types 2 to 17: orthotropic and elastic-plastic solids,
// soils and foams, viscoelastic and rubber, explosive burn and fluids, the
// hydrodynamic and Steinberg-Guinan models, Johnson/Cook and the concrete
// model. Each type is one parameter table; its record words lie on the
// parameter cards (words 21-68).
#include "solver/dyna3d/dyna3d_material_types.h"

namespace hf::solver {
namespace {

constexpr choice_code dyna3d_spall_models[] = {{"pl", 1}, {"smax", 2}, {"hydro", 3}};
constexpr choice_code dyna3d_iteration_flags[] = {{"fast", 0}, {"accurate", 1}};

constexpr parameter_row dyna3d_spall(int w, std::string_view tail) {
  return choice("ispall", " Spall model:", w, dyna3d_spall_models, " error - ", true, tail);
}

constexpr parameter_row dyna3d_type_2_rows[] = {
    value("ea", " ea:", 21),
    value("eb", " eb:", 22),
    value("ec", " ec:", 23),
    value("prba", " prba:", 29),
    value("prca", " prca:", 30),
    value("prcb", " prcb:", 31),
    value("gab", " Gab:", 37),
    value("gbc", " Gbc:", 38),
    value("gca", " Gca:", 39),
    value("aopt", " material axis option:", 45),
    value("xp", " xp:", 53),
    value("yp", " yp:", 54),
    value("zp", " zp:", 55),
    value(keyword_set("vx", "v1"), " vx:", 53),
    value(keyword_set("vy", "v2"), " vy:", 54),
    value(keyword_set("vz", "v3"), " vz:", 55),
    value(keyword_set("ax", "a1"), " a1:", 53),
    value(keyword_set("ay", "a2"), " a2:", 54),
    value(keyword_set("az", "a3"), " a3:", 55),
    value(keyword_set("dx", "d1"), " d1:", 61),
    value(keyword_set("dy", "d2"), " d2:", 62),
    value(keyword_set("dz", "d3"), " d3:", 63),
    value("beta", " Angle offset of material axis:", 61),
};

constexpr parameter_row dyna3d_type_3_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    value("sigy", " Yield stress:", 37),
    value("etan", " Tangent modulus:", 45),
    value("beta", " Hardening parameter:", 53)
        .checked(real_between(0.0f, 1.0f, " error - Hardening parameter ", shown_value::exponent_10_3,
                              " must be between 0 and 1, inclusive")),
};

constexpr parameter_row dyna3d_type_4_rows[] = {
    list("temp", "Temperature", 21, 8).list_errors_go_on(),
    list("e", "Youngs modulus", 29, 8).list_errors_go_on(),
    list("pr", "Poissons ratio", 37, 8).list_errors_go_on(),
    list("alpha", "Thermal expansion coefficient", 45, 8).list_errors_go_on(),
    list("sigy", "Yield stress", 53, 8).list_errors_go_on(),
    list("etan", "Hardening modulus", 61, 8).list_errors_go_on(),
};

constexpr parameter_row dyna3d_type_5_rows[] = {
    value("g", " Shear modulus:", 21),
    value("ku", " Bulk unloading modulus:", 22),
    value("a0", " Yield function constant a0:", 23),
    value("a1", " Yield function constant a1:", 24),
    value("a2", " Yield function constant a2:", 25),
    value("pc", " Pressure cutoff for tensile fracture:", 26),
    value("ul", " Unloading option:", 27),
    paired_list("vs", "volumetric strain", 0).list_errors_go_on(),
    paired_list("ps", "pressure", 1).list_errors_go_on(),
};

constexpr parameter_row dyna3d_type_6_rows[] = {
    value("k", " Bulk modulus:", 21),
    value(keyword_set("g0", "go"), " Short-time shear modulus:", 29),
    value("gi", " Long-time shear modulus:", 37),
    value("beta", " Decay constant:", 45),
    value("mflag", " Model formulation:", 53),
};

constexpr parameter_row dyna3d_type_7_rows[] = {value("g", " Shear modulus:", 21)};

constexpr parameter_row dyna3d_type_8_rows[] = {
    value("d", " Detonation velocity:", 21),
    value("pcj", " Chapman-Jouget pressure:", 22),
};

constexpr parameter_row dyna3d_type_9_rows[] = {
    value("pc", " Pressure cutoff:", 21)
        .checked(real_not_above(0.0f, " error - pressure cutoff ", shown_value::exponent_10_3, " must be negative",
                                on_failure::zero)),
    value("mu", " Viscosity coefficient:", 22),
};

constexpr parameter_row dyna3d_type_10_rows[] = {
    value("g", " Shear modulus:", 21),
    value("sigy", " Yield stress:", 22),
    value("etan", " Plastic hardening modulus:", 23),
    value("pc", " Pressure cutoff:", 24),
    value("a1", " Linear pressure hardening coefficient:", 25),
    value("a2", " Quadratic pressure hardening coefficient:", 26),
    dyna3d_spall(27, " is an illegal spall model"),
    list("eps", "effective plastic strain", 37, 16).list_errors_go_on(),
    list("es", "yield stress", 53, 16).list_errors_go_on(),
};

constexpr parameter_row dyna3d_type_11_rows[] = {
    value("g0", " Shear modulus constant:", 21),
    value(keyword_set("sigo", "sig0"), " Yield stress constant:", 22),
    value("beta", " Strain hardening law constant:", 23),
    value("n", " Strain hardening exponent:", 24),
    value(keyword_set("gamma", "gama"), " Initial plastic strain:", 25),
    value(keyword_set("sigma", "sigm"), " Yield stress work hardening limit:", 29),
    value("b", " Shear modulus pressure constant:", 30),
    value("bp", " Yield stress pressure constant:", 31),
    value("h", " Energy coefficient:", 32),
    value("f", " Energy exponent coefficient:", 33),
    value("a", " Atomic weight:", 37),
    value(keyword_set("to", "t0"), " Melting temperature constant:", 38),
    value(keyword_set("gamo", "gam0"), " Thermodynamic gamma:", 39),
    value("sa", " Thermodynamic constant:", 40),
    value("pc", " Pressure cutoff:", 41),
    dyna3d_spall(45, " is an illegal spall model"),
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

constexpr parameter_row dyna3d_type_12_rows[] = {
    value("g", " Shear modulus:", 21),
    value("sigy", " Yield stress:", 22),
    value("eh", " Tangent modulus:", 23),
    value("k", " Bulk modulus:", 29),
};

constexpr parameter_row dyna3d_type_13_rows[] = {
    value("g", " Shear modulus:", 21),
    value("sigy", " Yield stress:", 22),
    value("eh", " Tangent modulus:", 23),
    value("fs", " Effective plastic strain at failure:", 24),
    value("fp", " Failure pressure:", 25),
    value("k", " Bulk modulus:", 29),
};

constexpr parameter_row dyna3d_type_14_rows[] = {
    value("g", " Shear modulus:", 21),
    value("ku", " Bulk unloading modulus:", 22),
    value("a0", " First yield function constant a0:", 23),
    value("a1", " Second yield function constant a1:", 24),
    value("a2", " Third yield function constant a2:", 25),
    value("pf", " Failure pressure for hydrostatic tension:", 26),
    value("iflag", " Failure criterion flag:", 27),
    value("sigmaf", " Maximum principal stress for failure:", 28),
    paired_list("vs", "volumetric strain", 0).list_errors_go_on(),
    paired_list("ps", "pressure", 1).list_errors_go_on(),
};

constexpr parameter_row dyna3d_type_15_rows[] = {
    value("g", " Shear modulus:", 21),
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
    value("sigmam", " Failure stress:", 31),
    dyna3d_spall(32, " is an illegal spall model option"),
    choice("iter", " Plastic strain iteration flag:", 33, dyna3d_iteration_flags, " error - ", true,
           " is an illegal iteration option"),
    value("d1", " Failure parameter D1:", 37),
    value("d2", " Failure parameter D2:", 38),
    value("d3", " Failure parameter D3:", 39),
    value("d4", " Failure parameter D4:", 40),
    value("d5", " Failure parameter D5:", 41),
    value("e", " Youngs modulus:", 61),
    value("pr", " Poissons ratio:", 62),
    value("dtcrit", " Time step size for element deleteion:", 63),
};

constexpr parameter_row dyna3d_type_16_rows[] = {
    value("pr", " Poissons ratio:", 21),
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
    list("eps", "effective plastic strain", 37, 16).list_errors_go_on(),
    list("es", "yield stress", 53, 16).list_errors_go_on(),
    list("ps", "pressure", 37, 16).list_errors_go_on(),
};

constexpr parameter_row dyna3d_type_17_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    value("sigy", " Yield stress:", 37),
    value("eh", " Tangent modulus:", 45),
    value("fs", " Fracture strength:", 53),
    value("pc", " Pressure cutoff:", 61),
};

constexpr parameter_table dyna3d_table(std::string_view heading, std::span<const parameter_row> rows) {
  parameter_table t;
  t.heading = heading;
  t.rows = rows;
  return t;
}

constexpr parameter_table dyna3d_classic_tables[] = {
    dyna3d_table("material type # 2  (Orthotropic Elastic)", dyna3d_type_2_rows),
    dyna3d_table("material type # 3 (Kinematic/Isotropic Elastic-Plastic)", dyna3d_type_3_rows),
    dyna3d_table("material type # 4  (Thermo-Elastic-Plastic)", dyna3d_type_4_rows),
    dyna3d_table("material type # 5  (Soil and Crushable Foam)", dyna3d_type_5_rows),
    dyna3d_table("material type # 6  (Viscoelastic)", dyna3d_type_6_rows),
    dyna3d_table("material type # 7 (Blatz - Ko Hyperelastic Rubber)", dyna3d_type_7_rows),
    dyna3d_table("material type # 8  (High Explosive Burn)", dyna3d_type_8_rows),
    dyna3d_table("material type # 9  (Fluid)", dyna3d_type_9_rows),
    dyna3d_table("material type #10 (Isotropic-Elastic-Plastic-Hydrodynamic)", dyna3d_type_10_rows),
    dyna3d_table("material type #11  (Steinberg-Guinan High Rate Elastic-Plastic)", dyna3d_type_11_rows),
    dyna3d_table("material type # 12 (Isotropic-Elastic-Plastic)", dyna3d_type_12_rows),
    dyna3d_table("material type # 13 (Elasstic-Plastic with Failure Model)", dyna3d_type_13_rows),
    dyna3d_table("material type # 14 (Soil and Crushable Foam with Failure Model)", dyna3d_type_14_rows),
    dyna3d_table("material type # 15 (Johnson/Cook Elastic-Plastic)", dyna3d_type_15_rows),
    dyna3d_table("material type #16  (Concrete/Geological Model)", dyna3d_type_16_rows),
    dyna3d_table("material type # 17 (Isotropic Elastic-Plastic Oriented Crack Model)", dyna3d_type_17_rows),
};

}  // namespace

const parameter_table* find_dyna3d_classic_type(int32_t type) {
  if (type < 2 || type > 17) return nullptr;
  return &dyna3d_classic_tables[type - 2];
}

}  // namespace hf::solver
