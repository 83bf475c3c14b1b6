// The equation-of-state forms that DYNA3D and LS-DYNA3D both read: forms 1
// to 9 and the rows of the pore-collapse form, their parameters in property
// words 71 to 113 of the material that owns the equation of state. One set
// of tables a solver; an eos_dialect holds what differs between the two.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "run/work_space/material_records.h"
#include "solver/dyna_family/keyword_spellings.h"
#include "solver/parameters/parameter_rows.h"

namespace hf::solver {

// What tells one solver's forms from the other's.
struct eos_dialect {
  spelling_order spelling = spelling_order::as_listed;
  // The tabulated lists (forms 8 and 9) count their points, the longest
  // count in word 171, cleared on entry.
  bool counts_tabulated_points = false;
  // The form number that the title of form 6 gives.
  int energy_deposition_title_form = 6;
};

inline constexpr eos_dialect dyna3d_eos_dialect{spelling_order::as_listed, false, 1};
inline constexpr eos_dialect lsdyna_eos_dialect{spelling_order::swapped, true, 6};

// virgin | crushed  x1 p1  x2 p2 ... ;  (eos_inline_curve.cpp)
// Pairs of (excess compression, pressure) gathered until ";", then appended
// to ws_slot::eos_curves; row words {count word, position word}. A
// terminator other than ";", or an abandoned read, ends the reader with
// nothing appended.
row_outcome read_inline_eos_curve(material_reader_context& ctx, const parameter_row& row, reader_state& state);
constexpr parameter_row eos_inline_curve(std::string_view keyword, int count_word, int position_word) {
  parameter_row r = handled(keyword, read_inline_eos_curve);
  r.words = {static_cast<int16_t>(count_word), static_cast<int16_t>(position_word)};
  return r;
}

template <eos_dialect d>
struct eos_form_tables {
  static constexpr spelling_order order = d.spelling;

  static constexpr std::array<parameter_row, 9> linear_polynomial_rows = {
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

  static constexpr auto energy_deposition_rows = joined(
      linear_polynomial_rows, std::array<parameter_row, 1>{value("lc", " Energy Deposition Load Curve:", 80)});

  static constexpr auto jwl_rows = std::to_array<parameter_row>({
      value("a", " A:", 71),
      value("b", " B:", 72),
      value("r1", " R1:", 73),
      value("r2", " R2:", 74),
      value(spelled(order, "omega", "omeg"), " Omega:", 75),
      value("e0", " Initial Internal Energy:", 76),
      value("v0", " Initial Relative Volume:", 77),
  });

  static constexpr auto sack_rows = std::to_array<parameter_row>({
      value("a1", " A1:", 71), value("a2", " A2:", 72), value("a3", " A3:", 73),
      value("b1", " B1:", 74), value("b2", " B2:", 75),
      value("e0", " Initial Internal Energy:", 76),
      value("v0", " Initial Relative Volume:", 77),
  });

  static constexpr auto gruneisen_rows = std::to_array<parameter_row>({
      value("vci", " Velocity Curve Intercept:", 71),
      value("s1", " First Slope Coefficient:", 72),
      value("s2", " Second Slope Coefficient:", 73),
      value("s3", " Third Slope Coefficient:", 74),
      value(spelled(order, "gamma", "gamm"), " Gamma:", 75),
      value("sa", " First Order Volume Correction Coefficient:", 76),
      value("e0", " Initial Internal Energy:", 77),
      value("v0", " Initial Relative Volume:", 78),
  });

  // Coefficient aij goes to word 71 + 4 (i - 1) + j.
  static constexpr auto polynomial_ratio_rows = std::to_array<parameter_row>({
      value("a10", " A10:", 71), value("a11", " A11:", 72), value("a12", " A12:", 73), value("a13", " A13:", 74),
      value("a20", " A20:", 75), value("a21", " A21:", 76), value("a22", " A22:", 77), value("a23", " A23:", 78),
      value("a30", " A30:", 79), value("a31", " A31:", 80), value("a32", " A32:", 81), value("a33", " A33:", 82),
      value("a40", " A40:", 83), value("a41", " A41:", 84), value("a42", " A42:", 85), value("a43", " A43:", 86),
      value("a50", " A50:", 87), value("a51", " A51:", 88), value("a52", " A52:", 89), value("a53", " A53:", 90),
      value("a60", " A60:", 91), value("a61", " A61:", 92), value("a62", " A62:", 93), value("a63", " A63:", 94),
      value("a70", " A70:", 95), value("a71", " A71:", 96), value("a72", " A72:", 97), value("a73", " A73:", 98),
      value(spelled(order, "alpha", "alph"), " Alpha:", 99),
      value("beta", " Beta:", 100),
      value("a14", " A14:", 101),
      value("a24", " A24:", 102),
      value("e0", " Initial Internal Energy:", 103),
      value("v0", " Initial Relative Volume:", 104),
  });

  // Placed by eight-word cards from words 71, 79, 87, 95 and 103.
  static constexpr auto ignition_growth_rows = std::to_array<parameter_row>({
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
      value(spelled(order, "fcrit", "fcri"), " Critical Friction Reacted:", 88),
      value("i", " First Ignition Coefficient, I:", 89),
      value("h", " Growth Coefficient, H:", 90),
      value("z", " Pressure Exponent, z:", 91),
      value("x", " x:", 95),
      value("y", " Reacted Fraction Exponent, y:", 96),
      value("cp", " Heat Capacity Of Reaction Products:", 97),
      value("ce", " Heat Capacity Of Unreacted HE:", 98),
      value("m", " Product Compression Exponent, m:", 103),
      value(spelled(order, "eo", "e0"), " Initial Energy Of HE Per Unit Volume:", 104),
      value(spelled(order, "to", "t0"), " Initial Temperature (Kelvin):", 105),
  });

  // The tabulated curves: up to ten points a list; a list ended by another
  // word or too long is reported, keeps its values and the reader goes on.
  static constexpr parameter_row tabulated_list(std::string_view keyword, std::string_view name, int first_word) {
    const parameter_row r = list(keyword, name, first_word, 10).list_errors_go_on();
    return d.counts_tabulated_points ? r.counted() : r;
  }

  static constexpr std::array<parameter_row, 3> tabulated_lists = {
      tabulated_list("eps", "Volumetric Strain", 71),
      tabulated_list("pc", "C", 81),
      tabulated_list("t", "Temperature", 91),
  };

  static constexpr auto compaction_rows = joined(tabulated_lists, std::array<parameter_row, 4>{
      tabulated_list("ku", "Unloading Bulk Modulus", 101),
      value(spelled(order, "gamma", "gamm"), " Gamma:", 111),
      value("e0", " Initial Internal Energy:", 112),
      value("v0", " Initial Relative Volume:", 113),
  });

  static constexpr auto tabulated_rows = joined(tabulated_lists, std::array<parameter_row, 3>{
      value(spelled(order, "gamma", "gamm"), " Gamma:", 101),
      value("e0", " Initial Internal Energy:", 102),
      value("v0", " Initial Relative Volume:", 103),
  });

  // The pore-collapse rows after the load curves a solver may take first:
  // words 71 and 72 take the pair counts of inline curves, 77 and 78 their
  // places in ws_slot::eos_curves.
  static constexpr std::array<parameter_row, 6> pore_collapse_rows = {
      value("mu1", " Excess Compression Before Collapse:", 73),
      value("mu2", " Virgin And Crushed Curve Intersection:", 74),
      value("e0", " Initial Internal Energy:", 75),
      value("mu0", " Initial Excess Compression:", 76),
      eos_inline_curve("virgin", 71, 77),
      eos_inline_curve("crushed", 72, 78),
  };

  static constexpr preset tabulated_presets[] = {preset_real(run::material_eos_points_word, 0.0f)};

  static constexpr parameter_table table(std::string_view heading, std::span<const parameter_row> rows) {
    parameter_table t;
    t.heading = heading;
    t.headings = heading_table::eos;
    t.rows = rows;
    return t;
  }
  static constexpr parameter_table tabulated_table(std::string_view heading, std::span<const parameter_row> rows) {
    parameter_table t = table(heading, rows);
    if (d.counts_tabulated_points) {
      t.presets = tabulated_presets;
      t.count_word = run::material_eos_points_word;
    }
    return t;
  }

  static constexpr std::string_view energy_deposition_title =
      d.energy_deposition_title_form == 1 ? "equation of state form 1  (Linear Polynomial With Energy Deposition)"
                                          : "equation of state form 6  (Linear Polynomial With Energy Deposition)";
  static constexpr std::string_view pore_collapse_title = "equation of state form 11 (Pore Collapse)";

  // Forms 1 to 9, form n at [n - 1].
  static constexpr std::array<parameter_table, 9> forms = {
      table("equation of state form 1  (Linear Polynomial)", linear_polynomial_rows),
      table("equation of state form 2 (JWL High Explosive)", jwl_rows),
      table("equation of state form 3 (Sack)", sack_rows),
      table("equation of state form 4 (Gruneisen)", gruneisen_rows),
      table("equation of state form 5  (Ratio Of Polynomials)", polynomial_ratio_rows),
      table(energy_deposition_title, energy_deposition_rows),
      table("equation of state form 7 (Ignition And Growth Of Reaction In High Explosive)", ignition_growth_rows),
      tabulated_table("equation of state form 8 (Tabulated With Compaction)", compaction_rows),
      tabulated_table("equation of state form 9 (Tabulated)", tabulated_rows),
  };
};

}  // namespace hf::solver
