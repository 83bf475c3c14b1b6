// Crossings of two 2D polylines and whole-curve transforms. The crossing
// search buckets the second curve's segments on a grid so that each segment
// of the first curve meets only the segments whose boxes can touch it.
#include "geometry/curves_2d/curve_intersection.h"

#include <algorithm>
#include <cmath>

#include "geometry/curves_2d/arc_sampling.h"
#include "geometry/services/polyline_services.h"

namespace hf::geometry {
namespace {

struct box {
  float x0, z0, x1, z1;
};

// The box of segment k (from 1: points k-1 and k, from 0) widened by the
// parameter tolerance and a margin for rounding, so that every crossing the
// tolerant test can accept lies inside it.
box segment_box(std::span<const point_2d> p, std::size_t k) {
  const point_2d& a = p[k - 1];
  const point_2d& b = p[k];
  const float dx = std::fabs(b.x - a.x), dz = std::fabs(b.z - a.z);
  const float slack = 2 * segment_crossing_tolerance * (dx + dz) +
                      1.0e-5f * (std::fabs(a.x) + std::fabs(a.z) + std::fabs(b.x) + std::fabs(b.z)) + 1.0e-30f;
  return {std::min(a.x, b.x) - slack, std::min(a.z, b.z) - slack, std::max(a.x, b.x) + slack,
          std::max(a.z, b.z) + slack};
}

bool overlap(const box& p, const box& q) { return p.x0 <= q.x1 && q.x0 <= p.x1 && p.z0 <= q.z1 && q.z0 <= p.z1; }

// Tests one pair and counts it as the double loop does.
void test_pair(std::span<const point_2d> a, std::span<const point_2d> b, std::size_t i, std::size_t j,
               curve_crossing& r) {
  float x = 0, z = 0;
  if (!find_segment_crossing(a[i - 1].x, a[i].x, b[j - 1].x, b[j].x, a[i - 1].z, a[i].z, b[j - 1].z, b[j].z,
                             segment_crossing_tolerance, x, z)) {
    return;
  }
  const bool repeats_a = i > 1 && x == a[i - 1].x && z == a[i - 1].z;
  const bool repeats_b = j > 1 && x == b[j - 1].x && z == b[j - 1].z;
  // A repeat that no earlier pair found (the segment before it was parallel
  // or of zero length) is still the crossing found: it is kept until a
  // counted one replaces it.
  if (!r.found || (r.count == 0 && !(repeats_a || repeats_b))) r.at = {x, z};
  r.found = true;
  if (!(repeats_a || repeats_b)) r.count += 1;
}

}  // namespace

curve_crossing intersect_2d_curves_by_double_loop(std::span<const point_2d> a, std::span<const point_2d> b) {
  curve_crossing r;
  for (std::size_t i = 1; i < a.size(); ++i)
    for (std::size_t j = 1; j < b.size(); ++j) test_pair(a, b, i, j, r);
  return r;
}

curve_crossing intersect_2d_curves(std::span<const point_2d> a, std::span<const point_2d> b) {
  curve_crossing r;
  if (a.size() < 2 || b.size() < 2) return r;
  // The grid needs finite coordinates; anything else takes the double loop.
  const auto finite = [](const point_2d& p) { return std::isfinite(p.x) && std::isfinite(p.z); };
  if (!std::all_of(a.begin(), a.end(), finite) || !std::all_of(b.begin(), b.end(), finite))
    return intersect_2d_curves_by_double_loop(a, b);
  const std::size_t m = b.size() - 1;
  std::vector<box> boxes(m + 1);
  box all{3.0e38f, 3.0e38f, -3.0e38f, -3.0e38f};
  for (std::size_t j = 1; j <= m; ++j) {
    boxes[j] = segment_box(b, j);
    all = {std::min(all.x0, boxes[j].x0), std::min(all.z0, boxes[j].z0), std::max(all.x1, boxes[j].x1),
           std::max(all.z1, boxes[j].z1)};
  }
  if (!std::isfinite(all.x0) || !std::isfinite(all.z0) || !std::isfinite(all.x1) || !std::isfinite(all.z1))
    return intersect_2d_curves_by_double_loop(a, b);
  // A grid of about one cell per segment of b.
  const int cells_per_side = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(m))), 1, 2048);
  const double width = std::max(static_cast<double>(all.x1) - all.x0, 1.0e-30);
  const double height = std::max(static_cast<double>(all.z1) - all.z0, 1.0e-30);
  // Clamped before the conversion: a box of a may reach past the grid.
  const auto cell = [cells_per_side](double offset, double extent) {
    return static_cast<int>(std::clamp(offset / extent * cells_per_side, 0.0, cells_per_side - 1.0));
  };
  const auto cell_x = [&](float x) { return cell(static_cast<double>(x) - all.x0, width); };
  const auto cell_z = [&](float z) { return cell(static_cast<double>(z) - all.z0, height); };
  const std::size_t cell_count = static_cast<std::size_t>(cells_per_side) * static_cast<std::size_t>(cells_per_side);
  std::vector<std::vector<uint32_t>> cells(cell_count);
  for (std::size_t j = 1; j <= m; ++j) {
    for (int cz = cell_z(boxes[j].z0); cz <= cell_z(boxes[j].z1); ++cz)
      for (int cx = cell_x(boxes[j].x0); cx <= cell_x(boxes[j].x1); ++cx)
        cells[static_cast<std::size_t>(cz) * static_cast<std::size_t>(cells_per_side) + static_cast<std::size_t>(cx)]
            .push_back(static_cast<uint32_t>(j));
  }
  std::vector<uint32_t> candidates;
  std::vector<uint32_t> seen(m + 1, 0);
  for (std::size_t i = 1; i < a.size(); ++i) {
    const box ai = segment_box(a, i);
    if (!overlap(ai, all)) continue;
    candidates.clear();
    for (int cz = cell_z(ai.z0); cz <= cell_z(ai.z1); ++cz)
      for (int cx = cell_x(ai.x0); cx <= cell_x(ai.x1); ++cx)
        for (uint32_t j : cells[static_cast<std::size_t>(cz) * static_cast<std::size_t>(cells_per_side) +
                                static_cast<std::size_t>(cx)]) {
          if (seen[j] == i) continue;
          seen[j] = static_cast<uint32_t>(i);
          if (overlap(ai, boxes[j])) candidates.push_back(j);
        }
    std::sort(candidates.begin(), candidates.end());
    for (uint32_t j : candidates) test_pair(a, b, i, j, r);
  }
  return r;
}

void rotate_points(std::span<point_2d> points, float angle_degrees) {
  const float theta = angle_degrees * degrees_to_radians_factor();
  const float c = std::cos(theta), s = std::sin(theta);
  for (point_2d& p : points) p = {p.x * c - p.z * s, p.x * s + p.z * c};
}

void scale_points(std::span<point_2d> points, float fx, float fz) {
  for (point_2d& p : points) p = {fx * p.x, fz * p.z};
}

void translate_points(std::span<point_2d> points, float dx, float dz) {
  for (point_2d& p : points) p = {p.x + dx, p.z + dz};
}

}  // namespace hf::geometry
