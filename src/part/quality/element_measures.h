// Element quality measures: the fourteen measure codes and the values one
// brick or one quadrilateral gives for each, shared by the measure and
// selection commands of the part and merge phases. Nothing here keeps state.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "part/quality/element_integration.h"

namespace hf::part {

enum class measure_code : int {
  none = 0,
  volume = 1,
  avolume = 2,
  jacobian = 3,
  orthogon = 4,
  smallest = 5,
  pointvol = 6,
  aspect = 7,
  dvi = 8,
  dvj = 9,
  dvk = 10,
  dli = 11,
  dlj = 12,
  dlk = 13,
  warp = 14,
};
inline constexpr int measure_code_count = 14;

// The code of a measure keyword (8 characters, blank-padded, or trimmed);
// none for any other word.
measure_code measure_code_of(std::string_view keyword);
inline bool is_volume_change(measure_code c) { return c >= measure_code::dvi && c <= measure_code::dvk; }
inline bool is_length_change(measure_code c) { return c >= measure_code::dli && c <= measure_code::dlk; }
// 0, 1 or 2: the direction i, j or k of a change measure.
inline int change_direction(measure_code c) {
  return (static_cast<int>(c) - (is_length_change(c) ? 11 : 8));
}

// The angle in radians at point 0 between the directions to points 1 and 2;
// 0 when either direction is null.
float corner_angle(float x0, float y0, float z0, float x1, float y1, float z1, float x2, float y2, float z2);
float smallest_dimension_hexahedron(const hex_corners& e);
float smallest_dimension_quad(const quad_corners& q);
// The determinant at the centre, 0 when it cancels to within 1e-5 of its largest term.
float one_point_volume(const hex_corners& e);
float aspect_ratio_hexahedron(const hex_corners& e);
float aspect_ratio_quad(const quad_corners& q);
// Degrees; a face with a repeated node number gives 0 and 0.
std::array<float, 2> warpage_quad(const quad_corners& q);
std::array<float, 12> warpage_hexahedron(const hex_corners& e);

// The values of one element for codes 1-7 and 14 (at most 24). bad is set
// when the element counts in the code's warning (negative points for codes 1
// to 3, a non-positive one-point volume for code 6). Codes 8-13 give none.
struct element_values {
  std::array<float, 24> values{};
  int count = 0;
  bool bad = false;
  void add(float v) { values[static_cast<std::size_t>(count++)] = v; }
  std::span<const float> view() const { return std::span<const float>(values).first(static_cast<std::size_t>(count)); }
};
element_values brick_measure_values(measure_code code, const hex_corners& e);
// The same values written over out (count and bad reset, the entries past
// count left as they were), for walks that keep one element_values.
void brick_measure_values(measure_code code, const hex_corners& e, element_values& out);
// h is the offset of the shell's solid; with volume_scale the volumes are
// divided by it (the face of a solid measured with its pseudo thickness).
element_values quad_measure_values(measure_code code, const quad_corners& q, float h, bool volume_scale);

// The volume of a brick by the two-point rule (volume mode).
float brick_volume(const hex_corners& e);
// The ratio numerator / denominator when |numerator| x 3.16e-18 < |denominator|.
std::optional<float> guarded_ratio(float numerator, float denominator);
// The distance between two points, 0 when its square is not positive.
float segment_length(float xa, float ya, float za, float xb, float yb, float zb);

}  // namespace hf::part
