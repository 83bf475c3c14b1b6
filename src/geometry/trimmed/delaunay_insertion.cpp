// Delaunay point insertion. The cavity is the set of live triangles whose
// circumcircle strictly contains the vertex; it is found by walking from a
// triangle near the vertex (the caller's hint, else the most recently
// numbered triangle) to one whose circle holds the vertex and
// spreading over neighbours, then sorted ascending, which gives the list a
// scan of all records would give (a Delaunay cavity is connected). When the
// walk cannot settle, all records are scanned.
#include "geometry/trimmed/delaunay_insertion.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "geometry/services/plane_geometry.h"
#include "geometry/trimmed/parameter_numerics.h"
#include "run/utilities/sorting.h"

namespace hf::geometry::trimmed {
namespace {

double at(std::span<const double> s, int32_t v) { return s[static_cast<std::size_t>(v - 1)]; }

// The hashed matching of large cavities.
namespace cavity_matching {

uint64_t edge_key(int32_t a, int32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// Offers the three edges of every cavity triangle as toggle_edge_in_list
// does, remembering where each edge still listed sits; false, as the linear
// search, when a triangle's edges might not fit in the `room` entries.
bool toggle_cavity_edges_hashed(const triangle_arrays& tri, std::span<const int32_t> cavity, std::span<int32_t> edges,
                                int32_t room, int32_t& n) {
  std::unordered_map<uint64_t, int32_t> listed;
  listed.reserve(3 * cavity.size());
  const auto toggle = [&](int32_t a, int32_t b) {
    const auto [it, added] = listed.try_emplace(edge_key(a, b), n);
    if (!added) {
      edges[2 * static_cast<std::size_t>(it->second)] = 0;
      edges[2 * static_cast<std::size_t>(it->second) + 1] = 0;
      listed.erase(it);
      return;
    }
    edges[2 * static_cast<std::size_t>(n)] = std::min(a, b);
    edges[2 * static_cast<std::size_t>(n) + 1] = std::max(a, b);
    ++n;
  };
  for (const int32_t t : cavity) {
    if (n + 3 > room) return false;
    const int32_t i = tri.word(t, 2), j = tri.word(t, 3), m = tri.word(t, 4);
    toggle(i, j), toggle(j, m), toggle(m, i);
  }
  return true;
}

// The entries of the neighbour list that share two vertices with new
// triangle t, in list order: those holding one of t's edges.
class neighbour_edges {
 public:
  explicit neighbour_edges(std::size_t expected) { by_edge_.reserve(3 * expected); }
  void add(const triangle_arrays& tri, int32_t q, int32_t n) {
    const int32_t i = tri.word(n, 2), j = tri.word(n, 3), m = tri.word(n, 4);
    for (const uint64_t key : {edge_key(i, j), edge_key(j, m), edge_key(m, i)}) by_edge_[key].push_back(q);
  }
  // Positions in the list, ascending, of the entries before `before` that
  // hold an edge of t.
  void sharing(const triangle_arrays& tri, int32_t t, int32_t before, std::vector<int32_t>& out) const {
    out.clear();
    const int32_t i = tri.word(t, 2), j = tri.word(t, 3), m = tri.word(t, 4);
    for (const uint64_t key : {edge_key(i, j), edge_key(j, m), edge_key(m, i)}) {
      const auto it = by_edge_.find(key);
      if (it == by_edge_.end()) continue;
      for (const int32_t q : it->second)
        if (q < before) out.push_back(q);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }

 private:
  std::unordered_map<uint64_t, std::vector<int32_t>> by_edge_;
};

}  // namespace cavity_matching


// Difference zeroed when it is within rounding of the operands.
double relative_difference(double c, double p) {
  const double d = c - p;
  return std::fabs(d) <= 1.0e-13 * (std::fabs(p) + std::fabs(c)) ? 0.0 : d;
}

// True when (px, py) lies strictly inside the circumcircle of live triangle t.
bool circle_contains(const triangle_arrays& tri, int32_t t, double px, double py) {
  const std::size_t k = static_cast<std::size_t>(t - 1);
  const float* box = &tri.circle_boxes[4 * k];
  if (static_cast<double>(box[0]) > px || static_cast<double>(box[1]) < px || static_cast<double>(box[2]) > py ||
      static_cast<double>(box[3]) < py)
    return false;
  const double dx = relative_difference(tri.centre_x[k], px), dy = relative_difference(tri.centre_y[k], py);
  const double d2 = dx * dx + dy * dy;
  double e = d2 - tri.squared_radius[k];
  if (std::fabs(e) <= 2.0e-13 * (d2 + tri.squared_radius[k])) e = 0;
  return e < 0;
}

double orientation(double ax, double ay, double bx, double by, double px, double py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// The neighbour of t that shares vertices a and b, 0 when none is recorded.
int32_t neighbour_across(const triangle_arrays& tri, int32_t t, int32_t a, int32_t b) {
  for (int32_t w = 5; w <= 7; ++w) {
    const int32_t n = tri.word(t, w);
    if (n <= 0 || !tri.is_live(n)) continue;
    int32_t shared = 0;
    for (int32_t q = 2; q <= 4; ++q) shared += (tri.word(n, q) == a || tri.word(n, q) == b) ? 1 : 0;
    if (shared == 2) return n;
  }
  return 0;
}

// A live triangle whose circle strictly contains P, reached by a straight
// walk from `start` when it is live, else from the highest live record; 0
// when the walk does not settle.
int32_t walk_to_cavity(const triangle_arrays& tri, int32_t count, std::span<const double> x, std::span<const double> y,
                       double px, double py, int32_t start) {
  int32_t t = start >= 1 && start <= count && tri.is_live(start) ? start : count;
  while (t >= 1 && !tri.is_live(t)) --t;
  if (t < 1) return 0;
  int32_t previous = 0;
  for (int32_t step = 0; step <= 4 * count + 8; ++step) {
    if (circle_contains(tri, t, px, py)) return t;
    const int32_t v[3] = {tri.word(t, 2), tri.word(t, 3), tri.word(t, 4)};
    int32_t next = 0;
    for (int e = 0; e < 3 && next == 0; ++e) {
      const int32_t a = v[e], b = v[(e + 1) % 3], c = v[(e + 2) % 3];
      const double side_c = orientation(at(x, a), at(y, a), at(x, b), at(y, b), at(x, c), at(y, c));
      const double side_p = orientation(at(x, a), at(y, a), at(x, b), at(y, b), px, py);
      if (side_c * side_p < 0) {
        const int32_t n = neighbour_across(tri, t, a, b);
        if (n != 0 && n != previous) next = n;
      }
    }
    if (next == 0) return 0;
    previous = t;
    t = next;
  }
  return 0;
}

}  // namespace

void toggle_edge_in_list(std::span<int32_t> edges, int32_t& n, int32_t a, int32_t b) {
  const int32_t lo = std::min(a, b), hi = std::max(a, b);
  for (int32_t k = 0; k < n; ++k) {
    if (edges[2 * static_cast<std::size_t>(k)] == lo && edges[2 * static_cast<std::size_t>(k) + 1] == hi) {
      edges[2 * static_cast<std::size_t>(k)] = 0;
      edges[2 * static_cast<std::size_t>(k) + 1] = 0;
      return;
    }
  }
  edges[2 * static_cast<std::size_t>(n)] = lo;
  edges[2 * static_cast<std::size_t>(n) + 1] = hi;
  ++n;
}

bool set_triangle_circle(const triangle_arrays& tri, int32_t t, std::span<const double> x, std::span<const double> y) {
  const std::size_t k = static_cast<std::size_t>(t - 1);
  const int32_t a = tri.word(t, 2), b = tri.word(t, 3), c = tri.word(t, 4);
  const bool ok = circle_through_three_points(at(x, a), at(y, a), at(x, b), at(y, b), at(x, c), at(y, c),
                                              tri.centre_x[k], tri.centre_y[k]);
  const double cx = tri.centre_x[k], cy = tri.centre_y[k];
  const double dx = relative_difference(at(x, a), cx), dy = relative_difference(at(y, a), cy);
  const double r2 = dx * dx + dy * dy;
  tri.squared_radius[k] = r2;
  const double r = r2 > 0 ? std::sqrt(r2) : r2;
  const double h = r + static_cast<double>(1.01f) * std::max({std::fabs(cx), std::fabs(cy), r});
  tri.circle_boxes[4 * k] = static_cast<float>(cx - h);
  tri.circle_boxes[4 * k + 1] = static_cast<float>(cx + h);
  tri.circle_boxes[4 * k + 2] = static_cast<float>(cy - h);
  tri.circle_boxes[4 * k + 3] = static_cast<float>(cy + h);
  return ok;
}

insertion_status insert_delaunay_point(bool with_measures, const triangle_arrays& tri, int32_t& count,
                                       int32_t capacity, std::span<const double> x, std::span<const double> y,
                                       int32_t vertex, const insertion_lists& work, int32_t& free_head) {
  const double px = at(x, vertex), py = at(y, vertex);
  const int32_t L = work.capacity;
  int32_t ncav = 0;
  const auto cavity = [&](int32_t k) -> int32_t& { return work.cavity[static_cast<std::size_t>(k)]; };

  // The cavity: spread from a triangle found by the walk, else a full scan.
  const int32_t start = work.scan_all_records ? 0 : walk_to_cavity(tri, count, x, y, px, py, work.walk_start);
  if (start != 0) {
    cavity(ncav++) = start;
    tri.word(start, 1) = 0;
    for (int32_t k = 0; k < ncav; ++k) {
      for (int32_t w = 5; w <= 7; ++w) {
        const int32_t n = tri.word(cavity(k), w);
        if (n <= 0 || !tri.is_live(n) || !circle_contains(tri, n, px, py)) continue;
        if (ncav >= L) return insertion_status::work_full;
        cavity(ncav++) = n;
        tri.word(n, 1) = 0;
      }
    }
    run::heapsort_integers(work.cavity.first(static_cast<std::size_t>(ncav)));
  } else {
    for (int32_t t = 1; t <= count; ++t) {
      if (!tri.is_live(t) || !circle_contains(tri, t, px, py)) continue;
      if (ncav >= L) return insertion_status::work_full;
      cavity(ncav++) = t;
      tri.word(t, 1) = 0;
    }
  }

  // Live triangles next to the cavity, sorted and without repeats.
  int32_t nnb = 0;
  const auto neighbour = [&](int32_t k) -> int32_t& { return work.neighbours[static_cast<std::size_t>(k)]; };
  for (int32_t k = 0; k < ncav; ++k) {
    for (int32_t w = 5; w <= 7; ++w) {
      const int32_t n = tri.word(cavity(k), w);
      if (n <= 0 || !tri.is_live(n)) continue;
      if (nnb >= L) return insertion_status::work_full;
      neighbour(nnb++) = n;
    }
  }
  nnb = static_cast<int32_t>(run::sort_unique_integers(work.neighbours.first(static_cast<std::size_t>(nnb))));
  for (int32_t k = 0; k < nnb; ++k)
    for (int32_t w = 5; w <= 7; ++w) {
      const int32_t n = tri.word(neighbour(k), w);
      if (n > 0 && tri.word(n, 1) == 0) tri.word(neighbour(k), w) = 0;
    }

  // The cavity's boundary: edges offered once.
  int32_t nedge = 0;
  // Large cavities match edges by hash (a linear search is quadratic in
  // the cavity); both ways give the same lists in the same order.
  const bool large = ncav > work.hash_above;
  if (large) {
    if (!cavity_matching::toggle_cavity_edges_hashed(tri, work.cavity.first(static_cast<std::size_t>(ncav)), work.edges, 2 * L, nedge))
      return insertion_status::work_full;
  } else {
    for (int32_t k = 0; k < ncav; ++k) {
      if (nedge + 3 > 2 * L) return insertion_status::work_full;
      const int32_t t = cavity(k), i = tri.word(t, 2), j = tri.word(t, 3), m = tri.word(t, 4);
      toggle_edge_in_list(work.edges, nedge, i, j);
      toggle_edge_in_list(work.edges, nedge, j, m);
      toggle_edge_in_list(work.edges, nedge, m, i);
    }
  }
  int32_t kept = 0;
  for (int32_t k = 0; k < nedge; ++k) {
    if (work.edges[2 * static_cast<std::size_t>(k)] <= 0) continue;
    work.edges[2 * static_cast<std::size_t>(kept)] = work.edges[2 * static_cast<std::size_t>(k)];
    work.edges[2 * static_cast<std::size_t>(kept) + 1] = work.edges[2 * static_cast<std::size_t>(k) + 1];
    ++kept;
  }
  for (int32_t k = 0; k < ncav; ++k) {
    tri.word(cavity(k), 1) = 0;
    tri.word(cavity(k), 2) = free_head;
    free_head = cavity(k);
  }
  if (kept == 0) return insertion_status::work_full;

  // The fan from the vertex to each boundary edge.
  bool last_collinear = false;
  cavity_matching::neighbour_edges by_edge(large ? static_cast<std::size_t>(nnb + kept) : 0);
  std::vector<int32_t> sharing;
  if (large)
    for (int32_t q = 0; q < nnb; ++q) by_edge.add(tri, q, neighbour(q));
  for (int32_t k = 0; k < kept; ++k) {
    const int32_t a = work.edges[2 * static_cast<std::size_t>(k)], b = work.edges[2 * static_cast<std::size_t>(k) + 1];
    int32_t t = 0;
    if (free_head > 0) {
      t = free_head;
      free_head = tri.word(t, 2);
    } else {
      t = ++count;
      if (t > capacity) return insertion_status::no_record;
    }
    const int32_t lo = std::min({a, b, vertex}), hi = std::max({a, b, vertex});
    tri.word(t, 1) = t;
    tri.word(t, 2) = lo;
    tri.word(t, 3) = a + b + vertex - lo - hi;
    tri.word(t, 4) = hi;
    tri.word(t, 5) = tri.word(t, 6) = tri.word(t, 7) = 0;
    last_collinear = !set_triangle_circle(tri, t, x, y);
    if (!tri.vertex_triangle.empty())
      for (int32_t w = 2; w <= 4; ++w) tri.vertex_triangle[static_cast<std::size_t>(tri.word(t, w) - 1)] = t;
    if (with_measures) {
      const auto m = triangle_shape_measures(lo, tri.word(t, 3), hi, x, y);
      const std::size_t i = static_cast<std::size_t>(t - 1);
      tri.edge_lengths[3 * i] = m.lengths[0];
      tri.edge_lengths[3 * i + 1] = m.lengths[1];
      tri.edge_lengths[3 * i + 2] = m.lengths[2];
      tri.area[i] = m.area;
      tri.shape_ratio[i] = m.ratio;
    }
    int32_t free_word = 5;
    const auto link = [&](int32_t n) {
      if (free_word <= 7) tri.word(t, free_word++) = n;
      for (int32_t w = 5; w <= 7; ++w)
        if (tri.word(n, w) <= 0) {
          tri.word(n, w) = t;
          break;
        }
    };
    if (large) {
      by_edge.sharing(tri, t, nnb, sharing);
      for (const int32_t q : sharing) link(neighbour(q));
    } else {
      for (int32_t q = 0; q < nnb; ++q) {
        const int32_t n = neighbour(q);
        int32_t shared = 0;
        for (int32_t w = 2; w <= 4; ++w)
          for (int32_t u = 2; u <= 4; ++u) shared += tri.word(n, w) == tri.word(t, u) ? 1 : 0;
        if (shared == 2) link(n);
      }
    }
    if (nnb >= L) return insertion_status::work_full;
    if (large) by_edge.add(tri, nnb, t);
    neighbour(nnb++) = t;
  }
  return last_collinear ? insertion_status::collinear : insertion_status::inserted;
}

}  // namespace hf::geometry::trimmed
