// The local origin of a search or an iteration near a surface or an edge
// that lies far from the origin of coordinates, and the local frame of a
// stored-surface search, also scaled for surfaces far from unit size.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace hf::geometry {

// Far from the origin of coordinates, tolerances, slacks and margins that
// scale with the coordinates' size exceed the detail of the geometry; about
// the centre of its box they scale with its extent. An axis moves only where
// the box lies farther from 0 than far_sizes times its largest extent: there
// every point near the box is within a factor of two of the centre, so that
// its local coordinate is exact. On the other axes the origin is 0 and every
// coordinate keeps its bits, and a box near the origin leaves all of them.
class local_origin {
 public:
  using point = std::array<float, 3>;
  static constexpr float far_sizes = 16.0f;
  local_origin() = default;
  local_origin(const point& low, const point& high) {
    float extent = 0.0f;
    for (std::size_t k = 0; k < 3; ++k) extent = std::max(extent, high[k] - low[k]);
    if (!(extent > 0.0f) || !std::isfinite(extent)) return;
    for (std::size_t k = 0; k < 3; ++k) {
      const float nearest = low[k] > 0.0f ? low[k] : (high[k] < 0.0f ? -high[k] : 0.0f);
      if (!(nearest > far_sizes * extent) || !std::isfinite(nearest)) continue;
      o_[k] = 0.5f * low[k] + 0.5f * high[k];
      moved_ = true;
    }
  }
  [[nodiscard]] bool moved() const { return moved_; }
  [[nodiscard]] const point& origin() const { return o_; }
  [[nodiscard]] point local(const point& x) const {
    if (!moved_) return x;
    return {x[0] - o_[0], x[1] - o_[1], x[2] - o_[2]};
  }
  // Back to absolute coordinates; the axes that did not move are left as
  // they are (the sign of a zero too).
  [[nodiscard]] point global(const point& x) const {
    if (!moved_) return x;
    point g = x;
    for (std::size_t k = 0; k < 3; ++k) {
      if (o_[k] != 0.0f) g[k] += o_[k];
    }
    return g;
  }

 private:
  point o_{};
  bool moved_ = false;
};

// The coordinates a stored-surface search works in: about the local origin
// of the surface's box, and, for a box whose extent lies outside 2^-20 to
// 2^20, times the power of two that brings the extent into [1, 2). Squared
// distances, the no-limit value's comparisons and the absolute floors of the
// kernels then meet the sizes they have near unit size, so that a surface of
// side 1e-9 or 1e10 is searched as its unit-size copy is. A power of two
// changes no bit but the exponent, so lengths scale back exactly; boxes of
// 2^-20 to 2^20 keep the factor 1 and every bit.
class local_frame {
 public:
  using point = local_origin::point;
  static constexpr float least_unit_extent = 0x1p-20f, beyond_unit_extent = 0x1p20f;
  static constexpr float farthest_local_offset = 0x1p62f;
  local_frame() = default;
  local_frame(const point& low, const point& high) : origin_(low, high) {
    float extent = 0.0f;
    for (std::size_t k = 0; k < 3; ++k) extent = std::max(extent, high[k] - low[k]);
    if (!(extent > 0.0f) || !std::isfinite(extent)) return;
    if (extent >= least_unit_extent && extent < beyond_unit_extent) return;
    const int e = std::ilogb(extent);
    scale_ = std::ldexp(1.0f, -e);
    unscale_ = std::ldexp(1.0f, e);
  }
  // As above for a search from point p, with the scale lowered, where p
  // would lie more than 2^62 local units off the origin, until it does not:
  // every squared distance from p then stays a finite real (a point 1 away
  // from a surface of side 1e-20 would else be 2^66 units away).
  local_frame(const point& low, const point& high, const point& p) : local_frame(low, high) {
    const point y = origin_.local(p);
    const float far = std::max({std::fabs(y[0]), std::fabs(y[1]), std::fabs(y[2])});
    if (!std::isfinite(far) || !(far * scale_ > farthest_local_offset)) return;
    const int e = std::ilogb(far) - (std::ilogb(farthest_local_offset) - 1);
    scale_ = std::ldexp(1.0f, -e);
    unscale_ = std::ldexp(1.0f, e);
  }
  [[nodiscard]] const local_origin& origin() const { return origin_; }
  [[nodiscard]] float scale() const { return scale_; }
  [[nodiscard]] point local(const point& x) const {
    point y = origin_.local(x);
    if (scale_ != 1.0f) {
      for (float& c : y) c *= scale_;
    }
    return y;
  }
  [[nodiscard]] point global(const point& x) const {
    if (scale_ == 1.0f) return origin_.global(x);
    return origin_.global({x[0] * unscale_, x[1] * unscale_, x[2] * unscale_});
  }
  // A length (a cell edge, a tolerance base, a reach) in local units.
  [[nodiscard]] float length(float l) const { return scale_ == 1.0f ? l : l * scale_; }
  [[nodiscard]] float global_length(float l) const { return scale_ == 1.0f ? l : l * unscale_; }

 private:
  local_origin origin_;
  float scale_ = 1.0f, unscale_ = 1.0f;
};

}  // namespace hf::geometry
