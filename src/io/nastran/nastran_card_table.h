// NASTRAN card table: the rules by which the first pass checks the fields of
// every card it knows, a row a card (its first line, its continuations, what
// an accepted card counts or records), and the check of one line's fields
// against a rule. The scan that walks the card store by these rows is in
// nastran_card_scan.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "io/nastran/card_record_store.h"
#include "io/nastran/nastran_import_tables.h"

namespace hf::io::nastran_cards {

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

// The rules of one line, checked in order.
using line_rule = std::span<const field_rule>;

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

// The row of a card name (field 1, whole); nullptr for a card the first pass
// skips.
[[nodiscard]] const card_row* find_card_row(std::string_view name);

// Whether the fields of the line pass the rule (always, when the rule's
// when_given field is blank).
[[nodiscard]] bool rule_passes(const card_line& line, const field_rule& rule);

// The first field of the rule's range that fails it on its own; the rule's
// first field when the fault lies between fields (distinct integers, an
// orientation).
[[nodiscard]] int first_failing_field(const card_line& line, const field_rule& rule);

// Whether field k holds an integer where the rule asks for a real (an exact
// 0 written as "0"): a real field needs a decimal point.
[[nodiscard]] bool refuses_integer_for_real(const card_line& line, const field_rule& rule, int k);

// Field k (from 1) of a line: its kind and its values.
inline bool is_blank(const card_line& line, int k) { return line.field_kinds[static_cast<std::size_t>(k - 1)] == field_kind::blank; }
inline bool is_integer(const card_line& line, int k) {
  return line.field_kinds[static_cast<std::size_t>(k - 1)] == field_kind::integer;
}
inline int32_t integer_of(const card_line& line, int k) { return line.field_integers[static_cast<std::size_t>(k - 1)]; }
inline float real_of(const card_line& line, int k) { return line.field_reals[static_cast<std::size_t>(k - 1)]; }

// The lines of a PBEAM card after its first, which the scan tells apart by
// their field 2: reals or blanks in fields 2 to 9, and a station (field 2 a
// text, field 3 a real, fields 4 to 9 reals or blanks).
[[nodiscard]] line_rule pbeam_reals_line();
[[nodiscard]] line_rule pbeam_station_line();

}  // namespace hf::io::nastran_cards
