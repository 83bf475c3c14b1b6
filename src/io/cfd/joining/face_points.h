// The points of a block face as a grid file writes them, read one way for
// both writers' checks of what a reader makes of the face.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "io/cfd/joining/block_layout.h"
#include "io/cfd/joining/face_corner_glue.h"
#include "io/cfd/joining/face_splitting.h"

namespace hf::io {

// The points of a face of na x nb vertices, the first varying direction (of
// i, j, k) fastest.
struct face_points {
  int32_t na = 0, nb = 0;
  std::vector<std::array<float, 3>> points;

  // Which of the points are one as a file of `significant_digits` digits
  // holds them (coinciding_point_ids).
  [[nodiscard]] face_point_grid as_printed(int significant_digits) const {
    return {na, nb, coinciding_point_ids(points, significant_digits)};
  }
};

// The points of face r of a block of size s, point(v) giving the point the
// file writes for the block's vertex v (block_size::vertex, from 0); none
// when r is no face. r must lie in the block.
template <class PointOfVertex>
[[nodiscard]] std::optional<face_points> read_face_points(const block_size& s, const face_range& r,
                                                          PointOfVertex point) {
  int fixed = 0, a = 0, b = 0;
  if (!face_axes(r, fixed, a, b)) return std::nullopt;
  face_points f;
  f.na = r.high(a) - r.low(a) + 1;
  f.nb = r.high(b) - r.low(b) + 1;
  f.points.reserve(static_cast<std::size_t>(int64_t{f.na} * f.nb));
  std::array<int32_t, 3> ijk{};
  ijk[static_cast<std::size_t>(fixed)] = r.low(fixed);
  for (int32_t q = 0; q < f.nb; ++q) {
    for (int32_t p = 0; p < f.na; ++p) {
      ijk[static_cast<std::size_t>(a)] = r.low(a) + p;
      ijk[static_cast<std::size_t>(b)] = r.low(b) + q;
      f.points.push_back(point(s.vertex(ijk[0], ijk[1], ijk[2])));
    }
  }
  return f;
}

}  // namespace hf::io
