// The layout walk of the dialogue page: lines are laid out on a grid of
// COLS cells a row, cell 0 the first cell of the first row of the whole text
// (before scrolling). The page drawing, the field location and the text pick
// all walk the text with these rules, so that what is drawn and what is
// located or pressed always agree:
//   - a hidden line (negative last entry) and a literal's line (last entry
//     below the first) take no cells;
//   - a visible line starts at a row start and is indented by its depth - 1
//     cells, at most 10;
//   - a list choice first takes one cell for its marker; its text starts
//     after the first "]" from its third character on, or at the "[" when
//     the bracket display is on and the bracketed part does not begin with
//     "$"; every other entry shows its text from entry_text_start;
//   - a text that does not fit the rest of a row is cut after the last blank
//     within the room (hard at the row end when there is none) and goes on
//     at the next row start;
//   - a field prompt is followed by its value, field_value_length cells;
//   - after a line, the next one starts at the next row start (one row
//     further when the line ended with a field exactly at a row end, which
//     keeps the cell after the value for the cursor or the box).
#pragma once

#include <algorithm>
#include <cstdint>

#include "ui/windows/dialogue_tables.h"

namespace hf::ui::page_layout {

inline constexpr int32_t max_line_indent = 10;

// The store positions of the text an entry shows, first .. first + length - 1.
struct shown_text {
  int32_t first = 1;
  int32_t length = 0;
};

inline bool entry_is_choice(const dialogue_item_tables& t, int32_t e) {
  const int32_t s = t.text_start[static_cast<std::size_t>(e)];
  return s >= 1 && s <= dialogue_template_limit && t.at(s) == '[';
}

inline bool entry_is_field(const dialogue_item_tables& t, int32_t e) {
  return !entry_is_choice(t, e) && t.value_locator[static_cast<std::size_t>(e)] != 0;
}

inline shown_text entry_shown_text(const dialogue_item_tables& t, int32_t bracket_display, int32_t e) {
  const int32_t start = t.text_start[static_cast<std::size_t>(e)];
  if (start < 1 || start > dialogue_template_limit) return {};
  if (!entry_is_choice(t, e)) {
    const int32_t end = std::min(t.text_end[static_cast<std::size_t>(e)], dialogue_template_limit);
    return {start, std::max(end - start + 1, 0)};
  }
  const int32_t end = std::min(t.text_end[static_cast<std::size_t>(e)] % choice_list_factor, dialogue_template_limit);
  int32_t first = end + 1;
  if (bracket_display == 1 && start < dialogue_template_limit && t.at(start + 1) != '$') {
    first = start;
  } else {
    for (int32_t p = start + 2; p <= end; ++p)
      if (t.at(p) == ']') {
        first = p + 1;
        break;
      }
  }
  return {first, std::max(end - first + 1, 0)};
}

// The entries of a line, first .. last; empty for hidden and literal lines.
struct page_line_span {
  int32_t first = 1;
  int32_t last = 0;
  int32_t indent = 0;
  bool visible() const { return last >= first; }
};

inline page_line_span line_entries(const dialogue_item_tables& t, int32_t l) {
  if (l < 1 || l > max_dialogue_lines) return {};
  const int32_t first = t.line_entry(l);
  const int32_t last = std::min(t.last_entry_words[static_cast<std::size_t>(l)], max_dialogue_entries);
  if (first < 1) return {};
  return {first, last, std::min(t.line_depth(l) - 1, max_line_indent)};
}

// The start of the line after one whose text ends at cell c.
inline int32_t next_line_cell(int32_t c, int32_t cols, bool ended_with_field) {
  if (c % cols != 0 || ended_with_field) return (c / cols + 1) * cols;
  return c;
}

// Lays out entries from .. span.last of a line from cell c. The visitor's
// events return false to stop the walk (then this returns false):
//   entry(e, c)                 an entry begins at c (before a marker)
//   marker(e, c)                the choice marker cell
//   text(e, c, pos, n, cut)     n characters from store position pos at c;
//                               cut: the rest goes on at the next row start
//   after_text(e, c)            the entry's text is placed; c the next cell
//   field(e, c)                 a field's value begins at c
//   after_field(e, c)           c the cell just after the value
// `ended_with_field` tells whether the last entry laid out was a field.
template <class Visitor>
bool walk_line_entries(const dialogue_item_tables& t, int32_t bracket_display, int32_t cols, int32_t from,
                       int32_t last, int32_t& c, bool& ended_with_field, Visitor& v) {
  for (int32_t e = std::max(from, 1); e <= last; ++e) {
    ended_with_field = false;
    if (!v.entry(e, c)) return false;
    const bool choice = entry_is_choice(t, e);
    if (choice) {
      if (!v.marker(e, c)) return false;
      ++c;
    }
    const shown_text s = entry_shown_text(t, bracket_display, e);
    int32_t pos = s.first;
    int32_t rest = s.length;
    for (;;) {
      const int32_t room = cols - c % cols;
      if (rest <= room) {
        if (rest > 0 && !v.text(e, c, pos, rest, false)) return false;
        c += rest;
        break;
      }
      int32_t n = room;
      for (int32_t k = room; k >= 1; --k)
        if (t.at(pos + k - 1) == ' ') {
          n = k;
          break;
        }
      if (!v.text(e, c, pos, n, true)) return false;
      pos += n;
      rest -= n;
      c = (c / cols + 1) * cols;
    }
    if (!v.after_text(e, c)) return false;
    if (!choice && t.value_locator[static_cast<std::size_t>(e)] != 0) {
      if (!v.field(e, c)) return false;
      c += std::max(t.value_length[static_cast<std::size_t>(e)], 0);
      ended_with_field = true;
      if (!v.after_field(e, c)) return false;
    }
  }
  return true;
}

// A visitor that only lays out.
struct layout_only {
  bool entry(int32_t, int32_t) { return true; }
  bool marker(int32_t, int32_t) { return true; }
  bool text(int32_t, int32_t, int32_t, int32_t, bool) { return true; }
  bool after_text(int32_t, int32_t) { return true; }
  bool field(int32_t, int32_t) { return true; }
  bool after_field(int32_t, int32_t) { return true; }
};

// The cell where the line after line l starts when entries from .. of l are
// laid out from cell c.
inline int32_t line_end_cell(const dialogue_item_tables& t, int32_t bracket_display, int32_t cols, int32_t l,
                             int32_t from, int32_t c, bool ended_with_field) {
  const page_line_span span = line_entries(t, l);
  layout_only v;
  walk_line_entries(t, bracket_display, cols, from, span.last, c, ended_with_field, v);
  return next_line_cell(c, cols, ended_with_field);
}

}  // namespace hf::ui::page_layout
