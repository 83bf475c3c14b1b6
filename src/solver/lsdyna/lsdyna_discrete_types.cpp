// The LS-DYNA3D discrete element types: the 3D discrete beams with linear
// stiffness and viscosity (66), load-curve stiffness and viscosity (67) and
// plastic behaviour with failure values (68), the side impact dummy damper
// (69), the hydraulic/gas damper (70) and the cable (71).
#include <cstddef>
#include <span>

#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {
// The library builds as a unity build: this file's names live apart.
namespace discrete {

// The plastic beam (68) reads the stiffness and viscosity rows of the linear
// beam (66) and then its yield curves and failure values: type 66 reads the
// rows before `ldyr`. Words 27, 28, 35 and 36 stay unused.
constexpr parameter_row type_68_rows[] = {
    value("tsr", " stiffness:", 21),
    value("tss", " stiffness:", 22),
    value("tst", " stiffness:", 23),
    value("rsr", " stiffness:", 24),
    value("rss", " stiffness:", 25),
    value("rst", " stiffness:", 26),
    value("tvr", " viscosity:", 29),
    value("tvs", " viscosity:", 30),
    value("tvt", " viscosity:", 31),
    value("rvr", " viscosity:", 32),
    value("rvs", " viscosity:", 33),
    value("rvt", " viscosity:", 34),
    // Type 68 only.
    value("ldyr", " load curve:", 37),
    value("ldys", " load curve:", 38),
    value("ldyt", " load curve:", 39),
    value("ldmr", " load curve:", 40),
    value("ldms", " load curve:", 41),
    value("ldmt", " load curve:", 42),
    value("fr", "  Fr-Fail:", 45),
    value("fs", "  Fs-Fail:", 46),
    value("ft", "  Ft-Fail:", 47),
    value("mr", "  Mr-Fail:", 48),
    value("ms", "  Ms-Fail:", 49),
    value("mt", "  Mt-Fail:", 50),
    value("ur", "  Ur-Fail:", 53),
    value("us", "  Us-Fail:", 54),
    value("ut", "  Ut-Fail:", 55),
    value("tr", "  THETAr-Fail:", 56),
    value("ts", "  THETAr-Fail:", 57),
    value("tt", "  THETAr-Fail:", 58),
};
constexpr std::size_t linear_beam_row_count = 12;
constexpr std::span<const parameter_row> type_66_rows = std::span(type_68_rows).first(linear_beam_row_count);

constexpr parameter_row type_67_rows[] = {
    value("ldrr", " load curve:", 21),   value("ldss", " load curve:", 22),   value("ldtt", " load curve:", 23),
    value("ldmrr", " load curve:", 24),  value("ldmss", " load curve:", 25),  value("ldmtt", " load curve:", 26),
    value("ldvrr", " load curve:", 29),  value("ldvss", " load curve:", 30),  value("ldvtt", " load curve:", 31),
    value("ldvmrr", " load curve:", 32), value("ldvmss", " load curve:", 33), value("ldvmtt", " load curve:", 34),
};

// The damping word holds a constant or a negated load curve number; the
// orifice list keeps its count in word 25, the radii list none.
constexpr parameter_row type_69_rows[] = {
    value("st", " Piston stroke:", 21),
    value("cd", " piston diameter:", 22),
    value("cr", " default radius:", 23),
    value("ch", " controller position:", 24),
    constant_or_curve("ck", " damping option flag:", 26, " damping constant:", " damping constant load curve:",
                      " error - invalid damping option"),
    value("cc", " discharge coefficient:", 27),
    value("ckk", " stiffness coefficient:", 28),
    list("cds", "  Orifice locations", 29, 16).count_into(25),
    list("crs", " Radii", 45, 16),
    value("rho", " fluid density:", 61),
    value("c1", " Value of C1:", 62),
    value("c2", " Value of C2:", 63),
    value("ldfd", " load curve:", 64),
    value("lddd", " load curve:", 65),
    value("d0", " initial displacement:", 66),
    value("c3", " Value of C3:", 67),
};

constexpr parameter_row type_70_rows[] = {
    value("c0", " length of gas column:", 21),
    value("cn", " adiabatic constant:", 22),
    value("p0", " inital gas pressure:", 23),
    value("pa", " atmospheric pressure:", 24),
    value("ap", " piston cross sectional area:", 25),
    value("kh", " hydraulic constant:", 26),
    value("ldn", " load curve:", 27),
    value("fr", " return factor:", 28),
    value("sclf", " scale factor:", 29),
    value("clr", " clearance:", 30),
};

constexpr parameter_row type_71_rows[] = {
    value("e", " Young's modulus:", 21),
    value("ldn", " load curve:", 22),
};

constexpr parameter_table type_66_table{
    .heading = "Linear Stiffness/Linear 3D Discrete Beam", .rule = keyword_rule::own_keyword, .rows = type_66_rows};
constexpr parameter_table type_67_table{.heading = "Nonlinear Stiffness/Viscous 3D Discrete Beam",
                                        .rule = keyword_rule::own_keyword,
                                        .rows = type_67_rows};
constexpr parameter_table type_68_table{.heading = "Nonlinear Plastic/Linear Viscous 3D Discrete Beam",
                                        .rule = keyword_rule::own_keyword,
                                        .rows = type_68_rows};
constexpr parameter_table type_69_table{
    .heading = "Side Impact Dummy Damper, SID Damper", .rule = keyword_rule::own_keyword, .rows = type_69_rows};
constexpr parameter_table type_70_table{
    .heading = "Hydraulic/Gas Damper", .rule = keyword_rule::own_keyword, .rows = type_70_rows};
constexpr parameter_table type_71_table{.heading = "Cable Model", .rule = keyword_rule::own_keyword, .rows = type_71_rows};

constexpr material_type_entry entries[] = {
    {66, &type_66_table}, {67, &type_67_table}, {68, &type_68_table},
    {69, &type_69_table}, {70, &type_70_table}, {71, &type_71_table},
};

}  // namespace discrete
}  // namespace

std::span<const material_type_entry> lsdyna_discrete_types() { return discrete::entries; }

}  // namespace hf::solver
