// The lighting store: its defaults, the refusals of the setters, the
// derived terms in colour and in grey scale, and the cache of lit normals.
#include "graphics/raster/render_lighting.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <vector>

namespace hf::graphics::render_lighting_test {

// A state lit on a palette window (levels 8, 8, 4: Kc 7, 7, 3).
render_state palette_state() {
  render_state rs = default_render_state();
  rs.image.levels = {8, 8, 4};
  rs.image.colour_model = 2;
  return rs;
}

TEST(RenderLighting, DefaultsHoldBeforeAnyColourModel) {
  const render_state rs = default_render_state();
  const lighting_parameters& l = rs.lighting;
  EXPECT_EQ(l.light_colour[0], (colour_triple{0.8f, 0.77f, 0.77f}));
  EXPECT_EQ(l.light_colour[1], (colour_triple{0.75f, 0.75f, 0.8f}));
  EXPECT_EQ(l.specular_colour, (colour_triple{1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(l.specular_power, 8);
  EXPECT_EQ(l.specular_constant, 1.0f);
  EXPECT_EQ(l.ambient_constant, 0.15f);
  EXPECT_EQ(l.diffuse_constant, 1.5f);
  EXPECT_EQ(l.view_vector, (colour_triple{0.0f, 0.0f, 1.0f}));
  for (const colour_triple& d : l.light_direction) {
    EXPECT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0f, 1e-6f);
  }
  EXPECT_NEAR(l.light_direction[1][2], 0.54f / std::sqrt(0.16f + 0.5625f + 0.2916f), 1e-6f);
  // No levels yet: the derived terms are 0.
  EXPECT_EQ(l.specular_terms, (colour_triple{0.0f, 0.0f, 0.0f}));
}

TEST(RenderLighting, LightDirectionRefusesZeroVectorsAndOtherLights) {
  render_state rs = default_render_state();
  const auto light_1 = rs.lighting.light_direction[0];
  set_light_direction(rs, 0, 0, 0, 1);
  EXPECT_EQ(rs.lighting.light_direction[0], light_1);
  set_light_direction(rs, 0, 0, 5, 2);
  EXPECT_EQ(rs.lighting.light_direction[1], (colour_triple{0.0f, 0.0f, 1.0f}));
  set_light_direction(rs, 1, 0, 0, 3);
  set_light_colour(rs, 0, 0, 0, 0);
  EXPECT_EQ(rs.lighting.light_direction[0], light_1);
  EXPECT_EQ(rs.lighting.light_colour[0], (colour_triple{0.8f, 0.77f, 0.77f}));
  // A vector too long to square keeps its direction.
  set_light_direction(rs, 3e38f, 0, 3e38f, 1);
  EXPECT_NEAR(rs.lighting.light_direction[0][0], 0.70710678f, 1e-6f);
  EXPECT_NEAR(rs.lighting.light_direction[0][2], 0.70710678f, 1e-6f);
}

TEST(RenderLighting, TermsFollowTheSurfaceColourAndTheLevels) {
  render_state rs = palette_state();
  init_lighting_defaults(rs, 1);  // the specular terms follow the new levels
  EXPECT_EQ(rs.lighting.specular_terms, (colour_triple{7.0f, 7.0f, 3.0f}));
  set_surface_colour(rs, 1.0f, 0.5f, 0.0f);
  EXPECT_EQ(rs.lighting.surface_colour, (colour_triple{7.0f, 3.5f, 0.0f}));
  EXPECT_FLOAT_EQ(rs.lighting.ambient_terms[0], 0.15f * 7.0f);
  EXPECT_FLOAT_EQ(rs.lighting.diffuse_terms[0][1], 0.77f * 3.5f * 1.5f);
  set_light_intensity(rs, 0.0f);
  EXPECT_EQ(rs.lighting.diffuse_terms[1], (colour_triple{0.0f, 0.0f, 0.0f}));
  set_specular_constant(rs, 0.5f);
  EXPECT_EQ(rs.lighting.specular_terms, (colour_triple{3.5f, 3.5f, 1.5f}));
}

TEST(RenderLighting, GreyScaleDiffuseConstantAgreesWithSettingTheColourAgain) {
  render_state rs = palette_state();
  rs.lighting.grey_scale_flag = 1;
  set_surface_colour(rs, 0.25f, 0.5f, 1.0f);
  set_light_intensity(rs, 2.0f);
  const auto after_constant = rs.lighting.diffuse_terms;
  set_surface_colour(rs, 0.25f, 0.5f, 1.0f);
  for (std::size_t k = 0; k < 2; ++k) {
    for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(after_constant[k][c], rs.lighting.diffuse_terms[k][c], 1e-5f);
  }
  // Another grey-scale flag stores the value but leaves the terms.
  const colour_triple ambient = rs.lighting.ambient_terms;
  rs.lighting.grey_scale_flag = 5;
  set_ambient_constant(rs, 9.0f);
  EXPECT_EQ(rs.lighting.ambient_constant, 9.0f);
  EXPECT_EQ(rs.lighting.ambient_terms, ambient);
}

TEST(RenderLighting, DefaultsAreNotSetWithoutAColourModel) {
  render_state rs = default_render_state();
  set_specular_power(rs, 12);
  init_lighting_defaults(rs, 0);
  EXPECT_EQ(rs.lighting.specular_power, 12);
  rs.image.colour_model = 1;
  init_lighting_defaults(rs, 0);
  EXPECT_EQ(rs.lighting.specular_power, 8);
}

// The cached colour of every normal has light_corner's bits while the
// lighting changes between passes over the same normals: far more normals
// than slots (so that they push each other out), normals repeated, a
// normal and its copy with -0 (other bits, the same colour), and normals
// turned away, which two-sided lighting lights otherwise.
TEST(LitNormalCache, GivesTheBitsOfLightCornerWhileTheLightingChanges) {
  render_state rs = palette_state();
  init_lighting_defaults(rs, 0);
  set_surface_colour(rs, 0.9f, 0.6f, 0.3f);
  std::vector<colour_triple> normals{{0.0f, 0.0f, 1.0f}, {-0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}};
  for (int k = 0; k < 1500; ++k) {
    const float a = 0.0041f * static_cast<float>(k), b = 0.0023f * static_cast<float>(k % 97);
    const colour_triple n{std::sin(a) * std::cos(b), std::sin(a) * std::sin(b), std::cos(a)};
    normals.push_back(n);
    if (k % 3 == 0) normals.push_back(n);
  }
  const std::function<void(render_state&)> changes[] = {
      [](render_state&) {},
      [](render_state& r) { set_surface_colour(r, 0.2f, 0.4f, 1.0f); },
      [](render_state& r) { set_two_sided_lighting(r, 1); },
      [](render_state& r) { set_light_direction(r, 0.3f, -0.5f, 0.8f, 2); },
      [](render_state& r) { set_specular_power(r, 3); },
      [](render_state& r) { r.image.levels = {16, 16, 8}; },
      [](render_state& r) { set_two_sided_lighting(r, 0); },
  };
  lit_normal_cache cache;
  for (const auto& change : changes) {
    change(rs);
    for (int pass = 0; pass < 2; ++pass) {
      cache.follow(rs);
      for (const colour_triple& n : normals) {
        const colour_triple lit = cache.light(rs, n), plain = light_corner(rs, n);
        for (std::size_t c = 0; c < 3; ++c)
          ASSERT_EQ(std::bit_cast<uint32_t>(lit[c]), std::bit_cast<uint32_t>(plain[c])) << n[0] << " " << n[2];
      }
    }
  }
}

}  // namespace hf::graphics::render_lighting_test
