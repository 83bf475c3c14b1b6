// The LS-DYNA3D laminated glass type (32, with its list of 0/1 layer flags),
// elastic with viscosity (60, with its temperature tables) and the
// Maxwell/Kelvin viscoelastic type with a maximum strain (61).
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {
// The library builds as a unity build: this file's names live apart.
namespace glass_viscous {

// The p-keywords give the second set of properties. The layer list keeps
// only 0.0 and 1.0 (any item not 0 becomes 1) and its count goes to word 101.
constexpr parameter_row type_32_rows[] = {
    value("e", " Young's modulus:", 21),
    value("pr", " Poisson's ratio:", 22),
    value("sigy", " Yield stress:", 23),
    value("etan", " Hardening modulus:", 24),
    value("psf", " Strain:", 25),
    value("pe", " Young's modulus:", 29),
    value("ppr", " Poisson's ratio:", 30),
    value("psigy", " Yield stress:", 31),
    value("petan", " Hardening modulus:", 32),
    list("imt", "  material list", 37, 32).flags_counted_into(101),
};

// Each table fills its own card of eight words; the counts are not kept.
constexpr parameter_row type_60_rows[] = {
    value("e", " Young's modulus:", 21),
    value("visc", " viscosity:", 22),
    value("ca", " Value of A:", 23),
    value("cb", " Value of B:", 24),
    value("cc", " Value of C:", 25),
    value("ldft", " load curve:", 26),
    list("prs", " Poisson's ratioes", 29, 8),
    list("ts", " Temperatures", 37, 8),
    list("viscs", " Viscosity values", 45, 8),
    list("es", " Young's moduli", 53, 8),
    list("ctes", " Thermal expansion coef.", 61, 8),
};

// The decay constant (Maxwell) and the relaxation constant (Kelvin) share
// word 45.
constexpr parameter_row type_61_rows[] = {
    value("k", " bulk modulus:", 21),
    value("g0", " shear modulus:", 29),
    value("ginf", " shear modulus:", 37),
    value("form", " formulation flag:", 53).integer().checked(option_between(0, 1)),
    value("mdec", " decay constant:", 45),
    value("kdec", " relaxation constant:", 45),
    value("sopt", " strain output option:", 61).integer().checked(option_between(0, 2)),
};

constexpr parameter_table type_32_table{
    .heading = "Laminated Glass Model", .rule = keyword_rule::own_keyword, .rows = type_32_rows};
constexpr parameter_table type_60_table{
    .heading = "Elastic with Viscosity", .rule = keyword_rule::own_keyword, .rows = type_60_rows};
constexpr parameter_table type_61_table{.heading = "Maxwell/Kelvin Viscoelastic with Maximum Strain",
                                        .rule = keyword_rule::own_keyword,
                                        .rows = type_61_rows};

constexpr material_type_entry entries[] = {
    {32, &type_32_table},
    {60, &type_60_table},
    {61, &type_61_table},
};

}  // namespace glass_viscous
}  // namespace

std::span<const material_type_entry> lsdyna_glass_viscous_types() { return glass_viscous::entries; }

}  // namespace hf::solver
