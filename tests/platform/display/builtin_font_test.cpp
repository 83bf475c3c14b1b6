// The built-in font: metrics by asked height, advance widths, glyph placement
// at the top or the baseline, bold, the opaque background, and text used as a
// clip path for exclusive-or text.
#include "gdi_fixture.h"

namespace hf::platform::display {
namespace {

using testing::canvas;
using testing::picture;
using testing::red;
using testing::white;

class BuiltinFont : public testing::gdi_fixture {
 protected:
  // Selects a font of the given logical height into dc.
  static void use_font(dc_handle dc, int height, int weight = 400) {
    logical_font f;
    f.height = height;
    f.weight = weight;
    f.face_name = "Courier New";
    delete_object(select_object(dc, create_font(f)));
  }
};

struct metrics_case {
  int logical_height;
  int height, ascent, descent, internal_leading, width;
};

TEST_F(BuiltinFont, MetricsFollowTheCellHeight) {
  const metrics_case cases[] = {
      {-13, 13, 10, 3, 2, 8},      {13, 13, 10, 3, 2, 8},
      {0, 13, 10, 3, 2, 8},        {-16, 16, 12, 4, 2, 10},
      {10, 10, 8, 2, 1, 6},        {1, 1, 0, 1, 0, 1},
      {-100, 100, 75, 25, 16, 60}, {-100000, 4096, 3072, 1024, 682, 2458},  // held at 4096
  };
  canvas cv(4, 4);
  for (const metrics_case& c : cases) {
    SCOPED_TRACE(c.logical_height);
    use_font(cv.dc, c.logical_height);
    text_metrics m;
    ASSERT_TRUE(get_text_metrics(cv.dc, m));
    EXPECT_EQ(m.height, c.height);
    EXPECT_EQ(m.ascent, c.ascent);
    EXPECT_EQ(m.descent, c.descent);
    EXPECT_EQ(m.internal_leading, c.internal_leading);
    EXPECT_EQ(m.average_char_width, c.width);
    EXPECT_EQ(m.max_char_width, c.width);
    std::vector<int> widths(256, -1);
    ASSERT_TRUE(get_char_width32(cv.dc, 0, 255, widths.data()));
    EXPECT_EQ(widths[0], c.width);
    EXPECT_EQ(widths[255], c.width);
    ASSERT_TRUE(get_char_width(cv.dc, 65, 65, widths.data()));
    EXPECT_EQ(widths[0], c.width);
    EXPECT_TRUE(text_out(cv.dc, -3, -3, "Wide", 4));  // huge glyphs stay inside the raster
  }
  // A fresh context has the 13-pixel font.
  canvas fresh(1, 1);
  text_metrics m;
  ASSERT_TRUE(get_text_metrics(fresh.dc, m));
  EXPECT_EQ(m.height, 13);
  int widths[2];
  EXPECT_FALSE(get_char_width32(fresh.dc, 5, 4, widths));
  EXPECT_FALSE(get_char_width32(fresh.dc, 0, 1, nullptr));
}

// At a cell of 10 pixels the glyphs show at their base size: row 0 is the
// leading, rows 1-7 above the baseline, 8-9 below it.
TEST_F(BuiltinFont, GlyphsSitAtTheTopOrOnTheBaseline) {
  canvas top(13, 11);
  use_font(top.dc, 10);
  set_bk_mode(top.dc, bk::transparent);
  set_text_color(top.dc, white);
  ASSERT_TRUE(text_out(top.dc, 1, 0, "Ag", 2));

  canvas base(13, 11);
  use_font(base.dc, 10);
  set_bk_mode(base.dc, bk::transparent);
  set_text_color(base.dc, white);
  EXPECT_EQ(set_text_align(base.dc, ta::baseline), ta::top);
  ASSERT_TRUE(text_out(base.dc, 1, 8, "Ag", 2));  // row 8: the first row below the baseline

  const picture expected = {".............", "..###........", ".#...#.......", ".#...#..####.",
                            ".#####.#...#.", ".#...#.#...#.", ".#...#.#...#.", ".#...#..####.",
                            "...........#.", "........###..", "............."};
  EXPECT_EQ(top.text(), expected);
  EXPECT_EQ(base.text(), expected);
}

TEST_F(BuiltinFont, ScaledBoldAndOpaqueText) {
  // 13 pixels: the underscore fills the first row below the baseline, seven
  // of the eight columns of its cell.
  canvas scaled(10, 16);
  set_bk_mode(scaled.dc, bk::transparent);
  set_text_color(scaled.dc, white);
  set_text_align(scaled.dc, ta::baseline);
  text_out(scaled.dc, 0, 12, "_", 1);
  picture underscore(16, "..........");
  underscore[12] = "#######...";
  EXPECT_EQ(scaled.text(), underscore);

  // Bold repeats the glyph one pixel to the right.
  canvas bold(7, 9);
  use_font(bold.dc, 10, 700);
  set_bk_mode(bold.dc, bk::transparent);
  set_text_color(bold.dc, white);
  text_out(bold.dc, 0, -1, "I", 1);
  EXPECT_EQ(bold.text(), (picture{".####..", "..##...", "..##...", "..##...", "..##...", "..##...",
                                  ".####..", ".......", "......."}));

  // Opaque: the cells go black first, under text in its colour.
  canvas opaque(8, 11, 0xFFFFFF);
  use_font(opaque.dc, 10);
  set_text_color(opaque.dc, red);
  text_out(opaque.dc, 1, 0, "-", 1);
  EXPECT_EQ(opaque.text(),
            (picture{"#......#", "#......#", "#......#", "#......#", "#rrrrr.#", "#......#",
                     "#......#", "#......#", "#......#", "#......#", "########"}));
  EXPECT_TRUE(text_out(opaque.dc, 0, 0, "x", 0));  // nothing to draw
  EXPECT_FALSE(text_out(opaque.dc, 0, 0, nullptr, 3));
}

// Exclusive-or text as the drawing layer does it: the text becomes the clip
// path and a wide line across the window inverts what lies inside.
void xor_text_through_clip(dc_handle dc, int width, int height, const char* text) {
  set_rop2(dc, r2::nop);
  ASSERT_TRUE(begin_path(dc));
  ASSERT_TRUE(text_out(dc, 2, 12, text, 3));
  ASSERT_TRUE(end_path(dc));
  ASSERT_TRUE(select_clip_path(dc, rgn_and));
  set_rop2(dc, r2::xor_pen);
  const object_handle wide = create_pen(ps::solid, height, 0x00FFFF);
  const object_handle previous = select_object(dc, wide);
  move_to(dc, 0, height / 2);
  line_to(dc, width, height / 2);
  select_object(dc, previous);
  delete_object(wide);
  ASSERT_TRUE(remove_clip(dc));
}

TEST_F(BuiltinFont, TextPathClipsExclusiveOrToTheGlyphs) {
  auto pattern = [](raster& image) {
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x)
        image.set_pixel(x, y, static_cast<std::uint32_t>(x * 40503 + y * 911) & 0xFFFFFF);
    }
  };
  canvas cv(30, 16);
  pattern(*cv.image);
  const raster before = *cv.image;
  set_text_align(cv.dc, ta::baseline);
  set_bk_mode(cv.dc, bk::transparent);

  // Inside a path nothing is drawn; a clip needs a closed path.
  EXPECT_FALSE(end_path(cv.dc));
  EXPECT_FALSE(select_clip_path(cv.dc, rgn_and));
  ASSERT_TRUE(begin_path(cv.dc));
  text_out(cv.dc, 2, 12, "Hi!", 3);
  EXPECT_TRUE(*cv.image == before);
  ASSERT_TRUE(end_path(cv.dc));
  EXPECT_FALSE(select_clip_path(cv.dc, 2));

  xor_text_through_clip(cv.dc, 30, 16, "Hi!");
  canvas expected(30, 16);
  pattern(*expected.image);
  set_text_align(expected.dc, ta::baseline);
  set_bk_mode(expected.dc, bk::transparent);
  set_rop2(expected.dc, r2::xor_pen);
  set_text_color(expected.dc, 0x00FFFF);
  text_out(expected.dc, 2, 12, "Hi!", 3);
  EXPECT_TRUE(*cv.image == *expected.image);
  EXPECT_FALSE(*cv.image == before);

  xor_text_through_clip(cv.dc, 30, 16, "Hi!");
  EXPECT_TRUE(*cv.image == before);

  // With the clip removed, drawing reaches the rest again.
  set_rop2(cv.dc, r2::copy_pen);
  select_object(cv.dc, get_stock_object(stock::white_pen));
  move_to(cv.dc, 0, 0);
  line_to(cv.dc, 3, 0);
  EXPECT_EQ(cv.image->pixel(1, 0), 0xFFFFFFu);
}

TEST_F(BuiltinFont, CoreTextDrawsOnTheBaseline) {
  raster image(20, 16);
  internal::draw_builtin_text(image, 2, 12, "__", 0x123456, 13);
  EXPECT_EQ(image.pixel(2, 12), 0x123456u);
  EXPECT_EQ(image.pixel(16, 12), 0x123456u);  // second cell starts at 10
  EXPECT_EQ(image.pixel(17, 12), 0u);
  EXPECT_EQ(image.pixel(2, 11), 0u);
  EXPECT_TRUE(image.dirty);
  EXPECT_EQ(internal::builtin_text_width("__", 13), 16);
  EXPECT_EQ(internal::builtin_text_width("", 13), 0);
  internal::draw_builtin_text(image, -100, 5000, "off", 0xFFFFFF, 13);  // nothing, no fault
}

}  // namespace
}  // namespace hf::platform::display
