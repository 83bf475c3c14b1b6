// Classification of a segment for pixel stepping: the five cases of raster
// segments with their ordered ends, and the four cases of (row, column)
// lines of the view renderers.
#include "graphics/raster/segment_scan.h"

#include <cmath>
#include <utility>

#include "graphics/raster/view_raster.h"

namespace hf::graphics {

namespace {

// Everything is taken from the ends as they stand, so this must run again whenever the ends change
// places.
void index_ends(const scan_end& e1, const scan_end& e2, segment_scan& s) {
  s.ix1 = floor_pixel(e1.x);
  s.ix2 = floor_pixel(e2.x);
  s.iy1 = floor_pixel(e1.y);
  s.iy2 = floor_pixel(e2.y);
}

// The slopes need no update after a swap, since dy / dx and dx / dy come out the same from either
// end.
void swap_segment_ends(scan_end& e1, scan_end& e2, segment_scan& s) {
  std::swap(e1, e2);
  index_ends(e1, e2, s);
}

}  // namespace

segment_scan setup_segment_scan(scan_end& e1, scan_end& e2) {
  segment_scan s;
  const float dx = e2.x - e1.x;
  const float dy = e2.y - e1.y;
  index_ends(e1, e2, s);
  // With both differences zero the comparison fails and the slope becomes 0, so 0 / 0 is never
  // formed.
  s.slope_yx = std::fabs(dx) > std::fabs(dy) * negligible_ratio ? dy / dx : 0.0f;
  if (std::fabs(dy) > std::fabs(dx) * negligible_ratio) {
    s.slope_xy = dx / dy;
  } else {
    s.slope_xy = (dx < 0.0f) != (dy < 0.0f) ? -infinite_slope : infinite_slope;
  }
  s.inv_dy = std::fabs(dy) > negligible_ratio ? 1.0f / dy : 0.0f;
  // Tested first, so that a zero-length segment never reaches the divisions by the span in the
  // cases below.
  if (s.ix1 == s.ix2 && s.iy1 == s.iy2) {
    s.c = (e1.x + e2.x) / 2.0f;
    s.inv_span = 0.0f;
    s.scan_case = 1;
  } else if (std::fabs(dx) <= std::fabs(dy) * negligible_ratio) {
    if (e1.y > e2.y) swap_segment_ends(e1, e2, s);
    s.c = (e1.x + e2.x) / 2.0f;
    s.inv_span = 1.0f / (e2.y - e1.y);
    s.scan_case = 2;
  } else if (std::fabs(dy) <= std::fabs(dx) * negligible_ratio) {
    if (e1.x > e2.x) swap_segment_ends(e1, e2, s);
    s.c = (e1.y + e2.y) / 2.0f;
    s.inv_span = 1.0f / (e2.x - e1.x);
    s.scan_case = 3;
  } else if (std::fabs(e1.y - e2.y) <= std::fabs(e1.x - e2.x)) {
    // Ordering by x makes inv_span positive. Ends (4, 3) and (0, 1) are swapped and give slope_yx
    // 0.5, c 1 and inv_span 0.25. Equal differences in x and y also take this case.
    if (e1.x > e2.x) swap_segment_ends(e1, e2, s);
    s.c = e1.y - s.slope_yx * e1.x;
    s.inv_span = 1.0f / (e2.x - e1.x);
    s.scan_case = 4;
  } else {
    if (e1.y > e2.y) swap_segment_ends(e1, e2, s);
    s.c = e1.x - s.slope_xy * e1.y;
    s.inv_span = 1.0f / (e2.y - e1.y);
    s.scan_case = 5;
  }
  return s;
}

// The ends are never swapped here, so inv_db carries the sign of b2 - b1.
void setup_line_steps(float a1, float b1, float a2, float b2, line_step_values& s) {
  const float da = a2 - a1;
  const float db = b2 - b1;
  if (floor_pixel(b1) == floor_pixel(b2) || std::fabs(db) <= negligible_ratio) {
    if (std::fabs(db) > negligible_ratio) s.inv_db = 1.0f / db;
    s.step_ba = std::fabs(da) > std::fabs(db) * negligible_ratio ? db / da : 0.0f;
    if (std::fabs(db) > std::fabs(da) * negligible_ratio) {
      s.step_ab = da / db;
    } else {
      s.step_ab = da < 0.0f ? -infinite_slope : infinite_slope;
    }
    s.step_case = 1;
    return;
  }
  s.inv_db = 1.0f / db;
  // From (0, 0) to (4, 2) this gives step_ab 2, step_ba 0.5 and c 0, the line being b = step_ba *
  // a + c.
  if (std::fabs(da) > std::fabs(db)) {
    s.step_case = 2;
    s.step_ab = s.inv_db * da;
    s.step_ba = db / da;
    s.c = b1 - s.step_ba * a1;
  } else if (std::fabs(db) * negligible_ratio > std::fabs(da)) {
    s.step_case = 4;
    s.step_ab = 0.0f;
  } else {
    s.step_case = 3;
    s.step_ab = s.inv_db * da;
    s.c = a1 - s.step_ab * b1;
  }
}

}  // namespace hf::graphics
