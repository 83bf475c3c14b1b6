// The stepping values of a straight segment before it is walked pixel by
// pixel: the axis stepped, the integer ends, the slopes and intercept.
#pragma once

#include <climits>
#include <cstdint>

namespace hf::graphics {

// The floor pixel index: int(v + 1) - 1 (inline: the depth passes take it
// for every cell corner and pixel).
inline int32_t floor_pixel(float v) {
  const float t = v + 1.0f;
  if (!(t > -2.0e9f)) return INT32_MIN / 2;
  if (!(t < 2.0e9f)) return INT32_MAX / 2;
  return static_cast<int32_t>(t) - 1;
}

// One end of a segment in pixel units (x the column, y the row) with three
// values carried along (a depth and two picture coordinates).
struct scan_end {
  float x = 0, y = 0, p = 0, q = 0, r = 0;
};

// case 1 one pixel; 2 steep (column constant); 3 flat (row constant);
// 4 x-major; 5 y-major. The ends come back ordered along the stepped axis.
struct segment_scan {
  float c = 0, slope_yx = 0, slope_xy = 0;
  int32_t scan_case = 1;
  int32_t ix1 = 0, ix2 = 0, iy1 = 0, iy2 = 0;
  float inv_span = 0, inv_dy = 0;
};
segment_scan setup_segment_scan(scan_end& e1, scan_end& e2);

// A segment in (a, b) with b the scan coordinate: case 1 both ends in one
// unit interval of b; 2 a-major; 3 b-major; 4 a constant. Fields a case does
// not define keep what they held.
struct line_step_values {
  float step_ab = 0, inv_db = 0, step_ba = 0, c = 0;
  int32_t step_case = 1;
};
void setup_line_steps(float a1, float b1, float a2, float b2, line_step_values& s);

}  // namespace hf::graphics
