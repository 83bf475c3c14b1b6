// Facet edge topology: the point-to-facet index of a facet surface, the
// neighbour tables of its boundary and feature edges, the tracer that walks
// such a table into chains, and the list of its distinct edges.
//
// Facets are records of four point numbers (from 1); a triangle repeats its
// third point in the fourth word. The tables grow to fit: a point may have
// any number of neighbours.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace hf::geometry {

using facet_record = std::array<int32_t, 4>;

// The facets using point v (from 1) are list[start[v-1]-1 .. start[v]-2]
// (start[0] = 1), in ascending facet order, each facet once for each of its
// distinct corners.
struct point_facet_index {
  std::vector<int32_t> start;  // np + 1 words
  std::vector<int32_t> list;
};

[[nodiscard]] point_facet_index build_point_facet_index(const std::vector<facet_record>& facets, int32_t np);

// Neighbour table: the entries of point v are entries[first[v-1]-1 ..
// first[v]-2], neighbouring point numbers, negated for a point that lies in
// one facet only (boundary table). The tracer consumes entries (sets them 0)
// and keeps its own state in the last three members.
struct neighbour_table {
  std::vector<int32_t> first;  // np + 1 words, first[0] = 1
  std::vector<int32_t> entries;
  // Entries are only ever consumed, so the points before these have no
  // negative entry, and no entry at all, left: each search for a chain's
  // start goes on from where the last one stopped.
  int32_t negative_from = 1;
  int32_t nonzero_from = 1;
  // A mark for each point (from 1) met by the walk that seeks a start; all 0
  // between calls.
  std::vector<uint8_t> met;
};

// Edges used by one facet or by three or more, listed under both points.
[[nodiscard]] neighbour_table list_boundary_neighbours(const std::vector<facet_record>& facets,
                                                       const point_facet_index& index, int32_t np);

// Edges shared by exactly two facets whose normals meet with a dot product
// below feature_value (-cos of the fetol angle).
struct point_columns {
  const std::vector<float>& x;
  const std::vector<float>& y;
  const std::vector<float>& z;
};
[[nodiscard]] neighbour_table list_feature_neighbours(const point_columns& points,
                                                      const std::vector<facet_record>& facets,
                                                      const point_facet_index& index, float feature_value);

// The next chain of the table into chain (empty when no entry is left).
// start_at_single_points: 1 on the first call of a series that starts chains
// at points lying in one facet; the tracer clears it once none is left.
void trace_edge_chain(int32_t& start_at_single_points, neighbour_table& table, std::vector<int32_t>& chain);

// Every distinct edge once, as (lower point, higher point), ordered by the
// lower point, then by first appearance.
[[nodiscard]] std::vector<std::pair<int32_t, int32_t>> list_unique_edges(const std::vector<facet_record>& facets,
                                                                         const point_facet_index& index);

}  // namespace hf::geometry
