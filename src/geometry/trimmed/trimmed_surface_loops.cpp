// The trimming loops of the trimmed IGES surfaces, through the loop
// builders of the trimming code (see the header).
#include "geometry/trimmed/trimmed_surface_loops.h"

namespace hf::geometry::trimmed {

// Until the loop builders join, no curve can be turned into a loop: the
// constructors then give the surface up as a curve outside its domain.
int32_t build_nurbs_trim_loop(const iges_evaluation_context&, int32_t, loaded_nurbs_surface&,
                              const std::array<float, 9>&, const std::array<float, 3>&, float, trim_loop_samples&) {
  return 1;
}

int32_t build_iges_trim_loop(const iges_evaluation_context&, int32_t, int32_t, const std::array<float, 9>&,
                             const std::array<float, 3>&, float, const std::array<double, 4>&, int32_t,
                             trim_loop_samples&) {
  return 1;
}

}  // namespace hf::geometry::trimmed
