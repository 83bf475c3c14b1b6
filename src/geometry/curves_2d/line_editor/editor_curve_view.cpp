// The line editor's copy of a curve and its picture: the view box, the full
// drawing, node marks and the red stretch up to the current node.
#include "geometry/curves_2d/line_editor/editor_curve_view.h"

#include <algorithm>
#include <cmath>

namespace hf::geometry {

namespace {

constexpr float curve_view_box_start = 3.16e18f;
constexpr float curve_view_margin = 0.05f;  // of the extent, on each side

// Nodes k are 1-based.
const editor_point& curve_view_node(const line_editor_curve_buffer& b, int32_t k) {
  // No range check here: callers must pass k from 1 to the point count.
  return b.points[static_cast<std::size_t>(k - 1)];
}

}  // namespace

// A non-zero return leaves the session untouched. On success the points are replaced, but marks,
// red bits and scales keep their old values until draw_curve_in_editor renews them.
int32_t copy_2d_curve_to_editor(line_editor_session& s, curve_2d_store& store, int32_t n) {
  if (n < 1) return 1;
  if (n > store.state().curve2d_count) return 2;
  const int32_t count = store.point_count(n);
  if (count < 1) return 3;
  s.edited_curve = n;
  line_editor_curve_buffer& b = s.buffer;
  b.drawn_first = 1;
  b.drawn_last = count;
  // Lies outside the range 0 to the point count that set_insertion_point accepts, so it cannot be
  // confused with a chosen point.
  b.insertion_point = -1;
  b.points.clear();
  b.points.reserve(static_cast<std::size_t>(count));
  for (const point_2d& p : store.points(n)) b.points.push_back({p.x, p.z});
  return 0;
}

bool holds_valid_curve(const line_editor_session& s) {
  if (s.edited_curve < 1) return false;
  // Without a curve_count service the upper limit is not tested.
  if (s.services.curve_count && s.edited_curve > s.services.curve_count()) return false;
  // A single node has no segment to draw, so at least two are required.
  return s.buffer.point_count() > 1;
}

bool select_editor_viewport(line_editor_session& s) {
  // A missing service counts as a failed selection, so callers skip their drawing.
  return s.services.select_viewport && s.services.select_viewport(line_editor_viewport) == 1;
}

void set_editor_pen(line_editor_session& s, editor_pen p) {
  if (s.services.set_pen_colour) s.services.set_pen_colour(static_cast<int32_t>(p));
}

// Maps the view box onto the unit square: with xmin = 0 and xmax = 10, x = 2.5 lands at 0.25. The
// box and scales come from draw_curve_in_editor, which must have succeeded for this buffer first.
editor_point node_picture_position(const line_editor_curve_buffer& b, int32_t k) {
  const editor_point& p = curve_view_node(b, k);
  return {(p.x - b.xmin) * b.x_scale, (p.y - b.ymin) * b.y_scale};
}

void draw_buffer_segment(line_editor_session& s, int32_t k) {
  // Segment k joins nodes k and k + 1, so the last valid k is one less than the point count;
  // others are ignored.
  if (!s.services.draw_clipped_segment || k < 1 || k >= s.buffer.point_count()) return;
  const editor_point a = node_picture_position(s.buffer, k);
  const editor_point e = node_picture_position(s.buffer, k + 1);
  s.services.draw_clipped_segment(a.x, a.y, e.x, e.y);
}

void draw_node_mark(line_editor_session& s, int32_t k) {
  if (!s.services.draw_octagon_marker || k < 1 || k > s.buffer.point_count()) return;
  const editor_point u = node_picture_position(s.buffer, k);
  s.services.draw_octagon_marker(u.x, u.y, 1.0f);
}

editor_pen segment_pen(const line_editor_curve_buffer& b, int32_t k) {
  return editor_bit(b.red_segments, k) ? editor_pen::red : editor_pen::white;
}

int32_t draw_curve_in_editor(line_editor_session& s, int32_t first, int32_t last) {
  line_editor_curve_buffer& b = s.buffer;
  // Marks and red bits are cleared before the checks, so a refused call loses them too.
  b.marked_nodes.clear();
  b.red_segments.clear();
  if (!holds_valid_curve(s)) return 1;
  if (first >= last) return 2;
  if (first < 1) return 3;
  if (last > b.point_count()) return 4;

  float xmin = curve_view_box_start, ymin = curve_view_box_start;
  float xmax = -curve_view_box_start, ymax = -curve_view_box_start;
  for (int32_t k = first; k <= last; ++k) {
    const editor_point& p = curve_view_node(b, k);
    xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  }
  const float dx = xmax - xmin, dy = ymax - ymin;
  xmin -= curve_view_margin * dx, xmax += curve_view_margin * dx;
  ymin -= curve_view_margin * dy, ymax += curve_view_margin * dy;
  const float width = xmax - xmin, height = ymax - ymin;
  // The shorter side is padded equally on both ends to make the box square, which gives both axes
  // one scale and keeps shapes undistorted. Nodes spanning 0 to 10 in x and 0 to 4 in y give 11 by
  // 4.4 with margins; y then grows by 3.3 each way, to -3.5 and 7.5.
  if (width > height) {
    ymin -= 0.5f * (width - height), ymax += 0.5f * (width - height);
  } else {
    xmin -= 0.5f * (height - width), xmax += 0.5f * (height - width);
  }
  // Nodes that all coincide leave no extent to scale by: a box of one unit
  // (or of the coordinates' own size) around them keeps the scales finite.
  if (!(xmax - xmin > 0) || !std::isfinite(1.0f / (xmax - xmin))) {
    // Half a unit would vanish in float rounding next to very large coordinates, so the box grows
    // with them: around (1000, 0) half is 50.
    const float half = std::max({0.5f, 0.05f * std::fabs(xmin), 0.05f * std::fabs(ymin)});
    const float cx = 0.5f * (xmin + xmax), cy = 0.5f * (ymin + ymax);
    xmin = cx - half, xmax = cx + half, ymin = cy - half, ymax = cy + half;
  }
  b.xmin = xmin, b.xmax = xmax, b.ymin = ymin, b.ymax = ymax;
  b.x_scale = 1.0f / (xmax - xmin);
  b.y_scale = 1.0f / (ymax - ymin);

  if (select_editor_viewport(s)) {
    set_editor_pen(s, editor_pen::white);
    // The box fits only first to last, but all segments are passed on, including those that lie
    // outside it. Without a viewport the box is still stored and the call returns 0.
    for (int32_t k = 1; k < b.point_count(); ++k) draw_buffer_segment(s, k);
  }
  b.drawn_first = first;
  b.drawn_last = last;
  return 0;
}

void redraw_curve_in_editor(line_editor_session& s) {
  if (!holds_valid_curve(s) || !select_editor_viewport(s)) return;
  const int32_t n = s.buffer.point_count();
  for (int32_t k = 1; k < n; ++k) {
    set_editor_pen(s, segment_pen(s.buffer, k));
    draw_buffer_segment(s, k);
  }
  // Marks are drawn after all segments so that the lines do not cover them.
  set_editor_pen(s, editor_pen::green);
  for (int32_t k = 1; k <= n; ++k)
    if (editor_bit(s.buffer.marked_nodes, k)) draw_node_mark(s, k);
}

int32_t mark_curve_point(line_editor_session& s, int32_t n, int32_t on) {
  if (!holds_valid_curve(s)) return 1;
  if (n < 1 || n > s.buffer.point_count()) return 2;
  const bool want = on == 1;
  if (editor_bit(s.buffer.marked_nodes, n) == want) return 0;
  // Without a viewport the bit stays as it was, so it keeps matching what is on the screen.
  if (!select_editor_viewport(s)) return 0;
  set_editor_bit(s.buffer.marked_nodes, n, want);
  set_editor_pen(s, want ? editor_pen::green : editor_pen::black);
  draw_node_mark(s, n);
  // Painting the mark black also wipes the parts of the curve beneath it, and the redraw restores
  // them.
  if (!want) redraw_curve_in_editor(s);
  return 0;
}

// Covers the segments between nodes a and b: a = 3, b = 6 changes segments 3, 4 and 5. Any value
// of on other than 1 turns the red off.
int32_t highlight_curve_segments(line_editor_session& s, int32_t a, int32_t b, int32_t on) {
  if (!holds_valid_curve(s)) return 1;
  if (a >= b) return 2;
  if (a < 1) return 3;
  if (b > s.buffer.point_count()) return 4;
  const bool state = on == 1;
  const bool can_draw = select_editor_viewport(s);
  if (can_draw) set_editor_pen(s, state ? editor_pen::red : editor_pen::white);
  for (int32_t i = a + 1; i <= b; ++i) {
    if (editor_bit(s.buffer.red_segments, i - 1) == state) continue;
    if (can_draw) draw_buffer_segment(s, i - 1);
    // Recorded even when nothing could be drawn, so a later redraw_curve_in_editor shows the right
    // colour.
    set_editor_bit(s.buffer.red_segments, i - 1, state);
  }
  return 0;
}

// Accepts 0 as well as every node number. status is written only on refusal and otherwise keeps
// the caller's value.
void set_insertion_point(line_editor_session& s, int32_t n, int32_t& status) {
  if (s.edited_curve == -1) {
    status = 1;
    return;
  }
  if (n < 0 || n > s.buffer.point_count()) {
    status = 2;
    return;
  }
  s.buffer.insertion_point = n;
}

}  // namespace hf::geometry
