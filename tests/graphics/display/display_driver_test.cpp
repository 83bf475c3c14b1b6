// The raster store layout, reserved text bands and caption lengths of the
// display picture.
#include "graphics/display/display_driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace hf::graphics::display_driver_test {

TEST(DisplayDriver, StoreHoldsTheRasterAfterTheMaskAndRefusesAShortStore) {
  const int64_t p = 1024 * 1024;
  std::vector<int32_t> store(static_cast<std::size_t>(display_store_words(p)));
  display_raster d = display_raster_over(store, p, 1024, 1024);
  ASSERT_TRUE(raster_buffers_fit(d));
  EXPECT_EQ(reinterpret_cast<int32_t*>(d.depth.data()), store.data() + p / 32 + 1);
  // The depth codes end before the second bit array.
  EXPECT_LE(reinterpret_cast<int32_t*>(d.depth.data() + d.depth.size()), store.data() + p / 32 + p / 2 + 2);
  // A store laid out for a 512 x 512 raster holds no 1024 x 1024 raster.
  std::vector<int32_t> small(static_cast<std::size_t>(display_store_words(262144)));
  EXPECT_FALSE(raster_buffers_fit(display_raster_over(small, 262144, 1024, 1024)));
  EXPECT_FALSE(raster_buffers_fit(display_raster_over(small, p, 1024, 1024)));
}

TEST(DisplayDriver, BandsAreLimitedToTheRaster) {
  const int64_t p = 100 * 50;
  std::vector<int32_t> store(static_cast<std::size_t>(display_store_words(p)));
  display_raster d = display_raster_over(store, p, 100, 50);
  ASSERT_TRUE(raster_buffers_fit(d));
  clear_raster_buffers(d);
  // A long title spans the whole width; the caption band of 16 characters.
  reserve_display_bands(d, true, 80, 16, false, 0.0125f, 0.025f);
  EXPECT_EQ(d.depth[0 * 100 + 99], 32766);
  EXPECT_EQ(d.depth[2 * 100 + 20], 32766);   // caption band: columns 0 .. 21
  EXPECT_EQ(d.depth[2 * 100 + 22], 0);
  EXPECT_EQ(d.depth[10 * 100 + 0], 0);
  reserve_display_bands(d, false, 0, 0, true, 0.0125f, 0.025f);
  EXPECT_EQ(d.depth[49 * 100 + 29], 32766);  // legend: columns 0 .. 29
  EXPECT_EQ(d.depth[49 * 100 + 30], 0);
}

TEST(DisplayDriver, CaptionLengths) {
  const struct {
    int32_t item, selector, length;
  } cases[] = {{0, 0, 16}, {36, 0, 25}, {29, 0, 32}, {3, 1, 40}, {3, 2, 33}, {20, 0, 0}, {53, 0, 37}, {21, 0, 53}, {61, 0, 49}};
  for (const auto& c : cases) EXPECT_EQ(display_caption_length(c.item, c.selector), c.length) << c.item;
}

}  // namespace hf::graphics::display_driver_test
