// Surface definition commands of the second common set: the surface
// definition (sd), the deletion of every surface and 3D curve (purge), the
// export of a polygon surface (wrvpsd) and the editing of one node of a
// polygon surface (pvpn sets, mvpn moves). Here the surface number is
// checked and the surface tables are sized; the surfaces themselves belong
// to the surface subsystem, reached through surface_services.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "commands/command_tables.h"
#include "commands/definitions/surface_services.h"
#include "run/command_io.h"

namespace hf::commands {

// The refusal of a command whose routine is not part of this build: its
// keyword named in an input error. Returns taken.
handled_code refuse_unavailable_command(run::command_io& io, const std::string& keyword);

// sd  n  <surface type and data>
//
// n below 1: " error - surface definition number must be positive" and an
// input error, taken. An n whose tables the work space could never hold is
// refused the same way. Above the count, the tables are lengthened to n
// surfaces (never shortened) and the count raised; then the surface is
// read. Returns picture_changed after the definition.
handled_code define_surface_command(command_context& cc, surface_command_state& state, const std::string& keyword);

// purge
//
// Clears every surface header and 3D curve record, sets the surface and 3D
// curve counts to 0 and empties their tables. Returns picture_changed.
// The frame refuses it in the part phase.
handled_code purge_command(command_context& cc, surface_command_state& state, const std::string& keyword);

// wrvpsd  (the routine reads the rest)
//
// Hands the command to write_viewpoint_surface. Returns taken.
handled_code write_viewpoint_surface_command(command_context& cc, surface_command_state& state,
                                             const std::string& keyword);

// vpsd  first  (the routine reads the files and the transformation)
//
// first below 1: " error - surface definition number must be positive" and
// an input error, taken; a number the tables could never hold is refused
// the same way. Otherwise the Viewpoint surfaces are defined from first on.
// Returns picture_changed.
handled_code viewpoint_surfaces_command(command_context& cc, surface_command_state& state, const std::string& keyword);

// pvpn | mvpn  surface.polygon.node  coordinate-flag  values
//
// Sets (pvpn) or moves (mvpn) the chosen coordinates of one node of a
// polygon surface; a refused status is reported with its message and an
// input error. Returns picture_changed.
handled_code polygon_node_command(command_context& cc, surface_command_state& state, const std::string& keyword);

}  // namespace hf::commands
