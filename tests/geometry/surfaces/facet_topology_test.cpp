// Facet edge topology: the point-to-facet index, boundary and feature
// chains of small meshes, and the distinct edge list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/surfaces/facet_topology.h"

namespace hf::geometry {
namespace {

using chains = std::vector<std::vector<int32_t>>;

facet_record tri(int32_t a, int32_t b, int32_t c) { return {a, b, c, c}; }

chains trace_all(neighbour_table table, int32_t flag) {
  chains out;
  std::vector<int32_t> chain;
  for (int guard = 0; guard < 1000; ++guard) {
    trace_edge_chain(flag, table, chain);
    if (chain.empty()) break;
    out.push_back(chain);
  }
  EXPECT_EQ(flag, 0);
  return out;
}

chains boundary_chains(const std::vector<facet_record>& f, int32_t np) {
  const point_facet_index index = build_point_facet_index(f, np);
  return trace_all(list_boundary_neighbours(f, index, np), 1);
}

// A grid of quads over points numbered row by row, cells (r, c) from 1;
// skip names a missing cell.
std::vector<facet_record> quad_grid(int32_t cells, int32_t skip_r = 0, int32_t skip_c = 0) {
  std::vector<facet_record> f;
  const int32_t n = cells + 1;
  for (int32_t r = 1; r <= cells; ++r) {
    for (int32_t c = 1; c <= cells; ++c) {
      if (r == skip_r && c == skip_c) continue;
      const int32_t p = (r - 1) * n + c;
      f.push_back({p, p + 1, p + n + 1, p + n});
    }
  }
  return f;
}

TEST(FacetTopology, SingleTriangle) {
  const std::vector<facet_record> f{tri(1, 2, 3)};
  const point_facet_index index = build_point_facet_index(f, 3);
  EXPECT_EQ(index.start, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(index.list, (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(boundary_chains(f, 3), (chains{{1, 3}, {1, 2}, {2, 3}}));
  const auto edges = list_unique_edges(f, index);
  EXPECT_EQ(edges, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}, {1, 2}, {2, 3}}));
}

TEST(FacetTopology, BoundaryChainsStopAtSingleFacetPoints) {
  struct row {
    const char* name;
    std::vector<facet_record> facets;
    int32_t np;
    chains want;
  };
  std::vector<facet_record> split;  // four cells, each cut lower-left to upper-right
  for (const facet_record& q : quad_grid(2)) {
    split.push_back(tri(q[0], q[1], q[2]));
    split.push_back(tri(q[0], q[2], q[3]));
  }
  const row rows[] = {
      {"two triangles", {tri(1, 2, 3), tri(1, 3, 4)}, 4, {{2, 1, 4}, {2, 3, 4}}},
      {"square of quads", quad_grid(2), 9, {{1, 4, 7}, {1, 2, 3}, {3, 6, 9}, {7, 8, 9}}},
      {"square of triangles", split, 9, {{3, 2, 1, 4, 7}, {3, 6, 9, 8, 7}}},
      {"block with a hole",
       quad_grid(3, 2, 2),
       16,
       {{1, 5, 9, 13}, {1, 2, 3, 4}, {4, 8, 12, 16}, {13, 14, 15, 16}, {10, 6, 7, 11, 10}}},
  };
  for (const row& r : rows) EXPECT_EQ(boundary_chains(r.facets, r.np), r.want) << r.name;
}

// A closed tetrahedron: no boundary; every edge is a fold of about 70.5
// degrees between its facets.
TEST(FacetTopology, ClosedMeshAndFeatureAngles) {
  const std::vector<facet_record> f{tri(1, 3, 2), tri(1, 2, 4), tri(2, 3, 4), tri(3, 1, 4)};
  const std::vector<float> x{0, 1, 0, 0}, y{0, 0, 1, 0}, z{0, 0, 0, 1};
  const point_facet_index index = build_point_facet_index(f, 4);
  EXPECT_TRUE(boundary_chains(f, 4).empty());
  EXPECT_EQ(list_unique_edges(f, index).size(), 6u);  // 1.5 nf
  const point_columns pts{x, y, z};
  const auto feature_entries = [&](float value) {
    return static_cast<int>(list_feature_neighbours(pts, f, index, value).entries.size());
  };
  EXPECT_EQ(feature_entries(2.0f), 12);   // fetol below 0: every shared edge
  EXPECT_EQ(feature_entries(1.0f), 12);   // fetol 180: every fold
  EXPECT_EQ(feature_entries(-std::cos(30.0f * 3.14159265f / 180.0f)), 0);  // sharper than the folds
}

TEST(FacetTopology, EdgeOfThreeFacetsIsBoundary) {
  const std::vector<facet_record> f{tri(1, 2, 3), tri(1, 2, 4), tri(1, 2, 5)};
  const point_facet_index index = build_point_facet_index(f, 5);
  const neighbour_table t = list_boundary_neighbours(f, index, 5);
  // Point 1 keeps 2 (used three times) and 3, 4, 5 (once each).
  EXPECT_EQ(t.first[1] - t.first[0], 4);
}

// A point with more neighbours than a fixed table would hold: a fan of 150
// triangles around point 1.
TEST(FacetTopology, ManyNeighboursFit) {
  std::vector<facet_record> f;
  for (int32_t k = 0; k < 150; ++k) f.push_back(tri(1, 2 + k, 2 + (k + 1) % 150));
  const point_facet_index index = build_point_facet_index(f, 151);
  const neighbour_table t = list_boundary_neighbours(f, index, 151);
  EXPECT_EQ(t.first[1] - t.first[0], 0);  // every spoke is shared by two
  const chains c = trace_all(t, 1);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0].size(), 151u);  // the rim, closed
  EXPECT_EQ(c[0].front(), c[0].back());
}

// The neighbour gathering as it was first written, a scan of the neighbours
// met so far for each new one: the tables must list the neighbours in the
// same order whatever the gathering costs.
struct reference_neighbour {
  int32_t point, count, first_other, second_other;
};

std::vector<reference_neighbour> reference_gather(const std::vector<facet_record>& f, const point_facet_index& index,
                                                  int32_t i) {
  std::vector<reference_neighbour> t;
  const auto note = [&t](int32_t n, int32_t other) {
    for (reference_neighbour& e : t) {
      if (e.point != n) continue;
      if (++e.count == 2) e.second_other = other;
      return;
    }
    t.push_back({n, 1, other, 0});
  };
  for (int32_t p = index.start[static_cast<std::size_t>(i - 1)]; p < index.start[static_cast<std::size_t>(i)]; ++p) {
    const facet_record& r = f[static_cast<std::size_t>(index.list[static_cast<std::size_t>(p - 1)] - 1)];
    const int n = r[2] == r[3] ? 3 : 4;
    for (int k = 0; k < n; ++k) {
      if (r[static_cast<std::size_t>(k)] != i) continue;
      const int32_t previous = r[static_cast<std::size_t>((k + n - 1) % n)];
      const int32_t next = r[static_cast<std::size_t>((k + 1) % n)];
      note(previous, next);
      note(next, previous);
      break;
    }
  }
  return t;
}

// The boundary entries of every point (as list_boundary_neighbours makes
// them), then the feature entries at a fold of 90 degrees, then the edges.
struct topology_lists {
  std::vector<int32_t> boundary, boundary_first, feature, feature_first;
  std::vector<std::pair<int32_t, int32_t>> edges;
  bool operator==(const topology_lists&) const = default;
};

topology_lists reference_lists(const std::vector<facet_record>& f, const point_columns& pts) {
  const auto np = static_cast<int32_t>(pts.x.size());
  const point_facet_index index = build_point_facet_index(f, np);
  topology_lists out;
  out.boundary_first.push_back(1);
  out.feature_first.push_back(1);
  const auto along = [&pts](int32_t a, int32_t b) {
    std::array<float, 3> v{pts.x[static_cast<std::size_t>(a - 1)] - pts.x[static_cast<std::size_t>(b - 1)],
                           pts.y[static_cast<std::size_t>(a - 1)] - pts.y[static_cast<std::size_t>(b - 1)],
                           pts.z[static_cast<std::size_t>(a - 1)] - pts.z[static_cast<std::size_t>(b - 1)]};
    const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (float& c : v) c /= l;
    return v;
  };
  const auto unit_cross = [](const std::array<float, 3>& a, const std::array<float, 3>& b) {
    std::array<float, 3> c{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const float l = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    for (float& v : c) v /= l;
    return c;
  };
  for (int32_t i = 1; i <= np; ++i) {
    const std::vector<reference_neighbour> t = reference_gather(f, index, i);
    const int32_t sign = t.size() == 2 && t[0].count == 1 && t[1].count == 1 ? -1 : 1;
    for (const reference_neighbour& e : t) {
      if (e.count != 2) {
        out.boundary.push_back(sign * e.point);
        continue;
      }
      const std::array<float, 3> e1 = along(e.point, i);
      const std::array<float, 3> n1 = unit_cross(e1, along(e.first_other, i));
      const std::array<float, 3> n2 = unit_cross(along(e.second_other, i), e1);
      if (n1[0] * n2[0] + n1[1] * n2[1] + n1[2] * n2[2] < 0.0f) out.feature.push_back(e.point);
    }
    out.boundary_first.push_back(static_cast<int32_t>(out.boundary.size()) + 1);
    out.feature_first.push_back(static_cast<int32_t>(out.feature.size()) + 1);
    for (const reference_neighbour& e : t) {
      if (e.point > i) out.edges.emplace_back(i, e.point);
    }
  }
  return out;
}

topology_lists lists_of(const std::vector<facet_record>& f, const point_columns& pts) {
  const auto np = static_cast<int32_t>(pts.x.size());
  const point_facet_index index = build_point_facet_index(f, np);
  const neighbour_table b = list_boundary_neighbours(f, index, np);
  const neighbour_table c = list_feature_neighbours(pts, f, index, 0.0f);
  return {b.entries, b.first, c.entries, c.first, list_unique_edges(f, index)};
}

TEST(FacetTopology, NeighbourOrderIsThatOfTheScanningGather) {
  struct row {
    const char* name;
    std::vector<facet_record> facets;
    int32_t np;
  };
  // A fan of 40 triangles about point 17, its rim numbered out of order and
  // its facets listed out of turn.
  std::vector<facet_record> fan;
  const auto rim = [](int32_t k) { return k < 16 ? 1 + k : 18 + (k - 16); };
  for (int32_t k = 0; k < 40; ++k) fan.push_back(tri(17, rim((7 * k) % 41), rim((7 * k + 1) % 41)));
  // A grid of quads with a hole, triangles over two of its cells, a repeated
  // facet and an edge of three facets.
  std::vector<facet_record> mixed = quad_grid(4, 2, 3);
  mixed[5] = tri(mixed[5][0], mixed[5][1], mixed[5][2]);
  mixed.push_back(tri(7, 8, 12));
  mixed.push_back(mixed[3]);
  mixed.push_back(tri(1, 2, 25));
  const row rows[] = {{"fan", fan, 58}, {"mixed grid", mixed, 25}, {"square of quads", quad_grid(3), 16}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // A wavy sheet, so that some shared edges are folds and some are not.
    std::vector<float> x, y, z;
    for (int32_t k = 0; k < r.np; ++k) {
      x.push_back(static_cast<float>(k % 7) + 0.1f * static_cast<float>(k));
      y.push_back(static_cast<float>(k / 7) - 0.03f * static_cast<float>(k % 5));
      z.push_back(std::sin(1.7f * static_cast<float>(k)));
    }
    const point_columns pts{x, y, z};
    const topology_lists want = reference_lists(r.facets, pts), got = lists_of(r.facets, pts);
    EXPECT_EQ(got.boundary, want.boundary);
    EXPECT_EQ(got.boundary_first, want.boundary_first);
    EXPECT_EQ(got.feature, want.feature);
    EXPECT_EQ(got.feature_first, want.feature_first);
    EXPECT_EQ(got.edges, want.edges);
    EXPECT_FALSE(want.feature.empty());
  }
}

}  // namespace
}  // namespace hf::geometry

namespace hf::geometry {
namespace {

// The tracer as it was first written: each start searched from point 1, and
// the seeking walk's points looked up in the chain built so far. The tracer
// must give the same chains in the same order.
void reference_trace(int32_t& flag, neighbour_table& t, std::vector<int32_t>& chain) {
  chain.clear();
  const int32_t np = static_cast<int32_t>(t.first.size()) - 1;
  std::vector<int32_t>& e = t.entries;
  const auto range = [&t](int32_t v) {
    return std::pair<std::size_t, std::size_t>{static_cast<std::size_t>(t.first[static_cast<std::size_t>(v - 1)] - 1),
                                               static_cast<std::size_t>(t.first[static_cast<std::size_t>(v)] - 1)};
  };
  int32_t start = 0, previous = 0, current = 0;
  bool found = false;
  if (flag == 1) {
    for (int32_t i = 1; i <= np && !found; ++i) {
      const auto [b, end] = range(i);
      for (std::size_t q = b; q < end && !found; ++q) {
        if (e[q] >= 0) continue;
        chain.push_back(i);
        start = previous = i;
        current = -e[q];
        e[q] = 0;
        found = true;
      }
    }
    if (!found) flag = 0;
  }
  if (!found) {
    std::size_t seed = 0;
    for (int32_t i = 1; i <= np && !found; ++i) {
      const auto [b, end] = range(i);
      for (std::size_t q = b; q < end && !found; ++q) {
        if (e[q] == 0) continue;
        chain.push_back(i);
        start = previous = i;
        current = std::abs(e[q]);
        seed = q;
        found = true;
      }
    }
    if (!found) return;
    for (int32_t steps = 0;; ++steps) {
      const auto [b, end] = range(current);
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
        const int32_t v = std::abs(e[next_entry]);
        const bool loop = chain.size() >= 2 && std::find(chain.begin(), chain.end() - 1, v) != chain.end() - 1;
        if (!loop && steps <= np) {
          chain.push_back(current);
          previous = current;
          current = v;
          continue;
        }
        take = next_entry;
      }
      if (take == end) {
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
  for (;;) {
    chain.push_back(current);
    const auto [b, end] = range(current);
    bool finished = false;
    for (std::size_t q = b; q < end; ++q) {
      if (e[q] == previous || e[q] == -previous) {
        finished = e[q] == -previous || current == start;
        e[q] = 0;
        break;
      }
    }
    if (finished) return;
    std::size_t q = b;
    while (q < end && e[q] == 0) ++q;
    if (q == end) return;
    previous = current;
    current = std::abs(e[q]);
    e[q] = 0;
  }
}

chains reference_trace_all(neighbour_table table, int32_t flag) {
  chains out;
  std::vector<int32_t> chain;
  for (;;) {
    reference_trace(flag, table, chain);
    if (chain.empty()) return out;
    out.push_back(chain);
  }
}

TEST(FacetTopology, ChainsAreThoseOfTheFirstTracer) {
  struct row {
    const char* name;
    std::vector<facet_record> facets;
    int32_t np;
  };
  // A disc of 300 triangles about point 1 (its rim one loop, walked round
  // to find no open end), the same disc open over one gap, a soup of
  // triangles apart (a chain of each edge), a grid with a hole and two
  // loose edges of three facets, and a strip folded back onto itself.
  std::vector<facet_record> disc, open_disc, soup, folded;
  for (int32_t k = 1; k <= 300; ++k) disc.push_back(tri(1, k + 1, k == 300 ? 2 : k + 2));
  open_disc.assign(disc.begin(), disc.end() - 1);
  for (int32_t k = 0; k < 50; ++k) soup.push_back(tri(3 * k + 1, 3 * k + 2, 3 * k + 3));
  std::vector<facet_record> holed = quad_grid(5, 3, 3);
  holed.push_back(tri(1, 2, 37));
  holed.push_back(tri(8, 9, 38));
  for (int32_t k = 0; k < 20; ++k) folded.push_back(tri(1 + k, 2 + k, 23 + k % 3));
  const row rows[] = {{"disc", disc, 301},           {"open disc", open_disc, 301}, {"soup", soup, 150},
                      {"holed grid", holed, 38},     {"folded strip", folded, 25}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const point_facet_index index = build_point_facet_index(r.facets, r.np);
    const neighbour_table boundary = list_boundary_neighbours(r.facets, index, r.np);
    const chains want = reference_trace_all(boundary, 1);
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(trace_all(boundary, 1), want);
    // Without single-facet starts, every chain is sought by the walk.
    EXPECT_EQ(trace_all(boundary, 0), reference_trace_all(boundary, 0));
  }
}

}  // namespace
}  // namespace hf::geometry
