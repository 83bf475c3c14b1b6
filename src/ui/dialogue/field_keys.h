// Dialogue field keys: every character typed into the current field of a
// dialogue box is refused, entered, taken as a list separator or turns into
// Enter, by the field's kind and the number and expression checkers; the
// edits of the field edit line and the line's service codes.
#pragma once

#include <cstdint>

namespace hf::ui {

struct window_interface;

inline constexpr int32_t key_backspace = 8;
inline constexpr int32_t key_enter = 13;
inline constexpr int32_t key_delete_at_cursor = 24;  // Ctrl-X
inline constexpr int32_t key_escape = 27;

// Service codes of edit_field_line (positive codes are keys).
enum edit_line_code : int32_t {
  edit_line_load = -1,          // load_field_text(field, position, 0)
  edit_line_store = -2,         // store_field_text(0)
  edit_line_draw_current = -3,  // draw_current_field_text(position), then the cursor with `change`
  edit_line_draw_stored = -4,   // draw_stored_field_text(field, cell); cell advanced past the text
  edit_line_make_current = -5,  // make_field_current(field, position, cell)
};

// The change value of an edit: -1 one character inserted, +1 one deleted.
inline constexpr int32_t change_inserted = -1;
inline constexpr int32_t change_deleted = 1;

// Takes one typed character into the current field. Refused keys change
// nothing (a delete at either end of the text beeps). Nothing when the
// dialogue window (kind 4) does not exist.
void edit_dialogue_field(window_interface& wi, int32_t key);

// A key (8, 24, 32 to 126) edits the field edit line in insert mode; codes 0
// and below are the services above; other codes do nothing. `change` is set
// to what the key did to the text.
void edit_field_line(window_interface& wi, int32_t code, int32_t& field, int32_t& position, int32_t& cell,
                     int32_t& change);

// The typing road of the dialogue text services (paste, selection): hands
// the character to the current field unless typing is closed or no dialogue
// is open. True when the field was given it.
bool type_dialogue_character(window_interface& wi, char c);

}  // namespace hf::ui
