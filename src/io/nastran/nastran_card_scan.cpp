// NASTRAN import, the scan of the first pass: one walk over the card store
// that checks every known card line by line against its row of the card
// table, counts grids, elements and property cards, keeps the GRDSET
// defaults, records the coordinate systems and fills the property table;
// at the end it reserves room for the materials the second pass will make.
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/mesh_readers/part_mesh_reset.h"
#include "io/nastran/card_reader.h"
#include "io/nastran/nastran_card_table.h"
#include "io/nastran/nastran_first_pass.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/work_space/material_records.h"

namespace hf::io {
namespace nastran_cards {
namespace {

using A = card_action;
using K = element_kind;
using C = continuation_form;

constexpr std::string_view cord2_missing_message = " error - missing second card of CORD2? at line ";

// The cards of names no pass reads, by name in the order first met: the
// first names kept with their count and first line, the cards of later
// names only counted, so that a deck of many names cannot grow the table.
struct unread_card_tally {
  struct name_entry {
    std::string name;
    int32_t count = 0;
    int32_t first_line = 0;
  };
  std::vector<name_entry> names;
  int32_t other_card_count = 0;

  void add(std::string_view name, int32_t line_number) {
    for (name_entry& e : names) {
      if (e.name == name) {
        if (e.count < INT32_MAX) ++e.count;
        return;
      }
    }
    if (names.size() < static_cast<std::size_t>(max_counted_messages)) {
      names.push_back({std::string(name), 1, line_number});
    } else if (other_card_count < INT32_MAX) {
      ++other_card_count;
    }
  }
};

struct scan_context {
  run::run_context& rc;
  nastran_import& import;
  nastran_message_tally errors;
  nastran_message_tally warnings;
  unread_card_tally unread;
  card_line line;         // the record at hand
  int32_t line_number = 0;
};

// What one card keeps while its lines are checked.
struct card_state {
  const card_row* row = nullptr;
  card_line first;
  int32_t first_line_number = 0;
  int32_t record = 0;          // the store's number of its first record
  int32_t midside = 0;         // solids: given mid-side nodes
  int32_t material = 0;        // PSHELL, PCOMP: the material of the property row
  int32_t continuation = 0;    // continuations checked so far
  int beam_phase = 0;          // PBEAM: 0 a line of reals next, 1 a station or the last reals, ...
};

bool makes_element(card_action a) {
  return a == A::line_element || a == A::linear_shell || a == A::quadratic_shell || a == A::solid;
}

// The error of a failed rule names the line that holds the failing field
// (the second line of a large-field card for fields 6 to 9), and tells why
// an integer is no real. An element card so refused is noted: it makes no
// element.
void report_card_error(scan_context& sc, const card_state& st, const field_rule* rule, const card_line& line,
                       int32_t line_number) {
  std::string text;
  if (rule != nullptr && !rule->message.empty()) {
    text = std::string(rule->message);
  } else {
    text = " error - illegal field in " + std::string(st.row->message_name) +
           (st.row->says_on_line ? " card on line " : " card at line ");
  }
  if (makes_element(st.row->action)) sc.import.refused_element_cards.push_back(st.record);
  const int field = rule != nullptr ? first_failing_field(line, *rule) : 0;
  if (field >= large_field_line_fields && line.second_half_line_number != 0) line_number = line.second_half_line_number;
  text += run::format_integer(line_number, 8);
  if (rule != nullptr && refuses_integer_for_real(line, *rule, field)) {
    sc.errors.report(sc.rc.io, text,
                     "           field " + std::to_string(field) + " holds the integer " +
                         std::to_string(integer_of(line, field)) + ": a real needs a decimal point");
    return;
  }
  sc.errors.report(sc.rc.io, text);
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
        case 0: st.beam_phase = 1; return pbeam_reals_line();
        case 1:
          if (line.field_kinds[1] == field_kind::text) {
            st.beam_phase = 2;
            return pbeam_station_line();
          }
          st.beam_phase = 3;
          return pbeam_reals_line();
        case 2: st.beam_phase = 1; return pbeam_reals_line();
        case 3: st.beam_phase = 4; return pbeam_reals_line();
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
      s.line_number = st.first_line_number;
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
      s.line_number = st.first_line_number;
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

// A large-field card whose first line names a second line that no line
// carries has lost its fields 6 to 9. A GRID so cut has no Z (nor CD and
// PS): it is not made, rather than made at Z = 0. Every other card is read
// with those fields blank, and its checks decide.
void warn_missing_second_half(scan_context& sc, const card_row& row, const card_line& first, int32_t line_number) {
  const std::string_view label = first.text(large_field_line_fields);
  sc.warnings.report(sc.rc.io,
                     " warning - NASTRAN " + run::pad_right(std::string(row.name) + "*", 8) + " card at line " +
                         run::format_integer(line_number, 8) + " names a second line " + std::string(label),
                     row.action == A::grid ? "           that no line carries: no Z, CD and PS, the GRID is dropped"
                                           : "           that no line carries: its fields 6 to 9 are read as blank");
}

// Checks the card whose first record is in sc.line. Returns the result of
// the record that ended it when it read one that is not its own (a next
// card's first record is then in sc.line), else nothing.
std::optional<card_read_result> check_card(scan_context& sc, const card_row& row) {
  card_state st;
  st.row = &row;
  st.first = sc.line;
  st.first_line_number = sc.line_number;
  st.record = sc.import.store.last_card_record();
  if (lacks_named_second_half(st.first)) {
    warn_missing_second_half(sc, row, st.first, st.first_line_number);
    if (row.action == A::grid) return std::nullopt;
  }
  if (const field_rule* failed = check_line(sc, st, st.first, row.first, row.early_rules)) {
    report_card_error(sc, st, failed, st.first, st.first_line_number);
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
      report_card_error(sc, st, failed, sc.line, sc.line_number);
      return std::nullopt;
    }
    ++st.continuation;
    accept_continuation(sc, st, sc.line);
  }
  accept_card(sc, st);
  return std::nullopt;
}

}  // namespace
}  // namespace nastran_cards

namespace {

// Warns of the cards that the import passes over: one warning a card name,
// with its count and first line, and one an INCLUDE line, with the file
// whose cards are not read. Returns the number of warnings written.
int32_t report_unread_cards(run::command_io& io, const nastran_cards::unread_card_tally& unread,
                            const card_store_state& state) {
  int32_t written = 0;
  const auto warn = [&](const std::string& text) {
    run::write_message(io, text);
    ++written;
  };
  for (const auto& e : unread.names) {
    const std::string name = e.name.empty() ? std::string("(blank)") : e.name;
    const std::string first = std::to_string(e.first_line);
    warn(e.count == 1 ? " warning - 1 " + name + " card not read, at line " + first
                      : " warning - " + std::to_string(e.count) + " " + name + " cards not read, the first at line " +
                            first);
  }
  if (unread.other_card_count == 1) warn(" warning - 1 card of a further name not read");
  if (unread.other_card_count > 1) {
    warn(" warning - " + std::to_string(unread.other_card_count) + " cards of further names not read");
  }
  for (const card_store_state::include_line& include : state.include_lines) {
    // A name too long for the line follows on a line of its own, whole.
    const std::string head = " warning - INCLUDE at line " + std::to_string(include.line_number) + ": the cards of ";
    const std::string& name = include.file_name;
    const std::string whole = head + (name.empty() ? std::string("its file") : name) + " are not read";
    if (whole.size() <= static_cast<std::size_t>(run::message_columns)) {
      run::write_message(io, whole);
    } else {
      run::write_message(io, head + "this file are not read:");
      run::write_console_line(io, "    " + name);
    }
    if (include.is_past_line_limit) {
      run::write_message(io, "           the quote of its name does not close within " +
                                 std::to_string(max_include_name_lines) + " lines");
    } else if (include.is_quote_open) {
      run::write_message(io, "           the quote of its name does not close");
    }
    if (include.passed_over_lines == 1) {
      run::write_message(io, "           the line after it is passed over as a line of its name");
    } else if (include.passed_over_lines > 1) {
      run::write_message(io, "           the " + std::to_string(include.passed_over_lines) +
                                 " lines after it are passed over as lines of its name");
    }
    ++written;
  }
  const auto kept = static_cast<int32_t>(state.include_lines.size());
  if (state.include_count > kept) {
    warn(" warning - " + std::to_string(state.include_count - kept) + " further INCLUDE lines not read");
  }
  if (state.include_count > 0) {
    run::write_message(io, "           copy the cards of each INCLUDE file into the deck in its place");
  }
  return written;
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

}  // namespace

int scan_nastran_cards(run::run_context& rc, nastran_import& import, int32_t& error_count) {
  import.properties.clear();
  import.systems.clear();
  import.refused_element_cards.clear();
  import.store.rewind();
  nastran_cards::scan_context sc{rc, import, {}, {}, {}, {}, 0};
  card_read_result result = import.store.next_card_record(sc.line, sc.line_number);
  for (;;) {
    if (result == card_read_result::store_failed) {
      report_read_back_error(rc.io);
      error_count = sc.errors.count;
      return nastran_store_unreadable;
    }
    if (result == card_read_result::no_more_cards) break;
    if (result == card_read_result::next_card) {
      if (const nastran_cards::card_row* row = nastran_cards::find_card_row(sc.line.text(1))) {
        if (const std::optional<card_read_result> ended = nastran_cards::check_card(sc, *row)) {
          result = *ended;
          continue;
        }
      } else {
        sc.unread.add(sc.line.text(1), sc.line_number);
      }
    }
    result = import.store.next_card_record(sc.line, sc.line_number);
  }
  error_count = sc.errors.count;
  reserve_material_room(rc.ws, import.counts, import.properties.row_count());
  if (error_count > max_counted_messages) {
    // Only the first errors are written, and so counted with the run's.
    run::write_message(rc.io, " There were " + run::format_integer(error_count, 8) +
                                  " errors in the NASTRAN file, the first " + std::to_string(max_counted_messages) +
                                  " of them written");
  }
  if (sc.warnings.count > max_counted_messages) {
    run::write_message(rc.io, " There were " + run::format_integer(sc.warnings.count, 8) +
                                  " warning conditions in the NASTRAN file");
  }
  import.scan_warning_count = sc.warnings.count + report_unread_cards(rc.io, sc.unread, import.store.state);
  return nastran_first_pass_done;
}

}  // namespace hf::io
