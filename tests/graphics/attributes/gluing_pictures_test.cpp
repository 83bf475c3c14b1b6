// The gluing picture: node numbers of the first region across grids, the
// selection by grid and sequence, the raster test of the display picture,
// missing grid lines and the warning.
#include "graphics/attributes/gluing_pictures.h"

#include <gtest/gtest.h>

#include <map>

#include "attribute_output_recorder.h"

namespace hf::graphics::gluing_pictures_test {

using attribute_output_recorder::recorder;

struct Gluings : ::testing::Test {
  // Three grids of 10 x 10 x 10 nodes; node n projects to a point of its own.
  std::vector<float> xs, ys, ds;
  std::vector<int32_t> merged, table;
  std::map<int32_t, io::super_block_bounds> grids;
  recorder rec;

  void SetUp() override {
    for (int32_t n = 1; n <= 3000; ++n) {
      xs.push_back(0.1f + 0.0002f * static_cast<float>(n)), ys.push_back(0.5f), ds.push_back(0.3f);
      merged.push_back(n);
    }
    for (int32_t g = 1; g <= 3; ++g) grids[g] = {1, 10, 1, 10, 1, 10};
  }
  void gluing(std::array<int32_t, 6> region, int32_t a, int32_t b) {
    std::array<int32_t, 17> r{};
    std::copy(region.begin(), region.end(), r.begin());
    r[6] = a;
    r[7] = r[9] = r[11] = 1, r[8] = r[10] = r[12] = 1;
    r[13] = b;
    table.insert(table.end(), r.begin(), r.end());
  }
  picture_marks::attribute_frame frame() const {
    picture_marks::attribute_frame f;
    f.xs = xs, f.ys = ys, f.ds = ds, f.merged = merged;
    f.marker_colour = 5;
    return f;
  }
  // The nodes marked, from the centres of the octagons drawn.
  std::vector<int32_t> marked(int32_t first_grid, int32_t sequence, int32_t mode = 2) {
    picture_marks::gluing_inputs in;
    in.first_grid = first_grid, in.sequence = sequence;
    in.table = table;
    in.count = static_cast<int32_t>(table.size() / 17);
    in.grid_bounds = [this](int32_t g) -> std::optional<io::super_block_bounds> {
      const auto at = grids.find(g);
      if (at == grids.end()) return std::nullopt;
      return at->second;
    };
    in.mode = mode;
    picture_marks::draw_gluings(rec.output(), frame(), in);
    std::vector<int32_t> nodes;
    for (const auto& o : rec.octagons) nodes.push_back(static_cast<int32_t>(std::lround((o.x - 0.1f) / 0.0002f)));
    return nodes;
  }
};

TEST_F(Gluings, RegionOfGridThreeStartsAfterTheFirstTwoGridsIFastest) {
  gluing({1, 4, 1, 3, 1, 1}, 3, 1);  // i 1-4, j 1-3, k 1
  const std::vector<int32_t> nodes = marked(0, 0);
  ASSERT_EQ(nodes.size(), 12u);
  EXPECT_EQ(nodes[0], 2001);
  EXPECT_EQ(nodes[1], 2002);
  EXPECT_EQ(nodes[4], 2011);
  EXPECT_EQ(nodes[11], 2024);
  EXPECT_EQ(rec.text_strings(), std::vector<std::string>{"Hexforge display gluing between grids    0 and    0"});
  EXPECT_EQ(rec.texts[0].text.size(), 51u);
  for (const auto& o : rec.octagons) EXPECT_EQ(o.colour, 5);
  EXPECT_TRUE(rec.messages.empty());
}

TEST_F(Gluings, SelectionByGridAndSequenceMarksGridA) {
  gluing({1, 1, 1, 1, 1, 1}, 1, 3);
  gluing({2, 2, 1, 1, 1, 1}, 3, 2);  // first gluing with grid 2, as grid B
  gluing({3, 3, 1, 1, 1, 1}, 2, 1);
  EXPECT_EQ(marked(2, 1), std::vector<int32_t>{2002});
  rec = {};
  EXPECT_EQ(marked(2, 2), std::vector<int32_t>{1003});
  rec = {};
  EXPECT_EQ(marked(0, 0), (std::vector<int32_t>{1, 2002, 1003}));
}

TEST_F(Gluings, NoMatchWarnsAndMissingGridLinesEndThePicture) {
  gluing({1, 2, 1, 1, 1, 1}, 1, 2);
  EXPECT_TRUE(marked(3, 0).empty());
  EXPECT_EQ(rec.messages, std::vector<std::string>{" warning - no gluings found"});
  EXPECT_EQ(rec.texts.size(), 1u);
  // Grid 2's line is missing: a gluing on grid 3 ends the picture silently,
  // the markers drawn before it stay.
  table.clear(), rec = {};
  gluing({1, 1, 1, 1, 1, 1}, 1, 2);
  gluing({1, 1, 1, 1, 1, 1}, 3, 1);
  grids.erase(2);
  EXPECT_EQ(marked(0, 0), std::vector<int32_t>{1});
  EXPECT_TRUE(rec.messages.empty());
}

TEST_F(Gluings, DrawPictureMarksHexagonsDisplayOnlyNodesOnTheRaster) {
  gluing({9, 10, 1, 1, 1, 1}, 1, 2);
  xs[9] = 1.2f;  // node 10 off the raster
  EXPECT_EQ(marked(0, 0), std::vector<int32_t>{9});
  EXPECT_TRUE(rec.messages.empty());  // found, though not shown
  rec = {};
  EXPECT_TRUE(marked(0, 0, 0).empty());
  EXPECT_EQ(rec.segments.size(), 6u + 6u);  // both hexagons go to the clipping pen
  EXPECT_TRUE(rec.texts.empty());
  for (const auto& s : rec.segments) EXPECT_TRUE(s.clipped);
}

TEST_F(Gluings, RegionsBeyondTheGridAreKeptInsideIt) {
  gluing({9, 12, 1, 1, 1, 1}, 1, 2);  // i past the grid's 10
  EXPECT_EQ(marked(0, 0), (std::vector<int32_t>{9, 10}));
}

}  // namespace hf::graphics::gluing_pictures_test
