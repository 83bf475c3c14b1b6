// Bevelled buttons of the dialogue windows: frames, faces and centred labels
// drawn with the platform's lines, fills and text.
#include "ui/windows/bevelled_buttons.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/draw/fonts.h"
#include "platform/window/window_record.h"

namespace hf::ui {

namespace {

namespace draw = platform::draw;

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t bevel_nint(float v) { return static_cast<int32_t>(std::lround(v)); }

void bevel_line(int32_t xa, int32_t ya, int32_t xb, int32_t yb) {
  draw::start_polyline();
  draw::add_vertex_int({xa, ya});
  draw::add_vertex_int({xb, yb});
  draw::draw_polyline();
}

// The left and top edges (low x, high y) of a rectangle in one colour, the
// right and bottom edges in another.
void bevel_edge_pair(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const rgb_colour& left_top,
               const rgb_colour& right_bottom) {
  draw::set_color(left_top);
  bevel_line(x1, y1, x1, y2);
  bevel_line(x1, y2, x2, y2);
  draw::set_color(right_bottom);
  bevel_line(x2, y2, x2, y1);
  bevel_line(x2, y1, x1, y1);
}

// Entries count from 1, so entry 4 is element 3; entry 0 must not be asked for.
const rgb_colour& bevel_basic_colour(const panel_style& style, int entry) {
  return style.basic_colours[static_cast<std::size_t>(entry - 1)];
}

}  // namespace

void init_basic_colour_table(panel_style& style) { style.basic_colours = basic_colour_defaults; }

void init_panel_style(panel_style& style) {
  // The style is filled once and later calls keep it, so the main window's font metrics need to be
  // in its record before the first call; otherwise the fallback sizes stay.
  if (style.initialised) return;
  style.initialised = true;
  style.white = {1, 1, 1};
  style.black = {0, 0, 0};
  style.grey_02 = {0.2f, 0.2f, 0.2f};
  style.grey_04 = {0.4f, 0.4f, 0.4f};
  style.grey_06 = {0.6f, 0.6f, 0.6f};
  // The metrics of the program's font, as the main window's record holds them.
  const platform::window::window_record& main = platform::window::windows().table[0];
  // The width of a blank stands for every character, which fits a font of fixed pitch; label
  // centring relies on it.
  const int32_t blank = main.char_widths[static_cast<std::size_t>(' ')];
  const int32_t height = main.char_height > 0 ? main.char_height : draw::get_char_height();
  style.char_width = blank > 0 ? blank : 8;
  style.char_height = height > 0 ? height : 16;
  style.descent = std::max(draw::get_char_descent(), 0);
  style.baseline_offset = 1.0f;
}

// Each corner is rounded on its own: cx 50 and w 25 give 37.5 and 62.5, so x runs from 38 to 63.
// Frame and face both use this function, so their edges agree.
button_rectangle bevel_button_rectangle(float cx, float cy, float w, float h) {
  return {bevel_nint(cx - w / 2), bevel_nint(cy - h / 2), bevel_nint(cx + w / 2),
          bevel_nint(cy + h / 2)};
}

void draw_bevel_frame(const panel_style& style, window_registry& reg, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t sunken) {
  draw::set_line_width(1);
  draw::set_color(style.grey_06);
  bevel_line(x1, y1, x2, y1);
  bevel_line(x2, y1, x2, y2);
  bevel_line(x2, y2, x1, y2);
  bevel_line(x1, y2, x1, y1);
  if (sunken == 0) {
    // The fill uses the grey still set from the outline. It must come before the two edge rings,
    // which it would otherwise cover.
    draw::fill_rectangle_int(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    bevel_edge_pair(x1 + 1, y1 + 1, x2 - 1, y2 - 1, style.white, style.black);
    bevel_edge_pair(x1 + 2, y1 + 2, x2 - 2, y2 - 2, style.white, style.grey_02);
  } else {
    draw::fill_rectangle_int(x1, y1, x2, y2);
    draw::set_color(style.grey_02);
    draw::fill_rectangle_int(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    // The dark colour lies at the left and top and the light one at the right and bottom, the
    // reverse of the raised frame, which makes the box look pressed in.
    bevel_edge_pair(x1 + 1, y1 + 1, x2 - 1, y2 - 1, style.black, style.white);
    bevel_edge_pair(x1 + 2, y1 + 2, x2 - 2, y2 - 2, style.black, style.grey_06);
  }
  flush_drawing(reg, 0);
}

void centre_label_in_box(const panel_style& style, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         std::string_view text, int32_t length) {
  // The length is held to the text's size, so substr and the count given to draw_text agree; a
  // negative length draws an empty label.
  const int32_t n = std::clamp<int32_t>(length, 0, static_cast<int32_t>(text.size()));
  // With x1 10, x2 110, a character width of 8 and 5 characters, the label starts at (120 - 40) /
  // 2 = 40. A label wider than the box starts left of x1, as nothing is cut here.
  const int32_t x = (x1 + x2 - style.char_width * n) / 2;
  const int32_t y = (y1 + y2 - style.char_height) / 2 + style.descent;
  draw::move_text(static_cast<float>(x), static_cast<float>(y) + style.baseline_offset);
  draw::draw_text(text.substr(0, static_cast<std::size_t>(n)), n);
}

void draw_bevel_button(const panel_style& style, window_registry& reg, int32_t /*state*/, float cx, float cy, float w,
                       float h, std::string_view text, int32_t length) {
  const button_rectangle r = bevel_button_rectangle(cx, cy, w, h);
  draw_bevel_frame(style, reg, r.x1, r.y1, r.x2, r.y2, 0);
  // The frame leaves its own last edge colour set, so the label colour has to be set after it.
  draw::set_color(bevel_basic_colour(style, 4));
  centre_label_in_box(style, r.x1, r.y1, r.x2, r.y2, text, length);
}

void draw_button_face(const panel_style& style, int32_t state, float cx, float cy, float w, float h,
                      std::string_view text, int32_t length) {
  const button_rectangle r = bevel_button_rectangle(cx, cy, w, h);
  const bool coloured = state == 2 || state == 4 || state == 5;
  if (state == 2) draw::set_color(bevel_basic_colour(style, 9));
  if (state == 4) draw::set_color(style.grey_06);
  if (state == 5) draw::set_color(bevel_basic_colour(style, 1));
  // The inset of 4 pixels keeps the outline and both bevel rings, which reach 2 pixels in, so a
  // change of state repaints the face without redrawing the frame.
  draw::fill_rectangle_int(r.x1 + 4, r.y1 + 4, r.x2 - 4, r.y2 - 4);
  if (coloured) draw::set_color(bevel_basic_colour(style, 4));
  centre_label_in_box(style, r.x1, r.y1, r.x2, r.y2, text, length);
}

}  // namespace hf::ui
