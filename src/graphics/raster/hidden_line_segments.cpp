// Hidden-line segments over the display raster: the walk of a segment with
// the interpolated depth test, and its clamped and end-marking forms.
#include "graphics/raster/hidden_line_segments.h"

#include "graphics/raster/depth_segment.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {
namespace hidden_line_detail {

void draw_between(const stretch_pen& pen, const picture_point& a, const picture_point& b) {
  if (pen.line) pen.line(a.u, a.v, b.u, b.v);
}

// Steps 3 to 5 of the walk, after the set-up and the margin test.
void walk_hidden(const stretch_pen& pen, const display_raster& d, const scan_end& e1, const scan_end& e2,
                 const segment_scan& s) {
  if (s.scan_case == 1) {
    const int32_t code = truncate_code((e1.p + e2.p) / 2.0f);
    if (code < 0 || code > max_depth_code) return;
    const int32_t stored = read_pixel_owner(d, (e1.x + e2.x) / 2.0f, (e1.y + e2.y) / 2.0f, s.ix1, s.iy1);
    if (stored <= code && pen.line) pen.line(e1.q, e1.r, e2.q, e2.r);
    return;
  }
  const segment_walk walk(d, e1, e2, s);
  bool inside = false;
  picture_point start;
  for (int32_t k = walk.first(); k <= walk.last(); ++k) {
    const walk_step st = walk.step(k);
    const int32_t code = line_depth_code(st.z);
    const int32_t stored = st.in_margin ? read_pixel_owner(d, st.x, st.y, st.i, st.j) : covered_owner_code;
    const bool visible = stored <= code;
    if (visible && !inside) {
      if (k == walk.k1()) {
        start = walk.end1();
        inside = true;
      } else if (k < walk.k2()) {
        start = walk.before(st);
        inside = true;
      }
    } else if (!visible && inside) {
      draw_between(pen, start, walk.before(st));
      inside = false;
    }
    if (k == walk.last() && inside) draw_between(pen, start, k == walk.k2() ? walk.end2() : walk.after(st));
  }
}

// The point where the depth from a to b reaches z, on a copy.
scan_end depth_crossing(const scan_end& a, const scan_end& b, float z) {
  const float f = (z - a.p) / (b.p - a.p);
  const auto mix = [f](float u, float v) { return u + f * (v - u); };
  return {mix(a.x, b.x), mix(a.y, b.y), z, mix(a.q, b.q), mix(a.r, b.r)};
}

scan_end with_depth(scan_end e, float z) {
  e.p = z;
  return e;
}

}  // namespace hidden_line_detail

void draw_line_hidden(const stretch_pen& pen, const display_raster& d, scan_end& e1, scan_end& e2) {
  const segment_scan s = setup_segment_scan(e1, e2);
  if (segment_walk(d, e1, e2, s).misses_margin()) return;
  hidden_line_detail::walk_hidden(pen, d, e1, e2, s);
}

void draw_segment_depth_clamped(const stretch_pen& pen, const display_raster& d, scan_end& e1, scan_end& e2) {
  using namespace hidden_line_detail;
  constexpr float top = static_cast<float>(max_depth_code);
  const float z1 = e1.p, z2 = e2.p;
  const auto piece = [&](scan_end a, scan_end b) { draw_line_hidden(pen, d, a, b); };
  const bool low1 = z1 < 0.0f, high1 = z1 > top, low2 = z2 < 0.0f, high2 = z2 > top;
  if (z1 == z2 || (low1 && low2) || (high1 && high2)) {
    // One piece; a depth outside the range comes back at its limit.
    if (low1 || high1) e1.p = e2.p = low1 ? 0.0f : top;
    draw_line_hidden(pen, d, e1, e2);
    return;
  }
  if (!low1 && !high1 && !low2 && !high2) {
    draw_line_hidden(pen, d, e1, e2);
    return;
  }
  const scan_end a = depth_crossing(e1, e2, 0.0f);
  const scan_end b = depth_crossing(e1, e2, top);
  if (low1) {
    piece(with_depth(e1, 0.0f), a);
    if (high2) {
      piece(a, b);
      piece(b, with_depth(e2, top));
    } else {
      piece(a, e2);
    }
  } else if (high1) {
    piece(with_depth(e1, top), b);
    if (low2) {
      piece(b, a);
      piece(a, with_depth(e2, 0.0f));
    } else {
      piece(b, e2);
    }
  } else if (low2) {
    piece(e1, a);
    piece(a, with_depth(e2, 0.0f));
  } else {
    piece(e1, b);
    piece(b, with_depth(e2, top));
  }
}

void draw_line_hidden_marked(const stretch_pen& pen, display_raster& d, scan_end& e1, scan_end& e2) {
  const segment_scan s = setup_segment_scan(e1, e2);
  if (segment_walk(d, e1, e2, s).misses_margin()) return;
  // The write of one point: inside the test margin, not behind the stored
  // code at the end's exact position; a code above 32762, which would wrap
  // in the 16-bit buffer, is not written.
  const auto mark = [&](const scan_end& e) { write_point_depth(d, e.x, e.y, e.p); };
  mark(e1);
  mark(e2);
  hidden_line_detail::walk_hidden(pen, d, e1, e2, s);
}

}  // namespace hf::graphics
