// The STL bucket passes: the facet cells a counting pass keeps give the
// filling pass the same table and entries as listing every facet again.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "geometry/projection/facet_bucket_tables.h"

namespace hf::geometry {
namespace {

struct filled_table {
  std::vector<int32_t> table, entries;
};

filled_table fill(const facet_points& pts, const std::vector<facet_record>& facets, const bucket_box& box,
                  const bucket_box& counted_box, bool keep) {
  filled_table out;
  std::vector<int32_t> scratch;
  stl_facet_cells kept;
  int64_t total = 0;
  float fraction = 0.0f;
  // A counting pass over another box first, as the refinements make.
  count_stl_facet_buckets(pts, facets, counted_box, out.table, scratch, total, fraction, keep ? &kept : nullptr);
  count_stl_facet_buckets(pts, facets, box, out.table, scratch, total, fraction, keep ? &kept : nullptr);
  fill_stl_facet_buckets(pts, facets, box, out.table, out.entries, scratch, keep ? &kept : nullptr);
  return out;
}

TEST(StlFacetBuckets, KeptCellsFillAsListingAgain) {
  // Triangles and quads of many sizes, the largest crossing hundreds of cells
  // (the scratch list grows during the pass).
  std::mt19937 random(3);
  std::uniform_real_distribution<float> at(0.0f, 10.0f), size(0.0f, 1.0f);
  std::vector<float> x, y, z;
  std::vector<facet_record> facets;
  for (int32_t j = 0; j < 400; ++j) {
    const float reach = j % 50 == 0 ? 8.0f : 0.6f * size(random);
    const float cx = at(random), cy = at(random), cz = at(random);
    const int corners = j % 3 == 0 ? 4 : 3;
    facet_record f{};
    for (int c = 0; c < corners; ++c) {
      x.push_back(std::clamp(cx + reach * (size(random) - 0.5f), 0.0f, 10.0f));
      y.push_back(std::clamp(cy + reach * (size(random) - 0.5f), 0.0f, 10.0f));
      z.push_back(std::clamp(cz + reach * (size(random) - 0.5f), 0.0f, 10.0f));
      f[static_cast<std::size_t>(c)] = static_cast<int32_t>(x.size());
    }
    if (corners == 3) f[3] = f[2];
    facets.push_back(f);
  }
  const facet_points pts{x, y, z};
  bucket_box coarse;
  coarse.low = {-0.05f, -0.05f, -0.05f};
  coarse.cells = {11, 11, 11};
  coarse.scale = 1.0f;
  bucket_box fine = coarse;
  fine.cells = {41, 41, 41};
  fine.scale = 4.0f;
  for (const bool same : {false, true}) {
    const filled_table listed = fill(pts, facets, fine, same ? fine : coarse, false);
    const filled_table kept = fill(pts, facets, fine, same ? fine : coarse, true);
    EXPECT_GT(listed.entries.size(), x.size() + facets.size());
    EXPECT_EQ(kept.table, listed.table);
    EXPECT_EQ(kept.entries, listed.entries);
  }
  // Cells kept for one box are not used for another.
  std::vector<int32_t> table, entries, scratch;
  stl_facet_cells cells;
  int64_t total = 0;
  float fraction = 0.0f;
  count_stl_facet_buckets(pts, facets, coarse, table, scratch, total, fraction, &cells);
  count_stl_facet_buckets(pts, facets, fine, table, scratch, total, fraction);
  fill_stl_facet_buckets(pts, facets, fine, table, entries, scratch, &cells);
  EXPECT_EQ(entries, fill(pts, facets, fine, fine, false).entries);
}

}  // namespace
}  // namespace hf::geometry
