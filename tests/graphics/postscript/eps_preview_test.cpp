// Preview bitmap, stroke font and TIFF pieces of the EPS picture files.
#include "graphics/postscript/eps_preview.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/postscript/tiff_preview.h"

namespace hf::graphics {
namespace {

// Checks the pieces of an EPS preview: segments and stroke text drawn into a small bitmap, the
// bitmap written as hex rows, and the TIFF and binary EPS headers. The drawing tests set up a
// bitmap, which also clears it, draw into it and count pixels through preview_pixel_is_drawn, so
// the count holds whether drawing writes 1 or 0. The header tests work on bytes and lengths alone.
int drawn_pixels(const preview_bitmap& b) {
  int n = 0;
  for (int r = 0; r < b.height; ++r)
    for (int c = 0; c < b.width; ++c) n += preview_pixel_is_drawn(b, c, r) ? 1 : 0;
  return n;
}

TEST(EpsPreview, RasterisesSegments) {
  preview_bitmap b;
  setup_preview_bitmap(b, 100, 1, 0.0125f, 0.025f);
  rasterise_preview_segment(b, 0.3f, 0.3f, 0.3f, 0.3f);
  EXPECT_EQ(drawn_pixels(b), 1);  // zero length: one pixel

  setup_preview_bitmap(b, 100, 1, 0.0125f, 0.025f);
  rasterise_preview_segment(b, 0, 0, 1, 1);
  EXPECT_EQ(drawn_pixels(b), 100);
  // Rows count from the top: the point (0, 0) lies in row 99 and (1, 1) in row 0.
  EXPECT_TRUE(preview_pixel_is_drawn(b, 0, 99));
  EXPECT_TRUE(preview_pixel_is_drawn(b, 99, 0));

  setup_preview_bitmap(b, 100, 0, 0.0125f, 0.025f);  // TIFF form: background 1, draws 0
  // Both ends lie outside the bitmap, yet the part inside must cover all 100 columns; v = 0.5
  // falls in row 50.
  rasterise_preview_segment(b, -1.0f, 0.5f, 2.0f, 0.5f);
  EXPECT_EQ(drawn_pixels(b), 100);
  for (int c = 0; c < 100; ++c) EXPECT_TRUE(preview_pixel_is_drawn(b, c, 50));
  setup_preview_bitmap(b, 100, 0, 0.0125f, 0.025f);
  rasterise_preview_segment(b, -2.0f, 0.5f, -1.0f, 0.7f);
  EXPECT_EQ(drawn_pixels(b), 0);
}

TEST(EpsPreview, RowsNeverLeaveTheBitmap) {
  // Nearly vertical lines along the edges round half a pixel past them: the
  // pixels outside are dropped and nothing else is written.
  preview_bitmap b;
  setup_preview_bitmap(b, 16, 1, 0.0125f, 0.025f);
  b.words[static_cast<std::size_t>(16 * b.words_per_row)] = 0;  // the word after the bitmap
  rasterise_preview_segment(b, 1.0f, 0.0f, 0.9999f, 1.0f);
  rasterise_preview_segment(b, 0.0f, 1.0f, 1e-5f, 0.0f);
  rasterise_preview_segment(b, 0.0f, 0.0f, 1.0f, 1e-5f);
  EXPECT_EQ(b.words[static_cast<std::size_t>(16 * b.words_per_row)], 0u);
  // The left, right and bottom lines share two corners, so they cover at most 16 + 16 + 16 - 2 =
  // 46 pixels; the bound leaves room for the dropped ones.
  EXPECT_GT(drawn_pixels(b), 30);
}

TEST(EpsPreview, HexRowsAndSizes) {
  preview_bitmap b;
  setup_preview_bitmap(b, 100, 1, 0.0125f, 0.025f);
  rasterise_preview_segment(b, 0, 1, 1, 1);  // the top row
  const std::string rows = preview_hex_rows(b);
  EXPECT_EQ(static_cast<int64_t>(rows.size()), preview_text_size(100, 100, 1));
  // 100 pixels take 13 bytes: 25 digits f and one padding digit 0. With the percent sign and the
  // newline a row has 28 characters.
  EXPECT_EQ(rows.substr(0, 28), "%ffffffffffffffffffffffff" "f0\n");
  EXPECT_EQ(rows.substr(28, 28), "%" + std::string(26, '0') + "\n");
  // The size is held between 16 and 512: 8 is raised and 1000 is cut.
  setup_preview_bitmap(b, 8, 1, 0.0125f, 0.025f);
  EXPECT_EQ(b.width, 16);
  setup_preview_bitmap(b, 1000, 1, 0.0125f, 0.025f);
  EXPECT_EQ(b.width, 512);
}

TEST(StrokeFont, GlyphTableAndAdvance) {
  const stroke_font_view f = stroke_font();
  ASSERT_EQ(f.starts.size(), 95u);
  EXPECT_EQ(f.starts[0], 1);
  EXPECT_EQ(f.starts[1], 10);  // "!" takes 3 2 3 3 17 3 6 3 11
  // Strictly rising starts mean that no glyph is without entries.
  for (std::size_t c = 1; c < f.starts.size(); ++c) EXPECT_LT(f.starts[c - 1], f.starts[c]) << c;
  preview_bitmap b;
  setup_preview_bitmap(b, 256, 1, 0.1f, 0.2f);
  draw_stroke_text(b, 0.1f, 0.5f, "A A");
  // Three characters, the space included, advance 8 units each.
  EXPECT_FLOAT_EQ(b.text_x, 0.1f + 24.0f * b.x_unit);
  EXPECT_GT(drawn_pixels(b), 0);
  const float before = b.text_x;
  draw_stroke_text(b, before, 0.5f, "\xC8");  // no glyph: one cell
  EXPECT_FLOAT_EQ(b.text_x, before + 8.0f * b.x_unit);
}

uint32_t read32(const std::string& s, std::size_t at, bool big) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    // The unsigned cast keeps a byte such as 0xE8 from being sign-extended. Bytes are taken from
    // the most significant down, so E8 03 00 00 with big false gives 0x3E8 = 1000.
    const auto byte = static_cast<uint8_t>(s[at + (big ? i : 3 - i)]);
    v = (v << 8) | byte;
  }
  return v;
}

tiff_texts texts(std::string_view date, std::string_view user, std::string_view host) {
  tiff_texts t;
  t.date = date;
  t.user = user;
  t.host = host;
  return t;
}

TEST(TiffPreview, LengthsAgreeWithTheHeader) {
  const tiff_texts full = texts("2026:12:13 09:05:03", "alice", "node");
  EXPECT_EQ(tiff_preview_length(256, 256, full), 10006);
  const struct {
    tiff_texts texts;
    int32_t width;
  } cases[] = {{full, 256}, {texts("", "al", "x"), 100}, {texts("", "", ""), 16}, {texts("", "abc", ""), 512}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const std::string h = tiff_preview_header(c.width, c.width, c.texts, preview_byte_order::msb_first);
    // Rows are padded to whole 32-bit words: width 100 gives 4 * (131 / 32) = 16 bytes.
    const int32_t padded = 4 * ((c.width + 31) / 32);
    EXPECT_EQ(static_cast<int32_t>(h.size()) + padded * c.width, tiff_preview_length(c.width, c.width, c.texts));
    EXPECT_EQ(h.substr(0, 2), "MM");
  }
  // Short names sit inside their entries: "al" is the value field of tag 315.
  const std::string h = tiff_preview_header(100, 100, texts("", "al", "x"), preview_byte_order::lsb_first);
  EXPECT_EQ(h.substr(0, 2), "II");
  // The entry count is a 16-bit number at offset 8, low byte first in this order; the 12-byte
  // entries follow from offset 10.
  const auto n = static_cast<std::size_t>(static_cast<uint8_t>(h[8]) | static_cast<uint8_t>(h[9]) << 8);
  EXPECT_EQ(n, 16u);
  bool found = false;
  for (std::size_t e = 0; e < n; ++e) {
    const std::size_t at = 10 + 12 * e;
    if ((static_cast<uint8_t>(h[at]) | static_cast<uint8_t>(h[at + 1]) << 8) == 315) {
      // The explicit length keeps the two zero bytes; without it the string would end at the
      // first.
      EXPECT_EQ(h.substr(at + 8, 4), std::string("al\0\0", 4));
      found = true;
    }
  }
  EXPECT_TRUE(found);
  // The TIFF part starts at 30, right after the header, and 30 + 970 = 1000 is where the
  // PostScript part starts.
  const std::string eps = eps_binary_header(1000, 200, 30, 970);
  ASSERT_EQ(eps.size(), 30u);
  EXPECT_EQ(eps.substr(0, 4), "\xC5\xD0\xD3\xC6");
  EXPECT_EQ(read32(eps, 4, false), 1000u);
  EXPECT_EQ(read32(eps, 24, false), 970u);
  EXPECT_EQ(eps.substr(28), "\xFF\xFF");
}

}  // namespace
}  // namespace hf::graphics
