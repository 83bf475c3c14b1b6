// LS-NIKE3D material types: the NIKE3D tables of types 2 and 5 to 10 as
// they are, types 3 and 4 with their small differences (beside NIKE3D's),
// the laminate (23, beside NIKE3D's), and LS-NIKE3D's own types 11, 19, 20,
// 33 and 37. The command runs every one of them with the LS-NIKE3D common
// options as the fall-back.
#include <array>

#include "solver/dyna_family/axes_and_lamina_rows.h"
#include "solver/parameters/parameter_lists.h"
#include "solver/nike3d/nike3d_material_types.h"

namespace hf::solver {
namespace {

constexpr int lsnike3d_angle_capacity = 400;

constexpr parameter_row lsnike3d_type_11_rows[] = {
    value("a", " Constant a:", 21),
    value("pr", " Poissons ratio:", 29),
    value("b", " Constant b:", 37),
};

constexpr parameter_row lsnike3d_type_19_rows[] = {
    value("e", " Young's modulus:", 21),
    value("pr", " Poisson's ratio:", 22),
    value("sig0", " sigma0 vs. strain rate load curve:", 23),
    value("et", " Hardening Modulus:", 24),
    value("eld", " Young's modulus vs. strain rate load curve:", 25),
    value("etld", " Tangent modulus vs. strain rate load curve:", 26),
    value("ssld", " von Mises stress vs. strain rate load curve:", 27),
};

constexpr parameter_row lsnike3d_type_20_rows[] = {
    value("e", " Young's modulus:", 21),
    value("pr", " Poisson's ratio:", 29),
    value("dx", " x-displacement prescription:", 37).negated(),
    value("dy", " y-displacement prescription:", 38).negated(),
    value("dz", " z-displacement prescription:", 39).negated(),
    value("rx", " x-rotation prescription:", 40).negated(),
    value("ry", " y-rotation prescription:", 41).negated(),
    value("rz", " z-rotation prescription:", 42).negated(),
};

constexpr auto lsnike3d_type_33_rows = joined(std::to_array<parameter_row>({
                                                  value("e", " Young's modulus:", 21),
                                                  value("pr", " Poisson's ratio:", 22),
                                                  value("k", " scaling factor k:", 23),
                                                  value("e0", " offset e0:", 24),
                                                  value("n", " exponent n:", 25),
                                                  value("m", " flow potential exponent m:", 26),
                                                  value("a", " anisotropic coefficient a:", 28),
                                                  value("b", " anisotropic coefficient b:", 29),
                                                  value("cc", " anisotropic coefficient c:", 30),
                                                  value("f", " anisotropic coefficient f:", 31),
                                                  value("g", " anisotropic coefficient g:", 32),
                                                  value("h", " anisotropic coefficient h:", 33),
                                              }),
                                              laminate_axes_rows,
                                              std::array<parameter_row, 1>{laminate_angles(lsnike3d_angle_capacity)});

constexpr parameter_row lsnike3d_type_37_rows[] = {
    value("e", " Young's modulus:", 21),
    value("pr", " Poisson's ratio:", 29),
    value("sigy", " Yield stress:", 37),
    value("etan", " Hardening modulus:", 45),
    value("r", " hardening parameter:", 53),
    value("lcnes", " load curve:", 61),
};

constexpr preset no_material_angles[] = {preset_real(run::material_extra_position_word, -1.0f)};

using kc = element_kind_check;

constexpr parameter_table lsnike3d_type_11 = {.heading = "material type # 11 (Slightly Compressible Mooney-Rivlin)",
                                              .rows = lsnike3d_type_11_rows, .kind_check = kc::bricks, .kind_type = 11};
constexpr parameter_table lsnike3d_type_19 = {.heading = "material type # 19  (Power Law Viscoplasticity)",
                                              .rows = lsnike3d_type_19_rows, .kind_check = kc::hughes_liu_shell, .kind_type = 19};
constexpr parameter_table lsnike3d_type_20 = {.heading = "material type # 20 (Rigid)", .rows = lsnike3d_type_20_rows};
// The lamina block reserved for type 33 stays unused; word 100 still marks it.
constexpr parameter_table lsnike3d_type_33 = {.heading = "material type # 33 (Barlat's Anisotropic Plasticity Model)",
                                              .presets = no_material_angles,
                                              .rows = lsnike3d_type_33_rows,
                                              .reserves_lamina_block = true};
constexpr parameter_table lsnike3d_type_37 = {.heading = "material type # 37 (Transversely Anisotropic Elastic-Plastic)",
                                              .rows = lsnike3d_type_37_rows};

}  // namespace

const parameter_table* find_lsnike3d_type(int32_t type) {
  switch (type) {
    case 1: return &elastic_material_table;
    case 11: return &lsnike3d_type_11;
    case 19: return &lsnike3d_type_19;
    case 20: return &lsnike3d_type_20;
    case 23: return find_lsnike3d_laminate();
    case 33: return &lsnike3d_type_33;
    case 37: return &lsnike3d_type_37;
    default: return find_lsnike3d_classic_type(type);
  }
}

}  // namespace hf::solver
