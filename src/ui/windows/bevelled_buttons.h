// Bevelled buttons of the dialogue windows: a bevelled frame in the panel
// colours, a button face coloured by its state, and a label centred in a
// rectangle. Coordinates are pixels of the current window, y upward.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/draw/colours.h"
#include "ui/window_system/window_registry.h"

namespace hf::ui {

using rgb_colour = std::array<float, 3>;

using platform::draw::basic_colour_defaults;

// The panel style of the dialogue windows, set up once by init_panel_style.
struct panel_style {
  bool initialised = false;
  rgb_colour white{1, 1, 1};
  rgb_colour black{0, 0, 0};
  rgb_colour grey_02{0.2f, 0.2f, 0.2f};  // the deep shadow
  rgb_colour grey_04{0.4f, 0.4f, 0.4f};
  rgb_colour grey_06{0.6f, 0.6f, 0.6f};  // the face colour of frames
  int32_t char_height = 13;
  int32_t char_width = 8;  // the width of a blank
  int32_t descent = 3;
  float baseline_offset = 1.0f;
  std::array<rgb_colour, 10> basic_colours = basic_colour_defaults;
};

// The panel colours and the font metrics of the current font, the first time.
void init_panel_style(panel_style& style);
// The basic colour table back to its defaults.
void init_basic_colour_table(panel_style& style);

// A button's rectangle from its centre and size: each corner the nearest
// integer, halves away from zero.
struct button_rectangle {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const button_rectangle&) const = default;
};
[[nodiscard]] button_rectangle bevel_button_rectangle(float cx, float cy, float w, float h);

// A raised bevelled button with its label in entry 4 of the basic colours.
void draw_bevel_button(const panel_style& style, window_registry& reg, int32_t state, float cx, float cy, float w,
                       float h, std::string_view text, int32_t length);
// The inner face of a button in the colour of its state (2 entry 9, 4 the
// panel grey 0.6, 5 entry 1; any other keeps the current colour), inset by
// 4 pixels, with its label.
void draw_button_face(const panel_style& style, int32_t state, float cx, float cy, float w, float h,
                      std::string_view text, int32_t length);
// A bevelled frame around the rectangle (x1, y1)-(x2, y2): raised (light
// left and top) when sunken is 0, else sunken (dark left and top).
void draw_bevel_frame(const panel_style& style, window_registry& reg, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t sunken);
// The first length characters of text centred in the rectangle in the
// current colour; a label wider than the rectangle starts left of x1.
void centre_label_in_box(const panel_style& style, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         std::string_view text, int32_t length);

}  // namespace hf::ui
