// Depth fills of concave quadrilaterals, whose bilinear surface folds over:
// each row is split at the fold into spans, one per sheet, bounded by edges
// and fold points, and the depth test resolves where the sheets overlap.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/hidden/quad_fill_family.h"

namespace hf::graphics {

// The fold of the bilinear map of a prepared quadrilateral: the line
// v = m u + q on which its Jacobian vanishes and y = a u^2 + b u + c along it.
struct fold_line {
  float m = 0, q = 0, a = 0, b = 0, c = 0;
};

// False when the fold line is degenerate (the quadrilateral is not filled).
bool find_fold_line(const quad_corners& q, fold_line& fold);

// Where row t meets the fold: count 2 with the two points (value the
// bilinear quantity of corner values f, ordered value[0] <= value[1]), 0 with
// none, -1 when a root lies so far out that the fill must stop.
struct fold_crossing {
  std::array<float, 2> value{}, u{}, v{};
  int32_t count = 0;
};
fold_crossing solve_fold_crossing(const std::array<float, 4>& f, float t, const fold_line& fold);

// The three concave fills of the dispatch, over the prepared quadrilateral;
// b takes the case 1 to 4, c writes no depth above depth_limit.
void fill_concave_quad_a(display_raster& d, const quad_fill_setup& f);
void fill_concave_quad_b(display_raster& d, const quad_fill_setup& f, int32_t fill_case);
void fill_concave_quad_c(display_raster& d, const quad_fill_setup& f, int32_t depth_limit);

}  // namespace hf::graphics
