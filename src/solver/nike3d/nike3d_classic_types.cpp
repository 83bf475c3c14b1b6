// NIKE3D material types 2 to 13: orthotropic and thermal elastic solids,
// elastic-plastic and thermo-elastic-plastic, soil and foam, viscoelastic,
// creep and power-law models, Ramberg-Osgood and the general anisotropic
// thermo-elastic solid. Each type is one parameter table; its record words
// lie on the parameter cards (words 21-68).
#include <array>
#include <iterator>

#include "solver/dyna_family/axes_and_lamina_rows.h"
#include "solver/dyna_family/solid_type_rows.h"
#include "solver/nike3d/nike3d_material_types.h"

namespace hf::solver {
namespace {

// The largest REAL below 1: the hardening parameter must stay below 1.
constexpr float below_one = 0.99999994f;

constexpr auto nike3d_type_2_rows = joined(orthotropic_elastic_rows, axis_a_rows(spelling_order::swapped),
                                           axis_d_rows(spelling_order::swapped));

constexpr std::array<parameter_row, 7> nike3d_type_3_rows = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 29),
    value("sigy", " Yield stress:", 37),
    value("etan", " Hardening modulus:", 45),
    value("beta", " Hardening parameter:", 46)
        .checked(real_between(0.0f, below_one, " error - Hardening parameter ", shown_value::exponent_10_3,
                              " must be between 0 and 1 exclusively")),
    list("eps", "effective plastic strain", 53, 8).list_errors_go_on(),
    list("es", "effective stress", 61, 8).list_errors_go_on(),
};

constexpr parameter_row nike3d_type_6_rows[] = {
    value("k", " Bulk modulus:", 21),
    value(keyword_set("go", "g0"), " Short-time shear modulus:", 29),
    value("gi", " Long-time shear modulus:", 37),
    value("beta", " Decay constant:", 45),
};

constexpr parameter_row nike3d_type_7_rows[] = {
    value("ea", " Ea:", 21),          value("eb", " Eb:", 22),          value("ec", " Ec:", 23),
    value("prba", " prba:", 29),      value("prca", " prca:", 30),      value("prcb", " prcb:", 31),
    value("alpa", " Alpha-a:", 32),   value("alpb", " Alpha-b:", 33),   value("alpc", " Alpha-c:", 34),
    value("gab", " Gab:", 37),        value("gbc", " Gbc:", 38),        value("gca", " Gca:", 39),
    value("aopt", " material axis option:", 45),
    value("xp", " Xp:", 53),          value("yp", " Yp:", 54),          value("zp", " Zp:", 55),
    value("a1", " a1:", 53),          value("a2", " a2:", 54),          value("a3", " a3:", 55),
    value("d1", " d1:", 61),          value("d2", " d2:", 62),          value("d3", " d3:", 63),
};

constexpr parameter_row nike3d_type_8_rows[] = {
    list("temp", "temperature", 21, 8).list_errors_go_on(),
    list("g", "shear modulus", 29, 8).list_errors_go_on(),
    list("k", "bulk modulus", 37, 8).list_errors_go_on(),
    list(keyword_set("alph", "alpha"), "thermal expansion coefficient", 45, 8).list_errors_go_on(),
    list(keyword_set("a0", "a"), "a-coefficient", 53, 8).list_errors_go_on(),
    list(keyword_set("b0", "b"), "b-coefficient", 61, 8).list_errors_go_on(),
};

constexpr parameter_row nike3d_type_9_rows[] = {
    value("e", " Youngs modulus:", 21),
    value("pr", " Poissons ratio:", 22),
    value("k", " strength coefficient:", 23),
    value("n", " hardening exponent:", 24),
};

constexpr parameter_row nike3d_type_10_rows[] = {
    list("temp", "temperature", 21, 8).list_errors_go_on(),
    list("e", "Youngs modulus", 29, 8).list_errors_go_on(),
    list("pr", "Poissons ratio", 37, 8).list_errors_go_on(),
    list(keyword_set("alph", "alpha"), "thermal expansion coefficient", 45, 8).list_errors_go_on(),
    list("k", "strength coefficient", 53, 8).list_errors_go_on(),
    list("n", "hardening exponent", 61, 8).list_errors_go_on(),
};

constexpr parameter_row nike3d_type_11_rows[] = {
    value("pr", " Poissons Ratio:", 21),
    value("n", " Stress Exponent:", 22),
    list("temp", "temperature", 29, 8).list_errors_go_on(),
    list("e", "Youngs Modulus", 37, 8).list_errors_go_on(),
    list("a", "Stress coefficient", 45, 8).list_errors_go_on(),
    list("m", "Time Exponent", 53, 8).list_errors_go_on(),
    list(keyword_set("alph", "alpha"), "Thermal Expansion Coefficient", 61, 8).list_errors_go_on(),
};

constexpr parameter_row nike3d_type_12_rows[] = {
    value("gammay", " Reference Shear Strain:", 21),
    value("tauy", " Reference Shear Stress:", 29),
    value("alpha", " Stress Coefficient:", 37),
    value("r", " Stess Exponent:", 45),
    value("k", " Bulk Modulus:", 53),
};

constexpr parameter_row nike3d_type_13_rows[] = {
    repeated_values("matrix", " next component in compliance matrix:", 21, 21),
    value("alpha1", " alpha1:", 42), value("alpha2", " alpha2:", 43), value("alpha3", " alpha3:", 44),
    value("aopt", " material axis option:", 45),
    value("xp", " xp:", 46),         value("yp", " yp:", 47),         value("zp", " zp:", 48),
    value("a1", " a1:", 46),         value("a2", " a2:", 47),         value("a3", " a3:", 48),
    value("d1", " d1:", 49),         value("d2", " d2:", 50),         value("d3", " d3:", 51),
};

using kc = element_kind_check;

constexpr parameter_table nike3d_classic_tables[] = {
    {.heading = "material type # 2  (Orthotropic Elastic)", .rows = nike3d_type_2_rows, .kind_check = kc::bricks, .kind_type = 2},
    {.heading = "material type # 3 (Elastic-Plastic)", .rows = nike3d_type_3_rows},
    {.heading = "material type # 4  (Thermo-Elastic-Plastic)", .rows = thermo_elastic_plastic_rows,
     .kind_check = kc::bricks_or_shells, .kind_type = 4},
    {.heading = "material type # 5  (Soil and Crushable Foam)", .rows = soil_foam_rows, .kind_check = kc::bricks, .kind_type = 5},
    {.heading = "material type # 6  (Viscoelastic)", .rows = nike3d_type_6_rows, .kind_check = kc::bricks, .kind_type = 6},
    {.heading = "material type # 7  (Thermal Ortropic Elastic)", .rows = nike3d_type_7_rows, .kind_check = kc::bricks, .kind_type = 7},
    {.heading = "material type #8  (Thermo-Elastic-Creep)", .rows = nike3d_type_8_rows, .kind_check = kc::bricks, .kind_type = 8},
    {.heading = "material type #  9 (Power  Law  Plasticity)", .rows = nike3d_type_9_rows, .kind_check = kc::bricks, .kind_type = 9},
    {.heading = "material type # 10 (Power Law Plastic)", .rows = nike3d_type_10_rows, .kind_check = kc::bricks, .kind_type = 10},
    {.heading = "material type # 11 (Transient Thermal Creep)", .rows = nike3d_type_11_rows, .kind_check = kc::bricks, .kind_type = 11},
    {.heading = "material type # 12  (Ramberg-Osgood Elastoplastic)", .rows = nike3d_type_12_rows,
     .kind_check = kc::bricks, .kind_type = 12},
    {.heading = "material type # 13 (General Anisotropic Thermo-Elastic)", .rows = nike3d_type_13_rows,
     .kind_check = kc::bricks, .kind_type = 13},
};

constexpr int first_classic_type = 2;

// LS-NIKE3D type 3 knows the failure stress too; its type 4 has no
// element-kind check.
constexpr std::array<parameter_row, 1> lsnike3d_failure_stress = {value("fs", " Failure stress:", 38)};
constexpr auto lsnike3d_type_3_rows = joined(nike3d_type_3_rows, lsnike3d_failure_stress);

constexpr parameter_table lsnike3d_type_3 = {.heading = "material type # 3 (Elastic-Plastic)", .rows = lsnike3d_type_3_rows};
constexpr parameter_table lsnike3d_type_4 = {.heading = "material type # 4  (Thermo-Elastic-Plastic)",
                                             .rows = thermo_elastic_plastic_rows};

}  // namespace

const parameter_table* find_nike3d_classic_type(int32_t type) {
  const int32_t i = type - first_classic_type;
  if (i < 0 || i >= static_cast<int32_t>(std::size(nike3d_classic_tables))) return nullptr;
  return &nike3d_classic_tables[i];
}

const parameter_table* find_lsnike3d_classic_type(int32_t type) {
  if (type == 3) return &lsnike3d_type_3;
  if (type == 4) return &lsnike3d_type_4;
  if (type == 2 || (type >= 5 && type <= 10)) return find_nike3d_classic_type(type);
  return nullptr;
}

}  // namespace hf::solver
