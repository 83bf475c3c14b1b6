// NASTRAN card table: the field rules of every card the first pass checks,
// the table of their rows, and the check of one line against a rule.
#include "io/nastran/nastran_card_table.h"

#include <algorithm>

#include "io/mesh_readers/part_mesh_reset.h"

namespace hf::io::nastran_cards {
namespace {

// ---- Field rules -------------------------------------------------------------

// What a field may hold: any of the forms whose bits are set.
enum accept : uint16_t {
  // The bits combine with |, and field_passes accepts a field as soon as one set bit admits it. So
  // I_pos | b takes a blank or 7 and refuses 0, a real or a text.
  b = 1 << 0,          // blank
  I = 1 << 1,          // any integer
  I_pos = 1 << 2,      // an integer above 0
  I_nonneg = 1 << 3,   // an integer not below 0
  I_grid = 1 << 4,     // an integer from 1 to 999999 (a grid id)
  R = 1 << 5,          // a real
  T = 1 << 6,          // a text
  I_choice = 1 << 7,   // an integer of the rule's list
  T_choice = 1 << 8,   // a text of the rule's list
  I_ps = 1 << 9,       // an integer that digits_to_dof_flags accepts
  // Unlike the other bits this one is read by rule_passes itself, before its loop over the fields;
  // field_passes has no test for it, so joining it with other bits adds nothing.
  orientation = 1 << 10,  // (fields f..f+2) f an integer, or all three real or blank
};

// Fields are numbered from 1, the card name being field 1, and the range includes both ends. The
// calls chained after f add a message, a condition, a choice list or a side effect to the rule.
// The casts are needed because braces refuse to narrow an int parameter.
constexpr field_rule f(int first, int last, uint16_t a) {
  return {.first = static_cast<int8_t>(first), .last = static_cast<int8_t>(last), .accepts = a};
}
constexpr field_rule f(int field, uint16_t a) { return f(field, field, a); }

// ---- Messages ---------------------------------------------------------------

constexpr std::string_view grid_id_message = " error - illegal GRID ID at line ";
// The messages end in "at line " because report_card_error appends the line number, formatted to
// width 8, straight after them.
constexpr std::string_view grid_coordinate_message = " error - illegal GRID coordinate at line ";
constexpr std::string_view grid_ps_message = " error - illegal GRID PS at line ";
constexpr std::string_view cord_cid_message = " error - illegal CORD?? CID at line ";
constexpr std::string_view cord1_grid_message = " error - illegal CORD1? GRID ID's at line ";
constexpr std::string_view cord2_coordinate_message = " error - illegal CORD2? coordinates at line ";
constexpr std::string_view cord2_rid_message = " error - illegal CORD2? RID at line ";

// ---- The rules of each card -------------------------------------------------

constexpr field_rule grid_first[] = {f(2, I_grid).said(grid_id_message), f(4, 6, R | b).said(grid_coordinate_message),
                                     f(8, b | I_ps).said(grid_ps_message)};
// Each target has a rule of its own, as check_line reads the default from the rule's first field
// alone. A blank leaves the default as it was. Storing goes rule by rule, so a card refused at
// field 8 has already set CP and CD.
constexpr field_rule grdset_first[] = {
    f(3, b | I_nonneg).said(" error - illegal GRDSET CP at line ").into(default_target::cp),
    f(7, b | I_nonneg).said(" error - illegal GRDSET CD at line ").into(default_target::cd),
    f(8, b | I_ps).said(" error - illegal GRDSET PS at line ").into(default_target::ps)};
// One card can define two systems, in fields 2 to 5 and 6 to 9. The rules of the second half hold
// only when field 6 is given, the same test by which accept_card decides whether to read fields 6
// to 9 as integers.
constexpr field_rule cord1_first[] = {f(2, I_pos).said(cord_cid_message), f(3, 5, I_grid).said(cord1_grid_message),
                                      f(6, I_pos).said(cord_cid_message).given(6),
                                      f(7, 9, I_grid).said(cord1_grid_message).given(6)};
// The rules run in order and the first failure is the one reported, so bad coordinates are named
// before a bad RID. Fields 4 to 9 have no b: accept_continuation reads all six as reals, and a
// blank is refused rather than taken as 0. A blank field 3 gives reference 0.
constexpr field_rule cord2_first[] = {f(2, I_pos).said(cord_cid_message), f(4, 9, R).said(cord2_coordinate_message),
                                      f(3, b | I_nonneg).said(cord2_rid_message)};
constexpr field_rule cord2_cont1[] = {f(2, 4, R).said(cord2_coordinate_message)};

// The orientation rule names field 6 but covers 6 to 8. It stands first, so when several fields
// are wrong its failure is the one reported. A blank field 3 is allowed because
// property_of_element then uses the element id of field 2, which must therefore be an integer.
constexpr field_rule beam_first[] = {f(6, orientation), f(2, I_pos), f(3, I_pos | b), f(4, 5, I_pos)};
constexpr field_rule beam_cont1[] = {f(2, 3, I | b), f(4, 9, R | b)};
constexpr field_rule beam_cont2[] = {f(2, 3, I | b)};
constexpr field_rule rod_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 5, I_pos)};
// Field 8 takes both number forms: a real is the material angle, an integer the id of a coordinate
// system.
constexpr field_rule quad_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 7, I_pos), f(8, I | R | b), f(9, R | b)};
constexpr field_rule quad_cont1[] = {f(4, 7, R | b)};
constexpr field_rule tria_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 6, I_pos), f(7, I | R | b), f(8, R | b)};
constexpr field_rule tria_cont1[] = {f(4, 6, R | b)};
// The corners are compared pairwise after each has passed as a positive integer, so corners 11,
// 12, 13, 11 are refused although every field is legal by itself.
constexpr field_rule shear_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 7, I_pos).distinct()};
constexpr field_rule quad8_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 7, I), f(8, 9, I | b)};
constexpr field_rule quad8_cont1[] = {f(2, 3, I | b), f(4, 7, R | b), f(8, I | R | b), f(9, R | b)};
constexpr field_rule tria6_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 6, I), f(7, 9, I | b)};
constexpr field_rule tria6_cont1[] = {f(2, I | R | b), f(3, 6, R | b)};
// The row's early_rules is 2, so the property is registered once the first two rules pass, even if
// a node field then fails. Keep the two id rules in front. The counted rules add up the mid-side
// nodes: 2 here and 4 on the continuation make the row's 6, and accept_card then counts a
// quadratic solid; with 5 it counts a linear one.
constexpr field_rule tetra_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 7, I_pos), f(8, 9, I_nonneg | b).counted()};
constexpr field_rule tetra_cont1[] = {f(2, 5, I_nonneg | b).counted()};
constexpr field_rule penta_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 9, I_pos)};
// Eight mid-side nodes here and one on the next line make the 9 of the CPENTA row. Changing a
// counted range means changing that number too, or no card would reach it exactly.
constexpr field_rule penta_cont1[] = {f(2, 9, I_pos | b).counted()};
constexpr field_rule penta_cont2[] = {f(2, I_nonneg | b).counted()};
constexpr field_rule hexa_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 9, I_pos)};
// Fields 2 and 3 are the last two corners, so they are neither blank nor counted. The six counted
// here and the six of hexa_cont2 make the 12 of the CHEXA row.
constexpr field_rule hexa_cont1[] = {f(2, 3, I_pos), f(4, 9, I_nonneg | b).counted()};
constexpr field_rule hexa_cont2[] = {f(2, 7, I_nonneg | b).counted()};

constexpr field_rule reals_2_9[] = {f(2, 9, R | b)};
constexpr field_rule pbeam_first[] = {f(2, 3, I_pos), f(4, 9, R | b)};
// Field 2 needs no rule, since continuation_rules picks this list just because it found a text
// there.
constexpr field_rule pbeam_station[] = {f(3, R), f(4, 9, R | b)};  // a continuation whose f2 is a text
constexpr field_rule pbar_first[] = {f(2, 3, I_pos), f(4, 8, R | b)};
constexpr field_rule pbar_cont2[] = {f(2, 4, R | b)};
// A blank thickness of PTUBE is a solid rod (T = OD/2, set by the second pass).
constexpr field_rule ptube_first[] = {f(2, 3, I_pos), f(4, R), f(5, 7, R | b)};
constexpr field_rule prod_first[] = {f(2, 3, I_pos), f(4, R), f(5, 7, R | b)};
constexpr field_rule pbcomp_first[] = {f(2, 3, I_pos), f(4, R), f(5, 9, R | b)};
constexpr field_rule pbcomp_cont1[] = {f(2, 7, R | b), f(8, I | b)};
// PBCOMP has the form last_repeats, so this rule serves the second continuation and every later
// one: for the fourth, the index is min(3, 1) = 1.
constexpr field_rule pbcomp_more[] = {f(2, 4, R | b), f(5, I | b), f(6, T | b)};
// The form of field 4 also chooses the continuation list: an integer leads to pbend_integer_conts,
// a real to pbend_real_conts.
constexpr field_rule pbend_first[] = {f(2, 3, I_pos), f(4, R | I), f(5, 7, R), f(8, 9, R | b)};
constexpr field_rule reals_2_7[] = {f(2, 7, R | b)};
constexpr field_rule reals_4_6[] = {f(4, 6, R | b)};
constexpr field_rule pshear_first[] = {f(2, 3, I), f(4, 5, R | b)};
// Fields 3, 5 and 7, and field 4 of the continuation, are the material ids, and take_material sees
// them in that order. With field 3 blank, 5 holding 20 and 7 holding 30, the property gets
// material 20 and 30 is registered by itself.
constexpr field_rule pshell_first[] = {f(2, I),     f(3, I | b), f(4, R | b), f(5, I | b),
                                       f(6, R | b), f(7, I | b), f(8, 9, R | b)};
constexpr field_rule pshell_cont1[] = {f(2, 3, R | b), f(4, I | b)};
constexpr int32_t isop_codes[] = {0, 2, 3};
constexpr int32_t one_code[] = {1};
constexpr std::string_view isop_words[] = {"BUBBLE", "TWO", "THREE"};
constexpr std::string_view in_words[] = {"GAUSS", "GRID"};
constexpr std::string_view stress_words[] = {"FULL", "REDUCED"};
constexpr std::string_view fctn_words[] = {"PFLUID", "SMECH"};
// Fields 5 to 7 take a code or a word, each checked against its own list, so 2 and TWO both pass
// in field 5 while 1 does not. No prefix length is given, so a word must match whole and in this
// case. Field 8 has no integer form.
constexpr field_rule psolid_first[] = {f(2, 3, I),
                                       f(4, I | b),
                                       f(5, b | I_choice | T_choice).of(isop_codes).of(isop_words),
                                       f(6, b | I_choice | T_choice).of(one_code).of(in_words),
                                       f(7, b | I_choice | T_choice).of(one_code).of(stress_words),
                                       f(8, b | T_choice).of(fctn_words)};
// Words compared by prefix must be written in lower case here: text_matches folds the card's text
// but not the word, so a capital in the list could never match.
constexpr std::string_view failure_theories[] = {"hill", "hoff", "tsai", "strn"};
constexpr std::string_view yes_no[] = {"yes", "no"};
constexpr field_rule pcomp_first[] = {f(2, I), f(3, 5, R | b), f(6, b | T_choice).of(failure_theories, 4),
                                      f(7, 8, R | b), f(9, T | b)};
// A line holds two plies, fields 2 to 5 and 6 to 9, and this one rule repeats for every
// continuation. Either half may be blank, and accept_continuation counts a half when any of its
// fields is given. Five plies on three lines give 5 entries, plus 1 for the first line: 6.
constexpr field_rule pcomp_ply[] = {f(2, I | b), f(3, 4, R | b), f(5, b | T_choice).of(yes_no, 3),
                                    f(6, I | b), f(7, 8, R | b), f(9, b | T_choice).of(yes_no, 3)};

constexpr field_rule mat_reals_3_9[] = {f(2, I), f(3, 9, R | b)};
constexpr field_rule mat1_cont1[] = {f(2, 4, R | b), f(5, I | b)};
constexpr field_rule mat2_cont2[] = {f(2, I | b)};
constexpr field_rule mat4_first[] = {f(2, I), f(3, 4, R | b)};
constexpr field_rule mat8_cont2[] = {f(2, 4, R | b)};
constexpr field_rule mat9_cont3[] = {f(2, 8, R | b)};
constexpr field_rule mat10_first[] = {f(2, I), f(3, 5, R | b)};

// FORCE gives its direction by real components in fields 6 to 8, where FORCE1 and FORCE2 give grid
// ids and so ask for integers. A component written as 1 instead of 1.0 is refused.
constexpr field_rule force_first[] = {f(2, I | b), f(3, I), f(4, I | b), f(5, 8, R | b)};
constexpr field_rule force1_first[] = {f(2, I | b), f(3, I), f(4, R | b), f(5, 6, I)};
constexpr field_rule force2_first[] = {f(2, I | b), f(3, I), f(4, R | b), f(5, 8, I)};
constexpr field_rule moment_first[] = {f(2, 3, I), f(4, I | b), f(5, 8, R | b)};
constexpr field_rule moment1_first[] = {f(2, 3, I), f(4, R | b), f(5, 6, I)};
constexpr field_rule moment2_first[] = {f(2, 3, I), f(4, R | b), f(5, 8, I)};

// Entry k of such a list checks continuation k, counted from 0. With the form listed, a card may
// end before the list does, and lines beyond the list are read by scan_nastran_cards and passed
// over unchecked. For CORD2 the form first_required makes a missing first continuation an error.
constexpr line_rule cord2_conts[] = {cord2_cont1};
constexpr line_rule cbeam_conts[] = {beam_cont1, beam_cont2};
constexpr line_rule cbar_conts[] = {beam_cont1};
constexpr line_rule quad_conts[] = {quad_cont1};
constexpr line_rule tria_conts[] = {tria_cont1};
constexpr line_rule quad8_conts[] = {quad8_cont1};
constexpr line_rule tria6_conts[] = {tria6_cont1};
constexpr line_rule tetra_conts[] = {tetra_cont1};
constexpr line_rule penta_conts[] = {penta_cont1, penta_cont2};
constexpr line_rule hexa_conts[] = {hexa_cont1, hexa_cont2};
constexpr line_rule pbar_conts[] = {reals_2_9, pbar_cont2};
constexpr line_rule pbcomp_conts[] = {pbcomp_cont1, pbcomp_more};
constexpr line_rule pbend_integer_conts[] = {reals_2_9, reals_2_7};  // f4 an integer (FSI code)
constexpr line_rule pbend_real_conts[] = {reals_4_6, pbar_cont2};    // f4 a real (area)
constexpr line_rule pshell_conts[] = {pshell_cont1};
constexpr line_rule pcomp_conts[] = {pcomp_ply};
constexpr line_rule mat1_conts[] = {mat1_cont1};
constexpr line_rule mat2_conts[] = {reals_2_9, mat2_cont2};
constexpr line_rule mat8_conts[] = {reals_2_9, mat8_cont2};
constexpr line_rule mat9_conts[] = {reals_2_9, reals_2_9, mat9_cont3};

// ---- The card table ---------------------------------------------------------

using A = card_action;
using K = element_kind;
using C = continuation_form;

// The cards the first pass knows; any other name is skipped silently.
constexpr card_row card_rows[] = {
    // name      message    on     first          continuations  form               action             kind
    {"GRID",     "",        false, grid_first,    {},            C::listed,         A::grid,
     K::material_only, 0, {}, 2},
    {"GRDSET",   "",        false, grdset_first,  {},            C::listed,         A::grdset},
    {"CORD1R",   "",        false, cord1_first,   {},            C::listed,         A::cord1},
    {"CORD1S",   "",        false, cord1_first,   {},            C::listed,         A::cord1},
    {"CORD1C",   "",        false, cord1_first,   {},            C::listed,         A::cord1},
    {"CORD2R",   "",        false, cord2_first,   cord2_conts,   C::first_required, A::cord2},
    {"CORD2S",   "",        false, cord2_first,   cord2_conts,   C::first_required, A::cord2},
    {"CORD2C",   "",        false, cord2_first,   cord2_conts,   C::first_required, A::cord2},
    {"CBEAM",    "CBEAM ",  false, beam_first,    cbeam_conts,   C::listed,         A::line_element,    K::cbeam},
    {"CBAR",     "CBAR  ",  false, beam_first,    cbar_conts,    C::listed,         A::line_element,    K::cbar},
    {"CBEND",    "CBEND ",  false, beam_first,    {},            C::listed,         A::line_element,    K::cbend},
    {"CROD",     "CROD  ",  false, rod_first,     {},            C::listed,         A::line_element,    K::crod},
    {"CTUBE",    "CTUBE ",  false, rod_first,     {},            C::listed,         A::line_element,    K::ctube},
    {"CQUAD4",   "CQUAD4",  false, quad_first,    quad_conts,    C::listed,         A::linear_shell,    K::shell},
    {"CQUADR",   "CQUADR",  false, quad_first,    quad_conts,    C::listed,         A::linear_shell,    K::shell},
    {"CTRIA3",   "CTRIA3",  false, tria_first,    tria_conts,    C::listed,         A::linear_shell,    K::shell},
    {"CTRIAR",   "CTRIAR",  false, tria_first,    tria_conts,    C::listed,         A::linear_shell,    K::shell},
    {"CSHEAR",   "CSHEAR",  false, shear_first,   {},            C::listed,         A::linear_shell,    K::shear_panel},
    {"CQUAD8",   "CQUAD8",  false, quad8_first,   quad8_conts,   C::listed,         A::quadratic_shell, K::shell},
    {"CTRIA6",   "CTRIA6",  false, tria6_first,   tria6_conts,   C::listed,         A::quadratic_shell, K::shell},
    {"CTETRA",   "CTETRA",  false, tetra_first,   tetra_conts,   C::listed,         A::solid,           K::solid, 6, {}, 2},
    {"CPENTA",   "CPENTA",  false, penta_first,   penta_conts,   C::listed,         A::solid,           K::solid, 9, {}, 2},
    {"CHEXA",    "CHEXA ",  false, hexa_first,    hexa_conts,    C::listed,         A::solid,           K::solid, 12, {}, 2},
    {"PBEAM",    "PBEAM ",  false, pbeam_first,   {},            C::beam_stations,  A::line_property},
    {"PBAR",     " PBAR ",  false, pbar_first,    pbar_conts,    C::listed,         A::line_property},
    {"PTUBE",    "PTUBE ",  false, ptube_first,   {},            C::listed,         A::line_property},
    {"PROD",     " PROD ",  false, prod_first,    {},            C::listed,         A::line_property},
    {"PBCOMP",   "PBCOMP",  false, pbcomp_first,  pbcomp_conts,  C::last_repeats,   A::line_property},
    {"PBEND",    "PBEND ",  false, pbend_first,   pbend_integer_conts, C::by_field_4_kind, A::line_property,
     K::material_only, 0, pbend_real_conts},
    {"PSHEAR",   "PSHEAR",  false, pshear_first,  {},            C::listed,         A::pshear},
    {"PSHELL",   "PSHELL",  false, pshell_first,  pshell_conts,  C::listed,         A::pshell},
    {"PSOLID",   "PSOLID",  false, psolid_first,  {},            C::listed,         A::psolid},
    {"PCOMP",    "PCOMP ",  false, pcomp_first,   pcomp_conts,   C::last_repeats,   A::pcomp},
    {"MAT1",     "MAT1 ",   true,  mat_reals_3_9, mat1_conts,    C::listed,         A::material},
    {"MAT2",     "MAT2 ",   true,  mat_reals_3_9, mat2_conts,    C::listed,         A::material},
    {"MAT4",     "MAT4 ",   true,  mat4_first,    {},            C::listed,         A::material},
    {"MAT5",     "MAT5 ",   true,  mat_reals_3_9, {},            C::listed,         A::material},
    {"MAT8",     "MAT8 ",   true,  mat_reals_3_9, mat8_conts,    C::listed,         A::material},
    {"MAT9",     "MAT9 ",   true,  mat_reals_3_9, mat9_conts,    C::listed,         A::material},
    {"MAT10",    "MAT10",   true,  mat10_first,   {},            C::listed,         A::material},
    {"FORCE",    "FORCE ",  false, force_first},
    {"FORCE1",   "FORCE1",  false, force1_first},
    {"FORCE2",   "FORCE2",  false, force2_first},
    {"MOMENT",   "MOMENT ", false, moment_first},
    {"MOMENT1",  "MOMENT1", false, moment1_first},
    {"MOMENT2",  "MOMENT2", false, moment2_first},
};

// ---- Checking one line ------------------------------------------------------

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// With a word_prefix of 0 the whole text must equal a word, case included. Otherwise just that
// many characters count: with 4, HILLX matches hill; with 3, NO matches no because both are padded
// to three characters, while NOT does not.
bool text_matches(const card_line& line, int k, const field_rule& rule) {
  const std::string_view text = line.text(k);
  for (std::string_view word : rule.words) {
    if (rule.word_prefix == 0) {
      if (text == word) return true;
      continue;
    }
    // The first n characters of the field, blank-padded, folded to lower
    // case, against the word blank-padded to n.
    bool same = true;
    for (std::size_t c = 0; c < static_cast<std::size_t>(rule.word_prefix) && same; ++c) {
      const char have = c < text.size() ? lower(text[c]) : ' ';
      const char want = c < word.size() ? word[c] : ' ';
      same = have == want;
    }
    if (same) return true;
  }
  return false;
}

bool field_passes(const card_line& line, int k, const field_rule& rule) {
  const field_kind kind = line.field_kinds[static_cast<std::size_t>(k - 1)];
  const int32_t value = line.field_integers[static_cast<std::size_t>(k - 1)];
  const uint16_t a = rule.accepts;
  switch (kind) {
    case field_kind::blank: return (a & b) != 0;
    case field_kind::real: return (a & R) != 0;
    case field_kind::text: return (a & T) != 0 || ((a & T_choice) != 0 && text_matches(line, k, rule));
    case field_kind::integer: {
      if ((a & I) != 0) return true;
      if ((a & I_pos) != 0 && value > 0) return true;
      if ((a & I_nonneg) != 0 && value >= 0) return true;
      if ((a & I_grid) != 0 && value >= 1 && value <= 999'999) return true;
      if ((a & I_choice) != 0 &&
          std::find(rule.int_choices.begin(), rule.int_choices.end(), value) != rule.int_choices.end()) {
        return true;
      }
      // The converted flags are thrown away, since just the verdict matters here; check_line
      // converts again when it stores the GRDSET default.
      int32_t packed = 0;
      return (a & I_ps) != 0 && digits_to_dof_flags(value, packed);
    }
    // No accept bit stands for the increment forms, so a field of either kind fails whatever rule
    // is tested here.
    case field_kind::integer_increment:
    case field_kind::real_increment: break;
  }
  return false;
}

}  // namespace

// The condition is tested first, so a rule whose when_given field is blank passes without a look
// at its own fields. The comparison of distinct fields comes last because it reads integers, which
// the loop before it has established for a rule that admits nothing else.
bool rule_passes(const card_line& line, const field_rule& rule) {
  if (rule.when_given != 0 && is_blank(line, rule.when_given)) return true;
  if ((rule.accepts & orientation) != 0) {
    // An integer in the first field is a grid id and settles the matter; the two fields after it
    // are then not looked at. If the first field is blank, an integer in either of the others
    // fails.
    if (is_integer(line, rule.first)) return true;
    for (int k = rule.first; k <= rule.first + 2; ++k) {
      const field_kind kind = line.field_kinds[static_cast<std::size_t>(k - 1)];
      if (kind != field_kind::real && kind != field_kind::blank) return false;
    }
    return true;
  }
  for (int k = rule.first; k <= rule.last; ++k) {
    if (!field_passes(line, k, rule)) return false;
  }
  if (rule.all_distinct) {
    for (int k = rule.first; k <= rule.last; ++k) {
      for (int j = k + 1; j <= rule.last; ++j) {
        if (integer_of(line, k) == integer_of(line, j)) return false;
      }
    }
  }
  return true;
}

// Meant for a rule that has already failed. When no single field is at fault, as with a repeated
// corner or a bad orientation, the rule's first field stands for the whole. The result decides the
// reported line: for a large-field GRID whose field 6 is wrong, 6 leads report_card_error to the
// second line.
int first_failing_field(const card_line& line, const field_rule& rule) {
  if ((rule.accepts & orientation) == 0) {
    for (int k = rule.first; k <= rule.last; ++k) {
      if (!field_passes(line, k, rule)) return k;
    }
  }
  return rule.first;
}

// True when the rule wants a real and has no integer form at all, as for a GRID coordinate written
// 10 instead of 10.0. Field 4 of PBEND accepts R | I, so no such hint is given there. A new
// integer bit in accept must be added to integer_forms too.
bool refuses_integer_for_real(const card_line& line, const field_rule& rule, int k) {
  constexpr uint16_t integer_forms = I | I_pos | I_nonneg | I_grid | I_choice | I_ps;
  return is_integer(line, k) && (rule.accepts & R) != 0 && (rule.accepts & integer_forms) == 0;
}

// The next PBEAM line depends on what the line at hand holds, so its row lists no continuations
// and continuation_rules fetches the rules through these two functions.
line_rule pbeam_reals_line() { return reals_2_9; }
line_rule pbeam_station_line() { return pbeam_station; }

// The whole name must match, case included, so FORCE does not find FORCE1. On nullptr the scan
// tallies the card as unread. The row lives in a static table, so card_state can keep the pointer.
const card_row* find_card_row(std::string_view name) {
  for (const card_row& row : card_rows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

}  // namespace hf::io::nastran_cards
