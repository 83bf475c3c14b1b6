// Dialogue pages built line by line on the headless dialogue window: plain
// text lines, field lines, list choices, literal and hidden lines, and the
// colours found inside a page cell of the window raster.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "field_editing_fixture.h"
#include "platform/draw/drawing.h"
#include "ui/dialogue/field_drawing.h"

namespace hf::ui::test_support {

class DialoguePageTest : public FieldEditingTest {
 protected:
  // A line of plain text (a title); depth from 1. Returns its entry.
  int32_t add_text(std::string_view text, int32_t depth = 1) {
    dialogue_item_tables& t = tables();
    const int32_t e = ++t.entry_count;
    const int32_t l = ++t.line_count;
    t.entry_text_start(e) = put(text);
    t.entry_text_end(e) = t.template_fill - 2;
    t.line_first_entry(l) = e + line_depth_step * (depth - 1);
    t.line_last_entry(l) = e;
    return e;
  }
  // A literal's line: its text stays in the store, the line shows nothing.
  int32_t add_literal(std::string_view text) {
    const int32_t e = add_text(text);
    tables().line_last_entry(tables().line_count) = e - 1;
    return e;
  }
  // One line per choice "[words]description" of a new list of `kind`.
  std::vector<int32_t> add_list(int32_t kind, std::initializer_list<std::string_view> choices) {
    dialogue_item_tables& t = tables();
    const int32_t list = ++t.list_counter;
    std::vector<int32_t> entries;
    for (std::string_view c : choices) {
      const int32_t e = ++t.entry_count;
      const int32_t l = ++t.line_count;
      t.entry_text_start(e) = put(c);
      t.entry_text_end(e) = kind * choice_kind_factor + list * choice_list_factor + t.template_fill - 2;
      t.line_first_entry(l) = e;
      t.line_last_entry(l) = e;
      entries.push_back(e);
    }
    return entries;
  }
  // Appends a field (prompt and value) to the last line.
  int32_t append_field(std::string_view prompt, field_storage_kind kind, std::string_view value = {}) {
    dialogue_item_tables& t = tables();
    const int32_t l = t.line_count;
    const int32_t first = t.line_first_entry(l);
    const int32_t e = add_field(prompt, kind, value);
    --t.line_count;
    t.line_first_entry(l) = first;
    t.line_last_entry(l) = e;
    return e;
  }
  void hide_line(int32_t l) { tables().line_last_entry(l) = -tables().line_last_entry(l); }

  // Where a field stands: (entry cell, page-relative end cell, line).
  std::array<int32_t, 3> where(int32_t field) {
    int32_t end = -99, entry = -99, line = -99, moved = 0;
    locate_field_cell(wi_, field, end, entry, line, 0, moved);
    return {entry, end, line};
  }

  // The distinct colours of the pixels inside page cell n (page-relative).
  std::set<uint32_t> cell_colours(int32_t n) {
    platform::draw::flush_gdi();
    const dialogue_item_tables& t = tables();
    const dialogue_window_state& w = wi_.dialogue_box.window;
    const float x0 = t.left + w.cw * static_cast<float>(n % t.cols) - w.sx;
    const float top = t.top - w.ch * static_cast<float>(n / t.cols + 1) + 0.75f * w.ch;
    std::set<uint32_t> out;
    for (float y = top - 1.5f; y > top - w.ch + 1; y -= 1)
      for (float x = x0 + 1.5f; x < x0 + w.cw - 1; x += 1) out.insert(pixel(x, y));
    return out;
  }
  bool cell_has(int32_t n, int32_t entry) { return cell_colours(n).count(colour_of(entry)) != 0; }
  // Paints every row band of the page white, so that a clearing shows.
  void paint_page_white() {
    const dialogue_window_state& w = wi_.dialogue_box.window;
    ASSERT_NE(select_dialogue_window(wi_), 0);
    platform::draw::set_color({1, 1, 1});
    platform::draw::fill_rectangle(w.x0 + 3, w.yb + 3, w.x1 - 3, w.y1 - w.by - w.ch - 4);
    platform::draw::flush_gdi();
  }

  // One character typed (`ch`) or deleted (' ') at the end of the current
  // field 1's text, leaving `length` characters; the page laid out again.
  void edit_last_character(int32_t length, char ch) {
    const bool typed = ch != ' ';
    tables().edit_line(typed ? length : length + 1) = ch;
    edit().line_length = length;
    edit().cursor = length + 1;
    tables().field_value_length(1) = length;
    relayout_after_field_edit(wi_, 1, typed ? -1 : 1);
  }

 private:
  // The text at the template's end followed by one blank; its first position.
  int32_t put(std::string_view text) {
    dialogue_item_tables& t = tables();
    const int32_t start = t.template_fill;
    for (char c : text) t.at(t.template_fill++) = c;
    t.at(t.template_fill++) = ' ';
    return start;
  }
};

}  // namespace hf::ui::test_support
