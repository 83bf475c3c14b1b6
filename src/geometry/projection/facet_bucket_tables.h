// Bucket tables of facet surfaces: the cells a triangle crosses, the corner
// order the triangle lister expects, and the counting and filling passes
// that enter every point and every facet of an STL surface in its cells.
// The layout is that of the grid tables (bucket_tables.h): entry k > 0 is
// point k, -q is facet q, entered only in the cells it crosses beyond the
// cells of its corners.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "geometry/surfaces/bucket_tables.h"
#include "geometry/surfaces/facet_topology.h"

namespace hf::geometry {

using corner3 = std::array<float, 3>;

// Reorders a triangle so that p1-p2 is its longest edge and p1-p3 its
// shortest (ties go to the earlier case of d1 = |b-a|, d2 = |c-b|, d3 = |a-c|).
[[nodiscard]] std::array<corner3, 3> order_triangle_corners(const corner3& a, const corner3& b, const corner3& c);

// The cells (as c + 1) crossed by the triangle p (ordered as above), corner
// cells left out; scratch_short when the list would exceed cells.size().
// listed is the lister's own scratch set.
[[nodiscard]] bucket_status list_triangle_cells(const std::array<corner3, 3>& p, const bucket_box& box,
                                                std::span<int32_t> cells, int32_t& count, cell_set& listed);

struct facet_points {
  std::span<const float> x, y, z;
  corner3 point(int32_t k) const {
    const auto i = static_cast<std::size_t>(k - 1);
    return {x[i], y[i], z[i]};
  }
};

// The facet entries of a counting pass in the order it met them (cell c + 1,
// facet number), kept so that the filling pass over the same box need not
// list every triangle's cells again.
struct stl_facet_cells {
  bucket_box box;
  bool kept = false;
  std::vector<int32_t> cell;   // c + 1
  std::vector<int32_t> facet;  // from 1
};

// Facets and points kept out of a table: a nonzero byte for each, from 0;
// an empty list leaves none out.
struct facet_left_out {
  std::span<const uint8_t> facets, points;
};

// Counting pass: table gets C + 2 words of cell starts; returns entries + 1
// in total and the fraction of non-empty cells. The scratch list grows (and
// the facet is listed again) whenever a facet crosses more cells than it
// holds, so the pass always completes. With kept, the facet entries are
// kept there for the filling pass. The pass stops once the entries exceed
// entry_limit: total is then above the limit + 1, and neither the table nor
// kept may be used. The facets and points left out (a nonzero word for
// each, from 0, when the list is not empty) are not entered.
void count_stl_facet_buckets(const facet_points& pts, const std::vector<facet_record>& facets,
                             const bucket_box& box, std::vector<int32_t>& table, std::vector<int32_t>& scratch,
                             int64_t& total, float& fraction, stl_facet_cells* kept = nullptr,
                             int64_t entry_limit = std::numeric_limits<int64_t>::max(),
                             const facet_left_out& left_out = {});

// Filling pass on the counted table: entries gets total - 1 words and the
// table its final layout. Entries kept by the counting pass of the same box
// are placed from there; otherwise the facets are listed again, less those
// left out as in the counting pass.
void fill_stl_facet_buckets(const facet_points& pts, const std::vector<facet_record>& facets, const bucket_box& box,
                            std::vector<int32_t>& table, std::vector<int32_t>& entries, std::vector<int32_t>& scratch,
                            const stl_facet_cells* kept = nullptr, const facet_left_out& left_out = {});

}  // namespace hf::geometry
