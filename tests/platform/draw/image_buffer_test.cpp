// The off-screen image: its formats, clearing, pixel packing, the colour
// description, and the banded transfer checked through the window's pixels.
#include "platform/draw/image_buffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/raster.h"
#include "platform/window/window_record.h"
#include "test_window.h"

namespace hf::platform::draw {
namespace {

namespace d = display;

// Prefilled into outputs so that a word the code leaves alone can be told from one it writes; it
// differs from the values expected of written words.
constexpr std::int32_t untouched = 0x5A5A5A5A;

std::int32_t word(std::uint32_t bits) { return static_cast<std::int32_t>(bits); }

class ImageBuffer : public ::testing::Test {
 protected:
  void TearDown() override {
    reset_image_state();
    window::reset_window_state();
    d::close_display();
  }

  // A current window with the bottom-left mapping; on a palette display it
  // gets a palette whose entry i is (i, 255 - i, i / 2).
  window::window_record& make_window(int width, int height, bool palette) {
    d::display_options options;
    options.palette_display = palette;
    EXPECT_TRUE(d::open_display(options));
    reset_image_state();
    window::reset_window_state();
    window::window_record& rec = test_support::make_mapped_window("hf_image_test", width, height);
    if (palette) {
      for (int i = 0; i < 256; ++i) {
        rec.palette_entries[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i),
                                                            static_cast<std::uint8_t>(255 - i),
                                                            static_cast<std::uint8_t>(i / 2), 0};
      }
      // The palette must be selected into the context before realize_palette can map it there.
      // Entry 10, for instance, is (10, 245, 5).
      rec.palette = d::create_palette(rec.palette_entries.data(), 256);
      EXPECT_NE(rec.palette, 0u);
      d::select_palette(rec.dc, rec.palette, false);
      d::realize_palette(rec.dc);
    }
    window::windows().current = &rec;
    return rec;
  }

  // set_image_mode and set_image_size take references and may write an answer back, so these
  // helpers hold copies and accept literals. A failed ASSERT here leaves this helper and not the
  // calling test.
  static void choose_mode(std::int32_t mode) {
    set_image_mode(mode);
    ASSERT_EQ(setup_image(), 1);
  }
  static void choose_size(std::int32_t width, std::int32_t height) {
    set_image_size(width, height);
  }
};

TEST_F(ImageBuffer, ScreenImageFollowsTheCurrentWindow) {
  struct geometry_case {
    bool palette;
    int depth, row_pixels, words;
    std::array<std::int32_t, 4> masks;
  };
  // Rows of 8-bit pixels are padded to whole 4-byte words: 101 pixels become 104, or 26 words, and
  // 3 rows make 78. At 32 bits a pixel is a word, so no padding arises and a single mask of all
  // ones is written.
  const geometry_case cases[] = {
      {true, 8, 104, 26 * 3, {0xFF, 0xFF00, 0xFF0000, word(0xFF000000u)}},
      {false, 32, 101, 101 * 3, {-1, untouched, untouched, untouched}},
  };
  for (const geometry_case& c : cases) {
    SCOPED_TRACE(c.palette ? "palette display" : "true colour");
    make_window(101, 3, c.palette);
    choose_mode(0);
    EXPECT_EQ(get_image_depth(), c.depth);
    EXPECT_EQ(get_image_row_pixels(), c.row_pixels);
    EXPECT_EQ(get_image_height(), 3);
    EXPECT_EQ(get_image_words(), c.words);
    float xmax = 0, ymax = 0;
    std::int32_t x0 = 7, y0 = 7;
    get_image_extent(xmax, ymax, x0, y0);
    EXPECT_EQ(xmax, 100.0f);
    EXPECT_EQ(ymax, 2.0f);
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(y0, 0);
    std::array<std::int32_t, 4> masks;
    masks.fill(untouched);
    get_image_masks(masks);
    EXPECT_EQ(masks, c.masks);
  }
  window::windows().current = nullptr;
  EXPECT_EQ(setup_image(), 0);
}

TEST_F(ImageBuffer, ModeAndSizeSettingsAndQueries) {
  make_window(10, 10, false);
  choose_size(300, 200);
  std::int32_t w = -1, h = -1;
  // Negative values in both arguments turn the call into a query that overwrites them.
  set_image_size(w, h);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);
  // The pair is refused as a whole: the valid 40 does not replace the height 200.
  choose_size(-5, 40);  // refused
  w = h = -1;
  set_image_size(w, h);
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 200);

  std::int32_t mode = 1;
  set_image_mode(mode);
  mode = 5;
  set_image_mode(mode);
  EXPECT_EQ(mode, 5) << "an unknown mode is not answered";
  mode = image_mode_query;
  set_image_mode(mode);
  EXPECT_EQ(mode, 1);

  struct set_size_case {
    std::int32_t mode;
    int depth, words;
  };
  // File images take the chosen 300 by 200, not the 10 by 10 of the window. Mode 1 packs four
  // pixels into a word, giving 15000 words, and mode 2 uses one word a pixel, giving 60000.
  for (const set_size_case c :
       {set_size_case{1, 8, 300 * 200 / 4}, set_size_case{2, 32, 300 * 200}}) {
    SCOPED_TRACE(c.mode);
    choose_mode(c.mode);
    EXPECT_EQ(get_image_depth(), c.depth);
    EXPECT_EQ(get_image_row_pixels(), 300);
    EXPECT_EQ(get_image_height(), 200);
    EXPECT_EQ(get_image_words(), c.words);
    float xmax = 0, ymax = 0;
    std::int32_t x0 = 0, y0 = 0;
    get_image_extent(xmax, ymax, x0, y0);
    EXPECT_EQ(xmax, 299.0f);
    EXPECT_EQ(ymax, 199.0f);
  }
}

TEST_F(ImageBuffer, ClearFillsTheImageWordsOnly) {
  make_window(8, 2, false);
  choose_size(8, 2);
  struct clear_case {
    std::int32_t mode;
    int words;
    std::int32_t fill;
  };
  // File images are cleared to ones and the screen image to zero. With 8 by 2 pixels, mode 1 needs
  // 16 / 4 = 4 words and the others 16.
  const clear_case cases[] = {{1, 4, -1}, {2, 16, -1}, {0, 16, 0}};
  for (const clear_case& c : cases) {
    SCOPED_TRACE(c.mode);
    choose_mode(c.mode);
    std::vector<std::int32_t> buffer(20, untouched);
    clear_image(buffer);
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(buffer[static_cast<std::size_t>(i)], i < c.words ? c.fill : untouched) << i;
    std::vector<std::int32_t> short_buffer(3, untouched);
    clear_image(short_buffer);
    EXPECT_EQ(short_buffer, std::vector<std::int32_t>(3, c.fill));
  }
}

TEST_F(ImageBuffer, PackPixelGivesTheValueInEachLane) {
  struct pack_case {
    const char* name;
    bool palette;
    std::int32_t mode;
    int r, g, b;
    std::array<std::int32_t, 5> out;
  };
  // An 8-bit value is given once per byte lane, ready to be combined with the masks, and the fifth
  // word checks that no more than four are written. 32-bit values fill one word, with red in the
  // low byte for the colour image (0x030201) and in the third byte for the screen (0x010203).
  // Palette index 164 splits as 4 + 4 * 8 + 2 * 64: 128 rounds to level 4 of 0..7 in red and green
  // and to level 2 of 0..3 in blue.
  const pack_case cases[] = {
      {"grey white",
       false,
       1,
       255,
       255,
       255,
       {0xFF, 0xFF00, 0xFF0000, word(0xFF000000u), untouched}},
      {"grey of red", false, 1, 255, 0, 0, {77, 77 << 8, 77 << 16, 77 << 24, untouched}},
      {"colour image red", false, 2, 255, 0, 0, {255, untouched, untouched, untouched, untouched}},
      {"colour image blue last",
       false,
       2,
       1,
       2,
       3,
       {0x030201, untouched, untouched, untouched, untouched}},
      {"screen true colour",
       false,
       0,
       1,
       2,
       3,
       {0x010203, untouched, untouched, untouched, untouched}},
      {"screen palette red", true, 0, 255, 0, 0, {7, 7 << 8, 7 << 16, 7 << 24, untouched}},
      {"screen palette grey",
       true,
       0,
       128,
       128,
       128,
       {164, 164 << 8, 164 << 16, word(164u << 24), untouched}},
  };
  for (const pack_case& c : cases) {
    SCOPED_TRACE(c.name);
    make_window(4, 4, c.palette);
    choose_mode(c.mode);
    std::array<std::int32_t, 5> out;
    out.fill(untouched);
    pack_pixel(c.r, c.g, c.b, out);
    EXPECT_EQ(out, c.out);
  }
}

// The image is shown with its bottom row at the bottom of the window.
std::uint32_t window_pixel(const window::window_record& rec, int x, int row_from_bottom) {
  // Raster rows count from the top, so with height 131 row 0 from the bottom is raster row 130.
  return d::window_raster(rec.handle)->pixel(x, rec.height - 1 - row_from_bottom);
}

TEST_F(ImageBuffer, ShowTransfersTrueColourInBandsFromTheBottom) {
  const int width = 1000, height = 131;  // bands of 65 rows: 65, 65 and 1
  window::window_record& rec = make_window(width, height, false);
  ASSERT_EQ(rec.width, width);
  choose_mode(0);
  std::vector<std::int32_t> image(static_cast<std::size_t>(get_image_words()));
  // The row and the low byte of x tell neighbouring pixels apart, and the constant 0x40 keeps the
  // value nonzero even at the origin, so a pixel left at 0 cannot pass for a drawn one.
  const auto value = [](int x, int row) {
    return static_cast<std::uint32_t>(row << 16 | (x & 0xFF) << 8 | 0x40);
  };
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x)
      image[static_cast<std::size_t>(row * width + x)] = word(value(x, row));
  }
  show_image(image);
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(window_pixel(rec, x, row), value(x, row)) << x << "," << row;
  }

  // A buffer of 100 rows holds the first band whole but not the second.
  make_window(width, height, false);
  window::window_record& again = window::windows().table[1];
  choose_mode(0);
  // Rows 65 to 99 are in the buffer, yet stay 0 in the window: the second band needs rows up to
  // 129, and a band is drawn whole or not at all.
  show_image(std::span<const std::int32_t>(image.data(), static_cast<std::size_t>(100 * width)));
  for (int row = 0; row < height; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(window_pixel(again, 7, row), row < 65 ? value(7, row) : 0u);
  }
}

TEST_F(ImageBuffer, ShowOnAPaletteDisplayUsesTheWindowsPalette) {
  window::window_record& rec = make_window(5, 3, true);
  choose_mode(0);
  ASSERT_EQ(get_image_words(), 6);  // rows of 8 bytes
  std::vector<std::int32_t> image(6, 0);
  auto* bytes = reinterpret_cast<unsigned char*>(image.data());
  for (int row = 0; row < 3; ++row) {
    // Indices run from 1 to 85 without repeats, so a shifted row or column would change a colour.
    // The stride is 8, leaving 3 padding bytes at 0.
    for (int x = 0; x < 5; ++x) bytes[row * 8 + x] = static_cast<unsigned char>(40 * row + x + 1);
  }
  show_image(image);
  for (int row = 0; row < 3; ++row) {
    for (int x = 0; x < 5; ++x) {
      SCOPED_TRACE(::testing::Message() << x << "," << row);
      const auto i = static_cast<std::uint32_t>(40 * row + x + 1);
      // Index 85 at the top right, for example, must show as red 85, green 170, blue 42.
      EXPECT_EQ(window_pixel(rec, x, row), i << 16 | (255 - i) << 8 | i / 2);
    }
  }
}

TEST_F(ImageBuffer, ShowDrawsNothingForFileImages) {
  window::window_record& rec = make_window(4, 4, false);
  const d::raster before = *d::window_raster(rec.handle);
  choose_size(4, 4);
  // Sixteen words are enough for both modes, so a short buffer is not the reason that nothing is
  // drawn.
  std::vector<std::int32_t> image(16, -1);
  for (std::int32_t mode : {1, 2}) {
    choose_mode(mode);
    show_image(image);
    EXPECT_EQ(*d::window_raster(rec.handle), before) << mode;
  }
}

struct colour_description {
  std::int32_t levels[3], steps[3], shifts[3];
  std::array<std::int32_t, 256> table, red_map, green_map, blue_map;
  int result;
};

colour_description describe() {
  colour_description c;
  c.table.fill(untouched);
  c.red_map.fill(untouched);
  c.green_map.fill(untouched);
  c.blue_map.fill(untouched);
  c.result = describe_image_colors(c.levels[0], c.levels[1], c.levels[2], c.steps[0], c.steps[1],
                                   c.steps[2], c.shifts[0], c.shifts[1], c.shifts[2], c.table,
                                   c.red_map, c.green_map, c.blue_map);
  return c;
}

TEST_F(ImageBuffer, TrueColourDescription) {
  make_window(4, 4, false);
  const colour_description c = describe();
  EXPECT_EQ(c.result, 33'554'432);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(c.levels[k], 256);
  // Each step is 1 moved left by the matching shift, so the three maps add up to a pixel: levels
  // 255, 3 and 200 give 0xFF03C8. No table is needed for that, and table[0] stays untouched.
  EXPECT_EQ(c.steps[0], 65536);
  EXPECT_EQ(c.steps[1], 256);
  EXPECT_EQ(c.steps[2], 1);
  EXPECT_EQ(c.shifts[0], 16);
  EXPECT_EQ(c.shifts[1], 8);
  EXPECT_EQ(c.shifts[2], 0);
  EXPECT_EQ(c.red_map[255], 255 << 16);
  EXPECT_EQ(c.green_map[3], 3 << 8);
  EXPECT_EQ(c.blue_map[200], 200);
  EXPECT_EQ(c.table[0], untouched);
}

// The description of a palette display must agree with the palette index of
// pack_pixel: the combined level contributions pick the index of that colour.
TEST_F(ImageBuffer, PaletteDescriptionAgreesWithPackedPixels) {
  make_window(4, 4, true);
  choose_mode(0);
  const colour_description c = describe();
  EXPECT_EQ(c.result, 256);
  EXPECT_EQ(c.levels[0], 8);
  EXPECT_EQ(c.levels[1], 8);
  EXPECT_EQ(c.levels[2], 4);
  EXPECT_EQ(c.red_map[8], untouched);
  EXPECT_EQ(c.blue_map[4], untouched);
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      for (int k = 0; k < 4; ++k) {
        const int v = c.red_map[static_cast<std::size_t>(i)] +
                      c.green_map[static_cast<std::size_t>(j)] +
                      c.blue_map[static_cast<std::size_t>(k)];
        // The sum indexes table below, so its range is checked with a fatal assertion first.
        ASSERT_TRUE(v >= 0 && v < 256);
        EXPECT_EQ(c.red_map[static_cast<std::size_t>(i)], i * c.steps[0]);
        std::array<std::int32_t, 4> lanes{};
        // Levels are turned back into 0..255: adding 3 before dividing by 7 rounds to nearest, so
        // level 4 gives 1023 / 7 = 146, and the four blue levels lie exactly 85 apart.
        pack_pixel((i * 255 + 3) / 7, (j * 255 + 3) / 7, k * 85, lanes);
        // Or-ing the lanes repeats the index in four bytes, 164 becoming 0xA4A4A4A4, and table
        // must hold this same word, not the bare index.
        const auto packed = static_cast<std::uint32_t>(lanes[0] | lanes[1] | lanes[2] | lanes[3]);
        ASSERT_EQ(static_cast<std::uint32_t>(c.table[static_cast<std::size_t>(v)]), packed)
            << i << " " << j << " " << k;
      }
    }
  }
}

}  // namespace
}  // namespace hf::platform::draw
