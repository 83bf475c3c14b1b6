// Height bands of the VAZ radius surfaces on small skewed rasters: band
// limits, the band of each pixel, ranges clipped at the grid edge, strips,
// lighting off and the grey picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "graphics/raster/vaz_bands_view.h"

namespace hf::graphics::vaz_bands_view_test {

TEST(VazBands, LimitsCoverTheScaleInsideTheDataOrItsMiddleHalf) {
  struct limits_case {
    const char* name;
    float low, high, bottom, top, a, b;
  };
  const limits_case cases[] = {
      {"scale inside the data", 0.0f, 4.0f, 1.0f, 3.0f, 1.0f, 3.0f},
      {"scale beyond the top", 0.0f, 4.0f, 1.0f, 9.0f, 1.0f, 4.0f},
      {"scale below the data", 10.0f, 20.0f, 0.25f, 0.75f, 12.5f, 17.5f},
      {"flat data", 3.0f, 3.0f, 0.25f, 0.75f, 3.0f, 3.0f},
  };
  for (const limits_case& c : cases) {
    SCOPED_TRACE(c.name);
    const vaz_band_limits l = vaz_band_limits_of(c.low, c.high, c.bottom, c.top);
    EXPECT_FLOAT_EQ(l.a, c.a);
    EXPECT_FLOAT_EQ(l.b, c.b);
  }
  const vaz_band_limits l{0.5f, 2.5f};
  struct band_case {
    float h;
    int32_t count, band;
  };
  const band_case bands[] = {{0.5f, 5, 1}, {0.51f, 5, 2}, {1.2f, 5, 3}, {2.49f, 5, 4}, {2.5f, 5, 5},
                             {1.0f, 2, 2}, {1.0f, 1, 1}};
  for (const band_case& b : bands) EXPECT_EQ(vaz_band_of(b.h, l, b.count), b.band) << b.h << " of " << b.count;
  EXPECT_EQ(vaz_band_of(3.0f, vaz_band_limits{3.0f, 3.0f}, 7), 1);  // flat data: colour 1
}

// A 4 x 3 grid on a skewed screen, heights 0 .. 3 along i; a colour raster
// (model 4) lit by the ambient term alone, so that every pixel of band k has
// the one value of colour k.
struct band_fixture {
  static constexpr int32_t ni = 4, nj = 3;
  std::vector<float> row, column, depth, height;
  std::vector<int32_t> image;
  std::vector<int16_t> depths;
  view_raster v;
  render_state rs = default_render_state();
  vaz_band_scale scale;
  std::array<int32_t, 20> parameters{};
  std::map<int32_t, char> keys;

  band_fixture(int32_t w = 14, int32_t h = 10) : image(static_cast<std::size_t>(w * h)), depths(image.size()) {
    v = view_raster{image, depths, w, h, 32};
    for (int32_t j = 1; j <= nj; ++j) {
      for (int32_t i = 1; i <= ni; ++i) {
        column.push_back(0.6f + 3.7f * static_cast<float>(i - 1) + 0.8f * static_cast<float>(j - 1));
        row.push_back(0.4f + 3.9f * static_cast<float>(j - 1) + 0.6f * static_cast<float>(i - 1));
        depth.push_back(100.0f + static_cast<float>(i + j));
        height.push_back(static_cast<float>(i - 1));
      }
    }
    query_pixel_format(rs, 2);
    rs.lighting.lighting_switch = 2;
    rs.lighting.depth_scale = 1.0f;
    set_light_intensity(rs, 0.0f);
    set_specular_constant(rs, 0.0f);
    set_ambient_constant(rs, 1.0f);
    scale.count = 5;
    scale.low_bound = 0.5f;
    scale.high_bound = 2.5f;
    scale.colours[0] = {1.0f, 0.0f, 0.0f};
    scale.colours[1] = {0.0f, 1.0f, 0.0f};
    scale.colours[2] = {0.0f, 0.0f, 1.0f};
    scale.colours[3] = {1.0f, 1.0f, 0.0f};
    scale.colours[4] = {0.0f, 1.0f, 1.0f};
    for (int32_t k = 0; k < scale.count; ++k) {
      render_state lit = rs;
      const colour_triple& c = scale.colours[static_cast<std::size_t>(k)];
      set_surface_colour(lit, c[0], c[1], c[2]);
      const colour_triple p = light_corner(lit, {0.0f, 0.0f, 1.0f});
      keys[lit_pixel_value(lit, p[0], p[1], p[2], 0, 0)] = static_cast<char>('1' + k);
    }
    set_range(1, 1, 4, 3);
  }
  void set_range(float i1, float j1, float i2, float j2) {
    parameters[5] = geometry::word_of(i1), parameters[6] = geometry::word_of(j1);
    parameters[7] = geometry::word_of(i2), parameters[8] = geometry::word_of(j2);
  }
  void shade(bool physical) {
    const geometry::surface_parameter_reader p{parameters};
    shade_vaz_surface(rs, 3, {row, column, depth}, height, p, 0.0f, 3.0f, ni, nj, scale, physical, v);
  }
  std::string picture() const {
    std::string s;
    for (int32_t r = 0; r < v.height; ++r) {
      for (int32_t c = 0; c < v.width; ++c) {
        const int32_t p = image[static_cast<std::size_t>(r * v.width + c)];
        const auto k = keys.find(p);
        s += p == 0 ? '.' : k != keys.end() ? k->second : '?';
      }
      s += '\n';
    }
    return s;
  }
};

// Heights 0 .. 3 over columns 0.6 .. 12.5: band 1 up to 0.5, three equal
// bands to 2.5, band 5 above; the edges lean with the grid's skew.
const char* const whole_grid =
    "..............\n"
    ".1122.........\n"
    ".1122233445...\n"
    "..1222334445..\n"
    "..11223344455.\n"
    "..11223334455.\n"
    "..11223334455.\n"
    "..11222334455.\n"
    "...1222334445.\n"
    "........344455\n";

TEST(VazBands, PixelsTakeTheBandOfTheirHeight) {
  band_fixture f;
  f.shade(false);
  EXPECT_EQ(f.picture(), whole_grid);
  EXPECT_EQ(f.rs.lighting.two_sided_flag, 0);
}

TEST(VazBands, RangesOfAPhysicalWindowAreClippedAtTheGridEdge) {
  band_fixture f;
  f.set_range(-3, 0, 9, 3);  // beyond the grid on three sides
  f.shade(true);
  EXPECT_EQ(f.picture(), whole_grid);

  band_fixture g;
  g.set_range(2, 1, 3, 7);  // one column of cells; j wraps past the seam
  g.shade(true);
  const std::string p = g.picture();
  for (int r = 0; r < 10; ++r) {
    SCOPED_TRACE(r);
    const std::string line = p.substr(static_cast<std::size_t>(r * 15), 14);
    EXPECT_EQ(line.find_first_of("15"), std::string::npos);  // heights 1 .. 2 only
  }
  EXPECT_NE(p.find('3'), std::string::npos);

  band_fixture h;
  h.set_range(3, 2, 3, 3);  // i1 = i2
  h.shade(true);
  EXPECT_EQ(h.picture().find_first_not_of(".\n"), std::string::npos);

  // The range the radius surfaces lay down (word 6 zero): no zoom box set
  // it, and the whole grid is shaded.
  band_fixture laid;
  laid.set_range(0, 0, 0, 0);
  laid.shade(true);
  EXPECT_EQ(laid.picture(), whole_grid);
}

TEST(VazBands, LightingOffIsFlatInTheSurfaceColour) {
  band_fixture f;
  f.rs.lighting.lighting_switch = 0;
  f.shade(false);
  int32_t red = 0, green = 0, blue = 0;
  index_to_colour(-3, red, green, blue);
  const int32_t flat = red + 256 * green + 65536 * blue;
  int32_t drawn = 0;
  for (int32_t p : f.image) {
    if (p == 0) continue;
    ++drawn;
    EXPECT_EQ(p, flat);
  }
  std::string expected = whole_grid;
  for (char& c : expected) c = c >= '1' && c <= '5' ? 'x' : c;
  std::string got = f.picture();
  for (char& c : got) c = c == '?' ? 'x' : c;
  EXPECT_EQ(got, expected);  // the same cells, one colour
}

TEST(VazBands, GreyPictureShadesColourOneWithoutBands) {
  band_fixture f;
  query_pixel_format(f.rs, 1);
  f.rs.image.pixel_position_masks[0] = 0xFF;
  f.rs.image.pixel_keep_masks[0] = ~0xFF;
  f.rs.lighting.lighting_switch = 2;
  set_ambient_constant(f.rs, 1.0f);
  f.shade(false);
  std::vector<int32_t> values;
  for (int32_t p : f.image) {
    if (p != 0 && std::find(values.begin(), values.end(), p) == values.end()) values.push_back(p);
  }
  ASSERT_EQ(values.size(), 1u);
  render_state lit = f.rs;
  set_surface_colour(lit, 1.0f, 0.0f, 0.0f);
  const colour_triple c = light_corner(lit, {0.0f, 0.0f, 1.0f});
  const int32_t grey = static_cast<int32_t>(0.30f * c[0] + 0.59f * c[1] + 0.11f * c[2] + 0.5f);
  EXPECT_EQ(values[0] & 0xFF, grey);
}

TEST(VazBands, WideRangesAreDrawnInStripsSharingTheirBorderColumn) {
  constexpr int32_t ni = 602;
  std::vector<float> row, column, depth, height;
  for (int32_t j = 1; j <= 2; ++j) {
    for (int32_t i = 1; i <= ni; ++i) {
      column.push_back(static_cast<float>(i - 1) + 0.2f);
      row.push_back(j == 1 ? 0.2f : 3.2f + 0.001f * static_cast<float>(i));
      depth.push_back(50.0f);
      height.push_back(0.0f);
    }
  }
  std::vector<int32_t> image(610 * 4);
  std::vector<int16_t> depths(image.size());
  const view_raster v{image, depths, 610, 4, 32};
  render_state rs = default_render_state();
  query_pixel_format(rs, 2);
  rs.lighting.lighting_switch = 2;
  rs.lighting.depth_scale = 1.0f;
  std::array<int32_t, 20> parameters{};
  parameters[5] = geometry::word_of(1.0f), parameters[6] = geometry::word_of(1.0f);
  parameters[7] = geometry::word_of(601.0f), parameters[8] = geometry::word_of(2.0f);
  shade_vaz_surface(rs, 1, {row, column, depth}, height, geometry::surface_parameter_reader{parameters}, 0.0f, 1.0f,
                    ni, 2, vaz_band_scale{}, true, v);
  // Cell i covers column i: columns 1 .. 600, across the strip border at 512.
  for (int32_t c = 0; c < 610; ++c) {
    const bool drawn = image[static_cast<std::size_t>(610 + c)] != 0;
    EXPECT_EQ(drawn, c >= 1 && c <= 600) << c;
  }
}

}  // namespace hf::graphics::vaz_bands_view_test

namespace hf::graphics::vaz_bands_view_test {

TEST(VazBands, AVertexWithoutNormalTakesTheColoursOfAnotherCorner) {
  // A flat 3 x 2 grid facing the viewer under a diffuse light: every normal
  // lights alike. Point (1, 2) lies on (1, 1), so the corner (1, 1) has no
  // normal; its cell must still be one colour, not shaded towards black.
  std::vector<float> row{1.2f, 1.5f, 1.8f, 1.2f, 7.6f, 7.9f};
  std::vector<float> column{1.1f, 6.3f, 11.4f, 1.1f, 6.9f, 11.8f};
  std::vector<float> depth(6, 80.0f), height(6, 0.0f);
  std::vector<int32_t> image(14 * 10);
  std::vector<int16_t> depths(image.size());
  const view_raster v{image, depths, 14, 10, 32};
  render_state rs = default_render_state();
  query_pixel_format(rs, 2);
  rs.lighting.lighting_switch = 2;
  rs.lighting.depth_scale = 1.0f;
  set_ambient_constant(rs, 0.0f);
  set_specular_constant(rs, 0.0f);
  set_light_intensity(rs, 1.0f);
  set_light_direction(rs, 0.0f, 0.0f, 1.0f, 1);
  set_light_direction(rs, 0.0f, 0.0f, 1.0f, 2);
  std::array<int32_t, 20> parameters{};
  shade_vaz_surface(rs, 1, {row, column, depth}, height, geometry::surface_parameter_reader{parameters}, 0.0f, 1.0f,
                    3, 2, vaz_band_scale{}, false, v);
  std::vector<int32_t> values;
  for (int32_t p : image) {
    if (p != 0 && std::find(values.begin(), values.end(), p) == values.end()) values.push_back(p);
  }
  ASSERT_EQ(values.size(), 1u);
  EXPECT_GT(std::count(image.begin(), image.end(), values[0]), 30);
}

}  // namespace hf::graphics::vaz_bands_view_test
