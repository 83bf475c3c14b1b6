// The raster, its text pictures, and PNG files written and read back.
#include "platform/display/raster.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace hf::platform::display {
namespace {

TEST(Raster, TextPicturesRoundTripThroughTheLegend) {
  const std::vector<std::pair<char, std::uint32_t>> legend = {{'r', 0xFF0000}, {'g', 0x00FF00}};
  const raster image = raster_from_text({"r.#", "g", "#gr"}, legend);
  ASSERT_EQ(image.width(), 3);
  ASSERT_EQ(image.height(), 3);
  EXPECT_EQ(image.pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(image.pixel(2, 0), 0xFFFFFFu);  // "#" white by default
  EXPECT_EQ(image.pixel(2, 1), 0u);         // short rows filled with black
  EXPECT_EQ(raster_to_text(image, legend), (std::vector<std::string>{"r.#", "g..", "#gr"}));

  // A legend may give "#" another colour; colours it lacks show as "?".
  const raster grey = raster_from_text({"#."}, {{'#', 0x808080}});
  EXPECT_EQ(grey.pixel(0, 0), 0x808080u);
  EXPECT_EQ(raster_to_text(image, {{'#', 0x808080}}),
            (std::vector<std::string>{"?.?", "?..", "???"}));
}

TEST(Raster, ResizeKeepsTheTopLeftAndIgnoresOutOfRangeAccess) {
  raster image = raster_from_text({"#.", ".#"}, {});
  image.resize(3, 1, 0x123456);
  EXPECT_EQ(raster_to_text(image, {{'x', 0x123456}}), (std::vector<std::string>{"#.x"}));
  image.set_pixel(-1, 0, 0xFFFFFF);
  image.set_pixel(3, 0, 0xFFFFFF);
  EXPECT_EQ(image.pixel(5, 5), 0u);
  EXPECT_EQ(raster_to_text(image, {{'x', 0x123456}}), (std::vector<std::string>{"#.x"}));

  raster negative(-4, 2);
  EXPECT_EQ(negative.width(), 0);
  EXPECT_TRUE(negative.pixels().empty());

  raster dirty_copy = image;
  dirty_copy.dirty = true;
  EXPECT_TRUE(dirty_copy == image);  // the flag is not part of the picture
  dirty_copy.set_pixel(0, 0, 1);
  EXPECT_FALSE(dirty_copy == image);
}

// Rows moved by reading each pixel from its old place: what scroll_rows
// must give whether it moves the block or turns the row ring.
raster scrolled_by_pixels(const raster& image, int left, int right, int top, int bottom, int d) {
  raster out = image;
  for (int y = d > 0 ? top + d : top; y <= (d < 0 ? bottom + d : bottom); ++y)
    for (int x = left; x <= right; ++x) out.set_pixel(x, y, image.pixel(x, y - d));
  return out;
}

// Compared by pixel(), which leaves a turned ring as it is.
bool same_pixels(const raster& a, const raster& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

TEST(Raster, ScrolledRowsMatchAMoveOfEachPixel) {
  raster image(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) image.set_pixel(x, y, static_cast<std::uint32_t>(y * 64 + x + 1));
  struct scroll_case {
    int left, right, top, bottom, d;
  };
  // Nearly the whole raster (the ring turns), a narrow block (rows move),
  // up and down, full width, and one scroll after another on the turned ring.
  const scroll_case cases[] = {{1, 38, 1, 28, -2}, {0, 39, 0, 29, -1}, {1, 39, 0, 28, 3},  {3, 4, 2, 9, -3},
                               {0, 39, 12, 14, 1}, {1, 38, 1, 28, -5}, {0, 38, 0, 29, 29}, {2, 39, 1, 29, -27}};
  for (const scroll_case& c : cases) {
    const raster expected = scrolled_by_pixels(image, c.left, c.right, c.top, c.bottom, c.d);
    image.scroll_rows(c.left, c.right, c.top, c.bottom, c.d);
    ASSERT_TRUE(same_pixels(image, expected)) << c.left << " " << c.right << " " << c.top << " " << c.bottom << " " << c.d;
  }
  // Pixels written after a turn land where they are read, in the ring and in
  // the ordered store; a resize keeps the top-left corner.
  image.scroll_rows(0, 39, 0, 29, -4);
  image.set_pixel(2, 29, 0xABCDEF);
  EXPECT_EQ(image.row(29)[2], 0xABCDEFu);
  EXPECT_EQ(image.pixels()[29 * 40 + 2], 0xABCDEFu);
  image.scroll_rows(0, 39, 0, 29, -4);
  const raster turned = image;
  image.resize(25, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 25; ++x) ASSERT_EQ(image.pixel(x, y), turned.pixel(x, y)) << x << " " << y;
}

class Png : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("hf_png_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string path(const char* name) const { return (folder_ / name).string(); }

  std::filesystem::path folder_;
};

TEST_F(Png, WrittenFilesReadBackExactly) {
  // Small, and large enough to need several stored blocks (over 64 KiB).
  for (const auto& [w, h] : {std::pair{3, 2}, std::pair{200, 120}}) {
    SCOPED_TRACE(w);
    raster image(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        image.set_pixel(x, y,
                        static_cast<std::uint32_t>((x * 37 + y * 1009) * 2654435761u) & 0xFFFFFF);
      }
    }
    ASSERT_TRUE(write_png(image, path("round.png")));
    raster back;
    ASSERT_TRUE(read_png(path("round.png"), back));
    EXPECT_TRUE(back == image);
  }
}

// A 6 x 5 RGBA file compressed with dynamic Huffman codes, its rows using the
// five filters in turn; pixel (x, y) is (40x + 7y, 50y + 3x, 11xy + 5) mod 256.
constexpr unsigned char compressed_png[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x05, 0x08, 0x06, 0x00, 0x00, 0x00, 0x66, 0x58, 0x9d,
    0xe6, 0x00, 0x00, 0x00, 0x70, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x35, 0xcb, 0xb1, 0x0d, 0xc2,
    0x40, 0x0c, 0x46, 0x61, 0x07, 0x63, 0x2c, 0x94, 0x08, 0xba, 0xd3, 0x49, 0x47, 0x73, 0x15, 0x29,
    0xae, 0x72, 0x93, 0x35, 0x18, 0x82, 0x21, 0xe8, 0x1c, 0x6f, 0xc2, 0x38, 0x6c, 0xe5, 0xfc, 0x0d,
    0xc5, 0x93, 0xbe, 0xe6, 0x11, 0x91, 0xec, 0x2b, 0x4b, 0xbe, 0x2e, 0x92, 0x9f, 0xab, 0xec, 0xdf,
    0x45, 0xf2, 0x77, 0x97, 0x9c, 0xd4, 0x24, 0x57, 0x9e, 0x09, 0x05, 0xf2, 0xbf, 0x4f, 0x6a, 0x44,
    0x6a, 0x73, 0xa8, 0x15, 0x57, 0xeb, 0xf0, 0x80, 0x37, 0xe7, 0xdb, 0x9b, 0xa7, 0xda, 0x8a, 0xd7,
    0xf6, 0xa0, 0xda, 0x7a, 0xd4, 0xf6, 0x84, 0x07, 0x9d, 0x71, 0xb8, 0x62, 0x57, 0x2e, 0xa1, 0xdc,
    0xe1, 0x01, 0x8f, 0x38, 0x00, 0x2d, 0xf5, 0x16, 0x10, 0xa0, 0xcc, 0x2b, 0xb8, 0x00, 0x00, 0x00,
    0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

void write_bytes(const std::string& file, const unsigned char* data, std::size_t size) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

TEST_F(Png, ReadsCompressedRgbaWithEveryFilter) {
  write_bytes(path("z.png"), compressed_png, sizeof compressed_png);
  raster image;
  ASSERT_TRUE(read_png(path("z.png"), image));
  ASSERT_EQ(image.width(), 6);
  ASSERT_EQ(image.height(), 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      const std::uint32_t expected = (static_cast<std::uint32_t>((x * 40 + y * 7) & 255) << 16) |
                                     (static_cast<std::uint32_t>((y * 50 + x * 3) & 255) << 8) |
                                     static_cast<std::uint32_t>((x * y * 11 + 5) & 255);
      EXPECT_EQ(image.pixel(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(Png, RefusesDamagedMissingAndUnwritableFiles) {
  raster untouched(1, 1, 0x010203);
  // A flipped bit in the compressed data breaks the chunk's CRC; a file cut
  // short loses its chunks.
  std::vector<unsigned char> damaged(std::begin(compressed_png), std::end(compressed_png));
  damaged[60] ^= 0x10;
  write_bytes(path("bad.png"), damaged.data(), damaged.size());
  write_bytes(path("short.png"), compressed_png, 50);
  for (const char* name : {"bad.png", "short.png", "missing.png"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(read_png(path(name), untouched));
    EXPECT_EQ(untouched.pixel(0, 0), 0x010203u);
  }
  EXPECT_FALSE(write_png(untouched, path("no/such/folder/x.png")));
  EXPECT_FALSE(write_png(raster{}, path("empty.png")));
}

}  // namespace
}  // namespace hf::platform::display
