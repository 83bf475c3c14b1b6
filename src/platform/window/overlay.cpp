// Overlay drawing for rubber bands: a context on the whole display with a
// white pen 2 pixels wide, rectangle outlines that invert the pixels under
// them (the same outline again restores them), the offsets between the
// display's coordinates and the system's y-upward ones, frame metrics, and
// pointer capture for the time of a drag.
//
// System coordinates run upward from the bottom of the display; with H the
// screen height, system point (x, y) is display pixel (x, H - 1 - y).
#include "platform/window/overlay.h"

#include <cstdio>

#include "platform/display/display.h"
#include "platform/window/window_record.h"

namespace hf::platform::window {

namespace {

struct overlay_dc {
  display::dc_handle context = 0;
  display::object_handle pen = 0;
  int screen_width = 0;  // as measured by the last vrootoff
  int screen_height = 0;
};
overlay_dc& overlay() {
  static overlay_dc o;
  return o;
}

constexpr int overlay_pen_pixels = 2;
constexpr display::colour_value white = 0xFFFFFF;
// The client rectangle whose outer rectangle gives the frame measures.
constexpr int probe_client_edge = 199;

display::window_handle slot0_or_main_window() {
  const display::window_handle slot0 = windows().table[0].handle;
  return slot0 != 0 ? slot0 : windows().main_window;
}

}  // namespace

void vrootoff(int& x, int& y) {
  x = 0;
  y = 0;
  display::window_placement placement;
  if (!display::get_window_placement(slot0_or_main_window(), placement)) {
    std::fputs("Error: GetWindowPlacement Failed in vrootoff\n", stdout);
    return;
  }
  overlay_dc& o = overlay();
  o.screen_width = get_screen_width();
  o.screen_height = get_screen_height();
  int fx = 0;
  int fy = 0;
  get_window_frame_size(fx, fy);
  x = placement.normal_position.left + fx;
  y = (o.screen_height - 1) - (placement.normal_position.bottom - 1 - fy);
}

void get_negated_window_offset(int& x, int& y) {
  vrootoff(x, y);
  x = -x;
  y = -y;
}

int open_overlay_dc() {
  close_overlay_dc();  // a second opening must not leak the first context
  overlay_dc& o = overlay();
  o.context = display::create_display_dc();
  if (o.context == 0) return 0;
  o.pen = display::create_pen(display::ps::solid, overlay_pen_pixels, white);
  if (o.pen == 0) {
    (void)display::delete_dc(o.context);
    o.context = 0;
    return 0;
  }
  (void)display::select_object(o.context, o.pen);
  windows().current = &windows().table[0];
  return 1;
}

void close_overlay_dc() {
  overlay_dc& o = overlay();
  if (o.pen != 0) {
    if (o.context != 0) {
      (void)display::select_object(o.context, display::get_stock_object(display::stock::null_pen));
    }
    (void)display::delete_object(o.pen);
    o.pen = 0;
  }
  if (o.context != 0) {
    (void)display::delete_dc(o.context);
    o.context = 0;
  }
}

void set_overlay_raster_op(int mode) {
  const overlay_dc& o = overlay();
  if (o.context == 0) return;
  (void)display::set_rop2(o.context, mode == 0 ? display::r2::copy_pen : display::r2::not_);
}

void overlay_noop(int) {}

void draw_overlay_rectangle(int x1, int y1, int x2, int y2, int ox, int oy) {
  const overlay_dc& o = overlay();
  if (o.context == 0) return;
  const int h = o.screen_height;
  const int left = x1 + ox;
  const int right = x2 + ox;
  const int first_row = (h - 1) - (y1 + oy);
  const int second_row = (h - 1) - (y2 + oy);
  (void)display::move_to(o.context, left, first_row);
  (void)display::line_to(o.context, right, first_row);
  (void)display::line_to(o.context, right, second_row);
  (void)display::line_to(o.context, left, second_row);
  (void)display::line_to(o.context, left, first_row);
}

void get_window_frame_size(int& fx, int& fy) {
  display::rect outer{0, 0, probe_client_edge, probe_client_edge};
  (void)display::adjust_window_rect(outer, windows().table[0].style, false);
  const int added_width = (outer.right - outer.left) - probe_client_edge;
  const int added_height = (outer.bottom - outer.top) - probe_client_edge;
  fx = added_width / 2;
  fy = added_height - added_width;
}

void get_frame_offsets(int& x, int& y, int& fy, int& fx, int flag) {
  if (flag != 0) return;
  x = 0;
  y = 0;
  get_window_frame_size(fx, fy);
}

int capture_pointer() {
  if (const window_record* current = get_current_window_record()) {
    (void)display::set_capture(current->handle);
  }
  return 0;
}

void release_pointer() { (void)display::release_capture(); }

}  // namespace hf::platform::window
