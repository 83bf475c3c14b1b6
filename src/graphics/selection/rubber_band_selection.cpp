// The drag loop of the rubber-band selection and the hand-over of its
// rectangle to the selector of the kind.
#include "graphics/selection/rubber_band_selection.h"

#include <algorithm>
#include <array>

#include "graphics/selection/rectangle_selectors.h"
#include "graphics/selection/selection_highlight.h"

namespace hf::graphics {

namespace rubber_band_detail {

struct band {
  const selection_window_services& w;
  physical_window_units units;
  picture_frame_box frame;
  float us = 0, vs = 0;      // start point, window units
  int32_t pxs = 0, pys = 0;  // start pixel
  float uc = 0, vc = 0;      // current corner
  int32_t pxc = 0, pyc = 0;
  int32_t button_type = 0;
  bool outside = false;

  float u_of(int32_t px) const { return (static_cast<float>(px) - units.origin_x) * units.units_per_pixel_x; }
  float v_of(int32_t py) const { return (static_cast<float>(py) - units.origin_y) * units.units_per_pixel_y; }
  bool on_picture(float u, float v) const {
    return frame.x0 <= u && u <= frame.x0 + frame.width && frame.y0 <= v && v <= frame.y0 + frame.height;
  }
  void draw(int32_t colour) const {
    if (w.set_face_direction_colour) w.set_face_direction_colour(colour);
    if (!w.draw_window_polyline) return;
    const float ox = units.origin_x, oy = units.origin_y;
    const auto x = [ox](int32_t p) { return static_cast<float>(p) - ox; };
    const auto y = [oy](int32_t p) { return static_cast<float>(p) - oy; };
    const std::array<std::array<float, 2>, 5> r{{{x(pxs), y(pys)}, {x(pxc), y(pys)}, {x(pxc), y(pyc)},
                                                 {x(pxs), y(pyc)}, {x(pxs), y(pys)}}};
    w.draw_window_polyline(r);
  }
  void xor_draw(int32_t on, int32_t colour) const {
    if (w.set_xor_drawing) w.set_xor_drawing(on);
    draw(colour);
    if (w.set_xor_drawing) w.set_xor_drawing(0);
  }
};

void post_refreshes(const selection_window_services& w) {
  if (w.highlight_redraw_query && w.highlight_redraw_query() == 1 && w.post_highlight_refreshes) {
    w.post_highlight_refreshes();
  }
}

enum class drag_end { released, cancelled };

drag_end run_drag(band& b) {
  const selection_window_services& w = b.w;
  for (;;) {
    const std::optional<selection_event> e = w.read_event ? w.read_event() : std::nullopt;
    if (!e) {
      // The input has ended: the drag is cancelled and its rectangle erased.
      b.xor_draw(1, -1);
      if (w.set_target_cursor) w.set_target_cursor(0);
      return drag_end::cancelled;
    }
    if (e->type == selection_event_pointer_x || e->type == selection_event_pointer_y) {
      if (w.test_event && w.test_event()) continue;
      float u = b.u_of(e->x), v = b.v_of(e->y);
      int32_t px = e->x, py = e->y;
      b.outside = !b.on_picture(u, v);
      if (b.outside) u = b.us, v = b.vs, px = b.pxs, py = b.pys;
      if (u == b.uc && v == b.vc) continue;
      if (w.set_xor_drawing) w.set_xor_drawing(1);
      b.draw(-1);
      b.uc = u, b.vc = v, b.pxc = px, b.pyc = py;
      b.draw(1);
      if (w.set_xor_drawing) w.set_xor_drawing(0);
    } else if (e->type == b.button_type && e->value == 0) {
      b.xor_draw(1, -1);
      if (w.set_target_cursor) w.set_target_cursor(0);
      return b.outside ? drag_end::cancelled : drag_end::released;
    } else if (e->type == selection_event_expose) {
      if (w.flush_pending_events) w.flush_pending_events(e->value);
    } else {
      if (w.restore_output_state) w.restore_output_state(*e);
    }
  }
}

}  // namespace rubber_band_detail

int64_t rubber_band_select_objects(const selection_model& m, const selection_window_services& w,
                                   object_selection& s, int32_t button_value, int32_t x, int32_t y,
                                   int32_t button_type, int32_t kind) {
  using namespace rubber_band_detail;
  if (w.mouse_actions_blocked && w.mouse_actions_blocked()) {
    if (w.beep) w.beep();
    return -1;
  }
  if (w.hardware_picture && w.hardware_picture()) {
    if (w.console_line) w.console_line(hardware_selection_refusal);
    return -1;
  }
  if (button_value != 1) return -1;
  if (!w.make_physical_current || !w.make_physical_current()) return -1;
  // Without a picture frame (the merge phase with no picture mode chosen)
  // the press cannot be placed: refused.
  const std::optional<picture_frame_box> frame = w.physical_picture_frame ? w.physical_picture_frame() : std::nullopt;
  if (!frame) return -1;
  band b{w, w.window_units ? w.window_units() : physical_window_units{}, *frame};
  post_refreshes(w);
  if (w.set_line_width) w.set_line_width(1);
  b.us = b.u_of(x), b.vs = b.v_of(y), b.pxs = x, b.pys = y;
  if (!b.on_picture(b.us, b.vs)) return -1;
  b.uc = b.us, b.vc = b.vs, b.pxc = x, b.pyc = y;
  b.button_type = button_type;
  if (w.set_target_cursor) w.set_target_cursor(1);
  b.xor_draw(2, 1);
  if (run_drag(b) == drag_end::cancelled) return -1;
  // A kind without a selector does nothing: the old selection and its kind
  // stay, and the in-use flag is never set on an empty set.
  if (kind < 1 || kind > 4) return -1;

  if (w.show_busy_cursor) w.show_busy_cursor();
  // The rectangle spans the start and the corner last drawn; a click
  // without motion selects within half a window unit of the start.
  window_rectangle r{std::min(b.uc, b.us), std::max(b.uc, b.us), std::min(b.vc, b.vs), std::max(b.vc, b.vs)};
  if (r.x_min == r.x_max) r.x_min -= 0.5f, r.x_max += 0.5f;
  if (r.y_min == r.y_max) r.y_min -= 0.5f, r.y_max += 0.5f;
  if (w.highlight_redraw_query && w.highlight_redraw_query() == 1) {
    zero_selection_bits(s);
  } else {
    clear_object_selection(m, w, s);
  }
  int64_t result = 0;
  switch (kind) {
    case 1: result = select_curves_in_rectangle(m, w, r, s); break;
    case 2: result = select_surfaces_in_rectangle(m, w, r, s); break;
    case 3: result = select_surface_edges_in_rectangle(m, w, r, s); break;
    default: result = select_parts_in_rectangle(m, w, r, s); break;
  }
  if (result > 0) set_selection_bit(s, 0, true);
  s.kind = kind;
  if (w.show_arrow_cursor) w.show_arrow_cursor();
  return result;
}

}  // namespace hf::graphics
