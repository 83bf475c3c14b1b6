// Field entry set-up and the check before leaving. The current field's text
// is its edit line, and for a text kept in records also the characters before
// and after the edit window, read from its record chain; both operations work
// on one copy of that whole text, addressed by text position.
#include "ui/dialogue/field_entry.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "ui/dialogue/dialogue_records.h"
#include "ui/dialogue/field_checkers.h"
#include "ui/dialogue/field_text_storage.h"
#include "ui/windows/dialogue_session.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace field_entry_detail {

// The current field's whole text as the edit shows it: the stored characters
// before the window, the edit line, the stored characters after the window.
struct current_text {
  std::string chars;
  int32_t line_first = 1;  // text position of edit line position 1
  int32_t line_length = 0;
  bool ok = true;          // false after a failed record read (reported)

  char at(int32_t p) const { return chars[static_cast<std::size_t>(p - 1)]; }
  int32_t length() const { return static_cast<int32_t>(chars.size()); }
  int32_t line_end() const { return line_first + line_length - 1; }
};

current_text read_current_text(dialogue_session& s) {
  auto& t = s.tables;
  const auto& e = t.edit;
  current_text out;
  const int32_t loc = t.field_value_locator(e.current_field);
  const int32_t length = t.field_value_length(e.current_field);
  out.line_length = std::clamp(e.line_length, 0, field_edit_line_chars);
  const int32_t first = locator_first_record(loc);
  if (loc < 0 && first != 0 && e.window_start > 1) {
    if (read_text_chain(s, first, e.window_start - 1, out.chars) != 0) out.ok = false;
  }
  out.line_first = static_cast<int32_t>(out.chars.size()) + 1;
  for (int32_t p = 1; p <= out.line_length; ++p) out.chars.push_back(t.edit_line(p));
  // The stored text after the window: the rest of the window's last record
  // from the place after the window end, then the records that follow it.
  // field_value_length bounds it, whatever the chain holds beyond.
  if (loc < 0 && out.ok && e.window_last_record != 0 && out.length() < length) {
    dialogue_text_record r;
    if (read_dialogue_record(s, e.window_last_record, r) != 0) {
      out.ok = false;
      return out;
    }
    const int32_t from = (std::max(e.window_end, 1) - 1) % dialogue_record_text_width + 1;
    for (int32_t i = from; i < r.used && out.length() < length; ++i) out.chars.push_back(r.text[static_cast<std::size_t>(i)]);
    std::string rest;
    if (r.next != 0 && out.length() < length) {
      if (read_text_chain(s, r.next, length - out.length(), rest) != 0) out.ok = false;
      out.chars += rest;
    }
  }
  return out;
}

bool starts_expression(char c) { return c == '[' || c == '%'; }

// The characters of text positions from .. to (inclusive) to the number checker.
void replay_number(dialogue_session& s, const current_text& text, int32_t from, int32_t to) {
  restart_number_checker(s.checkers.number);
  for (int32_t p = from; p <= to; ++p) (void)test_number_key(s.checkers.number, text.at(p));
}

// Starts the expression checker with the characters from .. to.
void replay_expression(dialogue_session& s, const current_text& text, int32_t from, int32_t to) {
  s.checkers.expression = expression_checker_state{};
  if (to < from) return;
  const std::string_view chars(text.chars.data() + (from - 1), static_cast<std::size_t>(to - from + 1));
  int32_t key = 0;
  int32_t status = 0;
  auto count = static_cast<int32_t>(chars.size());
  check_expression_key(s, key, 0, status, chars, count);
}

// Checks the expression from text position p up to the next blank; returns
// the error position or 0.
int32_t check_expression_rest(dialogue_session& s, const current_text& text, int32_t p, int32_t mode,
                              int32_t field_length) {
  int32_t m = mode;
  for (; p <= text.length() && text.at(p) != ' '; ++p, m = 1) {
    if (test_expression_key(s, static_cast<unsigned char>(text.at(p)), m) == expression_refused) return p;
  }
  const auto& x = s.checkers.expression;
  if (x.closed == 1 || x.parameter_reference_mode == 1) return 0;
  return std::min(p, field_length + 1);
}

}  // namespace field_entry_detail

void set_field_entry_mode(dialogue_session& s) {
  namespace d = field_entry_detail;
  auto& t = s.tables;
  auto& e = t.edit;
  e.entry_mode = 0;
  const int32_t f = e.current_field;
  if (f < 1 || f > max_dialogue_entries) return;
  const int32_t loc = t.field_value_locator(f);
  const field_storage_kind kind = field_kind_of(loc);
  if (kind == field_storage_kind::text) return;
  const d::current_text text =
      t.field_value_length(f) == 0 ? d::current_text{} : d::read_current_text(s);
  if (!text.ok) return;
  if (text.length() == 0) {
    restart_number_checker(s.checkers.number);
    e.entry_mode = 1;
    e.item_start = 1;
    return;
  }
  const int32_t cursor = std::clamp(e.cursor, 1, text.line_length + 1);
  const int32_t tpos = text.line_first + cursor - 1;  // text position of the cursor

  if (kind == field_storage_kind::slot_number ||
      (kind == field_storage_kind::record_number && text.line_first == 1 && !d::starts_expression(text.at(1)))) {
    e.entry_mode = 1;
    e.item_start = 1;
    d::replay_number(s, text, text.line_first, tpos - 1);
    return;
  }
  if (kind == field_storage_kind::record_number) {
    if (tpos == 1) {
      // Nothing goes before an expression: only a blank, which finishes the field.
      e.item_start = 2;
      s.checkers.expression = expression_checker_state{};
      s.checkers.expression.closed = 1;
      return;
    }
    d::replay_expression(s, text, 1, tpos - 1);
    e.entry_mode = 0;
    if (text.line_first != 1) e.item_start = 2;
    return;
  }

  // A number list.
  if (cursor > 1 && t.edit_line(cursor - 1) == ' ') {
    restart_number_checker(s.checkers.number);
    e.entry_mode = 1;
    e.item_start = tpos - 1;
    return;
  }
  if (tpos == 1) {
    restart_number_checker(s.checkers.number);
    e.entry_mode = 1;
    e.item_start = 1;
    return;
  }
  int32_t start = 1;
  for (int32_t p = std::min(tpos - 1, text.length()); p >= 1; --p) {
    if (text.at(p) == ' ') {
      start = p + 1;
      break;
    }
  }
  if (start <= text.length() && d::starts_expression(text.at(start))) {
    e.entry_mode = 0;
    e.item_start = start + 1;
    d::replay_expression(s, text, start, tpos - 1);
    return;
  }
  e.entry_mode = 1;
  e.item_start = start;
  d::replay_number(s, text, start, tpos - 1);
}

void set_field_entry_mode(window_interface& wi) { set_field_entry_mode(wi.dialogue_box); }

void check_field_before_leaving(dialogue_session& s, int32_t& error) {
  namespace d = field_entry_detail;
  error = 0;
  auto& t = s.tables;
  const auto& e = t.edit;
  const int32_t f = e.current_field;
  if (f < 1 || f > max_dialogue_entries) return;
  const int32_t loc = t.field_value_locator(f);
  const field_storage_kind kind = field_kind_of(loc);
  if (kind == field_storage_kind::text) return;
  const d::current_text text = d::read_current_text(s);
  if (!text.ok) return;
  const int32_t field_length = t.field_value_length(f);
  const int32_t cursor = std::clamp(e.cursor, 1, text.line_length + 1);
  const int32_t tpos = text.line_first + cursor - 1;
  auto& number = s.checkers.number;
  auto enter_completes = [&] { return test_number_key(number, checker_enter_key) == number_complete; };

  if (kind == field_storage_kind::slot_number) {
    if (cursor > text.line_length) {
      error = enter_completes() ? 0 : cursor;
      return;
    }
    int32_t p = cursor;
    for (; p <= text.line_length && text.at(p) != ' '; ++p) {
      if (test_number_key(number, static_cast<unsigned char>(text.at(p))) == number_key_refused) {
        error = p;
        return;
      }
    }
    // The blank's position, or the last character's when the line has none.
    error = enter_completes() ? 0 : std::min(p, text.line_length);
    return;
  }
  if (kind == field_storage_kind::record_number && text.line_first == 1 &&
      (text.length() == 0 || !d::starts_expression(text.at(1)))) {
    for (int32_t p = cursor; p <= text.line_length; ++p) {
      if (text.at(p) == ' ') {
        error = enter_completes() ? 0 : p;
        return;
      }
      if (test_number_key(number, static_cast<unsigned char>(text.at(p))) == number_key_refused) {
        error = p;
        return;
      }
    }
    error = enter_completes() ? 0 : text.line_length + 1;
    return;
  }
  if (kind == field_storage_kind::record_number) {
    const int32_t mode = tpos == 1 ? 0 : 1;
    error = d::check_expression_rest(s, text, tpos, mode, field_length);
    return;
  }
  // A number list: only the item under the cursor is checked.
  if (e.entry_mode == 0) {
    error = d::check_expression_rest(s, text, tpos, 1, field_length);
    return;
  }
  int32_t p = tpos;
  for (; p <= text.length(); ++p) {
    const char c = text.at(p);
    if (c == ' ') {
      error = enter_completes() ? 0 : p;
      return;
    }
    const int32_t r = test_number_key(number, static_cast<unsigned char>(c));
    if (r == number_starts_expression || r == number_starts_parameter) {
      error = d::check_expression_rest(s, text, p, 0, field_length);
      return;
    }
    if (r == number_key_refused) {
      error = p;
      return;
    }
  }
  error = enter_completes() ? 0 : p;
}

void check_field_before_leaving(window_interface& wi, int32_t& error) {
  check_field_before_leaving(wi.dialogue_box, error);
}

}  // namespace hf::ui
