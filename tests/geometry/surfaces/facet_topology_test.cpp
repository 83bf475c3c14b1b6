// Facet edge topology: the point-to-facet index, boundary and feature
// chains of small meshes, and the distinct edge list.
#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
}  // namespace hf::geometry
