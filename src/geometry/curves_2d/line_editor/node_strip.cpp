// The node strip of the line editor: marker, labels, ruler bands, the page
// arithmetic, go_to_node, move_to_node and paging by the arrows.
#include "geometry/curves_2d/line_editor/node_strip.h"

#include <algorithm>
#include <cmath>

#include "geometry/curves_2d/line_editor/editor_curve_view.h"
#include "geometry/curves_2d/line_editor/generated_commands.h"
#include "geometry/curves_2d/line_editor/line_editor_drawing.h"
#include "geometry/curves_2d/line_editor/node_edits.h"
#include "geometry/curves_2d/line_editor/number_entry.h"

namespace hf::geometry {

namespace {

using ctl = line_editor_control;

// Corner 0 is the ruler's lower left and corner 2 the opposite one, so these two entries give all
// four edges. The arithmetic below takes left < right and bottom < top.
float strip_ruler_left(const line_editor_state& st) { return st.ruler_corners[0].x; }
float strip_ruler_right(const line_editor_state& st) { return st.ruler_corners[2].x; }
float strip_ruler_bottom(const line_editor_state& st) { return st.ruler_corners[0].y; }
float strip_ruler_top(const line_editor_state& st) { return st.ruler_corners[2].y; }
float strip_middle(const line_editor_state& st) { return st.strip_dividers[2].y; }

// A label's number, right-justified in four characters, left edge 2.5 c_w
// left of its centre: the old number wiped in the band's white, the new one
// in black.
void draw_strip_label(line_editor_session& s, float centre, int32_t new_number, int32_t old_number) {
  // The wipe redraws the old digits in white instead of clearing a box, so old_number has to be
  // the number now on the screen; any other value leaves its strokes behind the new one.
  if (!begin_editor_drawing(s)) return;
  const line_editor_state& st = s.state;
  const float x = centre - 2.5f * st.char_width;
  const float y = (strip_middle(st) + st.strip_corners[2].y) / 2 - st.char_height / 4;
  set_editor_colour(s, editor_colour::white);
  draw_editor_text(x, y, format_i4(old_number));
  set_editor_colour(s, editor_colour::black);
  draw_editor_text(x, y, format_i4(new_number));
}

// The marker's rectangle at a slot: one line width wide, centred on the slot.
void strip_marker_box(const line_editor_state& st, int32_t slot, float& x1, float& x2) {
  // The slots start one pixel (scale_x) inside the ruler. With the left edge at 0, scale_x 1 and
  // slots 6 wide, slot 2 has its centre at 1 + 2.5 * 6 = 16, and a line width of 3 gives the box
  // 14.5 .. 17.5.
  const float centre = strip_ruler_left(st) + st.scale_x + (static_cast<float>(slot) + 0.5f) * node_slot_width(st);
  x1 = centre - st.line_width_x / 2;
  x2 = centre + st.line_width_x / 2;
}

bool strip_in_range(int32_t first, int32_t last, int32_t n) { return first <= n && n <= last; }

// The slots a..b of the page a range covers; false when it has no band.
bool strip_band_slots(const line_editor_state& st, int32_t first, int32_t last, int32_t& a, int32_t& b) {
  // An empty range (first > last), a negative first node or a range off the page gives no band,
  // and a and b are then left as they were. Otherwise the range is cut to the page: on page 10 ..
  // 19 the range 5 .. 12 gives slots 0 .. 2.
  if (first > last || first < 0 || first > st.last_shown_node || last < st.first_shown_node) return false;
  a = std::max(first, st.first_shown_node) - st.first_shown_node;
  b = std::min(last, st.last_shown_node) - st.first_shown_node;
  return true;
}

// One half of the lit ruler: the band in its colour, the rest white.
void fill_strip_half(line_editor_session& s, float y1, float y2, bool has_band, int32_t a, int32_t b,
                     editor_colour band) {
  const line_editor_state& st = s.state;
  const float left = strip_ruler_left(st), right = strip_ruler_right(st);
  if (!has_band) {
    set_editor_colour(s, editor_colour::white);
    fill_editor_box(left, y1, right, y2);
    return;
  }
  // Slot b belongs to the band, so its right edge is the left edge of slot b + 1. Slot 0 starts
  // one pixel inside the ruler, so even a band over the full page leaves a white margin at both
  // ends.
  const float x1 = node_slot_left(st, a), x2 = node_slot_left(st, b + 1);
  set_editor_colour(s, band);
  fill_editor_box(x1, y1, x2, y2);
  set_editor_colour(s, editor_colour::white);
  if (x1 > left) fill_editor_box(left, y1, x1, y2);
  if (x2 < right) fill_editor_box(x2, y1, right, y2);
}

}  // namespace

int32_t node_slots_that_fit(const line_editor_state& st) {
  const float room = strip_ruler_right(st) - strip_ruler_left(st) - 2 * st.scale_x;
  const float per_slot = node_slot_pixels * st.scale_x;
  // The negated comparisons are also true for NaN, so a degenerate ruler or scale yields one slot
  // here instead of reaching the division. A ruler 200 pixels wide has room for 198, which is 33
  // slots of 6.
  if (!(per_slot > 0) || !(room >= per_slot)) return 1;
  const float slots = std::floor(room / per_slot);
  // The cap keeps the conversion within int32_t, where a larger float would be undefined
  // behaviour.
  return slots >= 1e9f ? 1'000'000'000 : static_cast<int32_t>(slots);
}

float node_slot_width(const line_editor_state& st) {
  // Slots are stretched to fill the ruler, so 12 slots share 198 pixels at 16.5 each. The width
  // follows shown_slots, so a marker can be erased only while shown_slots still has the value it
  // was drawn with.
  const int32_t shown = std::max(st.shown_slots, 1);
  return (strip_ruler_right(st) - strip_ruler_left(st) - 2 * st.scale_x) / static_cast<float>(shown);
}

float node_slot_left(const line_editor_state& st, int32_t slot) {
  return strip_ruler_left(st) + st.scale_x + static_cast<float>(slot) * node_slot_width(st);
}

void draw_node_marker(line_editor_session& s, int32_t slot, int32_t) {
  if (!begin_editor_drawing(s)) return;
  float x1 = 0, x2 = 0;
  // The slot counts from the first node of the page, not from node 0, and is not checked against
  // the page.
  strip_marker_box(s.state, slot, x1, x2);
  set_editor_colour(s, editor_colour::blue);
  fill_editor_box(x1, s.state.marker_bottom, x2, s.state.marker_top);
}

void erase_node_marker(line_editor_session& s, int32_t slot, int32_t lit, int32_t in_zoom, int32_t in_delete) {
  if (!begin_editor_drawing(s)) return;
  const line_editor_state& st = s.state;
  float x1 = 0, x2 = 0;
  strip_marker_box(st, slot, x1, x2);
  // The grey goes first over the marker's whole height; on a lit ruler the two halves are then
  // repainted over it. in_zoom and in_delete describe the node the marker is leaving, and a lit
  // value other than 1 stops after the grey.
  set_editor_colour(s, editor_colour::grey);
  fill_editor_box(x1, st.marker_bottom, x2, st.marker_top);
  if (lit != 1) return;
  const float bottom = strip_ruler_bottom(st), top = strip_ruler_top(st), middle = (bottom + top) / 2;
  set_editor_colour(s, in_zoom == 1 ? editor_colour::red : editor_colour::white);
  fill_editor_box(x1, middle, x2, top);
  set_editor_colour(s, in_delete == 1 ? editor_colour::black : editor_colour::white);
  fill_editor_box(x1, bottom, x2, middle);
}

void draw_current_node_label(line_editor_session& s, int32_t new_number, int32_t old_number) {
  const line_editor_state& st = s.state;
  draw_strip_label(s, (st.strip_corners[0].x + st.strip_corners[1].x) / 2, new_number, old_number);
}

void draw_first_node_label(line_editor_session& s, int32_t new_number, int32_t old_number) {
  const line_editor_state& st = s.state;
  // The 2.5 characters cancel the shift in draw_strip_label, so the number starts exactly at the
  // right edge of the left arrow box.
  draw_strip_label(s, st.strip_corners[0].x + st.arrow_width + 2.5f * st.char_width, new_number, old_number);
}

void draw_last_node_label(line_editor_session& s, int32_t new_number, int32_t old_number) {
  const line_editor_state& st = s.state;
  // The text starts five characters before the right arrow box and is four wide, which leaves one
  // character free in front of the arrow.
  draw_strip_label(s, st.strip_corners[1].x - st.arrow_width - 2.5f * st.char_width, new_number, old_number);
}

void draw_node_ruler(line_editor_session& s, int32_t lit) {
  if (!begin_editor_drawing(s)) return;
  const line_editor_state& st = s.state;
  const float bottom = strip_ruler_bottom(st), top = strip_ruler_top(st), middle = (bottom + top) / 2;
  if (lit != 0) {
    int32_t a = 0, b = 0;
    const bool zoom = strip_band_slots(st, st.zoom_first, st.zoom_last, a, b);
    fill_strip_half(s, middle, top, zoom, a, b, editor_colour::red);
    const bool del = strip_band_slots(st, st.delete_first, st.delete_last, a, b);
    fill_strip_half(s, bottom, middle, del, a, b, editor_colour::black);
  } else {
    set_editor_colour(s, editor_colour::grey);
    fill_editor_box(strip_ruler_left(st), bottom, strip_ruler_right(st), top);
  }
  // The marker comes last because the fills above have just painted over its slot.
  draw_node_marker(s, st.current_node - st.first_shown_node, 0);
}

void go_to_node(line_editor_session& s, int32_t n, int32_t lit) {
  line_editor_state& st = s.state;
  // The lower bound is applied last, so a negative node_count still gives node 0.
  n = std::max(std::min(n, st.node_count), 0);
  const int32_t shown = std::max(std::min(st.node_count + 1, node_slots_that_fit(st)), 1);
  // Pages start at multiples of shown. With node_count 80 and 33 slots, node 40 lies on page 33 ..
  // 65 and node 70 on page 66 .. 80, cut short at the last node.
  const int32_t first = (n / shown) * shown;
  const int32_t last = std::min(first + shown - 1, st.node_count);
  // Both labels are redrawn while the state still holds the old page, since those numbers are
  // needed for the wipe.
  if (first != st.first_shown_node) draw_first_node_label(s, first, st.first_shown_node);
  if (last != st.last_shown_node) draw_last_node_label(s, last, st.last_shown_node);
  // With the node and the slot count unchanged the marker is already in place, so storing the page
  // is enough. A changed slot count moves the marker even for the same node and has to take the
  // full path.
  if (n == st.current_node && lit != -1 && shown == st.shown_slots) {
    st.first_shown_node = first;
    st.last_shown_node = last;
    return;
  }
  draw_current_node_label(s, n, st.current_node);
  // Tested for the node being left, because its slot is the one about to be repainted.
  const int32_t in_zoom = strip_in_range(st.zoom_first, st.zoom_last, st.current_node) ? 1 : 0;
  const int32_t in_delete = strip_in_range(st.delete_first, st.delete_last, st.current_node) ? 1 : 0;
  if (lit == -1) lit = 0;
  erase_node_marker(s, st.current_node - st.first_shown_node, lit, in_zoom, in_delete);
  // Stored only after the erasure, which needs the old slot width to find the old marker; the new
  // marker below needs the new one.
  st.shown_slots = shown;

  // Going from node 3 to 6 passes 3, 6 and 1; going back from 6 to 3 passes 3, 6 and 0. Node 0 has
  // no point, so the lower end is raised to 1.
  if (n >= st.current_node)
    (void)highlight_curve_segments(s, std::max(st.current_node, 1), n, 1);
  else
    (void)highlight_curve_segments(s, std::max(n, 1), st.current_node, 0);

  st.current_node = n;
  // The EDIT panel needs a node with coordinates, so node 0 shows node 1 there.
  const int32_t e = std::max(n, 1);
  show_node_number(s, control_id(ctl::edit_node_number), st.edit_node, e);
  st.edit_node = e;
  // Uses the local first, since first_shown_node keeps the old page until the end of the routine.
  draw_node_marker(s, n - first, 0);

  // get_buffer_point leaves x and y alone when the node has no point, so starting from the old
  // values keeps the display unchanged on an empty curve.
  float x = st.old_x, y = st.old_y;
  get_buffer_point(s, st.edit_node, x, y);
  show_old_value(s, control_id(ctl::edit_old_x_value), st.old_x, x, 0);
  show_old_value(s, control_id(ctl::edit_old_y_value), st.old_y, y, 0);
  st.old_x = x;
  st.old_y = y;
  st.first_shown_node = first;
  st.last_shown_node = last;
}

void move_to_node(line_editor_session& s, int32_t n) {
  line_editor_state& st = s.state;
  if (st.active_panel == control_id(ctl::insert_button)) {
    // The two numbers start one apart and enter_character raises insert_node with each completed
    // point. After two points behind node 5 they are 5 and 8, so nodes 5 and 7 are queued; with
    // nothing inserted the test fails. This has to come before both numbers are overwritten below.
    if (st.insert_after + 1 < st.insert_node)
      start_generated_commands(s, static_cast<int32_t>(editor_command_kind::insertion), st.insert_after,
                               st.insert_node - 1);
    show_node_number(s, control_id(ctl::insert_after_number), st.insert_after, n);
    st.insert_after = n;
    show_node_number(s, control_id(ctl::insert_node_number), st.insert_node, n + 1);
    st.insert_node = n + 1;
    int32_t status = 0;
    set_insertion_point(s, n, status);
  }
  // Unlike go_to_node, node 0 leaves the EDIT panel as it stands.
  if (n > 0) {
    show_node_number(s, control_id(ctl::edit_node_number), st.edit_node, n);
    st.edit_node = n;
    float x = st.old_x, y = st.old_y;
    get_buffer_point(s, n, x, y);
    show_old_value(s, control_id(ctl::edit_old_x_value), st.old_x, x, 0);
    show_old_value(s, control_id(ctl::edit_old_y_value), st.old_y, y, 0);
    st.old_x = x;
    st.old_y = y;
  }
  if (n >= st.current_node)
    (void)highlight_curve_segments(s, std::max(st.current_node, 1), n, 1);
  else
    (void)highlight_curve_segments(s, std::max(n, 1), st.current_node, 0);
  // Set last, because the comparison and the segment range above need the node being left.
  st.current_node = n;
}

void page_node_strip(line_editor_session& s, int32_t direction) {
  line_editor_state& st = s.state;
  // shown_slots is kept while paging, so the slot width stays the same even on a short last page.
  const int32_t shown = std::max(st.shown_slots, 1);
  int32_t first = 0, last = 0, current = 0;
  if (direction == -1) {
    if (st.first_shown_node <= 0) return;
    first = std::max(st.first_shown_node - shown, 0);
    last = st.first_shown_node - 1;
    // The current node moves by a full page, so the marker normally keeps its slot: with 33 slots,
    // node 40 on page 33 .. 65 becomes node 7 on page 0 .. 32. Near the end it stops at
    // node_count, so node 60 of 80 goes to 80, not 93.
    current = std::max(st.current_node - shown, 0);
  } else if (direction == 1) {
    if (st.last_shown_node >= st.node_count) return;
    first = st.last_shown_node + 1;
    last = std::min(st.last_shown_node + shown, st.node_count);
    current = std::min(st.current_node + shown, st.node_count);
  } else {
    return;
  }
  draw_first_node_label(s, first, st.first_shown_node);
  draw_last_node_label(s, last, st.last_shown_node);
  // Has to precede the change of first_shown_node, from which the old slot is computed. The slot
  // is repainted in plain grey.
  erase_node_marker(s, st.current_node - st.first_shown_node, 0, 0, 0);
  st.first_shown_node = first;
  st.last_shown_node = last;
  // Comes before move_to_node, which replaces current_node and with it the number to wipe.
  draw_current_node_label(s, current, st.current_node);
  move_to_node(s, current);
  draw_node_marker(s, current - first, 0);
}

}  // namespace hf::geometry
