// Label placement and glyph arithmetic: the cell grid's limits and refusals,
// the caption boxes, the face label point, and the arrow's barbs.
#include "graphics/attributes/label_placement.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "graphics/attributes/attribute_glyphs.h"

namespace hf::graphics {
namespace {

TEST(LabelCells, PlacedOnceAndRefusedAtTheLimits) {
  label_cell_grid grid;
  const label_cell_grid before = grid;
  EXPECT_EQ(reserve_label_cells(256, 256, grid, 8.0f, 16, 3), 0);
  EXPECT_TRUE(grid.taken(256, 256));
  EXPECT_TRUE(grid.taken(256 - 16 - 4, 256 + 24 + 4));
  const label_cell_grid placed = grid;
  EXPECT_EQ(reserve_label_cells(256, 256, grid, 8.0f, 16, 3), 1);
  EXPECT_EQ(grid.words, placed.words);

  // Rows: 3 + h placed, 2 + h refused; columns: col + 2 + t = 511 placed
  // (cut at 511), 512 refused; a column of -1 refused.
  struct row_case {
    int32_t col, row, status;
  };
  for (const row_case c : {row_case{10, 19, 0}, {10, 18, 1}, {509 - 24, 100, 0}, {510 - 24, 200, 1}, {-1, 300, 1}}) {
    label_cell_grid g = before;
    EXPECT_EQ(reserve_label_cells(c.col, c.row, g, 8.0f, 16, 3), c.status) << c.col << " " << c.row;
    if (c.status == 1) {
      EXPECT_EQ(g.words, before.words);
    }
  }
  EXPECT_EQ(label_cell_column(-0.001f), -1);
  EXPECT_EQ(label_cell_row(1.001f), -1);
  EXPECT_EQ(label_cell_column(0.0f), 0);
}

// Ranges that start, end or cross a word boundary of the row see one taken
// cell exactly where the cell tests do, and take exactly their own cells.
TEST(LabelCells, RowRangesAgreeWithTheirCells) {
  const std::vector<std::array<int32_t, 2>> ranges{{0, 0}, {31, 32}, {30, 65}, {33, 63}, {0, 511}, {480, 511}, {511, 511}};
  for (const auto& [c0, c1] : ranges) {
    for (const int32_t t : {0, 29, 30, 31, 32, 63, 64, 65, 66, 300, 510, 511}) {
      label_cell_grid grid;
      grid.take(7, t);
      EXPECT_EQ(grid.any_taken(7, c0, c1), t >= c0 && t <= c1) << c0 << ".." << c1 << " cell " << t;
      EXPECT_FALSE(grid.any_taken(6, c0, c1));
      EXPECT_FALSE(grid.any_taken(8, c0, c1));
    }
    label_cell_grid grid;
    grid.take_range(7, c0, c1);
    int32_t set = 0;
    for (int32_t r = 6; r <= 8; ++r) {
      for (int32_t c = 0; c < label_grid_cells; ++c) set += grid.taken(r, c) ? 1 : 0;
    }
    EXPECT_EQ(set, c1 - c0 + 1);
    EXPECT_TRUE(grid.taken(7, c0) && grid.taken(7, c1));
  }
}

TEST(LabelCells, CaptionBoxesRefuseAtTheirPixels) {
  constexpr int32_t w = 512, h = 512;
  std::vector<uint16_t> buffer(static_cast<std::size_t>(w * h), 100);  // rendered surfaces
  label_cell_grid grid;
  EXPECT_EQ(reserve_label_cells_at(buffer, w, h, 100, 100, grid, 8.0f, 16, 2, 32762), 0);
  // One caption pixel under the next label's rectangle is enough.
  buffer[static_cast<std::size_t>(300 * w + 310)] = 32766;
  EXPECT_EQ(reserve_label_cells_at(buffer, w, h, 300, 305, grid, 8.0f, 16, 2, 32762), 1);
  EXPECT_FALSE(grid.taken(304, 301));
  // A smaller raster: cells beyond it read nothing and are free.
  std::vector<uint16_t> small(16, 32766);
  EXPECT_EQ(reserve_label_cells_at(small, 4, 4, 200, 400, grid, 8.0f, 16, 2, 32762), 0);
  EXPECT_EQ(reserve_label_cells_at(buffer, w, h, 507 - 16, 450, grid, 8.0f, 16, 2, 32762), 0);
  EXPECT_EQ(reserve_label_cells_at(buffer, w, h, 508 - 16, 480, grid, 8.0f, 16, 2, 32762), 1);
}

TEST(FaceLabelPoint, QuadrilateralTriangleAndMisses) {
  // A square of 10 pixels, depth 100 at every corner.
  int32_t mode = 0;
  std::array<float, 4> x{10, 20, 20, 10}, y{10, 10, 20, 20}, z{100, 100, 100, 100};
  face_label p = face_label_point(mode, x, y, z, 32762);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(p.ixo, 15);
  EXPECT_EQ(p.iyo, 15);
  EXPECT_EQ(p.izo, 100);
  // Behind the eye: no point.
  p = face_label_point(mode, x, y, z, 50);
  EXPECT_EQ(p.izo, -1);
  // A face between rows 5.5 and 5.7: its label row 5 lies below it.
  std::array<float, 4> fy{5.5f, 5.6f, 5.7f, 5.6f};
  p = face_label_point(mode, x, fy, z, 32762);
  EXPECT_EQ(p.izo, -1);
  // Edge 1-2 a thousandth of the longest and under 0.05 pixel: a triangle,
  // corner 2 replaced by corner 4 in the caller's arrays.
  std::array<float, 4> tx{0, 0.01f, 30, 0}, ty{0, 0, 30, 60}, tz{0, 0, 90, 30};
  p = face_label_point(mode, tx, ty, tz, 32762);
  EXPECT_EQ(mode, 1);
  EXPECT_FLOAT_EQ(tx[1], 0.0f);
  EXPECT_FLOAT_EQ(ty[1], 60.0f);
  EXPECT_EQ(p.ixo, 10);
  EXPECT_EQ(p.iyo, 30);
  EXPECT_FLOAT_EQ(p.zo, 40.0f);
}

TEST(LabelArithmetic, WidthsAndDirections) {
  struct width_case {
    int32_t n, width;
  };
  for (const width_case c : {width_case{0, 1}, {-5, 2}, {100, 3}, {-100, 4}, {999'999'999, 9}, {1'000'000'000, 10},
                             {INT32_MIN, 11}}) {
    EXPECT_EQ(integer_text_width(c.n), c.width) << c.n;
  }
  float ux = 7, uy = 7;
  EXPECT_EQ(unit_direction_2d(ux, uy, 0, 0, 1, 0, 0.5f), 1);
  EXPECT_FLOAT_EQ(ux, 7);
  EXPECT_EQ(unit_direction_2d(ux, uy, 0, 0, 3, 4, 0.5f), 0);
  EXPECT_FLOAT_EQ(ux, 0.3f);
  EXPECT_FLOAT_EQ(uy, 0.4f);
}

TEST(ArrowHidden, BarbsAndZeroLength) {
  std::vector<std::array<float, 6>> segments;
  hidden_line_drawing d{[](float&, float&, float&) {},
                        [&](float c1, float r1, float d1, float c2, float r2, float d2) {
                          segments.push_back({c1, r1, d1, c2, r2, d2});
                        }};
  draw_arrow_hidden(d, 0.5f, 0.5f, 0.2f, 0.5f, 0.5f, 0.2f, {0, 100}, 512, 512, 10, 1);
  EXPECT_TRUE(segments.empty());
  // Point 2 straight behind point 1: horizontal barbs, lifted by 50 and
  // taking the depth a quarter of the shaft beyond point 2.
  draw_arrow_hidden(d, 0.5f, 0.5f, 0.2f, 0.5f, 0.5f, 0.1f, {0, 100}, 512, 512, 10, 1);
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_FLOAT_EQ(segments[1][4], segments[1][1]);
  EXPECT_FLOAT_EQ(segments[2][4], segments[2][1]);
  EXPECT_NEAR(segments[1][3] - segments[1][0], 512 * 0.05f, 1e-3);
  EXPECT_NEAR(segments[1][5], (0.2f + 1.25f * -0.1f) * 100 + 50, 1e-3);
}

}  // namespace
}  // namespace hf::graphics
