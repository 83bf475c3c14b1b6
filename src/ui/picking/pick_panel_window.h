// The window and widgets of a pick panel (the point list, set editing): a
// fixed-size dynamic window at the lower right of the screen, blue-grey
// panels and black texts.
#pragma once

#include <cstdint>
#include <string_view>

namespace hf::ui {

struct window_interface;
struct widget_toolkit;

// Opens a window of width x height pixels that cannot be resized, 10 pixels
// from the screen's right edge and 25 from its bottom, with its title and
// icon title: its dynamic kind with id its window, or 0 when no window opened
// or no dynamic kind was left (then the window is closed again, as its
// events could not be told apart).
int32_t open_pick_panel_window(window_interface& wi, int32_t width, int32_t height, std::string_view title,
                               std::string_view icon_title, int32_t& id);

// The widgets of a pick panel; each is 0 when the pool is full.
int32_t make_pick_panel(widget_toolkit& tk);
int32_t make_pick_button(widget_toolkit& tk, std::string_view text, int32_t extra = 1);
int32_t make_pick_switch(widget_toolkit& tk, std::string_view text);
int32_t make_pick_label(widget_toolkit& tk, std::string_view text);
int32_t make_pick_field(widget_toolkit& tk, std::string_view caption, int32_t width, int32_t maximum);

}  // namespace hf::ui
