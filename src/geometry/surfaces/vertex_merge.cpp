// The merge of coincident facet vertices into shared points: a hash of
// cells four merge distances wide, so that the ball of one distance around
// a vertex meets at most two cells an axis, and a chain of the points of each
// cell; a vertex equal to a point is found first in its own cell. The
// nearest earlier point within the distance is taken (the lower number on a
// tie), which no cell size or walk order changes. The merge distance is the
// tolerance times the diagonal of a box: by default that of all vertices,
// from the reader that of the facets not far out (stl_merge_diagonal).
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "geometry/surfaces/stl_reader.h"
#include "geometry/surfaces/far_facets.h"
#include "run/utilities/huge_pages.h"

namespace hf::geometry {
namespace {

using cell_key = std::array<int64_t, 3>;

// Open addressing over cell keys; each slot holds the last point of its
// cell, the others chained behind it.
class cell_table {
 public:
  explicit cell_table(std::size_t expected) {
    std::size_t size = 16;
    while (size < 2 * expected) size *= 2;
    clear(size);
  }
  // The last point of the cell (0 when it has none).
  int32_t find(const cell_key& k) const {
    for (std::size_t i = slot_of(k);; i = (i + 1) & mask_) {
      if (slots_[i].head == 0) return 0;
      if (slots_[i].k == k) return slots_[i].head;
    }
  }
  // Makes p the last point of its cell; returns the point it follows there.
  int32_t insert(const cell_key& k, int32_t p) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    std::size_t i = slot_of(k);
    for (; slots_[i].head != 0; i = (i + 1) & mask_) {
      if (slots_[i].k == k) {
        const int32_t before = slots_[i].head;
        slots_[i].head = p;
        return before;
      }
    }
    slots_[i] = {k, p};
    ++used_;
    return 0;
  }

 private:
  struct slot {
    cell_key k{};
    int32_t head = 0;
  };
  std::size_t slot_of(const cell_key& k) const {
    uint64_t h = static_cast<uint64_t>(k[0]) * 0x9E3779B97F4A7C15ull ^
                 static_cast<uint64_t>(k[1]) * 0xC2B2AE3D27D4EB4Full ^
                 static_cast<uint64_t>(k[2]) * 0x165667B19E3779F9ull;
    h ^= h >> 31;
    return static_cast<std::size_t>(h) & mask_;
  }
  // size empty slots. At a million points the table spans tens of
  // megabytes, read at random.
  void clear(std::size_t size) {
    slots_ = {};
    slots_.reserve(size);
    run::advise_huge_pages(slots_.data(), size * sizeof(slot));
    slots_.assign(size, slot{});
    mask_ = size - 1;
  }
  void grow() {
    std::vector<slot> old = std::move(slots_);
    clear(2 * old.size());
    for (const slot& s : old) {
      if (s.head == 0) continue;
      std::size_t j = slot_of(s.k);
      while (slots_[j].head != 0) j = (j + 1) & mask_;
      slots_[j] = s;
    }
  }

  std::vector<slot> slots_;
  std::size_t mask_ = 0;
  std::size_t used_ = 0;
};

// The diagonal of a box whose extents are enlarged by 0.2 %.
double merge_box_diagonal(const std::array<float, 3>& low, const std::array<float, 3>& high) {
  double d2 = 0.0;
  for (std::size_t k = 0; k < 3; ++k) {
    const double e = 1.002 * (static_cast<double>(high[k]) - low[k]);
    d2 += e * e;
  }
  return std::sqrt(d2);
}

// Whether the merge distance reaches across an edge of more than a 64th of
// the facets (edges of zero length aside: such facets are dropped anyway).
bool reaches_across_many_facets(const stl_vertices& v, double reach) {
  const std::size_t facets = v.x.size() / 3;
  const double reach2 = reach * reach;
  std::size_t reached = 0;
  for (std::size_t j = 0; j < facets; ++j) {
    for (std::size_t c = 0; c < 3; ++c) {
      const std::size_t a = 3 * j + c, b = 3 * j + (c + 1) % 3;
      const double dx = static_cast<double>(v.x[a]) - v.x[b], dy = static_cast<double>(v.y[a]) - v.y[b],
                   dz = static_cast<double>(v.z[a]) - v.z[b];
      const double d2 = dx * dx + dy * dy + dz * dz;
      if (d2 > 0.0 && d2 <= reach2) {
        ++reached;
        break;
      }
    }
  }
  return reached > facets / 64;
}

// The far split of the facets as read, each vertex a point of its own, or
// (joined) with equal vertices made one point, so that facets sharing
// vertices form groups.
bool split_read_facets(const stl_vertices& v, bool joined, far_facet_split& split) {
  const std::size_t n = v.x.size(), facets = n / 3;
  std::vector<facet_record> f;
  f.reserve(facets);
  if (!joined) {
    for (std::size_t j = 0; j < facets; ++j) {
      const auto p = static_cast<int32_t>(3 * j + 1);
      f.push_back({p, p + 1, p + 2, p + 2});
    }
    return find_far_facets({v.x, v.y, v.z}, f, split);
  }
  std::vector<uint32_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(i);
  const auto key = [&v](uint32_t i) { return std::array<float, 3>{v.x[i], v.y[i], v.z[i]}; };
  std::sort(order.begin(), order.end(), [&key](uint32_t a, uint32_t b) { return key(a) < key(b); });
  std::vector<int32_t> point(n);
  std::vector<float> x, y, z;
  for (std::size_t r = 0; r < n; ++r) {
    const uint32_t i = order[r];
    if (r == 0 || key(order[r - 1]) != key(i)) {
      x.push_back(v.x[i]);
      y.push_back(v.y[i]);
      z.push_back(v.z[i]);
    }
    point[i] = static_cast<int32_t>(x.size());
  }
  for (std::size_t j = 0; j < facets; ++j) {
    f.push_back({point[3 * j], point[3 * j + 1], point[3 * j + 2], point[3 * j + 2]});
  }
  return find_far_facets({x, y, z}, f, split, true);
}

}  // namespace

double stl_merge_diagonal(const stl_vertices& v, float tolerance) {
  if (v.x.empty()) return 0.0;
  std::array<float, 3> low{}, high{};
  for (std::size_t k = 0; k < 3; ++k) {
    const std::vector<float>& c = k == 0 ? v.x : k == 1 ? v.y : v.z;
    const auto [lo, hi] = std::minmax_element(c.begin(), c.end());
    low[k] = *lo;
    high[k] = *hi;
  }
  far_facet_split split;
  double diagonal = split_read_facets(v, false, split) ? merge_box_diagonal(split.low, split.high)
                                                       : merge_box_diagonal(low, high);
  if (reaches_across_many_facets(v, static_cast<double>(tolerance) * diagonal) && split_read_facets(v, true, split)) {
    diagonal = merge_box_diagonal(split.low, split.high);
  }
  return diagonal;
}

std::vector<int32_t> merge_stl_vertices(const stl_vertices& v, float tolerance, facet_mesh& mesh,
                                        std::optional<double> diagonal) {
  const std::size_t n = v.x.size();
  std::vector<int32_t> map;
  map.reserve(n);
  mesh.x.clear();
  mesh.y.clear();
  mesh.z.clear();
  if (n == 0) return map;
  std::array<float, 3> low{v.x[0], v.y[0], v.z[0]}, high = low;
  for (std::size_t i = 0; i < n; ++i) {
    const std::array<float, 3> p{v.x[i], v.y[i], v.z[i]};
    for (std::size_t k = 0; k < 3; ++k) {
      low[k] = std::min(low[k], p[k]);
      high[k] = std::max(high[k], p[k]);
    }
  }
  double widest = 0.0;
  for (std::size_t k = 0; k < 3; ++k) widest = std::max(widest, 1.002 * (static_cast<double>(high[k]) - low[k]));
  const double reach = static_cast<double>(tolerance) * diagonal.value_or(merge_box_diagonal(low, high));
  const double reach2 = reach * reach;
  // A zero distance joins only equal vertices: they share a cell of any size.
  const bool exact = !(reach > 0.0);
  // Cells are never so small that the keys of the box leave 2^40, where the
  // rounding of t is still far below a cell. The keys are 64-bit, so that a
  // few vertices far out (a stray facet) do not widen the cells of all the
  // others until most of them share one cell.
  const double cell = std::max({exact ? 1.0 : 4.0 * reach, widest * 0x1p-40, 1.0e-30});
  const double half_width = exact ? 0.0 : reach / cell;
  std::vector<int32_t> next;  // next[p]: the point before p in its cell, 0 none
  // A closed mesh has about a sixth as many points as vertices.
  next.reserve(n / 6 + 2);
  next.push_back(0);
  mesh.x.reserve(n / 6 + 1);
  mesh.y.reserve(n / 6 + 1);
  mesh.z.reserve(n / 6 + 1);
  cell_table cells(n / 6 + 1);
  // Most vertices repeat one met a few facets before. A vertex whose bits
  // are those of a point is that point (no two points are equal), so a small
  // table of the points last met, by a hash of their bits, answers those
  // before the cells are searched; it stays in the cache when the cells do not.
  struct recent_point {
    std::array<uint32_t, 3> bits{};
    int32_t point = 0;
  };
  const std::size_t recent_size = std::bit_ceil(std::clamp<std::size_t>(n, 64, std::size_t{1} << 14));
  std::vector<recent_point> recent(recent_size);
  const auto recent_slot = [recent_size](const std::array<uint32_t, 3>& b) {
    const uint64_t h = (b[0] * 0x9E3779B97F4A7C15ull) ^ (b[1] * 0xC2B2AE3D27D4EB4Full) ^ (b[2] * 0x165667B19E3779F9ull);
    return static_cast<std::size_t>(h >> 50) & (recent_size - 1);
  };
  for (std::size_t i = 0; i < n; ++i) {
    const std::array<uint32_t, 3> bits{std::bit_cast<uint32_t>(v.x[i]), std::bit_cast<uint32_t>(v.y[i]),
                                       std::bit_cast<uint32_t>(v.z[i])};
    recent_point& seen = recent[recent_slot(bits)];
    if (seen.point != 0 && seen.bits == bits) {
      map.push_back(seen.point);
      continue;
    }
    const double x = v.x[i], y = v.y[i], z = v.z[i];
    const std::array<double, 3> t{(x - low[0]) / cell, (y - low[1]) / cell, (z - low[2]) / cell};
    cell_key own{};
    for (std::size_t k = 0; k < 3; ++k) own[k] = static_cast<int64_t>(std::floor(t[k]));
    // Points lie farther apart than the merge distance, so a point equal to
    // the vertex (in its own cell, whose key the same reals gave) is the
    // nearest.
    const int32_t head = cells.find(own);
    int32_t equal = 0;
    for (int32_t p = head; p != 0 && equal == 0; p = next[static_cast<std::size_t>(p)]) {
      const auto q = static_cast<std::size_t>(p - 1);
      if (mesh.x[q] == v.x[i] && mesh.y[q] == v.y[i] && mesh.z[q] == v.z[i]) equal = p;
    }
    if (equal != 0) {
      seen = {bits, equal};
      map.push_back(equal);
      continue;
    }
    cell_key first{}, last{};
    for (std::size_t k = 0; k < 3; ++k) {
      // A margin of some units of rounding of t keeps every point within
      // the distance inside the cells walked.
      const double margin = exact ? 0.0 : 1.0e-9 + 8.0 * 2.3e-16 * std::fabs(t[k]);
      first[k] = exact ? own[k] : static_cast<int64_t>(std::floor(t[k] - half_width - margin));
      last[k] = exact ? own[k] : static_cast<int64_t>(std::floor(t[k] + half_width + margin));
    }
    int32_t best = 0;
    double best_d2 = 0.0;
    for (int64_t cz = first[2]; cz <= last[2]; ++cz) {
      for (int64_t cy = first[1]; cy <= last[1]; ++cy) {
        for (int64_t cx = first[0]; cx <= last[0]; ++cx) {
          for (int32_t p = cells.find({cx, cy, cz}); p != 0; p = next[static_cast<std::size_t>(p)]) {
            const auto q = static_cast<std::size_t>(p - 1);
            const double ex = mesh.x[q] - x, ey = mesh.y[q] - y, ez = mesh.z[q] - z;
            const double d2 = ex * ex + ey * ey + ez * ez;
            if (exact ? d2 != 0.0 : d2 > reach2) continue;
            if (best == 0 || d2 < best_d2 || (d2 == best_d2 && p < best)) {
              best = p;
              best_d2 = d2;
            }
          }
        }
      }
    }
    if (best == 0) {
      mesh.x.push_back(v.x[i]);
      mesh.y.push_back(v.y[i]);
      mesh.z.push_back(v.z[i]);
      best = static_cast<int32_t>(mesh.x.size());
      next.push_back(cells.insert(own, best));
      seen = {bits, best};
    }
    map.push_back(best);
  }
  return map;
}

}  // namespace hf::geometry
