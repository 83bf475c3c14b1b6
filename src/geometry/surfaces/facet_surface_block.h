// The stored block of a facet surface (type code 24) in ws_slot::surface_index:
// point copies, bucket table, a 26-word header, facet records, the point-to-
// facet index, boundary and feature chains, and the distinct edges. Built
// whole and appended in one step, so a failed build leaves nothing behind.
//
// Block layout (L the slot length before the block, B = L + the words of the
// points and the bucket table; reals unless noted):
//   L+1 .. L+3np        x, y, z of the points, column by column
//   L+3np+1 ..          cell table (C + 2 integers), then its entry list
//   B+1 .. B+26         header, facet_header_word below
//   B+27 ..             facet records, four integers each
//   B+27+4nf ..         P(0 .. np), P(0) = 1; then a copy of P(np)
//   B+28+4nf+np+p       facet of list position p (p = 1 .. P(np) - 1)
//   + 3 words           far facets' count nfar, the word (from B + 1) of
//                       their list (0 when none), and an unused word
//   then                chain list: (m, p1 .. pm) records, boundary chains
//                       first, then feature chains, ended by a zero word
//   then                edge count ne and ne pairs (lower, higher point)
//   then                the nfar far facets, kept out of the bucket table;
//                       the box, cell edge and longest edge of the header
//                       are then those of the other facets
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/surfaces/facet_topology.h"
#include "geometry/surfaces/surface_grid_builder.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {

namespace facet_header_word {
inline constexpr int facet_count = 1;
inline constexpr int longest_edge = 2;
inline constexpr int box = 3;  // 3-8: x min, x max, y min, y max, z min, z max
inline constexpr int point_count = 9;
inline constexpr int point_base = 10;  // L, an integer
inline constexpr int cell_counts = 11;  // 11-13
inline constexpr int cell_edge = 14;
inline constexpr int transformation = 15;  // 15-26, zero: points are stored transformed
inline constexpr int header_words = 26;
}  // namespace facet_header_word

// Feature angles at or below this stored value skip the feature pass.
inline constexpr float no_feature_value = -1.0f;

struct facet_mesh {
  std::vector<float> x, y, z;           // np points
  std::vector<facet_record> facets;     // three distinct first points each
};

// What the build made, for the reader's checks and the tests.
struct facet_block_summary {
  int32_t block_start = -1;  // B
  int64_t edges = 0;
  int64_t boundary_chains = 0;
  int64_t feature_chains = 0;
  int64_t feature_chain_edges = 0;  // edges along the feature chains
};

enum class facet_build_status { done, too_large };

// Builds the block of mesh and appends it; raises max_surface_grid_points to
// np. feature_value is -cos of the fetol angle (-2 by default: no pass).
[[nodiscard]] facet_build_status append_facet_surface_block(run::work_space& ws, int32_t& max_surface_grid_points,
                                                            const bucket_cell_sizer& sizer, const facet_mesh& mesh,
                                                            float feature_value, facet_block_summary& summary);

}  // namespace hf::geometry
