// Polyline services of the projection and curve code: the nearest point of an
// open 2D polyline, the crossing of two segments with a parameter tolerance,
// and the spreading of columns of an array to make room for new samples.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

namespace hf::geometry {

// The parameter tolerance of find_segment_crossing at the start of a run.
inline constexpr float segment_crossing_tolerance = 0.001f;

struct polyline_position {
  int32_t segment = 1;  // 1 to n - 1
  float fraction = 0;   // 0 to 1 along the segment
};

// The end point k (2 to n, from 1) of the first segment of non-zero length
// nearest to (u, v) on the polyline of n points x(i), y(i) (i from 1); 0 when
// no segment has a length. Callers with their own point storage share it.
template <class X, class Y>
int32_t nearest_segment_end(float u, float v, int32_t n, X x, Y y) {
  int32_t k = 0;
  float best = 0;
  for (int32_t i = 2; i <= n; ++i) {
    const float au = x(i - 1), av = y(i - 1);
    const float eu = x(i) - au, ev = y(i) - av;
    const float len2 = eu * eu + ev * ev;
    if (len2 == 0) continue;
    const float lambda = std::clamp(((u - au) * eu + (v - av) * ev) / len2, 0.0f, 1.0f);
    const float du = u - (au + lambda * eu), dv = v - (av + lambda * ev);
    const float d2 = du * du + dv * dv;
    if (k == 0 || d2 < best) {
      best = d2;
      k = i;
    }
  }
  return k;
}

// Moves (u, v) to its nearest point on the open polyline of n = points / 2
// points (pairs u, v) and tells where it landed. n < 1 changes nothing; one
// point, or points that all coincide, give the first point, segment 1,
// fraction 0.
polyline_position nearest_point_on_polyline_2d(float& u, float& v, std::span<const float> points);

// The crossing of the segments (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4) when
// both parameters lie within -epsilon to 1 + epsilon; false (x, y untouched)
// otherwise, also for parallel segments.
[[nodiscard]] bool find_segment_crossing(float x1, float x2, float x3, float x4, float y1, float y2, float y3,
                                         float y4, float epsilon, float& x, float& y);

// Spreads source_columns columns of `rows` values (column after column) over
// target_columns columns: walking from the last target column back, a column
// whose mask entry is 0 is set to zeros and every other column receives the
// next source column, also taken from the last back. source and target may
// be the same storage, the target starting at or after the source. mask holds
// target_columns entries with exactly source_columns of them non-zero.
void expand_columns_by_mask(std::span<const float> source, int32_t source_columns, std::span<float> target,
                            int32_t target_columns, int32_t rows, std::span<const int32_t> mask);

}  // namespace hf::geometry
