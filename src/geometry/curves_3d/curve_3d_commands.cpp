// The 3D curve commands. None is built yet, so every keyword goes back to
// the phase loop, which reports it as not recognised.
#include "geometry/curves_3d/curve_3d_commands.h"

namespace hf::geometry {

bool define_3d_curve(run::run_context&, const std::string&, int32_t, int32_t) { return false; }

}  // namespace hf::geometry
