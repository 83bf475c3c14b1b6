// Exclusive-or feedback of the node drags.
#include "ui/picking/node_drag_feedback.h"

#include "graphics/picture/feedback_drawing.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_markers.h"

namespace hf::ui {
namespace node_drag_feedback_detail {

// Draws, moves and removes the figure of a node drag by drawing it in exclusive-or mode, where a
// second drawing cancels the first. A drag calls show once, move for each new position and erase
// at the end, and the caller must pass back the very point drawn last, since nothing here
// remembers it. Each method switches exclusive-or mode off again before returning, so later
// drawing is not affected.
constexpr int32_t feedback_colour = 1, erase_colour = -1;

void node_drag_line(const window_point& p, const window_point& q) {
  graphics::draw_feedback_line({p.x, p.y}, {q.x, q.y});
}

}  // namespace node_drag_feedback_detail

void node_drag_feedback::show(const screen_point& s) const {
  namespace d = node_drag_feedback_detail;
  graphics::set_xor_drawing(pc.g, 1);
  graphics::set_face_direction_colour(pc.g, d::feedback_colour);
  draw_picked_items(pc, a.x, a.y, s0, hx, hy, small_cross_marker);
  const window_point b = pane.window_of(s);
  d::node_drag_line(a, b);
  draw_picked_items(pc, b.x, b.y, s, hx, hy, cross_hair_marker);
  graphics::set_xor_drawing(pc.g, 0);
}

void node_drag_feedback::move(const screen_point& from, const screen_point& to) const {
  namespace d = node_drag_feedback_detail;
  graphics::set_xor_drawing(pc.g, 1);
  // The old end is recomputed from the same pane, so the line falls on the pixels it was drawn on
  // and cancels.
  const window_point b = pane.window_of(from);
  draw_picked_items(pc, b.x, b.y, from, hx, hy, plain_cross_hair_marker);
  d::node_drag_line(a, b);
  draw_picked_items(pc, a.x, a.y, s0, hx, hy, small_cross_marker);
  graphics::set_face_direction_colour(pc.g, d::feedback_colour);
  // The small cross at the node is drawn twice in a row: the first removes the old one, this one
  // puts it back.
  draw_picked_items(pc, a.x, a.y, s0, hx, hy, small_cross_marker);
  const window_point c = pane.window_of(to);
  d::node_drag_line(a, c);
  draw_picked_items(pc, c.x, c.y, to, hx, hy, cross_hair_marker);
  graphics::set_xor_drawing(pc.g, 0);
}

void node_drag_feedback::erase(const screen_point& last) const {
  namespace d = node_drag_feedback_detail;
  graphics::set_xor_drawing(pc.g, 1);
  const window_point b = pane.window_of(last);
  // A point other than the last one shown would leave the old line standing and add a second.
  draw_picked_items(pc, b.x, b.y, last, hx, hy, plain_cross_hair_marker);
  graphics::set_face_direction_colour(pc.g, d::erase_colour);
  d::node_drag_line(a, b);
  draw_picked_items(pc, a.x, a.y, s0, hx, hy, small_cross_marker);
  graphics::set_xor_drawing(pc.g, 0);
}

}  // namespace hf::ui
