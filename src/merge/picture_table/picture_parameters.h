// The picture parameters that the merge-phase view and lighting commands
// exchange with the picture layer (merge_picture_hooks): the view words of
// the physical window and the lighting of the shaded pictures, the value
// rules the commands apply before a lighting setter, and the merge phase's
// own picture settings (part colours, surface interiors).
#pragma once

#include <array>
#include <cstdint>

namespace hf::merge {

// The view words of the picture parameter table.
struct picture_view_words {
  std::array<float, 9> rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};  // R by columns (the view rotation's words in order)
  int32_t fix_flag = 0;          // 1 while the view is fixed
  float perspective = 0.3f;      // radians
  float zoom = 1.0f;
  std::array<float, 3> axis_scales{1.0f, 1.0f, 1.0f};
  std::array<float, 3> centre{};        // rotation centre
  std::array<float, 3> fixed_centre{};
  int32_t recentre_flag = 0;     // 1: the next rotation re-centres the depth first
};

// The lighting words of the table, in the order it prints them.
struct picture_lighting_words {
  std::array<std::array<float, 3>, 2> light_direction{};
  std::array<std::array<float, 3>, 2> light_colour{};
  std::array<float, 3> specular_colour{};
  float specular_constant = 0.0f;
  float ambient_constant = 0.0f;
  float diffusion_constant = 0.0f;
  int32_t specular_power = 0;
};

// The setters of the lighting store. The lighting hook takes three values
// (one for the constants) and a number: the light (1 or 2) or the power.
enum class lighting_setter : int32_t {
  light_direction,
  light_colour,
  specular_colour,
  specular_constant,
  ambient_constant,
  light_intensity,
  specular_power,
};

// The value rules of the lighting commands, applied before the setter.
// A colour fraction clamped to 0..1.
[[nodiscard]] float clamped_colour(float value);
// A constant below 0 becomes 0.
[[nodiscard]] float non_negative(float value);
// |n|, an odd value raised to the next even one, 0 becomes 2; a power beyond
// the largest even 32-bit integer stays at that integer.
[[nodiscard]] int32_t adjusted_specular_power(int32_t n);

// The part colours of the shaded pictures and whether surface interiors are
// drawn; kept for the run.
inline constexpr int32_t part_colour_capacity = 1000;
inline constexpr float no_part_colour = -1.0f;
struct merge_picture_settings {
  // Entry p - 1: red, green, blue of part p, 0..1; -1.0 in all three: the
  // part has no colour of its own.
  std::array<std::array<float, 3>, part_colour_capacity> part_colours;
  int32_t surface_interiors_flag = 0;  // 0 interiors drawn, 1 not

  merge_picture_settings() {
    for (auto& c : part_colours) c = {no_part_colour, no_part_colour, no_part_colour};
  }
};

}  // namespace hf::merge
