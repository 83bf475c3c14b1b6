// Model-space polylines of IGES curves: a single curve or a composite is
// sampled at its breakpoints (a composite with offset samples at each
// member's ends), the spans next to badly approximated samples are halved
// until every chord follows the curve within a tolerance relative to its
// size, and the corners where members meet are repaired. Also the extent of
// an IGES curve under a transformation, with its polyline.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "geometry/nurbs/iges_entity_access.h"

namespace hf::geometry {

using point3d = std::array<double, 3>;

// 1, 2 or 3 when the first, second or third segment of A-B-C-D has zero
// length; 4 for a hairpin (the path runs on, doubles back and runs on); else 0.
int32_t detect_polyline_fold(const point3d& a, const point3d& b, const point3d& c, const point3d& d);

// The midpoint of the shortest segment between line A-B and line C-D; false
// (q untouched) when A = B, C = D or the lines are parallel.
bool line_frame_double(const point3d& a, const point3d& b, const point3d& c, const point3d& d, point3d& q);

// Sample codes of the refinement.
enum class sample_code : int32_t {
  vertex = 1,    // kept, not refined further
  refined = 2,   // refined in this pass; becomes a vertex at the next
  dropped = 3,
  inserted = 4,  // waiting for its chord test
  refine = 5,    // kept; its two neighbouring spans are to be halved
};

// A box of single-precision bounds, empty at 3.16e18 .. -3.16e18.
struct real_box {
  std::array<float, 3> lo{3.16e18f, 3.16e18f, 3.16e18f}, hi{-3.16e18f, -3.16e18f, -3.16e18f};
  void widen(const point3d& p) {
    for (std::size_t c = 0; c < 3; ++c) {
      const float v = static_cast<float>(p[c]);
      if (v < lo[c]) lo[c] = v;
      if (v > hi[c]) hi[c] = v;
    }
  }
  double diagonal() const;
};

// The polyline of IGES curve n (selected by the caller) under rotation r
// (row by row) and translation t, with chord factor f; box widened by every
// evaluated point. x, y, z receive the kept points.
void sample_iges_curve_polyline(const iges_evaluation_context& ctx, int32_t n, const std::array<float, 9>& r,
                                const std::array<float, 3>& t, float f, std::vector<float>& x, std::vector<float>& y,
                                std::vector<float>& z, real_box& box);

// The points and box of IGES curve n of the given type under rotation r (row
// by row) and translation t: curved types through the polyline, copious data
// its own points, a line its two end points; another type leaves the box
// empty and no points. The status is 0.
int32_t iges_curve_extent(const iges_evaluation_context& ctx, int32_t n, int32_t type, const std::array<float, 9>& r,
                          const std::array<float, 3>& t, std::vector<float>& x, std::vector<float>& y,
                          std::vector<float>& z, real_box& box);

}  // namespace hf::geometry
