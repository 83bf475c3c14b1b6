// The lighting values of the merge-phase picture commands: the prompts of
// each setter and the value rules (colours clamped, constants not negative,
// the specular power even and at least 2).
#include "merge/picture_table/lighting_readers.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "run/input/prompted_readers.h"

namespace hf::merge {
namespace {

// Turns a lighting setter into its prompted reads and passes the numbers back after the value
// rules, without setting any lighting itself. read_lighting_values picks the prompts and the rule,
// read_triple and read_constant do the reading of reals, and the caller calls the setter once the
// result is true.
constexpr std::string_view direction_prompts[3] = {
    " lighting in the x-direction:", " lighting in the y-direction:", " lighting in the z-direction:"};
constexpr std::string_view light_colour_prompts[3] = {" lighting red:", " lighting green:", " lighting blue:"};
constexpr std::string_view specular_colour_prompts[3] = {" specular red:", " specular green:", " specular blue:"};

// Values are stored one by one, so when the second read fails values[0] is already overwritten;
// the caller must drop the array on false. Directions are read unclamped because their components
// may be negative or above 1.
bool read_triple(run::command_io& io, const std::string_view (&prompts)[3], bool clamped,
                 std::array<float, 3>& values) {
  for (std::size_t i = 0; i < 3; ++i) {
    float v = 0.0f;
    if (!run::read_real_value(io, prompts[i], v)) return false;
    values[i] = clamped ? clamped_colour(v) : v;
  }
  return true;
}

bool read_constant(run::command_io& io, std::string_view prompt, std::array<float, 3>& values) {
  float v = 0.0f;
  if (!run::read_real_value(io, prompt, v)) return false;
  values = {non_negative(v), 0.0f, 0.0f};
  return true;
}

}  // namespace

float clamped_colour(float value) { return std::clamp(value, 0.0f, 1.0f); }

float non_negative(float value) { return std::max(value, 0.0f); }

int32_t adjusted_specular_power(int32_t n) {
  constexpr int64_t largest_even = 2'147'483'646;
  // Widened to 64 bits first, since the absolute value of the smallest 32-bit integer does not fit
  // in 32 bits. An input of -7 gives 7, then 2 * (8 / 2) = 8; the smallest integer gives
  // 2147483648, which the last line cuts to largest_even.
  int64_t p = std::llabs(int64_t{n});
  p = 2 * ((p + 1) / 2);
  if (p == 0) p = 2;
  return static_cast<int32_t>(std::min(p, largest_even));
}

// number is written for specular_power alone; for the other setters it keeps what the caller put
// there, which is how rpic passes the light number through.
bool read_lighting_values(run::command_io& io, lighting_setter setter, std::array<float, 3>& values,
                          int32_t& number) {
  switch (setter) {
    case lighting_setter::light_direction:
      return read_triple(io, direction_prompts, false, values);
    case lighting_setter::light_colour:
      return read_triple(io, light_colour_prompts, true, values);
    case lighting_setter::specular_colour:
      return read_triple(io, specular_colour_prompts, true, values);
    case lighting_setter::specular_constant:
      return read_constant(io, " specular constant:", values);
    case lighting_setter::ambient_constant:
      return read_constant(io, " ambient constant:", values);
    case lighting_setter::light_intensity:
      return read_constant(io, " diffusion constant:", values);
    case lighting_setter::specular_power: {
      int32_t n = 0;
      if (!run::read_integer_value(io, " specular power:", n)) return false;
      number = adjusted_specular_power(n);
      return true;
    }
  }
  return false;
}

}  // namespace hf::merge
