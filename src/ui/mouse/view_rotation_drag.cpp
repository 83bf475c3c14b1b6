// View rotation by a mouse drag: reads the events itself until the button
// is released, turning the view by the pointer's motion through the view
// hooks and redrawing the picture whenever no further event is waiting.
#include "ui/mouse/view_rotation_drag.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/draw/drawing.h"
#include "platform/window/event_ring.h"
#include "ui/command_window/command_text_queue.h"
#include "ui/command_window/graphics_mode_text.h"
#include "ui/pick_services/index_rulers.h"
#include "ui/windows/picture_window_layout.h"
#include "ui/windows/picture_window_switching.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace view_rotation_detail {

namespace pw = platform::window;
namespace ev = platform::window::event;

constexpr double rotation_pi = 3.14159265358979323846;
constexpr float full_span_degrees = 180.0f;
constexpr float large_zoom = 100'000.0f;

bool is_motion(int32_t type) { return type == ev::pointer_x || type == ev::pointer_y || type == ev::pointer_motion; }

// A nonzero value is never taken as a release, so a further press of the same button leaves the
// drag running.
bool is_release_of(int32_t type, int32_t value, int32_t button) {
  if (value != 0) return false;
  if (type == button) return true;
  // The shifted second button may be let go after the Shift key.
  const auto second = [](int32_t t) { return t == ev::middle_button || t == ev::shift_middle_button; };
  // Either form of the second button ends a drag begun with the other, so Shift may also be
  // pressed midway without the release being missed.
  return second(type) && second(button);
}

// State of one drag. It holds references to the window interface and its hooks, so it must not
// outlive the call that made it.
struct rotation_drag {
  window_interface& wi;
  const mouse_action_services& s;
  int32_t view;
  float span = full_span_degrees;
  float x = 0, y = 0, width = 1, height = 1;  // the viewport, drawing units
  float fx = 1, fy = 1;                        // drawing units per pixel
  // The pointer position at the last turn applied, not at the last event read; each turn is
  // measured from here.
  int32_t last_x = 0, last_y = 0;
  bool moved = false;

  void redraw() const {
    if (s.draw_computational_window) s.draw_computational_window(view, x, y, width, height);
  }
  // Applies the motion since the last turn as two rotations. The view is saved once, before the
  // first rotation, because a cancelled drag restores that saved state.
  void turn_to(int32_t px, int32_t py) {
    if (!moved) {
      if (s.view_prepare_word && s.view_prepare_word(view) == 1 && s.prepare_window_view) s.prepare_window_view(0, 0, view);
      if (s.save_window_view) s.save_window_view(view);
      moved = true;
    }
    // Pixels become drawing units, then a fraction of the viewport, then degrees: with span 180,
    // fy 1 and height 400, py rising by 40 gives -18 degrees.
    const float about_x = -static_cast<float>(py - last_y) * span * fy / height;
    const float about_y = static_cast<float>(px - last_x) * span * fx / width;
    if (s.rotate_window_view) {
      s.rotate_window_view('X', about_x, view);
      s.rotate_window_view('Y', about_y, view);
    }
    last_x = px;
    last_y = py;
  }
};

}  // namespace view_rotation_detail

float rotation_span_degrees(float zoom, bool linked_window, int32_t event_type) {
  namespace d = view_rotation_detail;
  float s = 0;
  if (zoom < 1.0f || linked_window) {
    s = d::full_span_degrees;
  } else if (zoom > d::large_zoom) {
    // For so large a zoom atan(1 / zoom) is practically 1 / zoom, so the two formulas meet without
    // a visible step.
    s = static_cast<float>(720.0 / (d::rotation_pi * zoom));
  } else {
    // At zoom 1 this gives 180, continuous with the branch below 1; at zoom 2 it gives about
    // 106.3.
    s = static_cast<float>(720.0 / d::rotation_pi * std::atan(1.0 / zoom));
  }
  // At zoom 100 the span of about 2.3 becomes 22.9; at zoom 2 the tenfold value exceeds the limit
  // and becomes 180.
  if (event_type == platform::window::event::shift_middle_button) s = std::min(10.0f * s, d::full_span_degrees);
  return s;
}

void rotate_view_by_drag(window_interface& wi, int32_t view, int32_t x, int32_t y, int32_t event_type) {
  namespace d = view_rotation_detail;
  namespace pw = platform::window;
  if (view != 1 && view != 2) return;
  const int32_t kind = view == 1 ? 9 : 8;
  // The negative kind also makes the window current, which the drawing below relies on; with no
  // such window open the drag ends before reading an event.
  if (get_window_handle(wi.registry, -kind) == 0) return;
  const mouse_action_services& s = wi.mouse_actions;
  d::rotation_drag r{wi, s, view};
  const float zoom = s.view_zoom ? s.view_zoom(view) : 1.0f;
  const bool linked = view == 1 && is_linked_window(wi) == 1 && s.view_action_flag && s.view_action_flag() == 1;
  r.span = rotation_span_degrees(zoom, linked, event_type);
  const picture_window_layouts& pl = wi.picture_layout;
  if (view == 1) {
    const pane_rectangle& p = pl.physical_pane;
    const picture_area pane{p.left, p.bottom, p.right - p.left, p.top - p.bottom};
    picture_area area = pane;
    get_picture_area(wi, area);
    // Outside the part and merge phase words the picture fills the pane.
    if (!(area.width > 0) || !(area.height > 0)) area = pane;
    r.x = area.x;
    r.y = area.y;
    r.width = area.width;
    r.height = area.height;
    r.fx = pl.physical.scale_x;
    r.fy = pl.physical.scale_y;
  } else {
    const pane_rectangle& p = pl.computational_pane;
    r.x = p.left;
    r.y = p.bottom;
    r.width = p.right - p.left;
    r.height = p.top - p.bottom;
    r.fx = pl.computational.scale_x;
    r.fy = pl.computational.scale_y;
  }
  // A viewport without extent turns nothing rather than dividing by zero.
  if (!(r.width > 0) || !(r.height > 0)) r.span = 0;
  // The span is already 0 here, so an extent of 1 only keeps the divisions in turn_to finite.
  if (r.width <= 0) r.width = 1;
  if (r.height <= 0) r.height = 1;
  platform::draw::set_line_width(1);
  r.last_x = x;
  r.last_y = y;
  bool redraw_pending = false;
  for (;;) {
    int16_t value16 = 0;
    int32_t ex = 0, ey = 0;
    const int32_t type = pw::read_event(value16, ex, ey);
    const int32_t value = value16;
    if (type == d::ev::quit_seen) {
      // The events ended before the release: the drag is cancelled.
      if (r.moved) {
        // Only a drag that has turned the view has saved one to go back to.
        if (s.restore_window_view) s.restore_window_view(view);
        r.redraw();
      }
      return;
    }
    if (d::is_motion(type)) {
      // Motion coalesces while the next queued event is again a motion.
      if (d::is_motion(pw::test_event())) continue;
      if (ex != r.last_x || ey != r.last_y) {
        r.turn_to(ex, ey);
        redraw_pending = true;
      }
      // With events still waiting the turn is kept but its drawing is put off to a later motion or
      // the release.
      if (redraw_pending && pw::test_event() == 0) {
        r.redraw();
        redraw_pending = false;
      }
      continue;
    }
    if (type == d::ev::expose) {
      int32_t id = value;
      flush_pending_events(wi.registry, id);
      continue;
    }
    if (!d::is_release_of(type, value, event_type)) {
      restore_output_state(type, value, ex, ey);
      continue;
    }
    // A release within one pixel of the last turn adds no rotation, so a click that slips from 200
    // to 201 leaves the view untouched and queues nothing.
    if (std::abs(ex - r.last_x) > 1 || std::abs(ey - r.last_y) > 1) {
      r.turn_to(ex, ey);
      redraw_pending = true;
    }
    if (redraw_pending) r.redraw();
    if (!r.moved) return;
    // The literals are split because a hex escape would otherwise swallow the digits after it. A
    // release exactly at the pressed point skips this text, but the mode text below is still
    // built.
    if (ex != x || ey != y) append_history_text(wi, view == 1 ? "\x01" "01" : "\x01" "10", 1, 1, 0);
    if (view == 1)
      build_graphics_mode_text(wi, 0, 1);
    else
      build_graphics_mode_text(wi, 1, 0);
    if (view == 2) {
      if (s.draw_comp_window_frame) s.draw_comp_window_frame();
      if (s.draw_index_rulers)
        s.draw_index_rulers(2);
      else
        draw_index_rulers(wi, 2);
    }
    return;
  }
}

}  // namespace hf::ui
