// Angles between a direction and the corner normals of a face, and the
// angle curve read at them.
#include "graphics/attributes/corner_values_by_angle.h"

#include <algorithm>
#include <cmath>

namespace hf::graphics {

// Gives each corner of a four-node face a value read from a curve at the angle between a direction
// and the normal at that corner. The corner positions are all resolved first, because each normal
// also needs both neighbours; the angle and then the curve value follow corner by corner. The
// order of the three points does not choose the side of the normal, which is turned away from the
// origin, unless their plane passes through the origin.
run::vector3 plane_normal_from_points(const run::vector3& p1, const run::vector3& p2, const run::vector3& p3) {
  const run::vector3 a{p3[0] - p2[0], p3[1] - p2[1], p3[2] - p2[2]};
  const run::vector3 b{p1[0] - p2[0], p1[1] - p2[1], p1[2] - p2[2]};
  run::vector3 n = run::unit_normal(a, b);
  // Squared distances of p2 + n and p2 - n from the origin. For p2 = (0, 0, 2) and n = (0, 0, -1)
  // they are 1 and 9, so n is reversed.
  float plus = 0, minus = 0;
  for (int i = 0; i < 3; ++i) {
    plus += (p2[i] + n[i]) * (p2[i] + n[i]);
    minus += (p2[i] - n[i]) * (p2[i] - n[i]);
  }
  if (minus > plus) n = {-n[0], -n[1], -n[2]};
  return n;
}

float corner_angle_to_direction(const run::vector3& d, const run::vector3& p1, const run::vector3& p2,
                                const run::vector3& p3) {
  const run::vector3 n = plane_normal_from_points(p1, p2, p3);
  // Rounding can push the cosine just past 1, where acos would return NaN. Collinear points give a
  // zero normal and so 90 degrees.
  const float c = std::clamp(n[0] * d[0] + n[1] * d[1] + n[2] * d[2], -1.0f, 1.0f);
  return std::acos(c) * 57.29578f;
}

float angle_curve_value(float angle, int32_t n, int32_t position, std::span<const float> points) {
  if (n < 1 || position < 1) return 0.0f;
  const auto first = static_cast<std::size_t>(position - 1);
  // Position 5 with 3 pairs needs words 5 to 10, so points must hold at least 10.
  if (first + 2 * static_cast<std::size_t>(n) > points.size()) return 0.0f;
  auto a = [&](int32_t i) { return points[first + 2 * static_cast<std::size_t>(i)]; };
  auto v = [&](int32_t i) { return points[first + 2 * static_cast<std::size_t>(i) + 1]; };
  // The negated test also sends a NaN angle to the first value. A curve of one pair ends here or
  // on the next line, so the search below has at least two pairs.
  if (!(angle > a(0))) return v(0);
  if (!(angle < a(n - 1))) return v(n - 1);
  int32_t i = 0;
  while (i + 2 < n && !(angle <= a(i + 1))) ++i;
  const float span = a(i + 1) - a(i);
  if (!(span > 0.0f)) return v(i + 1);
  // For pairs (0, 10) and (90, 40), an angle of 30 gives (60 * 10 + 30 * 40) / 90 = 20.
  return ((a(i + 1) - angle) * v(i) + (angle - a(i)) * v(i + 1)) / span;
}

std::array<float, 4> corner_values_by_angle(const angle_curve_tables& t, const std::array<int32_t, 4>& corners,
                                            int32_t curve, const run::vector3& d) {
  std::array<float, 4> w{};
  const auto node_count = static_cast<int32_t>(std::min({t.x.size(), t.y.size(), t.z.size(), t.merged.size()}));
  std::array<run::vector3, 4> p{};
  std::array<bool, 4> placed{};
  for (std::size_t k = 0; k < 4; ++k) {
    const int32_t c = corners[k];
    if (c < 1 || c > node_count) continue;
    const int32_t m = t.merged[static_cast<std::size_t>(c - 1)];
    // The lowest node of the merged number, searched upwards from m; the
    // corner itself when the numbering does not lead there.
    int32_t i = c;
    // Starting at m relies on no node below m having merged number m. With merged numbers 1, 2, 1,
    // corner 3 has m = 1 and takes node 1.
    for (int32_t j = std::max(m, 1); j < c; ++j) {
      if (t.merged[static_cast<std::size_t>(j - 1)] == m) {
        i = j;
        break;
      }
    }
    const auto s = static_cast<std::size_t>(i - 1);
    p[k] = {t.x[s], t.y[s], t.z[s]};
    placed[k] = true;
  }
  if (curve < 1 || 2 * static_cast<std::size_t>(curve) > t.headers.size()) return w;
  // Curve 3 has its point count at index 4 and its position at index 5.
  const int32_t n = t.headers[2 * static_cast<std::size_t>(curve) - 2];
  const int32_t position = t.headers[2 * static_cast<std::size_t>(curve) - 1];
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t before = (k + 3) % 4, after = (k + 1) % 4;
    // A missing corner also zeroes its two neighbours: without corner 2, only corner 0 keeps a
    // value.
    if (!placed[before] || !placed[k] || !placed[after]) continue;
    w[k] = angle_curve_value(corner_angle_to_direction(d, p[before], p[k], p[after]), n, position, t.points);
  }
  return w;
}

}  // namespace hf::graphics
