// Polyline services: nearest point on an open 2D polyline, the tolerant
// segment crossing and the column spreading of sample arrays.
#include "geometry/services/polyline_services.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hf::geometry {
namespace {

// lambda runs away from the nearest vertex, so on the backward side it runs against the polyline
// and the caller turns it into 1 - lambda. found stays false when no usable segment lies that way.
struct side_candidate {
  bool found = false;
  float lambda = 0;  // from the vertex towards the other end, clamped to 0..1
  float qu = 0, qv = 0;
  float distance2 = 0;
  int32_t other = 0;  // index (from 1) of the segment's other end
};

// The first non-degenerate segment from vertex k towards step (-1 or +1).
side_candidate search_side(float pu, float pv, std::span<const float> p, int32_t n, int32_t k, int step) {
  side_candidate c;
  const float vu = p[2 * k - 2], vv = p[2 * k - 1];
  for (int32_t w = k + step; w >= 1 && w <= n; w += step) {
    const float eu = p[2 * w - 2] - vu, ev = p[2 * w - 1] - vv;
    const float len2 = eu * eu + ev * ev;
    const float proj = (pu - vu) * eu + (pv - vv) * ev;
    // This must come before the division: a repeated point would give 0/0, and clamp does not turn
    // a NaN into a number.
    if (std::fabs(len2) <= 3.16e-18f * std::fabs(proj) || len2 == 0) continue;
    c.found = true;
    c.lambda = std::clamp(proj / len2, 0.0f, 1.0f);
    c.qu = vu + c.lambda * eu;
    c.qv = vv + c.lambda * ev;
    c.distance2 = (pu - c.qu) * (pu - c.qu) + (pv - c.qv) * (pv - c.qv);
    c.other = w;
    return c;
  }
  return c;
}

}  // namespace

// Once nearest_segment_end has picked vertex k, the segments on both sides of it compete. For
// (0,0), (4,0), (4,4) and the query (1,1), k is 2; the squared distances are 1 backward and 9
// forward, so the result is (1,0), segment 1, fraction 0.25.
polyline_position nearest_point_on_polyline_2d(float& u, float& v, std::span<const float> points) {
  const int32_t n = static_cast<int32_t>(points.size() / 2);
  polyline_position pos;
  if (n < 1) return pos;
  if (n == 1) {
    u = points[0], v = points[1];
    return pos;
  }
  const int32_t k = nearest_segment_end(
      u, v, n, [&](int32_t i) { return points[static_cast<std::size_t>(2 * i - 2)]; },
      [&](int32_t i) { return points[static_cast<std::size_t>(2 * i - 1)]; });
  if (k == 0) {
    // Every point coincides: no segment to project on.
    u = points[0], v = points[1];
    return pos;
  }
  const side_candidate back = search_side(u, v, points, n, k, -1);
  const side_candidate fore = search_side(u, v, points, n, k, +1);
  const auto take_back = [&] {
    u = back.qu, v = back.qv;
    pos.segment = back.other;
    pos.fraction = 1 - back.lambda;
  };
  const auto take_fore = [&] {
    u = fore.qu, v = fore.qv;
    pos.segment = k;
    pos.fraction = fore.lambda;
  };
  if (!fore.found) {
    take_back();
    if (!back.found) pos.segment = n - 1;
    return pos;
  }
  if (!back.found) {
    take_fore();
    return pos;
  }
  // Both feet are the vertex itself, so its stored coordinates are used. Segment k exists because
  // a point after k was found.
  if (back.lambda <= 0 && fore.lambda <= 0) {
    u = points[2 * k - 2], v = points[2 * k - 1];
    pos.segment = k;
    pos.fraction = 0;
    return pos;
  }
  if (back.distance2 < fore.distance2) {
    take_back();
  } else {
    take_fore();
  }
  return pos;
}

// The arguments are the four x values, then the four y values, not point by point.
bool find_segment_crossing(float x1, float x2, float x3, float x4, float y1, float y2, float y3, float y4,
                           float epsilon, float& x, float& y) {
  const float d1x = x2 - x1, d1y = y2 - y1, d2x = x4 - x3, d2y = y4 - y3;
  const float den = d1y * d2x - d1x * d2y;
  if (std::fabs(den) < 1.0e-20f) return false;
  const float s = ((y3 - y1) * d2x - (x3 - x1) * d2y) / den;
  const float t = (d1x * (y3 - y1) - d1y * (x3 - x1)) / den;
  // epsilon is a fraction of the segment, not a distance: 0.001 on a length of 1000 accepts a
  // crossing 1 beyond the end.
  if (!(std::min(s, t) >= -epsilon && std::max(s, t) <= 1 + epsilon)) return false;
  x = x1 + s * d1x;
  y = y1 + s * d1y;
  return true;
}

void expand_columns_by_mask(std::span<const float> source, int32_t source_columns, std::span<float> target,
                            int32_t target_columns, int32_t rows, std::span<const int32_t> mask) {
  int32_t k = source_columns;
  // Going from the back lets both arrays share storage, since k never exceeds t and a column is
  // read before it is overwritten. With two source columns and mask 1 0 1, source 2 goes to target
  // 3, target 2 is zeroed and source 1 goes to target 1.
  for (int32_t t = target_columns; t >= 1; --t) {
    float* to = target.data() + static_cast<std::ptrdiff_t>(t - 1) * rows;
    if (mask[static_cast<std::size_t>(t - 1)] == 0) {
      std::fill(to, to + rows, 0.0f);
      continue;
    }
    const float* from = source.data() + static_cast<std::ptrdiff_t>(k - 1) * rows;
    if (from != to) std::memmove(to, from, sizeof(float) * static_cast<std::size_t>(rows));
    --k;
  }
}

}  // namespace hf::geometry
