/*
 * Checks how a colour given as integers or reals becomes a stored colour, a pen and brush, and
 * pixels, on a true-colour and on a 256-entry palette display. The fixture opens a display and a
 * small window and makes its record current, since the colour calls take no window argument and
 * work through that shared pointer. The cube tests are pure arithmetic and need no window. The
 * palette tests build a palette first, because a nonzero palette in the record changes a stored
 * colour from red, green and blue to a cube index.
 */
#include "platform/draw/colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/raster.h"
#include "platform/window/window_record.h"

namespace hf::platform::draw {
namespace {

using display::colour_value;

std::intptr_t plain_procedure(display::window_handle w, std::uint32_t m, std::uintptr_t wp,
                              std::intptr_t lp) {
  return display::def_window_proc(w, m, wp, lp);
}

// A shown 40 x 20 window as the current window record (slot 1), on a
// true-colour or a palette display.
class Colours : public ::testing::Test {
 protected:
  void SetUp() override { start(false); }

  // SetUp of each fixture calls this with its own display kind. The display must be open before
  // the window state is reset and the class registered, and the class must exist before the window
  // is created from it.
  void start(bool palette_display) {
    display::display_options options;
    options.palette_display = palette_display;
    ASSERT_TRUE(display::open_display(options));
    window::reset_window_state();
    display::window_class cls;
    cls.name = "colour test";
    cls.style = display::cs::own_dc;
    cls.procedure = plain_procedure;
    ASSERT_TRUE(display::register_window_class(cls));
    handle_ = display::create_window("colour test", "c", display::ws::popup | display::ws::visible,
                                     0, 0, 40, 20, 0, 0);
    ASSERT_NE(handle_, 0u);
    window::window_record& r = record();
    r.number = 1;
    r.handle = handle_;
    r.dc = display::get_dc(handle_);
    r.line_width = 1;
    // The colour calls find their window through this pointer; without it they would have nothing
    // to colour.
    window::windows().current = &r;
  }

  static window::window_record& record() { return window::windows().table[1]; }

  display::window_handle handle_ = 0;
};

TEST(ColourCube, IndexesOfTheThreeThreeTwoCube) {
  struct cube_case {
    int red, green, blue, index;
  };
  // The index is red level + 8 x green level + 64 x blue level, with levels 0-7 for red and green
  // and 0-3 for blue. Levels are rounded: 18 x 7 / 255 is 0.49 and gives 0, 19 gives 0.52 and so
  // 1; for blue, 42 x 3 / 255 is 0.49 and 43 gives 0.51.
  constexpr cube_case cases[] = {
      {255, 0, 0, 7},
      {0, 255, 0, 56},
      {0, 0, 255, 192},
      {255, 255, 255, 255},
      {0, 0, 0, 0},
      {128, 128, 128, 164},  // 4 + 8 x 4 + 64 x 2
      {18, 18, 42, 0},
      {19, 19, 43, 1 + 8 + 64},  // just below and at the first steps
      {300, -5, 999, 7 + 192},   // outside 0-255: clamped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.red) + " " + std::to_string(c.green) + " " +
                 std::to_string(c.blue));
    EXPECT_EQ(colour_cube_index(c.red, c.green, c.blue), c.index);
  }
}

TEST(ColourCube, GammaCorrectedLevels) {
  // The inputs are the evenly spaced cube levels, i x 255 / 7 for red and green and i x 85 for
  // blue. Correction brightens the middle levels, as 85 to 116, and leaves both ends fixed, so
  // black and white stay exact.
  constexpr int red_green[] = {0, 36, 73, 109, 146, 182, 219, 255};
  constexpr int red_green_corrected[] = {0, 63, 104, 139, 171, 200, 229, 255};
  constexpr int blue[] = {0, 85, 170, 255};
  constexpr int blue_corrected[] = {0, 116, 191, 255};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(gamma_corrected_level(red_green[i], palette_gamma), red_green_corrected[i]) << i;
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(gamma_corrected_level(blue[i], palette_gamma), blue_corrected[i]) << i;
}

TEST_F(Colours, SetColorRoundsAndSelectsPenBrushAndTextColour) {
  set_color({1.0f, 0.0f, 0.5f});
  // Half intensity is 0.5 x 255 = 127.5, which rounds up to 128; blue sits in the third byte,
  // hence the factor 65536.
  const colour_value expected = 255u + 65536u * 128u;
  EXPECT_EQ(record().colour, expected);
  EXPECT_NE(record().pen, 0u);
  EXPECT_NE(record().brush, 0u);
  // The pen draws in the new colour and the text colour was set to it.
  ASSERT_TRUE(display::move_to(record().dc, 0, 5));
  ASSERT_TRUE(display::line_to(record().dc, 10, 5));
  EXPECT_EQ(display::get_pixel(record().dc, 3, 5), expected);
  // Setting a text colour returns the previous one, which is how the colour in force is read here;
  // it also leaves the context's text colour at 0.
  EXPECT_EQ(display::set_text_color(record().dc, 0), expected);

  // Every call makes a new pen and brush; the ones replaced are deleted.
  const display::object_handle old_pen = record().pen;
  set_color_b({0.0f, 1.0f, 0.0f});
  EXPECT_NE(record().pen, old_pen);
  EXPECT_EQ(record().colour, 256u * 255u);
  set_color_c({0.0f, 0.0f, 1.0f});
  EXPECT_EQ(record().colour, 65536u * 255u);
}

TEST_F(Colours, RealComponentsOutsideTheRangeAreClamped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Too large gives 255, negative gives 0, and not-a-number also counts as 0, so only red remains.
  // The 1e30 case below needs the limit applied before the conversion to an integer, which C++
  // leaves undefined for values that do not fit.
  set_color({2.0f, -1.0f, nan});
  EXPECT_EQ(record().colour, 255u);
  set_color({1e30f, 0.0f, 0.0f});
  EXPECT_EQ(record().colour, 255u);
}

TEST_F(Colours, PenKeepsTheLineWidth) {
  // The width is put into the record before the colour call, because that call makes the new pen
  // from it. A pen of width 3 on row 10 covers rows 9 to 11, so row 14 stays black.
  record().line_width = 3;
  c3i({255, 255, 255});
  ASSERT_TRUE(display::move_to(record().dc, 2, 10));
  ASSERT_TRUE(display::line_to(record().dc, 30, 10));
  EXPECT_EQ(display::get_pixel(record().dc, 15, 9), 0xFFFFFFu);
  EXPECT_EQ(display::get_pixel(record().dc, 15, 11), 0xFFFFFFu);
  EXPECT_EQ(display::get_pixel(record().dc, 15, 14), 0u);
}

TEST_F(Colours, NoCurrentWindowOrNoContext) {
  window::windows().current = nullptr;
  c3i({1, 2, 3});  // nothing to colour
  // A record without a device context still remembers the colour, but no pen is made for it.
  window::window_record unopened;
  window::windows().current = &unopened;
  c3i({1, 2, 3});
  EXPECT_EQ(unopened.colour, 1u + 256u * 2u + 65536u * 3u);
  EXPECT_EQ(unopened.pen, 0u);
}

TEST_F(Colours, TrueColourDisplayNeedsNoPalette) {
  std::array<display::palette_entry, 256> entries{};
  EXPECT_EQ(create_palette(record().dc, palette_gamma, entries), 0u);
}

class PaletteColours : public Colours {
 protected:
  void SetUp() override { start(true); }
};

TEST_F(PaletteColours, PaletteIsTheCubeWithTheReservedColours) {
  std::array<display::palette_entry, 256> entries{};
  const display::object_handle palette = create_palette(record().dc, palette_gamma, entries);
  ASSERT_NE(palette, 0u);

  std::vector<colour_value> pens;
  ASSERT_TRUE(display::enumerate_pen_colours(record().dc, pens));
  // The first 20 pen colours are taken as the reserved ones, so the list must hold at least that
  // many before it is indexed.
  const int reserved = display::get_device_caps(record().dc, display::caps::num_reserved);
  ASSERT_EQ(reserved, 20);
  ASSERT_GE(pens.size(), 20u);

  auto value_of = [](const display::palette_entry& e) {
    return static_cast<colour_value>(e.red) | (static_cast<colour_value>(e.green) << 8) |
           (static_cast<colour_value>(e.blue) << 16);
  };
  // Undoes the index arithmetic: 164 has red 164 % 8 = 4, green 20 % 8 = 4 and blue 164 / 64 = 2,
  // giving the corrected colour (171, 171, 191).
  auto cube_entry = [](int i) {
    constexpr int rg[] = {0, 63, 104, 139, 171, 200, 229, 255};
    constexpr int b[] = {0, 116, 191, 255};
    return static_cast<colour_value>(rg[i % 8]) |
           (static_cast<colour_value>(rg[(i / 8) % 8]) << 8) |
           (static_cast<colour_value>(b[i / 64]) << 16);
  };

  // Black and white are cube colours: they keep entries 0 and 255, also when
  // a reserved colour nearest to white (cream) is listed before it.
  EXPECT_EQ(value_of(entries[0]), 0u);
  EXPECT_EQ(value_of(entries[255]), 0xFFFFFFu);

  // Every reserved colour is in the palette; each one that is not a cube
  // colour took exactly one entry, the rest are the cube's.
  int not_in_cube = 0;
  for (int k = 0; k < reserved; ++k) {
    SCOPED_TRACE(k);
    const colour_value c = pens[k];
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [&](const auto& e) { return value_of(e) == c; }));
    bool in_cube = false;
    for (int i = 0; i < 256; ++i) in_cube = in_cube || cube_entry(i) == c;
    if (!in_cube) ++not_in_cube;
  }
  // Counting changed entries catches two reserved colours landing on the same entry: one would
  // overwrite the other and the count would fall short.
  int changed = 0;
  for (int i = 0; i < 256; ++i) {
    if (value_of(entries[i]) != cube_entry(i)) ++changed;
    EXPECT_EQ(entries[i].flags, 0) << i;
  }
  EXPECT_EQ(changed, not_in_cube);
}

TEST_F(PaletteColours, ReservedColourReplacesTheNearestCubeEntry) {
  std::array<display::palette_entry, 256> entries{};
  ASSERT_NE(create_palette(record().dc, palette_gamma, entries), 0u);
  std::vector<colour_value> pens;
  ASSERT_TRUE(display::enumerate_pen_colours(record().dc, pens));
  // Dark red (128, 0, 0), which the display reserves, is nearest to the
  // cube's red level 3 (139): entry 3 gives way.
  ASSERT_NE(std::find(pens.begin(), pens.begin() + 20, 0x000080u), pens.begin() + 20);
  // Red 128 is 11 away from level 3 (139) but 24 away from level 2 (104), and green and blue match
  // at 0, so index 3 is the nearest.
  EXPECT_EQ(entries[3].red, 128);
  EXPECT_EQ(entries[3].green, 0);
  EXPECT_EQ(entries[3].blue, 0);
}

TEST_F(PaletteColours, ColoursOfAWindowWithAPaletteAreCubeIndexes) {
  std::array<display::palette_entry, 256> entries{};
  record().palette = create_palette(record().dc, palette_gamma, entries);
  ASSERT_NE(record().palette, 0u);
  c3i({128, 128, 128});
  // The high byte 1 marks the value as a palette index instead of a red, green and blue colour;
  // mid grey has cube index 164 and full red 7.
  EXPECT_EQ(record().colour, 0x01000000u + 164u);
  set_color({1.0f, 0.0f, 0.0f});
  EXPECT_EQ(record().colour, 0x01000000u + 7u);
}

}  // namespace
}  // namespace hf::platform::draw
