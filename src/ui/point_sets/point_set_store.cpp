// The point set of ws_slot::point_sets as the panel keeps it: the opening rule,
// the room for n points plus the tail, and the folding of coincident points
// after a point file is loaded.
#include "ui/point_sets/point_set_store.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "merge/tolerance/bucket_grid.h"
#include "run/work_space/work_space.h"

namespace hf::ui {

namespace point_set_store_detail {

// Coincident points: closer than this fraction of the points' enlarged box.
constexpr float coincident_point_tolerance = 1.0e-10f;

bool is_defined_fold_point(float x, float y, float z) {
  return std::fabs(x) < merge::undefined_point_coordinate && std::fabs(y) < merge::undefined_point_coordinate &&
         std::fabs(z) < merge::undefined_point_coordinate;
}

// The tolerance build_point_bucket_grid derives from the enlarged box.
float box_tolerance(const std::array<float, 3>& extents, float rel) {
  const float s2 = extents[0] * extents[0] + extents[1] * extents[1] + extents[2] * extents[2];
  if (!(s2 > 0.0f)) return 0.0f;
  if (std::isfinite(s2)) return rel * std::sqrt(s2);
  return static_cast<float>(static_cast<double>(rel) *
                            std::sqrt(static_cast<double>(extents[0]) * extents[0] +
                                      static_cast<double>(extents[1]) * extents[1] +
                                      static_cast<double>(extents[2]) * extents[2]));
}

// A bound on |x_q - x_p| for any earlier point q whose class representative r
// passes the grid's test d2(r, p) <= tol2 (in single precision): q lies within
// the tolerance of r (it joined r's class by the same test), so the bound is
// twice the largest |x_r - x_p| such a test admits, with room for the
// rounding of the squares and of the differences and for squares that
// underflow.
double fold_window(float tol2) {
  const double one_axis = std::sqrt(static_cast<double>(tol2) * (1.0 + 1.0e-6) + 1.0e-44) * (1.0 + 1.0e-6);
  return 2.0 * one_axis * (1.0 + 1.0e-9);
}

}  // namespace point_set_store_detail

int32_t number_coincident_points(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                                 std::span<int32_t> number) {
  namespace d = point_set_store_detail;
  const size_t n = x.size();
  if (y.size() < n || z.size() < n || number.size() < n ||
      n > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    return -1;
  if (n == 0) return 0;
  merge::bucket_box box;
  for (size_t p = 0; p < n; ++p)
    if (d::is_defined_fold_point(x[p], y[p], z[p])) box.add(x[p], y[p], z[p]);
  if (box.is_empty() || n == 1) {
    for (size_t p = 0; p < n; ++p) number[p] = static_cast<int32_t>(p + 1);
    return static_cast<int32_t>(n);
  }
  std::array<float, 3> origin{}, extents{};
  box.enlarged(origin, extents);
  const float tol = d::box_tolerance(extents, d::coincident_point_tolerance);
  const float tol2 = tol * tol;
  const double window = d::fold_window(tol2);
  const auto np = static_cast<int32_t>(n);
  if (!std::isfinite(window)) {
    // No useful window: the grid's own search.
    std::vector<int32_t> list(n), rep(n), ends(n);
    int32_t classes = 0;
    if (merge::build_point_bucket_grid(x, y, z, number, list, rep, ends, classes, d::coincident_point_tolerance) !=
        merge::bucket_status::numbered)
      return -1;
    return classes;
  }
  // The same grid as build_point_bucket_grid: its cells decide which earlier
  // points a point sees (the 27 cells around it) and, among representatives
  // at the same distance, which one it meets first.
  const merge::bucket_grid g = merge::fit_bucket_grid(origin, extents, np, tol);

  // The defined points sorted by x (then by number): every candidate of a
  // point lies within `window` of it along x, so a sweep over the sorted
  // order visits only those instead of all points of the 27 cells.
  struct sorted_point {
    float x;
    int32_t p;
  };
  std::vector<sorted_point> order;
  order.reserve(n);
  for (int32_t p = 1; p <= np; ++p) {
    const auto k = static_cast<size_t>(p - 1);
    if (d::is_defined_fold_point(x[k], y[k], z[k])) order.push_back({x[k], p});
  }
  std::ranges::sort(order, [](const sorted_point& a, const sorted_point& b) {
    return a.x < b.x || (a.x == b.x && a.p < b.p);
  });
  std::vector<int32_t> position(n, -1);
  for (size_t k = 0; k < order.size(); ++k) position[static_cast<size_t>(order[k].p - 1)] = static_cast<int32_t>(k);

  std::vector<int32_t> rep(n, 0);
  const auto cell_rank = [&g](const std::array<int32_t, 3>& at, size_t q, std::span<const float> xs,
                              std::span<const float> ys, std::span<const float> zs, int32_t& rank) {
    const int32_t c[3] = {g.cell_index(0, xs[q]), g.cell_index(1, ys[q]), g.cell_index(2, zs[q])};
    rank = 0;
    for (int a = 0; a < 3; ++a) {
      const int32_t off = c[a] - at[static_cast<size_t>(a)];
      if (off < -1 || off > 1) return false;
      rank = rank * 3 + off + 1;
    }
    return true;
  };
  number[0] = 1;
  rep[0] = 1;
  int32_t next = 2;
  for (int32_t p = 2; p <= np; ++p) {
    const auto pi = static_cast<size_t>(p - 1);
    number[pi] = next;
    rep[static_cast<size_t>(next - 1)] = p;
    const int32_t at_sorted = position[pi];
    if (at_sorted < 0) {
      ++next;
      continue;
    }
    const std::array<int32_t, 3> at{g.cell_index(0, x[pi]), g.cell_index(1, y[pi]), g.cell_index(2, z[pi])};
    const double xp = x[pi];
    // The grid's choice: the smallest distance to a representative, then the
    // first met, cells in the grid's visiting order (x, y, z offsets) and
    // points of a cell in increasing order.
    float best = 0.0f;
    int32_t winner = 0, winner_rank = 0;
    const auto consider = [&](int32_t q) {
      const auto r = static_cast<size_t>(rep[static_cast<size_t>(number[static_cast<size_t>(q - 1)] - 1)] - 1);
      const float dx = x[r] - x[pi];
      const float dy = y[r] - y[pi];
      const float dz = z[r] - z[pi];
      const float d2 = dx * dx + dy * dy + dz * dz;
      if (!(d2 <= tol2)) return;
      if (winner != 0 && d2 > best) return;
      int32_t rank = 0;
      if (!cell_rank(at, static_cast<size_t>(q - 1), x, y, z, rank)) return;
      if (winner == 0 || d2 < best || rank < winner_rank || (rank == winner_rank && q < winner)) {
        best = d2;
        winner = q;
        winner_rank = rank;
      }
    };
    for (int32_t k = at_sorted - 1; k >= 0; --k) {
      const sorted_point& q = order[static_cast<size_t>(k)];
      if (xp - static_cast<double>(q.x) > window) break;
      if (q.p < p) consider(q.p);
    }
    // Right of p, its own x holds only later points (the order breaks ties by
    // number): the sweep starts after them.
    const auto later = std::upper_bound(order.begin() + at_sorted + 1, order.end(), x[pi],
                                        [](float v, const sorted_point& q) { return v < q.x; });
    for (auto k = static_cast<size_t>(later - order.begin()); k < order.size(); ++k) {
      const sorted_point& q = order[k];
      if (static_cast<double>(q.x) - xp > window) break;
      if (q.p < p) consider(q.p);
    }
    if (winner != 0) {
      number[pi] = number[static_cast<size_t>(winner - 1)];
    } else {
      ++next;
    }
  }
  return next - 1;
}

geometry::point_set_record point_set_view(run::work_space& ws) {
  return geometry::point_set_record{ws.array(run::ws_slot::point_sets)};
}

bool empty_point_set_on_open(run::work_space& ws) {
  const run::ws_slot slot = run::ws_slot::point_sets;
  if (ws.get_ws_array_length(slot) <= 1 && !ws.resize_ws_array(slot, geometry::point_set_default_words)) return false;
  if (ws.get_ws_array_length(slot) < 2 && !ws.resize_ws_array(slot, 2)) return false;
  std::span<int32_t> w = ws.array(slot);
  w[0] = 0;
  w[1] = 0;
  return true;
}

bool make_room_for_points(run::work_space& ws, int64_t n) { return geometry::make_point_set_room(ws, n); }

bool change_point_count(run::work_space& ws, int64_t m) {
  if (m == 0) return true;
  const int64_t n = point_set_view(ws).point_count();
  if (m > 0 && !make_room_for_points(ws, n + m)) return false;
  geometry::resize_point_set(point_set_view(ws), std::max(m, -n));
  return true;
}

int32_t merge_coincident_points(run::work_space& ws, int32_t n) {
  geometry::point_set_record rec = point_set_view(ws);
  n = std::clamp(n, 0, rec.point_count());
  if (n < 2) return 0;
  const auto count = static_cast<size_t>(n);
  std::vector<float> x(count), y(count), z(count);
  for (int32_t i = 1; i <= n; ++i) {
    x[static_cast<size_t>(i - 1)] = rec.coordinate(0, i);
    y[static_cast<size_t>(i - 1)] = rec.coordinate(1, i);
    z[static_cast<size_t>(i - 1)] = rec.coordinate(2, i);
  }
  std::vector<int32_t> number(count);
  const int32_t classes = number_coincident_points(x, y, z, number);
  if (classes <= 0 || classes >= n) return 0;

  namespace pb = geometry::point_bits;
  constexpr int32_t copied_arrays[] = {pb::in_surface, pb::on_boundary_1, pb::on_boundary_1 + 1,
                                       pb::on_boundary_1 + 2, pb::on_boundary_1 + 3};
  int32_t c = 1;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t k = number[static_cast<size_t>(i - 1)];
    if (k == c) {
      if (i != c) {
        for (int axis = 0; axis < 3; ++axis) rec.set_coordinate(axis, c, rec.coordinate(axis, i));
        for (int32_t a : copied_arrays) rec.set_bit(a, c, rec.bit(a, i));
      }
      ++c;
    } else if (k >= 1 && k < c) {
      // A later member of class k: its boundary bits join the first member's.
      for (int32_t b = 0; b < 4; ++b) {
        const int32_t a = pb::on_boundary_1 + b;
        if (rec.bit(a, i)) rec.set_bit(a, k, true);
      }
    }
  }
  return n - c + 1;
}

}  // namespace hf::ui
