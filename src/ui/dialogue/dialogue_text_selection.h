// Dialogue text selection: field text selected with the pointer. A selection
// begins at the place a first-button press hit in a field (the start field,
// which is the current field with the cursor at the start position) and runs
// forward in layout order: the rest of the start field, then every later
// field whole, up to the end entry. Only field text is selected and shown in
// inverse colours; prompts, titles, choices and literals are passed over.
//
// The selection's words live in dialogue_session::selection
// (dialogue_selection_words): `active` is the start line, 0 when there is
// no selection; start_cell is the cell of the start field's first character
// counted from the first row of the whole text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hf::ui {

struct window_interface;

// flag 0: the selection's end moves to the pointer at (x, y), dialogue
// units; only the fields whose state changes are drawn again. A pointer
// outside the page's rows or columns, or before the start field's first
// character, changes nothing. flag 1: the selection is drawn back to normal
// and removed (x, y not used). Nothing without a dialogue window or a
// selection.
void update_text_selection(window_interface& wi, int32_t x, int32_t y, int32_t flag);

// Removes the selection, deletes the start field's selected characters at
// the cursor and empties every other field up to the end entry; the page is
// drawn again from the first emptied field's line.
void delete_selected_text(window_interface& wi);

// The selected texts in order: the start field from the start position (to
// the end position when the selection ends in it), then every later field
// of the selection whole. Empty without a selection.
std::vector<std::string> selected_field_texts(window_interface& wi);

// The selected texts joined by line feeds go to the clipboard (selection
// code 14) from the dialogue window.
void copy_selection_to_clipboard(window_interface& wi);

// Drawing in the selection colours, mode 1 selected (colour 4 on 7), 0
// normal (colour 7 on 4). Cells count from the first row of the whole text;
// only the cells on the page's rows are drawn.
//   draw_current_field_selection  text positions from .. to of the current
//                                 field, never the cursor's or before it
//   draw_field_selection          the whole text of a field that is not
//                                 current, from `cell`; cell advanced
//   draw_selection_run            the characters of text from `cell`; cell
//                                 advanced
void draw_current_field_selection(window_interface& wi, int32_t from, int32_t to, int32_t mode);
void draw_field_selection(window_interface& wi, int32_t entry, int32_t& cell, int32_t mode);
void draw_selection_run(window_interface& wi, std::string_view text, int32_t& cell, int32_t mode);

}  // namespace hf::ui
