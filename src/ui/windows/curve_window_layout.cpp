// The two-dimensional curve window: its layout in window units and pixels,
// and the expose that lays it out again and redraws the plot.
#include "ui/windows/curve_window_layout.h"

#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace pw = platform::window;

void layout_curve_window(window_interface& wi, int32_t x1, int32_t x2, int32_t y1, int32_t y2, int32_t first) {
  curve_window_layout& l = wi.curve_window;
  l.width_units = x2 - x1 + 1;
  l.height_units = y2 - y1 + 1;
  l.window_width = l.width_units;
  l.window_height = l.height_units;
  l.char_width = wi.screen.char_width;
  l.char_height = wi.screen.char_height;
  if (first == 1 && wi.windows_exist && get_window_handle(wi.registry, curve_window_kind) == 0) {
    if (open_standard_window(wi.registry, window_corners{x1, x2, y1, y2}, "2D Curves", curve_window_kind) != 0) {
      pw::set_window_label("2D Curve");
    }
  }
  if (get_window_handle(wi.registry, -curve_window_kind) == 0) return;
  int w = 0, h = 0, x = 0, y = 0;
  pw::get_window_size(w, h);
  pw::get_window_origin(x, y);
  // A window that reports no size keeps the size in window units.
  if (w > 0) l.window_width = w;
  if (h > 0) l.window_height = h;
  l.origin_x = x;
  l.origin_y = y;
  const float width = static_cast<float>(l.width_units), height = static_cast<float>(l.height_units);
  l.sx = width / static_cast<float>(l.window_width);
  l.sy = height / static_cast<float>(l.window_height);
  const float frame_width = static_cast<float>(wi.picture_layout.frame_line_width);
  l.frame_x = frame_width * l.sx;
  l.frame_y = frame_width * l.sy;
  l.char_x = static_cast<float>(l.char_width) * l.sx;
  l.char_y = static_cast<float>(l.char_height) * l.sy;
  const float xl = l.frame_x / 2, yl = l.frame_y / 2;
  const float xr = (width - 1) - l.frame_x / 2, yr = (height - 1) - l.frame_y / 2;
  l.frame = {{{xr, yr}, {xl, yr}, {xl, yl}, {xr, yl}}};
  // Half the frame width and one pixel inside the frame line, both in x
  // units, on all four sides.
  const float inset = l.frame_x / 2 + l.sx;
  l.viewport_x1 = xl + inset;
  l.viewport_x2 = xr - inset;
  l.viewport_y1 = yl + inset;
  l.viewport_y2 = yr - inset;
  l.has_viewport = true;
}

void handle_curve_window_event(window_interface& wi, int32_t event_type) {
  if (event_type != pw::event::expose) return;
  curve_window_layout& l = wi.curve_window;
  layout_curve_window(wi, l.origin_x, l.origin_x + l.width_units - 1, l.origin_y, l.origin_y + l.height_units - 1, 0);
  if (wi.redraw_picture_window) wi.redraw_picture_window(curve_window_kind);
}

}  // namespace hf::ui
