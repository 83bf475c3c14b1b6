// The Coons patch of four boundary polylines, used by the blended surfaces.
#include "geometry/surfaces/boundary_grid.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/surfaces/surface_records.h"
#include "run/utilities/polyline_geometry.h"

namespace hf::geometry {
namespace {

using p3 = std::array<float, 3>;

p3 vertex(std::span<const float> c, int64_t k) {  // k from 1
  const std::size_t i = static_cast<std::size_t>(3 * (k - 1));
  return {c[i], c[i + 1], c[i + 2]};
}

float segment_length(std::span<const float> c, int64_t k) {  // from point k - 1 to k
  const p3 a = vertex(c, k - 1), b = vertex(c, k);
  const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The fractions of node k (from 1) of n along two opposite sides a and b of
// lengths la, lb: running sums of their segments, the side that has run out
// taking the other's fraction.
struct side_fractions {
  // Lengths passed so far on each side. They carry over between calls, so one object serves one
  // line of nodes, with k going 1, 2 .. n in order.
  float sa = 0.0f, sb = 0.0f;
  void next(std::span<const float> a, float la, std::span<const float> b, float lb, int64_t k, int64_t n, float& fa,
            float& fb) {
    // Node 1 has no segment before it. Testing it first also keeps n = 1 away from the division by
    // n - 1.
    if (k == 1) {
      fa = fb = 0.0f;
      return;
    }
    sa += segment_length(a, k);
    sb += segment_length(b, k);
    // Set outright, so that rounding in the sums cannot move the last node off the corner.
    if (k == n) {
      fa = fb = 1.0f;
      return;
    }
    const float even = static_cast<float>(k - 1) / static_cast<float>(n - 1);
    // A side collapsed to a point counts as run out from the start: la = 4, lb = 0 and sa = 1 give
    // 0.25 for both. With both lengths 0 the nodes are spread evenly, node 2 of 5 at 0.25.
    if (sa < la && sb < lb) {
      fa = sa / la, fb = sb / lb;
    } else if (sa < la) {
      fa = fb = sa / la;
    } else {
      fa = fb = lb > 0.0f ? sb / lb : even;
    }
  }
};

}  // namespace

std::array<float, 3> interpolate_polyline_at(std::span<const float> polyline, std::span<const float> parameters,
                                             float t) {
  const int64_t count = static_cast<int64_t>(std::min(polyline.size() / 3, parameters.size()));
  // One point is returned whatever t is; no points give the origin.
  if (count <= 1) return count == 1 ? vertex(polyline, 1) : p3{};
  int64_t low = 1, high = count;
  const auto T = [&parameters](int64_t k) { return parameters[static_cast<std::size_t>(k - 1)]; };
  while (high - low > 1) {
    const int64_t mid = (low + high) / 2;
    // The test is strict, so a t equal to an inner parameter falls in the segment ending there:
    // parameters 0, 0.25, 1 and t = 0.25 end with low = 1, high = 2 and s = 1. A t outside the
    // table uses the first or last segment.
    if (t > T(mid)) low = mid;
    else high = mid;
  }
  const float a = t - T(low), h = T(high) - T(low);
  // For a repeated point a and h can both be 0; the test then fails and nothing is divided. Both
  // ends are the same point, so t serves as well as any s.
  const float s = a * relative_zero_guard < h ? a / h : t;
  const p3 p = vertex(polyline, low), q = vertex(polyline, high);
  return {(1.0f - s) * p[0] + s * q[0], (1.0f - s) * p[1] + s * q[1], (1.0f - s) * p[2] + s * q[2]};
}

std::array<float, 6> coons_grid_from_boundaries(std::span<const float> c1, std::span<const float> c2,
                                                std::span<const float> c3, std::span<const float> c4, int32_t n1,
                                                int32_t n2, const surface_transformation& map,
                                                surface_grid_points& grid) {
  std::array<float, 6> box{undefined_value, -undefined_value, undefined_value,
                           -undefined_value, undefined_value, -undefined_value};
  grid.resize(n1, n2);
  std::vector<float> t1(static_cast<std::size_t>(n1)), t2(static_cast<std::size_t>(n2)),
      t3(static_cast<std::size_t>(n1)), t4(static_cast<std::size_t>(n2));
  const float l1 = run::chord_length_parameters(c1, t1), l2 = run::chord_length_parameters(c2, t2);
  const float l3 = run::chord_length_parameters(c3, t3), l4 = run::chord_length_parameters(c4, t4);
  const p3 a1 = vertex(c1, 1), b1 = vertex(c1, n1), a3 = vertex(c3, 1), b3 = vertex(c3, n1);
  side_fractions along_v;
  for (int64_t j = 1; j <= n2; ++j) {
    float f2 = 0.0f, f4 = 0.0f;
    along_v.next(c2, l2, c4, l4, j, n2, f2, f4);
    const p3 q2 = interpolate_polyline_at(c2, t2, f2), q4 = interpolate_polyline_at(c4, t4, f4);
    // Restarted on every row because its sums run along i, while along_v has to last through the
    // whole j loop.
    side_fractions along_u;
    for (int64_t i = 1; i <= n1; ++i) {
      float f1 = 0.0f, f3 = 0.0f;
      along_u.next(c1, l1, c3, l3, i, n1, f1, f3);
      const p3 q1 = interpolate_polyline_at(c1, t1, f1), q3 = interpolate_polyline_at(c3, t3, f3);
      const float d = 1.0f - (f3 - f1) * (f4 - f2);
      const float s = (f1 + f2 * (f3 - f1)) / d;
      const float t = (f2 + f1 * (f4 - f2)) / d;
      p3 p{};
      for (std::size_t c = 0; c < 3; ++c) {
        // The line from q4 to q2, corrected by how far c1 and c3 stray from the chords between
        // their own corners. On row j = 1, t is 0 and, if the corners match, q4 and q2 equal a1
        // and b1, so p reduces to q1.
        p[c] = s * q2[c] + (1.0f - s) * q4[c] - (1.0f - t) * ((1.0f - s) * a1[c] + s * b1[c] - q1[c]) -
               t * ((1.0f - s) * a3[c] + s * b3[c] - q3[c]);
      }
      const p3 placed = transform_point(map, p);
      const std::size_t k = static_cast<std::size_t>((j - 1) * n1 + (i - 1));
      grid.x[k] = placed[0], grid.y[k] = placed[1], grid.z[k] = placed[2];
      for (std::size_t c = 0; c < 3; ++c) {
        box[2 * c] = std::min(box[2 * c], placed[c]);
        box[2 * c + 1] = std::max(box[2 * c + 1], placed[c]);
      }
    }
  }
  return box;
}

}  // namespace hf::geometry
