// Visible runs of one segment over a small raster: culling at the margin,
// uncovered pixels, a stretch hidden by a nearer face, runs dropped at the
// start, the exact ends of a wholly visible line, a full record list and
// the single-pixel case.
#include "graphics/wireframe/visible_segment_runs.h"

#include <gtest/gtest.h>

#include <vector>

namespace hf::graphics {
namespace {

// A 32 x 32 raster; cover() enters a face of depth code `depth` over the
// pixel box [x0, x1] x [y0, y1] (rows from the top).
struct run_raster_fixture {
  std::vector<int16_t> depth = std::vector<int16_t>(32 * 32, 0);
  std::vector<uint32_t> mask = std::vector<uint32_t>(32, 0);
  display_raster raster{depth, mask, 32, 32, 32};
  void cover(int x0, int x1, int y0, int y1, int16_t d) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const int n = y * 32 + x;
        mask[static_cast<std::size_t>(n / 32)] |= 1u << (31 - n % 32);
        depth[static_cast<std::size_t>(n)] = d;
      }
  }
};

// A horizontal-ish segment at row y from column x0 to x1, depth 100, with
// u = px / 32 and v = 1 - py / 32.
run_endpoint at(float px, float py, float z = 100) { return {px, py, z, px / 32.0f, 1.0f - py / 32.0f}; }

struct run_case {
  const char* name;
  void (*cover)(run_raster_fixture&);
  run_endpoint a, b;
  int records;
};

const run_case run_cases[] = {
    {"left of the margin", [](run_raster_fixture& f) { f.cover(0, 31, 0, 31, 0); }, at(0.5f, 10.5f), at(1.9f, 20.5f), 0},
    {"nothing covered", [](run_raster_fixture&) {}, at(3.5f, 10.5f), at(28.5f, 12.5f), 0},
    {"hidden inside the covered pixels",
     [](run_raster_fixture& f) {
       f.cover(0, 31, 0, 31, 0);
       f.cover(12, 16, 0, 31, 200);  // a nearer face over five columns
     },
     at(3.5f, 10.5f), at(28.5f, 12.5f), 1},
    {"hidden then uncovered: two runs",
     [](run_raster_fixture& f) {
       f.cover(0, 10, 0, 31, 0);
       f.cover(14, 31, 0, 31, 0);
     },
     at(3.5f, 10.5f), at(28.5f, 12.5f), 2},
    {"stopped at the second pixel",
     [](run_raster_fixture& f) { f.cover(3, 3, 10, 10, 0); }, at(3.5f, 10.5f), at(28.5f, 10.5f), 0},
};

TEST(VisibleSegmentRuns, RunsOfTheCases) {
  for (const run_case& c : run_cases) {
    SCOPED_TRACE(c.name);
    run_raster_fixture f;
    c.cover(f);
    std::vector<float> records;
    run_record_sink sink{records, 100, {0, 0, 1, 1, 0}};
    EXPECT_EQ(store_visible_segment_runs(f.raster, c.a, c.b, sink, 1), 0);
    EXPECT_EQ(static_cast<int>(records.size() / 5), c.records);
  }
}

TEST(VisibleSegmentRuns, WhollyVisibleAndCutByTheMargin) {
  run_raster_fixture f;
  f.cover(0, 31, 0, 31, 0);
  std::vector<float> records;
  run_record_sink sink{records, 100, {10, 20, 200, 100, 0}};
  const run_endpoint a = at(4.25f, 6.5f), b = at(27.75f, 17.5f);
  ASSERT_EQ(store_visible_segment_runs(f.raster, b, a, sink, 3), 0);  // given in either order
  ASSERT_EQ(records.size(), 5u);
  EXPECT_FLOAT_EQ(records[0], a.u * 200 + 10);
  EXPECT_FLOAT_EQ(records[1], a.v * 100 + 20);
  EXPECT_FLOAT_EQ(records[2], b.u * 200 + 10);
  EXPECT_FLOAT_EQ(records[3], b.v * 100 + 20);
  EXPECT_FLOAT_EQ(records[4], 3);
  // Past the right margin: the run ends 0.33 of a pixel step after column 30.
  records.clear();
  sink.frame = {0, 0, 1, 1, 0};
  ASSERT_EQ(store_visible_segment_runs(f.raster, at(4.5f, 8.5f), at(40.5f, 8.5f), sink, 1), 0);
  ASSERT_EQ(records.size(), 5u);
  EXPECT_NEAR(records[2] * 32, 30.33f, 1e-3f);
}

TEST(VisibleSegmentRuns, AFullListAndASinglePixel) {
  run_raster_fixture f;
  f.cover(0, 31, 0, 31, 50);
  std::vector<float> records(5 * 3, 0.0f);
  run_record_sink sink{records, 4, {0, 0, 1, 1, 0}};  // count 3 = capacity - 1
  EXPECT_EQ(store_visible_segment_runs(f.raster, at(3.5f, 5.5f), at(20.5f, 5.5f), sink, 1), 1);
  EXPECT_EQ(records.size(), 15u);
  // One pixel: the depth halfway between the ends decides.
  std::vector<float> one;
  run_record_sink single{one, 10, {0, 0, 1, 1, 0}};
  EXPECT_EQ(store_visible_segment_runs(f.raster, at(8.2f, 8.2f, 40), at(8.7f, 8.6f, 59), single, 1), 0);
  EXPECT_TRUE(one.empty());  // (40 + 59) / 2 = 49 is behind the face at 50
  EXPECT_EQ(store_visible_segment_runs(f.raster, at(8.2f, 8.2f, 40), at(8.7f, 8.6f, 61), single, 1), 0);
  ASSERT_EQ(one.size(), 5u);
  EXPECT_FLOAT_EQ(one[2], 8.7f / 32.0f);
}

}  // namespace
}  // namespace hf::graphics
