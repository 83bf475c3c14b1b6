// The STL bucket passes: the facet cells a counting pass keeps give the
// filling pass the same table and entries as listing every facet again; a
// triangle lists the cells its sampling meets, each once, in time that grows
// with those cells alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

// The cells of an ordered triangle by sampling alone: rows from the p1-p3
// and p2-p3 edges towards p3, a checkerboard of samples along each row, the
// corners' cells left out and every cell kept at its first sample.
std::vector<int32_t> sampled_triangle_cells(const std::array<corner3, 3>& p, const bucket_box& box) {
  const auto coords = [&box](const corner3& q) {
    const int64_t c = box.cell_of(q);
    return std::array<int64_t, 3>{c % box.cells[0], (c / box.cells[0]) % box.cells[1],
                                  c / (int64_t{box.cells[0]} * box.cells[1])};
  };
  const auto steps = [&](const corner3& a, const corner3& b) {
    const auto x = coords(a), y = coords(b);
    double s = 0.0;
    for (std::size_t k = 0; k < 3; ++k) s += (std::abs(x[k] - y[k]) + 1.0) * (std::abs(x[k] - y[k]) + 1.0);
    return static_cast<int32_t>(std::lround(std::sqrt(s)));
  };
  const auto blend = [](const corner3& a, const corner3& b, float t) {
    return corner3{(1.0f - t) * a[0] + t * b[0], (1.0f - t) * a[1] + t * b[1], (1.0f - t) * a[2] + t * b[2]};
  };
  std::vector<int32_t> out;
  const int32_t n = steps(p[0], p[2]);
  for (int32_t is = 1; is <= n + 1; ++is) {
    const float s = std::min(1.0f, static_cast<float>(is - 1) / static_cast<float>(n));
    const corner3 a = blend(p[0], p[2], s), b = blend(p[1], p[2], s);
    const int32_t m = steps(a, b);
    for (int32_t it = 1; it <= m + 1; ++it) {
      if ((is + it) % 2 == 1 && is <= n && it <= m) continue;
      const float t = std::min(1.0f, static_cast<float>(it - 1) / static_cast<float>(m));
      const int64_t c = box.cell_of(blend(b, a, t));
      bool corner = false;
      for (const corner3& q : p) corner = corner || box.cell_of(q) == c;
      const auto listed = static_cast<int32_t>(c + 1);
      if (!corner && std::find(out.begin(), out.end(), listed) == out.end()) out.push_back(listed);
    }
  }
  return out;
}

// Triangles skewed through a box of unequal sides, from a fraction of a cell
// to the whole box.
std::array<corner3, 3> random_triangle(std::mt19937& random, float reach) {
  std::uniform_real_distribution<float> at(0.0f, 1.0f);
  const corner3 centre{3.0f * at(random), 2.0f * at(random), 1.0f * at(random)};
  std::array<corner3, 3> t{};
  for (corner3& q : t) {
    q = {centre[0] + reach * (at(random) - 0.5f), centre[1] + 0.7f * reach * (at(random) - 0.5f),
         centre[2] + 0.4f * reach * (at(random) - 0.5f)};
  }
  return order_triangle_corners(t[0], t[1], t[2]);
}

TEST(StlFacetBuckets, TriangleListsMatchTheSampling) {
  std::mt19937 random(17);
  bucket_box box;
  box.low = {-0.1f, -0.1f, -0.1f};
  box.cells = {40, 28, 16};
  box.scale = 12.0f;
  cell_set listed;  // one set for every triangle, as the passes use it
  std::vector<int32_t> cells(64);
  int crossing = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    const float reach = trial % 4 == 0 ? 4.0f : trial % 4 == 1 ? 0.8f : trial % 4 == 2 ? 0.2f : 0.02f;
    const std::array<corner3, 3> t = random_triangle(random, reach);
    int32_t count = -1;
    while (list_triangle_cells(t, box, cells, count, listed) != bucket_status::done) cells.resize(2 * cells.size());
    ASSERT_EQ(std::vector<int32_t>(cells.begin(), cells.begin() + count), sampled_triangle_cells(t, box))
        << "trial " << trial;
    crossing += count > 100 ? 1 : 0;
  }
  EXPECT_GT(crossing, 200);  // many cross hundreds of cells
}

TEST(StlFacetBuckets, LargeTrianglesAreCountedInTimeTheirCellsTake) {
  // 300 triangles across a slab of 300 x 260 x 56 cells, each crossing some
  // 13,000 of them: a duplicate test that looks back along the triangle's
  // list takes many minutes here, one of constant time a few seconds under
  // the sanitizers. (A surface of 200,000 such triangles is this times 700.)
  std::mt19937 random(5);
  std::uniform_real_distribution<float> at(0.0f, 1.0f);
  std::vector<float> x, y, z;
  std::vector<facet_record> facets;
  for (int32_t j = 0; j < 300; ++j) {
    const corner3 p{at(random), at(random), 0.5f * at(random)};
    const std::array<corner3, 3> t{p, corner3{p[0] + 6.0f + at(random), p[1] + at(random), p[2] + 0.5f * at(random)},
                                   corner3{p[0] + at(random), p[1] + 5.0f + at(random), p[2] + 0.5f * at(random)}};
    for (const corner3& q : t) {
      x.push_back(q[0]);
      y.push_back(q[1]);
      z.push_back(q[2]);
    }
    const auto last = static_cast<int32_t>(x.size());
    facets.push_back({last - 2, last - 1, last, last});
  }
  bucket_box box;
  box.low = {-0.05f, -0.05f, -0.05f};
  box.cells = {300, 260, 56};
  box.scale = 37.0f;
  std::vector<int32_t> table, scratch;
  int64_t total = 0;
  float fraction = 0.0f;
  const auto start = std::chrono::steady_clock::now();
  count_stl_facet_buckets({x, y, z}, facets, box, table, scratch, total, fraction);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GT(total, int64_t{300} * 12'000);
  EXPECT_LT(seconds, 60.0);
}

}  // namespace
}  // namespace hf::geometry
