// The PATRAN material command: "patmats" defines material n of a PATRAN
// type (1 to 7) and its parameters by keyword up to ";" or "endmat". The
// record is cleared to 0 first (the merge phase's display word stays), so a
// material given again keeps nothing of its earlier definition.
//
// Header word 7: the type. Property words (REAL):
//   1 tref   2 rho   6 ge   7 cp   8 the type   9-14 a11 a12 a13 a22 a23 a33
//   15-20 k11 k12 k13 k22 k23 k33   27-29 E1-E3   30-32 nu12 nu23 nu31
//   33-35 G12 G23 G31   37-57 the compliance (type 6) or stiffness (type 7)
//   matrix: 37-42 = 11 12 13 22 23 33, 43-48 = 44 45 46 55 56 66,
//   49-57 = 14 15 16 24 25 26 34 35 36   79-81 st sc ss   82 emis
#include <array>
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "solver/material_readers.h"
#include "solver/parameters/property_rows.h"

namespace hf::solver {
namespace {

// An initializer longer than n does not compile, but a shorter one does and leaves empty prompts
// at the end; in pat_words the missing entries become word 0.
template <std::size_t n>
using pat_prompts = std::array<std::string_view, n>;
template <std::size_t n>
using pat_words = std::array<int16_t, n>;

// The type is kept here as a REAL besides the integer in the header.
constexpr int patran_type_word = 8;

// e and g of type 1: the value into its word and its two copies; after
// either, when neither the last E nor the last G is above 0, the message.
property_outcome read_patran_modulus(property_context& ctx, const property_row& row) {
  // Gets its target from handler_word: 27 fills words 27 to 29 with E, 33 fills words 33 to 35
  // with G.
  float v = 0;
  int32_t integer = 0;
  if (run::read_number(ctx.rc.io, row.prompts[0], v, integer) != 0) return property_outcome::abandoned;
  const int w = row.handler_word;
  for (int k = 0; k < 3; ++k) set_record_real(ctx, w + k, v);
  ctx.kept[w == 27 ? 0 : 1] = v;
  // Both start at 1.0, so e = 0 alone gives no message, while a following g = 0 does. The negated
  // form makes a NaN count as not positive. The values stay stored and the row is still done, so a
  // later keyword can give another modulus.
  if (!(ctx.kept[0] > 0.0f) && !(ctx.kept[1] > 0.0f)) {
    run::report_input_error(ctx.rc.io, " error - One of E or G must be positive");
  }
  return property_outcome::done;
}

constexpr pat_prompts<1> pat_youngs{" Youngs Modulus:"}, pat_shear{" Shear Modulus:"}, pat_poisson{" Poissons Ratio:"};
constexpr pat_prompts<1> pat_density{" Mass density:"}, pat_expansion{" Thermal expansion coefficient:"};
constexpr pat_prompts<1> pat_reference{" Thermal expansion reference temperature:"};
constexpr pat_prompts<1> pat_damping{" Structural element damping coefficient:"};
constexpr pat_prompts<1> pat_tension{" stress limits for tension:"}, pat_compression{" stress limits for compression:"};
constexpr pat_prompts<1> pat_shear_limit{" stress limits for shear:"};
constexpr pat_prompts<2> pat_moduli_2{" Youngs Moduli (2):", " e22:"};
constexpr pat_prompts<3> pat_expansion_2{" Thermal expansion coefficients (3):", " a12:", " a22:"};
constexpr pat_prompts<3> pat_moduli_3{" Youngs Moduli (3):", " e22:", " e33:"};
constexpr pat_prompts<3> pat_ratios_3{" Poissons Ratios (3):", " nu23:", " nu31:"};
constexpr pat_prompts<3> pat_shear_3{" Shear Moduli (3):", " g23:", " g31:"};
constexpr pat_prompts<3> pat_expansion_3{" Thermal expansion coefficients (3):", " a22:", " a33:"};
constexpr pat_prompts<1> pat_conductivity{" Thermal conductivity:"}, pat_capacity{" Thermal capacity:"};
constexpr pat_prompts<1> pat_emissivity{" Emissivity:"};
constexpr pat_prompts<6> pat_conductivities{" Thermal conductivities (6):", " k12:", " k13:", " k22:", " k23:", " k33:"};
constexpr pat_prompts<6> pat_expansion_6{" Thermal expansion coefficients:", " a12:", " a13:", " a22:", " a23:", " a33:"};
// The prompts go through the upper triangle row by row, 11 to 16, then 22 to 26 and so on. This
// order must match pat_matrix_words entry by entry.
constexpr pat_prompts<21> pat_compliance{" s11:", " s12:", " s13:", " s14:", " s15:", " s16:", " s22:",
                                         " s23:", " s24:", " s25:", " s26:", " s33:", " s34:", " s35:",
                                         " s36:", " s44:", " s45:", " s46:", " s55:", " s56:", " s66:"};
constexpr pat_prompts<21> pat_stiffness{" c11:", " c12:", " c13:", " c14:", " c15:", " c16:", " c22:",
                                        " c23:", " c24:", " c25:", " c26:", " c33:", " c34:", " c35:",
                                        " c36:", " c44:", " c45:", " c46:", " c55:", " c56:", " c66:"};

// The rows hold spans over these arrays and the prompt arrays, not copies, so the arrays must
// outlive the tables; at namespace scope they do.
constexpr pat_words<1> pw1{1}, pw2{2}, pw6{6}, pw7{7}, pw9{9}, pw15{15}, pw30{30}, pw33{33};
constexpr pat_words<1> pw79{79}, pw80{80}, pw81{81}, pw82{82};
constexpr pat_words<2> pw27_28{27, 28};
// The two three-word sets for a differ: 9, 10, 12 are a11, a12, a22 of the planar type, while 9,
// 12, 14 are the diagonal a11, a22, a33.
constexpr pat_words<3> pw9_10_12{9, 10, 12}, pw9_12_14{9, 12, 14}, pw27_29{27, 28, 29}, pw30_32{30, 31, 32},
    pw33_35{33, 34, 35};
constexpr pat_words<6> pw9_14{9, 10, 11, 12, 13, 14}, pw15_20{15, 16, 17, 18, 19, 20};
// Turns the row-by-row prompt order into the record's order. The fourth value, s14 or c14, goes to
// word 49, and the seventh, s22 or c22, to word 40.
constexpr pat_words<21> pat_matrix_words{37, 38, 39, 49, 50, 51, 40, 41, 52, 53, 54,
                                         42, 55, 56, 57, 43, 44, 45, 46, 47, 48};

// Rows shared by several types. Each table takes its own copy, so adding a test to one of these
// changes every type that lists it.
constexpr property_row pat_rho = property_values("rho", pat_density, pw2);
constexpr property_row pat_tref = property_values("tref", pat_reference, pw1);
constexpr property_row pat_ge = property_values("ge", pat_damping, pw6);
constexpr property_row pat_st = property_values("st", pat_tension, pw79);
constexpr property_row pat_sc = property_values("sc", pat_compression, pw80);
constexpr property_row pat_ss = property_values("ss", pat_shear_limit, pw81);

// One nu serves all three ratios. A nu of 0.5 is refused because the upper bound is open: it stays
// in word 30, but words 31 and 32 keep what they had. One a goes to the diagonal words 9, 12 and
// 14, and the other three are zeroed.
constexpr std::array patran_isotropic_rows = {
    property_handled("e", read_patran_modulus, 27, pat_youngs),
    property_handled("g", read_patran_modulus, 33, pat_shear),
    property_values("nu", pat_poisson, pw30)
        .tested(checked_value(value_test::open_poisson, " error - NU must be > -1. and < .5", test_failure::skip_copies))
        .then_copy({copy_of(31, 30), copy_of(32, 30)}),
    pat_rho,
    property_values("a", pat_expansion, pw9)
        .then_copy({copy_of(12, 9), copy_of(14, 9), zero_in(10), zero_in(11), zero_in(13)}),
    pat_tref, pat_ge, pat_st, pat_sc, pat_ss,
};
// No value is tested here. The words of the components that the keyword does not ask for are set
// to 0.
constexpr std::array patran_planar_rows = {
    property_values("e", pat_moduli_2, pw27_28).then_copy({zero_in(29)}),
    property_values("nu", pat_poisson, pw30).then_copy({zero_in(31), zero_in(32)}),
    property_values("g", pat_shear, pw33).then_copy({zero_in(34), zero_in(35)}),
    property_values("a", pat_expansion_2, pw9_10_12).then_copy({zero_in(11), zero_in(13), zero_in(14)}),
    pat_rho, pat_tref, pat_ge, pat_st, pat_sc, pat_ss,
};
// The three moduli stand or fall together: e given as 10, 0, 5 is reported for the 0 and leaves
// words 27 to 29 as they were. The ratios are stored without a test.
constexpr std::array patran_orthotropic_rows = {
    property_values("e", pat_moduli_3, pw27_29)
        .tested(checked_value(value_test::above_zero, " error - E must be > 0.", test_failure::store_none)),
    property_values("nu", pat_ratios_3, pw30_32),
    property_values("g", pat_shear_3, pw33_35)
        .tested(checked_value(value_test::above_zero, " error - G must be > 0.", test_failure::store_none)),
    property_values("a", pat_expansion_3, pw9_12_14).then_copy({zero_in(10), zero_in(11), zero_in(13)}),
    pat_rho, pat_tref, pat_ge,
};

// The default failure is keep, so a capacity of 0 is reported and still stored in word 7. The
// density and emissivity rows below act the same way.
constexpr property_row pat_thermal_cp =
    property_values("cp", pat_capacity, pw7).tested(checked_value(value_test::above_zero, " error - Capacity must be > 0"));
constexpr property_row pat_thermal_rho =
    property_values("rho", pat_density, pw2).tested(checked_value(value_test::above_zero, " error - Density must be > 0"));
constexpr property_row pat_thermal_emis = property_values("emis", pat_emissivity, pw82)
                                              .tested(checked_value(value_test::above_zero, " error - Emissivity must be > 0"));

// k = 2.5 puts 2.5 into words 15, 18 and 20 and 0 into 16, 17 and 19. Under keep, a refused k is
// spread in the same way.
constexpr std::array patran_thermal_isotropic_rows = {
    property_values("k", pat_conductivity, pw15)
        .tested(checked_value(value_test::above_zero, " error - Conductivity must be > 0"))
        .then_copy({copy_of(18, 15), copy_of(20, 15), zero_in(16), zero_in(17), zero_in(19)}),
    pat_thermal_cp, pat_thermal_rho, pat_thermal_emis,
};
constexpr std::array patran_thermal_anisotropic_rows = {
    property_values("k", pat_conductivities, pw15_20), pat_thermal_cp, pat_thermal_rho, pat_thermal_emis,
};
// The cp row here has no test, unlike pat_thermal_cp, so 0 is accepted without a message.
constexpr std::array patran_compliance_rows = {
    property_values("ssc", pat_compliance, pat_matrix_words), property_values("a", pat_expansion_6, pw9_14),
    pat_rho, pat_ge, property_values("cp", pat_capacity, pw7), pat_tref,
};
constexpr std::array patran_stiffness_rows = {
    property_values("ssc", pat_stiffness, pat_matrix_words), property_values("a", pat_expansion_6, pw9_14),
    pat_rho, pat_ge, property_values("cp", pat_capacity, pw7), pat_tref,
};

// Entry type - 1 belongs to the type, so the order here is the meaning of the type number: type 4
// finds the isotropic thermal rows at index 3.
constexpr std::array<std::span<const property_row>, 7> patran_types = {
    patran_isotropic_rows,         patran_planar_rows,  patran_orthotropic_rows, patran_thermal_isotropic_rows,
    patran_thermal_anisotropic_rows, patran_compliance_rows, patran_stiffness_rows,
};

// Header words 1 to 10 (but the display word) and property words := 0.
void clear_patran_material_record(run::run_context& rc, int32_t n) {
  run::material_record_view record(rc.ws, n);
  // Words count from 1, so both loops include their upper limit.
  for (int w = 1; w <= run::material_header_words; ++w) {
    if (w != run::material_display_word) record.set_header(w, 0);
  }
  for (int w = 1; w <= run::material_property_words; ++w) record.set_real(w, 0.0f);
}

// The type must already be 1 to 7, since type - 1 indexes the table unchecked; the caller tests it
// first.
void read_patran_parameters(property_context& ctx, int32_t type) {
  run::run_context& rc = ctx.rc;
  run::material_record_view(rc.ws, ctx.record).set_header(run::material_type_word, type);
  set_record_real(ctx, patran_type_word, static_cast<float>(type));
  const std::span<const property_row> rows = patran_types[static_cast<std::size_t>(type - 1)];
  std::string word(run::keyword_length, ' ');
  // Also stops when the run has ended, so that no further keyword is asked for.
  while (!rc.io.run_ended) {
    if (run::read_keyword(rc.io, " parameter or ; :", word) != 0) return;
    if (run::keyword_is(word, ";") || run::keyword_is(word, "endmat")) return;
    const property_row* row = find_property_row(rows, word);
    // An unknown keyword ends the material at once. What earlier keywords stored stays in the
    // record.
    if (row == nullptr) return run::report_input_error(rc.io, " error - illegal PATRAN material option");
    // A value that failed its test comes back as done, so the next keyword is still read; only an
    // abandoned read ends the loop here.
    if (run_property_row(ctx, *row) == property_outcome::abandoned) return;
  }
}

}  // namespace

// patmats  n  type  keywords ... ;
bool read_patran_material(run::run_context& rc, const std::string& keyword) {
  // False means that the keyword belongs to another command. From here on the result is true even
  // after an error, because the command was recognized and its input partly read.
  if (!run::keyword_is(keyword, "patmats")) return false;
  float real = 0;
  int32_t n = 0;
  if (run::read_number(rc.io, " material number:", real, n) != 0) return true;
  int32_t type = 0;
  if (run::read_number(rc.io, " material type:", real, type) != 0) return true;
  // Tested only after the type is read, so both numbers are taken from the input even when the
  // first is refused.
  if (n < 1) {
    run::report_input_error(rc.io, " error - material number must be positive");
    return true;
  }
  // Room must exist before the record is cleared, since clearing already writes to material n.
  if (!run::make_room_for_material(rc.ws, rc.counts.highest_material, n)) return true;
  clear_patran_material_record(rc, n);
  // The record is cleared by now, so an illegal type such as 9 leaves material n zeroed with no
  // type set.
  if (type < 1 || type > 7) {
    run::report_input_error(rc.io, " error - illegal PATRAN material type");
    return true;
  }
  // A new context for each command starts the kept E and G at 1.0 again, so moduli of one material
  // do not affect the check of the next.
  property_context ctx{rc, n};
  read_patran_parameters(ctx, type);
  return true;
}

}  // namespace hf::solver
