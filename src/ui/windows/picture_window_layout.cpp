// Picture window layout: measuring the picture windows, the physical
// window's frame corners and pane, and its picture area.
#include "ui/windows/picture_window_layout.h"

#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/window/window_table.h"

namespace hf::ui {

namespace {
namespace pw = platform::window;
}  // namespace

void start_picture_geometry(const window_interface& wi, picture_window_geometry& g, const window_corners& c) {
  // Corners are inclusive, so x1 = 100 and x2 = 899 give a width of 800.
  g.extent_width = c.x2 - c.x1 + 1;
  g.extent_height = c.y2 - c.y1 + 1;
  // These stand in until the window is measured, and give a scale of 1 if the platform reports no
  // size.
  g.pixel_width = g.extent_width;
  g.pixel_height = g.extent_height;
  g.char_width = wi.screen.char_width;
  g.char_height = wi.screen.char_height;
}

void measure_picture_window(picture_window_geometry& g, int32_t frame_line_width) {
  int w = 0, h = 0, x = 0, y = 0;
  pw::get_window_size(w, h);
  pw::get_window_origin(x, y);
  // A size of 0 keeps the assumed one, which also keeps a zero out of the divisions below.
  if (w > 0) g.pixel_width = w;
  if (h > 0) g.pixel_height = h;
  g.origin_x = x;
  g.origin_y = y;
  g.scale_x = static_cast<float>(g.extent_width) / static_cast<float>(g.pixel_width);
  g.scale_y = static_cast<float>(g.extent_height) / static_cast<float>(g.pixel_height);
  g.border_x = static_cast<float>(frame_line_width) * g.scale_x;
  g.border_y = static_cast<float>(frame_line_width) * g.scale_y;
  g.char_x = static_cast<float>(g.char_width) * g.scale_x;
  g.char_y = static_cast<float>(g.char_height) * g.scale_y;
}

void layout_physical_window(window_interface& wi, const window_corners& c, int open_flag) {
  picture_window_layouts& pl = wi.picture_layout;
  picture_window_geometry& g = pl.physical;
  start_picture_geometry(wi, g, c);
  // A window of kind 9 that is already open is only measured again, never opened twice.
  const bool opening = open_flag == 1 && wi.windows_exist && get_window_handle(wi.registry, 9) == 0;
  if (opening) {
    const int32_t id = open_standard_window(wi.registry, c, "Physical", 9);
    if (id != 0) {
      wi.window_control.reopen_children_pending = 1;  // the stored child windows follow it
      wi.fit_reopened_children = wi.placed_for_area;
      pw::set_window_label("Physical");
      wi.pictures.records[1].window_id = id;
      // An existing choice of current picture window is left alone; record 1 becomes current only
      // when there is none.
      if (wi.pictures.current_picture_window == 0) wi.pictures.current_picture_window = 1;
    }
  }
  // The frame and the panes keep their earlier values when the layout ends here.
  if (get_window_handle(wi.registry, -9) == 0) return;
  measure_picture_window(g, pl.frame_line_width);
  const float w = static_cast<float>(g.extent_width), h = static_cast<float>(g.extent_height);
  // The frame runs one and a half pixels inside the extent. At scale 1 and width 800 its sides lie
  // at 1.5 and 797.5.
  const float m = 1.5f * g.scale_x, top = h - 1 - 1.5f * g.scale_y;
  g.frame = {{{m, m}, {w - 1 - m, m}, {w - 1 - m, top}, {m, top}}};
  // Half the border plus one pixel clears the frame line: with a 3 pixel line at scale 1 the inset
  // is 2.5, and the pane runs from 4 to 795 across.
  const float inset = g.border_x / 2 + g.scale_x;
  // The old rectangle must be kept before the next statement overwrites it.
  pl.physical_previous = pl.physical_pane;
  pl.physical_pane = {g.frame[0][0] + inset, g.frame[1][0] - inset, g.frame[0][1] + inset, g.frame[2][1] - inset};
  flush_drawing(wi.registry, 0);
}

void get_picture_area(const window_interface& wi, picture_area& area) {
  const picture_window_layouts& pl = wi.picture_layout;
  const pane_rectangle& p = pl.physical_pane;
  const picture_area pane{p.left, p.bottom, p.right - p.left, p.top - p.bottom};
  switch (wi.interface_phase_word) {
    case 4:
      // A filled or hardware-drawn picture takes the whole extent, frame included; choices 7 and 8
      // stay within the pane.
      if (pl.hardware_graphics_word != 0 || pl.picture_choice == 9) {
        area = {0, 0, static_cast<float>(pl.physical.extent_width), static_cast<float>(pl.physical.extent_height)};
      } else if (pl.picture_choice == 7 || pl.picture_choice == 8) {
        area = pane;
      }
      return;
    case 3:
    case 10:
      area = pane;
      return;
    default:
      area = {};
      return;
  }
}

}  // namespace hf::ui
