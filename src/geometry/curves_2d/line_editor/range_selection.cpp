// Node selection on the line editor's ruler: the two drags, which read the
// events themselves until their button is released, the incremental band
// painting of the range drag, and the ZOOM and DELETE actions.
#include "geometry/curves_2d/line_editor/range_selection.h"

#include <algorithm>
#include <cmath>

#include "geometry/curves_2d/line_editor/editor_curve_view.h"
#include "geometry/curves_2d/line_editor/generated_commands.h"
#include "geometry/curves_2d/line_editor/line_editor_drawing.h"
#include "geometry/curves_2d/line_editor/line_editor_window.h"
#include "geometry/curves_2d/line_editor/node_edits.h"
#include "geometry/curves_2d/line_editor/node_strip.h"
#include "geometry/curves_2d/line_editor/number_entry.h"
#include "platform/draw/drawing.h"
#include "platform/window/event_ring.h"

namespace hf::geometry {

namespace {

using ctl = line_editor_control;
namespace ev = platform::window::event;

// Doubles as the mode value for ZOOM throughout this code; mode_range and paint_range_bands treat
// any other mode as DELETE.
constexpr int32_t zoom_mode = control_id(ctl::zoom_button);
constexpr int32_t drag_stream_ended = -1;

// An installed read_event service replaces the platform's event stream completely. The platform
// call delivers a 16-bit value, so it is read into v and widened for the caller.
int32_t read_drag_event(line_editor_session& s, int32_t& value, int32_t& x, int32_t& y) {
  if (s.services.read_event) return s.services.read_event(value, x, y);
  int16_t v = 0;
  const int32_t type = platform::window::read_event(v, x, y);
  value = v;
  return type;
}

// When read_event is replaced but test_event is not, this reports 0 instead of peeking at the
// platform's queue, which would then be a different stream from the one being read.
int32_t peek_drag_event(line_editor_session& s) {
  if (s.services.test_event) return s.services.test_event();
  if (s.services.read_event) return 0;
  return platform::window::test_event();
}

void flush_editor_drawing(line_editor_session& s, int32_t n) {
  if (s.services.flush_drawing) s.services.flush_drawing(n);
}

bool in_range(int32_t first, int32_t last, int32_t n) { return first <= n && n <= last; }

// What a drag event means for the drag.
enum class drag_step { moved, released, ended, other };

// Reads events until the pointer moves in x (px updated), the drag's
// button is released, or the event stream ends. Exposes are deferred;
// other events go to restore_output_state.
drag_step next_drag_step(line_editor_session& s, int32_t button, float& px) {
  // Whatever the previous step drew is pushed out before the loop waits for the next event, so the
  // ruler keeps up with the pointer.
  flush_editor_drawing(s, -1);
  for (;;) {
    int32_t value = 0, x = 0, y = 0;
    const int32_t type = read_drag_event(s, value, x, y);
    if (type == drag_stream_ended) return drag_step::ended;
    if (type == ev::pointer_x) {
      // A burst of motion is followed to its last position only.
      if (peek_drag_event(s) == ev::pointer_x) continue;
      // Pointer positions become drawing units here, the same units node_under_pointer expects:
      // the offset from origin_x times scale_x.
      px = static_cast<float>(x - s.state.origin_x) * s.state.scale_x;
      return drag_step::moved;
    }
    // Only a zero value of the drag's own button ends the drag. The same button with another value
    // falls through to restore_output_state like any unrelated event.
    if (type == button && value == 0) return drag_step::released;
    if (type == ev::expose) {
      if (s.services.defer_exposes) s.services.defer_exposes(value);
      continue;
    }
    if (s.services.restore_output_state) s.services.restore_output_state(type, value, x, y);
  }
}

// Passes on whether the current node lies in the ZOOM and the DELETE range. Everything is read
// from the state, so call it while current_node and first_shown_node still describe the marker on
// the screen, but after any change of the ranges.
void erase_current_marker(line_editor_session& s, int32_t lit) {
  const line_editor_state& st = s.state;
  const int32_t c = st.current_node;
  erase_node_marker(s, c - st.first_shown_node, lit, in_range(st.zoom_first, st.zoom_last, c) ? 1 : 0,
                    in_range(st.delete_first, st.delete_last, c) ? 1 : 0);
}

// Turns the page towards n when n lies beyond it (one page); n is limited
// to the new page. True when the page turned.
bool turn_page_towards(line_editor_session& s, int32_t& n) {
  // With nodes 0 to 9 shown in 10 slots and 25 nodes in all, n = 24 turns to page 10 to 19 and n
  // comes back as 19. The pointer's next movement can turn the page again. Turning back from 10 to
  // 19 gives 0 to 9, and the first page never starts below node 0.
  line_editor_state& st = s.state;
  int32_t first = 0, last = 0;
  if (n > st.last_shown_node) {
    first = st.last_shown_node + 1;
    last = std::min(st.last_shown_node + st.shown_slots, st.node_count);
  } else if (n < st.first_shown_node) {
    first = std::max(st.first_shown_node - st.shown_slots, 0);
    last = st.first_shown_node - 1;
  } else {
    return false;
  }
  // Labels and marker are handled before the new page is stored: the labels need the old numbers,
  // and the marker's slot is counted from the old first_shown_node.
  draw_first_node_label(s, first, st.first_shown_node);
  draw_last_node_label(s, last, st.last_shown_node);
  erase_current_marker(s, 1);
  st.first_shown_node = first;
  st.last_shown_node = last;
  n = std::clamp(n, first, last);
  return true;
}

// The current node becomes n on the drag's ruler (page turned as needed).
void follow_pointer_to(line_editor_session& s, int32_t n) {
  line_editor_state& st = s.state;
  // After a page turn the old marker is already gone and the slots show other nodes, so the whole
  // ruler is redrawn and the marker goes on top of it. On the same page only the two markers
  // change. In both cases the label is drawn before move_to_node, because it needs the old current
  // node.
  if (turn_page_towards(s, n)) {
    draw_current_node_label(s, n, st.current_node);
    move_to_node(s, n);
    draw_node_ruler(s, 1);
    draw_node_marker(s, n - st.first_shown_node, 1);
    return;
  }
  erase_current_marker(s, 1);
  draw_node_marker(s, n - st.first_shown_node, 0);
  draw_current_node_label(s, n, st.current_node);
  move_to_node(s, n);
}

// The range words of a mode.
struct range_words {
  // The first three members are references into line_editor_state, so an assignment through a
  // range_words, even one passed by value, changes the editor's state.
  int32_t& first;
  int32_t& last;
  int32_t& anchor;
  int32_t first_field, last_field;
};

range_words mode_range(line_editor_state& st, int32_t mode) {
  if (mode == zoom_mode)
    return {st.zoom_first, st.zoom_last, st.zoom_anchor, control_id(ctl::zoom_first_field),
            control_id(ctl::zoom_last_field)};
  return {st.delete_first, st.delete_last, st.delete_anchor, control_id(ctl::delete_first_field),
          control_id(ctl::delete_last_field)};
}

// The displays need the old number to wipe it, so they are updated before the new ends are stored.
// An end that did not move is not redrawn.
void set_range(line_editor_session& s, range_words r, int32_t first, int32_t last) {
  if (first != r.first) show_node_number(s, r.first_field, r.first, first);
  if (last != r.last) show_node_number(s, r.last_field, r.last, last);
  r.first = first;
  r.last = last;
}

void mark_range_ends(line_editor_session& s, int32_t first, int32_t last, int32_t on) {
  (void)mark_curve_point(s, first, on);
  (void)mark_curve_point(s, last, on);
}

// The band repaint of one step of the range drag from the current node c to
// n on the same page, relative to the page's first node.
void repaint_range_step(line_editor_session& s, int32_t mode, int32_t anchor, int32_t c, int32_t n) {
  const int32_t base = s.state.first_shown_node;
  const int32_t rc = c - base, rn = n - base, ra = anchor - base;
  // The anchor's own slot stays painted throughout; only slots between the old and the new end
  // change. With anchor 5 on a page starting at 0, moving from 8 to 3 crosses the anchor: the
  // first call (8, 5) whitens slots 6 to 8, the second (2, 4) colours slots 3 and 4. The -1 on the
  // left side shifts the painter's min + 1 .. max interval so that it includes the new end and
  // leaves out the anchor.
  if (c >= anchor && n >= anchor) {
    paint_range_bands(s, mode, rc, rn);
  } else if (c >= anchor) {
    paint_range_bands(s, mode, rc, ra);
    paint_range_bands(s, mode, rn - 1, ra - 1);
  } else if (n >= anchor) {
    paint_range_bands(s, mode, ra - 1, rc - 1);
    paint_range_bands(s, mode, ra, rn);
  } else {
    paint_range_bands(s, mode, rn - 1, rc - 1);
  }
}

// Renumbering of a node by a deletion of d1 .. d2 (k nodes).
int32_t renumber_after_delete(int32_t x, int32_t d1, int32_t d2) {
  // Deleting 4 to 6 turns node 9 into 6 and node 5 into 3, while node 2 keeps its number. When the
  // deletion starts at node 1, the deleted nodes map to 1, not 0.
  if (x > d2) return x - (d2 - d1 + 1);
  if (x >= d1) return std::max(d1 - 1, 1);
  return x;
}

}  // namespace

int32_t node_under_pointer(const line_editor_session& s, float px) {
  const line_editor_state& st = s.state;
  const float w = node_slot_width(st);
  // Written as a negation so that a NaN width is caught as well as zero or a negative one; the
  // pointer then counts as resting on the current node.
  if (!(w > 0)) return st.current_node;
  // The added 0.5 makes rounding select the slot that contains the pointer. With slots 10 wide, an
  // adjusted offset of 20 gives 2.5 and 29 gives 3.4; both round to 3, which is first_shown_node +
  // 2.
  const double slot = (static_cast<double>(px) - st.scale_x - st.ruler_corners[0].x) / w + 0.5;
  const double limit = static_cast<double>(st.node_count) + 1;
  // Clamped before the conversion to an integer, so a pointer far outside the ruler cannot
  // overflow it. The final clamp then limits the node itself to 0 .. node_count.
  const double rounded = std::round(std::clamp(slot, -limit, limit));
  const int64_t n = static_cast<int64_t>(rounded) + st.first_shown_node - 1;
  return static_cast<int32_t>(std::clamp<int64_t>(n, 0, st.node_count));
}

void drag_current_node(line_editor_session& s, float& px) {
  line_editor_state& st = s.state;
  const int32_t start = st.current_node;
  for (;;) {
    // The position of the press is followed before any event is read, so a press without motion
    // already moves the current node. For the same reason a release needs no further work.
    const int32_t n = node_under_pointer(s, px);
    if (n != st.current_node) follow_pointer_to(s, n);
    switch (next_drag_step(s, ev::left_button, px)) {
      case drag_step::moved:
        continue;
      case drag_step::released:
        return;
      default:
        // The event stream ended before the release: the drag is cancelled.
        if (st.current_node != start) {
          go_to_node(s, start, 0);
          move_to_node(s, start);
        }
        return;
    }
  }
}

void drag_range(line_editor_session& s, float& px, int32_t mode) {
  line_editor_state& st = s.state;
  // r refers to the live range words, so the old ends must be copied on the next line before the
  // range collapses onto the current node.
  range_words r = mode_range(st, mode);
  const int32_t old_first = r.first, old_last = r.last, start = st.current_node;
  const int32_t c = st.current_node;
  show_node_number(s, r.first_field, r.first, c);
  show_node_number(s, r.last_field, r.last, c);
  (void)mark_curve_point(s, r.first, 0);
  (void)mark_curve_point(s, r.last, 0);
  (void)mark_curve_point(s, c, 1);
  // All three words start at the current node, and the anchor then stays put while the other end
  // follows the pointer. The displays and curve marks above still needed the old ends. The old
  // band may cover any part of the page, so the ruler is redrawn in full.
  r.first = r.last = r.anchor = c;
  draw_node_ruler(s, 1);
  draw_node_marker(s, c - st.first_shown_node, 1);

  for (;;) {
    const drag_step step = next_drag_step(s, ev::middle_button, px);
    if (step == drag_step::released) break;
    if (step == drag_step::ended) {
      // Cancelled: the range and the current node as before the press.
      (void)mark_curve_point(s, c, 0);
      // The range goes back before the ruler is redrawn, since the redraw has to show the restored
      // band, and after the page has returned to the starting node.
      set_range(s, r, old_first, old_last);
      mark_range_ends(s, old_first, old_last, 1);
      if (st.current_node != start) {
        go_to_node(s, start, 0);
        move_to_node(s, start);
      }
      draw_node_ruler(s, 1);
      return;
    }
    int32_t n = node_under_pointer(s, px);
    const int32_t current = st.current_node;
    if (n == current) continue;
    // The call may limit n to the new page, so the range is computed from n only afterwards. No
    // band step is painted here, because the full ruler redraw covers the new page.
    if (turn_page_towards(s, n)) {
      set_range(s, r, std::min(r.anchor, n), std::max(r.anchor, n));
      draw_current_node_label(s, n, current);
      move_to_node(s, n);
      draw_node_ruler(s, 1);
      draw_node_marker(s, n - st.first_shown_node, 1);
      continue;
    }
    // The range is stored before the old marker is erased, because erase_current_marker looks up
    // the range to decide what belongs under it. With anchor 5 and a move from 8 to 6, node 8 must
    // already count as outside.
    set_range(s, r, std::min(r.anchor, n), std::max(r.anchor, n));
    repaint_range_step(s, mode, r.anchor, current, n);
    erase_current_marker(s, 1);
    draw_node_marker(s, n - st.first_shown_node, 0);
    draw_current_node_label(s, n, current);
    move_to_node(s, n);
  }
  mark_range_ends(s, r.first, r.last, 1);
}

void paint_range_bands(line_editor_session& s, int32_t mode, int32_t from, int32_t to) {
  // The order of from and to carries the meaning: from < to colours the slots, from > to whitens
  // them, and equal values paint nothing.
  if (from == to || !begin_editor_drawing(s)) return;
  const line_editor_state& st = s.state;
  const bool zoom = mode == zoom_mode;
  const float bottom = st.ruler_corners[0].y, top = st.ruler_corners[2].y, middle = (bottom + top) / 2;
  const editor_colour band = zoom ? editor_colour::red : editor_colour::black;
  const editor_colour other_band = zoom ? editor_colour::black : editor_colour::red;
  for (int32_t slot = std::min(from, to) + 1; slot <= std::max(from, to); ++slot) {
    const int32_t m = st.first_shown_node + slot;
    const bool in_other =
        zoom ? in_range(st.delete_first, st.delete_last, m) : in_range(st.zoom_first, st.zoom_last, m);
    const float x1 = node_slot_left(st, slot), x2 = node_slot_left(st, slot + 1);
    const editor_colour own = from < to ? band : editor_colour::white;
    const editor_colour other = in_other ? other_band : editor_colour::white;
    // The upper half of a slot belongs to ZOOM and the lower half to DELETE, whichever mode is
    // being painted. Both halves are filled, so the other range's band is repainted along with
    // this one. Whitening a ZOOM slot inside the DELETE range, for example, leaves white above
    // black.
    set_editor_colour(s, zoom ? own : other);
    fill_editor_box(x1, middle, x2, top);
    set_editor_colour(s, zoom ? other : own);
    fill_editor_box(x1, bottom, x2, middle);
  }
}

void zoom_to_range(line_editor_session& s) {
  line_editor_state& st = s.state;
  // A range may begin at node 0, which is a place on the ruler but not a point of the curve, so
  // drawing starts at node 1 at the earliest.
  const int32_t a = std::max(st.zoom_first, 1), b = st.zoom_last;
  clear_curve_area(s);
  if (draw_curve_in_editor(s, a, b) != 0) return;
  (void)highlight_curve_segments(s, 1, st.current_node, 1);
  if (st.range_mode == zoom_mode) {
    mark_range_ends(s, st.zoom_first, st.zoom_last, 1);
  } else {
    mark_range_ends(s, st.delete_first, st.delete_last, 1);
  }
}

void delete_range(line_editor_session& s) {
  line_editor_state& st = s.state;
  // Points still waiting in the INSERT panel reach the store first, so that
  // the deletion's node numbers name the same nodes in the store as in the
  // copy; the caller then leaves the INSERT panel, so they are queued once.
  if (st.active_panel == control_id(ctl::insert_button) && st.insert_after + 1 < st.insert_node) {
    start_generated_commands(s, static_cast<int32_t>(editor_command_kind::insertion), st.insert_after,
                             st.insert_node - 1);
  }
  const int32_t d1 = st.delete_first, d2 = st.delete_last;
  // Node 0 cannot be deleted, and a reversed range or one past the last node is refused with a
  // beep.
  if (d1 < 1 || d2 < d1 || d2 > st.node_count) {
    if (s.services.beep) s.services.beep();
    return;
  }
  int32_t status = 0;
  // A failed deletion returns before the node count, the ranges or the deletion command are
  // touched.
  delete_buffer_points(s, d1, d2, status);
  if (status != 0) return;
  // Erased while current_node and first_shown_node still give the marker's old slot; go_to_node
  // moves to the renumbered node further down.
  erase_node_marker(s, st.current_node - st.first_shown_node, 0, 0, 0);
  start_generated_commands(s, static_cast<int32_t>(editor_command_kind::deletion), d1, d2);
  st.node_count -= d2 - d1 + 1;
  // Node 0 takes a slot too, hence the + 1: deleting 4 to 6 from 20 nodes leaves 17 nodes and at
  // most 18 slots.
  st.shown_slots = std::min(st.node_count + 1, node_slots_that_fit(st));

  const int32_t zoom_first = renumber_after_delete(st.zoom_first, d1, d2);
  const int32_t zoom_last = renumber_after_delete(st.zoom_last, d1, d2);
  show_node_number(s, control_id(ctl::zoom_first_field), st.zoom_first, zoom_first);
  show_node_number(s, control_id(ctl::zoom_last_field), st.zoom_last, zoom_last);
  st.zoom_first = zoom_first;
  st.zoom_last = zoom_last;

  clear_curve_area(s);
  redraw_curve_in_editor(s);
  go_to_node(s, renumber_after_delete(st.current_node, d1, d2), -1);

  // The DELETE range shrinks to the node before the gap, or to node 1 when the gap was at the
  // start: deleting 4 to 6 leaves 3 to 3.
  const int32_t collapsed = std::max(d1 - 1, 1);
  show_node_number(s, control_id(ctl::delete_first_field), st.delete_first, collapsed);
  show_node_number(s, control_id(ctl::delete_last_field), st.delete_last, collapsed);
  st.delete_first = st.delete_last = collapsed;

  if (st.range_mode == zoom_mode) {
    mark_range_ends(s, st.zoom_first, st.zoom_last, 1);
  } else {
    (void)mark_curve_point(s, collapsed, 1);
  }
  if (st.active_panel == control_id(ctl::edit_button)) {
    // The numbers in an open EDIT or INSERT panel date from before the renumbering, so its texts
    // are wiped and its node numbers blanked.
    clear_panel_fields(s, control_id(ctl::edit_button));
    show_node_number(s, control_id(ctl::edit_node_number), st.edit_node, -1);
  } else if (st.active_panel == control_id(ctl::insert_button)) {
    clear_panel_fields(s, control_id(ctl::insert_button));
    show_node_number(s, control_id(ctl::insert_after_number), st.insert_after, -1);
    show_node_number(s, control_id(ctl::insert_node_number), st.insert_node, -1);
  }
}

void clear_curve_area(line_editor_session& s) {
  if (!begin_editor_drawing(s)) return;
  const auto& f = s.state.curve_frame;
  namespace draw = platform::draw;
  set_editor_colour(s, editor_colour::black);
  fill_editor_box(f[0].x, f[0].y, f[2].x, f[2].y);
  draw::set_line_width(editor_interface_line_width(s));
  // The black fill covers the same box as the frame, so the outline has to be drawn again after
  // it.
  set_editor_colour(s, editor_colour::green);
  outline_editor_box(f[0].x, f[0].y, f[2].x, f[2].y);
}

}  // namespace hf::geometry
