// Geometric calculator of the second common set: the distance between two
// points, the angle a point subtends, and the dot and cross products of two
// vectors, each read from the command input and printed as an information
// line. Nothing in the model changes; every command returns taken, and a
// reader that fails ends its command with nothing printed.
#pragma once

#include <array>
#include <string>

#include "commands/command_tables.h"

namespace hf::commands {

using calculator_vector = std::array<double, 3>;

// distance  x1 y1 z1  x2 y2 z2
//
// " distance = " and |P1 - P2| in the 12-column real field.
handled_code distance_command(command_context& cc, const std::string& keyword);

// subang  x1 y1 z1  x2 y2 z2  x3 y3 z3
//
// " angle = " and the angle in degrees at P2 between the directions to P1
// and P3, in the 12-column real field; " warning - cannot measure angle"
// when P1 or P3 coincides with P2.
handled_code subtended_angle_command(command_context& cc, const std::string& keyword);

// inprod  ax ay az  bx by bz
//
// " dot product = " and a . b in the 13-column exponent form.
handled_code dot_product_command(command_context& cc, const std::string& keyword);

// crprod  ax ay az  bx by bz
//
// " (x,y,z)= " and the components of a x b, then, unless it is the zero
// vector, " normalized (x,y,z)= " and those of its unit vector.
handled_code cross_product_command(command_context& cc, const std::string& keyword);

// The angle in degrees between u and w (neither zero), from their unit
// vectors' dot product: 180 at or below -1, 0 at or above 1 (tested in
// single precision), otherwise its arccosine divided by degrees_to_radians.
[[nodiscard]] float angle_between_degrees(const calculator_vector& u, const calculator_vector& w,
                                          float degrees_to_radians);

}  // namespace hf::commands
