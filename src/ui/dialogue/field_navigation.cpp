// Finishing a dialogue field and moving between fields: Enter checks the
// current field and goes on to the next field that needs a value; a pick
// goes to the field pressed; a field with an error keeps the cursor, which
// is drawn once in the error colour on the first wrong character.

#include "ui/dialogue/field_navigation.h"

#include "ui/dialogue/field_drawing.h"
#include "ui/dialogue/field_entry.h"
#include "ui/dialogue/field_location.h"
#include "ui/dialogue/field_text_storage.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace field_navigation_detail {

void set_filled(dialogue_item_tables& t, int32_t field, bool filled) {
  if (field <= 0 || field > max_dialogue_entries) return;
  int32_t& loc = t.field_value_locator(field);
  if (loc != 0) loc = locator_with_filled(loc, filled);
}

bool line_shown(dialogue_item_tables& t, int32_t line) {
  return line >= 1 && line <= max_dialogue_lines && t.line_last_entry(line) > 0;
}

}  // namespace field_navigation_detail

void finish_field_entry(window_interface& wi, int32_t& target_line, int32_t& field, int32_t& position,
                        int32_t& cell) {
  namespace d = field_navigation_detail;
  if (get_window_handle(wi.registry, -static_cast<int32_t>(window_kind::dialogue)) == 0) return;
  auto& t = wi.dialogue_box.tables;
  auto& e = t.edit;
  const int32_t old = e.current_field;
  if (old <= 0) return;
  if (e.setup_pending == 1) set_field_entry_mode(wi);

  int32_t error = 0;
  check_field_before_leaving(wi, error);

  if (error != 0) {
    d::set_filled(t, old, false);
    if (target_line != 0 && field == old && position >= e.item_start && position <= error - 1) {
      e.setup_pending = 1;
    } else {
      field = old;
      position = error;
      e.setup_pending = 2;  // the cursor is drawn once in the error colour
    }
    cell = e.first_cell;
    make_field_current(wi, field, position, cell);
    e.setup_pending = 1;
    return;
  }

  if (target_line == 0) {
    int32_t line = 0;
    const int32_t next = find_next_unfilled_field(wi, line);
    if (next != 0) {
      int32_t end_cell = 0, entry_cell = 0, moved = 0;
      field = next;
      target_line = line;
      e.typing_closed = 0;
      (void)locate_field_cell(wi, next, end_cell, entry_cell, line, 0, moved);
      cell = end_cell - t.field_value_length(next);
      position = t.field_value_length(next) + 1;
      d::set_filled(t, next, false);
    } else {
      e.typing_closed = 1;
      field = old;
      target_line = e.current_line;
      cell = e.first_cell;
      position = t.field_value_length(old) + 1;
    }
    // The field being left: an empty one keeps the analyst in the dialogue.
    if (t.field_value_length(old) == 0) {
      e.typing_closed = 0;
    } else {
      d::set_filled(t, old, true);
    }
  } else {
    e.typing_closed = 0;
    d::set_filled(t, field, false);
  }
  make_field_current(wi, field, position, cell);
  e.current_line = target_line;
  e.setup_pending = 1;
}

void make_field_current(window_interface& wi, int32_t field, int32_t position, int32_t cell) {
  namespace d = field_navigation_detail;
  auto& t = wi.dialogue_box.tables;
  auto& e = t.edit;
  if (field <= 0 || field > max_dialogue_entries) return;
  const int32_t old = e.current_field;
  const int32_t change_flag = field - old;
  const bool shown = old > 0 && d::line_shown(t, e.current_line);

  if (shown) {
    // The old cursor cell becomes an ordinary text cell again.
    const bool on_text = e.window_start + e.cursor - 1 <= t.field_value_length(old) && e.cursor <= e.line_length;
    draw_plain_field_cell(wi, e.first_cell + e.window_start + e.cursor - 2, on_text ? t.edit_line(e.cursor) : 0);
  }
  if (change_flag != 0) {
    draw_plain_field_cell(wi, cell + t.field_value_length(field), 0);
    if (shown) {
      const int32_t box = e.first_cell + t.field_value_length(old);
      draw_plain_field_cell(wi, box, 0);
      end_of_field_box(wi, box, locator_filled(t.field_value_locator(old)) ? field_filled_colour : field_needed_colour);
    }
  }
  (void)store_field_text(wi, change_flag);
  e.current_field = field;
  e.first_cell = cell;
  load_field_text(wi, field, position, change_flag);
  draw_field_cursor(wi, 0, 3);
}

}  // namespace hf::ui
