// Drawing of dialogue fields on the page's cell grid: the current field's
// text from a text position, a stored field's text with its end-of-field
// box, and the block cursor. White text on black cells; the cursor and box
// are red for a filled field, green for one that needs a value, and the
// cursor blue (its character white) once after a failed check.
#pragma once

#include <cstdint>

namespace hf::ui {

struct window_interface;

// basic_colour_table entries used by the field drawing.
inline constexpr int32_t field_filled_colour = 1;
inline constexpr int32_t field_needed_colour = 2;
inline constexpr int32_t field_error_colour = 3;
inline constexpr int32_t field_background_colour = 4;
inline constexpr int32_t field_text_colour = 7;

// Draws the current field's text from text position `position` to its end.
void draw_current_field_text(window_interface& wi, int32_t position);

// Draws the stored text of a field that is not current from `cell` on, then
// its end-of-field box; returns the cell just after the text. The text is
// read up to the field's length, never further along its record chain.
int32_t draw_stored_field_text(window_interface& wi, int32_t field, int32_t cell);

// Draws the current field's cursor; `change` is the change value of the last
// edit, mode 4 draws the character under the cursor even past the text.
void draw_field_cursor(window_interface& wi, int32_t change, int32_t mode);

// The outline box after a field's text at `cell`, in `colour`; nothing when
// the cell is off the page.
void end_of_field_box(window_interface& wi, int32_t cell, int32_t colour);

// A cell as ordinary field text: cleared to the field background and, when
// `ch` is not 0, that character drawn in the text colour. Off the page:
// nothing.
void draw_plain_field_cell(window_interface& wi, int32_t cell, char ch);

// Clears the band of the row holding `cell` from that cell to the row's
// end (the whole row when the cell is at column 0).
void clear_field_row_band(window_interface& wi, int32_t cell);

}  // namespace hf::ui
