// The 2D curve commands. None is built yet, so every keyword goes on to the
// commands after them.
#include "geometry/curves_2d/curve_2d_commands.h"

namespace hf::geometry {

bool define_2d_curve(run::run_context&) { return false; }

}  // namespace hf::geometry
