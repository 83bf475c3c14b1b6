// Zoom and frame drags of the view: each reads the events itself until the
// pressed button is released, shows the change (the zoomed picture, the
// rubber rectangle) while the button is held and leaves the view command in
// the command input; the command, when it runs, makes the change for good.
#include "ui/picking/view_drags.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/graphics_state.h"
#include "graphics/partview/part_picture_state.h"
#include "graphics/raster/render_lighting.h"
#include "platform/draw/drawing.h"
#include "platform/window/event_ring.h"
#include "ui/command_window/command_text_queue.h"
#include "ui/command_window/graphics_mode_text.h"
#include "ui/graphics_panel/panel_actions.h"
#include "ui/pick_services/index_rulers.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_drag_events.h"
#include "ui/picking/picking_state.h"
#include "ui/windows/picture_window_layout.h"
#include "ui/windows/picture_window_switching.h"
#include "ui/windows/window_control_menu.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace view_drags_detail {

namespace ev = platform::window::event;

constexpr int32_t physical_view = 1, computational_view = 2;
constexpr int32_t zoom_number_width = 13, zoom_digits = 6;
constexpr int32_t frame_number_width = 11, frame_digits = 4;

bool has_vertical_motion(int32_t type) { return type == ev::pointer_y || type == ev::pointer_motion; }

bool is_release_of(int32_t type, int32_t value, int32_t button) {
  if (value != 0) return false;
  if (type == button) return true;
  // The shifted second button may be let go after the Shift key.
  const auto second = [](int32_t t) { return t == ev::middle_button || t == ev::shift_middle_button; };
  return second(type) && second(button);
}

// A view drag follows the given motions (the latest of a run counts) and
// ends at the release of its button.
drag_event_rules view_drag_rules(bool (*follows)(int32_t type), int32_t button) {
  return {.follows = follows,
          .supersedes = is_pointer_motion_event,
          .ends = [button](int32_t type, int32_t value) { return is_release_of(type, value, button); }};
}

// The view's window and its picture area in window units.
struct drag_window {
  int32_t kind = 0;
  float ox = 0, oy = 0;  // window origin, pixels
  float fx = 1, fy = 1;  // window units a pixel
  picture_area box;
  // Drawing units a window unit, for the rubber rectangle: 1, or the
  // window's drawing units a pixel when the window units are pixels.
  float draw_x = 1, draw_y = 1;
};

// The merge phase's pictures with software graphics fill the whole window.
bool software_merge_picture(pick_context& pc) {
  return pc.wi.interface_phase_word == 4 && graphics::software_graphics_flag(pc.g.render, -1) == 1;
}

// False when the view's window does not exist (asking makes it current).
// A frame of the merge phase's software pictures takes the whole window.
bool find_drag_window(pick_context& pc, int32_t view, drag_window& w, bool frame) {
  window_interface& wi = pc.wi;
  if (view != physical_view && view != computational_view) return false;
  w.kind = view == physical_view ? 9 : 8;
  if (get_window_handle(wi.registry, -w.kind) == 0) return false;
  const picture_window_layouts& pl = wi.picture_layout;
  const picture_window_geometry& g = view == physical_view ? pl.physical : pl.computational;
  w.ox = static_cast<float>(g.origin_x);
  w.oy = static_cast<float>(g.origin_y);
  w.fx = g.scale_x;
  w.fy = g.scale_y;
  const pane_rectangle& p = view == physical_view ? pl.physical_pane : pl.computational_pane;
  const picture_area pane{p.left, p.bottom, p.right - p.left, p.top - p.bottom};
  w.box = pane;
  if (view == physical_view && frame && software_merge_picture(pc)) {
    // The whole window in pixels.
    w.box = {0, 0, static_cast<float>(g.pixel_width), static_cast<float>(g.pixel_height)};
    w.draw_x = g.scale_x;
    w.draw_y = g.scale_y;
    w.fx = w.fy = 1;
  } else if (view == physical_view) {
    get_picture_area(wi, w.box);
    // Outside the part and merge phases the picture fills the pane.
    if (!(w.box.width > 0) || !(w.box.height > 0)) w.box = pane;
  }
  return true;
}

float& zoom_word(pick_context& pc, int32_t view) {
  return view == physical_view ? pc.g.view.zoom_factor : pc.part_pictures.index_view.index_zoom_factor;
}

void redraw_view(const mouse_action_services& s, int32_t view, const picture_area& a) {
  if (s.draw_computational_window) s.draw_computational_window(view, a.x, a.y, a.width, a.height);
}

// After a drag of view 2 its pane frames and rulers are drawn again, and
// the physical window's picture, which the drag's pictures may have left
// behind, is drawn anew.
void finish_computational_drag(window_interface& wi) {
  const mouse_action_services& s = wi.mouse_actions;
  if (s.draw_comp_window_frame) s.draw_comp_window_frame();
  if (s.draw_index_rulers)
    s.draw_index_rulers(2);
  else
    draw_index_rulers(wi, 2);
  if (wi.redraw_picture_window && get_window_handle(wi.registry, 9) != 0) wi.redraw_picture_window(9);
}

// The zoom of a drag, kept from the press: each step restores the view
// saved at the first motion and multiplies its zoom by the step's factor.
struct zoom_drag {
  pick_context& pc;
  const mouse_action_services& s;
  int32_t view;
  drag_window w;
  float base;
  int32_t y_press;
  int32_t y0;
  bool changed = false;
  float saved_zoom = 1;

  float factor_to(int32_t y) const {
    const double exponent = 2.0 * static_cast<double>(y - y_press) * w.fy / w.box.height;
    return static_cast<float>(std::pow(static_cast<double>(base), exponent));
  }
  void restore() {
    if (s.restore_window_view) s.restore_window_view(view);
    zoom_word(pc, view) = saved_zoom;
  }
  void step_to(int32_t y) {
    if (!changed) {
      if (s.save_window_view) s.save_window_view(view);
      saved_zoom = zoom_word(pc, view);
      changed = true;
    }
    const float f = factor_to(y);
    if (!std::isfinite(f) || !(f > 0)) return;  // beyond the range of a zoom
    restore();
    zoom_word(pc, view) = saved_zoom * f;
    redraw_view(s, view, w.box);
    y0 = y;
  }
};

// The rubber rectangle of a frame drag, in window units.
struct frame_drag {
  std::array<float, 2> start{}, corner{};
  float draw_x = 1, draw_y = 1;  // drawing units a window unit
  bool drawn = false;

  void stroke() const {
    namespace draw = platform::draw;
    const std::array<float, 2> a{start[0] * draw_x, start[1] * draw_y}, c{corner[0] * draw_x, corner[1] * draw_y};
    draw::start_polyline();
    draw::add_vertex(a);
    draw::add_vertex({c[0], a[1]});
    draw::add_vertex(c);
    draw::add_vertex({a[0], c[1]});
    draw::add_vertex(a);
    draw::draw_polyline();
  }
  void move_to(const std::array<float, 2>& c) {
    if (drawn && c == corner) return;
    if (drawn) stroke();  // exclusive-or: the old rectangle goes
    corner = c;
    stroke();
    drawn = true;
  }
  void erase() {
    if (drawn) stroke();
    drawn = false;
  }
};

bool inside(const picture_area& b, const std::array<float, 2>& p) {
  return p[0] >= b.x && p[0] <= b.x + b.width && p[1] >= b.y && p[1] <= b.y + b.height;
}

std::array<float, 2> window_point(const drag_window& w, int32_t x, int32_t y) {
  return {(static_cast<float>(x) - w.ox) * w.fx, (static_cast<float>(y) - w.oy) * w.fy};
}

// The frame command: "   r r u u zf zf rx 0 ;", or with the screen shift in
// force "   zf zf r r u u rx 0;"; the first three characters are the prefix.
std::string frame_command_text(const graphics::physical_view_state& v, int32_t view, const picture_area& b,
                               const std::array<float, 2>& s, const std::array<float, 2>& e) {
  const float zf = b.width / std::max(std::abs(e[0] - s[0]), std::abs(e[1] - s[1]));
  const auto g = [](float x) { return general_form_real(x, frame_number_width, frame_digits); };
  const float mid_x = (s[0] + e[0]) * 0.5f, mid_y = (s[1] + e[1]) * 0.5f;
  if (view != physical_view || v.shift_mode != 1) {
    const float r = 0.5f - (mid_x - b.x) / b.width, u = 0.5f - (mid_y - b.y) / b.height;
    return "   r " + g(r) + " u " + g(u) + " zf " + g(zf) + " rx 0 ;";
  }
  const float cx = (mid_x - b.x) / b.width, cy = (mid_y - b.y) / b.height;
  const float tx = 0.5f - v.screen_shift[0], ty = 0.5f - v.screen_shift[1];
  const float r = 0.5f - ((cx - tx) * zf + tx), u = 0.5f - ((cy - ty) * zf + ty);
  return "   zf " + g(zf) + " r " + g(r) + " u " + g(u) + " rx 0;";
}

int32_t view_action_flag(const mouse_action_services& s) { return s.view_action_flag ? s.view_action_flag() : 0; }

// The model box of the framed region, asked of the view service first (it
// also sets the view-action flag); none when it cannot be had.
struct framed_box {
  bool found = false;
  std::array<float, 6> box{};
};
framed_box frame_model_box(pick_context& pc, const std::array<float, 4>& rectangle) {
  framed_box f;
  const auto& boxer = pc.picks.view_drags.framed_model_box;
  f.found = boxer && boxer(rectangle, f.box);
  return f;
}

// The framed region's model box becomes the extent of picture window n.
void adopt_framed_extent(pick_context& pc, int32_t n, const framed_box& f) {
  if (n < 1 || !f.found) return;
  set_picture_window_extent(pc.wi, n, f.box[0], f.box[1], f.box[2], f.box[3], f.box[4], f.box[5]);
}

// The frame command of the physical window goes to the window linked to the
// current one, or to the current one (with "center;" when the view-action
// flag asks for it), followed by the linked window's picture keyword.
void issue_physical_frame(pick_context& pc, std::string text, const picture_area& b, const std::array<float, 2>& s,
                          const std::array<float, 2>& e) {
  window_interface& wi = pc.wi;
  const std::array<float, 4> rectangle{(std::min(s[0], e[0]) - b.x) / b.width, (std::max(s[0], e[0]) - b.x) / b.width,
                                       (std::min(s[1], e[1]) - b.y) / b.height,
                                       (std::max(s[1], e[1]) - b.y) / b.height};
  const framed_box framed = frame_model_box(pc, rectangle);
  text[1] = '0';
  const int32_t flag = view_action_flag(wi.mouse_actions);
  int32_t linked = get_linked_window(wi);
  if (linked == 0) {
    // The frame was to be the view of a new child: when its placement is
    // given up, the view goes with it and the current window keeps its own.
    if (finish_create_by_frame(wi) == frame_create::given_up) return;
    linked = get_linked_window(wi);
    text[2] = '1';
    const int32_t current = get_current_window(wi);
    if (flag == 1 && (linked == 1 || current != 0)) {
      append_history_text(wi, text, 1, 0, 0);
      append_history_text(wi, "center;", 0, 1, 0);
    } else {
      append_history_text(wi, text, 1, 1, 0);
    }
    build_graphics_mode_text(wi, 0, 1);
    if (flag == 1) adopt_framed_extent(pc, linked != 0 ? linked : current, framed);
    return;
  }
  int32_t status = 0;
  update_window_view(wi, linked, status);
  // The queue's marker names picture window n by the character '1' + n.
  text[2] = static_cast<char>('1' + linked);
  append_history_text(wi, text, 1, 0, 0);
  if (flag == 0) append_history_text(wi, "center;", 0, 1, 0);
  append_window_display_keyword(wi, linked, 0, 1, 0);
  if (flag == 1) adopt_framed_extent(pc, linked, framed);
}

}  // namespace view_drags_detail

void zoom_view_drag(pick_context& pc, int32_t view, int32_t y, int32_t button_type, float base) {
  namespace d = view_drags_detail;
  window_interface& wi = pc.wi;
  d::drag_window w;
  if (!d::find_drag_window(pc, view, w, false)) return;
  // A picture area without height gives no scale for the drag.
  if (!(w.box.height > 0) || !(base > 0)) return;
  platform::draw::set_line_width(1);
  d::zoom_drag z{pc, wi.mouse_actions, view, w, base, y, y};
  // Only vertical motion zooms; the latest of a run of motions counts.
  const drag_event_rules rules = d::view_drag_rules(d::has_vertical_motion, button_type);
  drag_event e;
  for (;;) {
    const drag_step step = next_drag_event(wi, rules, e);
    if (step == drag_step::events_ended) {
      // The events ended before the release: the drag is cancelled.
      if (z.changed) {
        z.restore();
        d::redraw_view(z.s, view, w.box);
      }
      return;
    }
    const int32_t ey = e.y;
    if (step == drag_step::moved) {
      if (std::abs(ey - z.y0) > 1) z.step_to(ey);
      continue;
    }
    if (std::abs(ey - z.y0) > 1) z.step_to(ey);
    const bool written = std::abs(z.y0 - y) > 1 && std::isfinite(z.factor_to(ey));
    if (written) {
      std::string text = "   zf " + general_form_real(z.factor_to(ey), d::zoom_number_width, d::zoom_digits) + " ;";
      text[0] = queue_marker;
      text[1] = view == d::physical_view ? '0' : '1';
      text[2] = view == d::physical_view ? '1' : '0';
      append_history_text(wi, text, 1, 1, 0);
      build_graphics_mode_text(wi, view == d::computational_view ? 1 : 0, view == d::physical_view ? 1 : 0);
    }
    if (!z.changed) return;
    // The command, when written, applies the zoom to the view as it was.
    z.restore();
    if (!written) d::redraw_view(z.s, view, w.box);
    if (view == d::computational_view) d::finish_computational_drag(wi);
    return;
  }
}

void frame_view_drag(pick_context& pc, int32_t view, int32_t x, int32_t y, int32_t button_type) {
  namespace d = view_drags_detail;
  window_interface& wi = pc.wi;
  const mouse_action_services& s = wi.mouse_actions;
  d::drag_window w;
  if (!d::find_drag_window(pc, view, w, true)) return;
  if (!(w.box.width > 0) || !(w.box.height > 0)) return;
  const std::array<float, 2> start = d::window_point(w, x, y);
  if (!d::inside(w.box, start)) return;
  if (s.set_wait_cursor) s.set_wait_cursor(1);
  if (s.set_xor_drawing) s.set_xor_drawing(2);
  if (s.set_face_direction_colour) s.set_face_direction_colour(1, 0);
  platform::draw::set_line_width(1);
  d::frame_drag f{start, start, w.draw_x, w.draw_y};
  const auto corner_at = [&](int32_t px, int32_t py) {
    const std::array<float, 2> c = d::window_point(w, px, py);
    return d::inside(w.box, c) ? c : start;
  };
  const auto end_feedback = [&] {
    f.erase();
    if (s.set_xor_drawing) s.set_xor_drawing(0);
    if (s.set_wait_cursor) s.set_wait_cursor(0);
  };
  std::array<float, 2> end = start;
  const drag_event_rules rules = d::view_drag_rules(is_pointer_motion_event, button_type);
  drag_event e;
  for (;;) {
    const drag_step step = next_drag_event(wi, rules, e);
    if (step == drag_step::events_ended) {
      end_feedback();  // cancelled: no command
      return;
    }
    if (step == drag_step::moved) {
      f.move_to(corner_at(e.x, e.y));
      continue;
    }
    end = corner_at(e.x, e.y);
    break;
  }
  end_feedback();
  if (end[0] == start[0] || end[1] == start[1]) return;
  std::string text = d::frame_command_text(pc.g.view, view, w.box, start, end);
  text[0] = queue_marker;
  if (view == d::computational_view) {
    text[1] = '1';
    text[2] = '0';
    append_history_text(wi, text, 1, 1, 0);
    build_graphics_mode_text(wi, 1, 0);
    return;
  }
  d::issue_physical_frame(pc, text, w.box, start, end);
}

}  // namespace hf::ui
