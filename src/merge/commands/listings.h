// Listings of the geometry the model holds: the 3D curves with their points
// and segments, and the surface definitions with their type and defining
// parameters; and the rest of the input line as free text for the
// annotation commands. Every line is one message at its formatted length.
#pragma once

#include <cstdint>
#include <span>

#include "run/run_context.h"

namespace hf::merge {

// cdinfo: " There are no 3D curves", or " 3D CURVE INFORMATION" and a line a
// defined curve of 1 to curve_count.
void list_3d_curve_info(run::run_context& rc, int32_t curve_count);

// sdinfo: " There are no surfaces", or a header line and the parameter lines
// of every defined surface of 1 to surface_count.
void list_surface_info(run::run_context& rc, int32_t surface_count);

// The rest of the current input line as typed, from the column after the
// next column to column 80, into the first characters of text (the rest of
// text blanked); the line is then used up. Returns the position of the last
// non-blank character of text (0 when it is all blank).
[[nodiscard]] int take_rest_of_line(run::command_io& io, std::span<char> text);

}  // namespace hf::merge
