// Scroll strip of the command window: the one-button strip of the input
// layout, the two arrows and the slider of the scroll-back layout, their
// highlights under the pointer, the auto-repeat of a held button on an arrow
// and the drag of the slider.
#pragma once

#include <cstdint>

#include "ui/windows/window_interface.h"

namespace hf::ui {

// Hit codes of the strip's parts (hit_test_command_window).
inline constexpr int32_t strip_button_part = 6;   // input layout: the whole strip
inline constexpr int32_t slider_part = 14;        // scroll-back layout, below strip_middle
inline constexpr int32_t page_back_part = 16;     // scroll-back layout, left arrow
inline constexpr int32_t page_forward_part = 17;  // scroll-back layout, right arrow

// The slider covers one block of this many rows of offset.
inline constexpr int32_t scroll_block_rows = 50;

// Auto-repeat delays of wait_button_repeat, in units of 100 microseconds:
// pages every 0.2 s with button 1, lines every 0.1 s with button 2.
inline constexpr int32_t page_repeat_delay = 2000;
inline constexpr int32_t line_repeat_delay = 1000;

// The strip's geometry for a layout: in the scroll-back layout the arrow
// cells take one line and a border at the top and the slider the rest.
void set_strip_geometry(window_interface& wi, bool scrollback);
// Draws the scroll-back layout's strip: the arrow cells with their
// triangles, the slider's track and its thumb at the current offset, and the
// dividing lines; parts drawn highlighted keep their highlight.
void draw_scrollback_strip(window_interface& wi);
// Moves the thumb from the old offset's place to the new offset's.
void move_scroll_thumb(window_interface& wi, int32_t old_offset, int32_t new_offset);

// Draws part 6, 14, 16 or 17 highlighted (off 0) or normal (off 1); nothing
// when the part already shows that state or when its layout is not shown.
void highlight_scroll_part(window_interface& wi, int32_t code, int32_t off);
// Mode 0 forgets the highlights of parts 16, 17 and 14, mode 1 that of part 6.
void reset_scroll_highlights(window_interface& wi, int32_t mode);
// Whether part code is drawn highlighted.
bool is_scroll_part_highlighted(const window_interface& wi, int32_t code);

// The hover bookkeeping of an event of the command window at part code:
// the part left is drawn normal, a strip part entered by the pointer
// highlighted (moved true); code 0 with moved false: the pointer left.
void track_command_window_hover(window_interface& wi, int32_t code, bool moved);

// A press of button 1 (pages) or 2 (lines) on an arrow: one step at once,
// then one every repeat delay while the button is held.
void repeat_strip_arrow(window_interface& wi, int32_t code, int32_t button);
// Runs the slider drag while button 1 is held: the thumb's place within the
// slider picks the offset within the current block of 50 rows, the pointer
// above or below the slider the next or the previous block. Ends at the
// button's release, or as one when the events end. first_y: the pointer y
// (event ring) of the motion that started the drag.
void drag_scroll_slider(window_interface& wi, int32_t first_y);

}  // namespace hf::ui
