// Node edits of the line editor's copy: each changes the points and the two
// colour records together and repaints only what the edit touched. Pen 8
// (black, the curve area's background) erases.
#include "geometry/curves_2d/line_editor/node_edits.h"

#include <algorithm>

#include "geometry/curves_2d/line_editor/editor_curve_view.h"
#include "geometry/curves_2d/line_editor/generated_commands.h"

namespace hf::geometry {

namespace {

void draw_segment_in(line_editor_session& s, int32_t k, editor_pen pen) {
  set_editor_pen(s, pen);
  draw_buffer_segment(s, k);
}

}  // namespace

void insert_buffer_point(line_editor_session& s, float x, float y, int32_t& status) {
  if (s.edited_curve == -1) {
    status = 1;
    return;
  }
  status = 0;
  line_editor_curve_buffer& b = s.buffer;
  const int32_t n = b.point_count();
  const int32_t p = std::clamp(b.insertion_point, 0, n);
  const bool can_draw = select_editor_viewport(s);
  if (p > 0 && p < n && can_draw) draw_segment_in(s, p, editor_pen::black);
  // Every node from p on, with its mark, moves one place up and every
  // segment keeps its colour; the mark of node p moves onto the new point.
  for (int32_t k = n; k >= std::max(p, 1); --k) {
    set_editor_bit(b.marked_nodes, k + 1, editor_bit(b.marked_nodes, k));
    if (k >= 2) set_editor_bit(b.red_segments, k, editor_bit(b.red_segments, k - 1));
  }
  if (p > 0) {
    set_editor_bit(b.marked_nodes, p, false);
    if (can_draw) {
      set_editor_pen(s, editor_pen::black);
      draw_node_mark(s, p);
    }
  }
  if (p > 1 && can_draw) draw_segment_in(s, p - 1, segment_pen(b, p - 1));
  b.points.insert(b.points.begin() + p, editor_point{x, y});
  b.insertion_point = p + 1;
  const int32_t count = b.point_count();
  if (p + 1 < count && can_draw) {
    set_editor_bit(b.red_segments, p + 1, false);
    draw_segment_in(s, p + 1, editor_pen::white);
  }
  if (p >= 1 && can_draw) {
    set_editor_bit(b.red_segments, p, true);
    draw_segment_in(s, p, editor_pen::red);
  }
}

void delete_buffer_points(line_editor_session& s, int32_t first, int32_t last, int32_t& status) {
  line_editor_curve_buffer& b = s.buffer;
  const int32_t n = b.point_count();
  if (s.edited_curve == -1) {
    status = 1;
    return;
  }
  if (first < 1 || last > n) {
    status = 2;
    return;
  }
  if (first > last) {
    status = 3;
    return;
  }
  status = 0;
  const int32_t gone = last - first + 1;
  // The segment that now joins node first - 1 to the first surviving node
  // takes the colour of the segment that led into that node.
  for (int32_t k = last + 1; k <= n; ++k) {
    set_editor_bit(b.marked_nodes, k - gone, editor_bit(b.marked_nodes, k));
    if (k - gone >= 2) set_editor_bit(b.red_segments, k - gone - 1, editor_bit(b.red_segments, k - 1));
  }
  b.points.erase(b.points.begin() + (first - 1), b.points.begin() + last);
}

void move_buffer_point(line_editor_session& s, int32_t node, float x, float y, int32_t& status) {
  line_editor_curve_buffer& b = s.buffer;
  const int32_t n = b.point_count();
  if (node < 1 || node > n) {
    status = 1;
    return;
  }
  status = 0;
  const bool marked = editor_bit(b.marked_nodes, node);
  const bool can_draw = select_editor_viewport(s);
  if (can_draw) {
    set_editor_pen(s, editor_pen::black);
    if (marked) draw_node_mark(s, node);
    if (node > 1) draw_buffer_segment(s, node - 1);
    if (node < n) draw_buffer_segment(s, node);
  }
  b.points[static_cast<std::size_t>(node - 1)] = {x, y};
  if (!can_draw) return;
  if (node > 1) draw_segment_in(s, node - 1, segment_pen(b, node - 1));
  if (node < n) draw_segment_in(s, node, segment_pen(b, node));
  if (marked) {
    set_editor_pen(s, editor_pen::green);
    draw_node_mark(s, node);
  }
}

void edit_editor_point(line_editor_session& s, int32_t node, float x, float y, int32_t& status) {
  move_buffer_point(s, node, x, y, status);
  if (status != 0) return;
  start_generated_commands(s, static_cast<int32_t>(editor_command_kind::move), node, 0);
}

void get_buffer_point(const line_editor_session& s, int32_t node, float& x, float& y) {
  if (node < 1 || node > s.buffer.point_count()) return;
  const editor_point& p = s.buffer.points[static_cast<std::size_t>(node - 1)];
  x = p.x;
  y = p.y;
}

int32_t editor_point_count(const line_editor_session& s) { return s.buffer.point_count(); }

}  // namespace hf::geometry
