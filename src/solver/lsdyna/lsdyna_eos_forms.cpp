// The LS-DYNA3D equations of state, forms 1 to 11: one parameter table a
// form, its parameters in property words 71 to 116 of the material that owns
// the equation of state. Forms 8 and 9 take tabulated lists with their point
// count in word 171; form 11 takes load curves or curves given inline, whose
// pairs go to ws_slot::eos_curves.
#include <array>
#include <bit>
#include <cstddef>
#include <string>
#include <vector>

#include "run/input/number_readers.h"
#include "run/text/text_utilities.h"
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {

constexpr std::array<parameter_row, 9> eos_linear_polynomial_rows = {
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

constexpr auto eos_energy_deposition_rows = joined(
    eos_linear_polynomial_rows, std::array<parameter_row, 1>{value("lc", " Energy Deposition Load Curve:", 80)});

constexpr parameter_row eos_jwl_rows[] = {
    value("a", " A:", 71),
    value("b", " B:", 72),
    value("r1", " R1:", 73),
    value("r2", " R2:", 74),
    value(keyword_set("omeg", "omega"), " Omega:", 75),
    value("e0", " Initial Internal Energy:", 76),
    value("v0", " Initial Relative Volume:", 77),
};

constexpr parameter_row eos_sack_rows[] = {
    value("a1", " A1:", 71),
    value("a2", " A2:", 72),
    value("a3", " A3:", 73),
    value("b1", " B1:", 74),
    value("b2", " B2:", 75),
    value("e0", " Initial Internal Energy:", 76),
    value("v0", " Initial Relative Volume:", 77),
};

constexpr parameter_row eos_gruneisen_rows[] = {
    value("vci", " Velocity Curve Intercept:", 71),
    value("s1", " First Slope Coefficient:", 72),
    value("s2", " Second Slope Coefficient:", 73),
    value("s3", " Third Slope Coefficient:", 74),
    value(keyword_set("gamm", "gamma"), " Gamma:", 75),
    value("sa", " First Order Volume Correction Coefficient:", 76),
    value("e0", " Initial Internal Energy:", 77),
    value("v0", " Initial Relative Volume:", 78),
};

// Coefficient aij goes to word 71 + 4 (i - 1) + j.
constexpr parameter_row eos_polynomial_ratio_rows[] = {
    value("a10", " A10:", 71), value("a11", " A11:", 72), value("a12", " A12:", 73), value("a13", " A13:", 74),
    value("a20", " A20:", 75), value("a21", " A21:", 76), value("a22", " A22:", 77), value("a23", " A23:", 78),
    value("a30", " A30:", 79), value("a31", " A31:", 80), value("a32", " A32:", 81), value("a33", " A33:", 82),
    value("a40", " A40:", 83), value("a41", " A41:", 84), value("a42", " A42:", 85), value("a43", " A43:", 86),
    value("a50", " A50:", 87), value("a51", " A51:", 88), value("a52", " A52:", 89), value("a53", " A53:", 90),
    value("a60", " A60:", 91), value("a61", " A61:", 92), value("a62", " A62:", 93), value("a63", " A63:", 94),
    value("a70", " A70:", 95), value("a71", " A71:", 96), value("a72", " A72:", 97), value("a73", " A73:", 98),
    value(keyword_set("alph", "alpha"), " Alpha:", 99),
    value("beta", " Beta:", 100),
    value("a14", " A14:", 101),
    value("a24", " A24:", 102),
    value("e0", " Initial Internal Energy:", 103),
    value("v0", " Initial Relative Volume:", 104),
};

// Placed by eight-word cards from words 71, 79, 87, 95 and 103.
constexpr parameter_row eos_ignition_growth_rows[] = {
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
    value(keyword_set("fcri", "fcrit"), " Critical Friction Reacted:", 88),
    value("i", " First Ignition Coefficient, I:", 89),
    value("h", " Growth Coefficient, H:", 90),
    value("z", " Pressure Exponent, z:", 91),
    value("x", " x:", 95),
    value("y", " Reacted Fraction Exponent, y:", 96),
    value("cp", " Heat Capacity Of Reaction Products:", 97),
    value("ce", " Heat Capacity Of Unreacted HE:", 98),
    value("m", " Product Compression Exponent, m:", 103),
    value(keyword_set("e0", "eo"), " Initial Energy Of HE Per Unit Volume:", 104),
    value(keyword_set("t0", "to"), " Initial Temperature (Kelvin):", 105),
};

// The tabulated curves: up to ten points a list, the longest count in word
// 171; a list ended by another word or too long keeps its values and counts.
constexpr std::array<parameter_row, 3> eos_tabulated_lists = {
    list("eps", "Volumetric Strain", 71, 10).counted().list_errors_go_on(),
    list("pc", "C", 81, 10).counted().list_errors_go_on(),
    list("t", "Temperature", 91, 10).counted().list_errors_go_on(),
};

constexpr auto eos_compaction_rows = joined(eos_tabulated_lists, std::array<parameter_row, 4>{
    list("ku", "Unloading Bulk Modulus", 101, 10).counted().list_errors_go_on(),
    value(keyword_set("gamm", "gamma"), " Gamma:", 111),
    value("e0", " Initial Internal Energy:", 112),
    value("v0", " Initial Relative Volume:", 113),
});

constexpr auto eos_tabulated_rows = joined(eos_tabulated_lists, std::array<parameter_row, 3>{
    value(keyword_set("gamm", "gamma"), " Gamma:", 101),
    value("e0", " Initial Internal Energy:", 102),
    value("v0", " Initial Relative Volume:", 103),
});

constexpr preset eos_tabulated_presets[] = {preset_real(run::material_eos_points_word, 0.0f)};

// Placed by eight-word cards from words 71, 79, 87, 95, 103 and 111.
constexpr parameter_row eos_deflagration_rows[] = {
    value("a", " a:", 71),         value("b", " b:", 72),         value("xp1", " xp1:", 73),
    value("xp2", " xp2:", 74),     value("frer", " frer:", 75),   value("g", " g:", 79),
    value("r1", " r1:", 80),       value("r2", " r2:", 81),       value("r3", " r3:", 82),
    value("r5", " r5:", 83),       value("r6", " r6:", 87),       value("fmxig", " fmxig:", 88),
    value("freq", " freq:", 89),   value("grow1", " grow1:", 90), value("em", " em:", 91),
    value("ar1", " ar1:", 95),     value("es1", " es1:", 96),     value("cvp", " cvp:", 97),
    value("cvr", " cvr:", 98),     value("eetal", " eetal:", 99), value("ccrit", " ccrit:", 103),
    value("enq", " enq:", 104),    value("tmp0", " tmp0:", 105),  value("grow2", " grow2:", 111),
    value("ar2", " ar2:", 112),    value("es2", " es2:", 113),    value("en", " en:", 114),
    value("fmxgr", " fmxgr:", 115), value("fmngr", " fmngr:", 116),
};

// Words 71 and 72 hold a load curve number negated, or the pair count of an
// inline curve; words 77 and 78 the inline curves' places.
constexpr parameter_row eos_pore_collapse_rows[] = {
    value("lcvir", " Virgin load curve number:", 71).with_form(value_form::negated_integer),
    value("lccru", " Completely crushed load curve number:", 72).with_form(value_form::negated_integer),
    value("mu1", " Excess Compression Before Collapse:", 73),
    value("mu2", " Virgin And Crushed Curve Intersection:", 74),
    value("e0", " Initial Internal Energy:", 75),
    value("mu0", " Initial Excess Compression:", 76),
    eos_inline_curve("virgin", 71, 77),
    eos_inline_curve("crushed", 72, 78),
};

constexpr parameter_table eos_form_table(std::string_view heading, std::span<const parameter_row> rows) {
  parameter_table t;
  t.heading = heading;
  t.rule = keyword_rule::shared_keyword;
  t.headings = heading_table::eos;
  t.rows = rows;
  return t;
}

constexpr parameter_table eos_tabulated_table(std::string_view heading, std::span<const parameter_row> rows) {
  parameter_table t = eos_form_table(heading, rows);
  t.presets = eos_tabulated_presets;
  t.count_word = run::material_eos_points_word;
  return t;
}

constexpr parameter_table eos_form_1 =
    eos_form_table("equation of state form 1  (Linear Polynomial)", eos_linear_polynomial_rows);
constexpr parameter_table eos_form_2 = eos_form_table("equation of state form 2 (JWL High Explosive)", eos_jwl_rows);
constexpr parameter_table eos_form_3 = eos_form_table("equation of state form 3 (Sack)", eos_sack_rows);
constexpr parameter_table eos_form_4 = eos_form_table("equation of state form 4 (Gruneisen)", eos_gruneisen_rows);
constexpr parameter_table eos_form_5 =
    eos_form_table("equation of state form 5  (Ratio Of Polynomials)", eos_polynomial_ratio_rows);
constexpr parameter_table eos_form_6 = eos_form_table(
    "equation of state form 6  (Linear Polynomial With Energy Deposition)", eos_energy_deposition_rows);
constexpr parameter_table eos_form_7 = eos_form_table(
    "equation of state form 7 (Ignition And Growth Of Reaction In High Explosive)", eos_ignition_growth_rows);
constexpr parameter_table eos_form_8 =
    eos_tabulated_table("equation of state form 8 (Tabulated With Compaction)", eos_compaction_rows);
constexpr parameter_table eos_form_9 = eos_tabulated_table("equation of state form 9 (Tabulated)", eos_tabulated_rows);
constexpr parameter_table eos_form_10 =
    eos_form_table("equation of state form 10 (Propellant Deflagration)", eos_deflagration_rows);
constexpr parameter_table eos_form_11 =
    eos_form_table("equation of state form 11 (Pore Collapse)", eos_pore_collapse_rows);

constexpr material_type_entry eos_form_entries[] = {
    {1, &eos_form_1}, {2, &eos_form_2}, {3, &eos_form_3}, {4, &eos_form_4},   {5, &eos_form_5},   {6, &eos_form_6},
    {7, &eos_form_7}, {8, &eos_form_8}, {9, &eos_form_9}, {10, &eos_form_10}, {11, &eos_form_11},
};

}  // namespace

// virgin | crushed  x1 p1  x2 p2 ... ;
//
// An inline curve of (excess compression, pressure) pairs, gathered until
// ";" and then appended to ws_slot::eos_curves. Row words: {count word,
// position word}: the count word takes the pair count, the position word the
// length of ws_slot::eos_curves before the pairs. A terminator other than
// ";", or an abandoned read, ends the reader with nothing appended.
row_outcome read_inline_eos_curve(material_reader_context& ctx, const parameter_row& row, reader_state&) {
  std::vector<float> pairs;
  for (;;) {
    std::string terminator;
    const run::list_end end = run::read_list_end(ctx.rc.io, " Excess Compression:", terminator);
    if (end == run::list_end::failed) return row_outcome::end_reader;
    if (end == run::list_end::bad_terminator) {
      report_reader_error(ctx, " error - " + run::pad_right(terminator, 8) + " illegal list terminator");
      return row_outcome::end_reader;
    }
    if (end == run::list_end::ended) break;
    float compression = 0;
    float pressure = 0;
    int32_t integer = 0;
    if (!read_reader_number(ctx, " Excess Compression:", compression, integer)) return row_outcome::end_reader;
    if (!read_reader_number(ctx, " Pressure:", pressure, integer)) return row_outcome::end_reader;
    pairs.push_back(compression);
    pairs.push_back(pressure);
  }

  run::work_space& ws = ctx.rc.ws;
  const int32_t start = ws.get_ws_array_length(run::ws_slot::eos_curves);
  const auto words = static_cast<int64_t>(pairs.size());
  if (words > 0) {
    if (!ws.change_ws_array_length(run::ws_slot::eos_curves, words)) return row_outcome::end_reader;
    const std::span<int32_t> curves = ws.array(run::ws_slot::eos_curves);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      curves[static_cast<std::size_t>(start) + i] = std::bit_cast<int32_t>(pairs[i]);
    }
  }
  run::material_record_view record = material_record(ctx);
  record.set_real(row.words[0], static_cast<float>(pairs.size() / 2));
  record.set_real(row.words[1], static_cast<float>(start));
  return row_outcome::next_keyword;
}

std::span<const material_type_entry> lsdyna_eos_forms() { return eos_form_entries; }

}  // namespace hf::solver
