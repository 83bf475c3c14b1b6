// The line editor's event handling: the hit test of its controls, the
// lighting of the control under the pointer, and the actions of the buttons
// and keys. Edits change the editor's copy at once and reach the 2D curve
// store through the generated commands.
#include "geometry/curves_2d/line_editor/line_editor_events.h"

#include <algorithm>

#include "geometry/curves_2d/line_editor/editor_curve_view.h"
#include "geometry/curves_2d/line_editor/generated_commands.h"
#include "geometry/curves_2d/line_editor/line_editor_controls.h"
#include "geometry/curves_2d/line_editor/line_editor_drawing.h"
#include "geometry/curves_2d/line_editor/line_editor_window.h"
#include "geometry/curves_2d/line_editor/node_strip.h"
#include "geometry/curves_2d/line_editor/number_entry.h"
#include "geometry/curves_2d/line_editor/range_selection.h"
#include "platform/draw/drawing.h"
#include "platform/window/event_ring.h"

namespace hf::geometry {

namespace {

using ctl = line_editor_control;
namespace ev = platform::window::event;

constexpr int32_t id(ctl c) { return control_id(c); }

// Both limits are excluded, so a pointer exactly on an edge belongs to no control.
bool strictly_inside(float v, float low, float high) { return low < v && v < high; }

void draw_arrow(line_editor_session& s, const std::array<editor_point, 3>& tri, int32_t lit) {
  if (!begin_editor_drawing(s)) return;
  set_editor_colour(s, lit != 0 ? editor_colour::green : editor_colour::red);
  namespace draw = platform::draw;
  draw::begin_polygon();
  for (const editor_point& p : tri) draw::add_vertex({p.x, p.y});
  draw::fill_polygon();
}

// The ruler and the arrows have drawing routines of their own that take a lit flag; the other
// controls go through draw_control, where the sign of the identifier carries it.
void light_control(line_editor_session& s, int32_t c, bool on) {
  switch (static_cast<ctl>(c)) {
    case ctl::node_ruler:
      draw_node_ruler(s, on ? 1 : 0);
      return;
    case ctl::previous_arrow:
      draw_previous_arrow(s, on ? 1 : 0);
      return;
    case ctl::next_arrow:
      draw_next_arrow(s, on ? 1 : 0);
      return;
    default:
      draw_control(s, on ? c : -c);
  }
}

void unlight_hover(line_editor_session& s) {
  line_editor_state& st = s.state;
  // 0 stands for no control under the pointer, so a second call draws nothing.
  if (st.hover_control != 0) light_control(s, st.hover_control, false);
  st.hover_control = 0;
}

bool insertion_waiting(const line_editor_state& st) {
  // start_insertion sets insert_node to insert_after + 1, so only a larger value means that points
  // were added. With insert_after 4 and insert_node 7, nodes 5 and 6 are waiting. The panel test
  // matters because both numbers keep their values after the panel is left.
  return st.active_panel == id(ctl::insert_button) && st.insert_after + 1 < st.insert_node;
}

// Queues the ILD command of the points inserted since the insertion point
// was set. Every caller then leaves the insertion (a new insertion point,
// another panel, or the window closed), so it is queued once.
void queue_waiting_insertion(line_editor_session& s) {
  const line_editor_state& st = s.state;
  if (!insertion_waiting(st)) return;
  start_generated_commands(s, static_cast<int32_t>(editor_command_kind::insertion), st.insert_after,
                           st.insert_node - 1);
}

void step_to_node(line_editor_session& s, int32_t n) {
  go_to_node(s, n, 0);
  move_to_node(s, n);
}

// A left press on a range field: the field takes the current node.
void take_current_node(line_editor_session& s, int32_t field) {
  line_editor_state& st = s.state;
  const bool zoom_field = field == id(ctl::zoom_first_field) || field == id(ctl::zoom_last_field);
  // A reference, so that the assignment below changes the state itself. It has to come before
  // draw_control, which reads the number from there.
  int32_t& value = field == id(ctl::zoom_first_field)    ? st.zoom_first
                   : field == id(ctl::zoom_last_field)   ? st.zoom_last
                   : field == id(ctl::delete_first_field) ? st.delete_first
                                                          : st.delete_last;
  const int32_t old_value = value;
  value = st.current_node;
  draw_control(s, field);
  draw_node_ruler(s, 1);
  // True when the pressed field belongs to the current mode, zoom or delete; only that mode's
  // range has its ends marked on the curve. The old marker goes before the new one comes, so
  // pressing again at the same node leaves it marked.
  if (zoom_field == (st.range_mode == id(ctl::zoom_button))) {
    (void)mark_curve_point(s, old_value, 0);
    (void)mark_curve_point(s, value, 1);
  }
  // Remembers that this press lit the ruler; the button's release then unlights it, wherever the
  // pointer is by that time.
  st.range_press_flag = 1;
}

void mark_mode_range(line_editor_session& s, int32_t mode, int32_t on) {
  const line_editor_state& st = s.state;
  const bool zoom = mode == id(ctl::zoom_button);
  (void)mark_curve_point(s, zoom ? st.zoom_first : st.delete_first, on);
  (void)mark_curve_point(s, zoom ? st.zoom_last : st.delete_last, on);
}

void choose_range_mode(line_editor_session& s, int32_t mode) {
  line_editor_state& st = s.state;
  const int32_t previous = st.range_mode;
  // The mode changes before the buttons are drawn, since draw_control gives blue to whichever one
  // matches it.
  st.range_mode = mode;
  draw_control(s, -previous);
  draw_control(s, mode);
  // The old marks are removed before the new ones are drawn, so a node that ends both ranges stays
  // marked.
  mark_mode_range(s, previous, 0);
  mark_mode_range(s, mode, 1);
}

void left_press(line_editor_session& s, float px, float py) {
  line_editor_state& st = s.state;
  const int32_t c = find_control_at(s, px, py);
  switch (static_cast<ctl>(c)) {
    case ctl::previous_arrow:
      // Node 0 is allowed: it is the place before the first node, from which points can be
      // inserted ahead of the whole curve.
      step_to_node(s, std::max(st.current_node - 1, 0));
      return;
    case ctl::next_arrow:
      step_to_node(s, std::min(st.current_node + 1, st.node_count));
      return;
    case ctl::node_ruler:
      drag_current_node(s, px);
      return;
    case ctl::zoom_first_field:
    case ctl::zoom_last_field:
    case ctl::delete_first_field:
    case ctl::delete_last_field:
      take_current_node(s, c);
      return;
    case ctl::delete_button:
    case ctl::zoom_button:
      if (st.range_mode != c) choose_range_mode(s, c);
      return;
    default:
      return;
  }
}

void start_insertion(line_editor_session& s) {
  line_editor_state& st = s.state;
  // Points entered after the previous insertion point reach the store first.
  queue_waiting_insertion(s);
  if (st.active_panel == id(ctl::insert_button) || st.active_panel == id(ctl::edit_button))
    clear_panel_fields(s, st.active_panel);
  // The display call gets the stored number together with the new one, so insert_after and
  // insert_node are assigned only afterwards. From current node 4 they become 4 and 5.
  show_node_number(s, id(ctl::insert_after_number), st.insert_after, st.current_node);
  show_node_number(s, id(ctl::insert_node_number), st.insert_node, st.current_node + 1);
  st.insert_after = st.current_node;
  st.insert_node = st.current_node + 1;
  focus_text_field(s, id(ctl::insert_x_field));
  st.active_panel = id(ctl::insert_button);
  int32_t status = 0;
  // The status is not used further; the insertion point is simply recorded in the session.
  set_insertion_point(s, st.current_node, status);
}

void start_edit(line_editor_session& s) {
  line_editor_state& st = s.state;
  // Node 0 has no point to edit, so the edit starts at node 1.
  if (st.current_node == 0) step_to_node(s, 1);
  if (st.active_panel == id(ctl::edit_button)) {
    clear_panel_fields(s, id(ctl::edit_button));
  } else if (st.active_panel == id(ctl::insert_button)) {
    clear_panel_fields(s, id(ctl::insert_button));
    // Passes -1 for display only. insert_after and insert_node themselves stay as they are,
    // because the waiting insertion is built from them just below.
    show_node_number(s, id(ctl::insert_after_number), st.insert_after, -1);
    show_node_number(s, id(ctl::insert_node_number), st.insert_node, -1);
    queue_waiting_insertion(s);
  }
  // Must follow queue_waiting_insertion, which sends nothing unless the insert panel is still the
  // active one.
  st.active_panel = id(ctl::edit_button);
  focus_text_field(s, id(ctl::edit_new_x_field));
  show_node_number(s, id(ctl::edit_node_number), st.edit_node, st.current_node);
  st.edit_node = st.current_node;
}

void restore_whole_curve(line_editor_session& s) {
  line_editor_state& st = s.state;
  clear_curve_area(s);
  // As elsewhere, the stored range is handed over as the old number before it is overwritten with
  // 1 and node_count.
  show_node_number(s, id(ctl::zoom_first_field), st.zoom_first, 1);
  show_node_number(s, id(ctl::zoom_last_field), st.zoom_last, st.node_count);
  st.zoom_first = 1;
  st.zoom_last = st.node_count;
  (void)draw_curve_in_editor(s, 1, st.node_count);
  (void)highlight_curve_segments(s, 1, st.current_node, 1);
  // Drawing the curve has cleared both colour records, so the marks of the current mode are put
  // back here. In zoom mode the ends are now the first and last node; in delete mode the range is
  // unchanged.
  if (st.range_mode == id(ctl::zoom_button)) {
    (void)mark_curve_point(s, 1, 1);
    (void)mark_curve_point(s, st.node_count, 1);
  } else if (st.range_mode == id(ctl::delete_button)) {
    (void)mark_curve_point(s, st.delete_first, 1);
    (void)mark_curve_point(s, st.delete_last, 1);
  }
}

void right_press(line_editor_session& s, float px, float py) {
  line_editor_state& st = s.state;
  switch (static_cast<ctl>(find_control_at(s, px, py))) {
    case ctl::previous_arrow:
      page_node_strip(s, -1);
      return;
    case ctl::next_arrow:
      page_node_strip(s, +1);
      return;
    case ctl::node_ruler:
      // The drag changes the range of whichever mode is current, zoom or delete.
      drag_range(s, px, st.range_mode);
      return;
    case ctl::insert_button:
      start_insertion(s);
      return;
    case ctl::edit_button:
      start_edit(s);
      return;
    case ctl::delete_button:
      delete_range(s);
      focus_text_field(s, 0);
      // With this value active, typed_character ignores the keyboard until insert or edit is
      // chosen again.
      st.active_panel = id(ctl::delete_button);
      return;
    case ctl::zoom_button:
      zoom_to_range(s);
      return;
    case ctl::refresh_button:
      // Keeps the view box and the recorded colours and only paints them afresh, unlike the rest
      // button, which goes back to the whole curve.
      clear_curve_area(s);
      redraw_curve_in_editor(s);
      return;
    case ctl::rest_button:
      restore_whole_curve(s);
      return;
    case ctl::end_button:
      // Points typed since the insertion point was set are queued before the window closes, so
      // that ending the session sends them to the store too.
      queue_waiting_insertion(s);
      if (s.services.close_window) s.services.close_window();
      return;
    default:
      return;
  }
}

void typed_character(line_editor_session& s, int32_t value) {
  line_editor_state& st = s.state;
  // Kept from before enter_character, so the test further down uses the panel in which the
  // character was typed.
  const int32_t panel = st.active_panel;
  if (panel != id(ctl::insert_button) && panel != id(ctl::edit_button)) return;
  int32_t done = 0;
  enter_character(s, value, done);
  // Most characters only add to a field; the steps below run once done reports a completed entry.
  if (done == 0) return;
  const int32_t lit = st.hover_control == id(ctl::node_ruler) ? 1 : 0;
  // A completed insertion adds a node, and the count grows before the move to it. With 10 nodes
  // and current node 4 there are then 11, and the editor goes on to node 5. A completed edit
  // leaves the count alone and also goes on to the next node.
  if (panel == id(ctl::insert_button)) ++st.node_count;
  go_to_node(s, st.current_node + 1, lit);
}

}  // namespace

// Areas are tested in turn and the first one that contains the point decides. Inside an area, a
// point exactly on a dividing line gives 0, as does a point outside all of them.
int32_t find_control_at(const line_editor_session& s, float x, float y) {
  const line_editor_state& st = s.state;
  const auto& strip = st.strip_corners;
  if (strictly_inside(x, strip[0].x, strip[2].x) && strictly_inside(y, strip[0].y, strip[2].y)) {
    // The lower half is the ruler over its full width. The upper half has an arrow at each end,
    // and the stretch between them answers to nothing.
    const float middle = (strip[0].y + strip[2].y) / 2;
    if (y < middle) return id(ctl::node_ruler);
    if (y == middle) return 0;
    if (x < strip[0].x + st.arrow_width) return id(ctl::previous_arrow);
    if (x > strip[2].x - st.arrow_width) return id(ctl::next_arrow);
    return 0;
  }
  const zoom_delete_edges& z = st.zoom_delete;
  if (strictly_inside(x, z.left, z.right) && strictly_inside(y, z.bottom, z.top)) {
    // The dividers are ruled out first, so the comparisons below need only tell one side from the
    // other.
    if (y == z.middle || x == z.first_field_left || x == z.last_field_left) return 0;
    const bool zoom_row = y > z.middle;
    if (x < z.first_field_left) return id(zoom_row ? ctl::zoom_button : ctl::delete_button);
    if (x < z.last_field_left) return id(zoom_row ? ctl::zoom_first_field : ctl::delete_first_field);
    return id(zoom_row ? ctl::zoom_last_field : ctl::delete_last_field);
  }
  const insert_panel_edges& ip = st.insert_panel;
  if (strictly_inside(x, ip.left, ip.button_right) && strictly_inside(y, ip.button_bottom, ip.top))
    return id(ctl::insert_button);
  const edit_panel_edges& ep = st.edit_panel;
  if (strictly_inside(x, ep.left, ep.button_right) && strictly_inside(y, ep.button_bottom, ep.top))
    return id(ctl::edit_button);
  const end_row_edges& r = st.end_row;
  if (strictly_inside(x, r.left, r.right) && strictly_inside(y, r.bottom, r.top)) {
    if (x == r.rest_left || x == r.end_left) return 0;
    if (x < r.rest_left) return id(ctl::refresh_button);
    if (x < r.end_left) return id(ctl::rest_button);
    return id(ctl::end_button);
  }
  return 0;
}

void handle_line_editor_event(line_editor_session& s, int32_t type, int32_t value, int32_t x, int32_t y) {
  line_editor_state& st = s.state;
  // Turns pixels into the drawing units that the control edges use. With x 110, origin 10 and
  // scale 0.5, px is 50.
  const float px = static_cast<float>(x - st.origin_x) * st.scale_x;
  const float py = static_cast<float>(y - st.origin_y) * st.scale_y;
  switch (type) {
    // Either coordinate event runs the full hit test, because x and y both come with it.
    case ev::pointer_x:
    case ev::pointer_y: {
      const int32_t c = find_control_at(s, px, py);
      if (c == 0) {
        unlight_hover(s);
        return;
      }
      // Redraws only when the pointer reaches another control; movement within one control costs
      // no drawing.
      if (c != st.hover_control) {
        light_control(s, c, true);
        if (st.hover_control != 0) light_control(s, st.hover_control, false);
      }
      st.hover_control = c;
      return;
    }
    case ev::left_button:
      if (value == 1) {
        left_press(s, px, py);
      } else if (st.range_press_flag == 1) {
        st.range_press_flag = 0;
        draw_node_ruler(s, 0);
      }
      return;
    case ev::middle_button:
      // Only the press acts; the release is ignored.
      if (value == 1) right_press(s, px, py);
      return;
    case ev::character:
      typed_character(s, value);
      return;
    case ev::pointer_entered:
      // Value 0 means that the pointer has left the window, so nothing may stay lit.
      if (value == 0) unlight_hover(s);
      return;
    case ev::expose:
      // An expose event with value 0 is passed on as 1.
      redraw_line_editor_window(s, value != 0 ? value : 1);
      return;
    default:
      return;  // Control+button and the other events do nothing here
  }
}

int32_t load_curve_into_editor(line_editor_session& s, curve_2d_store& store, int32_t n) {
  // A curve the copy refuses leaves the editor as it is.
  if (n < 1 || n > store.state().curve2d_count || store.point_count(n) < 1)
    return copy_2d_curve_to_editor(s, store, n);
  // Asked before anything changes, since the answer decides both the queueing and the closing
  // below.
  const bool was_open = has_editor_window(s);
  // Has to run before the copy is replaced: the command takes its curve number and coordinates
  // from the session, and after the copy these would be those of the new curve.
  if (was_open) queue_waiting_insertion(s);
  const int32_t status = copy_2d_curve_to_editor(s, store, n);
  if (status != 0) return status;
  // The window closes only once the new curve has been copied, so a failed load leaves it open.
  if (was_open && s.services.close_window) s.services.close_window();
  (void)draw_curve_in_editor(s, 1, s.buffer.point_count());
  return 0;
}

void draw_previous_arrow(line_editor_session& s, int32_t lit) { draw_arrow(s, s.state.previous_arrow, lit); }
void draw_next_arrow(line_editor_session& s, int32_t lit) { draw_arrow(s, s.state.next_arrow, lit); }

}  // namespace hf::geometry
