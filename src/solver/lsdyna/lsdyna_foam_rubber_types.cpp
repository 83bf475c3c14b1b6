// The LS-DYNA3D rubber and foam types: slightly compressible rubber with its
// specimen (31), Blatz-Ko foam (38), closed cell polyurethane foam (53),
// urethane foam (57), the Ove Arup viscous foam (62), crushable foam (63) and
// the Bilkhu/Dubois foam (75).
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {
// The library builds as a unity build: this file's names live apart.
namespace foam_rubber {

// The constants fill the first two cards, the exit flag stands alone on the
// third, the strain range on the fourth and the specimen on the fifth.
constexpr parameter_row type_31_rows[] = {
    value("pr", " Poisson's ratio:", 21),
    value("c100", " C100:", 22),
    value("c200", " C200:", 23),
    value("c300", " C300:", 24),
    value("c400", " C400:", 25),
    value("c110", " C110:", 29),
    value("c210", " C210:", 30),
    value("c010", " C010:", 31),
    value("c020", " C020:", 32),
    value("exct", " exit/continue flag:", 37).integer().checked(option_between(0, 1)),
    value("mxst", " maximum strain:", 45),
    value("mnst", " minimum strain:", 46),
    value("spgg", " specimen guage length:", 53),
    value("spwd", " specimen width:", 54),
    value("sptk", " specimen thickness:", 55),
    value("ldgl", " load curve:", 56),
};

constexpr parameter_row type_38_rows[] = {
    value("sm", " shear modulus:", 21),
};

constexpr parameter_row type_53_rows[] = {
    value("e", " Young's modulus:", 21),   value("ca", " Value of A:", 22),
    value("cb", " Value of B:", 23),       value("cc", " Value of C:", 24),
    value("p0", " pressure:", 25),         value("phi", " ratio of densities:", 26),
    value("g0", " volumetric strain:", 27),
};

// `beta` is the decay constant here, one value and no material angle.
constexpr parameter_row type_57_rows[] = {
    value("e", " Young's modulus:", 21),
    value("ldns", " load curve:", 22),
    value("tcut", " cut-off stress:", 23),
    value("hunl", "  unloading factor:", 24),
    value("beta", " decay constant:", 25),
    value("vc", " viscous coefficient:", 26),
    value("sf", " shape factor:", 27),
    value("fopt", " failure option:", 28).integer().checked(option_between(0, 1)),
    value("kflg", " viscosity activation flag:", 29).integer().checked(option_between(0, 1)),
    value("oe", " Young's modulus:", 30),
    value("obeta", " decay constant:", 31),
    value("sc", " stiffness coefficient:", 37),
};

constexpr parameter_row type_62_rows[] = {
    value("e1", " Young's modulus:", 21),    value("n1", " exponent:", 22),
    value("v2", " viscous coefficient:", 23), value("e2", " elastic modulus:", 24),
    value("n2", " exponent:", 25),           value("pr", " Poisson's ratio:", 29),
};

constexpr parameter_row type_63_rows[] = {
    value("e", " Young's modulus:", 21),    value("pr", " Poisson's ratio:", 22),
    value("ldyv", " load curve:", 23),      value("tcut", " cut-off stress:", 24),
    value("visc", " viscous coefficient:", 25),
};

constexpr parameter_row type_75_rows[] = {
    value("e", " Young's modulus:", 21),    value("ld1", " load curve:", 22),
    value("ld2", " load curve:", 23),       value("visc", " viscous coefficient:", 24),
    value("pcut", " pressure cutoff:", 25),
};

constexpr parameter_table type_31_table{
    .heading = "Slightly Compressible Rubber Model", .rule = keyword_rule::own_keyword, .rows = type_31_rows};
constexpr parameter_table type_38_table{
    .heading = "Blatz-Ko Compressible Foam", .rule = keyword_rule::own_keyword, .rows = type_38_rows};
constexpr parameter_table type_53_table{
    .heading = "Low Density Closed Cell Polyurethane Foam", .rule = keyword_rule::own_keyword, .rows = type_53_rows};
constexpr parameter_table type_57_table{
    .heading = "Low Density Urethane Foam", .rule = keyword_rule::own_keyword, .rows = type_57_rows};
constexpr parameter_table type_62_table{
    .heading = "Viscous Foam, Ove Arup & Partners Model", .rule = keyword_rule::own_keyword, .rows = type_62_rows};
constexpr parameter_table type_63_table{
    .heading = "Crushable Foam", .rule = keyword_rule::own_keyword, .rows = type_63_rows};
constexpr parameter_table type_75_table{
    .heading = "Bilkhu/Dubois Foam Model", .rule = keyword_rule::own_keyword, .rows = type_75_rows};

constexpr material_type_entry entries[] = {
    {31, &type_31_table}, {38, &type_38_table}, {53, &type_53_table}, {57, &type_57_table},
    {62, &type_62_table}, {63, &type_63_table}, {75, &type_75_table},
};

}  // namespace foam_rubber
}  // namespace

std::span<const material_type_entry> lsdyna_foam_rubber_types() { return foam_rubber::entries; }

}  // namespace hf::solver
