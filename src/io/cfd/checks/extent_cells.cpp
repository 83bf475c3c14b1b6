// The cells of the walk of find_unresolved_extents: each cell of a block
// judged once, at its first vertex, for the folds of the file's digits, for
// a thickness the file does not hold, and for corners the nodes hold inside
// out against the hand the file gives the block.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "io/cfd/checks/coordinate_resolution.h"
#include "io/cfd/checks/extent_walk.h"
#include "io/cfd/checks/written_folds.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::io {

using run::cross;
using run::dot;

// The cell whose first corner is vertex v (at ijk): for each index
// direction d, its thickness between its two d faces (the cell's volume
// over the area the mean edges of the other directions span) against the
// resolution along those faces' normal. The cell is counted thin once
// when it falls short across some d along which one of its edges is
// resolved: a cell whose edges across are all short (or of no length) is
// thin for them, and they tell it. Apart from that, it is counted folded
// when the file's digits turn one of its corners inside out.
void extent_walk::check_cell(plane_marks& f, printed_values& printed, int64_t v, const std::array<int64_t, 3>& ijk,
                             const std::array<int64_t, 3>& stride) {
  const auto held = [this](int64_t w) { return point(w); };
  const cell_corners corner = cell_at(held, v, stride);
  // The corners as the file writes them, where some vertex stands in for
  // another.
  cell_corners written_corner = corner;
  bool stood_in = false;
  if (!written_x_.empty()) {
    const auto written = [this](int64_t w) { return written_point(w); };
    written_corner = cell_at(written, v, stride);
    stood_in = written_corner != corner;
  }
  if (has_negative_corner(written_corner)) f.turned_corner = true;
  cell_shape shape;
  shape.edge = mean_edges(corner);
  for (std::size_t d = 0; d < 3; ++d) {
    shape.normal[d] = cross(shape.edge[(d + 1) % 3], shape.edge[(d + 2) % 3]);
    shape.area[d] = dot(shape.normal[d], shape.normal[d]);
    shape.largest_area_squared = std::max(shape.largest_area_squared, shape.area[d]);
  }
  shape.volume = std::fabs(dot(shape.edge[0], shape.normal[0]));
  check_folded_cell(f, printed, corner, written_corner, stood_in, ijk, shape);
  check_thin_cell(f, v, ijk, stride, corner, shape);
}

// Whether the file's digits fold the cell: most cells are too far from
// turning a corner for them to reach, the others judged by judge_fold.
void extent_walk::check_folded_cell(plane_marks& f, printed_values& printed, const cell_corners& corner,
                                    const cell_corners& written_corner, bool stood_in,
                                    const std::array<int64_t, 3>& ijk, const cell_shape& shape) {
  // Most cells are too far from turning a corner for the digits to reach:
  // each corner's edges lie within `deviation` of the mean edges (of at
  // most `mean_longest`), so each corner Jacobian lies within
  // (mean_longest + deviation)^3 - mean_longest^3 of the mean edges'
  // determinant, the signed volume. With the trilinear map
  // x0 + a r + b s + c t + p rs + q rt + w st + h rst, an i edge at (s, t)
  // is a + p s + q t + h st, which lies within (|p| + |q|) / 2 + 3 |h| / 4
  // of the mean of the four, and so on; a vector is at most the root of 3
  // times its largest component.
  bool may_fold = significant_digits_ > 0 && !is_axis_aligned(written_corner), may_fold_centred = may_fold;
  corner_spread spread;
  if (may_fold && !stood_in) {
    double mean_squared = 0;
    for (std::size_t d = 0; d < 3; ++d) mean_squared = std::max(mean_squared, dot(shape.edge[d], shape.edge[d]));
    // The twists p, q, w and h, each by its largest component.
    std::array<double, 4> twist{};
    for (std::size_t a = 0; a < 3; ++a) {
      const auto c = [&corner, a](std::size_t m) { return static_cast<double>(corner[m][a]); };
      const double p = (c(3) - c(2)) - (c(1) - c(0)), q = (c(5) - c(4)) - (c(1) - c(0));
      const double w = (c(6) - c(4)) - (c(2) - c(0));
      const double h = ((c(7) - c(6)) - (c(5) - c(4))) - ((c(3) - c(2)) - (c(1) - c(0)));
      twist = {std::max(twist[0], std::fabs(p)), std::max(twist[1], std::fabs(q)),
               std::max(twist[2], std::fabs(w)), std::max(twist[3], std::fabs(h))};
    }
    const double deviation =
        std::sqrt(3.0) * (std::max({twist[0] + twist[1], twist[0] + twist[2], twist[1] + twist[2]}) / 2 +
                          0.75 * twist[3]);
    const double mean_longest = std::sqrt(mean_squared);
    spread = {shape.volume - determinant_reach(mean_longest, deviation), mean_longest + deviation};
    may_fold = !(spread.least > determinant_reach(spread.longest, std::sqrt(3.0) * coarsest_));
    may_fold_centred =
        !(spread.least > determinant_reach(spread.longest, std::sqrt(3.0) * 2 * frame_.centred_reach));
    may_fold = may_fold || may_fold_centred;
  }
  // A folded cell is said by its least thickness, across its largest
  // faces; moving the model does not help it where the moved model's
  // digits fold it too.
  fold_judgement fold;
  if (may_fold) {
    fold_frame cell_frame = frame_;
    cell_frame.handedness = hand_of_block();
    fold = judge_fold(written_corner, cell_frame, printed, may_fold_centred, spread);
  }
  if (fold.folded_centred) ++f.folded_centred;
  // The move mends a fold where the moved model's digits keep the cell:
  // the moved model is told of no fold there.
  const bool kept = fold.folded_centred;
  if (fold.folded && !kept) ++f.folded_mended;
  if (fold.folded) {
    std::size_t widest = 0;
    for (std::size_t d = 1; d < 3; ++d) {
      if (shape.area[d] > shape.area[widest]) widest = d;
    }
    const double thinnest = shape.volume > 0 && shape.area[widest] > 0 ? shape.volume / std::sqrt(shape.area[widest]) : 0;
    ++f.folded.count;
    f.folded.resolution = std::max(f.folded.resolution, fold.resolution);
    f.folded.any.take(thinnest, ijk, static_cast<int>(widest));
    if (kept) f.folded.unhelped.take(thinnest, ijk, static_cast<int>(widest));
  }
}

// Whether the cell is thin: against the resolution along the normal of
// each pair of its faces, its thickness between them.
void extent_walk::check_thin_cell(plane_marks& f, int64_t v, const std::array<int64_t, 3>& ijk,
                                  const std::array<int64_t, 3>& stride, const cell_corners& corner,
                                  cell_shape shape) const {
  const double volume = shape.volume;
  std::array<double, 3>& area = shape.area;
  std::array<double, 3> height{};
  if (!(volume > 0) || !std::isfinite(volume)) return;
  // The resolution along a unit normal is at most the coarsest times the
  // root of 3, and the least height is the volume over the largest area:
  // most cells end here, without a root.
  const double reach = resolved_edge_share * volume;
  if (3 * coarsest_ * coarsest_ * shape.largest_area_squared <= reach * reach) return;
  for (std::size_t d = 0; d < 3; ++d) {
    area[d] = std::sqrt(area[d]);
    height[d] = volume / area[d];
  }
  std::array<double, 3> axis_resolution{};
  for (std::size_t a = 0; a < 3; ++a) {
    axis_resolution[a] = coordinate_resolution(varying_axis_extent(corner, a), significant_digits_);
  }
  const double coarsest_axis = std::max({axis_resolution[0], axis_resolution[1], axis_resolution[2]});
  float place = 0;
  for (const std::array<float, 3>& p : corner) place = largest_of(p, place);
  // Whether one of the cell's four edges along d is resolved.
  const auto has_resolved_edge = [&](std::size_t d) {
    const std::size_t bit = std::size_t{1} << d;
    for (std::size_t m = 0; m < 8; ++m) {
      if (m & bit) continue;
      std::array<int64_t, 3> at = ijk;
      int64_t offset = 0;
      for (std::size_t e = 0; e < 3; ++e) {
        if (m & (std::size_t{1} << e)) {
          ++at[e];
          offset += stride[e];
        }
      }
      if (judge_edge(v + offset, v + offset + stride[d], at, static_cast<int>(d)).resolved) return true;
    }
    return false;
  };
  bool thin = false, helped = true;
  for (std::size_t d = 0; d < 3; ++d) {
    double across = 0;
    for (std::size_t a = 0; a < 3; ++a) across += axis_resolution[a] * std::fabs(shape.normal[d][a]) / area[d];
    if (across <= resolved_edge_share * height[d]) continue;
    // Thin for its short edges across: they tell it.
    if (!has_resolved_edge(d)) continue;
    // Said as the spacing of the written values, which a slanted normal
    // may add up past.
    across = std::min(across, coarsest_axis);
    thin = true;
    helped = mark_extent(f.cells, ijk, static_cast<int>(d), height[d], across, place) && helped;
  }
  if (thin) ++f.cells.count;
  if (thin && helped) ++f.thin_mended;
}

// The cell whose first corner is vertex v (at ijk), as the file writes
// it, where the nodes hold some of its corners inside out against its
// block's hand (held_inside_out): the mesh's own fold, which no digits
// and no move of the model make or mend. Marked in `whole` where all
// eight corners are, else in `partly` where one is clearly (a hair past
// flat is no fold a reader sees); said by its least thickness
// (its volume over its largest mean face), as a folded cell is.
void extent_walk::check_inverted_cell(extent_marks& whole, extent_marks& partly, int64_t v,
                                      const std::array<int64_t, 3>& ijk, const std::array<int64_t, 3>& stride,
                                      double hand) const {
  const auto written = [this](int64_t w) { return written_point(w); };
  const cell_corners corner = cell_at(written, v, stride);
  if (!has_negative_corner(corner) && hand > 0) return;
  const held_turn turn = held_inside_out(corner, frame_.held_reach, hand);
  if (turn.corners < 8 && !turn.clear) return;
  const std::array<vec3, 3> edge = mean_edges(corner);
  std::array<double, 3> area{};
  std::size_t widest = 0;
  for (std::size_t d = 0; d < 3; ++d) {
    const vec3 normal = cross(edge[(d + 1) % 3], edge[(d + 2) % 3]);
    area[d] = dot(normal, normal);
    if (area[d] > area[widest]) widest = d;
  }
  const double volume = std::fabs(dot(edge[0], cross(edge[1], edge[2])));
  extent_marks& m = turn.corners == 8 ? whole : partly;
  ++m.count;
  m.any.take(volume > 0 && area[widest] > 0 ? volume / std::sqrt(area[widest]) : 0, ijk, static_cast<int>(widest));
}

}  // namespace hf::io
