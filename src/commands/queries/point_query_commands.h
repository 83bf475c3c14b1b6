// Point queries of the second common set: where a point identifier lies
// (locate), where a point lands on the intersection of up to eight surfaces
// (project, which leaves the point in state words 26 to 28 for the
// expressions), and the parametric frame of a surface at a point's
// projection (pjdir). Nothing in the model changes; every command returns
// taken, and a reader or routine that fails ends its command with no output
// of its own.
#pragma once

#include <cstdint>
#include <string>

#include "commands/command_tables.h"
#include "commands/definitions/surface_definition_commands.h"

namespace hf::commands {

inline constexpr int max_projection_surfaces = 8;
// A distance at or above this marks a surface the point could not reach.
inline constexpr float unreachable_surface_distance = 3.16e18f;

// locate  surface-or-curve-point-identifier
//
// Marks its keyword as a picture command, reads the identifier and writes
// " coordinate=" with x, y and z.
handled_code locate_command(command_context& cc, const surface_services& services, const std::string& keyword);

// project  x y z  s1 s2 ... ;
//
// At most 8 surfaces; an empty list is refused (" error - no surface to
// project to" and an input error). Moves the point onto their
// intersection, stores it in state words 26 to 28 and writes it, then
// " Table Of Distances To Surfaces" with a line for each surface, numbered by
// its position in the list. A point that is off a surface it reached (the
// surfaces have no common point near it) is warned of after the table.
handled_code project_command(command_context& cc, const surface_services& services, const std::string& keyword);

// pjdir  x y z  surface
//
// Projects the point onto the surface and writes the point, the u- and
// v-derivatives and the normal there, one line each.
handled_code projection_frame_command(command_context& cc, const surface_services& services,
                                      const std::string& keyword);

}  // namespace hf::commands
