// Dialogue text selection: follows the pointer over the page's cell grid with
// the layout walk of the page drawing, draws the fields whose state changes
// in inverse colours, copies the selected texts and deletes them.
#include "ui/dialogue/dialogue_text_selection.h"

#include <algorithm>
#include <climits>

#include "platform/draw/drawing.h"
#include "platform/window/clipboard.h"
#include "ui/dialogue/dialogue_page.h"
#include "ui/dialogue/dialogue_records.h"
#include "ui/dialogue/dialogue_window.h"
#include "ui/dialogue/field_drawing.h"
#include "ui/dialogue/field_location.h"
#include "ui/dialogue/field_keys.h"
#include "ui/dialogue/field_text_storage.h"
#include "ui/dialogue/page_layout.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace text_selection_detail {

namespace pd = platform::draw;
using namespace page_layout;

constexpr int32_t copy_selection_code = 14;
constexpr int32_t dialogue_window_kind = 4;

// Entries count from 1, so 0 and out-of-range numbers are refused here before they index the entry
// tables.
bool valid_entry(int32_t e) { return e >= 1 && e <= max_dialogue_entries; }

// The whole text of the current field as it stands: the edit line, with the
// parts of a text in records before and after the edit window (the chain
// still holds them at their stored positions). False after a failed read,
// which has been reported.
bool current_field_whole_text(window_interface& wi, std::string& out) {
  dialogue_session& s = wi.dialogue_box;
  dialogue_item_tables& t = s.tables;
  const field_edit_state& ed = t.edit;
  const int32_t field = ed.current_field;
  const int32_t length = std::max(t.field_value_length(field), 0);
  std::string line = edit_line_text(t);
  const int32_t line_length = static_cast<int32_t>(line.size());
  const int32_t first_record = locator_first_record(t.field_value_locator(field));
  // The short way out: with the whole text in the line there is nothing to fetch from the records,
  // so this path cannot fail.
  if (edit_line_holds_whole_text(t)) {
    out = std::move(line);
    out.resize(static_cast<std::size_t>(length), ' ');
    return true;
  }
  const int32_t before = std::clamp(ed.window_start - 1, 0, length);
  const int32_t stored_end = std::max(ed.window_end, 0);
  const int32_t tail = length - before - line_length;
  // One read covers both stored pieces, since each is counted from the start of the chain. A reach
  // of 0 skips the read.
  const int32_t reach = std::max(before, tail > 0 ? stored_end + tail : 0);
  std::string chain;
  if (reach > 0 && read_text_chain(s, first_record, reach, chain) != 0) return false;
  // Padding a short read to the full reach keeps the two cuts below within the string; a start
  // past its end would throw.
  chain.resize(static_cast<std::size_t>(reach), ' ');
  out.assign(chain, 0, static_cast<std::size_t>(before));
  out += line;
  if (tail > 0) out.append(chain, static_cast<std::size_t>(stored_end), static_cast<std::size_t>(tail));
  // Blanks fill a short result, and a line longer than the rest of the field is cut, so the caller
  // gets exactly the field's length.
  out.resize(static_cast<std::size_t>(length), ' ');
  return true;
}

// A field's text: the current field's as it stands, another's as stored.
bool whole_field_text(window_interface& wi, int32_t field, std::string& out) {
  dialogue_session& s = wi.dialogue_box;
  if (field == s.tables.edit.current_field) return current_field_whole_text(wi, out);
  const int32_t length = std::max(s.tables.field_value_length(field), 0);
  out.clear();
  if (length > 0 && read_field_value(s, field, out) != 0) return false;
  out.resize(static_cast<std::size_t>(length), ' ');
  return true;
}

// The end the pointer gives the selection, and what the walk has seen.
struct selection_walk : layout_only {
  window_interface* wi = nullptr;
  const dialogue_item_tables* t = nullptr;
  int32_t target = 0;
  int32_t line = 0;            // the line being laid out
  int32_t old_end_entry = 0;
  bool found = false;          // the new end is known
  bool passed = false;         // the old end has been laid out
  bool finished = false;
  int32_t new_entry = 0, new_line = 0, new_position = 0;
  int32_t last_field = 0, last_line = 0, last_length = 0;

  void mark_found(int32_t e, int32_t l, int32_t position) {
    found = true;
    new_entry = e;
    new_line = l;
    new_position = position;
  }
  // Called after the entry has been dealt with, so the old end entry itself is still treated as
  // not passed. With the old end at entry 5 and the new one at 8, drawing starts at 6; with the
  // new end at 3, entries 4 and 5 are drawn back before the walk finishes.
  bool settle(int32_t e) {
    if (e == old_end_entry) passed = true;
    if (found && passed) {
      finished = true;
      return false;
    }
    return true;
  }
  // A pointer on the text of an entry that is no field ends the selection there at position 0,
  // with no character added. A field's own prompt settles nothing yet: after_field then takes the
  // whole field, as the target lies before the end of its value.
  bool after_text(int32_t e, int32_t c) {
    if (entry_is_field(*t, e)) return true;  // decided once its value is placed
    if (target < c && !found) mark_found(e, line, 0);
    return settle(e);
  }
  // c is the cell just after the value, and a target on that cell still belongs to this field.
  // Nothing is drawn when the field was selected and stays so, or lies before both ends; the three
  // drawing branches are the real changes of state.
  bool after_field(int32_t e, int32_t c) {
    const int32_t length = std::max(t->value_length[static_cast<std::size_t>(e)], 0);
    last_field = e;
    last_line = line;
    last_length = length;
    // A copy of the position, because draw_field_selection advances the cell it is given and the
    // layout must not move with it.
    int32_t cell = c - length;
    if (target <= c) {
      if (!found) {
        mark_found(e, line, length);
        // The old end lies behind, so this field was normal until now. It is the last one to
        // change, and the walk stops without going through settle.
        if (passed) {  // the field joins the selection, which ends in it
          draw_field_selection(*wi, e, cell, 1);
          finished = true;
          return false;
        }
      } else if (!passed) {
        draw_field_selection(*wi, e, cell, 0);  // it leaves the selection
      }
    } else if (passed) {
      draw_field_selection(*wi, e, cell, 1);  // it joins the selection
    }
    return settle(e);
  }
};

// Lays out the entries after the start field, the rest of its line first,
// from cell `after` (just after the start field's text) until the walk has
// both its marks or the lines run out.
void walk_after_start_field(window_interface& wi, selection_walk& walk, int32_t after) {
  const dialogue_item_tables& t = wi.dialogue_box.tables;
  const dialogue_selection_words& sel = wi.dialogue_box.selection;
  const int32_t bracket_display = wi.dialogue_box.window.bracket_display;
  const int32_t cols = t.cols;
  const int32_t lines = std::min(t.line_count, max_dialogue_lines);
  int32_t c = after;
  // The start field was the last thing placed before the walk begins, so next_line_cell must see
  // its line as ending in a field unless later entries change that.
  bool ended_with_field = true;
  for (int32_t l = sel.active; l <= lines && !walk.finished; ++l) {
    const page_line_span span = line_entries(t, l);
    if (!span.visible()) continue;
    int32_t from = span.first;
    // On the start line c already stands after the start field, so neither the indent nor the
    // earlier entries may be counted again.
    if (l == sel.active) {
      from = sel.start_entry + 1;
    } else {
      c += span.indent;
      ended_with_field = false;
    }
    walk.line = l;
    walk_line_entries(t, bracket_display, cols, from, span.last, c, ended_with_field, walk);
    if (walk.finished) return;
    c = next_line_cell(c, cols, ended_with_field);
    // The target lies in the blank rest of the line, past its last entry. The end goes to that
    // entry at its full value length, so pointing right of a line takes in all of it.
    if (walk.target < c && !walk.found)
      walk.mark_found(span.last, l, std::max(t.value_length[static_cast<std::size_t>(span.last)], 0));
    // Both marks can be complete here without finished being set, since mark_found alone does not
    // set it.
    if (walk.found && walk.passed) return;
  }
}

}  // namespace text_selection_detail

using namespace text_selection_detail;

// Splits the text at the page's right edge and turns each cell into a column and a row. With 80
// columns, scroll offset 1 and 100 characters from cell 165, the first piece is 75 characters at
// column 5 of row 2, the second 25 at column 0 of row 3.
void draw_selection_run(window_interface& wi, std::string_view text, int32_t& cell, int32_t mode) {
  const int32_t n = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX / 2));
  if (n <= 0) return;
  const dialogue_item_tables& t = wi.dialogue_box.tables;
  const dialogue_window_state& w = wi.dialogue_box.window;
  const int32_t cols = t.cols;
  // The cell still moves on when nothing can be drawn, so a caller placing several runs keeps its
  // place. The column test also guards the division below.
  if (cols < 1 || cell < 0 || select_dialogue_window(wi) == 0) {
    cell += n;
    return;
  }
  flush_drawing(wi.registry, 0);
  const int32_t face = mode == 1 ? field_text_colour : field_background_colour;
  const int32_t ink = mode == 1 ? field_background_colour : field_text_colour;
  int32_t done = 0;
  int32_t c = cell;
  while (done < n) {
    const int32_t k = c % cols;
    const int32_t r = c / cols + 1 - t.scroll_offset;
    const int32_t m = std::min(n - done, cols - k);
    // Pieces scrolled off the page are counted but not drawn.
    if (r >= 1 && r <= t.rows) {
      // sx is one pixel in dialogue units, so the box begins and ends one pixel left of the cells.
      // In height it is one cell: with ch 16 it runs from 12 above the text's position to 4 below
      // it.
      const float x0 = t.left + static_cast<float>(k) * w.cw - w.sx;
      const float x1 = t.left + static_cast<float>(k + m) * w.cw - w.sx;
      const float top = t.top - static_cast<float>(r) * w.ch + 0.75f * w.ch;
      set_dialogue_colour(wi, face);
      fill_dialogue_box(x0, top, x1, top - w.ch);
      set_dialogue_colour(wi, ink);
      pd::move_text(t.left + static_cast<float>(k) * w.cw, t.top - static_cast<float>(r) * w.ch);
      pd::draw_text(text.substr(static_cast<std::size_t>(done), static_cast<std::size_t>(m)), m);
    }
    c += m;
    done += m;
  }
  cell = c;
}

void draw_current_field_selection(window_interface& wi, int32_t from, int32_t to, int32_t mode) {
  const dialogue_item_tables& t = wi.dialogue_box.tables;
  const field_edit_state& ed = t.edit;
  if (!valid_entry(ed.current_field)) return;
  // Turns the cursor's place in the edit line into a place in the whole text: window start 41 and
  // cursor 3 give 43, so drawing begins at 44 at the earliest. This leaves the cursor's own cell
  // alone.
  const int32_t cursor_position = ed.window_start + ed.cursor - 1;
  const int32_t s = std::max({from, cursor_position + 1, 1});
  const int32_t e = std::min(to, t.value_length[static_cast<std::size_t>(ed.current_field)]);
  if (e < s) return;
  std::string text;
  if (!current_field_whole_text(wi, text)) return;
  // first_cell counts from the top of the visible page, while draw_selection_run counts from the
  // first row of the whole text, so the scrolled rows are added. With first_cell 10, s 44, offset
  // 2 and 80 columns the run starts at cell 213.
  int32_t cell = ed.first_cell + s - 1 + t.scroll_offset * t.cols;
  draw_selection_run(wi, std::string_view(text).substr(static_cast<std::size_t>(s - 1),
                                                       static_cast<std::size_t>(e - s + 1)),
                     cell, mode);
}

void draw_field_selection(window_interface& wi, int32_t entry, int32_t& cell, int32_t mode) {
  if (!valid_entry(entry)) return;
  dialogue_session& s = wi.dialogue_box;
  const int32_t length = std::max(s.tables.field_value_length(entry), 0);
  std::string text;
  // A failed read draws nothing and leaves cell where it was.
  if (length > 0 && read_field_value(s, entry, text) != 0) return;
  // Trailing blanks are part of the run, so the inverse box covers the full length the layout gave
  // the field.
  text.resize(static_cast<std::size_t>(length), ' ');
  draw_selection_run(wi, text, cell, mode);
}

void update_text_selection(window_interface& wi, int32_t x, int32_t y, int32_t flag) {
  if (get_window_handle(wi.registry, -dialogue_window_kind) == 0) return;
  dialogue_session& s = wi.dialogue_box;
  dialogue_selection_words& sel = s.selection;
  const dialogue_item_tables& t = s.tables;
  if (sel.active == 0 || t.cols < 1 || !valid_entry(sel.start_entry)) return;
  // A press whose field did not become current (the current one held an
  // error) selected nothing that can be drawn: it is only forgotten.
  if (t.edit.current_field != sel.start_entry) {
    if (flag == 1) sel.active = 0;
    return;
  }
  // The target for removal: it leads back to the start position itself, so everything after it is
  // drawn normal. With flag 0 text_cell_at replaces it with the pointer's cell.
  int32_t target = sel.start_cell + sel.start_position - 1;
  if (flag != 1 && !text_cell_at(wi, x, y, target)) return;
  if (target < sel.start_cell) return;  // never back before the start field

  const int32_t length = std::max(t.value_length[static_cast<std::size_t>(sel.start_entry)], 0);
  const int32_t after = sel.start_cell + length;
  // Entry and line are compared together to tell an end inside the start field from one further
  // on. The two cases need different marks set before the walk.
  const bool old_in_start = sel.end_entry == sel.start_entry && sel.end_line == sel.active;
  const bool old_after_start =
      sel.end_line > sel.active || (sel.end_line == sel.active && sel.end_entry > sel.start_entry);

  selection_walk walk;
  walk.wi = &wi;
  walk.t = &t;
  walk.target = target;
  walk.old_end_entry = sel.end_entry;
  walk.last_field = sel.start_entry;
  walk.last_line = sel.active;
  walk.last_length = length;
  if (target <= after) {
    // Cells become positions counted from 1, cut at the text's length. With start cell 100 and
    // length 10, cell 104 is position 5 and cell 110, just after the text, is position 10.
    const int32_t position = std::min(target - sel.start_cell + 1, length);
    walk.mark_found(sel.start_entry, sel.active, position);
    // Both ends lie in the start field, so only the difference is drawn and no walk is needed. An
    // old end of 8 and a new one of 12 select 9 to 12; a new one of 5 returns 6 to 8 to normal.
    if (old_in_start) {
      const int32_t old = sel.end_position;
      if (position > old) draw_current_field_selection(wi, old + 1, position, 1);
      if (position < old) draw_current_field_selection(wi, position + 1, old, 0);
      sel.end_position = position;
      if (flag == 1) sel.active = 0;
      return;
    }
    // The selection shrinks back into the start field. Its rest is drawn normal here, and the
    // walk, with found already set, does the same for the later fields up to the old end.
    if (old_after_start) draw_current_field_selection(wi, position + 1, length, 0);
  } else if (old_in_start) {
    // The selection grows out of the start field. The old end counts as passed from the outset, so
    // each field the walk reaches before the target joins.
    walk.passed = true;
    if (sel.end_position < length) draw_current_field_selection(wi, sel.end_position + 1, length, 1);
  }
  walk_after_start_field(wi, walk, after);

  if (walk.found && walk.passed) {
    sel.end_entry = walk.new_entry;
    sel.end_line = walk.new_line;
    sel.end_position = walk.new_position;
  } else {  // the walk ran out of lines: the selection ends with the last field
    sel.end_entry = walk.last_field;
    sel.end_line = walk.last_line;
    sel.end_position = walk.last_length;
  }
  // Cleared last, because the walk reads active as the line to start from.
  if (flag == 1) sel.active = 0;
}

std::vector<std::string> selected_field_texts(window_interface& wi) {
  std::vector<std::string> texts;
  dialogue_session& s = wi.dialogue_box;
  const dialogue_selection_words sel = s.selection;
  dialogue_item_tables& t = s.tables;
  // An empty list means no selection or an unreadable start field; a read that fails further on
  // returns the texts gathered so far.
  if (sel.active == 0 || !valid_entry(sel.start_entry)) return texts;
  std::string text;
  if (!whole_field_text(wi, sel.start_entry, text)) return texts;
  const bool ends_in_start = sel.end_entry == sel.start_entry && sel.end_line == sel.active;
  const int32_t length = static_cast<int32_t>(text.size());
  const int32_t first = std::max(sel.start_position, 1);
  const int32_t last = ends_in_start ? std::min(sel.end_position, length) : length;
  // An end before the start still adds an empty text, so the first item stands for the start field
  // even when nothing in it is selected. For ABCDEFGH with start 3 and end 5 the item is CDE.
  texts.push_back(last >= first ? text.substr(static_cast<std::size_t>(first - 1),
                                              static_cast<std::size_t>(last - first + 1))
                                : std::string{});
  if (ends_in_start) return texts;
  const int32_t lines = std::min({t.line_count, sel.end_line, max_dialogue_lines});
  for (int32_t l = sel.active; l <= lines; ++l) {
    const page_line_span span = line_entries(t, l);
    if (!span.visible()) continue;
    const int32_t from = l == sel.active ? sel.start_entry + 1 : span.first;
    for (int32_t e = from; e <= span.last; ++e) {
      if (entry_is_field(t, e)) {
        if (!whole_field_text(wi, e, text)) return texts;
        texts.push_back(text);
      }
      // Tested after the push, so the end entry is included. A later field is taken whole and
      // end_position plays no part.
      if (l == sel.end_line && e == sel.end_entry) return texts;
    }
  }
  return texts;
}

void copy_selection_to_clipboard(window_interface& wi) {
  const std::vector<std::string> items = selected_field_texts(wi);
  std::string text;
  // Line feeds go only between items, so one field gives none. With no selection the loop does not
  // run and the clipboard calls get an empty text.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text.push_back('\n');
    text += items[i];
  }
  platform::window::set_copy_window(wi.registry.kind_window_id[dialogue_window_kind]);
  platform::window::set_copy_text(text);
  (void)platform::window::copy_to_clipboard(copy_selection_code);
}

void delete_selected_text(window_interface& wi) {
  dialogue_session& s = wi.dialogue_box;
  // A copy, because the update below moves the selection's end back to the start and clears
  // active, while the deletion still needs the old range.
  const dialogue_selection_words sel = s.selection;
  if (sel.active == 0 || !valid_entry(sel.start_entry)) return;
  // The inverse colours come off while the texts are unchanged; after the deletion the cells would
  // no longer match the layout that was drawn.
  update_text_selection(wi, 0, 0, 1);
  // Repeated here because the update can return early, for instance without a window, and leave
  // the selection standing.
  s.selection.active = 0;
  if (get_window_handle(wi.registry, -dialogue_window_kind) == 0) return;
  dialogue_item_tables& t = s.tables;

  // The start field's characters from the cursor on, deleted one by one. An
  // end position after the text (a press after the last character) deletes
  // nothing there.
  if (t.edit.current_field == sel.start_entry) {
    const bool ends_in_start = sel.end_entry == sel.start_entry && sel.end_line == sel.active;
    const int32_t length = std::max(t.field_value_length(sel.start_entry), 0);
    // Fixed before the loop, since every deletion shortens the field. The cursor stays put and the
    // text closes up on it, so the same key is sent again: start 3 and end 5 send it three times.
    const int32_t last = ends_in_start ? std::min(sel.end_position, length) : length;
    for (int32_t n = last - sel.start_position + 1; n > 0; --n) edit_dialogue_field(wi, key_delete_at_cursor);
  }
  if (sel.end_line == sel.active && sel.end_entry == sel.start_entry) return;

  int32_t first_emptied = 0;
  const int32_t lines = std::min({t.line_count, sel.end_line, max_dialogue_lines});
  for (int32_t l = sel.active; l <= lines; ++l) {
    const page_line_span span = line_entries(t, l);
    if (!span.visible()) continue;
    const int32_t from = l == sel.active ? sel.start_entry : span.first;
    // The end entry bounds its own line only; the lines before it are taken to their last entry.
    const int32_t to = l == sel.end_line ? std::min(sel.end_entry, span.last) : span.last;
    for (int32_t e = from; e <= to; ++e) {
      // The current field's part was dealt with above through the editor, so it is passed over
      // here.
      if (e == t.edit.current_field || t.field_value_locator(e) == 0 || entry_is_choice(t, e)) continue;
      // Empty fields are skipped so that they do not pull the redraw further up the page than a
      // real change needs.
      if (t.field_value_length(e) == 0) continue;
      clear_field_value(s, e);
      // Lines are visited in rising order, so the first one noted is the topmost that changed. The
      // redraw runs from there because shorter values move the cells that follow.
      if (first_emptied == 0) first_emptied = l;
    }
  }
  if (first_emptied != 0) draw_dialogue_text(wi, first_emptied, 1);
}

}  // namespace hf::ui
