// Cells and entries of the dialogue page: locating a field's value, the
// next field that needs a value, and the entry under a press in the text.
#include "ui/dialogue/field_location.h"

#include <cmath>
#include <cstdlib>

#include "ui/dialogue/dialogue_text_selection.h"
#include "ui/dialogue/field_navigation.h"
#include "ui/dialogue/list_choices.h"
#include "ui/dialogue/page_layout.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace field_location_detail {

using namespace page_layout;

// Finds `field`: the cell its entry begins at and the cell after its value.
struct field_finder : layout_only {
  int32_t wanted = 0;
  int32_t entry_cell = 0;
  int32_t end_cell = 0;
  bool found = false;
  bool entry(int32_t e, int32_t c) {
    if (e == wanted) entry_cell = c;
    return true;
  }
  bool after_field(int32_t e, int32_t c) {
    if (e != wanted) return true;
    end_cell = c;
    found = true;
    return false;
  }
};

// What a press at target cell T hit.
struct press_finder : layout_only {
  const dialogue_item_tables* t = nullptr;
  int32_t target = 0;
  int32_t cols = 1;
  int32_t hit_entry = 0;
  int32_t answer = 0;
  int32_t value_cell = 0;  // whole-text cell of the field's first character
  int32_t position = 0;
  bool decided = false;
  // The field whose value the line placed last, the cell after it, and
  // whether the press lies on that cell: it belongs to the value unless a
  // letter of the next field's prompt stands there, as a press on a
  // prompt's words goes to that prompt's field.
  int32_t last_field = 0;
  int32_t last_field_end = 0;
  bool value_pending = false;

  void hit_value(int32_t e, int32_t end) {
    const int32_t length = std::max(t->value_length[static_cast<std::size_t>(e)], 0);
    decided = true;
    hit_entry = e;
    answer = 3;
    value_cell = end - length;
    position = length - (end - target) + 1;
  }
  bool hit_pending_value() {
    hit_value(last_field, last_field_end);
    return false;
  }

  bool decide_entry(int32_t e, int32_t c) {
    decided = true;
    hit_entry = e;
    if (entry_is_choice(*t, e)) {
      answer = 1;
    } else if (t->value_locator[static_cast<std::size_t>(e)] == 0) {
      answer = 0;
    } else {
      answer = 2;
      position = std::max(t->value_length[static_cast<std::size_t>(e)], 0) + 1;
      value_cell = c;
    }
    return false;
  }
  bool text(int32_t e, int32_t c, int32_t pos, int32_t n, bool cut) {
    if (value_pending && c == last_field_end && n > 0 && entry_is_field(*t, e) && t->at(pos) != ' ')
      value_pending = false;
    if (cut && !entry_is_field(*t, e) && target < (c / cols + 1) * cols)
      return value_pending ? hit_pending_value() : decide_entry(e, c);
    return true;
  }
  bool after_text(int32_t e, int32_t c) {
    if (value_pending) return hit_pending_value();
    if (target >= c) return true;
    return decide_entry(e, c);
  }
  bool after_field(int32_t e, int32_t c) {
    if (target > c) return true;
    if (target == c) {
      last_field = e;
      last_field_end = c;
      value_pending = true;
      return true;
    }
    hit_value(e, c);
    return false;
  }
  // The line ended with the press on the cell after its last value.
  void end_line() {
    if (!decided && value_pending) (void)hit_pending_value();
    value_pending = false;
  }
};

// The locator as the search for an unfilled field sees the open field.
int32_t locator_counted_filled(int32_t locator) {
  return locator > 0 ? locator % choice_list_factor + choice_list_factor
                     : locator % choice_list_factor - choice_list_factor;
}

bool locator_is_unfilled(int32_t locator) {
  return locator != 0 && (std::abs(locator) / choice_list_factor) % 2 == 0;
}

}  // namespace field_location_detail

using namespace field_location_detail;

bool locate_field_cell(const dialogue_item_tables& t, int32_t bracket_display, int32_t field, int32_t& end_cell,
                       int32_t& entry_cell, int32_t& line, int32_t change, int32_t& moved) {
  moved = 0;
  const int32_t cols = t.cols;
  if (cols < 1 || field < 1 || field > max_dialogue_entries) return false;
  int32_t c = 0;
  const int32_t lines = std::min(t.line_count, max_dialogue_lines);
  for (int32_t l = 1; l <= lines; ++l) {
    const page_line_span span = line_entries(t, l);
    if (!span.visible()) continue;
    c += span.indent;
    field_finder finder;
    finder.wanted = field;
    bool ended_with_field = false;
    walk_line_entries(t, bracket_display, cols, span.first, span.last, c, ended_with_field, finder);
    if (!finder.found) {
      c = next_line_cell(c, cols, ended_with_field);
      continue;
    }
    entry_cell = finder.entry_cell;
    end_cell = finder.end_cell - t.scroll_offset * cols;
    line = l;
    if (change != 0) {
      // The line's end as it is, and as it was before the field's length
      // changed by `change` cells.
      const int32_t now = line_end_cell(t, bracket_display, cols, l, field + 1, finder.end_cell, true);
      const int32_t before = line_end_cell(t, bracket_display, cols, l, field + 1, finder.end_cell + change, true);
      moved = (now / cols != before / cols) ? 1 : 0;
    }
    return true;
  }
  return false;
}

bool locate_field_cell(window_interface& wi, int32_t field, int32_t& end_cell, int32_t& entry_cell, int32_t& line,
                       int32_t change, int32_t& moved) {
  return locate_field_cell(wi.dialogue_box.tables, wi.dialogue_box.window.bracket_display, field, end_cell,
                           entry_cell, line, change, moved);
}

int32_t find_next_unfilled_field(dialogue_item_tables& t, int32_t& line) {
  field_edit_state& ed = t.edit;
  const int32_t lines = std::min(t.line_count, max_dialogue_lines);
  if (lines < 1) return 0;
  const int32_t current = ed.current_field;
  const bool has_current = current >= 1 && current <= max_dialogue_entries;
  const bool open = has_current && ed.typing_closed == 0;
  const int32_t kept_locator = has_current ? t.field_value_locator(current) : 0;
  if (open) t.field_value_locator(current) = locator_counted_filled(kept_locator);

  int32_t start_line = 1;
  int32_t start_entry = 0;  // 0: from the line's first entry
  if (ed.typing_closed != 1 && ed.current_line >= 1 && ed.current_line <= lines) {
    start_line = ed.current_line;
    start_entry = has_current ? current + 1 : 0;
  }
  int32_t found = 0;
  for (int32_t step = 0; step <= lines && found == 0; ++step) {
    const int32_t l = (start_line - 1 + step) % lines + 1;
    const page_line_span span = line_entries(t, l);
    if (!span.visible()) continue;
    const int32_t from = step == 0 && start_entry > 0 ? std::max(start_entry, span.first) : span.first;
    for (int32_t e = from; e <= span.last; ++e)
      if (locator_is_unfilled(t.field_value_locator(e)) && !entry_is_choice(t, e)) {
        found = e;
        line = l;
        break;
      }
  }
  if (open) t.field_value_locator(current) = kept_locator;
  return found;
}

int32_t find_next_unfilled_field(window_interface& wi, int32_t& line) {
  return find_next_unfilled_field(wi.dialogue_box.tables, line);
}

bool text_cell_at(const window_interface& wi, int32_t x, int32_t y, int32_t& cell) {
  const dialogue_item_tables& t = wi.dialogue_box.tables;
  const float cw = wi.dialogue_box.window.cw, ch = wi.dialogue_box.window.ch;
  if (t.cols < 1 || t.rows < 1 || !(cw > 0) || !(ch > 0)) return false;
  const float row_real = (t.top - static_cast<float>(y)) / ch - 0.25f;
  const float col_real = (static_cast<float>(x) - t.left) / cw;
  if (!std::isfinite(row_real) || !std::isfinite(col_real)) return false;
  if (row_real <= -1.0f || row_real >= static_cast<float>(t.rows) || col_real <= -1.0f ||
      col_real >= static_cast<float>(t.cols))
    return false;
  const int32_t r = static_cast<int32_t>(std::trunc(row_real)) + 1;
  const int32_t k = static_cast<int32_t>(std::trunc(col_real));
  if (r < 1 || r > t.rows || k < 0 || k >= t.cols) return false;
  cell = k + (r + t.scroll_offset - 1) * t.cols;
  return true;
}

void pick_in_dialogue_text(window_interface& wi, int32_t /*mode*/, int32_t x, int32_t y, int32_t& answer) {
  answer = 0;
  dialogue_session& s = wi.dialogue_box;
  dialogue_item_tables& t = s.tables;
  int32_t target = 0;
  if (!text_cell_at(wi, x, y, target)) return;
  const int32_t cols = t.cols;

  press_finder finder;
  finder.t = &t;
  finder.target = target;
  finder.cols = cols;
  int32_t c = 0;
  int32_t hit_line = 0;
  const int32_t lines = std::min(t.line_count, max_dialogue_lines);
  for (int32_t l = 1; l <= lines && !finder.decided; ++l) {
    const page_line_span span = line_entries(t, l);
    if (!span.visible()) continue;
    c += span.indent;
    bool ended_with_field = false;
    walk_line_entries(t, s.window.bracket_display, cols, span.first, span.last, c, ended_with_field, finder);
    finder.end_line();
    if (finder.decided) {
      hit_line = l;
      break;
    }
    const int32_t next = next_line_cell(c, cols, ended_with_field);
    if (next != c && target < next) return;  // the blank rest of the line's last row
    c = next;
  }
  if (!finder.decided || finder.answer == 0) return;
  answer = finder.answer;

  if (answer == 1) {
    int32_t e = finder.hit_entry;
    const int32_t list = t.entry_text_end(e) / choice_list_factor;
    int32_t first = e;
    int32_t last = e;
    while (first > 1 && t.entry_text_end(first - 1) / choice_list_factor == list && entry_is_choice(t, first - 1))
      --first;
    while (last < std::min(t.entry_count, max_dialogue_entries) &&
           t.entry_text_end(last + 1) / choice_list_factor == list && entry_is_choice(t, last + 1))
      ++last;
    // A field still open for typing is finished first, as Return would.
    if (t.edit.typing_closed == 0 && t.edit.current_field > 0 && t.edit.current_field <= max_dialogue_entries &&
        t.field_value_length(t.edit.current_field) > 0) {
      int32_t target_line = 0, field = 0, position = 0, cell = 0;
      finish_field_entry(wi, target_line, field, position, cell);
    }
    const int32_t kind = t.entry_text_end(e) / choice_kind_factor;
    const int32_t selected = t.field_value_length(e) == 1 ? 1 : 0;
    int32_t action = kind % 2 + 2 * selected;
    toggle_list_choice(wi, e, hit_line, action, first, last);
    return;
  }

  // A field's prompt or value: the selection starts at the place pressed and
  // the field becomes current there.
  if (s.selection.active != 0) update_text_selection(wi, x, y, 1);
  int32_t field = finder.hit_entry;
  int32_t position = finder.position;
  int32_t cell = finder.value_cell - t.scroll_offset * cols;
  int32_t target_line = hit_line;
  s.selection.active = hit_line;
  s.selection.start_entry = field;
  s.selection.start_position = position;
  s.selection.start_cell = finder.value_cell;
  s.selection.end_entry = field;
  s.selection.end_position = position;
  s.selection.end_line = hit_line;
  finish_field_entry(wi, target_line, field, position, cell);
}

}  // namespace hf::ui
