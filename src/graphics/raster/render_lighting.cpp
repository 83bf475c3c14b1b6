// The lighting store of the shaded pictures: its defaults and setters, and the
// derived ambient, diffuse and specular terms, which already hold the surface
// colour, the light colours, the constants and the level counts so that
// lighting a vertex costs only dot products and multiply-adds.
#include "graphics/raster/render_lighting.h"

#include <algorithm>
#include <cmath>

namespace hf::graphics {
namespace {

// Kc of channel c: the largest level, 0 while the levels are unknown.
float largest_level(const render_image_state& image, std::size_t c) {
  // Level counts of 256 give 255; a count of 0 would give -1 without the limit.
  return static_cast<float>(std::max(image.levels[c] - 1, 0));
}

// The grey value of the stored surface colour: 0.30 sr + 0.59 sg + 0.11 sb
// with sc = Sc / Kc; a channel without levels adds nothing.
float stored_grey(const render_state& rs) {
  constexpr std::array<float, 3> weights{0.30f, 0.59f, 0.11f};
  float y = 0.0f;
  for (std::size_t c = 0; c < 3; ++c) {
    const float k = largest_level(rs.image, c);
    // The stored colour is in levels and is brought back to a fraction here. The weights add up to
    // 1, so white on 8, 8 and 4 levels, stored as 7, 7 and 3, gives grey 1.
    if (k > 0.0f) y += weights[c] * (rs.lighting.surface_colour[c] / k);
  }
  return y;
}

// With another flag value the setters still store their settings, but the derived terms stay as
// they were.
bool recomputes_terms(const lighting_parameters& l) { return l.grey_scale_flag == 0 || l.grey_scale_flag == 1; }

void recompute_ambient(render_state& rs, float grey) {
  lighting_parameters& l = rs.lighting;
  for (std::size_t c = 0; c < 3; ++c) {
    // The surface colour already contains Kc, whereas grey is a fraction and needs it. With
    // constant 0.15 and Kc = 255, a channel stored as 127.5 and a grey of 0.5 both give 19.125.
    l.ambient_terms[c] = l.grey_scale_flag == 0 ? l.ambient_constant * l.surface_colour[c]
                                                : l.ambient_constant * grey * largest_level(rs.image, c);
  }
}

// k counts the lights from 0. In grey scale the light's own colour still enters channel by
// channel; only the surface colour is replaced by its grey.
void recompute_diffuse(render_state& rs, std::size_t k, float grey) {
  lighting_parameters& l = rs.lighting;
  for (std::size_t c = 0; c < 3; ++c) {
    l.diffuse_terms[k][c] = l.grey_scale_flag == 0
                                ? l.light_colour[k][c] * l.surface_colour[c] * l.diffuse_constant
                                : grey * l.light_colour[k][c] * l.diffuse_constant * largest_level(rs.image, c);
  }
}

// Neither the surface colour nor the grey flag enters, which is why set_surface_colour leaves
// these terms alone.
void recompute_specular(render_state& rs) {
  lighting_parameters& l = rs.lighting;
  for (std::size_t c = 0; c < 3; ++c) {
    l.specular_terms[c] = l.specular_constant * l.specular_colour[c] * largest_level(rs.image, c);
  }
}

// Guards the index light - 1 into the arrays of two lights.
bool is_light(int32_t light) { return light == 1 || light == 2; }

void apply_defaults(render_state& rs) {
  // Cleared before the setters run, so the ambient and diffuse terms they derive are 0 until a
  // surface colour is set.
  rs.lighting.surface_colour = {0.0f, 0.0f, 0.0f};
  // These vectors are not exactly of unit length; the setter normalises them.
  set_light_direction(rs, 0.602f, 0.758f, 0.248f, 1);
  set_light_direction(rs, -0.4f, -0.75f, 0.54f, 2);
  set_light_colour(rs, 0.8f, 0.77f, 0.77f, 1);
  set_light_colour(rs, 0.75f, 0.75f, 0.8f, 2);
  set_specular_constant(rs, 1.0f);
  set_specular_colour(rs, 1.0f, 1.0f, 1.0f);
  set_specular_power(rs, 8);
  set_ambient_constant(rs, 0.15f);
  set_light_intensity(rs, 1.5f);
  set_two_sided_lighting(rs, 0);
  rs.lighting.view_vector = {0.0f, 0.0f, 1.0f};
}

}  // namespace

render_state default_render_state() {
  render_state rs;
  apply_defaults(rs);
  return rs;
}

void init_lighting_defaults(render_state& rs, int32_t kind) {
  if (rs.image.colour_model == 0) return;
  if (kind == 0) {
    apply_defaults(rs);
  } else if (kind == 1) {
    rs.lighting.surface_colour = {0.0f, 0.0f, 0.0f};
    // Stores the same value again for its side effect, the new specular terms. The ambient and
    // diffuse terms are not recomputed here.
    set_specular_constant(rs, rs.lighting.specular_constant);
  }
}

void refit_lighting_terms(render_state& rs) {
  if (!recomputes_terms(rs.lighting)) return;
  const float grey = stored_grey(rs);
  recompute_ambient(rs, grey);
  recompute_diffuse(rs, 0, grey);
  recompute_diffuse(rs, 1, grey);
  recompute_specular(rs);
}

void set_surface_colour(render_state& rs, float red, float green, float blue) {
  lighting_parameters& l = rs.lighting;
  const colour_triple s{red, green, blue};
  // Stored in levels of the current counts, so the levels must be known first: 0.5 on 256 levels
  // is kept as 127.5, but as 0 while the count is 0.
  for (std::size_t c = 0; c < 3; ++c) l.surface_colour[c] = largest_level(rs.image, c) * s[c];
  if (!recomputes_terms(l)) return;
  // Taken from the fractions given, not from stored_grey, which would drop a channel without
  // levels.
  const float grey = 0.30f * red + 0.59f * green + 0.11f * blue;
  recompute_ambient(rs, grey);
  recompute_diffuse(rs, 0, grey);
  recompute_diffuse(rs, 1, grey);
}

void set_light_colour(render_state& rs, float red, float green, float blue, int32_t light) {
  if (!is_light(light)) return;
  const auto k = static_cast<std::size_t>(light - 1);
  rs.lighting.light_colour[k] = {red, green, blue};
  if (recomputes_terms(rs.lighting)) recompute_diffuse(rs, k, stored_grey(rs));
}

void set_light_direction(render_state& rs, float x, float y, float z, int32_t light) {
  if (!is_light(light)) return;
  float square = x * x + y * y + z * z;
  // A component of 1e20 is finite, but its square overflows a float. Dividing by the largest
  // component keeps the direction and brings the sum of squares to between 1 and 3, give or take
  // rounding.
  if (std::isinf(square)) {
    // Too long to square: the direction of the vector scaled down first.
    const float largest = std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
    // An infinite component has no usable direction; the old one stays.
    if (std::isinf(largest)) return;
    x /= largest;
    y /= largest;
    z /= largest;
    square = x * x + y * y + z * z;
  }
  // Written as a negation so that a sum that is not a number is refused too, along with zero and
  // vectors so short that their squares vanish.
  if (!(square > 0.0f)) return;
  const float length = std::sqrt(square);
  // No derived term contains the direction, so nothing is recomputed.
  rs.lighting.light_direction[static_cast<std::size_t>(light - 1)] = {x / length, y / length, z / length};
}

void set_ambient_constant(render_state& rs, float a) {
  rs.lighting.ambient_constant = a;
  if (recomputes_terms(rs.lighting)) recompute_ambient(rs, stored_grey(rs));
}

void set_light_intensity(render_state& rs, float d) {
  rs.lighting.diffuse_constant = d;
  if (!recomputes_terms(rs.lighting)) return;
  const float grey = stored_grey(rs);
  recompute_diffuse(rs, 0, grey);
  recompute_diffuse(rs, 1, grey);
}

void set_specular_constant(render_state& rs, float p) {
  rs.lighting.specular_constant = p;
  if (recomputes_terms(rs.lighting)) recompute_specular(rs);
}

void set_specular_colour(render_state& rs, float red, float green, float blue) {
  rs.lighting.specular_colour = {red, green, blue};
  if (recomputes_terms(rs.lighting)) recompute_specular(rs);
}

// The power is not part of the specular terms, so they need no update.
void set_specular_power(render_state& rs, int32_t n) { rs.lighting.specular_power = n; }

void set_two_sided_lighting(render_state& rs, int32_t flag) { rs.lighting.two_sided_flag = flag != 0 ? 1 : 0; }

}  // namespace hf::graphics
