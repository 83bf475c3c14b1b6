// The local origin of a search or an iteration near a surface or an edge
// that lies far from the origin of coordinates.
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

}  // namespace hf::geometry
