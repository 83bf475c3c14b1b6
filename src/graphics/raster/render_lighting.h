// The lighting of the shaded pictures: two directional light sources with
// ambient, diffuse and specular terms, kept with the colour levels of the
// image they light. Values change only through the setters below, each of
// which recomputes the derived terms that depend on it.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace hf::graphics {

using colour_triple = std::array<float, 3>;  // red, green, blue (or x, y, z)

// The colour state of the image being lit, as far as the lighting reads it.
// levels: the intensity levels Lc of each channel; Kc = Lc - 1 is the largest
// level (0 while no colour model is known).
struct render_image_state {
  std::array<int32_t, 3> levels{};
  int32_t colour_model = 0;  // 0 not set up; 1 true colour; 2 3-3-2 palette; 3 grey image; 4 colour image
  std::array<int32_t, 3> largest_palette_levels{};  // Kc on a palette window, else 0 (or 255 in model 4)
  // Channel maps: level i of channel c adds channel_maps[c][i] to a pixel.
  std::array<std::array<int32_t, 256>, 3> channel_maps{};
  // Palette pixels, indexed lr + Lr lg + Lr Lg lb (the order of pack_pixel),
  // the byte repeated in all four lanes of the word.
  std::array<int32_t, 256> lit_pixel_values{};
  // The bits of pixel position p in an image word, their complements, and
  // the face and line colours placed at each position.
  std::array<int32_t, 8> pixel_position_masks{};
  std::array<int32_t, 8> pixel_keep_masks{};
  std::array<int32_t, 8> fill_pixel_values{};
  std::array<int32_t, 8> line_pixel_values{};
};

// The ordered 3 x 3 dither of palette images: a threshold matrix per channel
// and the level of a channel intensity v (in ninths of a level) in cell k.
inline constexpr int dither_ninths = 90;
struct dither_tables {
  std::array<std::array<int32_t, 9>, 3> thresholds{};
  std::array<std::array<std::array<int32_t, 9>, dither_ninths>, 3> levels{};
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
  dither_tables dither;
  int32_t software_graphics_switch = 1;  // 1 faces with grid lines and overlays; 0 smooth faces alone
  int32_t initialised = 0;
  int32_t output_lock = 0;  // 1 while a raster image for a picture file is prepared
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

// The set-up of the colour state (in render_setup.cpp). Mode 0 or 1: the
// first call fits the state to the current window (the lighting values the
// store already holds are kept; only the level-dependent terms follow);
// later calls and calls under the output lock change nothing. -1 back to the
// window, -2 grey raster image, -3 colour raster image; other modes nothing.
void init_render_state(render_state& rs, int32_t mode);
// Kind 0 the current window, 1 grey raster image, 2 colour raster image.
void query_pixel_format(render_state& rs, int32_t kind);
// The thresholds and level tables, in colour model 2 only.
void init_dither_tables(render_state& rs, int32_t kind);
// Recomputes every derived term from the stored values and levels.
void refit_lighting_terms(render_state& rs);
// 1 when the switch was 1; a request of 0 or 1 is then stored.
int32_t software_graphics_flag(render_state& rs, int32_t request);

// Colours and pixels (in pixel_colours.cpp).
// Packs the colour (fractions) at every position of a word into values;
// nothing in colour model 0.
void colour_to_pixel(const render_state& rs, float red, float green, float blue, std::array<int32_t, 8>& values);
// A fixed colour 1 to 255 a channel for an item number.
void index_to_colour(int32_t n, int32_t& red, int32_t& green, int32_t& blue);
// The pixel value of a colour in levels (ninths of a level in model 2) at
// image row r and column c: models 1 and 2 unplaced (the caller masks it to
// the position), model 3 the grey byte, model 4 the whole word.
int32_t lit_pixel_value(const render_state& rs, float red, float green, float blue, int32_t row, int32_t column);
// Nearest integer, halves away from zero, kept inside lo .. hi. Inside the
// bounds v is a float of the 32-bit range, so v +- 0.5 is exact in double and
// its truncation is lround(v) without the library call.
inline int32_t nearest_level(float v, int32_t lo, int32_t hi) {
  if (!(v > static_cast<float>(lo))) return lo;
  if (v >= static_cast<float>(hi)) return hi;
  const auto d = static_cast<double>(v);
  const auto n = static_cast<int32_t>(d >= 0.0 ? d + 0.5 : d - 0.5);
  return n < lo ? lo : n > hi ? hi : n;
}
// The whole word of a colour in colour model 4.
inline int32_t true_colour_value(float red, float green, float blue) {
  return nearest_level(red, 0, 255) + 256 * nearest_level(green, 0, 255) + 65536 * nearest_level(blue, 0, 255);
}

// Lighting of vertices (in vertex_shading.cpp).
// The lit colour of one unit normal n, each channel limited to 0 .. Kc and
// times 9 in colour model 2.
colour_triple light_corner(const render_state& rs, const colour_triple& n);
// True when a and b hold the same bits: the lit colour of one is that of
// the other (corners of a flat face often share their normal).
inline bool same_normal_bits(const colour_triple& a, const colour_triple& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}
// Lights count normals into red, green, blue; nothing in colour model 0,
// with the lighting switch 0 or for a count below 1.
void shade_vertices(const render_state& rs, std::span<const float> nx, std::span<const float> ny,
                    std::span<const float> nz, int32_t count, std::span<float> red, std::span<float> green,
                    std::span<float> blue);

// Lit colours of the corner normals met in one face pass, kept by the
// normal's bits: neighbouring faces of a mesh share most of their corner
// normals to the bit (a flat stretch gives the same few over and over), and
// light_corner gives the same colour to the same bits under the same
// lighting, so a normal met again is not lit again.
class lit_normal_cache {
 public:
  static constexpr std::size_t slot_bits = 9;

  lit_normal_cache();
  // Forgets every colour unless rs lights as it did when they were lit
  // (its lighting words, levels and colour model, compared to the bit); a
  // face calls it before it lights its corners.
  void follow(const render_state& rs);
  // light_corner(rs, n), from the cache when n was lit before (rs as the
  // last follow saw it).
  colour_triple light(const render_state& rs, const colour_triple& n) {
    const std::array<uint32_t, 3> key{std::bit_cast<uint32_t>(n[0]), std::bit_cast<uint32_t>(n[1]),
                                      std::bit_cast<uint32_t>(n[2])};
    const uint32_t h = key[0] * 0x9e3779b1u ^ key[1] * 0x85ebca77u ^ key[2] * 0xc2b2ae3du;
    slot& s = slots_[h >> (32 - slot_bits)];
    if (s.generation == generation_ && s.key[0] == key[0] && s.key[1] == key[1] && s.key[2] == key[2])
      return s.colour;
    s.colour = light_corner(rs, n);
    s.key = key;
    s.generation = generation_;
    return s.colour;
  }

 private:
  struct slot {
    std::array<uint32_t, 3> key{};
    uint32_t generation = 0;  // 0: never filled
    colour_triple colour{};
  };
  // What light_corner reads besides the normal, kept whole: a difference
  // anywhere (padding included) only forgets the colours.
  struct lighting_terms {
    lighting_parameters lighting;
    std::array<int32_t, 3> levels{};
    int32_t colour_model = 0;
  };

  std::vector<slot> slots_;
  uint32_t generation_ = 0;  // 0 until the first follow
  lighting_terms lit_with_{};
};

}  // namespace hf::graphics
