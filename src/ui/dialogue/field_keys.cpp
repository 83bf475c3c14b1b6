// Dialogue field keys: the typed character is classified by the current
// field's kind and entry mode, tested by the number or expression checker,
// and entered, refused, taken as a list separator or turned into Enter; the
// field edit line is edited in insert mode and the changed cells redrawn.

#include "ui/dialogue/field_keys.h"

#include "ui/dialogue/dialogue_page.h"
#include "ui/dialogue/field_checkers.h"
#include "ui/dialogue/field_drawing.h"
#include "ui/dialogue/field_entry.h"
#include "ui/dialogue/field_navigation.h"
#include "ui/dialogue/field_text_storage.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace field_key_detail {

constexpr int32_t key_space = 32;
constexpr int32_t last_control_key = 27;
// A classification may turn the key into Enter or ask for it again after the
// entry set-up; more rounds than this never happen.
constexpr int classify_rounds = 4;

void refuse_key(window_interface& wi) {
  ++wi.beep_count;
  if (wi.services.beep) wi.services.beep();
}

bool is_printable(int32_t key) { return key >= 32 && key <= 126; }

// Step 7: the key edits the line and the page follows the field's new length.
void edit_and_relayout(window_interface& wi, int32_t key) {
  auto& e = wi.dialogue_box.tables.edit;
  int32_t field = e.current_field, position = 0, cell = 0, change = 0;
  edit_field_line(wi, key, field, position, cell, change);
  relayout_after_field_edit(wi, e.current_field, change);
}

int32_t cursor_text_position(const field_edit_state& e) { return e.window_start + e.cursor - 1; }

void set_up_entry(window_interface& wi) {
  set_field_entry_mode(wi.dialogue_box);
  wi.dialogue_box.tables.edit.setup_pending = 0;
}

// Stores the line and loads it again as a window around text position p.
void reload_window_at(window_interface& wi, int32_t p) {
  auto& e = wi.dialogue_box.tables.edit;
  (void)store_field_text(wi, 0);
  load_field_text(wi, e.current_field, p, 0);
}

void insert_character(window_interface& wi, int32_t key, int32_t& change) {
  auto& t = wi.dialogue_box.tables;
  auto& e = t.edit;
  const int32_t g = e.current_field;
  if (e.line_length >= field_edit_line_chars) {  // only a window reload makes room
    reload_window_at(wi, cursor_text_position(e));
    if (e.line_length >= field_edit_line_chars) {
      refuse_key(wi);
      change = 0;
      return;
    }
  }
  const int32_t p = cursor_text_position(e);
  for (int32_t k = e.line_length; k >= e.cursor; --k) t.edit_line(k + 1) = t.edit_line(k);
  t.edit_line(e.cursor) = static_cast<char>(key);
  ++e.line_length;
  ++e.cursor;
  ++t.field_value_length(g);
  change = change_inserted;
  if (e.line_length >= field_edit_line_chars) reload_window_at(wi, cursor_text_position(e));
  draw_current_field_text(wi, p);
  draw_field_cursor(wi, change, 0);
}

void delete_before_cursor(window_interface& wi, int32_t& change) {
  auto& t = wi.dialogue_box.tables;
  auto& e = t.edit;
  change = 0;
  if (e.cursor <= 1 && e.window_start <= 1) {
    refuse_key(wi);
    return;
  }
  if (e.cursor <= 1) reload_window_at(wi, cursor_text_position(e));  // the character before lies outside the line
  for (int32_t k = e.cursor - 1; k < e.line_length; ++k) t.edit_line(k) = t.edit_line(k + 1);
  t.edit_line(e.line_length) = ' ';
  --e.line_length;
  --e.cursor;
  --t.field_value_length(e.current_field);
  change = change_deleted;
  if (e.cursor == 1 && e.window_start > 1) {
    const int32_t start = e.window_start;
    reload_window_at(wi, start);
    draw_current_field_text(wi, start);
    if (cursor_text_position(e) >= start) draw_field_cursor(wi, change, 0);
    return;
  }
  draw_plain_field_cell(wi, e.first_cell + e.window_start + e.cursor - 1, 0);
  draw_current_field_text(wi, cursor_text_position(e));
  draw_field_cursor(wi, change, 4);
}

void delete_at_cursor(window_interface& wi, int32_t& change) {
  auto& t = wi.dialogue_box.tables;
  auto& e = t.edit;
  const int32_t g = e.current_field;
  change = 0;
  const bool window_reaches_end = e.window_start + e.line_length - 1 >= t.field_value_length(g);
  if (e.cursor > e.line_length) {
    if (window_reaches_end) {
      refuse_key(wi);
      return;
    }
    reload_window_at(wi, cursor_text_position(e));  // the character at the cursor lies outside the line
  }
  for (int32_t k = e.cursor; k < e.line_length; ++k) t.edit_line(k) = t.edit_line(k + 1);
  t.edit_line(e.line_length) = ' ';
  --e.line_length;
  --t.field_value_length(g);
  change = change_deleted;
  const int32_t p = cursor_text_position(e);
  if (e.cursor == e.line_length && e.window_start + e.line_length - 1 < t.field_value_length(g)) {
    reload_window_at(wi, p);
    draw_current_field_text(wi, p);
    if (cursor_text_position(e) >= p) draw_field_cursor(wi, change, 0);
    return;
  }
  draw_current_field_text(wi, p);
  draw_field_cursor(wi, change, 4);
}

// Step 3.4 to 3.6: a blank between two numbers of a list.
void separate_list_item(window_interface& wi) {
  auto& s = wi.dialogue_box;
  auto& t = s.tables;
  auto& e = t.edit;
  if (e.setup_pending == 1) set_up_entry(wi);
  bool allowed = false;
  if (e.entry_mode == 1) {
    auto probe = s.checkers.number;  // a virtual Enter only asks; the state stays
    allowed = test_number_key(probe, checker_enter_key) == number_complete;
  } else {
    allowed = s.checkers.expression.closed == 1;
  }
  if (!allowed) return;
  if (e.cursor <= 1 || t.edit_line(e.cursor - 1) == ' ') return;  // no leading or double blanks
  edit_and_relayout(wi, key_space);
  e.item_start = cursor_text_position(e);
  if (s.checkers.number.next_position == 1) return;
  e.entry_mode = 1;
  restart_number_checker(s.checkers.number);
}

// Step 5.4: "[" or "%" typed first makes the number an expression.
void begin_expression(window_interface& wi, int32_t key) {
  auto& s = wi.dialogue_box;
  auto& t = s.tables;
  auto& e = t.edit;
  const int32_t g = e.current_field;
  if (!locator_in_records(t.field_value_locator(g))) {
    t.field_value_locator(g) = empty_record_number_locator;
    e.window_start = e.window_end = 1;
    e.window_first_record = e.window_last_record = 0;
  }
  int32_t k = key, status = 0, count = 0;
  check_expression_key(s, k, 0, status, {}, count);
  edit_and_relayout(wi, key);
  e.item_start = cursor_text_position(e);
  e.entry_mode = 0;
}

// Step 6.4: the expression's "]" was accepted.
void complete_expression(window_interface& wi, int32_t& key) {
  auto& s = wi.dialogue_box;
  auto& e = s.tables.edit;
  const int32_t g = e.current_field;
  int32_t field = g, position = 0, cell = 0, inserted = 0, blank = 0;
  edit_field_line(wi, key, field, position, cell, inserted);
  if (field_kind_of(s.tables.field_value_locator(g)) == field_storage_kind::record_number) {
    relayout_after_field_edit(wi, g, inserted);
    key = key_enter;
    return;
  }
  if (key == key_space) {
    relayout_after_field_edit(wi, g, inserted);
    key = 0;
    return;
  }
  edit_field_line(wi, key_space, field, position, cell, blank);
  restart_number_checker(s.checkers.number);
  relayout_after_field_edit(wi, g, inserted + blank);
  e.item_start = cursor_text_position(e);
  e.entry_mode = 1;
  key = 0;
}

}  // namespace field_key_detail

void edit_dialogue_field(window_interface& wi, int32_t key) {
  namespace d = field_key_detail;
  if (get_window_handle(wi.registry, -static_cast<int32_t>(window_kind::dialogue)) == 0) return;
  auto& s = wi.dialogue_box;
  auto& t = s.tables;
  auto& e = t.edit;
  const int32_t g = e.current_field;
  if (g <= 0 || g > max_dialogue_entries || t.field_value_locator(g) == 0) return;

  for (int round = 0; round < d::classify_rounds; ++round) {
    const field_storage_kind kind = field_kind_of(t.field_value_locator(g));
    const bool numbers_in_records = kind == field_storage_kind::number_list || kind == field_storage_kind::record_number;
    // A blank decides by the entry mode; set it up first when a move left it pending.
    if (key == d::key_space && numbers_in_records && e.entry_mode == 1 && e.setup_pending > 0) {
      d::set_up_entry(wi);
      continue;
    }

    if (key == key_enter || (key == d::key_space && numbers_in_records && e.entry_mode == 1)) {
      const bool at_line_end = e.cursor == e.line_length + 1;
      if ((kind == field_storage_kind::record_number || kind == field_storage_kind::text) && at_line_end) {
        key = key_enter;
      } else if (key == d::key_space && kind == field_storage_kind::record_number) {
        return;
      }
      if (key == key_enter) {
        int32_t line = 0, field = 0, position = 0, cell = 0;
        finish_field_entry(wi, line, field, position, cell);
        return;
      }
      d::separate_list_item(wi);
      return;
    }

    if (key <= d::last_control_key) {
      if (key == key_backspace || key == key_delete_at_cursor) {
        e.setup_pending = 1;
        d::edit_and_relayout(wi, key);
      }
      return;  // Escape, Tab and the other control keys do nothing
    }
    if (!d::is_printable(key)) return;

    if (e.setup_pending > 0) {
      d::set_up_entry(wi);
      continue;
    }

    if (e.entry_mode == 1) {
      // A number slot holds 20 characters.
      if (kind == field_storage_kind::slot_number && e.line_length >= number_slot_chars) {
        d::refuse_key(wi);
        return;
      }
      const int32_t r = test_number_key(s.checkers.number, key);
      if (r == number_key_accepted) {
        d::edit_and_relayout(wi, key);
        return;
      }
      if (r == number_starts_expression || r == number_starts_parameter) {
        d::begin_expression(wi, key);
        return;
      }
      if (key == d::key_space && e.cursor == e.line_length + 1 && s.checkers.number.next_position >= 2) {
        key = key_enter;
        continue;
      }
      d::refuse_key(wi);
      return;
    }

    const int32_t status = kind == field_storage_kind::text ? expression_accepted : test_expression_key(s, key, 1);
    if (status == expression_accepted) {
      d::edit_and_relayout(wi, key);
      return;
    }
    if (status == expression_complete) {
      d::complete_expression(wi, key);
      if (key == key_enter) continue;
      return;
    }
    if (status == expression_finish_field || status == 4) {
      key = key_enter;
      continue;
    }
    d::refuse_key(wi);
    return;
  }
}

void edit_field_line(window_interface& wi, int32_t code, int32_t& field, int32_t& position, int32_t& cell,
                     int32_t& change) {
  namespace d = field_key_detail;
  const int32_t given_change = change;  // the -3 service draws the cursor with it
  change = 0;
  auto& e = wi.dialogue_box.tables.edit;
  switch (code) {
    case edit_line_load:
      load_field_text(wi, field, position, 0);
      return;
    case edit_line_store:
      (void)store_field_text(wi, 0);
      return;
    case edit_line_draw_current:
      change = given_change;
      draw_current_field_text(wi, position);
      if (d::cursor_text_position(e) >= position) draw_field_cursor(wi, given_change, 0);
      return;
    case edit_line_draw_stored:
      cell = draw_stored_field_text(wi, field, cell);
      return;
    case edit_line_make_current:
      make_field_current(wi, field, position, cell);
      return;
    default:
      break;
  }
  if (e.current_field <= 0) return;
  if (d::is_printable(code)) {
    d::insert_character(wi, code, change);
  } else if (code == key_backspace) {
    d::delete_before_cursor(wi, change);
  } else if (code == key_delete_at_cursor) {
    d::delete_at_cursor(wi, change);
  }
}

bool type_dialogue_character(window_interface& wi, char c) {
  if (wi.dialogue_open == 0) return false;
  if (get_window_handle(wi.registry, -static_cast<int32_t>(window_kind::dialogue)) == 0) return false;
  const auto& e = wi.dialogue_box.tables.edit;
  if (e.typing_closed == 1 || e.current_field <= 0) return false;
  edit_dialogue_field(wi, static_cast<unsigned char>(c));
  return true;
}

}  // namespace hf::ui
