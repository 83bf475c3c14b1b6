// Bucket tables of facet surfaces: triangle cell lister and the STL passes.
#include "geometry/projection/facet_bucket_tables.h"
#include "run/utilities/vector_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace hf::geometry {
namespace {

using run::squared_distance;

corner3 blend(const corner3& a, const corner3& b, float t) {
  return {(1.0f - t) * a[0] + t * b[0], (1.0f - t) * a[1] + t * b[1], (1.0f - t) * a[2] + t * b[2]};
}

// Undoes the numbering c = i + nx * (j + ny * k). With nx = 4 and ny = 3, cell 17 gives i = 17 % 4
// = 1, j = 4 % 3 = 1 and k = 17 / 12 = 1.
std::array<int32_t, 3> cell_coordinates(const bucket_box& box, const corner3& p) {
  const int64_t c = box.cell_of(p);
  const int64_t nx = box.cells[0], ny = box.cells[1];
  return {static_cast<int32_t>(c % nx), static_cast<int32_t>((c / nx) % ny), static_cast<int32_t>(c / (nx * ny))};
}

// The 1 added to each difference keeps the result at 2 or more (equal cells give sqrt(3), rounded
// to 2), so the lister can divide by it. Cells (0,0,0) and (3,0,0) give sqrt(16 + 1 + 1) = 4.24,
// hence 4 steps.
int32_t lattice_steps(const std::array<int32_t, 3>& a, const std::array<int32_t, 3>& b) {
  double s = 0.0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double d = std::abs(a[k] - b[k]) + 1.0;
    s += d * d;
  }
  return static_cast<int32_t>(std::lround(std::sqrt(s)));
}

// Compared exactly, because kept cell numbers point elsewhere as soon as the origin, the counts or
// the scale differ.
bool same_box(const bucket_box& a, const bucket_box& b) {
  return a.low == b.low && a.cells == b.cells && a.scale == b.scale;
}

// Calls visit(cell, entry) for every point, then for every cell of every
// facet, in the order both passes share. A kept list of the same box gives
// the facet cells without listing them again. The facets stop being listed
// once *stop is true (null: never); those left out are not listed.
template <class Visit>
void visit_stl_entries(const facet_points& pts, const std::vector<facet_record>& facets, const bucket_box& box,
                       std::vector<int32_t>& scratch, const stl_facet_cells* kept, const facet_left_out& left_out,
                       Visit visit, const bool* stop = nullptr) {
  const auto np = static_cast<int32_t>(pts.x.size());
  for (int32_t k = 1; k <= np; ++k) {
    if (left_out.points.empty() || left_out.points[static_cast<std::size_t>(k - 1)] == 0) {
      visit(box.cell_of(pts.point(k)), k);
    }
  }
  // The kept list already lacks the facets left out while counting, so neither left_out.facets nor
  // stop is consulted on this path.
  if (kept != nullptr && kept->kept && same_box(kept->box, box)) {
    for (std::size_t i = 0; i < kept->cell.size(); ++i) visit(int64_t{kept->cell[i]} - 1, -kept->facet[i]);
    return;
  }
  // The list grows by doubling, which would never end if it started empty.
  if (scratch.size() < 64) scratch.resize(64);
  cell_set listed;
  for (std::size_t j = 0; j < facets.size(); ++j) {
    if (stop != nullptr && *stop) return;
    if (!left_out.facets.empty() && left_out.facets[j] != 0) continue;
    const facet_record& f = facets[j];
    int32_t count = 0;
    // Cells are visited only once the lister reports done. A short list is doubled and the facet
    // listed afresh, so no facet is entered in part or twice.
    for (;;) {
      bucket_status status;
      if (f[2] == f[3]) {
        status = list_triangle_cells(order_triangle_corners(pts.point(f[0]), pts.point(f[1]), pts.point(f[2])), box,
                                     scratch, count, listed);
      } else {
        status = list_quad_cells({pts.point(f[0]), pts.point(f[1]), pts.point(f[2]), pts.point(f[3])}, box, scratch,
                                 count, listed);
      }
      if (status == bucket_status::done) break;
      scratch.resize(scratch.size() * 2);
    }
    for (int32_t i = 0; i < count; ++i) {
      visit(int64_t{scratch[static_cast<std::size_t>(i)]} - 1, -static_cast<int32_t>(j + 1));
    }
  }
}

}  // namespace

// Squared lengths rank the edges as lengths do, and dmax is a copy of one of them, so the equality
// tests are exact. For a = (0,0,0), b = (3,0,0), c = (0,4,0) the squares are 9, 25 and 16: d2 is
// largest and d1 is not above d3, which gives {b, c, a}, with edges 5 and 3 leaving p1.
std::array<corner3, 3> order_triangle_corners(const corner3& a, const corner3& b, const corner3& c) {
  const float d1 = squared_distance(b, a), d2 = squared_distance(c, b), d3 = squared_distance(a, c);
  const float dmax = std::max({d1, d2, d3});
  if (d1 == dmax) return d2 > d3 ? std::array{a, b, c} : std::array{b, a, c};
  if (d2 == dmax) return d1 > d3 ? std::array{c, b, a} : std::array{b, c, a};
  return d1 > d2 ? std::array{c, a, b} : std::array{a, c, b};
}

// Samples the triangle along rungs parallel to p1-p2 that shrink to the point p3, each running
// between the sides p2-p3 and p1-p3, and collects the cells under the samples.
bucket_status list_triangle_cells(const std::array<corner3, 3>& p, const bucket_box& box, std::span<int32_t> cells,
                                  int32_t& count, cell_set& listed) {
  count = 0;
  listed.clear();
  std::array<std::array<int32_t, 3>, 3> corner{};
  std::array<int64_t, 3> corner_cell{};
  for (std::size_t k = 0; k < 3; ++k) {
    corner_cell[k] = box.cell_of(p[k]);
    corner[k] = cell_coordinates(box, p[k]);
  }
  const int32_t n = lattice_steps(corner[0], corner[2]);
  for (int32_t is = 1; is <= n + 1; ++is) {
    const float s = std::min(1.0f, static_cast<float>(is - 1) / static_cast<float>(n));
    const corner3 a = blend(p[0], p[2], s), b = blend(p[1], p[2], s);
    const int32_t m = lattice_steps(cell_coordinates(box, a), cell_coordinates(box, b));
    for (int32_t it = 1; it <= m + 1; ++it) {
      // Takes every second sample in a checkerboard pattern, but the last rung and the last sample
      // of each rung are always taken, so the far borders are not thinned out.
      if ((is + it) % 2 == 1 && is <= n && it <= m) continue;
      const float t = std::min(1.0f, static_cast<float>(it - 1) / static_cast<float>(m));
      const int64_t c = box.cell_of(blend(b, a, t));
      if (std::find(corner_cell.begin(), corner_cell.end(), c) != corner_cell.end()) continue;
      if (!listed.insert(c)) continue;
      // The cells found so far are only part of the list here; the next call clears count and
      // listed and starts over.
      if (count >= static_cast<int32_t>(cells.size())) return bucket_status::scratch_short;
      cells[static_cast<std::size_t>(count++)] = static_cast<int32_t>(c + 1);
    }
  }
  return bucket_status::done;
}

void count_stl_facet_buckets(const facet_points& pts, const std::vector<facet_record>& facets, const bucket_box& box,
                             std::vector<int32_t>& table, std::vector<int32_t>& scratch, int64_t& total,
                             float& fraction, stl_facet_cells* kept, int64_t entry_limit,
                             const facet_left_out& left_out) {
  const int64_t cells = box.cell_count();
  table.assign(static_cast<std::size_t>(cells + 2), 0);
  // Cell c is counted in word c + 2, so that the sums below leave its start in word c + 1. Two
  // cells with 2 and 1 entries give {1, 1, 2, 1}, then {1, 1, 3, 4}: cell 0 starts at 1, cell 1 at
  // 3, and the last word is entries + 1.
  table[0] = table[1] = 1;
  if (kept != nullptr) {
    kept->kept = false;
    kept->cell.clear();
    kept->facet.clear();
  }
  int64_t entries = 0;
  bool over = false;
  visit_stl_entries(
      pts, facets, box, scratch, nullptr, left_out,
      [&](int64_t c, int32_t entry) {
        ++table[static_cast<std::size_t>(c + 2)];
        over = ++entries > entry_limit;
        if (kept != nullptr && entry < 0) {
          kept->cell.push_back(static_cast<int32_t>(c + 1));
          kept->facet.push_back(-entry);
        }
      },
      &over);
  if (over) {
    // The table is not complete: only the count above the limit is told.
    total = entries + 1;
    fraction = 0.0f;
    if (kept != nullptr) {
      kept->cell = {};
      kept->facet = {};
    }
    return;
  }
  if (kept != nullptr) {
    kept->box = box;
    kept->kept = true;
  }
  int64_t filled = 0;
  // Must come before the summing, after which the words no longer hold counts per cell.
  for (int64_t c = 0; c < cells; ++c) filled += table[static_cast<std::size_t>(c + 2)] > 0 ? 1 : 0;
  for (std::size_t k = 2; k < table.size(); ++k) table[k] += table[k - 1];
  total = table.back();
  fraction = cells > 0 ? static_cast<float>(static_cast<double>(filled) / static_cast<double>(cells)) : 0.0f;
}

void fill_stl_facet_buckets(const facet_points& pts, const std::vector<facet_record>& facets, const bucket_box& box,
                            std::vector<int32_t>& table, std::vector<int32_t>& entries,
                            std::vector<int32_t>& scratch, const stl_facet_cells* kept,
                            const facet_left_out& left_out) {
  entries.assign(static_cast<std::size_t>(std::max(0, table.back() - 1)), 0);
  visit_stl_entries(pts, facets, box, scratch, kept, left_out, [&](int64_t c, int32_t entry) {
    // Word c + 1 serves as the write cursor of cell c and ends at the start of the next cell. The
    // counted {1, 1, 3, 4} becomes {1, 3, 4, 4}, so cell c then holds entries table[c] to table[c
    // + 1] - 1. This needs the same points, facets and left-out lists as the counting pass.
    int32_t& at = table[static_cast<std::size_t>(c + 1)];
    entries[static_cast<std::size_t>(at - 1)] = entry;
    ++at;
  });
}

}  // namespace hf::geometry
