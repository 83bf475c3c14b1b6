// Point lists and mesh lines: lengths of 2-D and 3-D polylines and of a mesh
// line of a part's index space, chord-length parameters, and the reversal of
// point and parameter lists.
//
// A point list is stored point after point, 2 reals a point for 2-D lists and
// 3 for 3-D lists; the number of points is the size of the span divided by 2
// or 3 (a trailing partial point is ignored). Each list routine also has a
// form for reals kept in work-space words (each word read as a 32-bit real).
// Nothing here writes a message.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "run/utilities/numeric_geometry.h"

namespace hf::run {

// The length of the mesh line from corner `first` to corner `second` (i, j, k,
// from 1) over a part's coordinate arrays of dimensions (d1, d2, d3), the
// node (i, j, k) at position i + d1 (j - 1) + d1 d2 (k - 1): the sum of the
// distances between the nodes visited `step` nodes apart. The corners must
// differ in at most one index, the second's not below the first's, both inside
// the dimensions, and step must be at least 1 and divide the index distance;
// otherwise degenerate. length is set to 0 first in every case.
[[nodiscard]] numeric_status index_line_length(std::span<const float> x, std::span<const float> y,
                                               std::span<const float> z,
                                               const std::array<int32_t, 3>& dimensions,
                                               const std::array<int32_t, 3>& first,
                                               const std::array<int32_t, 3>& second, int32_t step,
                                               float& length);

// The sum of the segment lengths of the list; 0 for fewer than two points.
[[nodiscard]] float polyline_length_2d(std::span<const float> points);
[[nodiscard]] float polyline_length_2d(std::span<const int32_t> points);
[[nodiscard]] float polyline_length_3d(std::span<const float> points);
[[nodiscard]] float polyline_length_3d(std::span<const int32_t> points);

// Normalised chord-length parameters of a 3-D list of n points: t(1) = 0,
// t(n) = 1 exactly, the others the running length over the total (a
// coordinate step not above 2e-6 times the coordinates' magnitude counts as
// 0); equally spaced parameters when the total is 0. Returns the total length.
// n is the smaller of the point count and t's size (they should agree).
[[nodiscard]] float chord_length_parameters(std::span<const float> points, std::span<float> t);
[[nodiscard]] float chord_length_parameters(std::span<const int32_t> points, std::span<int32_t> t);

// The running length along a 3-D list of points (x, y, z of each in turn)
// at each point, from 0 at the first.
[[nodiscard]] std::vector<float> running_lengths_3d(std::span<const float> points);

// Reverse the order of the points of a 3-D (point) or 2-D (pair) list.
void reverse_point_list(std::span<float> points);
void reverse_point_list(std::span<int32_t> points);
void reverse_pair_list(std::span<float> points);
void reverse_pair_list(std::span<int32_t> points);

// Reverses the parameters and maps each to 1 - t, then sets t(1) = 0 and
// t(n) = 1.
void reverse_parameter_list(std::span<float> t);
void reverse_parameter_list(std::span<int32_t> t);

}  // namespace hf::run
