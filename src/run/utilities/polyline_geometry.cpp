// Point lists and mesh lines: polyline lengths, the length of an index-space
// mesh line, chord-length parameters and list reversal. The list routines are
// written once over the element type, so reals and work-space words follow
// the same arithmetic.
#include "run/utilities/polyline_geometry.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <utility>

namespace hf::run {
namespace {

// Measures and reverses lists in place, with no state kept between calls. Most public functions at
// the end fix the point width or just forward to a template, which touches elements through
// real_of and store_real; the overload follows the element type, so a word is handled as the float
// its bits hold. index_line_length and running_lengths_3d stand apart: they take floats only and
// do their own walk. Each segment length is a float square root, while the totals build up in
// double so that long lists do not lose short segments.
float real_of(float value) { return value; }
float real_of(int32_t word) { return std::bit_cast<float>(word); }

void store_real(float& slot, float value) { slot = value; }
void store_real(int32_t& slot, float value) { slot = std::bit_cast<int32_t>(value); }

template <class T>
float polyline_length(std::span<const T> points, std::size_t width) {
  const std::size_t n = points.size() / width;
  double length = 0.0;  // summed in double, rounded once
  for (std::size_t i = 1; i < n; ++i) {
    float squared = 0.0f;
    for (std::size_t c = 0; c < width; ++c) {
      const float delta = real_of(points[i * width + c]) - real_of(points[(i - 1) * width + c]);
      squared = squared + delta * delta;
    }
    length += std::sqrt(squared);
  }
  return static_cast<float>(length);
}

// Swaps whole points from both ends towards the middle and keeps the order of the components
// inside a point: the pairs (1,2) (3,4) (5,6) become (5,6) (3,4) (1,2). With an odd count the
// middle point stays, and reals after the last whole point are not moved.
template <class T>
void reverse_points(std::span<T> points, std::size_t width) {
  const std::size_t n = points.size() / width;
  for (std::size_t i = 0; i < n / 2; ++i) {
    for (std::size_t c = 0; c < width; ++c) {
      std::swap(points[i * width + c], points[(n - 1 - i) * width + c]);
    }
  }
}

// Walks the list twice, once for the total and once for the parameters, so no segment lengths need
// storing. Both passes add the same steps in the same order, so for finite input the running
// length cannot pass the total and the parameters never decrease. Points (0,0,0), (3,0,0), (3,1,0)
// give a total of 4 and parameters 0, 0.75, 1.
template <class T>
float chord_parameters(std::span<const T> points, std::span<T> t) {
  assert(points.size() / 3 == t.size() && "parameter count differs from the point count");
  const std::size_t n = std::min(points.size() / 3, t.size());
  if (n == 0) return 0.0f;
  store_real(t[0], 0.0f);
  // Length of the segment that ends at point i, so i must be at least 1. The noise test is
  // relative and made for each coordinate alone: near 1000 a change of up to about 0.004 is
  // dropped. The total can therefore be less than polyline_length_3d gives for the same list.
  const auto step = [&](std::size_t i) {
    float squared = 0.0f;
    for (std::size_t c = 0; c < 3; ++c) {
      const float next = real_of(points[3 * i + c]);
      const float here = real_of(points[3 * (i - 1) + c]);
      float delta = next - here;
      // Steps at the level of rounding noise count as none.
      if (std::fabs(delta) <= 2e-6f * (std::fabs(next) + std::fabs(here))) delta = 0.0f;
      squared = squared + delta * delta;
    }
    return double{std::sqrt(squared)};
  };
  double sum = 0.0;
  for (std::size_t i = 1; i < n; ++i) sum += step(i);
  // A NaN total fails this test too, so the parameters are then equally spaced although the
  // returned length is NaN.
  if (sum > 0.0) {
    // The running length in double over the total, each parameter rounded once.
    double walked = 0.0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
      walked += step(i);
      store_real(t[i], static_cast<float>(walked / sum));
    }
  } else {
    // Five points give 0.25, 0.5 and 0.75 between the ends. With one point this is 0, but the loop
    // then makes no pass and nothing is divided by it.
    const auto intervals = static_cast<float>(n - 1);
    for (std::size_t i = 1; i + 1 < n; ++i) store_real(t[i], static_cast<float>(i) / intervals);
  }
  // Stored last; for a single point it replaces the 0 stored at the start.
  store_real(t[n - 1], 1.0f);
  return static_cast<float>(sum);
}

template <class T>
void reverse_parameters(std::span<T> t) {
  const std::size_t n = t.size();
  if (n == 0) return;
  std::reverse(t.begin(), t.end());
  // Mapping to 1 - t after the reversal makes the values ascend again: 0, 0.25, 1 is reversed to
  // 1, 0.25, 0 and becomes 0, 0.75, 1. The two stores below pin the ends even when the input ends
  // were slightly off.
  for (T& value : t) store_real(value, 1.0f - real_of(value));
  store_real(t[0], 0.0f);
  store_real(t[n - 1], 1.0f);
}

}  // namespace

numeric_status index_line_length(std::span<const float> x, std::span<const float> y,
                                 std::span<const float> z, const std::array<int32_t, 3>& dimensions,
                                 const std::array<int32_t, 3>& first,
                                 const std::array<int32_t, 3>& second, int32_t step,
                                 float& length) {
  length = 0.0f;
  if (step < 1) return numeric_status::degenerate;
  // The arrays must hold d1 d2 d3 reals each; the product is checked as it
  // grows, so it cannot overflow.
  const auto room = static_cast<uint64_t>(std::min({x.size(), y.size(), z.size()}));
  uint64_t words = 1;
  for (int32_t d : dimensions) {
    if (d < 1) return numeric_status::degenerate;
    // Dividing the room avoids forming a product that is too large. With room for 100 reals and
    // dimensions 5, 5, 5, the third pass finds 25 > 100 / 5 and refuses. The test for d < 1 must
    // come first, as it keeps zero out of the division.
    if (words > room / static_cast<uint64_t>(d)) return numeric_status::degenerate;
    words *= static_cast<uint64_t>(d);
  }
  int varying = -1;
  for (int c = 0; c < 3; ++c) {
    const auto at = static_cast<std::size_t>(c);
    // These three tests also keep the first corner within the dimensions, since it is not above
    // the second.
    if (first[at] < 1 || second[at] > dimensions[at] || second[at] < first[at]) {
      return numeric_status::degenerate;
    }
    if (second[at] == first[at]) continue;
    if (varying >= 0) return numeric_status::degenerate;  // more than one index changes
    varying = c;
  }
  if (varying < 0) return numeric_status::done;  // one node: length 0
  const auto axis = static_cast<std::size_t>(varying);
  const int32_t distance = second[axis] - first[axis];
  // Guarantees that the walk ends exactly on the second corner: from index 1 to 7 a step of 3
  // visits 1, 4, 7, while a step of 4 would miss 7.
  if (distance % step != 0) return numeric_status::degenerate;

  // Position (from 0) of node (i, j, k), and the position change of one index step.
  const int64_t d1 = dimensions[0];
  const int64_t d12 = d1 * dimensions[1];
  const int64_t strides[3] = {1, d1, d12};
  // With dimensions (4, 3, 2), node (2, 3, 1) is at 1 + 4 * 2 + 12 * 0 = 9, and a step of 2 along
  // j then jumps 8 positions.
  int64_t at = (first[0] - 1) + d1 * (first[1] - 1) + d12 * (first[2] - 1);
  const int64_t jump = strides[axis] * step;
  double total = 0.0;
  for (int32_t s = 0; s < distance / step; ++s) {
    const auto here = static_cast<std::size_t>(at);
    // Never beyond the second corner's position, which the checks above placed inside all three
    // arrays, so the reads need no test of their own.
    const auto next = static_cast<std::size_t>(at + jump);
    const float dx = x[next] - x[here];
    const float dy = y[next] - y[here];
    const float dz = z[next] - z[here];
    total += std::sqrt(dx * dx + dy * dy + dz * dz);
    at += jump;
  }
  length = static_cast<float>(total);
  return numeric_status::done;
}

float polyline_length_2d(std::span<const float> points) { return polyline_length(points, 2); }
float polyline_length_2d(std::span<const int32_t> points) { return polyline_length(points, 2); }
float polyline_length_3d(std::span<const float> points) { return polyline_length(points, 3); }
float polyline_length_3d(std::span<const int32_t> points) { return polyline_length(points, 3); }

float chord_length_parameters(std::span<const float> points, std::span<float> t) {
  return chord_parameters(points, t);
}

float chord_length_parameters(std::span<const int32_t> points, std::span<int32_t> t) {
  return chord_parameters(points, t);
}

// Applies no noise threshold, unlike chord_parameters, so its last entry need not equal the total
// returned there. An empty list gives an empty vector.
std::vector<float> running_lengths_3d(std::span<const float> points) {
  const std::size_t count = points.size() / 3;
  std::vector<float> s(count, 0.0f);
  double walked = 0.0;  // the running length in double, each entry rounded once
  for (std::size_t k = 1; k < count; ++k) {
    float sum = 0.0f;
    for (std::size_t a = 0; a < 3; ++a) {
      const float d = points[3 * k + a] - points[3 * (k - 1) + a];
      sum += d * d;
    }
    walked += std::sqrt(sum);
    s[k] = static_cast<float>(walked);
  }
  return s;
}

void reverse_point_list(std::span<float> points) { reverse_points(points, 3); }
void reverse_point_list(std::span<int32_t> points) { reverse_points(points, 3); }
void reverse_pair_list(std::span<float> points) { reverse_points(points, 2); }
void reverse_pair_list(std::span<int32_t> points) { reverse_points(points, 2); }

void reverse_parameter_list(std::span<float> t) { reverse_parameters(t); }
void reverse_parameter_list(std::span<int32_t> t) { reverse_parameters(t); }

}  // namespace hf::run
