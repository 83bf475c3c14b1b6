// Tests of the cell-block depth fill: the rows and columns flagged and
// unflagged edges leave, a shared edge inside a block, the depth limit and
// the blocks it refuses.
#include "graphics/hidden/cell_block_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "raster/display_raster_fixture.h"

namespace hf::graphics::cell_block_fill_test {

using display_raster_fixture::small_raster;

// Corners run top left, top right, bottom right, bottom left, with y growing down the rows. Flag k
// belongs to the edge from corner k to the next: 0 top, 1 right, 2 bottom, 3 left. Callers pass y0
// < y1, as top and bottom are taken straight from them.
block_cell rectangle(float x0, float x1, float y0, float y1, float z, std::array<int32_t, 4> flags) {
  block_cell c;
  c.x = {x0, x1, x1, x0};
  c.y = {y0, y0, y1, y1};
  c.z = {z, z, z, z};
  c.flag = flags;
  c.top = y0;
  c.bottom = y1;
  return c;
}

// The filled pixels must be exactly columns c0..c1 of rows r0..r1.
void expect_block(const small_raster& r, int32_t c0, int32_t c1, int32_t r0, int32_t r1, int16_t z) {
  // Walks the whole raster, so a stray write outside the block fails as well as a gap in it. z
  // must not be 0, which stands for an empty pixel here.
  for (int32_t y = 0; y < r.d.height; ++y) {
    for (int32_t x = 0; x < r.d.width; ++x) {
      SCOPED_TRACE(testing::Message() << x << ", " << y);
      const bool in = x >= c0 && x <= c1 && y >= r0 && y <= r1;
      EXPECT_EQ(r.depth[static_cast<std::size_t>(y * r.d.width + x)], in ? z : 0);
    }
  }
}

// Column and row bounds are inclusive. For x from 2.5 to 10.5 the edges lie in pixel columns 2 and
// 10: unflagged they are filled, flagged they leave 3 to 9.
struct rectangle_case {
  const char* name;
  std::array<int32_t, 4> flags;
  int32_t c0, c1, r0, r1;
};
// The row of the topmost point is never filled; flagged edges keep their
// own pixels, and a bottom corner met by two flagged edges pins the last row.
constexpr rectangle_case rectangle_cases[] = {
    {"no edge flagged", {0, 0, 0, 0}, 2, 10, 3, 8},
    {"every edge flagged", {1, 1, 1, 1}, 3, 9, 3, 7},
};

TEST(CellBlockFill, FlaggedEdgesKeepTheirPixels) {
  for (const auto& c : rectangle_cases) {
    SCOPED_TRACE(c.name);
    small_raster r(20, 20);
    std::vector<block_cell> cells{rectangle(2.5f, 10.5f, 2.5f, 8.5f, 700, c.flags)};
    fill_cell_block_depth(cells, 1, 1, r.d, 32762);
    expect_block(r, c.c0, c.c1, c.r0, c.r1, 700);
    // The fill writes depths only; the mask bits must stay clear.
    for (uint32_t w : r.mask) EXPECT_EQ(w, 0u);
  }
}

TEST(CellBlockFill, SharedEdgeIsFilledUnlessFlagged) {
  for (int32_t shared : {0, 1}) {
    SCOPED_TRACE(shared);
    small_raster r(20, 20);
    // The cells meet at x = 8.5, which is edge 1 of the left cell and edge 3 of the right one, so
    // both carry the same flag. Pixel column 8 is left empty only when it is set.
    std::vector<block_cell> cells{rectangle(2.5f, 8.5f, 2.5f, 8.5f, 700, {1, shared, 1, 1}),
                                  rectangle(8.5f, 14.5f, 2.5f, 8.5f, 700, {1, 1, 1, shared})};
    fill_cell_block_depth(cells, 2, 1, r.d, 32762);
    for (int32_t x = 3; x <= 13; ++x) {
      SCOPED_TRACE(x);
      const bool on_shared = x == 8;
      // Row 5 lies well between the top and bottom edges, so only the side edges and the shared
      // one affect it.
      EXPECT_EQ(r.depth[static_cast<std::size_t>(5 * 20 + x)], on_shared && shared == 1 ? 0 : 700);
    }
    EXPECT_EQ(r.depth[static_cast<std::size_t>(5 * 20 + 2)], 0);
    EXPECT_EQ(r.depth[static_cast<std::size_t>(5 * 20 + 14)], 0);
  }
}

TEST(CellBlockFill, WritesNothingItMayNot) {
  const auto filled = [](const small_raster& r) {
    return std::count_if(r.depth.begin(), r.depth.end(), [](int16_t v) { return v != 0; });
  };
  {
    SCOPED_TRACE("above the depth limit");
    small_raster r(20, 20);
    std::vector<block_cell> cells{rectangle(2.5f, 10.5f, 2.5f, 8.5f, 700, {0, 0, 0, 0})};
    // The limit is one below the cell's depth of 700.
    fill_cell_block_depth(cells, 1, 1, r.d, 699);
    EXPECT_EQ(filled(r), 0);
  }
  {
    SCOPED_TRACE("left of the raster");
    small_raster r(20, 20);
    std::vector<block_cell> cells{rectangle(-20, -10, 2.5f, 8.5f, 700, {0, 0, 0, 0})};
    fill_cell_block_depth(cells, 1, 1, r.d, 32762);
    EXPECT_EQ(filled(r), 0);
  }
  {
    SCOPED_TRACE("more than 10 cells a side, or fewer cells than the block");
    small_raster r(20, 20);
    // Eleven cells are enough for 11 x 1, so only the side length can refuse that call. A 4 x 3
    // block has permitted sides but needs twelve.
    std::vector<block_cell> cells(11, rectangle(2.5f, 10.5f, 2.5f, 8.5f, 700, {0, 0, 0, 0}));
    fill_cell_block_depth(cells, 11, 1, r.d, 32762);
    fill_cell_block_depth(cells, 4, 3, r.d, 32762);
    EXPECT_EQ(filled(r), 0);
  }
  {
    SCOPED_TRACE("buffers shorter than the raster");
    small_raster r(20, 20);
    // One element short of 20 x 20 = 400. Only the view shrinks; the count still reads the full
    // storage.
    r.d.depth = r.d.depth.first(399);
    std::vector<block_cell> cells{rectangle(2.5f, 10.5f, 2.5f, 8.5f, 700, {0, 0, 0, 0})};
    fill_cell_block_depth(cells, 1, 1, r.d, 32762);
    EXPECT_EQ(filled(r), 0);
  }
}

TEST(CellBlockFill, SkewedCellStaysInsideItsFlaggedOutline) {
  small_raster r(40, 40);
  block_cell c;
  c.x = {6.3f, 33.2f, 30.7f, 4.1f};
  c.y = {4.6f, 9.5f, 35.2f, 30.9f};
  c.z = {2000, 2600, 3100, 2400};
  c.flag = {1, 1, 1, 1};
  c.top = 4.6f;
  c.bottom = 35.2f;
  std::vector<block_cell> cells{c};
  const block_cell original = c;
  fill_cell_block_depth(cells, 1, 1, r.d, 32762);
  const int filled = static_cast<int>(std::count_if(r.depth.begin(), r.depth.end(), [](int16_t v) { return v != 0; }));
  // The outline encloses about 706 pixels. Without this bound an empty fill would pass the final
  // sum.
  EXPECT_GT(filled, 500);
  // Lines along the four edges find every one of their pixels empty.
  for (int k = 0; k < 4; ++k) {
    const int m = (k + 1) % 4;
    scan_end a{original.x[k], original.y[k], 9000, 0, 0}, b{original.x[m], original.y[m], 9000, 0, 0};
    const segment_scan s = setup_segment_scan(a, b);
    write_segment_depth(r.d, a.p, b.x, b.y, b.p, s);
  }
  int lines = 0;
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 40; ++x) lines += pixel_mask_set(r.d, x, y) ? 1 : 0;
  }
  const int now = static_cast<int>(std::count_if(r.depth.begin(), r.depth.end(), [](int16_t v) { return v != 0; }));
  // Every line pixel must add a new nonzero depth. One that the fill had already written would be
  // counted in both terms on the right but only once on the left.
  EXPECT_EQ(now, filled + lines);
}

}  // namespace hf::graphics::cell_block_fill_test
