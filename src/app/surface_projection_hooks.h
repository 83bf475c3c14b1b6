// The projection services of the point queries (project, pjdir), handed to
// the command sets at start-up.
#pragma once

#include "commands/command_context.h"
#include "geometry/intersection/surface_intersection.h"

namespace hf::app {

void install_surface_projection_hooks(commands::command_context& cc);

// The intersection context of the run's surfaces: its work space, messages,
// polygon-list limit and segment trees, at the import accuracy (1 when that
// is not positive).
geometry::intersection_context run_intersection_context(commands::command_context& cc);

}  // namespace hf::app
