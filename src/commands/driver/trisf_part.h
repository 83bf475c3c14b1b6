// trisf: a part of triangular shells covering one trimmed NURBS surface,
// made in one control-phase command from ten values.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "commands/command_context.h"
#include "commands/driver/trisf_parameters.h"

namespace hf::commands {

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
