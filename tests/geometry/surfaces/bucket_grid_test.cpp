// Bucket tables and bucketed grid records: the table layout, points and
// quads in their cells, collapsed lines, flat and single-row grids, the rerun
// of a pass short of scratch; also the rulings of rule2d and the refresh of
// region copies.
#include <gtest/gtest.h>

#include <set>

#include "geometry/surfaces/bucket_tables.h"
#include "geometry/surfaces/ruled_curve_surface.h"
#include "geometry/surfaces/surface_copy_refresh.h"
#include "surface_session.h"

namespace hf::geometry {
namespace {

// An n1 x n2 grid z = 0.1 (a + b) with spacing 1, and its words.
struct test_grid {
  int32_t n1, n2;
  std::vector<int32_t> x, y, z;
  test_grid(int32_t a_count, int32_t b_count, float spacing = 1.0f) : n1(a_count), n2(b_count) {
    for (int32_t b = 0; b < n2; ++b) {
      for (int32_t a = 0; a < n1; ++a) {
        x.push_back(word_of(spacing * static_cast<float>(a)));
        y.push_back(word_of(spacing * static_cast<float>(b)));
        z.push_back(word_of(0.1f * static_cast<float>(a + b)));
      }
    }
  }
  grid_point_blocks blocks() const { return {x, y, z, n1, n2}; }
};

struct built_table {
  std::vector<int32_t> table, entries;
  bucket_status status = bucket_status::done;
};

built_table build(const test_grid& g, const bucket_box& box, std::size_t scratch_cells, int32_t option = 0) {
  built_table t;
  t.table.assign(static_cast<std::size_t>(box.cell_count() + 2), -7);
  std::vector<int32_t> scratch(scratch_cells);
  int64_t total = 0;
  t.status = bin_surface_grid_points(g.blocks(), box, t.table, scratch, option, total);
  if (t.status != bucket_status::done) return t;
  EXPECT_EQ(t.table[0], 1);
  EXPECT_EQ(t.table.back(), total);
  t.entries.assign(static_cast<std::size_t>(total - 1), 0);
  t.status = bin_surface_grid_points_flagged(g.blocks(), box, t.table, t.entries, scratch, option);
  return t;
}

TEST(BucketTables, PointsInTheirCellsAndQuadsOnlyWhereTheyCross) {
  const test_grid g(4, 3);
  bucket_box box;
  box.low = {-0.01f, -0.01f, -0.01f};
  box.cells = {2, 2, 1};
  box.scale = 1.0f / 1.6f;
  const built_table t = build(g, box, 64);
  ASSERT_EQ(t.status, bucket_status::done);
  std::set<int32_t> points;
  for (int64_t c = 0; c < box.cell_count(); ++c) {
    for (int32_t e = t.table[static_cast<std::size_t>(c)]; e < t.table[static_cast<std::size_t>(c) + 1]; ++e) {
      const int32_t entry = t.entries[static_cast<std::size_t>(e - 1)];
      if (entry > 0) {
        EXPECT_EQ(box.cell_of(g.blocks().point(entry)), c);
        EXPECT_TRUE(points.insert(entry).second);
      } else {
        // A quad is listed only in a cell none of its corners lies in.
        const int32_t q = -entry;
        for (const int32_t k : {q, q + 1, q + g.n1 + 1, q + g.n1}) EXPECT_NE(box.cell_of(g.blocks().point(k)), c);
      }
    }
  }
  EXPECT_EQ(points.size(), 12u);
  // The quad of corners (1,1) .. (2,2) lies inside cell 0: no entry of its own.
  EXPECT_EQ(std::count(t.entries.begin(), t.entries.end(), -1), 0);
}

TEST(BucketTables, CollapsedLinesAndSingleRows) {
  const test_grid g(4, 3);
  bucket_box box;
  box.low = {-0.01f, -0.01f, -0.01f};
  box.cells = {1, 1, 1};
  box.scale = 0.1f;
  const built_table t = build(g, box, 8, 1);
  EXPECT_EQ(std::count_if(t.entries.begin(), t.entries.end(), [](int32_t e) { return e > 0; }), 12 - 3);
  EXPECT_EQ(std::count(t.entries.begin(), t.entries.end(), 1), 1);  // point (1, 1) stays
  const test_grid row(5, 1);
  const built_table r = build(row, box, 8);
  EXPECT_EQ(r.entries.size(), 5u);  // no quads
  EXPECT_TRUE(std::all_of(r.entries.begin(), r.entries.end(), [](int32_t e) { return e > 0; }));
}

TEST(BucketTables, ShortScratchIsReportedAndRerunWithMore) {
  const test_grid g(2, 2, 10.0f);  // one quad across many cells
  bucket_box box;
  box.low = {-0.05f, -0.05f, -0.05f};
  box.cells = {10, 10, 1};
  box.scale = 1.0f;
  EXPECT_EQ(build(g, box, 2).status, bucket_status::scratch_short);
  surface_session s;
  surface_grid_points grid;
  grid.resize(2, 2);
  grid.x = {0, 10, 0, 10};
  grid.y = {0, 0, 10, 10};
  grid.z = {0, 0, 0, 0};
  bucketed_grid_request request;
  request.grid = &grid;
  int32_t position = -1;
  // 4 points allow 4 cells; a sizer of many more cells forces long quad lists.
  const bucket_cell_sizer fine = [](int64_t, float, float, float) { return 0.05f; };
  ASSERT_EQ(append_bucketed_grid(s.ws, s.max_points, fine, request, position), grid_build_status::done);
  int64_t cells = 1;
  for (int w = 9; w <= 11; ++w) cells *= whole_number(s.grid_real(position, w));
  EXPECT_GT(cells, 4);
  const int64_t total = s.grid_word(position, grid_cell_start_word(4) + cells + 1);
  EXPECT_GT(total - 1, 4000);  // the quad fills the cells the scratch was first too short for
}

TEST(SurfaceGrids, FlatGridBoxCellsAndDiagonal) {
  surface_session s;
  surface_grid_points grid;
  grid.resize(3, 2);
  for (int k = 0; k < 6; ++k) {
    grid.x[static_cast<std::size_t>(k)] = static_cast<float>(k % 3);
    grid.y[static_cast<std::size_t>(k)] = static_cast<float>(k / 3);
  }
  bucketed_grid_request request;
  request.grid = &grid;
  request.transformation = {0, 0, 5, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  int32_t p = -1;
  ASSERT_EQ(append_bucketed_grid(s.ws, s.max_points, s.state.services.size_bucket_cell, request, p),
            grid_build_status::done);
  EXPECT_FLOAT_EQ(s.grid_real(p, 7), 5.0f);  // zero thickness, moved by the translation
  EXPECT_FLOAT_EQ(s.grid_real(p, 8), 5.0f);
  EXPECT_FLOAT_EQ(s.grid_real(p, 11), 1.0f);  // ncz
  EXPECT_NEAR(s.grid_real(p, 3), -0.01f, 1e-6);  // widened by 0.005 of the extent
  EXPECT_NEAR(s.grid_real(p, grid_record_word::longest_diagonal), 1.41421f, 1e-5);
  EXPECT_FLOAT_EQ(s.grid_real(p, grid_record_word::translation + 2), 5.0f);
  EXPECT_EQ(s.max_points, 6);
}

TEST(RuledCurveSurface, RulingsOfStraightAndMatchingCurves) {
  EXPECT_EQ(pair_ruling_ends({{0, 0}, {1, 0}}, 1, {{0, 1}, {3, 1}}, 3).size(), 2u);
  // Middle points at the same relative arc length: three rulings.
  const std::vector<ruling_ends> r = pair_ruling_ends({{0, 0}, {1, 0}, {2, 0}}, 2, {{0, 1}, {0.5f, 1}, {1, 1}}, 1);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_FLOAT_EQ(r[1].first.x, 1.0f);
  EXPECT_FLOAT_EQ(r[1].second.x, 0.5f);
  // A middle point of one curve only: the other gets a point at the same share.
  const std::vector<ruling_ends> m = pair_ruling_ends({{0, 0}, {1, 0}, {4, 0}}, 4, {{0, 1}, {4, 1}}, 4);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_NEAR(m[1].second.x, 1.0f, 1e-6);
  std::vector<point_2d> line{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
  refine_2d_polyline(line, 0.25f, 10);
  EXPECT_EQ(line.size(), 13u);
  std::vector<point_2d> two{{0, 0}, {1, 0}};
  refine_2d_polyline(two, 0.0f, 10);  // zero length: left as it is
  EXPECT_EQ(two.size(), 2u);
}

TEST(RuledCurveSurface, ReversedCurveAndEqualSections) {
  surface_session s;
  s.curves.curve2d_count = 0;
  s.add_curve(1, {{0, 0}, {1, 0}});
  s.add_curve(4, {{0, 0}, {0, 1}, {0, 2}});
  const surface_reader_call call = s.read(read_sd_rule2d, "rule2d", {"0 1 2 -4"});
  ASSERT_EQ(call.status, reader_status::complete);
  EXPECT_FLOAT_EQ(s.grid_real(call.position, 1), 7.0f);
  // The last ruling ends at the first point of curve 4.
  const int64_t n2 = whole_number(s.grid_real(call.position, 2));
  const int64_t points = 7 * n2;
  EXPECT_FLOAT_EQ(s.grid_real(call.position, 27 + 2 * points + points - 1), 0.0f);
  EXPECT_FLOAT_EQ(s.grid_real(call.position, 27 + 2 * points + 6), 2.0f);
  // Both sections at y = 2: no division by the zero distance.
  EXPECT_EQ(s.read(read_sd_rule2d, "rule2d", {"2 4 2 4"}).status, reader_status::complete);
  EXPECT_EQ(s.read(read_sd_rule2d, "rule2d", {"0 0"}).status, reader_status::out_of_range);
}

TEST(SurfaceCopies, OnlyRecordsOfTheSurfaceAreRefreshed) {
  run::work_space ws;
  ASSERT_TRUE(ws.allocate(10'000));
  constexpr int32_t fields = 30, length = fields + 1;
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::region_store, 3 * (length + 1)));
  const std::span<int32_t> store = ws.array(run::ws_slot::region_store);
  const int32_t surfaces[3] = {3, 4, 3};
  for (int r = 0; r < 3; ++r) {
    const std::size_t at = static_cast<std::size_t>(r * (length + 1));
    store[at + region_surface_number_field - 1] = surfaces[r];
    const int32_t next = r < 2 ? (r + 1) * (length + 1) + 1 : 0;
    store[at + fields + 1] = word_of(static_cast<float>(next));
  }
  std::array<int32_t, surface_parameter_words> words{};
  words.fill(word_of(2.5f));
  int32_t changed = 0;
  update_region_surface_copies(ws, 1, length, 3, 11, words, changed);
  EXPECT_EQ(changed, 1);
  for (int r = 0; r < 3; ++r) {
    const std::size_t at = static_cast<std::size_t>(r * (length + 1));
    EXPECT_EQ(store[at + region_surface_type_field - 1], surfaces[r] == 3 ? 11 : 0) << r;
    EXPECT_EQ(store[at + 26], surfaces[r] == 3 ? word_of(2.5f) : 0) << r;
  }
  changed = 7;
  update_region_surface_copies(ws, 1, length, 9, 11, words, changed);
  EXPECT_EQ(changed, 7);
}

}  // namespace
}  // namespace hf::geometry
