// Facet edge topology: gathering the neighbours of each point from its
// facets, the boundary and feature neighbour tables, chain tracing and the
// distinct edge list.
#include "geometry/surfaces/facet_topology.h"
#include "run/utilities/vector_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace hf::geometry {
namespace {

using run::cross;

int corners_of(const facet_record& f) { return f[2] == f[3] ? 3 : 4; }

// One neighbour of the point being examined: its use count and, for the
// feature test, the other corner of the facet through which it was first
// met and of the one that raised its count to 2.
struct neighbour {
  int32_t point = 0;
  int32_t count = 0;
  int32_t first_other = 0;
  int32_t second_other = 0;
};

// The corners before and after point i in facet f (its first position).
bool corners_around(const facet_record& f, int32_t i, int32_t& previous, int32_t& next) {
  const int n = corners_of(f);
  for (int k = 0; k < n; ++k) {
    if (f[static_cast<std::size_t>(k)] != i) continue;
    previous = f[static_cast<std::size_t>((k + n - 1) % n)];
    next = f[static_cast<std::size_t>((k + 1) % n)];
    return true;
  }
  return false;
}

// The neighbours of point i in the order first met, each with its use
// count. at[n] holds the place + 1 of neighbour n in table (0 when it is not
// there); it is all 0 before and after the call, so that each note costs
// the same whatever the number of neighbours (a fan's centre has one per
// facet).
void gather_neighbours(const std::vector<facet_record>& facets, const point_facet_index& index, int32_t i,
                       std::vector<neighbour>& table, std::vector<int32_t>& at) {
  table.clear();
  const auto note = [&table, &at](int32_t n, int32_t other) {
    int32_t& place = at[static_cast<std::size_t>(n)];
    if (place != 0) {
      neighbour& e = table[static_cast<std::size_t>(place - 1)];
      if (++e.count == 2) e.second_other = other;
      return;
    }
    table.push_back({n, 1, other, 0});
    place = static_cast<int32_t>(table.size());
  };
  for (int32_t p = index.start[static_cast<std::size_t>(i - 1)]; p < index.start[static_cast<std::size_t>(i)]; ++p) {
    const facet_record& f = facets[static_cast<std::size_t>(index.list[static_cast<std::size_t>(p - 1)] - 1)];
    int32_t previous = 0, next = 0;
    if (!corners_around(f, i, previous, next)) continue;
    note(previous, next);
    note(next, previous);
  }
  for (const neighbour& e : table) at[static_cast<std::size_t>(e.point)] = 0;
}

using vec3 = std::array<float, 3>;

vec3 difference(const point_columns& pts, int32_t a, int32_t b) {
  const auto ua = static_cast<std::size_t>(a - 1), ub = static_cast<std::size_t>(b - 1);
  return {pts.x[ua] - pts.x[ub], pts.y[ua] - pts.y[ub], pts.z[ua] - pts.z[ub]};
}

bool normalise(vec3& v) {
  const float s = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  if (!(s > 0.0f)) return false;
  const float l = std::sqrt(s);
  for (float& c : v) c /= l;
  return true;
}

template <class Select>
neighbour_table build_table(const std::vector<facet_record>& facets, const point_facet_index& index, int32_t np,
                            Select select) {
  neighbour_table t;
  t.first.assign(static_cast<std::size_t>(np) + 1, 1);
  std::vector<neighbour> table;
  std::vector<int32_t> at(static_cast<std::size_t>(np) + 1, 0);
  for (int32_t i = 1; i <= np; ++i) {
    gather_neighbours(facets, index, i, table, at);
    const int32_t sign = select.sign(table);
    for (const neighbour& e : table) {
      if (select.keeps(i, e)) t.entries.push_back(sign * e.point);
    }
    t.first[static_cast<std::size_t>(i)] = static_cast<int32_t>(t.entries.size()) + 1;
  }
  return t;
}

// Entries of point v as positions (from 0) in table.entries.
std::pair<std::size_t, std::size_t> entry_range(const neighbour_table& t, int32_t v) {
  return {static_cast<std::size_t>(t.first[static_cast<std::size_t>(v - 1)] - 1),
          static_cast<std::size_t>(t.first[static_cast<std::size_t>(v)] - 1)};
}

}  // namespace

point_facet_index build_point_facet_index(const std::vector<facet_record>& facets, int32_t np) {
  point_facet_index index;
  index.start.assign(static_cast<std::size_t>(np) + 1, 0);
  const auto corners = [](const facet_record& f, auto visit) {
    for (int k = 0; k < corners_of(f); ++k) visit(f[static_cast<std::size_t>(k)]);
  };
  for (const facet_record& f : facets) corners(f, [&index](int32_t v) { ++index.start[static_cast<std::size_t>(v)]; });
  index.start[0] = 1;
  for (std::size_t v = 1; v < index.start.size(); ++v) index.start[v] += index.start[v - 1];
  index.list.assign(static_cast<std::size_t>(index.start.back() - 1), 0);
  std::vector<int32_t> next(index.start.begin(), index.start.end() - 1);
  for (std::size_t j = 0; j < facets.size(); ++j) {
    corners(facets[j], [&](int32_t v) {
      index.list[static_cast<std::size_t>(next[static_cast<std::size_t>(v - 1)]++ - 1)] = static_cast<int32_t>(j + 1);
    });
  }
  return index;
}

neighbour_table list_boundary_neighbours(const std::vector<facet_record>& facets, const point_facet_index& index,
                                         int32_t np) {
  struct {
    static int32_t sign(const std::vector<neighbour>& t) {
      return t.size() == 2 && t[0].count == 1 && t[1].count == 1 ? -1 : 1;
    }
    static bool keeps(int32_t, const neighbour& e) { return e.count != 2; }
  } select;
  return build_table(facets, index, np, select);
}

neighbour_table list_feature_neighbours(const point_columns& points, const std::vector<facet_record>& facets,
                                        const point_facet_index& index, float feature_value) {
  struct feature_select {
    const point_columns& pts;
    float value;
    static int32_t sign(const std::vector<neighbour>&) { return 1; }
    bool keeps(int32_t i, const neighbour& e) const {
      if (e.count != 2) return false;
      vec3 along = difference(pts, e.point, i), a = difference(pts, e.first_other, i),
           b = difference(pts, e.second_other, i);
      if (!normalise(along) || !normalise(a) || !normalise(b)) return false;
      vec3 n1 = cross(along, a), n2 = cross(b, along);
      if (!normalise(n1) || !normalise(n2)) return false;
      return n1[0] * n2[0] + n1[1] * n2[1] + n1[2] * n2[2] < value;
    }
  } select{points, feature_value};
  return build_table(facets, index, static_cast<int32_t>(points.x.size()), select);
}

void trace_edge_chain(int32_t& start_at_single_points, neighbour_table& t, std::vector<int32_t>& chain) {
  chain.clear();
  const int32_t np = static_cast<int32_t>(t.first.size()) - 1;
  std::vector<int32_t>& e = t.entries;
  int32_t start = 0, previous = 0, current = 0;
  bool found = false;
  if (start_at_single_points == 1) {
    for (int32_t& i = t.negative_from; i <= np && !found; ++i) {
      const auto [b, end] = entry_range(t, i);
      for (std::size_t q = b; q < end; ++q) {
        if (e[q] >= 0) continue;
        chain.push_back(i);
        start = previous = i;
        current = -e[q];
        e[q] = 0;
        found = true;
        break;
      }
      if (found) break;
    }
    if (!found) start_at_single_points = 0;
  }
  if (!found) {
    std::size_t seed = 0;
    for (int32_t& i = t.nonzero_from; i <= np && !found; ++i) {
      const auto [b, end] = entry_range(t, i);
      for (std::size_t q = b; q < end; ++q) {
        if (e[q] == 0) continue;
        chain.push_back(i);
        start = previous = i;
        current = std::abs(e[q]);
        seed = q;
        found = true;
        break;
      }
      if (found) break;
    }
    if (!found) return;
    // Seek a start, consuming nothing: an open end, or a point met twice.
    // Each point is passed at most once, so the walk ends. The points of the
    // walk are marked in met (the chain holds them, to clear the marks).
    t.met.resize(static_cast<std::size_t>(np) + 1, 0);
    const auto unmark = [&t, &chain] {
      for (const int32_t p : chain) t.met[static_cast<std::size_t>(p)] = 0;
    };
    t.met[static_cast<std::size_t>(chain.front())] = 1;
    for (int32_t steps = 0;; ++steps) {
      const auto [b, end] = entry_range(t, current);
      int32_t nonzero = 0;
      std::size_t last_previous = end, next_entry = end;
      for (std::size_t q = b; q < end; ++q) {
        if (e[q] == 0) continue;
        ++nonzero;
        if (std::abs(e[q]) == previous) last_previous = q;
        else if (next_entry == end) next_entry = q;
      }
      std::size_t take = end;
      if (nonzero == 1 && last_previous != end) {
        take = last_previous;
      } else if (next_entry != end) {
        // A point of the chain other than its last (previous, which v is
        // not) closes a loop.
        const int32_t v = std::abs(e[next_entry]);
        const bool loop = t.met[static_cast<std::size_t>(v)] != 0;
        if (!loop && steps <= np) {
          chain.push_back(current);
          t.met[static_cast<std::size_t>(current)] = 1;
          previous = current;
          current = v;
          continue;
        }
        take = next_entry;
      }
      unmark();
      if (take == end) {
        // A one-sided entry (the two points disagree): the seed edge alone.
        e[seed] = 0;
        chain.push_back(current);
        return;
      }
      chain.assign(1, current);
      start = previous = current;
      current = std::abs(e[take]);
      e[take] = 0;
      break;
    }
  }
  // Trace until the chain closes, ends at a single-facet point or runs dry.
  for (;;) {
    chain.push_back(current);
    const auto [b, end] = entry_range(t, current);
    bool finished = false, matched = false;
    for (std::size_t q = b; q < end; ++q) {
      if (e[q] == previous) {
        e[q] = 0;
        matched = true;
        finished = current == start;
        break;
      }
      if (e[q] == -previous) {
        e[q] = 0;
        matched = finished = true;
        break;
      }
    }
    (void)matched;
    if (finished) return;
    std::size_t q = b;
    while (q < end && e[q] == 0) ++q;
    if (q == end) return;
    previous = current;
    current = std::abs(e[q]);
    e[q] = 0;
  }
}

std::vector<std::pair<int32_t, int32_t>> list_unique_edges(const std::vector<facet_record>& facets,
                                                           const point_facet_index& index) {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  const int32_t np = static_cast<int32_t>(index.start.size()) - 1;
  // listed_by[n] == i once the edge (i, n) is listed.
  std::vector<int32_t> listed_by(static_cast<std::size_t>(np) + 1, 0);
  for (int32_t i = 1; i <= np; ++i) {
    for (int32_t p = index.start[static_cast<std::size_t>(i - 1)]; p < index.start[static_cast<std::size_t>(i)]; ++p) {
      const facet_record& f = facets[static_cast<std::size_t>(index.list[static_cast<std::size_t>(p - 1)] - 1)];
      int32_t previous = 0, next = 0;
      if (!corners_around(f, i, previous, next)) continue;
      for (const int32_t n : {previous, next}) {
        if (n <= i || listed_by[static_cast<std::size_t>(n)] == i) continue;
        listed_by[static_cast<std::size_t>(n)] = i;
        pairs.emplace_back(i, n);
      }
    }
  }
  return pairs;
}

}  // namespace hf::geometry
