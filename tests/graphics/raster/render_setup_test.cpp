// The set-up of the render state, the colours of item numbers, the palette
// dither and the lighting of vertex normals.
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/raster/render_lighting.h"
#include "graphics/raster/view_raster.h"
#include "platform/draw/image_buffer.h"

namespace hf::graphics::render_setup_test {

// A palette state (levels 8, 8, 4) with the window's 3-3-2 byte table.
render_state dithered_palette() {
  // Starts from the defaults and overrides only what the palette path reads. The lighting terms
  // are refitted last, once levels and colour model are in place.
  render_state rs = default_render_state();
  rs.image.levels = {8, 8, 4};
  rs.image.colour_model = 2;
  // Repeats byte v in all four lanes of the word, so v = 3 gives 0x03030303. Masking any entry
  // with 0xFF therefore gives back the palette index itself, which the dither test relies on.
  for (uint32_t v = 0; v < 256; ++v) rs.image.lit_pixel_values[v] = static_cast<int32_t>(v * 0x01010101u);
  init_dither_tables(rs, 0);
  refit_lighting_terms(rs);
  return rs;
}

TEST(RenderSetup, IndexToColourGivesTheFixedColours) {
  struct row {
    int32_t n, r, g, b;
  };
  for (const row& c : {row{0, 71, 2, 65}, row{1, 208, 59, 130}, row{-1, 149, 214, 37}}) {
    int32_t r = 0, g = 0, b = 0;
    index_to_colour(c.n, r, g, b);
    EXPECT_EQ(r, c.r) << c.n;
    EXPECT_EQ(g, c.g) << c.n;
    EXPECT_EQ(b, c.b) << c.n;
  }
  // Only lower bounds are checked for the extreme item number: the arithmetic may wrap, but no
  // component may drop below its floor or turn negative.
  int32_t r = 0, g = 0, b = 0;
  index_to_colour(INT32_MIN, r, g, b);  // wraps, yet stays a colour
  EXPECT_GE(r, 1);
  EXPECT_GE(g, 2);
  EXPECT_GE(b, 5);
}

TEST(RenderSetup, DitherRepeatsEveryThreeRowsAndColumnsInPackPixelOrder) {
  const render_state rs = dithered_palette();
  // Red 2.5 levels (22.5 ninths, rounded to 23): 5 of the 9 cells round up.
  int ups = 0;
  for (int32_t r = 0; r < 3; ++r) {
    for (int32_t c = 0; c < 3; ++c) {
      // Red 23 is 2 x 9 + 5, so a cell gives level 3 where its threshold is 5 or less and level 2
      // elsewhere. Green 9 is exactly one level with remainder 0, and blue is 0, so neither varies
      // from cell to cell.
      const int32_t v = lit_pixel_value(rs, 22.5f, 9.0f, 0.0f, r, c) & 0xFF;
      EXPECT_EQ(v, lit_pixel_value(rs, 22.5f, 9.0f, 0.0f, r + 3, c) & 0xFF);
      EXPECT_EQ(v, lit_pixel_value(rs, 22.5f, 9.0f, 0.0f, r, c + 6) & 0xFF);
      // Green level 1 sits at 8 lg, as pack_pixel's colour cube has it.
      EXPECT_EQ(v & ~7, 8);
      // With green fixed at 8, v is 10 or 11, and the low three bits hold the red level alone.
      const int32_t red = v & 7;
      const bool up = 23 % 9 >= rs.dither.thresholds[0][static_cast<std::size_t>(3 * r + c)];
      EXPECT_EQ(red, up ? 3 : 2);
      ups += up ? 1 : 0;
    }
  }
  EXPECT_EQ(ups, 5);
}

TEST(RenderSetup, ByteLanesOfAnEightBitImage) {
  // The image state is shared by the whole process, so it is reset before the test and again at
  // its end to keep mode and size from reaching other tests.
  platform::draw::reset_image_state();
  int32_t mode = 1;
  platform::draw::set_image_mode(mode);
  int32_t w = 8, h = 2;
  platform::draw::set_image_size(w, h);
  ASSERT_EQ(platform::draw::setup_image(), 1);
  render_image_state im;
  setup_pixel_masks(im);
  for (std::size_t p = 0; p < 4; ++p) {
    // Pixel p owns byte p counted from the low end: p = 1 gives 0xFF00 and the keep mask
    // 0xFFFF00FF.
    EXPECT_EQ(static_cast<uint32_t>(im.pixel_position_masks[p]), 0xFFu << (8 * p));
    EXPECT_EQ(im.pixel_keep_masks[p], ~im.pixel_position_masks[p]);
  }
  platform::draw::reset_image_state();
}

TEST(RenderSetup, FirstSetUpKeepsStoredLightingAndRefitsTheLevels) {
  render_state rs = default_render_state();
  set_ambient_constant(rs, 0.4f);
  set_specular_power(rs, 12);
  // The setters ran before this first set-up, so the checks show that it does not put defaults
  // over stored values.
  init_render_state(rs, 0);
  EXPECT_EQ(rs.lighting.ambient_constant, 0.4f);
  EXPECT_EQ(rs.lighting.specular_power, 12);
  EXPECT_EQ(rs.initialised, 1);
  init_render_state(rs, -2);  // grey raster image: 256 levels, locked
  EXPECT_EQ(rs.image.colour_model, 3);
  EXPECT_FLOAT_EQ(rs.lighting.specular_terms[0], 255.0f);
  rs.lighting.grey_scale_flag = 1;
  // While the grey image holds the lock, another selection changes neither the colour model nor
  // the grey flag; -1 then releases the lock.
  init_render_state(rs, 1);
  EXPECT_EQ(rs.image.colour_model, 3);
  EXPECT_EQ(rs.lighting.grey_scale_flag, 1);
  init_render_state(rs, -1);
  EXPECT_EQ(rs.output_lock, 0);
  EXPECT_EQ(rs.lighting.ambient_constant, 0.4f);
}

TEST(RenderSetup, SoftwareGraphicsFlagAnswersBeforeStoring) {
  render_state rs;
  EXPECT_EQ(software_graphics_flag(rs, 0), 1);
  EXPECT_EQ(software_graphics_flag(rs, 0), 0);
  // The answer is the value held before the call. The 7 is not taken over: the switch still reads
  // 0 afterwards.
  EXPECT_EQ(software_graphics_flag(rs, 7), 0);
  EXPECT_EQ(rs.software_graphics_switch, 0);
}

TEST(RenderSetup, ShadingFollowsTheLightAndTwoSidedness) {
  render_state rs = default_render_state();
  rs.image.levels = {256, 256, 256};
  rs.image.colour_model = 4;
  rs.lighting.lighting_switch = 2;
  set_surface_colour(rs, 0.5f, 0.4f, 0.3f);
  // Without a specular part, the comparisons rest on ambient and diffuse light alone.
  set_specular_constant(rs, 0.0f);
  const colour_triple toward = light_corner(rs, rs.lighting.light_direction[0]);
  const colour_triple away = light_corner(rs, {-0.602f, -0.758f, 0.248f});
  EXPECT_GT(toward[0], away[0]);
  const colour_triple front = light_corner(rs, {0.0f, 0.0f, 1.0f});
  const colour_triple back_one_sided = light_corner(rs, {0.0f, 0.0f, -1.0f});
  set_two_sided_lighting(rs, 1);
  const colour_triple back = light_corner(rs, {0.0f, 0.0f, -1.0f});
  EXPECT_EQ(back, front);
  EXPECT_LT(back_one_sided[0], front[0]);
  // Seen from behind with one-sided lighting, the diffuse part drops out and just the ambient term
  // is left.
  EXPECT_FLOAT_EQ(back_one_sided[0], rs.lighting.ambient_terms[0]);
  // The normal is deliberately far from unit length, which would push the diffuse part beyond the
  // top level 255 without the limit.
  for (float v : light_corner(rs, {0.0f, 0.0f, 1.0e6f})) EXPECT_LE(v, 255.0f);  // limited to Kc
}

}  // namespace hf::graphics::render_setup_test
