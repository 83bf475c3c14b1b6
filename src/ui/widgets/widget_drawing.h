// Drawing panels and widgets into the current window: the bevelled panel
// frame, buttons, check boxes, labels and separators, a whole panel chain,
// one child, and erasing. Colours are entries of widget_colour_table; the
// button faces use the greys of button_style. While the window interface is
// being printed each button is also written to the print.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace hf::ui {

struct widget_host;

// The PostScript print of the window interface, as far as the widgets see
// it: `active` while the interface is being printed, and the writer of one
// button (corners, text position, label, state 1 raised, 0 pressed, -1
// disabled). Unset writer: nothing is printed.
struct interface_print_state {
  bool active = false;
  std::function<void(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t text_x, int32_t text_y,
                     std::string_view label, int32_t length, int32_t state)>
      print_interface_button;
};

// Selects entry index (0 to 10) of widget_colour_table as the current
// colour; an index outside the table selects black.
void set_brush_colour(int32_t index);

// Primitives in the current colour, in window pixels with both corners
// included: a filled rectangle, a filled triangle, a line, and the
// two-segment path a-b-c.
void fill_widget_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void fill_widget_triangle(int32_t xa, int32_t ya, int32_t xb, int32_t yb, int32_t xc, int32_t yc);
void draw_widget_line(int32_t xa, int32_t ya, int32_t xb, int32_t yb);
void draw_widget_corner(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t cx, int32_t cy);

// draw_panel for the panel and every panel chained after it.
void draw_all_widgets(widget_host& wi, int32_t panel);
// The panel's frame and all its children; nothing while the panel is hidden.
void draw_panel(widget_host& wi, int32_t panel);
// One child (button, text field, label, check box, scroll bar) of a visible
// panel; separators are drawn only with their panel.
void draw_panel_child(widget_host& wi, int32_t panel, int32_t w);
// Fills the widget's rectangle with the panel's background colour (the
// panel's own field 10 when w is the panel); hidden widgets, separators and
// list records are left alone.
void erase_widget(widget_host& wi, int32_t panel, int32_t w);
// A double bevelled frame, filled first in the current colour when filled.
void draw_panel_frame(widget_host& wi, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool raised,
                      bool filled, bool light);
// One button at (x, y), total_cells character cells wide, its look by the
// flag word (on, disabled, hidden, group variant).
void draw_button(widget_host& wi, int32_t x, int32_t y, std::string_view label, int32_t label_length,
                 int32_t total_cells, int32_t flags);
// Draws button w from its record.
void draw_button_widget(widget_host& wi, int32_t w);
// One check box with its label (the label text is the record's text).
void draw_check_box(widget_host& wi, int32_t w, int32_t background);
// The square of check box w in its current state (off: the square, which
// erases the tick; on: only the tick); the label is not touched.
void redraw_check_box(widget_host& wi, int32_t w);

}  // namespace hf::ui
