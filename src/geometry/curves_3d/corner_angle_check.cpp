// The corner check of ckl over the polylines of the 2D curve store.
#include "geometry/curves_3d/corner_angle_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::geometry {

// Carries one unit direction along the polyline and compares it with that of the next non-zero
// segment by a dot product. The cosine falls as the turn grows, so a cos_limit of 0.5 flags turns
// of 60 degrees or more.
void check_polyline_angles(run::command_io& io, std::span<const point_2d> points, int32_t curve, float cos_limit,
                           float degrees_to_radians) {
  const std::size_t m = points.size();
  if (m < 3) return;
  // The first direction: the first segment of non-zero length.
  std::size_t k = 0;
  float dx = 0, dz = 0;
  for (; k + 1 < m; ++k) {
    const float vx = points[k + 1].x - points[k].x, vz = points[k + 1].z - points[k].z;
    const float l2 = vx * vx + vz * vz;
    if (l2 != 0.0f) {
      const float l = std::sqrt(l2);
      dx = vx / l;
      dz = vz / l;
      break;
    }
  }
  // When all points coincide, k has stopped at m - 1, so this loop does not run and the zero
  // direction is never used.
  for (std::size_t j = k + 1; j + 1 < m; ++j) {
    const float vx = points[j + 1].x - points[j].x, vz = points[j + 1].z - points[j].z;
    const float l2 = vx * vx + vz * vz;
    if (l2 == 0.0f) continue;
    const float l = std::sqrt(l2);
    const float ex = vx / l, ez = vz / l;
    // Rounding can carry the dot product of two unit vectors just past 1, where acos would give
    // NaN.
    const float c = std::max(-1.0f, std::min(1.0f, dx * ex + dz * ez));
    if (c <= cos_limit) {
      std::array<char, 16> angle{};
      std::snprintf(angle.data(), angle.size(), "%7.2f", double(std::acos(c) / degrees_to_radians));
      // j counts from 0 and nodes from 1. Among coincident points the last one is named, since j
      // starts the non-zero segment.
      run::write_message(io, " warning - curve " + run::format_integer(curve, 6) + " at node " +
                                 run::format_integer(int64_t(j + 1), 6) + " has an angle of " + angle.data() +
                                 " degrees");
    }
    // Moves on after a warning too, so each corner is measured against its own incoming segment.
    dx = ex;
    dz = ez;
  }
}

void check_2d_curve_angles(run::command_io& io, run::work_space& ws, curve_2d_state& st, int32_t first,
                           int32_t last, float cos_limit, float degrees_to_radians) {
  const curve_2d_store store(ws, st);
  for (int32_t n = first; n <= last; ++n) {
    if (store.point_count(n) < 3) continue;
    const std::vector<point_2d> points = store.points(n);
    check_polyline_angles(io, points, n, cos_limit, degrees_to_radians);
  }
}

}  // namespace hf::geometry
