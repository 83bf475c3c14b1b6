// The DYNA3D equations of state, forms 1 to 11: one parameter table a form,
// its parameters in property words 71 to 113 of the material, its title in
// the equation-of-state heading table. Forms 10 and 11 (pore collapse) read
// their virgin and crushed curves into ws_slot::eos_curves.
#include "solver/dyna3d/dyna3d_material_types.h"
#include "solver/lsdyna/lsdyna_material_types.h"
#include "solver/parameters/parameter_rows.h"

namespace hf::solver {
namespace {

constexpr std::array<parameter_row, 9> dyna3d_linear_polynomial_rows = {
    value("c0", " Pressure Constant:", 71),
    value("c1", " Linear Compression Coefficient:", 72),
    value("c2", " Quadratic Compression Coefficient:", 73),
    value("c3", " Cubic Compression Coefficient:", 74),
    value("c4", " First Energy Coefficient:", 75),
    value("c5", " Second Energy Coefficient:", 76),
    value("c6", " Third Energy Coefficient:", 77),
    value("e0", " Initial Internal Energy:", 78),
    value("v0", " Initial Relative Volume:", 79),
};

constexpr auto dyna3d_energy_deposition_rows = joined(
    dyna3d_linear_polynomial_rows, std::array<parameter_row, 1>{value("lc", " Energy Deposition Load Curve:", 80)});

constexpr parameter_row dyna3d_jwl_rows[] = {
    value("a", " A:", 71),
    value("b", " B:", 72),
    value("r1", " R1:", 73),
    value("r2", " R2:", 74),
    value(keyword_set("omega", "omeg"), " Omega:", 75),
    value("e0", " Initial Internal Energy:", 76),
    value("v0", " Initial Relative Volume:", 77),
};

constexpr parameter_row dyna3d_sack_rows[] = {
    value("a1", " A1:", 71), value("a2", " A2:", 72), value("a3", " A3:", 73),
    value("b1", " B1:", 74), value("b2", " B2:", 75),
    value("e0", " Initial Internal Energy:", 76),
    value("v0", " Initial Relative Volume:", 77),
};

constexpr parameter_row dyna3d_gruneisen_rows[] = {
    value("vci", " Velocity Curve Intercept:", 71),
    value("s1", " First Slope Coefficient:", 72),
    value("s2", " Second Slope Coefficient:", 73),
    value("s3", " Third Slope Coefficient:", 74),
    value(keyword_set("gamma", "gamm"), " Gamma:", 75),
    value("sa", " First Order Volume Correction Coefficient:", 76),
    value("e0", " Initial Internal Energy:", 77),
    value("v0", " Initial Relative Volume:", 78),
};

// Coefficient aij goes to word 71 + 4 (i - 1) + j.
constexpr parameter_row dyna3d_polynomial_ratio_rows[] = {
    value("a10", " A10:", 71), value("a11", " A11:", 72), value("a12", " A12:", 73), value("a13", " A13:", 74),
    value("a20", " A20:", 75), value("a21", " A21:", 76), value("a22", " A22:", 77), value("a23", " A23:", 78),
    value("a30", " A30:", 79), value("a31", " A31:", 80), value("a32", " A32:", 81), value("a33", " A33:", 82),
    value("a40", " A40:", 83), value("a41", " A41:", 84), value("a42", " A42:", 85), value("a43", " A43:", 86),
    value("a50", " A50:", 87), value("a51", " A51:", 88), value("a52", " A52:", 89), value("a53", " A53:", 90),
    value("a60", " A60:", 91), value("a61", " A61:", 92), value("a62", " A62:", 93), value("a63", " A63:", 94),
    value("a70", " A70:", 95), value("a71", " A71:", 96), value("a72", " A72:", 97), value("a73", " A73:", 98),
    value(keyword_set("alpha", "alph"), " Alpha:", 99),
    value("beta", " Beta:", 100),
    value("a14", " A14:", 101),
    value("a24", " A24:", 102),
    value("e0", " Initial Internal Energy:", 103),
    value("v0", " Initial Relative Volume:", 104),
};

constexpr parameter_row dyna3d_ignition_growth_rows[] = {
    value("ap", " Ap:", 71),
    value("bp", " Bp:", 72),
    value("r1p", " R1p:", 73),
    value("r2p", " R2p:", 74),
    value("g", " Second  Ignition Coeffient, G:", 75),
    value("wpcp", " WpCp:", 79),
    value("ae", " Ae:", 80),
    value("be", " Be:", 81),
    value("wece", " WeCe:", 82),
    value("r1e", " R1e:", 83),
    value("r2e", " R2e:", 87),
    value(keyword_set("fcrit", "fcri"), " Critical Friction Reacted:", 88),
    value("i", " First Ignition Coefficient, I:", 89),
    value("h", " Growth Coefficient, H:", 90),
    value("z", " Pressure Exponent, z:", 91),
    value("x", " x:", 95),
    value("y", " Reacted Fraction Exponent, y:", 96),
    value("cp", " Heat Capacity Of Reaction Products:", 97),
    value("ce", " Heat Capacity Of Unreacted HE:", 98),
    value("m", " Product Compression Exponent, m:", 103),
    value(keyword_set("eo", "e0"), " Initial Energy Of HE Per Unit Volume:", 104),
    value(keyword_set("to", "t0"), " Initial Temperature (Kelvin):", 105),
};

// The tabulated forms: lists of up to ten values; a list that ends badly or
// runs long is reported and the reader goes on.
constexpr std::array<parameter_row, 3> dyna3d_tabulated_lists = {
    list("eps", "Volumetric Strain", 71, 10).list_errors_go_on(),
    list("pc", "C", 81, 10).list_errors_go_on(),
    list("t", "Temperature", 91, 10).list_errors_go_on(),
};

constexpr auto dyna3d_compaction_rows = joined(dyna3d_tabulated_lists, std::array<parameter_row, 4>{
    list("ku", "Unloading Bulk Modulus", 101, 10).list_errors_go_on(),
    value(keyword_set("gamma", "gamm"), " Gamma:", 111),
    value("e0", " Initial Internal Energy:", 112),
    value("v0", " Initial Relative Volume:", 113),
});

constexpr auto dyna3d_tabulated_rows = joined(dyna3d_tabulated_lists, std::array<parameter_row, 3>{
    value(keyword_set("gamma", "gamm"), " Gamma:", 101),
    value("e0", " Initial Internal Energy:", 102),
    value("v0", " Initial Relative Volume:", 103),
});

// Words 71 and 72 take the pair counts of the two curves, 77 and 78 their
// places in ws_slot::eos_curves.
constexpr parameter_row dyna3d_pore_collapse_rows[] = {
    value("mu1", " Excess Compression Before Collapse:", 73),
    value("mu2", " Virgin And Crushed Curve Intersection:", 74),
    value("e0", " Initial Internal Energy:", 75),
    value("mu0", " Initial Excess Compression:", 76),
    eos_inline_curve("virgin", 71, 77),
    eos_inline_curve("crushed", 72, 78),
};

constexpr parameter_table dyna3d_eos_table(std::string_view heading, std::span<const parameter_row> rows) {
  parameter_table t;
  t.heading = heading;
  t.headings = heading_table::eos;
  t.rows = rows;
  return t;
}

constexpr parameter_table dyna3d_eos_tables[] = {
    dyna3d_eos_table("equation of state form 1  (Linear Polynomial)", dyna3d_linear_polynomial_rows),
    dyna3d_eos_table("equation of state form 2 (JWL High Explosive)", dyna3d_jwl_rows),
    dyna3d_eos_table("equation of state form 3 (Sack)", dyna3d_sack_rows),
    dyna3d_eos_table("equation of state form 4 (Gruneisen)", dyna3d_gruneisen_rows),
    dyna3d_eos_table("equation of state form 5  (Ratio Of Polynomials)", dyna3d_polynomial_ratio_rows),
    dyna3d_eos_table("equation of state form 1  (Linear Polynomial With Energy Deposition)",
                     dyna3d_energy_deposition_rows),
    dyna3d_eos_table("equation of state form 7 (Ignition And Growth Of Reaction In High Explosive)",
                     dyna3d_ignition_growth_rows),
    dyna3d_eos_table("equation of state form 8 (Tabulated With Compaction)", dyna3d_compaction_rows),
    dyna3d_eos_table("equation of state form 9 (Tabulated)", dyna3d_tabulated_rows),
    dyna3d_eos_table("equation of state form 11 (Pore Collapse)", dyna3d_pore_collapse_rows),
};

}  // namespace

const parameter_table* find_dyna3d_eos_form(int32_t form) {
  if (form >= 2 && form <= 9) return &dyna3d_eos_tables[form - 1];
  if (form == 10 || form == 11) return &dyna3d_eos_tables[9];
  return &dyna3d_eos_tables[0];
}

}  // namespace hf::solver
