// Outline fill into a window pixel mask: spans across words, bands of an
// outline, the even-odd rule, and the runs a mask is drawn by.
#include "ui/picking/pixel_mask.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace hf::ui {
namespace {

pixel_mask blank_window_mask(int32_t w, int32_t h) {
  pixel_mask m;
  fill_outline_mask(m, w, h, {}, 0);
  return m;
}

int32_t count_mask_pixels(const pixel_mask& m) {
  int32_t c = 0;
  for (int32_t y = 0; y < m.height; ++y)
    for (int32_t x = 0; x < m.width; ++x) c += m.test(x, y) ? 1 : 0;
  return c;
}

TEST(PixelMask, SpanFromBit30Over70Pixels) {
  pixel_mask m = blank_window_mask(200, 2);
  set_mask_span(m, 1, 30, 99);
  const uint32_t* row = m.words.data() + m.row_words;
  EXPECT_EQ(row[0], 0xc0000000u);
  EXPECT_EQ(row[1], 0xffffffffu);
  EXPECT_EQ(row[2], 0xffffffffu);
  EXPECT_EQ(row[3], 0x0000000fu);
  EXPECT_EQ(m.words[0], 0u);
  EXPECT_EQ(lasso_work_size(200, 2, 10), 7 * 2 + 50);
}

TEST(PixelMask, FlatOutlineFillsNothing) {
  pixel_mask m;
  const std::vector<float> p{2, 5, 20, 5, 40, 5, 2, 5};
  fill_outline_mask(m, 64, 16, p, 4);
  EXPECT_EQ(count_mask_pixels(m), 0);
}

TEST(PixelMask, SkewedTriangleFillsBetweenItsEdges) {
  pixel_mask m;
  // Bottom edge horizontal (slope 0), apex skewed to the right.
  const std::vector<float> p{10, 10, 50, 10, 45, 40, 10, 10};
  fill_outline_mask(m, 64, 64, p, 4);
  EXPECT_TRUE(m.test(30, 10));   // on the horizontal edge
  EXPECT_TRUE(m.test(40, 30));
  EXPECT_FALSE(m.test(12, 30));  // left of the slanted left edge
  EXPECT_FALSE(m.test(50, 30));  // right of the right edge
  EXPECT_FALSE(m.test(30, 45));
}

TEST(PixelMask, SelfCrossingOutlineFillsByEvenOdd) {
  pixel_mask m;
  // A five-pointed star: its pentagon centre is enclosed twice.
  const std::vector<float> p{50, 90, 74, 18, 12, 62, 88, 62, 26, 18, 50, 90};
  fill_outline_mask(m, 100, 100, p, 6);
  EXPECT_FALSE(m.test(50, 50));
  EXPECT_TRUE(m.test(50, 80));  // a point of the star
  EXPECT_TRUE(m.test(20, 60));
}

TEST(PixelMask, RunToTheRowEndIsDrawnToTheLastWordsEnd) {
  pixel_mask m = blank_window_mask(33, 3);
  ASSERT_EQ(m.row_words, 2);
  set_mask_span(m, 0, 3, 5);
  set_mask_span(m, 0, 9, 9);
  set_mask_span(m, 2, 20, 32);
  std::vector<std::tuple<int32_t, int32_t, int32_t>> runs;
  for_each_mask_run(m, [&](int32_t xs, int32_t xe, int32_t y) { runs.emplace_back(xs, xe, y); });
  EXPECT_EQ(runs, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{3, 5, 0}, {9, 9, 0}, {20, 32, 2}}));
  // A span that reaches beyond the window's width fills its words to the end.
  set_mask_span(m, 1, 0, 63);
  runs.clear();
  for_each_mask_run(m, [&](int32_t xs, int32_t xe, int32_t y) {
    if (y == 1) runs.emplace_back(xs, xe, y);
  });
  EXPECT_EQ(runs, (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{0, 63, 1}}));
}

TEST(HeapSortIndex, OrdersByStridedKeys) {
  const std::vector<float> keys{5, 0, 1, 0, 3, 0, -2, 0};
  std::vector<int32_t> index{0, 1, 2, 3};
  heap_sort_index(keys, index, 2);
  EXPECT_EQ(index, (std::vector<int32_t>{3, 1, 2, 0}));
}

}  // namespace
}  // namespace hf::ui
