// Element edges drawn solid where visible and dashed where hidden behind
// the faces of the display raster, tested against each pixel's own code.
#include "graphics/raster/dashed_edges.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/raster/depth_segment.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {
namespace dashed_edge_detail {

void draw_solid(const stretch_pen& pen, const picture_point& a, const picture_point& b) {
  if (pen.line) pen.line(a.u, a.v, b.u, b.v);
}

// The line's code at a step: the ends' own truncated depths, the others
// raised by the offset; above 32762 -1.
int32_t outline_code(const segment_walk& walk, const walk_step& st, int32_t offset) {
  const bool at_end = st.k == walk.k1() || st.k == walk.k2();
  const int64_t code = static_cast<int64_t>(truncate_code(st.z)) + (at_end ? 0 : offset);
  return code > max_depth_code ? -1 : static_cast<int32_t>(std::max<int64_t>(code, INT32_MIN));
}

bool outline_visible(int32_t stored, int32_t code) { return stored <= code && stored < max_depth_code; }

}  // namespace dashed_edge_detail

void draw_dashed_segment(const stretch_pen& pen, const picture_point& p, const picture_point& q, float dash_length) {
  const float du = q.u - p.u, dv = q.v - p.v, dw = q.w - p.w;
  const float length = std::sqrt(du * du + dv * dv + dw * dw);
  if (!(length > 0.0f)) return;
  if (!(dash_length > 0.0f) || !(length / dash_length <= static_cast<float>(max_dash_pieces))) {
    dashed_edge_detail::draw_solid(pen, p, q);
    return;
  }
  const float su = dash_length * du / length, sv = dash_length * dv / length;
  float u = p.u, v = p.v, s = 0.0f;
  bool dash = true;
  while (s < length) {
    const bool to_end = s + dash_length > length;
    const float nu = to_end ? q.u : u + su, nv = to_end ? q.v : v + sv;
    if (dash && pen.line) pen.line(u, v, nu, nv);
    u = nu;
    v = nv;
    s += dash_length;
    dash = !dash;
  }
}

void draw_element_outline_hidden(const stretch_pen& pen, const display_raster& d, scan_end& e1, float& w1,
                                 scan_end& e2, float& w2, int32_t offset) {
  using namespace dashed_edge_detail;
  if ((e1.p > e2.p) != (w1 > w2)) std::swap(w1, w2);
  const segment_scan s = setup_segment_scan(e1, e2);
  const segment_walk walk(d, e1, e2, s, w1, w2);
  if (walk.misses_margin()) return;
  if (s.scan_case == 1) {
    const int64_t raised = static_cast<int64_t>(truncate_code(std::max(e1.p, e2.p))) + 2;
    const int32_t code = raised > max_depth_code ? -1 : static_cast<int32_t>(raised);
    if (outline_visible(stored_owner(d, s.ix1, s.iy1), code)) draw_solid(pen, walk.end1(), walk.end2());
    return;
  }
  const bool steps_cross = s.scan_case == 4 || s.scan_case == 5;
  bool visible = false, tested = false;
  picture_point hidden_start, visible_start;
  walk_step last_tested;
  for (int32_t k = walk.first(); k <= walk.last(); ++k) {
    const walk_step st = walk.step(k);
    if (k == walk.first()) hidden_start = k == walk.k1() ? walk.end1() : walk.after(st);
    // A step whose cross index leaves the margin is passed over.
    if (steps_cross && !st.in_margin) continue;
    tested = true;
    last_tested = st;
    const bool on = outline_visible(stored_owner(d, st.i, st.j), outline_code(walk, st, offset));
    if (on && !visible) {
      if (k == walk.k1()) {
        visible_start = walk.end1();
      } else {
        visible_start = walk.before(st);
        draw_dashed_segment(pen, hidden_start, visible_start, hidden_edge_dash_length);
      }
      visible = true;
    } else if (!on && visible) {
      const picture_point e = walk.before(st);
      draw_solid(pen, visible_start, e);
      hidden_start = e;
      visible = false;
    }
  }
  if (!tested) return;
  // The open stretch is closed at the last step tested, also when steps at
  // the end of the range were passed over, so no stretch is lost.
  const picture_point f = last_tested.k == walk.k2() ? walk.end2() : walk.after(last_tested);
  if (visible) {
    draw_solid(pen, visible_start, f);
  } else {
    draw_dashed_segment(pen, hidden_start, f, hidden_edge_dash_length);
  }
}

}  // namespace hf::graphics
