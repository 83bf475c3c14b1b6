// NASTRAN import, first pass: the dialogue, the read of the file into the
// card record store, and the scan that checks every known card against its
// row of the card table, counts, records the coordinate systems and fills
// the property table.
#include "io/nastran/nastran_first_pass.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

#include "io/mesh_readers/part_mesh_reset.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/work_space/material_records.h"

namespace hf::io {
namespace {

// ---- Field rules -------------------------------------------------------------

// What a field may hold: any of the forms whose bits are set.
enum accept : uint16_t {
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
  orientation = 1 << 10,  // (fields f..f+2) f an integer, or all three real or blank
};

// Where an accepted GRDSET field goes.
enum class default_target : uint8_t { none, cp, cd, ps };

struct field_rule {
  int8_t first = 0, last = 0;  // fields first to last, each checked
  uint16_t accepts = 0;
  bool counts_node = false;    // an integer here is a given mid-side node
  bool all_distinct = false;   // no two integers of the fields equal
  int8_t when_given = 0;       // checked only when this field is not blank (0: always)
  std::string_view message{};  // the card's own message when empty
  std::span<const int32_t> int_choices{};
  std::span<const std::string_view> words{};
  int8_t word_prefix = 0;      // texts: compare this many characters, folded to lower case (0: whole, exact)
  default_target target = default_target::none;

  constexpr field_rule said(std::string_view m) const { field_rule r = *this; r.message = m; return r; }
  constexpr field_rule counted() const { field_rule r = *this; r.counts_node = true; return r; }
  constexpr field_rule distinct() const { field_rule r = *this; r.all_distinct = true; return r; }
  constexpr field_rule given(int8_t f) const { field_rule r = *this; r.when_given = f; return r; }
  constexpr field_rule into(default_target t) const { field_rule r = *this; r.target = t; return r; }
  constexpr field_rule of(std::span<const int32_t> v) const { field_rule r = *this; r.int_choices = v; return r; }
  constexpr field_rule of(std::span<const std::string_view> v, int8_t prefix = 0) const {
    field_rule r = *this;
    r.words = v;
    r.word_prefix = prefix;
    return r;
  }
};
constexpr field_rule f(int first, int last, uint16_t a) {
  return {.first = static_cast<int8_t>(first), .last = static_cast<int8_t>(last), .accepts = a};
}
constexpr field_rule f(int field, uint16_t a) { return f(field, field, a); }

using line_rule = std::span<const field_rule>;

// ---- Messages ---------------------------------------------------------------

constexpr std::string_view grid_id_message = " error - illegal GRID ID at line ";
constexpr std::string_view grid_coordinate_message = " error - illegal GRID coordinate at line ";
constexpr std::string_view grid_ps_message = " error - illegal GRID PS at line ";
constexpr std::string_view cord_cid_message = " error - illegal CORD?? CID at line ";
constexpr std::string_view cord1_grid_message = " error - illegal CORD1? GRID ID's at line ";
constexpr std::string_view cord2_coordinate_message = " error - illegal CORD2? coordinates at line ";
constexpr std::string_view cord2_rid_message = " error - illegal CORD2? RID at line ";
constexpr std::string_view cord2_missing_message = " error - missing second card of CORD2? at line ";

// ---- The rules of each card -------------------------------------------------

constexpr field_rule grid_first[] = {f(2, I_grid).said(grid_id_message), f(4, 6, R | b).said(grid_coordinate_message),
                                     f(8, b | I_ps).said(grid_ps_message)};
constexpr field_rule grdset_first[] = {
    f(3, b | I_nonneg).said(" error - illegal GRDSET CP at line ").into(default_target::cp),
    f(7, b | I_nonneg).said(" error - illegal GRDSET CD at line ").into(default_target::cd),
    f(8, b | I_ps).said(" error - illegal GRDSET PS at line ").into(default_target::ps)};
constexpr field_rule cord1_first[] = {f(2, I_pos).said(cord_cid_message), f(3, 5, I_grid).said(cord1_grid_message),
                                      f(6, I_pos).said(cord_cid_message).given(6),
                                      f(7, 9, I_grid).said(cord1_grid_message).given(6)};
constexpr field_rule cord2_first[] = {f(2, I_pos).said(cord_cid_message), f(4, 9, R).said(cord2_coordinate_message),
                                      f(3, b | I_nonneg).said(cord2_rid_message)};
constexpr field_rule cord2_cont1[] = {f(2, 4, R).said(cord2_coordinate_message)};

constexpr field_rule beam_first[] = {f(6, orientation), f(2, I_pos), f(3, I_pos | b), f(4, 5, I_pos)};
constexpr field_rule beam_cont1[] = {f(2, 3, I | b), f(4, 9, R | b)};
constexpr field_rule beam_cont2[] = {f(2, 3, I | b)};
constexpr field_rule rod_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 5, I_pos)};
constexpr field_rule quad_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 7, I_pos), f(8, I | R | b), f(9, R | b)};
constexpr field_rule quad_cont1[] = {f(4, 7, R | b)};
constexpr field_rule tria_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 6, I_pos), f(7, I | R | b), f(8, R | b)};
constexpr field_rule tria_cont1[] = {f(4, 6, R | b)};
constexpr field_rule shear_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 7, I_pos).distinct()};
constexpr field_rule quad8_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 7, I), f(8, 9, I | b)};
constexpr field_rule quad8_cont1[] = {f(2, 3, I | b), f(4, 7, R | b), f(8, I | R | b), f(9, R | b)};
constexpr field_rule tria6_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 6, I), f(7, 9, I | b)};
constexpr field_rule tria6_cont1[] = {f(2, I | R | b), f(3, 6, R | b)};
constexpr field_rule tetra_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 7, I_pos), f(8, 9, I_nonneg | b).counted()};
constexpr field_rule tetra_cont1[] = {f(2, 5, I_nonneg | b).counted()};
constexpr field_rule penta_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 9, I_pos)};
constexpr field_rule penta_cont1[] = {f(2, 9, I_pos | b).counted()};
constexpr field_rule penta_cont2[] = {f(2, I_nonneg | b).counted()};
constexpr field_rule hexa_first[] = {f(2, I_pos), f(3, I_pos | b), f(4, 9, I_pos)};
constexpr field_rule hexa_cont1[] = {f(2, 3, I_pos), f(4, 9, I_nonneg | b).counted()};
constexpr field_rule hexa_cont2[] = {f(2, 7, I_nonneg | b).counted()};

constexpr field_rule reals_2_9[] = {f(2, 9, R | b)};
constexpr field_rule pbeam_first[] = {f(2, 3, I_pos), f(4, 9, R | b)};
constexpr field_rule pbeam_station[] = {f(3, R), f(4, 9, R | b)};  // a continuation whose f2 is a text
constexpr field_rule pbar_first[] = {f(2, 3, I_pos), f(4, 8, R | b)};
constexpr field_rule pbar_cont2[] = {f(2, 4, R | b)};
// A blank thickness of PTUBE is a solid rod (T = OD/2, set by the second pass).
constexpr field_rule ptube_first[] = {f(2, 3, I_pos), f(4, R), f(5, 7, R | b)};
constexpr field_rule prod_first[] = {f(2, 3, I_pos), f(4, R), f(5, 7, R | b)};
constexpr field_rule pbcomp_first[] = {f(2, 3, I_pos), f(4, R), f(5, 9, R | b)};
constexpr field_rule pbcomp_cont1[] = {f(2, 7, R | b), f(8, I | b)};
constexpr field_rule pbcomp_more[] = {f(2, 4, R | b), f(5, I | b), f(6, T | b)};
constexpr field_rule pbend_first[] = {f(2, 3, I_pos), f(4, R | I), f(5, 7, R), f(8, 9, R | b)};
constexpr field_rule reals_2_7[] = {f(2, 7, R | b)};
constexpr field_rule reals_4_6[] = {f(4, 6, R | b)};
constexpr field_rule pshear_first[] = {f(2, 3, I), f(4, 5, R | b)};
constexpr field_rule pshell_first[] = {f(2, I),     f(3, I | b), f(4, R | b), f(5, I | b),
                                       f(6, R | b), f(7, I | b), f(8, 9, R | b)};
constexpr field_rule pshell_cont1[] = {f(2, 3, R | b), f(4, I | b)};
constexpr int32_t isop_codes[] = {0, 2, 3};
constexpr int32_t one_code[] = {1};
constexpr std::string_view isop_words[] = {"BUBBLE", "TWO", "THREE"};
constexpr std::string_view in_words[] = {"GAUSS", "GRID"};
constexpr std::string_view stress_words[] = {"FULL", "REDUCED"};
constexpr std::string_view fctn_words[] = {"PFLUID", "SMECH"};
constexpr field_rule psolid_first[] = {f(2, 3, I),
                                       f(4, I | b),
                                       f(5, b | I_choice | T_choice).of(isop_codes).of(isop_words),
                                       f(6, b | I_choice | T_choice).of(one_code).of(in_words),
                                       f(7, b | I_choice | T_choice).of(one_code).of(stress_words),
                                       f(8, b | T_choice).of(fctn_words)};
constexpr std::string_view failure_theories[] = {"hill", "hoff", "tsai", "strn"};
constexpr std::string_view yes_no[] = {"yes", "no"};
constexpr field_rule pcomp_first[] = {f(2, I), f(3, 5, R | b), f(6, b | T_choice).of(failure_theories, 4),
                                      f(7, 8, R | b), f(9, T | b)};
constexpr field_rule pcomp_ply[] = {f(2, I | b), f(3, 4, R | b), f(5, b | T_choice).of(yes_no, 3),
                                    f(6, I | b), f(7, 8, R | b), f(9, b | T_choice).of(yes_no, 3)};

constexpr field_rule mat_reals_3_9[] = {f(2, I), f(3, 9, R | b)};
constexpr field_rule mat1_cont1[] = {f(2, 4, R | b), f(5, I | b)};
constexpr field_rule mat2_cont2[] = {f(2, I | b)};
constexpr field_rule mat4_first[] = {f(2, I), f(3, 4, R | b)};
constexpr field_rule mat8_cont2[] = {f(2, 4, R | b)};
constexpr field_rule mat9_cont3[] = {f(2, 8, R | b)};
constexpr field_rule mat10_first[] = {f(2, I), f(3, 5, R | b)};

constexpr field_rule force_first[] = {f(2, I | b), f(3, I), f(4, I | b), f(5, 8, R | b)};
constexpr field_rule force1_first[] = {f(2, I | b), f(3, I), f(4, R | b), f(5, 6, I)};
constexpr field_rule force2_first[] = {f(2, I | b), f(3, I), f(4, R | b), f(5, 8, I)};
constexpr field_rule moment_first[] = {f(2, 3, I), f(4, I | b), f(5, 8, R | b)};
constexpr field_rule moment1_first[] = {f(2, 3, I), f(4, R | b), f(5, 6, I)};
constexpr field_rule moment2_first[] = {f(2, 3, I), f(4, R | b), f(5, 8, I)};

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

// How the continuation records of a card are checked.
enum class continuation_form : uint8_t {
  listed,           // cont k by rule k; later continuations not checked
  last_repeats,     // cont k by rule k; every later one by the last rule
  first_required,   // as listed, and cont 1 must exist
  beam_stations,    // PBEAM: reals, then station pairs while f2 is a text, then two lines of reals
  by_field_4_kind,  // PBEND: the first list when f4 is an integer, the second when a real
};

// What an accepted card does.
enum class card_action : uint8_t {
  none,             // checked only
  grid,             // grid_count + 1 once the id and coordinates pass
  grdset,           // defaults stored by their rules
  cord1,            // one or two CORD1 records
  cord2,            // one CORD2 record
  line_element,     // line_element_count + 1 and register (P, 0, K), at the first line
  linear_shell,     // linear_shell_count + 1 and register, at the first line
  quadratic_shell,  // quadratic_shell_count + 1 and register, at the first line
  solid,            // register after f2 and f3; counted at the end by its mid-side nodes
  line_property,    // line_property_count + 1
  pshear,           // register (f2, f3, 7)
  psolid,           // register (f2, f3, 8)
  pshell,           // material choice over MID1 to MID4; register (f2, m, 6)
  pcomp,            // composite entries; material choice over the plies; register (f2, m, 6)
  material,         // register (0, f2, 0)
};

struct card_row {
  std::string_view name;          // field 1, whole
  std::string_view message_name;  // in " error - illegal field in " NAME " card at line "
  bool says_on_line = false;      // the MAT cards' " card on line "
  line_rule first;
  std::span<const line_rule> continuations{};
  continuation_form form = continuation_form::listed;
  card_action action = card_action::none;
  element_kind kind = element_kind::material_only;
  int8_t midside_nodes = 0;       // solids: mid-side nodes of the quadratic form
  std::span<const line_rule> alternate{};  // PBEND: the list for a real f4
  // GRID and the solids: after this many rules of the first line pass, the
  // grid is counted or the element registered, whatever the rest gives.
  int8_t early_rules = 0;
};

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

const card_row* find_card_row(std::string_view name) {
  for (const card_row& row : card_rows) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// ---- Checking one line ------------------------------------------------------

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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
      int32_t packed = 0;
      return (a & I_ps) != 0 && digits_to_dof_flags(value, packed);
    }
    case field_kind::integer_increment:
    case field_kind::real_increment: break;
  }
  return false;
}

bool is_blank(const card_line& line, int k) { return line.field_kinds[static_cast<std::size_t>(k - 1)] == field_kind::blank; }
bool is_integer(const card_line& line, int k) {
  return line.field_kinds[static_cast<std::size_t>(k - 1)] == field_kind::integer;
}
int32_t integer_of(const card_line& line, int k) { return line.field_integers[static_cast<std::size_t>(k - 1)]; }
float real_of(const card_line& line, int k) { return line.field_reals[static_cast<std::size_t>(k - 1)]; }

bool rule_passes(const card_line& line, const field_rule& rule) {
  if (rule.when_given != 0 && is_blank(line, rule.when_given)) return true;
  if ((rule.accepts & orientation) != 0) {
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

// ---- The scan ---------------------------------------------------------------

struct scan_context {
  run::run_context& rc;
  nastran_import& import;
  nastran_message_tally errors;
  card_line line;         // the record at hand
  int32_t line_number = 0;
};

// What one card keeps while its lines are checked.
struct card_state {
  const card_row* row = nullptr;
  card_line first;
  int32_t first_line_number = 0;
  int32_t midside = 0;         // solids: given mid-side nodes
  int32_t material = 0;        // PSHELL, PCOMP: the material of the property row
  int32_t continuation = 0;    // continuations checked so far
  int beam_phase = 0;          // PBEAM: 0 a line of reals next, 1 a station or the last reals, ...
};

void report_card_error(scan_context& sc, const card_state& st, const field_rule* rule, int32_t line_number) {
  std::string text;
  if (rule != nullptr && !rule->message.empty()) {
    text = std::string(rule->message);
  } else {
    text = " error - illegal field in " + std::string(st.row->message_name) +
           (st.row->says_on_line ? " card on line " : " card at line ");
  }
  sc.errors.report(sc.rc.io, text + run::format_integer(line_number, 8));
}

// The effect of a row's early rules (see card_row::early_rules).
void accept_early_rules(scan_context& sc, const card_state& st) {
  if (st.row->action == A::grid) ++sc.import.counts.grid_count;
  if (st.row->action == A::solid) {
    const int32_t p = is_integer(st.first, 3) ? integer_of(st.first, 3) : integer_of(st.first, 2);
    register_property_material(sc.import.properties, st.row->kind, p, 0);
  }
}

// Checks the rules of one line in order; the failing rule, or nullptr. The
// defaults of GRDSET are stored as their rules pass; early_rules rules (the
// first line only) fire the row's early effect.
const field_rule* check_line(scan_context& sc, card_state& st, const card_line& line, line_rule rules,
                             int early_rules) {
  nastran_import_counts& counts = sc.import.counts;
  for (std::size_t r = 0; r < rules.size(); ++r) {
    const field_rule& rule = rules[r];
    if (!rule_passes(line, rule)) return &rule;
    if (rule.counts_node) {
      for (int k = rule.first; k <= rule.last; ++k) st.midside += is_integer(line, k) ? 1 : 0;
    }
    if (rule.target != default_target::none && !is_blank(line, rule.first)) {
      const int32_t v = integer_of(line, rule.first);
      if (rule.target == default_target::cp) counts.default_cp = v;
      if (rule.target == default_target::cd) counts.default_cd = v;
      if (rule.target == default_target::ps) (void)digits_to_dof_flags(v, counts.default_ps);
    }
    if (early_rules > 0 && r + 1 == static_cast<std::size_t>(early_rules)) accept_early_rules(sc, st);
  }
  return nullptr;
}

// Whether the card's next continuation, if it has one, is checked.
bool checks_next_continuation(const card_state& st) {
  const card_row& row = *st.row;
  const auto k = static_cast<std::size_t>(st.continuation);
  switch (row.form) {
    case C::listed:
    case C::first_required: return k < row.continuations.size();
    case C::last_repeats: return !row.continuations.empty();
    case C::by_field_4_kind: return k < (is_integer(st.first, 4) ? row.continuations : row.alternate).size();
    case C::beam_stations: return st.beam_phase < 4;
  }
  return false;
}

// The rule list of the continuation just read, when it is checked; PBEAM
// picks it by the line's f2 and moves to its next phase.
std::optional<line_rule> continuation_rules(card_state& st, const card_line& line) {
  const card_row& row = *st.row;
  const auto k = static_cast<std::size_t>(st.continuation);  // from 0
  switch (row.form) {
    case C::listed:
    case C::first_required:
      if (k < row.continuations.size()) return row.continuations[k];
      return std::nullopt;
    case C::last_repeats:
      if (row.continuations.empty()) return std::nullopt;
      return row.continuations[std::min(k, row.continuations.size() - 1)];
    case C::by_field_4_kind: {
      const std::span<const line_rule> list = is_integer(st.first, 4) ? row.continuations : row.alternate;
      if (k < list.size()) return list[k];
      return std::nullopt;
    }
    case C::beam_stations:
      // Phase 0: cont 1, reals. Phase 1: a station (f2 a text) or the first
      // of the two closing lines of reals. Phase 2: the line of reals after
      // a station. Phase 3: the second closing line. Phase 4: done.
      switch (st.beam_phase) {
        case 0: st.beam_phase = 1; return line_rule{reals_2_9};
        case 1:
          if (line.field_kinds[1] == field_kind::text) {
            st.beam_phase = 2;
            return line_rule{pbeam_station};
          }
          st.beam_phase = 3;
          return line_rule{reals_2_9};
        case 2: st.beam_phase = 1; return line_rule{reals_2_9};
        case 3: st.beam_phase = 4; return line_rule{reals_2_9};
        default: return std::nullopt;
      }
  }
  return std::nullopt;
}

// A PSHELL or PCOMP material field: the first given becomes the property's
// material, the later ones become materials of their own. A MID of 0 names
// no material.
void take_material(scan_context& sc, card_state& st, const card_line& line, int k) {
  if (!is_integer(line, k) || integer_of(line, k) == 0) return;
  if (st.material == 0) {
    st.material = integer_of(line, k);
    return;
  }
  register_property_material(sc.import.properties, K::material_only, 0, integer_of(line, k));
}

bool any_given(const card_line& line, int first, int last) {
  for (int k = first; k <= last; ++k) {
    if (!is_blank(line, k)) return true;
  }
  return false;
}

int32_t property_of_element(const card_line& first) {
  return is_integer(first, 3) ? integer_of(first, 3) : integer_of(first, 2);
}

coordinate_system_kind kind_of_cord(std::string_view name) {
  if (name == "CORD1R") return coordinate_system_kind::cord1r;
  if (name == "CORD1S") return coordinate_system_kind::cord1s;
  if (name == "CORD1C") return coordinate_system_kind::cord1c;
  if (name == "CORD2R") return coordinate_system_kind::cord2r;
  if (name == "CORD2S") return coordinate_system_kind::cord2s;
  return coordinate_system_kind::cord2c;
}

// The effects of an accepted first line.
void accept_first_line(scan_context& sc, card_state& st) {
  nastran_import_counts& counts = sc.import.counts;
  const card_line& first = st.first;
  switch (st.row->action) {
    case A::line_element:
    case A::linear_shell:
    case A::quadratic_shell:
      register_property_material(sc.import.properties, st.row->kind, property_of_element(first), 0);
      if (st.row->action == A::line_element) ++counts.line_element_count;
      if (st.row->action == A::linear_shell) ++counts.linear_shell_count;
      if (st.row->action == A::quadratic_shell) ++counts.quadratic_shell_count;
      break;
    case A::pshell:
      st.material = 0;
      take_material(sc, st, first, 3);
      take_material(sc, st, first, 5);
      take_material(sc, st, first, 7);
      break;
    case A::pcomp: ++counts.composite_entry_count; break;
    default: break;
  }
}

void accept_continuation(scan_context& sc, card_state& st, const card_line& line) {
  switch (st.row->action) {
    case A::pshell:
      if (st.continuation == 1) take_material(sc, st, line, 4);
      break;
    case A::pcomp:
      if (any_given(line, 2, 5)) ++sc.import.counts.composite_entry_count;
      if (any_given(line, 6, 9)) ++sc.import.counts.composite_entry_count;
      take_material(sc, st, line, 2);
      if (is_integer(line, 6) && integer_of(line, 6) != 0) {
        register_property_material(sc.import.properties, K::material_only, 0, integer_of(line, 6));
      }
      break;
    case A::cord2: {
      coordinate_system_record s;
      s.kind = kind_of_cord(st.row->name);
      s.a = {real_of(st.first, 4), real_of(st.first, 5), real_of(st.first, 6)};
      s.b = {real_of(st.first, 7), real_of(st.first, 8), real_of(st.first, 9)};
      s.c = {real_of(line, 2), real_of(line, 3), real_of(line, 4)};
      s.reference = is_integer(st.first, 3) ? integer_of(st.first, 3) : 0;
      sc.import.systems.define(integer_of(st.first, 2), s);
      break;
    }
    default: break;
  }
}

// The effects of a card whose every checked line passed.
void accept_card(scan_context& sc, card_state& st) {
  nastran_import_counts& counts = sc.import.counts;
  const card_line& first = st.first;
  nastran_property_table& table = sc.import.properties;
  switch (st.row->action) {
    case A::cord1: {
      coordinate_system_record s;
      s.kind = kind_of_cord(st.row->name);
      s.grid_ids = {integer_of(first, 3), integer_of(first, 4), integer_of(first, 5)};
      sc.import.systems.define(integer_of(first, 2), s);
      if (!is_blank(first, 6)) {
        s.grid_ids = {integer_of(first, 7), integer_of(first, 8), integer_of(first, 9)};
        sc.import.systems.define(integer_of(first, 6), s);
      }
      break;
    }
    case A::solid:
      if (st.midside == st.row->midside_nodes) ++counts.quadratic_solid_count;
      else ++counts.linear_solid_count;
      break;
    case A::line_property: ++counts.line_property_count; break;
    case A::pshear: register_property_material(table, K::shear_panel, integer_of(first, 2), integer_of(first, 3)); break;
    case A::psolid: register_property_material(table, K::solid, integer_of(first, 2), integer_of(first, 3)); break;
    case A::pshell:
    case A::pcomp: register_property_material(table, K::shell, integer_of(first, 2), st.material); break;
    case A::material: register_property_material(table, K::material_only, 0, integer_of(first, 2)); break;
    default: break;
  }
}

// Checks the card whose first record is in sc.line. Returns the result of
// the record that ended it when it read one that is not its own (a next
// card's first record is then in sc.line), else nothing.
std::optional<card_read_result> check_card(scan_context& sc, const card_row& row) {
  card_state st;
  st.row = &row;
  st.first = sc.line;
  st.first_line_number = sc.line_number;
  if (const field_rule* failed = check_line(sc, st, st.first, row.first, row.early_rules)) {
    report_card_error(sc, st, failed, st.first_line_number);
    return std::nullopt;
  }
  accept_first_line(sc, st);
  while (checks_next_continuation(st)) {
    const card_read_result result = sc.import.store.next_card_record(sc.line, sc.line_number);
    if (result == card_read_result::store_failed) return result;
    if (result != card_read_result::continuation) {
      // The card ends here; the record read, if any, is the next card.
      if (row.form == C::first_required && st.continuation == 0) {
        const int32_t at = result == card_read_result::next_card ? sc.line_number : st.first_line_number;
        sc.errors.report(sc.rc.io, std::string(cord2_missing_message) + run::format_integer(at, 8));
      } else {
        accept_card(sc, st);
      }
      return result;
    }
    const std::optional<line_rule> rules = continuation_rules(st, sc.line);
    if (!rules) break;
    if (const field_rule* failed = check_line(sc, st, sc.line, *rules, 0)) {
      report_card_error(sc, st, failed, sc.line_number);
      return std::nullopt;
    }
    ++st.continuation;
    accept_continuation(sc, st, sc.line);
  }
  accept_card(sc, st);
  return std::nullopt;
}

void report_read_back_error(run::command_io& io) {
  run::report_input_error(io, " error - read error on temporary file");
}

// Raises the capacities of the material tables for the materials the second
// pass will make, then gives back the lengths they had: the second pass then
// finds the room without a re-lay of the work space.
void reserve_material_room(run::work_space& ws, const nastran_import_counts& counts, int32_t rows) {
  const int64_t extra = ws.get_ws_array_length(run::ws_slot::material_extra);
  const int64_t headers = ws.get_ws_array_length(run::ws_slot::material_headers);
  const int64_t properties = ws.get_ws_array_length(run::ws_slot::material_properties);
  bool asked = false;
  if (counts.composite_entry_count > 0) {
    asked |= ws.set_ws_array_length(run::ws_slot::material_extra, extra + 4 * int64_t{counts.composite_entry_count});
  }
  if (counts.existing_material_count > 0) {
    const int64_t materials = int64_t{counts.existing_material_count} + rows;
    asked |= ws.set_ws_array_length(run::ws_slot::material_headers, run::material_header_words * materials);
    asked |= ws.set_ws_array_length(run::ws_slot::material_properties, run::material_property_words * materials);
  }
  if (asked) (void)ws.grow_ws_arrays();  // room only: the second pass grows what it still needs
  (void)ws.set_ws_array_length(run::ws_slot::material_extra, extra);
  (void)ws.set_ws_array_length(run::ws_slot::material_headers, headers);
  (void)ws.set_ws_array_length(run::ws_slot::material_properties, properties);
}

int32_t materials_in_use(const run::run_context& rc) {
  if (rc.counts.highest_material > 1) return rc.counts.highest_material;
  const std::span<const int32_t> headers = rc.ws.array(run::ws_slot::material_headers);
  if (headers.size() < static_cast<std::size_t>(run::material_header_words)) return 0;
  const auto first = headers.first(static_cast<std::size_t>(run::material_header_words));
  return std::any_of(first.begin(), first.end(), [](int32_t w) { return w != 0; }) ? 1 : 0;
}

int give_up(nastran_import& import, int status) {
  import.clear_tables();
  import.store.close();
  return status;
}

}  // namespace

void nastran_import::clear_tables() {
  counts = {};
  properties.clear();
  systems.clear();
}

int scan_nastran_cards(run::run_context& rc, nastran_import& import, int32_t& error_count) {
  import.properties.clear();
  import.systems.clear();
  import.store.rewind();
  scan_context sc{rc, import, {}, {}, 0};
  card_read_result result = import.store.next_card_record(sc.line, sc.line_number);
  for (;;) {
    if (result == card_read_result::store_failed) {
      report_read_back_error(rc.io);
      error_count = sc.errors.count;
      return nastran_store_unreadable;
    }
    if (result == card_read_result::no_more_cards) break;
    if (result == card_read_result::next_card) {
      if (const card_row* row = find_card_row(sc.line.text(1))) {
        if (const std::optional<card_read_result> ended = check_card(sc, *row)) {
          result = *ended;
          continue;
        }
      }
    }
    result = import.store.next_card_record(sc.line, sc.line_number);
  }
  error_count = sc.errors.count;
  reserve_material_room(rc.ws, import.counts, import.properties.row_count());
  if (error_count > max_counted_messages) {
    run::write_message(rc.io, " There were " + run::format_integer(error_count, 8) + " errors in the NASTRAN file");
  }
  return nastran_first_pass_done;
}

namespace {

// Opens the store and reads the bulk data into it with read (one of the
// card reader's two forms); 0, or the status of a pass that gave up.
template <typename Read>
int fill_card_store(run::run_context& rc, nastran_import& import, Read read) {
  import.clear_tables();
  import.counts.existing_material_count = materials_in_use(rc);
  if (import.store.open() != 0) {
    run::report_input_error(rc.io, " warning - cannot create temporary file");
    return give_up(import, nastran_nothing_imported);
  }
  if (read(import.store) != 0) {
    report_nastran_error(rc.io, import.store.state);
    run::report_input_error(rc.io);
    return give_up(import, nastran_nothing_imported);
  }
  return nastran_first_pass_done;
}

int scan_or_give_up(run::run_context& rc, nastran_import& import) {
  int32_t errors = 0;
  const int status = scan_nastran_cards(rc, import, errors);
  return status == nastran_first_pass_done ? status : give_up(import, status);
}

}  // namespace

int read_and_scan_nastran_deck(run::run_context& rc, nastran_import& import, const bulk_data_line_source& next_line) {
  const int filled = fill_card_store(rc, import, [&](card_record_store& store) {
    return read_nastran_bulk_data(next_line, store);
  });
  return filled == nastran_first_pass_done ? scan_or_give_up(rc, import) : filled;
}

int nastran_import_first_pass(run::run_context& rc, nastran_import& import) {
  run::command_io& io = rc.io;
  import.clear_tables();
  std::string name;
  if (run::read_word(io, " NASTRAN file name:", name) != 0) return nastran_nothing_imported;
  // A file that cannot be opened is reported where its name was given.
  const run::input_line name_line = io.input;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  for (;;) {
    if (io.run_ended) return nastran_nothing_imported;
    std::string keyword;
    if (run::read_keyword(io, " NASTRAN part:", keyword) != 0) return nastran_nothing_imported;
    if (run::keyword_is(keyword, "abort")) return nastran_nothing_imported;
    if (run::keyword_is(keyword, "endpart")) break;
    run::report_input_error(io, " error - illegal NASTRAN part command at line " +
                                    run::format_integer(run::get_input_line_number(io), 8));
  }
  const auto unit = static_cast<int32_t>(nastran_unit::bulk_data_file);
  if (const int opened = name.empty() ? run::io_file_missing : io.units.open_input(unit, name); opened != run::io_ok) {
    run::write_message(io, " error - cannot open NASTRAN file");
    run::write_open_failure(io, name, opened);
    run::report_input_error_at(io, name_line);
    return give_up(import, nastran_nothing_imported);
  }
  const int filled = fill_card_store(rc, import, [&](card_record_store& store) {
    return read_nastran_bulk_data(io.units, unit, store);
  });
  if (const int closed = io.units.close(unit); closed != run::io_ok) run::report_close_error(io, unit, closed, 0);
  return filled == nastran_first_pass_done ? scan_or_give_up(rc, import) : filled;
}

}  // namespace hf::io
