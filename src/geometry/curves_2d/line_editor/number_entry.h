// Number entry in the INSERT and EDIT panels of the line editor: the keyboard
// focus among the four text fields, the character-by-character check that
// lets only a well-formed single-precision number in, Return completing x,
// then y, then the insertion or the move, and the display routines that
// write node numbers, old coordinates and typed texts into the panels.
#pragma once

#include <cstdint>
#include <string_view>

#include "geometry/curves_2d/line_editor/line_editor_state.h"

namespace hf::geometry {

inline constexpr int32_t return_key = 13;
inline constexpr int32_t backspace_key = 8;
inline constexpr int number_entry_chars = 13;  // 1PE12.5 and a blank

enum class number_key_status : int32_t { accepted = 0, refused = 1, complete = 2 };

// mode 0 resets the check, +1 offers ch, -1 removes the last character.
number_key_status check_number_key(number_entry_state& e, int32_t ch, int mode);

// The value the first n characters of text spell (sign, digits with one
// point, an optional exponent). ok is false when the value lies beyond the
// range of a REAL.
float parse_entry_number(std::string_view text, int32_t n, bool& ok);

// Gives the keyboard to field 14, 15, 19 or 20; any other value removes it.
void focus_text_field(line_editor_session& s, int32_t field);
// Takes one typed character into the focused field; done is 1 when it
// completed a point (an insertion or an edit).
void enter_character(line_editor_session& s, int32_t ch, int32_t& done);

// panel 10 or 11: positive wipes the two texts, negative draws them.
void clear_panel_fields(line_editor_session& s, int32_t panel);
void show_field_text(line_editor_session& s, int32_t field, int32_t length);
// Wipes old and shows new (new of -1 blanks the number) at the display of a
// range field (4 to 7) or of 12, 13 or 16.
void show_node_number(line_editor_session& s, int32_t control, int32_t old_value, int32_t new_value);
// control 17 (Old x) or 18 (Old y); flag <= 0 wipes old, flag >= 0 shows new.
void show_old_value(line_editor_session& s, int32_t control, float old_value, float new_value, int32_t flag);
// The text cursor of the focused field: drawn (on) in green or erased.
void draw_text_cursor(line_editor_session& s, int32_t field, int32_t column, bool on);

}  // namespace hf::geometry
