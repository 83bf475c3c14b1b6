// Geometry label pictures on a small raster the tests fill: the search
// order of the surface and curve candidates, the captions, the free-space
// cell routine and the coloured pieces of the point addresses.
#include "graphics/attributes/geometry_label_pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hf::graphics::geometry_label_pictures_test {

// A multiple of 32, so the mask below, at one bit a pixel, fills whole 32-bit words.
constexpr int32_t raster_size = 128;

// Stands in for the display: the tests set pixels in depth, and the callbacks of frame() record
// what a picture draws. The raster reads the vectors held here, so pixels set after construction
// still count.
struct label_fixture {
  std::vector<int16_t> depth = std::vector<int16_t>(raster_size * raster_size, 0);
  std::vector<uint32_t> mask = std::vector<uint32_t>(raster_size * raster_size / 32, 0);
  // Must stay declared after depth and mask, since members are initialised in declaration order.
  display_raster raster{depth, mask, raster_size, raster_size, raster_size};
  struct drawn {
    float x, y;
    std::string text;
    int32_t colour;
  };
  std::vector<drawn> texts;
  std::vector<std::string> stored;
  int32_t colour = 0;
  // Number of labels the store accepts before it refuses; lowered to test refusals.
  std::size_t store_limit = 100;
  int32_t segments = 0;

  // Rows count from the top, so y is flipped: (0.4, 0.5) gives column 51, row 64, index 64 * 128 +
  // 51 = 8243. There is no range check: x must be at least 0 and below 1, y above 0 and at most 1.
  void set_depth(float x, float y, int16_t v) {
    const int32_t c = static_cast<int32_t>(raster_size * x + 1.0f) - 1;
    const int32_t r = static_cast<int32_t>(raster_size * (1.0f - y) + 1.0f) - 1;
    depth[static_cast<std::size_t>(r * raster_size + c)] = v;
  }
  // The callbacks capture this fixture and the frame points at its raster, so the fixture must
  // outlive the frame.
  geometry_label_frame frame(bool caption = true) {
    geometry_label_frame f;
    f.raster = &raster;
    f.scaling.depth_offset = 0, f.scaling.depth_scale = 1000, f.scaling.depth_limit = 32762;
    f.caption = caption;
    f.char_width = 0.01f, f.char_height = 0.02f;
    f.set_colour = [this](int32_t c) { colour = c; };
    // Each text keeps the colour set last before it, which lets the tests check coloured pieces
    // one by one.
    f.text = [this](float x, float y, std::string_view t) { texts.push_back({x, y, std::string(t), colour}); };
    f.segment = [this](float, float, float, float) { ++segments; };
    f.store = [this](float, float, std::string_view t, label_kind) {
      if (stored.size() >= store_limit) return false;
      stored.emplace_back(t);
      return true;
    };
    return f;
  }
};

// A curve of points (x, y) at depth 0.25 (raster depth 250).
labelled_curve curve_of(int32_t number, std::vector<std::pair<float, float>> points) {
  labelled_curve c;
  c.number = number;
  for (const auto& [x, y] : points) c.x.push_back(x), c.y.push_back(y), c.depth.push_back(0.25f);
  return c;
}

TEST(CurveLabels, MidpointThenNearestPoint) {
  geometry_label_scene scene;
  scene.curves.push_back(curve_of(7, {{0.2f, 0.3f}, {0.6f, 0.7f}}));
  label_fixture seen;
  display_curves(seen.frame(), scene);
  ASSERT_EQ(seen.texts.size(), 2u);
  EXPECT_EQ(seen.texts[0].text, "Hexforge DISPLAY Defined Curves");
  EXPECT_FLOAT_EQ(seen.texts[1].x, 0.4f);  // the midpoint over an empty raster
  // The midpoint hidden by a nearer surface: point 2 (m = 2) is tried next.
  label_fixture hidden;
  // Larger raster depths are nearer: 900 at the midpoint's pixel covers the curve's 250, while
  // point 2 still lies over an empty pixel.
  hidden.set_depth(0.4f, 0.5f, 900);
  display_curves(hidden.frame(false), scene);
  ASSERT_EQ(hidden.texts.size(), 1u);
  EXPECT_FLOAT_EQ(hidden.texts[0].x, 0.6f);
  EXPECT_EQ(hidden.stored, std::vector<std::string>{"7"});
  // A curve at or behind the eye is never labelled, even over empty pixels.
  geometry_label_scene behind;
  behind.curves.push_back(curve_of(8, {{0.2f, 0.3f}, {0.6f, 0.7f}}));
  // Scaled by 1000 this is 40000, above the depth limit of 32762.
  for (float& d : behind.curves[0].depth) d = 40.0f;
  label_fixture eye;
  display_curves(eye.frame(false), behind);
  EXPECT_TRUE(eye.texts.empty());
}

TEST(CurvePointLabels, EndPointsFirstInTwoColours) {
  geometry_label_scene scene;
  scene.curves.push_back(curve_of(3, {{0.1f, 0.2f}, {0.5f, 0.5f}, {0.8f, 0.3f}}));
  label_fixture f;
  display_curve_points(f.frame(false), scene);
  EXPECT_EQ(f.stored, (std::vector<std::string>{"3.1", "3.3", "3.2"}));
  ASSERT_GE(f.texts.size(), 2u);
  // The two pieces are equally long, each blank where the other has characters, so together they
  // spell "3.1".
  EXPECT_EQ(f.texts[0].text, "3. ");
  EXPECT_EQ(f.texts[0].colour, 1);
  EXPECT_EQ(f.texts[1].text, "  1");
  EXPECT_EQ(f.texts[1].colour, 3);
  EXPECT_EQ(f.segments, 6);  // a cross for each stored label
  // A label the store refuses draws neither text nor cross.
  label_fixture full;
  // Only "3.1" is stored; its two text pieces and two cross strokes are all that may appear.
  full.store_limit = 1;
  display_curve_points(full.frame(false), scene);
  EXPECT_EQ(full.texts.size(), 2u);
  EXPECT_EQ(full.segments, 2);
}

TEST(SurfaceLabels, GridSearchOrderAndCompositeFreeSpace) {
  // A 3 x 3 grid, skewed; the middle point hidden: (c1 + 1, c2) is next.
  view_surface_shape s;
  s.number = 4, s.type_code = 1, s.ni = 3, s.nj = 3;
  for (int32_t j = 0; j < 3; ++j) {
    for (int32_t i = 0; i < 3; ++i) {
      s.x.push_back(0.2f + 0.25f * static_cast<float>(i) + 0.05f * static_cast<float>(j));
      s.y.push_back(0.2f + 0.25f * static_cast<float>(j));
      s.depth.push_back(0.25f);
    }
  }
  label_fixture f;
  // A raster depth equal to the point's own 250 does not hide it.
  for (std::size_t k = 0; k < s.x.size(); ++k) f.set_depth(s.x[k], s.y[k], 250);
  // Index 4 is the middle point (i = 1, j = 1); one unit nearer is enough to hide it. The expected
  // index 5 is its neighbour at i = 2, x = 0.75, which the skew keeps distinct from the other
  // rows.
  f.set_depth(s.x[4], s.y[4], 251);
  geometry_label_scene scene;
  scene.surfaces.push_back({s, {}});
  scene.composites = {{8, true}, {9, false}};
  display_surfaces(f.frame(false), scene);
  ASSERT_EQ(f.texts.size(), 2u);
  EXPECT_EQ(f.texts[0].text, "4");
  EXPECT_FLOAT_EQ(f.texts[0].x, s.x[5]);
  EXPECT_EQ(f.texts[1].text, "8");  // 9 has a hidden component
  // A composite takes a free-space cell, here column 50 of the 512-column label grid.
  EXPECT_FLOAT_EQ(f.texts[1].x, 50.0f / 512.0f);
}

TEST(SurfaceLabels, PointAddressesCornersFirst) {
  view_surface_shape s;
  s.number = 2, s.type_code = 1, s.ni = 3, s.nj = 2;
  for (int32_t j = 0; j < 2; ++j) {
    for (int32_t i = 0; i < 3; ++i) {
      s.x.push_back(0.2f + 0.3f * static_cast<float>(i)), s.y.push_back(0.3f + 0.4f * static_cast<float>(j));
      s.depth.push_back(0.25f);
    }
  }
  label_fixture f;
  // One unit nearer than the points' 250, yet every address is still expected: this picture
  // tolerates the difference that hides a candidate in the surface label search.
  for (std::size_t k = 0; k < s.x.size(); ++k) f.set_depth(s.x[k], s.y[k], 251);
  geometry_label_scene scene;
  scene.surfaces.push_back({s, {}});
  display_surface_points(f.frame(), scene);
  EXPECT_EQ(f.texts[0].text, "Hexforge Defined Surfaces Points");
  // The first index runs fastest: four corners, then the remaining points at i = 2.
  EXPECT_EQ(f.stored, (std::vector<std::string>{"2.1.1", "2.3.1", "2.1.2", "2.3.2", "2.2.1", "2.2.2"}));
  ASSERT_GE(f.texts.size(), 4u);
  EXPECT_EQ(f.texts[1].text, "2.   ");
  EXPECT_EQ(f.texts[2].text, "  1. ");
  EXPECT_EQ(f.texts[3].text, "    1");
  EXPECT_EQ(f.texts[3].colour, 7);
}

TEST(LabelCellsDisplay, LimitsAndOverlap) {
  label_cell_grid grid;
  // 0 means reserved, 1 refused. The cells lie below and right of the given position: the two
  // probes are 1 row down, 1 column right and 12 down, 18 right.
  EXPECT_EQ(reserve_label_cells_display(100, 100, grid, 8.0f, 10, 2), 0);
  EXPECT_TRUE(grid.taken(99, 101));
  EXPECT_TRUE(grid.taken(88, 118));
  EXPECT_EQ(reserve_label_cells_display(110, 105, grid, 8.0f, 10, 2), 1);
  // Copied after the overlap, to show that the refusals below leave no partly reserved cells.
  const label_cell_grid before = grid;
  // The last two fail by one cell: row 12 would reach down to row 0, and column 494 would reach
  // 494 + 18 = 512. Row 13, tried last, just fits.
  for (const auto& [col, row] : {std::pair{-1, 200}, {200, 512}, {200, 12}, {494, 300}}) {
    EXPECT_EQ(reserve_label_cells_display(col, row, grid, 8.0f, 10, 2), 1) << col << " " << row;
  }
  EXPECT_EQ(grid.words, before.words);
  EXPECT_EQ(reserve_label_cells_display(200, 13, grid, 8.0f, 10, 2), 0);
}

}  // namespace hf::graphics::geometry_label_pictures_test
