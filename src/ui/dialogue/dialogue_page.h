// The page of a dialogue box: lays the lines of the dialogue tables out on
// the grid of character cells above the button strip, word-wraps their
// entries, marks list choices, draws the fields and the title band, and
// leaves the page geometry (COLS, ROWS, LEFT, TOP, WIDTH, HEIGHT, MARGIN) in
// the tables for the field code and the region test.
#pragma once

#include <cstdint>

namespace hf::ui {

struct window_interface;

// from_line 0: the whole page with its title band; n > 0: from line n on
// (the lines before it are laid out without drawing). rest 1: every line
// from there to the page bottom, each row band cleared first and the page
// below the text cleared; rest 0: line n only. Sets the more-below flag,
// clears the list and field to flag once drawn, and opens the next unfilled
// field when typing is closed or the current line is hidden. Does nothing
// without a dialogue window.
void draw_dialogue_text(window_interface& wi, int32_t from_line, int32_t rest);

// After the text of `field` changed length by `change` (-1 a character
// inserted, +1 one deleted, or a sum of two such values), lays out and draws
// again what follows the field, over the following lines while the change
// moved the end of the field's line to another row.
void relayout_after_field_edit(window_interface& wi, int32_t field, int32_t change);

}  // namespace hf::ui
