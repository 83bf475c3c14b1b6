// Cells and entries of the dialogue page: where a field's value ends on the
// cell grid, which entry a press in the text hits, and which field still
// needs a value. Nothing here draws; the layout rules are those of the page
// drawing (the hidden and literal lines take no cells).
#pragma once

#include <cstdint>

namespace hf::ui {

struct dialogue_item_tables;
struct window_interface;

// Where a field stands on the cell grid.
//   end_cell    page-relative cell just after the field's value
//   entry_cell  cell (from the first row of the whole text) at which the
//               field's entry begins
//   line        the line holding the field
//   moved       with change != 0: 1 when shifting the rest of the field's
//               line by `change` cells ends the line on another row
// A field that is not in a visible line leaves end_cell, entry_cell and line
// unchanged (moved is always set to 0 first). Returns true when found.
bool locate_field_cell(const dialogue_item_tables& t, int32_t bracket_display, int32_t field,
                       int32_t& end_cell, int32_t& entry_cell, int32_t& line, int32_t change,
                       int32_t& moved);
bool locate_field_cell(window_interface& wi, int32_t field, int32_t& end_cell, int32_t& entry_cell,
                       int32_t& line, int32_t change, int32_t& moved);

// The next field whose filled flag is clear, searching from the entry after
// the current field (line 1 when typing is closed or there is no current
// line) and wrapping once; the current field does not count while it is
// open. Fields of hidden lines are never returned. 0 when none; `line`
// receives the field's line.
int32_t find_next_unfilled_field(dialogue_item_tables& t, int32_t& line);
int32_t find_next_unfilled_field(window_interface& wi, int32_t& line);

// The cell (from the first row of the whole text) under a pointer at (x, y),
// dialogue units; false outside the page's rows and columns.
bool text_cell_at(const window_interface& wi, int32_t x, int32_t y, int32_t& cell);

// What a press in the dialogue text did.
enum class text_pick_answer : int32_t {
  nothing = 0,
  choice_toggled = 1,
  prompt_pressed = 2,
  value_pressed = 3,
};

// A press at (x, y), dialogue units, in the text area: a list choice is
// toggled, a field pressed on its prompt or value becomes current with the
// cursor at the place pressed (after its text for the prompt), and the text
// selection starts at that place. `mode` is not used. answer: 0 nothing
// done, 1 a choice toggled, 2 a field's prompt pressed, 3 its value pressed.
void pick_in_dialogue_text(window_interface& wi, int32_t mode, int32_t x, int32_t y, int32_t& answer);

}  // namespace hf::ui
