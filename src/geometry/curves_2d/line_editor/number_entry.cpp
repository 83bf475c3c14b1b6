// Number entry of the INSERT and EDIT panels: the check of each typed
// character, the focus and cursor of the four text fields, Return completing
// a point, and the small displays of node numbers, old values and texts.
#include "geometry/curves_2d/line_editor/number_entry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "geometry/curves_2d/line_editor/generated_commands.h"
#include "geometry/curves_2d/line_editor/line_editor_drawing.h"
#include "geometry/curves_2d/line_editor/line_editor_window.h"
#include "geometry/curves_2d/line_editor/node_edits.h"
#include "platform/draw/drawing.h"

namespace hf::geometry {

namespace {

// These are compile-time constants so that enter_character can use them as case labels.
constexpr int32_t field_insert_x = control_id(line_editor_control::insert_x_field);
constexpr int32_t field_insert_y = control_id(line_editor_control::insert_y_field);
constexpr int32_t field_edit_x = control_id(line_editor_control::edit_new_x_field);
constexpr int32_t field_edit_y = control_id(line_editor_control::edit_new_y_field);

bool is_text_field(int32_t f) {
  return f == field_insert_x || f == field_insert_y || f == field_edit_x || f == field_edit_y;
}
bool is_first_field(int32_t f) { return f == field_insert_x || f == field_edit_x; }

bool is_digit(int32_t ch) { return ch >= '0' && ch <= '9'; }

// Whether a mantissa digit at column col (1-based) of text counts as
// significant, given whether one already did.
bool digit_is_significant(const std::string& text, int32_t col, int32_t s) {
  // A zero before the first significant digit counts only if it directly follows another zero. In
  // 0.05 just the 5 counts, while in 00.5 the second zero and the 5 do. Leading zeros thus use up
  // the six-digit limit too, and a run of them cannot grow without end.
  const char ch = text[static_cast<std::size_t>(col - 1)];
  if (s > 0 || ch != '0') return true;
  return col > 1 && text[static_cast<std::size_t>(col - 2)] == '0';
}

// The counts of the entry recomputed from columns 1 .. p - 1 of its text.
void recount_entry(number_entry_state& e) {
  // Replays the remaining text instead of undoing one key, since the removed character may have
  // been a digit, the point or the exponent letter. next_column must already be lowered.
  e.significant_digits = e.exponent_digits = e.mantissa_digits = 0;
  e.point_seen = e.exponent_seen = e.exponent_column = 0;
  for (int32_t col = 1; col < e.next_column; ++col) {
    const char ch = e.text[static_cast<std::size_t>(col - 1)];
    if (ch == '.') {
      e.point_seen = 1;
    } else if (ch == 'e') {
      e.exponent_seen = 1;
      e.exponent_column = col;
    } else if (is_digit(ch)) {
      if (e.exponent_seen != 0) {
        ++e.exponent_digits;
      } else {
        ++e.mantissa_digits;
        if (digit_is_significant(e.text, col, e.significant_digits)) ++e.significant_digits;
      }
    }
  }
}

// The first exponent digit, or -1.
int32_t first_exponent_digit(const number_entry_state& e) {
  // The search passes over a sign, so 1e-3 gives 3.
  for (int32_t col = e.exponent_column + 1; col < e.next_column; ++col) {
    const char ch = e.text[static_cast<std::size_t>(col - 1)];
    if (is_digit(ch)) return ch - '0';
  }
  return -1;
}

void store_key(number_entry_state& e, char ch) {
  // Cuts the text to the columns before next_column, so that its length stays next_column - 1
  // after the key is added.
  e.text.resize(static_cast<std::size_t>(e.next_column - 1));
  e.text.push_back(ch);
  ++e.next_column;
}

std::string& field_text(line_editor_state& st, int32_t field) {
  // INSERT and EDIT share the two strings: the x fields of both panels use the first, the y fields
  // the second. A text must therefore be used before the other panel takes the focus and types
  // over it.
  return is_first_field(field) ? st.first_text : st.second_text;
}
int32_t& field_length(line_editor_state& st, int32_t field) {
  return is_first_field(field) ? st.first_text_length : st.second_text_length;
}

void put_field_char(line_editor_state& st, int32_t field, int32_t column, char ch) {
  std::string& t = field_text(st, field);
  // Characters beyond the column are kept, so the string may be longer than the entry; the
  // separate length field says how much of it counts.
  if (t.size() < static_cast<std::size_t>(column)) t.resize(static_cast<std::size_t>(column), ' ');
  t[static_cast<std::size_t>(column - 1)] = ch;
}

void draw_field_text(line_editor_session& s, int32_t field, int32_t length, editor_colour colour) {
  if (length <= 0 || !begin_editor_drawing(s)) return;
  const std::string& t = field_text(s.state, field);
  const std::string shown = t.substr(0, std::min<std::size_t>(t.size(), static_cast<std::size_t>(length)));
  const editor_point o = control_text_origin(s.state, field);
  set_editor_colour(s, colour);
  draw_editor_text(o.x, o.y, shown);
}

// The non-blank characters of value written as 1PE12.5.
std::string compact_real(float value) {
  std::string text = format_editor_real(value);
  std::erase(text, ' ');
  return text;
}

// The field's text taken from a value (an empty EDIT field at Return).
void fill_field_from(line_editor_state& st, int32_t field, float value) {
  const std::string text = compact_real(value);
  // Return reads the coordinate back from this text, so the point gets the value as written here,
  // not the float passed in.
  field_text(st, field) = text;
  field_length(st, field) = static_cast<int32_t>(text.size());
}

float field_value(line_editor_state& st, int32_t field, int32_t length) {
  // The flag is dropped because check_number_key has already refused Return for typed text that
  // does not parse.
  bool ok = true;
  return parse_entry_number(field_text(st, field), length, ok);
}

}  // namespace

number_key_status check_number_key(number_entry_state& e, int32_t ch, int mode) {
  // Mode 0 starts a new entry, a negative mode takes back the last character, and a positive one
  // tests ch and stores it if it fits. A refusal leaves the entry unchanged.
  if (mode == 0) {
    e = number_entry_state{};
    return number_key_status::accepted;
  }
  if (mode < 0) {
    if (e.next_column <= 1) return number_key_status::refused;
    --e.next_column;
    e.text.resize(static_cast<std::size_t>(e.next_column - 1));
    recount_entry(e);
    return number_key_status::accepted;
  }
  if (is_digit(ch)) {
    if (e.exponent_seen == 0) {
      // After 123456 a further digit is refused, also behind a point, but an exponent may still
      // follow.
      if (e.significant_digits >= 6) return number_key_status::refused;
      // Stored before the significance test, which looks the digit up in the text at its own
      // column.
      store_key(e, static_cast<char>(ch));
      ++e.mantissa_digits;
      if (digit_is_significant(e.text, e.next_column - 1, e.significant_digits)) ++e.significant_digits;
      return number_key_status::accepted;
    }
    // The exponent has at most two digits and stays within 37, whatever its sign: after a 3 the
    // digit 7 is accepted and 8 refused, and after a 4 no second digit is possible.
    if (e.exponent_digits == 1) {
      const int32_t first = first_exponent_digit(e);
      if (first > 3 || (first == 3 && ch - '0' > 7)) return number_key_status::refused;
    } else if (e.exponent_digits >= 2) {
      return number_key_status::refused;
    }
    store_key(e, static_cast<char>(ch));
    ++e.exponent_digits;
    return number_key_status::accepted;
  }
  switch (ch) {
    case '.':
      if (e.exponent_seen != 0 || e.point_seen != 0) return number_key_status::refused;
      store_key(e, '.');
      e.point_seen = 1;
      return number_key_status::accepted;
    case '+':
    case '-':
      // A sign fits in the first column or directly behind the exponent letter, as in -1.5e-3.
      if (e.next_column != 1 && (e.exponent_seen == 0 || e.next_column != e.exponent_column + 1))
        return number_key_status::refused;
      store_key(e, static_cast<char>(ch));
      return number_key_status::accepted;
    case 'E':
    case 'e':
      // An exponent needs a significant digit before it, so it is refused after 0 or 0.0.
      if (e.significant_digits == 0 || e.exponent_seen != 0) return number_key_status::refused;
      // Taken before store_key moves next_column on, so it is the column of the letter itself.
      e.exponent_column = e.next_column;
      store_key(e, 'e');
      e.exponent_seen = 1;
      return number_key_status::accepted;
    case return_key: {
      // An empty entry is complete; enter_character then supplies 0.0 in INSERT or the old value
      // in EDIT.
      if (e.next_column == 1) return number_key_status::complete;
      // Refuses a lone sign or point here, and on the next line an exponent without digits such as
      // 1e+.
      if (e.mantissa_digits == 0) return number_key_status::refused;
      if (e.exponent_seen != 0 && e.exponent_digits == 0) return number_key_status::refused;
      // Six digits and the exponent 37 can spell a number beyond REAL.
      bool ok = true;
      (void)parse_entry_number(e.text, e.next_column - 1, ok);
      // For example 999999e37 is about 1e43, while FLT_MAX is about 3.4e38. Return is then refused
      // and the text stays for correction.
      return ok ? number_key_status::complete : number_key_status::refused;
    }
    default:
      return number_key_status::refused;
  }
}

float parse_entry_number(std::string_view text, int32_t n, bool& ok) {
  ok = true;
  // A negative n counts as 0, and an empty text gives 0.0 with ok still true. The prefix is copied
  // because strtod needs a terminated string, which a string_view does not promise.
  const std::size_t count = std::min(text.size(), static_cast<std::size_t>(std::max(n, 0)));
  std::string digits(text.substr(0, count));
  if (digits.empty()) return 0.0f;
  char* end = nullptr;
  const double value = std::strtod(digits.c_str(), &end);
  // The range is tested in double, before narrowing, since converting a double beyond the range of
  // float is undefined. On failure the result is 0.0 and ok is false.
  if (end == digits.c_str() || !std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX)) {
    ok = false;
    return 0.0f;
  }
  return static_cast<float>(value);
}

void draw_text_cursor(line_editor_session& s, int32_t field, int32_t column, bool on) {
  if (!is_text_field(field) || !begin_editor_drawing(s)) return;
  const line_editor_state& st = s.state;
  const editor_point o = control_text_origin(st, field);
  // The box covers one character cell, moved left by one pixel and down by a quarter of the
  // height. Turning the cursor off paints that cell black, so a character already drawn there
  // disappears with it.
  const float x = o.x + static_cast<float>(column - 1) * st.char_width - st.scale_x;
  const float y = o.y - st.char_height / 4;
  set_editor_colour(s, on ? editor_colour::green : editor_colour::black);
  fill_editor_box(x, y, x + st.char_width, y + st.char_height);
}

void focus_text_field(line_editor_session& s, int32_t field) {
  line_editor_state& st = s.state;
  (void)check_number_key(st.number_entry, 0, 0);
  if (is_text_field(st.focus_field)) {
    draw_text_cursor(s, st.focus_field, st.cursor_column, false);
    // Leaving a y field drops its length, but the length of an x field is kept, because the point
    // is completed from both texts once y is entered.
    if (!is_first_field(st.focus_field)) st.second_text_length = 0;
  }
  // A negative identifier is taken by its size. One that is not a text field ends the entry: no
  // cursor is drawn and enter_character ignores keys from then on.
  st.focus_field = std::abs(field);
  st.cursor_column = 1;
  if (!is_text_field(st.focus_field)) return;
  field_length(st, st.focus_field) = 0;
  draw_text_cursor(s, st.focus_field, 1, true);
}

void enter_character(line_editor_session& s, int32_t ch, int32_t& done) {
  // done becomes 1 only when Return in a y field completes a point; every other path leaves it 0.
  done = 0;
  line_editor_state& st = s.state;
  const int32_t field = st.focus_field;
  if (!is_text_field(field)) return;
  if (ch == return_key) {
    // A refused Return or key leaves text, cursor and focus untouched.
    if (check_number_key(st.number_entry, ch, 1) != number_key_status::complete) return;
  } else if (ch == backspace_key) {
    (void)check_number_key(st.number_entry, ch, -1);
  } else if (check_number_key(st.number_entry, ch, 1) == number_key_status::refused) {
    return;
  }
  // The cursor goes before the character is drawn, as its black box would otherwise cover the new
  // character.
  draw_text_cursor(s, field, st.cursor_column, false);

  if (ch != return_key && ch != backspace_key) {
    put_field_char(st, field, st.cursor_column, static_cast<char>(ch));
    if (begin_editor_drawing(s)) {
      const editor_point o = control_text_origin(st, field);
      set_editor_colour(s, editor_colour::white);
      draw_editor_text(o.x + static_cast<float>(st.cursor_column - 1) * st.char_width, o.y,
                       std::string(1, static_cast<char>(ch)));
    }
    field_length(st, field) = st.cursor_column;
    ++st.cursor_column;
    draw_text_cursor(s, field, st.cursor_column, true);
    return;
  }
  if (ch == backspace_key) {
    // At the first column there is nothing to take back, so the key just beeps if that service is
    // set. Otherwise the cursor drawn one column to the left covers the deleted character, and its
    // later erasure leaves the cell black.
    if (st.cursor_column <= 1) {
      if (s.services.beep) s.services.beep();
    } else {
      --st.cursor_column;
      field_length(st, field) = std::max(field_length(st, field) - 1, 0);
    }
    draw_text_cursor(s, field, st.cursor_column, true);
    return;
  }

  int32_t status = 0;
  switch (field) {
    case field_insert_x:
      if (st.first_text_length == 0) {
        st.first_text = "0.0";
        st.first_text_length = 3;
        // focus_text_field blackens the cell at cursor_column. Column 4 lies behind the three
        // characters just written; left at 1, it would wipe the first zero.
        st.cursor_column = 4;
        show_field_text(s, field, 3);
      }
      focus_text_field(s, field_insert_y);
      return;
    case field_insert_y: {
      done = 1;
      if (st.second_text_length == 0) {
        st.second_text = "0.0";
        st.second_text_length = 3;
      }
      // Saved here because the next two calls set both lengths to 0. The strings themselves
      // survive and are read further down.
      const int32_t first_length = st.first_text_length, second_length = st.second_text_length;
      // Has to run while the lengths still hold, since they decide how many characters are wiped.
      clear_panel_fields(s, control_id(line_editor_control::insert_button));
      focus_text_field(s, field_insert_x);
      show_node_number(s, control_id(line_editor_control::insert_node_number), st.insert_node, st.insert_node + 1);
      ++st.insert_node;
      const float x = field_value(st, field_insert_x, first_length);
      const float y = field_value(st, field_insert_y, second_length);
      // This changes the editor's copy; the insertion command is queued later by move_to_node, for
      // all points added behind the same node at once.
      insert_buffer_point(s, x, y, status);
      return;
    }
    case field_edit_x:
      if (st.first_text_length == 0) {
        fill_field_from(st, field, st.old_x);
        // Puts the cursor behind the filled-in text, for the same reason as in the INSERT case.
        st.cursor_column = st.first_text_length + 1;
        show_field_text(s, field, st.first_text_length);
      }
      focus_text_field(s, field_edit_y);
      return;
    // Just the EDIT y field can arrive here, as other identifiers were turned away at the top.
    default: {
      done = 1;
      clear_panel_fields(s, control_id(line_editor_control::edit_button));
      // Filled after the panel is cleared, so the old value is used without being drawn. For EDIT
      // the clearing keeps the length of the x text, which is still needed on the next line.
      if (st.second_text_length == 0) fill_field_from(st, field_edit_y, st.old_y);
      const float x = field_value(st, field_edit_x, st.first_text_length);
      const float y = field_value(st, field_edit_y, st.second_text_length);
      edit_editor_point(s, st.edit_node, x, y, status);
      focus_text_field(s, field_edit_x);
      // EDIT steps along the curve: after node 7 of 9 comes 8, and at node 9 it stays there.
      const int32_t next = std::min(st.edit_node + 1, st.node_count);
      show_node_number(s, control_id(line_editor_control::edit_node_number), st.edit_node, next);
      st.edit_node = next;
      return;
    }
  }
}

void clear_panel_fields(line_editor_session& s, int32_t panel) {
  line_editor_state& st = s.state;
  const bool insert = std::abs(panel) == control_id(line_editor_control::insert_button);
  // The sign of panel picks the action: positive wipes the texts by drawing them in black,
  // negative draws them again in white.
  const editor_colour colour = panel > 0 ? editor_colour::black : editor_colour::white;
  draw_field_text(s, insert ? field_insert_x : field_edit_x, st.first_text_length, colour);
  draw_field_text(s, insert ? field_insert_y : field_edit_y, st.second_text_length, colour);
  // Not done for EDIT, because enter_character still reads the x text after this call.
  if (insert && panel > 0) st.first_text_length = 0;
}

void show_field_text(line_editor_session& s, int32_t field, int32_t length) {
  if (!is_text_field(field)) return;
  draw_field_text(s, field, length, editor_colour::white);
}

void show_node_number(line_editor_session& s, int32_t control, int32_t old_value, int32_t new_value) {
  switch (static_cast<line_editor_control>(control)) {
    case line_editor_control::zoom_first_field:
    case line_editor_control::zoom_last_field:
    case line_editor_control::delete_first_field:
    case line_editor_control::delete_last_field:
    case line_editor_control::insert_after_number:
    case line_editor_control::insert_node_number:
    case line_editor_control::edit_node_number:
      break;
    default:
      return;
  }
  const editor_point at = control_text_origin(s.state, control);
  if (!begin_editor_drawing(s)) return;
  set_editor_colour(s, editor_colour::black);
  // Wipes by redrawing, so old_value must be the number on display. A negative new_value leaves
  // the place blank.
  draw_editor_text(at.x, at.y, format_i4(old_value));
  if (new_value < 0) return;
  set_editor_colour(s, editor_colour::white);
  draw_editor_text(at.x, at.y, format_i4(new_value));
}

void show_old_value(line_editor_session& s, int32_t control, float old_value, float new_value, int32_t flag) {
  if (control != control_id(line_editor_control::edit_old_x_value) &&
      control != control_id(line_editor_control::edit_old_y_value))
    return;
  if (!begin_editor_drawing(s)) return;
  const editor_point at = control_text_origin(s.state, control);
  // Flag 0 replaces the old value by the new one, a negative flag just wipes and a positive one
  // just draws, for instance on a freshly cleared panel.
  if (flag <= 0) {
    set_editor_colour(s, editor_colour::black);
    draw_editor_text(at.x, at.y, format_editor_real(old_value) + " ");
  }
  if (flag >= 0) {
    set_editor_colour(s, editor_colour::white);
    draw_editor_text(at.x, at.y, format_editor_real(new_value) + " ");
  }
}

}  // namespace hf::geometry
