// trisf: a part of triangular shells covering one trimmed NURBS surface,
// made in one control-phase command from ten values.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "commands/command_context.h"

namespace hf::commands {

// The ten values of a trisf command, the curvature in radians.
struct trisf_parameters {
  int32_t surface = 0;
  float max_area = 0, max_side = 0, max_aspect = 0, min_area = 0, boundary_size = 0;
  int32_t relaxation_steps = 0;
  float relaxation_step = 0, max_curvature = 0, curve_tolerance = 0;
};

// Asks the ten values in order; false when the input ended before the
// tenth. The values are taken as typed (the caller tests them).
[[nodiscard]] bool read_trisf_parameters(run::command_io& io, trisf_parameters& p);

// trisf  surface  max-area  max-side  max-aspect  min-area  boundary-size
//        relaxation-steps  relaxation-step  max-curvature  curve-tolerance
//
// Reads the values, meshes the surface and writes the part once for every
// copy of the replication levels. Bad settings or a surface that is not a
// trimmed NURBS surface are input errors; a triangulation that fails writes
// nothing. Either way the part number goes back.
void make_trisf_part(command_context& cc, int32_t part_number, int& leave);

// The copies of the part under the replication levels, each written by
// copy (defined with the part start); false when the part was dropped.
bool run_trisf_copies(command_context& cc, int32_t p, const std::function<bool()>& copy);

}  // namespace hf::commands
