// The lasso outline shared by the set-editing and point-set lassos.
#include "ui/picking/lasso_outline.h"

#include <algorithm>
#include <cstdint>

#include "graphics/graphics_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "platform/draw/drawing.h"
#include "platform/window/window_table.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pixel_mask.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace lasso_outline_detail {

constexpr int32_t outline_colour_code = 1;  // entry 7 of the basic colour table: white

void draw_outline_segment(float x1, float y1, float x2, float y2) {
  graphics::draw_feedback_line({x1, y1}, {x2, y2});
}

// A window coordinate held inside 0 .. size-1; the difference is taken in
// 64 bits, as a pointer far outside the window must not overflow it.
float clamp_to_window(int32_t v, int32_t origin, int32_t size) {
  // With origin 100 and size 800, v = 50 gives 0 and v = 1000 gives 799. size must be at least 1,
  // or the upper bound falls below the lower one.
  return static_cast<float>(std::clamp<int64_t>(int64_t{v} - origin, 0, size - 1));
}

}  // namespace lasso_outline_detail

// Leaves exclusive-or on; the caller turns it off when the lasso ends.
void lasso_feedback_on(pick_context& pc) {
  graphics::set_xor_drawing(pc.g, 1);
  graphics::set_face_direction_colour(pc.g, lasso_outline_detail::outline_colour_code);
  platform::draw::set_line_width(1);
}

void redraw_lasso_outline(const lasso_outline& l) {
  const size_t n = l.points.size() / 2;
  // n points give n - 1 segments, and none for n below 2. After closing, the list ends with the
  // first point again, so the closing segment is covered too.
  for (size_t k = 1; k < n; ++k)
    lasso_outline_detail::draw_outline_segment(l.points[2 * k - 2], l.points[2 * k - 1], l.points[2 * k],
                                               l.points[2 * k + 1]);
}

void flush_lasso_drawing(pick_context& pc) { flush_drawing(pc.wi.registry, 1); }

void start_lasso_outline(lasso_outline& l, int32_t x, int32_t y) {
  int ox = 0, oy = 0, w = 0, h = 0;
  platform::window::get_window_origin(ox, oy);
  platform::window::get_window_size(w, h);
  l = lasso_outline{};
  l.recording = true;
  // Origin and size are kept so that every later point is measured against the same frame as the
  // first.
  l.origin_x = ox;
  l.origin_y = oy;
  l.width = std::max(w, 1);
  l.height = std::max(h, 1);
  l.points = {lasso_outline_detail::clamp_to_window(x, ox, l.width),
              lasso_outline_detail::clamp_to_window(y, oy, l.height)};
}

bool extend_lasso_outline(pick_context& pc, lasso_outline& l, int32_t x, int32_t y) {
  if (!l.recording || l.points.size() < 2) return false;
  const size_t n = l.points.size() / 2;
  const float px = lasso_outline_detail::clamp_to_window(x, l.origin_x, l.width);
  const float py = lasso_outline_detail::clamp_to_window(y, l.origin_y, l.height);
  // Compared after clamping, so a pointer moving farther out past a window corner adds nothing.
  if (px == l.points[2 * n - 2] && py == l.points[2 * n - 1]) return false;
  l.points.push_back(px);
  l.points.push_back(py);
  lasso_feedback_on(pc);
  // n still counts the points before the push, so 2n - 2 and 2n - 1 index the previous point: with
  // n = 3, the segment runs from points[4], points[5] to the new pair.
  lasso_outline_detail::draw_outline_segment(l.points[2 * n - 2], l.points[2 * n - 1], px, py);
  flush_lasso_drawing(pc);
  return true;
}

int32_t close_lasso_outline(pick_context& pc, lasso_outline& l, pixel_mask& mask) {
  if (!l.recording || l.points.size() < 2) return 0;
  const size_t n = l.points.size() / 2;
  l.recording = false;
  l.points.push_back(l.points[0]);
  l.points.push_back(l.points[1]);
  lasso_feedback_on(pc);
  lasso_outline_detail::draw_outline_segment(l.points[2 * n - 2], l.points[2 * n - 1], l.points[0], l.points[1]);
  flush_lasso_drawing(pc);
  // A press without motion has n = 1 and returns 2, so no mask is filled; one motion to another
  // pixel gives 3.
  const auto count = static_cast<int32_t>(n + 1);
  if (count >= 3) {
    fill_outline_mask(mask, l.width, l.height, l.points, count);
    draw_pixel_mask(mask, 0, 0);
    flush_lasso_drawing(pc);
  }
  return count;
}

// Needs the mask and points just as close_lasso_outline left them, since each must be drawn a
// second time unchanged to vanish.
void erase_lasso_outline(pick_context& pc, const lasso_outline& l, const pixel_mask& mask) {
  lasso_feedback_on(pc);
  draw_pixel_mask(mask, 0, 0);
  redraw_lasso_outline(l);
}

}  // namespace hf::ui
