// Scroll bar: the vertical bar of the list editors (type 7 of the widget
// pool): a sunken track, an arrow at each end and a thumb between them. The
// thumb offset o (pixels from its top position, a real kept in field 9)
// stands for a value in content units 0..S (S the range, field 8).
//
//   track length L = H - 2·(W - 1) - 6
//   thumb length T = L - S + 6 when S < L, else 6
//   value          = nearest(o·k), k = 1 when S <= L, else S / L (0 when S = 0)
//
// handle_scroll_bar_event turns a press or a cursor key into a change of the
// value; while a button is held, repeat_scroll_bar carries the step on.
#pragma once

#include <cstdint>

#include "ui/widgets/widget_pool.h"

namespace hf::ui {

struct widget_host;

// The repeat of a held press or key: one for the program (only one bar can
// be held at a time). A member of widget_host (`scroll_repeat`).
struct scroll_repeat_state {
  // 0 idle, 1 button 1 held, 2 button 2 held, or the code of the cursor key
  // whose arrow is shown pressed.
  int32_t kind = 0;
  // -2 lower arrow, -1 page down, 0 thumb drag, 1 page up, 2 upper arrow.
  int32_t step = 0;
  int32_t event_type = 0;
  int32_t x_offset = 0, y_offset = 0;
  float drag_offset = 0.0f;  // thumb offset when a button-1 drag started
  int32_t drag_start_y = 0;  // pointer y at the press that started a drag
};

// The scroll bar's width in pixels as the list panel builder makes it.
inline constexpr int32_t scroll_bar_standard_width = 15;

// ---- Derived quantities ----
[[nodiscard]] int32_t scroll_track_length(const widget_toolkit& tk, int32_t w);
[[nodiscard]] int32_t scroll_thumb_length(const widget_toolkit& tk, int32_t w);
[[nodiscard]] int32_t get_scroll_value(const widget_toolkit& tk, int32_t w);
[[nodiscard]] float get_scroll_offset(const widget_toolkit& tk, int32_t w);

// ---- Drawing (into the current window) ----
void draw_scroll_bar(widget_host& wi, int32_t w);
// direction 1 upper, -1 lower.
void draw_scroll_arrow(widget_host& wi, int32_t w, int32_t direction, bool pressed);
void draw_scroll_thumb(widget_host& wi, int32_t w, int32_t offset, bool erase);

// ---- Setting ----
// Limit to 0..S and move the thumb (redrawn only when its whole-pixel
// offset changes); nothing when S = 0.
void set_scroll_value(widget_host& wi, int32_t w, int32_t value);
void set_scroll_offset(widget_host& wi, int32_t w, float offset);
// Stores each item that is not negative; a value (when not negative) becomes
// an offset with the new range (0 when the range is 0). Draws nothing.
void set_scroll_bar(widget_toolkit& tk, int32_t w, int32_t width, int32_t height, int32_t range, float offset,
                    int32_t value, int32_t small_step, int32_t large_step);

// ---- Events ----
// Handles a press (types 1, 2) or a cursor key (Up, Down, Page Up, Page
// Down) on the bar, or carries a held repeat on; change = new value - old
// value, also stored in field 12.
void handle_scroll_bar_event(widget_host& wi, int32_t w, int32_t type, int32_t value, int32_t x, int32_t y,
                             int32_t x_offset, int32_t y_offset, int32_t& change);
// The handler with event type 0, value 0 and zero positions; the change is
// left in field 12.
void repeat_scroll_bar(widget_host& wi, int32_t w);

}  // namespace hf::ui
