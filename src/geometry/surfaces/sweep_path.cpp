// Break points and arc-length positions along the paths of the pipe and
// swept surfaces.
#include "geometry/surfaces/sweep_path.h"

#include <algorithm>
#include <cmath>

namespace hf::geometry {
namespace {

// Decides which points of a path deserve a grid row of their own, and turns them into positions by
// arc length. The mark functions walk a path once and return increasing point numbers counted from
// 1; the merge functions take those marks, walk the same path again and weave the positions u =
// walked length / length into a sorted list. Callers then turn such positions back into points
// with point_at_arc_length_2d. Nothing is kept between calls, so the marks, the path and its
// length must belong together.
constexpr float pipe_merge_tolerance = 1.0e-4f;
constexpr float curve_merge_tolerance = 0.005f;
// The two shares are equal but have different bases: this one is taken of the whole path length,
// chord_share of the local radius.
constexpr float rim_share = 0.001f;
constexpr float chord_share = 0.001f;

struct vec3 {
  float x = 0, y = 0, z = 0;
};
vec3 point3_at(std::span<const float> p, int64_t k) {  // k from 1
  const std::size_t i = static_cast<std::size_t>(3 * (k - 1));
  return {p[i], p[i + 1], p[i + 2]};
}
vec3 operator-(const vec3& a, const vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
vec3 operator+(const vec3& a, const vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
vec3 operator*(float s, const vec3& a) { return {s * a.x, s * a.y, s * a.z}; }
float dot(const vec3& a, const vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float norm(const vec3& a) { return std::sqrt(dot(a, a)); }
// A zero vector comes back as zero instead of being divided by its length.
vec3 unit(const vec3& a) {
  const float l = norm(a);
  return l > 0.0f ? (1.0f / l) * a : vec3{};
}

float distance_2d(const point_2d& a, const point_2d& b) { return std::hypot(b.x - a.x, b.z - a.z); }

// The shared merge: positions u(k) of the marked points k (in order) go
// between the given values; tolerance decides when a position is a copy.
template <class Position>
void merge_marks(std::vector<float>& values, std::span<const int32_t> marks, int64_t n, float tolerance,
                 Position&& position_of) {
  std::vector<float> out{0.0f};
  out.reserve(values.size() + marks.size() + 1);
  std::size_t q = 1;  // values[0] is taken to be 0
  // Past the last given value this returns a number far outside [0, 1], so the tolerance test
  // against the next value then passes.
  const auto next_value = [&] { return q < values.size() ? values[q] : 3.16e18f; };
  std::size_t j = 0;
  // k and the marks advance together, so marks must be strictly increasing: a repeated or smaller
  // number would never match again and would block all marks after it.
  for (int64_t k = 1; k <= n && j < marks.size(); ++k) {
    if (marks[j] != k) continue;
    // Rounding can carry the last position slightly above 1; the cap keeps the list inside [0, 1].
    const float u = std::min(position_of(k), 1.0f);
    while (q < values.size() && values[q] < u) out.push_back(values[q++]);
    // With tolerance 0.005 and a given 0.5, a mark at 0.503 is dropped against the value just
    // copied, and one at 0.498 against the next value, still waiting to be copied. The given value
    // wins in both cases.
    if (std::fabs(out.back() - u) > tolerance && std::fabs(next_value() - u) > tolerance) out.push_back(u);
    ++j;
  }
  // If length is 0, every mark sits at 0, no inner value is copied and the result is 0 and 1.
  if (out.back() != 1.0f || out.size() == 1) out.push_back(1.0f);
  values = std::move(out);
}

}  // namespace

std::vector<int32_t> mark_pipe_path_breaks(std::span<const float> path, float length_limit, float angle_limit,
                                           float length, std::span<const float> radii,
                                           std::span<const float> positions) {
  const int64_t n = static_cast<int64_t>(path.size() / 3);
  std::vector<int32_t> marks{1};
  int64_t first = 0;
  for (int64_t i = 1; i < n; ++i) {
    const vec3 d = point3_at(path, i + 1) - point3_at(path, i);
    if (dot(d, d) > 0.0f) {
      first = i;
      break;
    }
  }
  if (first == 0) return marks;
  vec3 b = unit(point3_at(path, first + 1) - point3_at(path, first));
  const int64_t m = static_cast<int64_t>(std::min(radii.size(), positions.size()));
  // q is the upper end of the bracket, counted from 1, hence the offsets 2 and 1. For positions 0,
  // 0.5 and radii 1, 3, u = 0.25 gives w = 0.5 and radius 2. One pair alone means a constant
  // radius, none means 0.
  const auto radius_at = [&](int64_t q, float u) {
    if (m < 2) return m == 1 ? radii[0] : 0.0f;
    const float lo = positions[static_cast<std::size_t>(q - 2)], hi = positions[static_cast<std::size_t>(q - 1)];
    const float w = hi - lo != 0.0f ? (u - lo) / (hi - lo) : 1.0f;
    return (1.0f - w) * radii[static_cast<std::size_t>(q - 2)] + w * radii[static_cast<std::size_t>(q - 1)];
  };
  // walked, rim and turned restart at each mark; s runs on over the whole path because u is
  // derived from it.
  double s = 0.0, walked = 0.0, rim = 0.0, turned = 0.0;  // running sums in double
  int64_t q = 2;
  float r = m >= 1 ? radii[0] : 0.0f;
  for (int64_t k = first + 1; k <= n - 1; ++k) {
    vec3 e = point3_at(path, k) - point3_at(path, k - 1);
    // A point that repeats its predecessor has no incoming direction and is never marked here.
    if (!(dot(e, e) > 0.0f)) continue;
    const float l = norm(e);
    s += l;
    walked += l;
    rim += l;
    e = (1.0f / l) * e;
    vec3 f = point3_at(path, k + 1) - point3_at(path, k);
    const bool has_f = norm(f) > 0.0f;
    if (has_f) f = unit(f);
    const vec3 previous_b = b;
    if (has_f) {
      const vec3 half = 0.5f * (e + f);
      // b is the normal of the cross section, halfway between the incoming and outgoing
      // directions. Where the path folds straight back the two cancel, and the incoming direction
      // serves instead.
      b = norm(half) > 0.0f ? unit(half) : e;
    } else {
      b = e;
    }
    bool flagged = walked >= length_limit;
    if (!flagged && has_f) {
      // Rounding can push the product of two unit vectors just past 1, where acos gives NaN; the
      // sum would then stay NaN and fail every comparison until the next mark.
      turned += std::fabs(std::acos(std::clamp(dot(e, f), -1.0f, 1.0f)));
      flagged = turned >= angle_limit;
    }
    const float u = length > 0.0f ? static_cast<float>(s / length) : 0.0f;
    while (m >= 2 && positions[static_cast<std::size_t>(q - 1)] < u && q < m) ++q;
    const float previous_r = r;
    // Updated even when the point is already flagged, because the next point needs it as
    // previous_r.
    r = radius_at(q, u);
    if (!flagged) {
      // Law of cosines for two radii whose planes are tilted against each other: radii 1 and 1 at
      // right angles give g = 2, so the rim moves by 1.41. The walked length is in rim as well, so
      // on a straight pipe of length 10 a step of 0.02 already exceeds the limit of 0.01.
      const float g = r * r + previous_r * previous_r - 2.0f * r * previous_r * std::fabs(dot(b, previous_b));
      if (g > 0.0f) rim += std::sqrt(g);
      flagged = rim > rim_share * length;
    }
    if (!flagged) {
      const vec3 e2 = point3_at(path, k) - point3_at(path, k - 1);
      const vec3 f2 = point3_at(path, k + 1) - point3_at(path, k - 1);
      const float ff = dot(f2, f2);
      if (ff > 0.0f) {
        const float ef = dot(e2, f2);
        // Squared distance of point k from the line through its neighbours, by Pythagoras: e2 =
        // (1, 1, 0) and f2 = (2, 0, 0) give 2 - 4 / 4 = 1. Rounding can make it slightly negative,
        // hence the test before the root.
        const float d2 = dot(e2, e2) - ef * ef / ff;
        flagged = d2 > 0.0f && std::sqrt(d2) > chord_share * r;
      }
    }
    if (flagged) {
      turned = rim = walked = 0.0;
      marks.push_back(static_cast<int32_t>(k));
    }
  }
  marks.push_back(static_cast<int32_t>(n));
  return marks;
}

void merge_pipe_break_parameters(std::vector<float>& values, std::span<const int32_t> marks,
                                 std::span<const float> path, float length) {
  const int64_t n = static_cast<int64_t>(path.size() / 3);
  double s = 0.0;
  int64_t at = 1;
  // s and at persist between calls, so each segment is added once; this works only because
  // merge_marks asks for increasing k.
  merge_marks(values, marks, n, pipe_merge_tolerance, [&](int64_t k) {
    for (; at < k; ++at) s += norm(point3_at(path, at + 1) - point3_at(path, at));
    return length > 0.0f ? static_cast<float>(s / length) : 0.0f;
  });
}

std::vector<int32_t> mark_curve_breaks_2d(const curve_traversal& c, float length_limit, float cosine_limit) {
  const int64_t n = c.size();
  std::vector<int32_t> marks{1};
  double walked = 0.0;
  bool has_reference = false;
  float rx = 0.0f, rz = 0.0f;
  for (int64_t k = 2; k <= n - 1; ++k) {
    const float ex = c.at(k).x - c.at(k - 1).x, ez = c.at(k).z - c.at(k - 1).z;
    if (!(ex * ex + ez * ez > 0.0f)) continue;
    const float l = std::sqrt(ex * ex + ez * ez);
    walked += l;
    // The turn is measured from this one direction and not summed. With a cosine limit of 0.9995,
    // about 1.8 degrees, a bend of 1 degree per point is marked at every second point.
    if (!has_reference) {
      rx = ex / l, rz = ez / l;
      has_reference = true;
    }
    bool flagged = walked >= length_limit;
    if (!flagged) {
      const float fx = c.at(k + 1).x - c.at(k).x, fz = c.at(k + 1).z - c.at(k).z;
      const float lf = std::sqrt(fx * fx + fz * fz);
      flagged = lf > 0.0f && rx * (fx / lf) + rz * (fz / lf) <= cosine_limit;
    }
    if (flagged) {
      has_reference = false;
      walked = 0.0;
      marks.push_back(static_cast<int32_t>(k));
    }
  }
  // A single point is already in the list as mark 1 and must not appear twice.
  if (n >= 2) marks.push_back(static_cast<int32_t>(n));
  return marks;
}

void merge_curve_break_parameters_2d(std::vector<float>& values, std::span<const int32_t> marks,
                                     const curve_traversal& c, float length) {
  double s = 0.0;
  int64_t at = 1;
  merge_marks(values, marks, c.size(), curve_merge_tolerance, [&](int64_t k) {
    for (; at < k; ++at) s += distance_2d(c.at(at), c.at(at + 1));
    return length > 0.0f ? static_cast<float>(s / length) : 0.0f;
  });
}

point_2d point_at_arc_length_2d(const curve_traversal& c, float x, float snap) {
  const int64_t n = c.size();
  if (n == 0) return {};
  if (x <= 0.0f) return c.at(1);
  double s = 0.0;  // the walk in double, so that a far point is placed true
  for (int64_t j = 2; j <= n; ++j) {
    const float l = distance_2d(c.at(j - 1), c.at(j));
    // d is how far the segment's end lies beyond x. With vertices at 0, 10 and 20 and snap 0.1, x
    // = 9.95 and x = 10.05 both give the vertex at 10, while x = 12 passes it and blends the last
    // segment with w = 0.2.
    const double d = s + l - x;
    if (d <= -snap) {
      s += l;
      continue;
    }
    if (d < snap || !(l > 0.0f)) return c.at(j);
    const auto w = static_cast<float>((x - s) / l);
    const point_2d& a = c.at(j - 1);
    const point_2d& b = c.at(j);
    return {(1.0f - w) * a.x + w * b.x, (1.0f - w) * a.z + w * b.z};
  }
  return c.at(n);
}

float max_curve_separation_2d(const curve_traversal& a, float la, const curve_traversal& b, float lb,
                              std::span<const float> values, float snap_a, float snap_b) {
  float largest = 0.0f;
  // The curves are compared only at these values, so a wider gap between two of them goes
  // unnoticed.
  for (const float v : values) {
    const point_2d pa = point_at_arc_length_2d(a, la * v, snap_a);
    const point_2d pb = point_at_arc_length_2d(b, lb * v, snap_b);
    largest = std::max(largest, distance_2d(pa, pb));
  }
  return largest;
}

}  // namespace hf::geometry
