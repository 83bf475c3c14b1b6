// The edges of the walk of find_unresolved_extents: what the file makes of
// each edge between neighbouring vertices of a block, and the mark of an
// extent, edge or cell, that it counts.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "io/cfd/checks/coordinate_resolution.h"
#include "io/cfd/checks/extent_walk.h"

namespace hf::io {

// An extent counted at its place (the largest coordinate of the points
// that bound it). Moving the model helps it where the place costs digits
// that the model centred would keep: the centred model's resolution is
// finer than the place's, and resolves the extent as it may have been
// before the 32-bit coordinates at its place rounded it, up to one
// spacing of them longer (an edge whose ends the rounding put on one
// coordinate measures only what the other coordinates' noise leaves).
// Returns whether moving helps it.
bool extent_walk::mark_extent(extent_marks& m, const std::array<int64_t, 3>& ijk, int d, double extent,
                              double resolution, float place) const {
  m.resolution = std::max(m.resolution, resolution);
  m.any.take(extent, ijk, d);
  const bool moving_helps =
      centred_resolution_ < coordinate_resolution(place, significant_digits_) &&
      centred_resolution_ <= resolved_edge_share * (extent + coordinate_resolution(place, 0));
  if (!moving_helps) m.unhelped.take(extent, ijk, d);
  return moving_helps;
}

// What the file makes of the edge from vertex v (at ijk in its block)
// along d to w: resolved (it has a length the file holds), or counted
// with its length, resolution and place, or neither. An edge is counted
// when the coordinates it changes are not resolved to a tenth of its
// length. An edge of no length whose grid line runs on (its two ends
// apart) lost its length to the rounding of its place's coordinates where
// moving the model would have kept it: counted at the resolution there.
// Edges of no length elsewhere (a line on an axis, a corner put on its
// neighbour) are the collapsed-edge check's, neither resolved nor counted.
extent_walk::edge_judgement extent_walk::judge_edge(int64_t v, int64_t w, const std::array<int64_t, 3>& ijk,
                                                    int d) const {
  const std::array<float, 3> p = point(v), q = point(w);
  double length_squared = 0;
  for (std::size_t a = 0; a < 3; ++a) {
    const double e = static_cast<double>(q[a]) - static_cast<double>(p[a]);
    length_squared += e * e;
  }
  if (length_squared == 0) {
    const float place = largest_of(p, 0);
    const double resolution = coordinate_resolution(place, significant_digits_);
    if (!(centred_resolution_ < resolution) ||
        !(centred_resolution_ <= resolved_edge_share * coordinate_resolution(place, 0))) {
      return {};
    }
    const auto axis = static_cast<std::size_t>(d);
    const int64_t line_start = v - ijk[axis] * block_stride_[axis];
    if (point(line_start) == point(line_start + (block_n_[axis] - 1) * block_stride_[axis])) return {};
    return {false, true, 0, resolution, place};
  }
  if (!(length_squared > 0) || !std::isfinite(length_squared)) return {};
  const double reach_squared = length_squared * resolved_edge_share * resolved_edge_share;
  if (coarsest_ * coarsest_ <= reach_squared) return {.resolved = true};
  double resolution = 0;
  for (std::size_t a = 0; a < 3; ++a) {
    if (p[a] == q[a]) continue;  // written alike at both ends
    // The end farther from 0 has the coarser resolution.
    resolution = std::max(resolution,
                          coordinate_resolution(std::max(std::fabs(p[a]), std::fabs(q[a])), significant_digits_));
  }
  if (resolution * resolution <= reach_squared) return {.resolved = true};
  // Where the 32-bit coordinates resolve the edge, the digits may move it
  // by more than a tenth, yet where they print it within a tenth of what
  // the nodes hold (its ends' values round alike, or nearly) the file
  // holds it: neither counted nor resolved, so that a cell as thin as such
  // edges across is not told thin for them either. Where the reals' own
  // spacing fails it, the nodes hold it no better than that, whatever the
  // file prints.
  double held_resolution = 0;
  for (std::size_t a = 0; a < 3; ++a) {
    if (p[a] == q[a]) continue;
    held_resolution =
        std::max(held_resolution, coordinate_resolution(std::max(std::fabs(p[a]), std::fabs(q[a])), 0));
  }
  double moved_squared = held_resolution * held_resolution > reach_squared ? HUGE_VAL : 0;
  for (std::size_t a = 0; a < 3 && moved_squared <= reach_squared; ++a) {
    const double printed = written_coordinate(q[a], significant_digits_) - written_coordinate(p[a], significant_digits_);
    const double moved = printed - (static_cast<double>(q[a]) - static_cast<double>(p[a]));
    moved_squared += moved * moved;
  }
  if (moved_squared <= reach_squared) return {};
  return {false, true, std::sqrt(length_squared), resolution, largest_of(q, largest_of(p, 0))};
}

void extent_walk::check_edge(plane_marks& f, int64_t v, int64_t w, const std::array<int64_t, 3>& ijk, int d) const {
  const edge_judgement e = judge_edge(v, w, ijk, d);
  if (!e.counted) return;
  ++f.edges.count;
  (void)mark_extent(f.edges, ijk, d, e.extent, e.resolution, e.place);
}

}  // namespace hf::io
