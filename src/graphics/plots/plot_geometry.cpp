// The small geometry of the x-y plots: segment crossings, points along a
// polyline and the node positions of a nodal density.
#include "graphics/plots/plot_geometry.h"

#include <algorithm>
#include <cmath>

namespace hf::graphics {

bool intersect_segments_2d(float x1, float x2, float x3, float x4, float y1, float y2, float y3, float y4,
                           int32_t& count, std::span<float> xs, std::span<float> ys, float tolerance) {
  // Solves for where the two lines meet: t runs along segment 1 and u along segment 2. From (0, 0)
  // to (2, 2) and from (0, 2) to (2, 0), det is 8, t and u are both 0.5, and the point is (1, 1).
  // Parallel or zero-length segments give a det near 0 and no crossing.
  const float det = (y2 - y1) * (x4 - x3) - (x2 - x1) * (y4 - y3);
  if (std::fabs(det) < 1.0e-20f) return false;
  const float t = ((y3 - y1) * (x4 - x3) - (x3 - x1) * (y4 - y3)) / det;
  const float u = ((x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1)) / det;
  const auto within = [tolerance](float v) { return v >= -tolerance && v <= 1.0f + tolerance; };
  if (!within(t) || !within(u)) return false;
  if (count < 0) count = 0;
  const auto k = static_cast<std::size_t>(count);
  if (k >= xs.size() || k >= ys.size()) return true;
  xs[k] = x1 + t * (x2 - x1);
  ys[k] = y1 + t * (y2 - y1);
  ++count;
  return true;
}

void point_at_arc_length(float& x, float& y, float length, std::span<const float> points) {
  const std::size_t n = points.size() / 2;
  if (n == 0) return;
  float sum = 0.0f;
  for (std::size_t k = 1; k < n; ++k) {
    const float ax = points[2 * k - 2], ay = points[2 * k - 1];
    const float bx = points[2 * k], by = points[2 * k + 1];
    const float d = std::hypot(bx - ax, by - ay);
    // Through (0, 0), (3, 4), (3, 10), length 7 passes the first segment (5), then r = 2 / 6 gives
    // (3, 6).
    if (sum + d >= length) {
      if (d <= 0.0f) break;
      const float r = (length - sum) / d;
      x = ax + r * (bx - ax);
      y = ay + r * (by - ay);
      return;
    }
    sum += d;
  }
  x = points[2 * n - 2];
  y = points[2 * n - 1];
}

std::vector<float> distribution_node_positions(std::span<const float> points, int32_t node_count) {
  const std::size_t n = points.size() / 2;
  std::vector<float> positions;
  if (n == 0 || node_count < 1) return positions;
  const auto s = [&](std::size_t k) { return points[2 * k]; };
  const auto d = [&](std::size_t k) { return points[2 * k + 1]; };
  float area = 0.0f;
  for (std::size_t k = 1; k < n; ++k) area += (d(k) + d(k - 1)) * (s(k) - s(k - 1)) * 0.5f;
  // The negated test also turns away an area that is not a number.
  if (!(area > 0.0f)) return positions;
  positions.reserve(static_cast<std::size_t>(node_count));
  // The nodes rise with i: the walk over the trapezoids goes on from where
  // the last node was found, so the whole pass is linear.
  std::size_t k = 1;
  float below = 0.0f;  // the area before segment k
  for (int32_t i = 1; i < node_count; ++i) {
    // Five nodes over an area of 8 want 0, 2, 4 and 6 here; the last is added after the loop. With
    // one node the loop does not run, so nothing is divided by 0.
    const float wanted = area * static_cast<float>(i - 1) / static_cast<float>(node_count - 1);
    float trapezoid = 0.0f;
    while (k < n) {
      trapezoid = (d(k) + d(k - 1)) * (s(k) - s(k - 1)) * 0.5f;
      if (below + trapezoid >= wanted) break;
      below += trapezoid;
      ++k;
    }
    // Rounding can leave the summed area just short of the wanted one.
    if (k >= n) {
      positions.push_back(s(n - 1));
      continue;
    }
    const float width = s(k) - s(k - 1);
    // The density is linear in the segment, so the area up to fraction u is a u^2 + b u, which
    // must equal c. With width 2 and densities 1 and 3, a and b are 2; c = 1.5 gives a root of 16
    // and u = 0.5.
    const float a = (d(k) - d(k - 1)) * width * 0.5f;
    const float b = d(k - 1) * width;
    const float c = wanted - below;
    float u = 0.0f;
    // A nearly constant density makes the equation linear, and dividing by 2a would blow up.
    if (std::fabs(a) <= 3.16e-18f * std::fabs(b) || a == 0.0f) {
      u = b != 0.0f ? c / b : 0.0f;
    } else {
      const float disc = std::max(b * b + 4.0f * a * c, 0.0f);
      const float r1 = (-b + std::sqrt(disc)) / (2.0f * a), r2 = (-b - std::sqrt(disc)) / (2.0f * a);
      u = r1 >= 0.0f && r1 <= 1.0f ? r1 : r2;
    }
    u = std::clamp(u, 0.0f, 1.0f);
    positions.push_back(u * s(k) + (1.0f - u) * s(k - 1));
  }
  positions.push_back(s(n - 1));
  return positions;
}

}  // namespace hf::graphics
