// Trimming loop indexes of the triangulation core: the loop segments by
// band of t, for the ray-parity tests of a point against the loops, and by
// cell of a grid over the loops' box, for the test of a point near a loop.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "part/trisf/triangulation_core.h"
#include "run/utilities/numeric_geometry.h"

namespace hf::part::trisf::internal {

// Builds two lookup tables over the loop segments and answers the near-loop query from one of
// them. Both are filled in two passes, a count turned into start offsets and then the entries, and
// both read loop_starts_, which must be set first. The bands have to exist before inside_loop or
// inside_region is called. The grid has to exist before is_near_loops, and near_d2_ must be final
// when it is built, since the cell lists depend on that distance.
void core::index_loop_bands() {
  const int32_t np = loops_.point_count();
  band_lo_ = 3e38, band_hi_ = -3e38;
  for (int32_t p = 0; p < np; ++p) {
    band_lo_ = std::min<double>(band_lo_, loops_.t[static_cast<std::size_t>(p)]);
    band_hi_ = std::max<double>(band_hi_, loops_.t[static_cast<std::size_t>(p)]);
  }
  // About one band for two loop points: 10 points give 5 bands.
  bands_ = std::clamp(np / 2, 1, 1 << 16);
  // The floor keeps the height above zero when all loop points share one t; they then all fall in
  // band 0.
  band_height_ = std::max(band_hi_ - band_lo_, 1e-30) / bands_;
  // Must stay the same formula as band_of, or a query would look in a band that does not list the
  // segments its ray crosses. The clamp puts t = band_hi_, which divides out to bands_, in the
  // last band.
  const auto band = [&](double t) {
    return std::clamp(static_cast<int32_t>((t - band_lo_) / band_height_), 0, bands_ - 1);
  };
  band_start_.assign(static_cast<std::size_t>(bands_) + 1, 0);
  const auto each_segment = [&](const auto& take) {
    for (int32_t l = 1; l <= loops_.loop_count(); ++l) {
      // The closing copy ends the last segment, and no segment joins one loop to the next. Starts
      // 1 and 6 give the segments from points 1 to 4.
      for (int32_t k = loop_starts_[static_cast<std::size_t>(l - 1)]; k + 1 < loop_starts_[static_cast<std::size_t>(l)]; ++k) {
        const double at = loops_.t[static_cast<std::size_t>(k - 1)], bt = loops_.t[static_cast<std::size_t>(k)];
        for (int32_t b = band(std::min(at, bt)); b <= band(std::max(at, bt)); ++b) take(b, k, l);
      }
    }
  };
  each_segment([&](int32_t b, int32_t, int32_t) { ++band_start_[static_cast<std::size_t>(b) + 1]; });
  for (std::size_t b = 1; b < band_start_.size(); ++b) band_start_[b] += band_start_[b - 1];
  band_segment_.assign(static_cast<std::size_t>(band_start_.back()), 0);
  band_loop_.assign(band_segment_.size(), 0);
  std::vector<int32_t> fill(band_start_.begin(), band_start_.end() - 1);
  // Same walk as the count, so each band receives exactly as many entries as were reserved for it.
  each_segment([&](int32_t b, int32_t k, int32_t l) {
    const auto e = static_cast<std::size_t>(fill[static_cast<std::size_t>(b)]++);
    band_segment_[e] = k, band_loop_[e] = l;
  });
}

void core::index_loop_segments() {
  const int32_t np = loops_.point_count();
  double lo[2] = {3e38, 3e38}, hi[2] = {-3e38, -3e38};
  for (int32_t p = 0; p < np; ++p) {
    lo[0] = std::min<double>(lo[0], loops_.s[static_cast<std::size_t>(p)]);
    hi[0] = std::max<double>(hi[0], loops_.s[static_cast<std::size_t>(p)]);
    lo[1] = std::min<double>(lo[1], loops_.t[static_cast<std::size_t>(p)]);
    hi[1] = std::max<double>(hi[1], loops_.t[static_cast<std::size_t>(p)]);
  }
  const double r = std::sqrt(near_d2_);
  // The grid starts r below the loops' box, and the extent adds r on both sides, so a point within
  // r of a loop still falls in the grid.
  seg_lo_[0] = lo[0] - r, seg_lo_[1] = lo[1] - r;
  // About sqrt(np) cells a side, none narrower than the near distance (a
  // segment is then listed in a few cells only).
  const double extent = std::max({hi[0] - lo[0] + 2 * r, hi[1] - lo[1] + 2 * r, 1e-30});
  seg_cells_ = std::clamp(static_cast<int32_t>(std::sqrt(static_cast<double>(np))), 1, 1024);
  // Without a near distance there is no narrowest cell, and the guard avoids dividing by zero.
  if (r > 0) seg_cells_ = static_cast<int32_t>(run::bounded_cell_count(extent / r, 1, seg_cells_));
  seg_cell_ = extent / seg_cells_;
  const auto cell = [&](double v, int axis) {
    return std::clamp(static_cast<int32_t>((v - seg_lo_[axis]) / seg_cell_), 0, seg_cells_ - 1);
  };
  std::vector<std::array<int32_t, 5>> entries;  // segment first point, cell box
  for (int32_t l = 1; l <= loops_.loop_count(); ++l) {
    for (int32_t p = loop_starts_[static_cast<std::size_t>(l - 1)]; p + 1 < loop_starts_[static_cast<std::size_t>(l)]; ++p) {
      const double a[2] = {loops_.s[static_cast<std::size_t>(p - 1)], loops_.t[static_cast<std::size_t>(p - 1)]};
      const double b[2] = {loops_.s[static_cast<std::size_t>(p)], loops_.t[static_cast<std::size_t>(p)]};
      // Widening by r here lets a query read a single cell. With r = 0.1, cells of 0.25 and a
      // segment from 0.3 to 0.45 above seg_lo_, the range 0.2 to 0.55 covers cells 0 to 2.
      entries.push_back({p, cell(std::min(a[0], b[0]) - r, 0), cell(std::max(a[0], b[0]) + r, 0),
                         cell(std::min(a[1], b[1]) - r, 1), cell(std::max(a[1], b[1]) + r, 1)});
    }
  }
  seg_start_.assign(static_cast<std::size_t>(seg_cells_) * seg_cells_ + 1, 0);
  for (const auto& e : entries) {
    for (int32_t j = e[3]; j <= e[4]; ++j) {
      for (int32_t i = e[1]; i <= e[2]; ++i) ++seg_start_[static_cast<std::size_t>(j * seg_cells_ + i) + 1];
    }
  }
  for (std::size_t k = 1; k < seg_start_.size(); ++k) seg_start_[k] += seg_start_[k - 1];
  // Four floats for each listed segment: two s and two t values.
  cell_points_.assign(4 * static_cast<std::size_t>(seg_start_.back()), 0.0f);
  std::vector<int32_t> fill(seg_start_.size() - 1, 0);
  int32_t most = 0;
  for (const auto& e : entries) {
    const auto p = static_cast<std::size_t>(e[0]);
    for (int32_t j = e[3]; j <= e[4]; ++j) {
      for (int32_t i = e[1]; i <= e[2]; ++i) {
        const auto c = static_cast<std::size_t>(j * seg_cells_ + i);
        const int32_t n = seg_start_[c + 1] - seg_start_[c];
        // All s values of a cell come before its t values. In a cell with n = 2 the second segment
        // has q = 2, so its s values go to offsets 2 and 3 and its t values to 6 and 7.
        const std::size_t at = 4 * static_cast<std::size_t>(seg_start_[c]), q = 2 * static_cast<std::size_t>(fill[c]++);
        cell_points_[at + q] = loops_.s[p - 1], cell_points_[at + q + 1] = loops_.s[p];
        cell_points_[at + q + 2 * static_cast<std::size_t>(n)] = loops_.t[p - 1];
        cell_points_[at + q + 1 + 2 * static_cast<std::size_t>(n)] = loops_.t[p];
        most = std::max(most, n);
      }
    }
  }
  // n loops need n + 1 starts, the last one marking the end. One array sized for the fullest cell
  // serves every cell: with most = 3 it holds 1, 3, 5, 7.
  pair_starts_.resize(static_cast<std::size_t>(most) + 1);
  for (int32_t k = 0; k <= most; ++k) pair_starts_[static_cast<std::size_t>(k)] = 2 * k + 1;
}

// The near-loop test of the loop segments in the point's cell, each given
// to the loop test as a loop of its two points.
bool core::is_near_loops(double s, double t) const {
  const double fi = (s - seg_lo_[0]) / seg_cell_, fj = (t - seg_lo_[1]) / seg_cell_;
  // Outside the grid no loop is within the near distance. Written as a negation, the test also
  // returns false for a NaN, before the casts to an index.
  if (!(fi >= 0 && fj >= 0 && fi < seg_cells_ && fj < seg_cells_)) return false;
  const auto c = static_cast<std::size_t>(static_cast<int32_t>(fj) * seg_cells_ + static_cast<int32_t>(fi));
  const int32_t n = seg_start_[c + 1] - seg_start_[c];
  if (n == 0) return false;
  const gt::loop_columns segments{
      std::span<const float>(cell_points_).subspan(4 * static_cast<std::size_t>(seg_start_[c]), 4 * static_cast<std::size_t>(n)),
      2 * n};
  // A result of 0 is what counts as near here. The distance is passed squared, and 2 * n above is
  // the number of points, not of segments.
  return gt::point_near_trim_loops(segments, pair_starts_, n, static_cast<float>(near_d2_), static_cast<float>(s),
                                   static_cast<float>(t)) == 0;
}

}  // namespace hf::part::trisf::internal
