// The lighting of the shaded pictures: two directional light sources with
// ambient, diffuse and specular terms, kept with the colour levels of the
// image they light. Values change only through the setters below, each of
// which recomputes the derived terms that depend on it.
#pragma once

#include <array>
#include <cstdint>

namespace hf::graphics {

using colour_triple = std::array<float, 3>;  // red, green, blue (or x, y, z)

// The colour state of the image being lit, as far as the lighting reads it.
// levels: the intensity levels Lc of each channel; Kc = Lc - 1 is the largest
// level (0 while no colour model is known).
struct render_image_state {
  std::array<int32_t, 3> levels{};
  int32_t colour_model = 0;  // 0 not set up; 1 true colour; 2 3-3-2 palette; 3 grey image; 4 colour image
};

// The lighting words. Colours are fractions 0 to 1; the derived terms and the
// surface colour are in levels of their channel.
struct lighting_parameters {
  std::array<colour_triple, 2> light_direction{};  // unit vectors towards sources 1 and 2, screen space
  std::array<colour_triple, 2> light_colour{};
  colour_triple specular_colour{};
  int32_t specular_power = 0;
  float specular_constant = 0.0f;
  float ambient_constant = 0.0f;
  float diffuse_constant = 0.0f;
  int32_t grey_scale_flag = 0;    // 1: light in grey scale
  int32_t lighting_switch = 0;    // 0 off (flat colours); 2 once a colour model is known
  int32_t rotation_selector = 0;  // the source turned with the mouse, 0 none
  colour_triple ambient_terms{};
  std::array<colour_triple, 2> diffuse_terms{};
  colour_triple specular_terms{};
  colour_triple view_vector{0.0f, 0.0f, 1.0f};
  colour_triple surface_colour{};  // Sc = Kc x sc
  float depth_scale = 0.0f;        // set per picture
  float orientation_sign = 1.0f;   // set per picture
  int32_t two_sided_flag = 0;
};

// The render state shared by the shaded renderers.
struct render_state {
  render_image_state image;
  lighting_parameters lighting;
};

// A render state holding every lighting default, before any colour model is
// known (so its derived terms are 0 until the levels are set): the values the
// commands and the picture table see from the start of the program.
[[nodiscard]] render_state default_render_state();

// Kind 0 sets every lighting default through the setters; kind 1 clears the
// surface colour and sets the specular constant again, so that the specular
// terms follow new level counts. Nothing while the colour model is 0.
void init_lighting_defaults(render_state& rs, int32_t kind);

// The colour of the faces about to be drawn (fractions); recomputes the
// ambient and both diffuse terms.
void set_surface_colour(render_state& rs, float red, float green, float blue);
// Light 1 or 2; another light number changes nothing.
void set_light_colour(render_state& rs, float red, float green, float blue, int32_t light);
// Stores the normalised vector; a zero vector or another light number
// changes nothing.
void set_light_direction(render_state& rs, float x, float y, float z, int32_t light);
void set_ambient_constant(render_state& rs, float a);
// The diffuse constant; recomputes the diffuse terms of both lights.
void set_light_intensity(render_state& rs, float d);
void set_specular_constant(render_state& rs, float p);
void set_specular_colour(render_state& rs, float red, float green, float blue);
// Stored as given.
void set_specular_power(render_state& rs, int32_t n);
// 1 for a non-zero flag, else 0.
void set_two_sided_lighting(render_state& rs, int32_t flag);

}  // namespace hf::graphics
