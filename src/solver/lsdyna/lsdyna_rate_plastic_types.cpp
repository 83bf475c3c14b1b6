// The LS-DYNA3D plasticity types with rate, temperature, damage or size
// effects: the Green-Naghdi rate form of kinematic/isotropic hardening (35),
// size-dependent failure (48), temperature and rate dependence (51) and
// Sandia's damage model on top of it (52), power-law rate sensitivity (64)
// and the modified Zerilli/Armstrong model (65).
#include <cstddef>
#include <iterator>
#include <span>

#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {
// The library builds as a unity build: this file's names live apart.
namespace rate_plastic {

constexpr parameter_row type_35_rows[] = {
    value("e", " Young's modulus:", 21),   value("src", " Value of C:", 22),
    value("srp", " Value of p:", 23),      value("pr", " Poisson's ratio:", 29),
    value("sigy", " Yield stress:", 37),   value("etan", " Hardening modulus:", 45),
    value("eb", " Value of beta-prime:", 53),
};

// The strain and yield stress lists fill at most the last two cards; their
// counts are not kept.
constexpr parameter_row type_48_rows[] = {
    value("k", " bulk modulus:", 21),
    value("c1", " Value of C1:", 22),
    value("p1", " Value of P1:", 23),
    value("c2", " Value of C2:", 24),
    value("p2", " Value of P2:", 25),
    value("g", " shear modulus:", 29),
    value("ldse", " load curve:", 30),
    value("meth", " element size option:", 31).integer().checked(option_between(0, 3)),
    value("iint", " number of points:", 32),
    value("pef", " pressure effects option:", 33).integer().checked(option_between(0, 1)),
    value("ystr", " yield strength:", 37),
    value("ldss", " load curve:", 38),
    value("etan", " tangent modulus:", 45),
    value("psf", " max. plastic strain:", 46),
    value("dt", " delta-t:", 47),
    value("lc1", " load curve:", 48),
    value("lc2", " load curve:", 49),
    list("eps", " plastic strain values", 53, 8),
    list("sigy", " yield stress values", 61, 8),
};

// Sandia's damage model (52) is the temperature and rate dependent model
// (51) with two further words: type 51 reads the rows before `exp`. The
// constants are stored card by card, not in their numeric order, and there
// is no third alpha.
constexpr parameter_row type_52_rows[] = {
    value("e", " Young's modulus:", 21),
    value("pr", " Poisson's ratio:", 22),
    value("t", " initial temperature:", 23),
    value("hc", " heat generation coef:", 24),
    value("c1", " Value of C1:", 29),
    value("c2", " Value of C2:", 30),
    value("c3", " Value of C3:", 31),
    value("c4", " Value of C4:", 32),
    value("c5", " Value of C5:", 37),
    value("c6", " Value of C6:", 38),
    value("c7", " Value of C7:", 39),
    value("c8", " Value of C8:", 40),
    value("c13", " Value of C13:", 41),
    value("c14", " Value of C14:", 42),
    value("c9", " Value of C9:", 45),
    value("c10", " Value of C10:", 46),
    value("c15", " Value of C15:", 47),
    value("c16", " Value of C16:", 48),
    value("c11", " Value of C11:", 49),
    value("c12", " Value of C12:", 50),
    value("c17", " Value of C17:", 51),
    value("c18", " Value of C18:", 52),
    value("al1", " Value of Alpha1:", 53),
    value("al2", " Value of Alpha2:", 54),
    value("al4", " Value of Alpha4:", 55),
    value("al5", " Value of Alpha5:", 56),
    value("al6", " Value of Alpha6:", 57),
    value("kap", " Value of Kappa:", 58),
    // Type 52 only.
    value("exp", " exponent in damage evolution:", 59),
    value("por", " porosity:", 60),
};
constexpr std::size_t damage_row_count = 2;
constexpr std::span<const parameter_row> type_51_rows =
    std::span(type_52_rows).first(std::size(type_52_rows) - damage_row_count);

// Words 23 to 25 hold a constant or a negated load curve number.
constexpr parameter_row type_64_rows[] = {
    value("me", " elastic modulus:", 21),
    value("pr", " Poisson's ratio:", 22),
    constant_or_curve("mk", " material constant flag:", 23, " Value of k:"),
    constant_or_curve("sm", " strain hardening flag:", 24, " Hardening constant:"),
    constant_or_curve("sn", " strain rate sens. flag:", 25, " sensitivity coefficient:"),
    value("is", " initial strain:", 26),
};

constexpr parameter_row type_65_rows[] = {
    value("cg", " Value of G:", 21),
    value("ceps0", " Value of Epsilon0:", 22),
    value("cn", " Value of n:", 23),
    value("tr", " temperature:", 24),
    value("pc", " pressure cutoff:", 25),
    value("sp", " spall type:", 26).integer().checked(option_between(1, 3)),
    value("fs", " failure strain:", 27),
    value("c1", " Value of C1:", 29),
    value("c2", " Value of C2:", 30),
    value("c3", " Value of C3:", 31),
    value("c4", " Value of C4:", 32),
    value("c5", " Value of C5:", 33),
    value("c6", " Value of C6:", 34),
    value("b1", " Value of B1:", 37),
    value("b2", " Value of B2:", 38),
    value("b3", " Value of B3:", 39),
    value("g1", " Value of G1:", 45),
    value("g2", " Value of G2:", 46),
    value("g3", " Value of G3:", 47),
    value("g4", " Value of G4:", 48),
};

constexpr parameter_table type_35_table{.heading = "Kinematic/Isotropic Elastic-Plastic Green-Naghdi Rate",
                                        .rule = keyword_rule::own_keyword,
                                        .rows = type_35_rows};
constexpr parameter_table type_48_table{.heading = "Strain Rate Dependent Plasticity with Size Dep. Failure",
                                        .rule = keyword_rule::own_keyword,
                                        .rows = type_48_rows};
constexpr parameter_table type_51_table{
    .heading = "Temperature and Rate Dependent Plasticity", .rule = keyword_rule::own_keyword, .rows = type_51_rows};
constexpr parameter_table type_52_table{
    .heading = "Sandia's Damage Model", .rule = keyword_rule::own_keyword, .rows = type_52_rows};
constexpr parameter_table type_64_table{
    .heading = "Strain Rate Sensitive Power-Law Plasticity", .rule = keyword_rule::own_keyword, .rows = type_64_rows};
constexpr parameter_table type_65_table{
    .heading = "Modified Zerilli/Armstrong", .rule = keyword_rule::own_keyword, .rows = type_65_rows};

constexpr material_type_entry entries[] = {
    {35, &type_35_table}, {48, &type_48_table}, {51, &type_51_table},
    {52, &type_52_table}, {64, &type_64_table}, {65, &type_65_table},
};

}  // namespace rate_plastic
}  // namespace

std::span<const material_type_entry> lsdyna_rate_plastic_types() { return rate_plastic::entries; }

}  // namespace hf::solver
