// Faces of a join as a grid file holds them: the points that are one, the
// collapsed cells and the pieces of distinct points.
#include "io/cfd/joining/face_splitting.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "io/cfd/checks/coordinate_resolution.h"

namespace hf::io {
namespace {

std::size_t root_of(std::vector<int32_t>& parent, std::size_t e) {
  while (parent[e] != static_cast<int32_t>(e)) {
    parent[e] = parent[static_cast<std::size_t>(parent[e])];
    e = static_cast<std::size_t>(parent[e]);
  }
  return e;
}

// Two points of the piece that are one, as (p, q) each; false when all are
// distinct.
bool find_repeated_point(const face_point_grid& g, const face_piece& piece, std::array<int32_t, 4>& pair) {
  std::vector<std::array<int32_t, 3>> points;  // id, p, q
  points.reserve(static_cast<std::size_t>(int64_t{piece.p1 - piece.p0 + 1} * (piece.q1 - piece.q0 + 1)));
  for (int32_t q = piece.q0; q <= piece.q1; ++q) {
    for (int32_t p = piece.p0; p <= piece.p1; ++p) points.push_back({g.id(p, q), p, q});
  }
  std::sort(points.begin(), points.end());
  for (std::size_t n = 1; n < points.size(); ++n) {
    if (points[n][0] != points[n - 1][0]) continue;
    pair = {points[n - 1][1], points[n - 1][2], points[n][1], points[n][2]};
    return true;
  }
  return false;
}

// The two halves of `piece` between two of its points that are one, as
// (p, q) each: two points that are one lie two vertices apart or more along
// some direction where no cell is collapsed, so a cut halfway between them
// along the direction that parts them most leaves two smaller pieces, one
// with each.
std::array<face_piece, 2> halves_between(const face_piece& piece, const std::array<int32_t, 4>& pair) {
  const int32_t dp = std::abs(pair[2] - pair[0]), dq = std::abs(pair[3] - pair[1]);
  face_piece first = piece, second = piece;
  if (dp >= dq) {
    first.p1 = second.p0 = (pair[0] + pair[2]) / 2;
  } else {
    first.q1 = second.q0 = (pair[1] + pair[3]) / 2;
  }
  return {first, second};
}

// Appends the pieces of `piece`, none of whose cells is collapsed.
void split_piece(const face_point_grid& g, const face_piece& piece, std::vector<face_piece>& out) {
  std::array<int32_t, 4> pair{};
  if (!find_repeated_point(g, piece, pair)) {
    out.push_back(piece);
    return;
  }
  for (const face_piece& half : halves_between(piece, pair)) split_piece(g, half, out);
}

// Appends the pieces of `piece` of the face of points (na wide) that the
// reader takes, each judged by its own reach; false when the reach joins
// two corners of a cell (points linked through others close to both).
bool split_piece_for_reader(std::span<const std::array<float, 3>> points, int32_t na, int significant_digits,
                            const face_piece& piece, std::vector<face_piece>& out) {
  const int32_t wide = piece.p1 - piece.p0 + 1, high = piece.q1 - piece.q0 + 1;
  std::vector<std::array<float, 3>> own;
  own.reserve(static_cast<std::size_t>(int64_t{wide} * high));
  for (int32_t q = piece.q0; q <= piece.q1; ++q) {
    for (int32_t p = piece.p0; p <= piece.p1; ++p) own.push_back(points[static_cast<std::size_t>(p + int64_t{na} * q)]);
  }
  const double reach = reader_merge_share * closest_cell_corners(own, wide, high);
  const face_point_grid g{wide, high, coinciding_point_ids(own, significant_digits, reach)};
  if (has_collapsed_cell(g)) return false;
  std::array<int32_t, 4> pair{};
  if (!find_repeated_point(g, {0, wide - 1, 0, high - 1}, pair)) {
    out.push_back(piece);
    return true;
  }
  for (face_piece half : halves_between({0, wide - 1, 0, high - 1}, pair)) {
    half = {half.p0 + piece.p0, half.p1 + piece.p0, half.q0 + piece.q0, half.q1 + piece.q0};
    if (!split_piece_for_reader(points, na, significant_digits, half, out)) return false;
  }
  return true;
}

}  // namespace

std::vector<int32_t> coinciding_point_ids(std::span<const std::array<float, 3>> points, int significant_digits,
                                          double near) {
  const std::size_t n = points.size();
  std::vector<int32_t> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  if (n < 2) return parent;
  std::array<float, 3> lo = points[0], hi = points[0];
  for (const auto& p : points) {
    for (std::size_t a = 0; a < 3; ++a) {
      // Not a grid any reader takes; the check of the nodes tells it.
      if (!std::isfinite(p[a])) return parent;
      lo[a] = std::min(lo[a], p[a]);
      hi[a] = std::max(hi[a], p[a]);
    }
  }
  // s: the axis of the widest spread, t the next.
  std::array<std::size_t, 3> axes{0, 1, 2};
  std::sort(axes.begin(), axes.end(), [&](std::size_t u, std::size_t v) {
    return static_cast<double>(hi[u]) - lo[u] > static_cast<double>(hi[v]) - lo[v];
  });
  const std::size_t s = axes[0], t = axes[1];
  // The resolution grows with the size of a coordinate: the largest bounds
  // it on each axis, and pairs within that are judged one by one.
  const auto coarsest = [&](std::size_t a) {
    return coordinate_resolution(std::max(std::fabs(lo[a]), std::fabs(hi[a])), significant_digits);
  };
  const double window_s = std::max(near, coarsest(s)), window_t = std::max(near, coarsest(t));
  // One as printed: every coordinate written alike (values a last digit
  // apart are two values to a reader).
  const auto are_one = [&](std::size_t u, std::size_t v) {
    bool printed_alike = true;
    for (std::size_t a = 0; a < 3 && printed_alike; ++a) {
      printed_alike = points[u][a] == points[v][a] ||
                      written_coordinate(points[u][a], significant_digits) ==
                          written_coordinate(points[v][a], significant_digits);
    }
    if (printed_alike) return true;
    std::array<double, 3> d{};
    for (std::size_t a = 0; a < 3; ++a) d[a] = std::fabs(static_cast<double>(points[u][a]) - points[v][a]);
    return std::hypot(d[0], d[1], d[2]) <= near;
  };
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t u, std::size_t v) { return points[u][s] < points[v][s]; });
  // Points that are one lie in one chain of points along s whose gaps are
  // within the window; within a chain, sorted along t, within its window.
  for (std::size_t c0 = 0; c0 < n;) {
    std::size_t c1 = c0 + 1;
    while (c1 < n && static_cast<double>(points[order[c1]][s]) - points[order[c1 - 1]][s] <= window_s) ++c1;
    if (c1 - c0 > 1) {
      const auto first = order.begin() + static_cast<std::ptrdiff_t>(c0), last = order.begin() + static_cast<std::ptrdiff_t>(c1);
      std::sort(first, last, [&](std::size_t u, std::size_t v) { return points[u][t] < points[v][t]; });
      for (auto u = first; u != last; ++u) {
        for (auto v = u + 1; v != last && static_cast<double>(points[*v][t]) - points[*u][t] <= window_t; ++v) {
          if (!are_one(*u, *v)) continue;
          const std::size_t ru = root_of(parent, *u), rv = root_of(parent, *v);
          if (ru != rv) parent[std::max(ru, rv)] = static_cast<int32_t>(std::min(ru, rv));
        }
      }
    }
    c0 = c1;
  }
  for (std::size_t e = 0; e < n; ++e) parent[e] = static_cast<int32_t>(root_of(parent, e));
  return parent;
}

double closest_cell_corners(std::span<const std::array<float, 3>> points, int32_t na, int32_t nb) {
  if (na < 2 || nb < 2 || points.size() < static_cast<std::size_t>(int64_t{na} * nb)) return 0;
  const auto at = [&](int32_t p, int32_t q) -> const std::array<float, 3>& {
    return points[static_cast<std::size_t>(p + int64_t{na} * q)];
  };
  const auto squared_distance = [](const std::array<float, 3>& u, const std::array<float, 3>& v) {
    const double dx = static_cast<double>(u[0]) - v[0], dy = static_cast<double>(u[1]) - v[1],
                 dz = static_cast<double>(u[2]) - v[2];
    return dx * dx + dy * dy + dz * dz;
  };
  double closest = HUGE_VAL;
  for (int32_t q = 0; q + 1 < nb; ++q) {
    for (int32_t p = 0; p + 1 < na; ++p) {
      const std::array<const std::array<float, 3>*, 4> c{&at(p, q), &at(p + 1, q), &at(p, q + 1), &at(p + 1, q + 1)};
      for (std::size_t u = 0; u < 4; ++u) {
        for (std::size_t v = u + 1; v < 4; ++v) closest = std::min(closest, squared_distance(*c[u], *c[v]));
      }
    }
  }
  return std::isfinite(closest) ? std::sqrt(closest) : 0;
}

bool has_collapsed_cell(const face_point_grid& g) {
  if (g.na < 2 || g.nb < 2) return true;
  for (int32_t q = 0; q + 1 < g.nb; ++q) {
    for (int32_t p = 0; p + 1 < g.na; ++p) {
      const std::array<int32_t, 4> c{g.id(p, q), g.id(p + 1, q), g.id(p, q + 1), g.id(p + 1, q + 1)};
      for (std::size_t u = 0; u < 4; ++u) {
        for (std::size_t v = u + 1; v < 4; ++v) {
          if (c[u] == c[v]) return true;
        }
      }
    }
  }
  return false;
}

std::vector<face_piece> split_into_distinct_pieces(const face_point_grid& g) {
  std::vector<face_piece> pieces;
  if (has_collapsed_cell(g)) return pieces;
  split_piece(g, {0, g.na - 1, 0, g.nb - 1}, pieces);
  return pieces;
}

std::vector<face_piece> split_for_reader(std::span<const std::array<float, 3>> points, int32_t na, int32_t nb,
                                         int significant_digits) {
  if (na < 2 || nb < 2 || points.size() < static_cast<std::size_t>(int64_t{na} * nb)) return {};
  // The corners of a cell lie farther apart than the reach: two of them are
  // one only where the file prints them alike (one merged node is printed
  // once), which the reach takes as well.
  std::vector<face_piece> pieces;
  if (!split_piece_for_reader(points, na, significant_digits, {0, na - 1, 0, nb - 1}, pieces)) pieces.clear();
  return pieces;
}

face_range piece_range(const face_range& r, const face_piece& piece) {
  int fixed = 0, a = 0, b = 0;
  if (!face_axes(r, fixed, a, b)) return r;
  std::array<int32_t, 6> bounds{r.i1, r.i2, r.j1, r.j2, r.k1, r.k2};
  const auto lo = static_cast<std::size_t>(2 * a), lo_b = static_cast<std::size_t>(2 * b);
  const int32_t base_a = bounds[lo], base_b = bounds[lo_b];
  bounds[lo] = base_a + piece.p0;
  bounds[lo + 1] = base_a + piece.p1;
  bounds[lo_b] = base_b + piece.q0;
  bounds[lo_b + 1] = base_b + piece.q1;
  return {bounds[0], bounds[1], bounds[2], bounds[3], bounds[4], bounds[5]};
}

face_range map_piece_to_partner(const face_range& first, const face_range& second, const std::array<int32_t, 3>& axes,
                                const face_range& piece) {
  std::array<int32_t, 3> lo{}, hi{};
  for (std::size_t corner = 0; corner < 2; ++corner) {
    std::array<int32_t, 3> mapped{};
    for (int axis = 0; axis < 3; ++axis) {
      const int32_t code = axes[static_cast<std::size_t>(axis)];
      if (code < 1 || code > 6) return second;
      const int to = (code - 1) % 3;
      const int32_t along = (corner == 0 ? piece.low(axis) : piece.high(axis)) - first.low(axis);
      mapped[static_cast<std::size_t>(to)] = code > 3 ? second.high(to) - along : second.low(to) + along;
    }
    for (std::size_t a = 0; a < 3; ++a) {
      lo[a] = corner == 0 ? mapped[a] : std::min(lo[a], mapped[a]);
      hi[a] = corner == 0 ? mapped[a] : std::max(hi[a], mapped[a]);
    }
  }
  return {lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]};
}

}  // namespace hf::io
