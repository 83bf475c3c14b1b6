// The LS-DYNA3D anisotropic plasticity types: Barlat's models (33, 36), the
// transversely anisotropic types (37, 39 with its forming-limit curve) and
// planar anisotropic plasticity (42, whose axes block sits on the third card
// and whose material angles go to the extra record).
#include <algorithm>
#include <array>
#include <cstddef>

#include "solver/lsdyna/lsdyna_axes_rows.h"
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {
// The library builds as a unity build: this file's names live apart.
namespace anisotropic {

constexpr parameter_row axes_option(int word) {
  return value("aopt", " material axes option:", word).integer().checked(option_between(0, 3));
}

// Types 33 and 36: axes on the fourth to sixth cards, one material angle.
constexpr auto card_axes = axes_block(axes_option(45), 53, 61, value("beta", " material angle:", 61));
// Type 42: axes on the third card; option 3 drops the extra record position
// until a material angle list sets it again.
constexpr auto planar_axes = axes_block(axes_option(37).then_set_if(3, 101, -1.0f), 39, 42, angle_list());

constexpr auto type_33_rows = joined(std::to_array<parameter_row>({
                                         value("e", " Young's modulus:", 21),
                                         value("pr", " Poisson's ratio:", 22),
                                         value("ck", " Value of k:", 23),
                                         value("eps0", " Value of epsilon0:", 24),
                                         value("cn", " Value of n:", 25),
                                         value("cm", " Value of m:", 26),
                                         value("ca", " Value of a:", 29),
                                         value("cb", " Value of b:", 30),
                                         value("cc", " Value of c:", 31),
                                         value("cf", " Value of f:", 32),
                                         value("cg", " Value of g:", 33),
                                         value("ch", " Value of h:", 34),
                                     }),
                                     card_axes);

// The hardening option picks tangent modulus and yield stress (1) or k and n
// (2); both pairs share words 24 and 25 and are not checked against it.
constexpr auto type_36_rows = joined(std::to_array<parameter_row>({
                                         value("e", " Young's modulus:", 21),
                                         value("pr", " Poisson's ratio:", 22),
                                         value("hr", " hardening option:", 23).integer().checked(option_between(1, 2)),
                                         value("tanm", " tangent modulus:", 24),
                                         value("sigy", " Yield stress:", 25),
                                         value("ck", " Value of k:", 24),
                                         value("cn", " Value of n:", 25),
                                         value("cm", " Value of m:", 29),
                                         value("r00", " Value of R00:", 30),
                                         value("r45", " Value of R45:", 31),
                                         value("r90", " Value of R90:", 32),
                                     }),
                                     card_axes);

// Types 37 and 39 put one value at the head of each card.
constexpr parameter_row type_37_rows[] = {
    value("e", " Young's modulus:", 21),     value("pr", " Poisson's ratio:", 29),
    value("sigy", " Yield stress:", 37),     value("etan", " Hardening modulus:", 45),
    value("er", " Hardening parameter, R:", 53), value("ldss", " load curve:", 61),
};
constexpr parameter_row type_39_rows[] = {
    value("e", " Young's modulus:", 21),     value("ldfl", " load curve:", 22),
    value("pr", " Poisson's ratio:", 29),    value("sigy", " Yield stress:", 37),
    value("etan", " Hardening modulus:", 45), value("er", " Hardening parameter, R:", 53),
    value("ldss", " load curve:", 61),
};

constexpr auto type_42_rows = joined(std::to_array<parameter_row>({
                                         value("e", " Young's modulus:", 21),
                                         value("pr", " Poisson's ratio:", 22),
                                         value("k", " bulk modulus:", 23),
                                         value("g", " shear modulus:", 24),
                                         value("ca", " Value of a:", 25),
                                         value("cm", " Value of m:", 26),
                                         value("cn", " Value of n:", 27),
                                         value("lcss", " load curve:", 28),
                                         value("r00", " Value of R00:", 29),
                                         value("r45", " Value of R45:", 30),
                                         value("r90", " Value of R90:", 31),
                                         value("smin", " minimum strain:", 32),
                                         value("mopt", " material axes change flag:", 38)
                                             .integer()
                                             .checked(option_between(0, 2)),
                                     }),
                                     planar_axes);

constexpr parameter_table type_33_table{
    .heading = "Barlat's Anisotropic Plasticity Model", .rule = keyword_rule::own_keyword, .rows = type_33_rows};
constexpr parameter_table type_36_table{
    .heading = "Barlat's 3-Parameter Plasticity Model", .rule = keyword_rule::own_keyword, .rows = type_36_rows};
constexpr parameter_table type_37_table{
    .heading = "Transversely Anistropic Elastic-Plastic", .rule = keyword_rule::own_keyword, .rows = type_37_rows};
constexpr parameter_table type_39_table{.heading = "Transversely Anisotropic Elastic-Plastic with FLD",
                                        .rule = keyword_rule::own_keyword,
                                        .rows = type_39_rows};
constexpr parameter_table type_42_table{.heading = "Planar Anisotropic Plasticity Model",
                                        .rule = keyword_rule::own_keyword,
                                        .rows = type_42_rows,
                                        .extra = extra_record::angle_list};

constexpr material_type_entry entries[] = {
    {33, &type_33_table}, {36, &type_36_table}, {37, &type_37_table}, {39, &type_39_table}, {42, &type_42_table},
};

}  // namespace anisotropic
}  // namespace

std::span<const material_type_entry> lsdyna_anisotropic_types() { return anisotropic::entries; }

}  // namespace hf::solver
