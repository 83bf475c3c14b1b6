// Spatial bucket grid: a uniform grid of cubic cells over a box (or of cells
// shaped by the spread of the points along each axis, or graded along each
// axis by where the points lie), with the points of each
// cell listed together by one counting sort, so that a neighbour search visits
// the 27 cells around a point instead of every point.
// The node merge, the surface readers and the point-set fitting share it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hf::merge {

// A coordinate of this magnitude or more marks an undefined point.
inline constexpr float undefined_point_coordinate = 3.16e18f;

// The squared distance of two points, worked in double: the squares of
// 32-bit differences underflow below about 1e-19 and vanish below 3.7e-23,
// so that in single precision every pair of a small model would look
// coincident. The merge and the point numbering judge pairs with it alike.
[[nodiscard]] inline double squared_distance(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  const double dx = static_cast<double>(a[0]) - b[0];
  const double dy = static_cast<double>(a[1]) - b[1];
  const double dz = static_cast<double>(a[2]) - b[2];
  return dx * dx + dy * dy + dz * dz;
}

// size_bucket_grid_cell(n, a, b, c)
//
// The edge of the cubic cell for a box of extents a, b, c such that the grid
// has at most max_cells cells: INT(a/h + 1) INT(b/h + 1) INT(c/h + 1) <= n
// (for a flat box the product over its two larger extents). Special results:
// 0 when max_cells <= 0 or an extent is negative; 1.0 when every extent is 0.
// The result is always finite.
[[nodiscard]] float size_bucket_grid_cell(int64_t max_cells, float a, float b, float c);

// The grid over a box: cell edge, the inverse edge along each axis (1/h on
// every axis for cubic cells) and the cells along each axis. Cell coordinates
// are 0-based; cells are numbered from 1, c = (iz ny + iy) nx + ix + 1.
struct bucket_grid {
  std::array<float, 3> origin{};       // minimum corner
  float edge = 1.0f;                   // h
  std::array<float, 3> inverse_edge{1.0f, 1.0f, 1.0f};
  std::array<int32_t, 3> cells{1, 1, 1};  // nx, ny, nz
  // Cells graded along an axis (empty: uniform cells): the cell coordinate of
  // each slab of width 1 / inverse_slab from the origin, rising by at most
  // one from slab to slab.
  std::array<std::vector<int32_t>, 3> slab_cells;
  std::array<float, 3> inverse_slab{};
  int64_t cell_count() const { return int64_t{cells[0]} * cells[1] * cells[2]; }
  // Cell coordinate along an axis, clamped into 0..cells-1 (a coordinate
  // outside the box, or not a number, lands in the nearest edge cell).
  int32_t cell_index(int axis, float coordinate) const;
  // The cell (from 1) of a point, clamped into the grid.
  int64_t cell_of(float x, float y, float z) const {
    return (int64_t{cell_index(2, z)} * cells[1] + cell_index(1, y)) * cells[0] + cell_index(0, x) + 1;
  }
};

// fit_bucket_grid(origin, extents, point_count, min_edge)
//
// The grid of the merge and of build_point_bucket_grid: h from
// size_bucket_grid_cell(point_count, extents), raised to min_edge, then
// widened one cell along the longest extent at a time (h = h D / (D - h))
// while the cell count is not below point_count. The widening stops at a
// single cell, and for point_count <= 1, so it always ends. Extents must not
// be negative; a zero or non-finite edge becomes one cell over the box.
[[nodiscard]] bucket_grid fit_bucket_grid(const std::array<float, 3>& origin, const std::array<float, 3>& extents,
                                          int64_t point_count, float min_edge);

// The coordinate levels of a point set along each axis, counted in slabs of
// at least min_edge, from which a grid of cells shaped per axis is made: a
// long thin block with few nodes across, or a block whose nodes crowd along
// one axis, would put many points in each cubic cell and make the search
// quadratic in them.
class axis_level_counter {
 public:
  axis_level_counter(const std::array<float, 3>& origin, const std::array<float, 3>& extents, int64_t point_count,
                     float min_edge);
  void add(float x, float y, float z);
  // A grid of fewer cells than the points (at most as many as there are
  // occupied slabs along each axis), each edge at least min_edge, so that
  // each axis gets cells in proportion to its levels.
  [[nodiscard]] bucket_grid grid() const;
  // A grid of fewer cells than the points whose cells are whole slabs (so at
  // least min_edge wide), graded along each axis so that each holds about as
  // many points as the others: for a block graded along an axis, whose
  // nodes crowd at its fine end. The axes share the cells alike, an axis of
  // few levels taking no more cells than its levels.
  [[nodiscard]] bucket_grid graded_grid() const;

 private:
  std::array<float, 3> origin_{};
  std::array<float, 3> extents_{};
  std::array<float, 3> inverse_slab_{};
  std::array<std::vector<int32_t>, 3> slab_points_;  // the points added in each slab
  int64_t point_count_ = 0;
};

// The mean count of points a search of the grid meets in the point's own
// cell: the sum of the squared cell counts over the points.
[[nodiscard]] double mean_cell_load(std::span<const int32_t> cell_counts, int64_t points);

// The box of points enlarged as the grid users do: each minimum moved down
// by 0.001 times its extent, each extent multiplied by 1.002. Empty (an
// extent negative) when no point was added.
struct bucket_box {
  std::array<float, 3> min{undefined_point_coordinate, undefined_point_coordinate, undefined_point_coordinate};
  std::array<float, 3> max{-undefined_point_coordinate, -undefined_point_coordinate, -undefined_point_coordinate};
  void add(float x, float y, float z);
  bool is_empty() const { return max[0] < min[0] || max[1] < min[1] || max[2] < min[2]; }
  // The enlarged minimum corner and extents; D is the largest extent.
  void enlarged(std::array<float, 3>& origin, std::array<float, 3>& extents) const;
};

enum class bucket_status : int {
  numbered = 0,     // every point has its number
  too_short = 1,    // an output array is shorter than the point count: nothing written
};

// build_point_bucket_grid(x, y, z, number, list, rep, ends, count, rel)
//
// Buckets the n = x.size() points and gives coincident points (closer than
// rel times the diagonal of the enlarged box) one common number: numbers run
// from 1 to count without gaps and first appear in increasing point order;
// rep[k-1] is the first point holding number k; distances are measured to
// the representative, the nearest one wins, the first found on ties. A point
// with an undefined coordinate gets a number of its own. number, list, rep
// and ends must hold n words each (ends: the C+1 bucket ends, C < n).
// Points are numbered from 1 in the outputs.
[[nodiscard]] bucket_status build_point_bucket_grid(std::span<const float> x, std::span<const float> y,
                                                    std::span<const float> z, std::span<int32_t> number,
                                                    std::span<int32_t> list, std::span<int32_t> rep,
                                                    std::span<int32_t> ends, int32_t& count, float rel);

}  // namespace hf::merge
