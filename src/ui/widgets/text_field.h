// Text entry field: the one-line editable widget of the panels (type 3 of
// the widget pool). Its measuring and drawing, the caret, the horizontal
// scrolling of its view, the selection dragged with button 1 (copied to the
// clipboard) and pasted text, and edit_field_text, the field editor that
// run_panel and edit_text_field hand each event for the field.
//
// Coordinates are window pixels, y upward. Positions in the contents count
// from 1; the caret runs from 1 to n + 1 (after the last character). The
// store holds, from the record's field 2, the label (field 15 characters),
// then room for field 14 characters of contents, then one blank that is
// kept blank.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/widgets/widget_pool.h"

namespace hf::ui {

struct widget_host;

// The spacing steps of every text field, set once (set_field_steps), and
// the line buffer of a paste. A member of widget_host (`text_fields`).
struct text_field_settings {
  int32_t step_x = 0;  // horizontal spacing step sx
  int32_t step_y = 0;  // vertical spacing step sy
  bool steps_set = false;
  std::array<char, 80> paste_line_buffer{};
};

// Bits of the field editor's result word.
enum field_result_bit : int32_t {
  field_caret_taken = 1,
  field_paste_requested = 2,
  field_selection_copied = 4,
  field_enter_typed = 8,
  field_caret_given_up = 16,
};

// Event types the field editor handles.
inline constexpr int32_t field_event_button_1 = 1;
inline constexpr int32_t field_event_button_2 = 2;
inline constexpr int32_t field_event_paste_arrived = 7;
inline constexpr int32_t field_event_character = 8;
inline constexpr int32_t field_event_selection_lost = 9;
inline constexpr int32_t field_event_paste_request = 11;  // Shift+Insert
inline constexpr int32_t field_event_focus = 16;          // 1 give the caret, 0 take it
inline constexpr int32_t field_event_right = 0x1000000;
inline constexpr int32_t field_event_left = 0x2000000;

// Clipboard selection codes: 13 for event 11, 14 for button 2 and copies.
inline constexpr int32_t field_paste_selection_code = 13;
inline constexpr int32_t field_copy_selection_code = 14;

// Stores the steps on the first call only.
void set_field_steps(widget_host& wi, int32_t sx, int32_t sy);

// Sizes in pixels: L > 0: (L + W)·cw + 3·sx + 4, else W·cw + 2·sx + 4; and
// ch + 2·(sy + 2).
[[nodiscard]] int32_t text_field_width(const widget_toolkit& tk, const text_field_settings& s, int32_t w);
[[nodiscard]] int32_t text_field_height(const widget_toolkit& tk, const text_field_settings& s, int32_t w);
[[nodiscard]] int32_t text_field_width(const widget_host& wi, int32_t w);
[[nodiscard]] int32_t text_field_height(const widget_host& wi, int32_t w);

// ---- Drawing (into the current window) ----
// The whole field (box, bevels, label, contents, caret); nothing when hidden.
void draw_text_field(widget_host& wi, int32_t w, int32_t background);
// The visible contents, then the caret when the field holds it.
void draw_field_contents(widget_host& wi, int32_t w);
// count characters from visible column first_column, then clear_cells more
// cells in the field colour.
void draw_field_run(widget_host& wi, int32_t w, int32_t first_column, int32_t count, int32_t clear_cells);
// restore false: draws the caret cell; true: gives the cell back its normal
// or selected look.
void draw_text_field_caret(widget_host& wi, int32_t w, bool restore);

// ---- Editing (each draws its change) ----
// Moves the caret by delta, or to target when target is not 0, scrolling
// the view to keep it in sight.
void move_field_cursor(widget_host& wi, int32_t w, int32_t delta, int32_t target);
// Inserts at the caret, cut to the room left; characters outside 32..126
// become blanks.
void insert_field_chars(widget_host& wi, int32_t w, std::string_view chars, int32_t count);
void delete_before_cursor(widget_host& wi, int32_t w, int32_t count);
void delete_at_cursor(widget_host& wi, int32_t w, int32_t count);
// Replaces the contents (cut to the maximum), caret after them.
void set_field_contents(widget_host& wi, int32_t w, std::string_view source, int32_t count, bool redraw);
// Replaces the label text within its fixed length (blank-filled).
void set_field_label(widget_host& wi, int32_t w, std::string_view source, int32_t count, int32_t background,
                     bool redraw);
void clear_field_selection(widget_host& wi, int32_t w);

// ---- Hit testing (pointer already relative to the panel) ----
// 0 outside the box, -1 in the box off the text, else the visible column
// (at most n - f + 2).
[[nodiscard]] int32_t field_hit_test(widget_host& wi, int32_t w, int32_t x, int32_t y);
// The visible column under x; -1 left of the text when the view can scroll
// left, -2 beyond column W when it can scroll right.
[[nodiscard]] int32_t field_column_at(widget_host& wi, int32_t w, int32_t x);

// Handles one event for field w; result is the sum of field_result_bit
// (left alone for a hidden field). The offsets are subtracted from the
// pointer before hit testing. Only a button-1 drag is followed until the
// release.
void edit_field_text(widget_host& wi, int32_t type, int32_t value, int32_t x, int32_t y, int32_t w,
                     int32_t& result, int32_t x_offset, int32_t y_offset);

}  // namespace hf::ui
