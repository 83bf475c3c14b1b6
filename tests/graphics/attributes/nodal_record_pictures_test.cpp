// Nodal print block, temperature profile and ALE smoothing pictures over
// records held in memory and a raster whose stored codes the tests set.
#include "graphics/attributes/nodal_record_pictures.h"

#include <gtest/gtest.h>

#include "attribute_output_recorder.h"

namespace hf::graphics::nodal_record_pictures_test {

using attribute_output_recorder::node_raster;
using attribute_output_recorder::recorder;

struct NodalRecords : ::testing::Test {
  node_raster r;
  std::vector<run::boundary_record> records;
  std::size_t at = 0;
  std::vector<int32_t> parts;
  recorder rec;

  void SetUp() override {
    // Six nodes on a skewed line at raster depths 300 to 550.
    for (int k = 0; k < 6; ++k) r.node(0.2f + 0.11f * k, 0.3f + 0.07f * k + 0.01f * (k % 2), 0.3f + 0.05f * k);
  }
  void record(std::array<int32_t, 3> words, int32_t kind) {
    run::boundary_record b{};
    b[0] = words[0], b[1] = words[1], b[2] = words[2], b[6] = kind;
    records.push_back(b);
  }
  void part(int32_t first, int32_t last, int32_t shown) {
    std::vector<int32_t> p(31, 0);
    p[0] = first, p[1] = last, p[10] = shown;
    parts.insert(parts.end(), p.begin(), p.end());
  }
  picture_marks::boundary_record_source source() {
    return {[this] { at = 0; },
            [this](run::boundary_record& b) {
              if (at >= records.size()) return false;
              b = records[at++];
              return true;
            }};
  }
  int32_t part_count() const { return static_cast<int32_t>(parts.size() / 31); }
  // Covers node m's pixel with a nearer code.
  void cover(int32_t m) {
    const auto p = picture_marks::node_pixel_of(r.frame(), m);
    r.fill(p.col, p.row, p.col, p.row, static_cast<int16_t>(p.depth + 100));
  }
};

TEST_F(NodalRecords, PartWalkReturnsAndRestarts) {
  part(1, 4, 1), part(5, 8, 1), part(9, 12, 1);
  picture_marks::node_part_walk walk(parts, part_count());
  EXPECT_EQ(walk.part_of(6), 2);
  EXPECT_EQ(walk.part_of(7), 2);
  EXPECT_EQ(walk.part_of(2), 1);
  EXPECT_EQ(walk.part_of(20), 0);
  EXPECT_EQ(walk.part_of(10), 3);
}

TEST_F(NodalRecords, PrintBlockNodesHiddenGetNeitherCrossNorNumber) {
  record({2, 0, 0}, 11), record({3, 0, 0}, 11), record({4, 0, 0}, 48), record({0, 0, 0}, 11), record({90, 0, 0}, 11);
  cover(3);
  label_cell_grid grid;
  picture_marks::draw_nodal_print_blocks(rec.output(), r.frame(), grid, source());
  ASSERT_EQ(rec.segments.size(), 2u);  // one cross
  for (const auto& s : rec.segments) {
    EXPECT_EQ(s.colour, 3);
    EXPECT_TRUE(s.clipped);
  }
  EXPECT_NEAR(rec.segments[0].u2 - rec.segments[0].u1, 0.01f, 1e-6f);
  EXPECT_NEAR(0.5f * (rec.segments[0].u1 + rec.segments[0].u2), r.xs[1], 1e-6f);
  EXPECT_EQ(rec.text_strings(), (std::vector<std::string>{"Hexforge display nodal print blocks", "2"}));
  EXPECT_EQ(rec.texts[1].colour, 1);
  EXPECT_NEAR(rec.texts[1].x, r.xs[1] + 0.0025f, 1e-6f);
}

TEST_F(NodalRecords, TemperatureProfileOfOneCurveLargeRedOrSmallMagenta) {
  part(1, 3, 1), part(4, 6, 1);
  record({1, 2, 0}, 48), record({2, 3, 0}, 48), record({5, 2, 0}, 48), record({6, 2, 0}, 48), record({9, 2, 0}, 48);
  r.front(1);
  r.front(5);
  cover(6);
  picture_marks::draw_temperature_profile(rec.output(), r.frame(), source(), parts, part_count(), 2);
  EXPECT_EQ(rec.text_strings(), std::vector<std::string>{"Hexforge display temperature profile        2"});
  ASSERT_EQ(rec.octagons.size(), 3u);
  EXPECT_EQ(rec.octagons[0].colour, 2);
  EXPECT_FLOAT_EQ(rec.octagons[0].scale, 1.5f);
  EXPECT_EQ(rec.octagons[2].colour, 6);
  EXPECT_FLOAT_EQ(rec.octagons[2].scale, 0.5f);
  // The colour is made current only when it changes: white, red, magenta.
  EXPECT_EQ(rec.colours, (std::vector<int32_t>{1, 2, 6}));
  // Curve 0 takes every profile; a hidden part takes none of its nodes.
  recorder all;
  picture_marks::draw_temperature_profile(all.output(), r.frame(), source(), parts, part_count(), 0);
  EXPECT_EQ(all.octagons.size(), 4u);
  parts[31 + 10] = 0;
  recorder some;
  picture_marks::draw_temperature_profile(some.output(), r.frame(), source(), parts, part_count(), 0);
  EXPECT_EQ(some.octagons.size(), 2u);
}

TEST_F(NodalRecords, AleLineIsDrawnOnceWhenTwoOfItsNodesAreSeen) {
  part(1, 6, 1);
  // b = 1, c = 6 hidden; a1 = 2 hidden, a2 = 3 and a3 = 4 seen.
  record({2, 1, 6}, 45), record({3, 1, 6}, 45), record({4, 1, 6}, 45), record({5, 6, 1}, 45);
  r.front(3), r.front(4), r.front(5);
  std::size_t after[4];
  auto src = source();
  picture_marks::boundary_record_source counted{src.rewind, [&](run::boundary_record& b) {
                                                  const bool ok = src.next(b);
                                                  if (ok) after[at - 1] = rec.segments.size();
                                                  return ok;
                                                }};
  picture_marks::draw_ale_smoothing(rec.output(), r.frame(), counted, parts, part_count());
  EXPECT_EQ(rec.text_strings(), std::vector<std::string>{"Hexforge display ALE smoothing constraint"});
  // Nothing before the third record is read; the fourth continues the pair.
  EXPECT_EQ(after[2], 0u);
  ASSERT_FALSE(rec.segments.empty());
  const std::size_t drawn = rec.segments.size();
  EXPECT_EQ(after[3], drawn);
  // A new pair whose ends are both seen is drawn at once.
  records.clear(), rec = {};
  r.front(1), r.front(6);
  record({3, 6, 1}, 45);
  picture_marks::draw_ale_smoothing(rec.output(), r.frame(), source(), parts, part_count());
  EXPECT_FALSE(rec.segments.empty());
}

TEST(AleTolerance, RowDistanceDecides) {
  // Almost horizontal: rows 0.3 apart, s = 1, the whole depth difference.
  EXPECT_EQ(picture_marks::edge_depth_tolerance(0.3f, 400.0f), 420);
  EXPECT_EQ(picture_marks::edge_depth_tolerance(11.0f, 400.0f), 60);
  EXPECT_EQ(picture_marks::edge_depth_tolerance(30.0f, 10.0f), 25);
}

}  // namespace hf::graphics::nodal_record_pictures_test
