// Finishing a dialogue field and moving between fields: Enter tests the
// current field and moves to the next field that still needs a value; a pick
// of a field in the dialogue text moves there. A field with an error keeps
// the cursor, placed on the first wrong character in the error colour.
#pragma once

#include <cstdint>

namespace hf::ui {

struct window_interface;

// target_line 0 is Enter: field, position and cell are outputs (the field
// moved to, its cursor position and its first cell). A non-zero target_line
// names the line of a picked field, with the wanted text position of the
// cursor and the cell of the field's first character. Nothing when the
// dialogue window does not exist.
void finish_field_entry(window_interface& wi, int32_t& target_line, int32_t& field, int32_t& position,
                        int32_t& cell);

// Makes `field` current with the cursor at text position `position`; `cell`
// is the first cell of its text. Stores the old field's text, draws its
// end-of-field box, loads the new field and draws the cursor.
void make_field_current(window_interface& wi, int32_t field, int32_t position, int32_t cell);

}  // namespace hf::ui
