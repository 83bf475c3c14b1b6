// Bucket tables of point grids: counting and filling passes over the points
// and quads of a grid, and the cell lister of a quad.
#include "geometry/surfaces/bucket_tables.h"

#include <algorithm>
#include <bit>
#include <cfloat>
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

// Whether no sample of a quad can fall in a cell that holds none of its
// corners, so that the quad lists nothing. A sample is a blend of blends of
// the corners with weights in [0, 1]; in single precision each coordinate of
// it lies less than 4e-7 m outside the corners' range (m the largest corner
// magnitude on that axis), so within delta = 1e-6 m (with a floor for tiny
// coordinates). The cell of a coordinate is monotone in it, so every sample
// lies in the block of cells between those of the range widened by delta.
// Corners that are not finite are left to the sampling.
bool samples_stay_in_corner_cells(const std::array<point3, 4>& p, const bucket_box& box,
                                  const std::array<int64_t, 4>& corner_cell) {
  std::array<int32_t, 3> low{}, high{};
  int64_t block = 1;
  for (std::size_t k = 0; k < 3; ++k) {
    float a = p[0][k], b = p[0][k];
    for (std::size_t i = 0; i < 4; ++i) {
      const float v = p[i][k];
      if (!(std::fabs(v) <= FLT_MAX)) return false;
      a = std::min(a, v);
      b = std::max(b, v);
    }
    const float delta = 1.0e-6f * std::max(std::fabs(a), std::fabs(b)) + 1.0e-37f;
    low[k] = axis_cell(a - delta, box.low[k], box.scale, box.cells[k]);
    high[k] = axis_cell(b + delta, box.low[k], box.scale, box.cells[k]);
    block *= high[k] - low[k] + 1;
  }
  if (block > 4) return false;
  for (int32_t z = low[2]; z <= high[2]; ++z) {
    for (int32_t y = low[1]; y <= high[1]; ++y) {
      for (int32_t x = low[0]; x <= high[0]; ++x) {
        const int64_t c = cell_number(box, {x, y, z});
        if (std::find(corner_cell.begin(), corner_cell.end(), c) == corner_cell.end()) return false;
      }
    }
  }
  return true;
}

// Visits the cells of every listed point, then of every quad, in the order
// both passes must share. visit(cell, entry) is called once an entry.
template <class Visit>
bucket_status visit_grid_entries(const grid_point_blocks& grid, const bucket_box& box, std::span<int32_t> scratch,
                                 int32_t option, Visit visit) {
  const int32_t n1 = grid.n1, n2 = grid.n2;
  cell_set listed;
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
      if (list_quad_cells(corners, box, scratch, count, listed) != bucket_status::done) {
        return bucket_status::scratch_short;
      }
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

void cell_set::clear() {
  for (const std::size_t s : used_) slots_[s] = -1;
  used_.clear();
}

bool cell_set::insert(int64_t c) {
  if (2 * (used_.size() + 1) > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  // Fibonacci hashing spreads the runs of neighbouring cells a patch lists.
  std::size_t s = static_cast<std::size_t>((static_cast<uint64_t>(c) * 0x9E37'79B9'7F4A'7C15ull) >> 32) & mask;
  while (slots_[s] >= 0) {
    if (slots_[s] == c) return false;
    s = (s + 1) & mask;
  }
  slots_[s] = c;
  used_.push_back(s);
  return true;
}

void cell_set::grow() {
  std::vector<int64_t> held;
  held.reserve(used_.size());
  for (const std::size_t s : used_) held.push_back(slots_[s]);
  slots_.assign(std::max<std::size_t>(64, 2 * slots_.size()), -1);
  used_.clear();
  for (const int64_t c : held) (void)insert(c);
}

bucket_status list_quad_cells(const std::array<point3, 4>& p, const bucket_box& box, std::span<int32_t> cells,
                              int32_t& count, cell_set& listed) {
  count = 0;
  listed.clear();
  std::array<std::array<int32_t, 3>, 4> corner{};
  std::array<int64_t, 4> corner_cell{};
  for (std::size_t k = 0; k < 4; ++k) {
    corner[k] = cell_coordinates(box, p[k]);
    corner_cell[k] = cell_number(box, corner[k]);
  }
  if (samples_stay_in_corner_cells(p, box, corner_cell)) return bucket_status::done;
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
      if (!listed.insert(c)) continue;
      if (count >= static_cast<int32_t>(cells.size())) return bucket_status::scratch_short;
      cells[static_cast<std::size_t>(count++)] = static_cast<int32_t>(c + 1);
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
  table[0] = 1;
  table[1] = 1;
  // The cells are found again in the second pass rather than kept: a list of
  // them would be as long as the points.
  for (int64_t k = 0; k < n; ++k) ++table[static_cast<std::size_t>(box.cell_of(points.point(k + 1)) + 2)];
  for (int64_t k = 2; k <= c + 1; ++k) table[static_cast<std::size_t>(k)] += table[static_cast<std::size_t>(k - 1)];
  for (int64_t k = 0; k < n; ++k) {
    int32_t& at = table[static_cast<std::size_t>(box.cell_of(points.point(k + 1)) + 1)];
    entries[static_cast<std::size_t>(at - 1)] = static_cast<int32_t>(k + 1);
    ++at;
  }
}

namespace {

// The cells of a grid point along each axis, and those of its coordinates
// moved down and up by the margin of the sampling (see
// samples_stay_in_corner_cells).
struct point_cells {
  std::array<int32_t, 3> cell, low, high;
};

// The margin for every quad of a grid: as that of one quad, from the largest
// magnitude along each axis over all points. False when a coordinate is not
// finite.
bool grid_sample_margin(const grid_point_blocks& grid, std::array<float, 3>& delta) {
  std::array<float, 3> m{0.0f, 0.0f, 0.0f};
  const int64_t n = int64_t{grid.n1} * grid.n2;
  for (int64_t k = 1; k <= n; ++k) {
    const point3 p = grid.point(k);
    for (std::size_t a = 0; a < 3; ++a) {
      if (!(std::fabs(p[a]) <= FLT_MAX)) return false;
      m[a] = std::max(m[a], std::fabs(p[a]));
    }
  }
  for (std::size_t a = 0; a < 3; ++a) delta[a] = 1.0e-6f * m[a] + 1.0e-37f;
  return true;
}

}  // namespace

bucket_status count_grid_bucket_entries(const grid_point_blocks& grid, const bucket_box& box, int32_t option,
                                        int64_t max_scratch, std::vector<int32_t>& scratch, std::span<int32_t> table,
                                        std::vector<quad_cell_entry>& quads, int64_t& total) {
  const std::size_t c_count = static_cast<std::size_t>(box.cell_count());
  const int32_t n1 = grid.n1, n2 = grid.n2;
  std::fill(table.begin(), table.end(), 0);
  table[0] = 1;
  table[1] = 1;
  std::array<float, 3> delta{};
  const bool margins = grid_sample_margin(grid, delta);
  cell_set listed;
  // Two rows of point cells: row b - 1 and row b of the quads between them.
  std::vector<point_cells> lower(static_cast<std::size_t>(n1)), upper(static_cast<std::size_t>(n1));
  for (int32_t b = 1; b <= n2; ++b) {
    for (int32_t a = 1; a <= n1; ++a) {
      const int64_t k = int64_t{b - 1} * n1 + a;
      const point3 p = grid.point(k);
      point_cells& c = upper[static_cast<std::size_t>(a - 1)];
      for (std::size_t x = 0; x < 3; ++x) {
        c.cell[x] = axis_cell(p[x], box.low[x], box.scale, box.cells[x]);
        if (margins) {
          c.low[x] = axis_cell(p[x] - delta[x], box.low[x], box.scale, box.cells[x]);
          c.high[x] = axis_cell(p[x] + delta[x], box.low[x], box.scale, box.cells[x]);
        }
      }
      if (!grid_point_is_left_out(option, n1, n2, a, b)) ++table[static_cast<std::size_t>(cell_number(box, c.cell)) + 2];
    }
    for (int32_t a = 1; b > 1 && a < n1; ++a) {
      const std::array<const point_cells*, 4> corner{&lower[static_cast<std::size_t>(a - 1)], &lower[static_cast<std::size_t>(a)],
                                                     &upper[static_cast<std::size_t>(a)], &upper[static_cast<std::size_t>(a - 1)]};
      if (margins) {
        // As samples_stay_in_corner_cells, on the kept cells of the corners.
        std::array<int32_t, 3> low{}, high{};
        int64_t block = 1;
        for (std::size_t x = 0; x < 3; ++x) {
          low[x] = std::min({corner[0]->low[x], corner[1]->low[x], corner[2]->low[x], corner[3]->low[x]});
          high[x] = std::max({corner[0]->high[x], corner[1]->high[x], corner[2]->high[x], corner[3]->high[x]});
          block *= high[x] - low[x] + 1;
        }
        if (block == 1) continue;
        if (block <= 4) {
          const std::array<int64_t, 4> corner_cell{cell_number(box, corner[0]->cell), cell_number(box, corner[1]->cell),
                                                   cell_number(box, corner[2]->cell), cell_number(box, corner[3]->cell)};
          bool covered = true;
          for (int32_t z = low[2]; covered && z <= high[2]; ++z) {
            for (int32_t y = low[1]; covered && y <= high[1]; ++y) {
              for (int32_t x = low[0]; covered && x <= high[0]; ++x) {
                const int64_t c = cell_number(box, {x, y, z});
                covered = std::find(corner_cell.begin(), corner_cell.end(), c) != corner_cell.end();
              }
            }
          }
          if (covered) continue;
        }
      }
      const int64_t q = int64_t{b - 2} * n1 + a;
      const std::array<point3, 4> points{grid.point(q), grid.point(q + 1), grid.point(q + n1 + 1), grid.point(q + n1)};
      int32_t count = 0;
      while (list_quad_cells(points, box, scratch, count, listed) != bucket_status::done) {
        if (static_cast<int64_t>(scratch.size()) >= max_scratch) return bucket_status::scratch_short;
        scratch.resize(static_cast<std::size_t>(std::min(static_cast<int64_t>(scratch.size()) * 4, max_scratch)));
      }
      for (int32_t i = 0; i < count; ++i) {
        const int32_t cell = scratch[static_cast<std::size_t>(i)] - 1;
        quads.push_back({cell, -static_cast<int32_t>(q)});
        ++table[static_cast<std::size_t>(cell) + 2];
      }
    }
    std::swap(lower, upper);
  }
  for (std::size_t k = 2; k <= c_count + 1; ++k) table[k] += table[k - 1];
  total = table[c_count + 1];
  return bucket_status::done;
}

void place_grid_bucket_entries(const grid_point_blocks& grid, const bucket_box& box, int32_t option,
                               std::span<const quad_cell_entry> quads, std::span<int32_t> table,
                               std::span<int32_t> entries) {
  const int32_t n1 = grid.n1, n2 = grid.n2;
  const auto place = [&table, &entries](int64_t cell, int32_t entry) {
    int32_t& next = table[static_cast<std::size_t>(cell) + 1];
    entries[static_cast<std::size_t>(next - 1)] = entry;
    ++next;
  };
  for (int32_t b = 1; b <= n2; ++b) {
    for (int32_t a = 1; a <= n1; ++a) {
      if (grid_point_is_left_out(option, n1, n2, a, b)) continue;
      const int64_t k = int64_t{b - 1} * n1 + a;
      place(box.cell_of(grid.point(k)), static_cast<int32_t>(k));
    }
  }
  for (const quad_cell_entry& e : quads) place(e.cell, e.entry);
}

}  // namespace hf::geometry
