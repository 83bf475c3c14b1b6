// Fills the projection entries of the surface services: the move of a point
// onto listed surfaces and the point of a function surface, both working on
// the run's work space and messages.
#include "app/surface_projection_hooks.h"

#include "geometry/projection/expression_surface_point.h"
#include "geometry/projection/surface_list_point.h"

namespace hf::app {

geometry::intersection_context run_intersection_context(commands::command_context& cc) {
  const geometry::projection_context projection{cc.run.ws, cc.run.io, cc.run.settings.import_options.polygon_list_limit,
                                                &cc.revolved_profiles};
  const float accuracy = cc.run.settings.import_options.accuracy_level;
  return {projection, accuracy > 0.0f ? accuracy : 1.0f, 0};
}

void install_surface_projection_hooks(commands::command_context& cc) {
  // The end-of-part projections share the run's segment trees with project.
  cc.part->revolved_profiles = &cc.revolved_profiles;
  commands::surface_services& s = cc.surfaces.services;
  s.project_to_surface_intersection = [&cc](std::array<float, 3>& point, std::span<const int32_t> surfaces,
                                            std::span<float> distances) {
    const geometry::intersection_context ctx = run_intersection_context(cc);
    geometry::project_to_surface_list(ctx, point, surfaces, distances);
    return true;
  };
  s.evaluate_surface_point = [&cc](int32_t surface, commands::surface_point_frame& frame) {
    const geometry::projection_context ctx{cc.run.ws, cc.run.io, 30, &cc.revolved_profiles};
    geometry::expression_surface_frame found{frame.point, {}, {}, {}};
    const int32_t status = geometry::locate_point_on_function_surface(ctx, cc.expressions, surface, found);
    if (status != 0) return static_cast<int>(status);
    frame = {found.point, found.u_derivative, found.v_derivative, found.normal};
    return 0;
  };
}

}  // namespace hf::app
