// The readers of the lighting values shared by "rpic" and the lighting
// options of "set": each setter's prompts and the rules its values pass
// before the setter is called.
#pragma once

#include <array>
#include <cstdint>

#include "merge/picture_table/picture_parameters.h"
#include "run/command_io.h"

namespace hf::merge {

// Reads the values of one lighting setter with their prompts:
//   light_direction    x, y, z as read, into values
//   light_colour       red, green, blue (" lighting red:" ...), each clamped to 0..1
//   specular_colour    red, green, blue (" specular red:" ...), each clamped to 0..1
//   specular_constant, ambient_constant, light_intensity
//                      one real into values[0], below 0 taken as 0
//   specular_power     one integer into number, adjusted_specular_power
// The light number is not read here. False when a read failed (its status
// ends the command): nothing is to be set.
[[nodiscard]] bool read_lighting_values(run::command_io& io, lighting_setter setter, std::array<float, 3>& values,
                                        int32_t& number);

}  // namespace hf::merge
