// Pairing of 3D polylines for the surfaces spanned between curves: the
// closest pair of points of two polylines, the rows that pair two polylines
// at common normalised arc length, and the even subdivision of a polyline's
// segments. A polyline is a list of x, y, z triples; segment k (from 1) joins
// points k and k + 1, and a segment whose squared length is exactly 0 is a
// zero-length segment. All arithmetic is single precision.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hf::geometry {

using point3f = std::array<float, 3>;

// A point on a polyline by its segment (from 1) and the position s in it:
// (1 - s) P(segment) + s P(segment + 1).
struct polyline_point {
  point3f point{};
  int32_t segment = 1;
  float s = 0.0f;
};

struct closest_pair {
  polyline_point a, b;
  float distance = 3.16e18f;
};

// The nearest pair of points of polylines a and b (each at least one point):
// every pair of segments of positive length offers both end points of each
// against the other segment and, when the segments are not parallel, the
// mutual closest points of their interiors; a candidate wins only when
// strictly nearer. Without such a pair (a single point, only zero-length
// segments), the nearest pair of vertices: vertex 1 at (1, 0), vertex k at
// (k - 1, 1). A tree over the segments of b keeps the search near n log n for
// curves that do not run alongside each other.
[[nodiscard]] closest_pair closest_points_of_polylines(std::span<const float> a, std::span<const float> b);
// The working storage of the search: kept across the searches of one
// command, so that they allocate it once rather than each anew.
struct closest_pair_scratch {
  struct node {
    point3f low{}, high{};            // the box of the segments' points
    std::size_t first = 0, last = 0;  // segments first .. last - 1 (from 0)
    int32_t left = -1, right = -1;    // no children: a leaf
  };
  std::vector<node> nodes;
  std::vector<int32_t> stack;
};
[[nodiscard]] closest_pair closest_points_of_polylines(std::span<const float> a, std::span<const float> b,
                                                       closest_pair_scratch& scratch);
// The same pairs of segments offered by a full scan of every pair, for
// checks of the search (fewer than two points in either: no candidate).
[[nodiscard]] closest_pair closest_points_of_polylines_by_scan(std::span<const float> a, std::span<const float> b);

// Rows pairing two polylines (at least one point each; la, lb their lengths)
// at the normalised arc length of the next vertex of whichever lags, or of
// both when they lie within 0.001; a polyline of zero length gives its last
// point in every row after the first.
struct blend_row {
  point3f a{}, b{};
};
[[nodiscard]] int64_t count_blend_rows(std::span<const float> a, float la, std::span<const float> b, float lb);
[[nodiscard]] std::vector<blend_row> fill_blend_rows(std::span<const float> a, float la, std::span<const float> b,
                                                     float lb);

// Subdivides the segments of a polyline of at least 3 points: with h the
// smaller of h0 and its shortest segment of positive length, a segment of
// length l gets min(max(trunc(l / h), 1) - 1, cap) points spaced evenly on it.
// Shorter polylines are left as they are.
void refine_polyline_segments(std::vector<float>& points, float h0, int32_t cap);

}  // namespace hf::geometry
