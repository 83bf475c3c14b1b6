// Bucket tables of point grids: counting and filling passes over the points
// and quads of a grid, and the cell lister of a quad.
#include "geometry/surfaces/bucket_tables.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace hf::geometry {
namespace {

using point3 = std::array<float, 3>;

// Cell coordinate along one axis, clamped into 0 .. n - 1.
int32_t axis_cell(float coordinate, float low, float scale, int32_t n) {
  const float t = (coordinate - low) * scale;
  if (!(t > 0.0f)) return 0;  // below the box, or NaN
  if (t >= static_cast<float>(n)) return n - 1;
  return std::min(static_cast<int32_t>(t), n - 1);
}

std::array<int32_t, 3> cell_coordinates(const bucket_box& box, const point3& p) {
  return {axis_cell(p[0], box.low[0], box.scale, box.cells[0]), axis_cell(p[1], box.low[1], box.scale, box.cells[1]),
          axis_cell(p[2], box.low[2], box.scale, box.cells[2])};
}

int64_t cell_number(const bucket_box& box, const std::array<int32_t, 3>& c) {
  return c[0] + int64_t{box.cells[0]} * (c[1] + int64_t{box.cells[1]} * c[2]);
}

// NINT of the diagonal, in cells, of the cell block two cells span.
int32_t lattice_steps(const std::array<int32_t, 3>& a, const std::array<int32_t, 3>& b) {
  double s = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double d = std::abs(a[static_cast<std::size_t>(k)] - b[static_cast<std::size_t>(k)]) + 1.0;
    s += d * d;
  }
  return static_cast<int32_t>(std::lround(std::sqrt(s)));
}

point3 blend(const point3& a, const point3& b, float t) {
  return {(1.0f - t) * a[0] + t * b[0], (1.0f - t) * a[1] + t * b[1], (1.0f - t) * a[2] + t * b[2]};
}

// Visits the cells of every listed point, then of every quad, in the order
// both passes must share. visit(cell, entry) is called once an entry.
template <class Visit>
bucket_status visit_grid_entries(const grid_point_blocks& grid, const bucket_box& box, std::span<int32_t> scratch,
                                 int32_t option, Visit visit) {
  const int32_t n1 = grid.n1, n2 = grid.n2;
  for (int32_t b = 1; b <= n2; ++b) {
    for (int32_t a = 1; a <= n1; ++a) {
      if (grid_point_is_left_out(option, n1, n2, a, b)) continue;
      const int64_t k = int64_t{b - 1} * n1 + a;
      visit(box.cell_of(grid.point(k)), static_cast<int32_t>(k));
    }
  }
  for (int32_t b = 1; b < n2; ++b) {
    for (int32_t a = 1; a < n1; ++a) {
      const int64_t q = int64_t{b - 1} * n1 + a;
      const std::array<point3, 4> corners{grid.point(q), grid.point(q + 1), grid.point(q + n1 + 1),
                                          grid.point(q + n1)};
      int32_t count = 0;
      if (list_quad_cells(corners, box, scratch, count) != bucket_status::done) return bucket_status::scratch_short;
      for (int32_t i = 0; i < count; ++i) visit(int64_t{scratch[static_cast<std::size_t>(i)]} - 1, -static_cast<int32_t>(q));
    }
  }
  return bucket_status::done;
}

}  // namespace

int64_t bucket_box::cell_of(const point3& p) const { return cell_number(*this, cell_coordinates(*this, p)); }

point3 grid_point_blocks::point(int64_t k) const {
  const auto at = [k](std::span<const int32_t> w) { return std::bit_cast<float>(w[static_cast<std::size_t>(k - 1)]); };
  return {at(x), at(y), at(z)};
}

bool grid_point_is_left_out(int32_t option, int32_t n1, int32_t n2, int32_t a, int32_t b) {
  if ((option & 1) != 0 && b == 1 && a > 1) return true;
  if ((option & 2) != 0 && b == n2 && a > 1) return true;
  if ((option & 4) != 0 && a == 1 && b > 1) return true;
  if (option >= 8 && a == n1 && b > 1) return true;
  return false;
}

bucket_status list_quad_cells(const std::array<point3, 4>& p, const bucket_box& box, std::span<int32_t> cells,
                              int32_t& count) {
  count = 0;
  std::array<std::array<int32_t, 3>, 4> corner{};
  std::array<int64_t, 4> corner_cell{};
  for (std::size_t k = 0; k < 4; ++k) {
    corner[k] = cell_coordinates(box, p[k]);
    corner_cell[k] = cell_number(box, corner[k]);
  }
  const int32_t nu = std::max(lattice_steps(corner[0], corner[1]), lattice_steps(corner[3], corner[2]));
  const int32_t nv = std::max(lattice_steps(corner[0], corner[3]), lattice_steps(corner[1], corner[2]));
  for (int32_t iu = 1; iu <= nu + 1; ++iu) {
    for (int32_t iv = 1; iv <= nv + 1; ++iv) {
      const bool take = (iu == nu + 1 && iv % 2 == 1) || (iu <= nu && iv == nv + 1 && iu % 2 == 1) ||
                        (iu <= nu && iv <= nv && (iu + iv) % 2 == 1);
      if (!take) continue;
      const float u = static_cast<float>(iu - 1) / static_cast<float>(nu);
      const float v = static_cast<float>(iv - 1) / static_cast<float>(nv);
      const point3 s = blend(blend(p[0], p[3], v), blend(p[1], p[2], v), u);
      const int64_t c = box.cell_of(s);
      if (std::find(corner_cell.begin(), corner_cell.end(), c) != corner_cell.end()) continue;
      const int32_t listed = static_cast<int32_t>(c + 1);
      const auto end = cells.begin() + count;
      if (std::find(cells.begin(), end, listed) != end) continue;
      if (count >= static_cast<int32_t>(cells.size())) return bucket_status::scratch_short;
      cells[static_cast<std::size_t>(count++)] = listed;
    }
  }
  return bucket_status::done;
}

bucket_status bin_surface_grid_points(const grid_point_blocks& grid, const bucket_box& box, std::span<int32_t> table,
                                      std::span<int32_t> scratch, int32_t option, int64_t& total) {
  const std::size_t c_count = static_cast<std::size_t>(box.cell_count());
  std::fill(table.begin(), table.end(), 0);
  table[0] = 1;
  table[1] = 1;
  const bucket_status status = visit_grid_entries(grid, box, scratch, option, [&table](int64_t cell, int32_t) {
    ++table[static_cast<std::size_t>(cell) + 2];
  });
  if (status != bucket_status::done) return status;
  for (std::size_t k = 2; k <= c_count + 1; ++k) table[k] += table[k - 1];
  total = table[c_count + 1];
  return bucket_status::done;
}

bucket_status bin_surface_grid_points_flagged(const grid_point_blocks& grid, const bucket_box& box,
                                              std::span<int32_t> table, std::span<int32_t> entries,
                                              std::span<int32_t> scratch, int32_t option) {
  return visit_grid_entries(grid, box, scratch, option, [&table, &entries](int64_t cell, int32_t entry) {
    int32_t& next = table[static_cast<std::size_t>(cell) + 1];
    entries[static_cast<std::size_t>(next - 1)] = entry;
    ++next;
  });
}

void init_bucket_table(const grid_point_blocks& points, const bucket_box& box, std::span<int32_t> table,
                       std::span<int32_t> entries) {
  const int64_t c = box.cell_count();
  const int64_t n = int64_t{points.n1} * points.n2;
  std::fill(table.begin(), table.end(), 0);
  std::fill(entries.begin(), entries.begin() + n, 0);
  std::vector<int64_t> cell(static_cast<std::size_t>(n));
  table[0] = 1;
  table[1] = 1;
  for (int64_t k = 0; k < n; ++k) {
    cell[static_cast<std::size_t>(k)] = box.cell_of(points.point(k + 1));
    ++table[static_cast<std::size_t>(cell[static_cast<std::size_t>(k)] + 2)];
  }
  for (int64_t k = 2; k <= c + 1; ++k) table[static_cast<std::size_t>(k)] += table[static_cast<std::size_t>(k - 1)];
  for (int64_t k = 0; k < n; ++k) {
    int32_t& at = table[static_cast<std::size_t>(cell[static_cast<std::size_t>(k)] + 1)];
    entries[static_cast<std::size_t>(at - 1)] = static_cast<int32_t>(k + 1);
    ++at;
  }
}

}  // namespace hf::geometry
