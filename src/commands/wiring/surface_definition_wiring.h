// Hands the surface definitions to the phases: the sd command of the control
// and part phases (through the common set) and of the merge phase, the
// surface count of the listings, nextsrf and delsd, and the services the
// surface readers take from the part, merge and picture code.
#pragma once

#include <array>

#include "commands/command_context.h"
#include "geometry/surfaces/surface_definition.h"
#include "merge/commands/display_state.h"

namespace hf::commands {

// Fills the surface hooks of the command context and of the merge phase's
// information services; called by the run driver at the start of each run.
void install_surface_definitions(command_context& cc, merge::merge_information_services& merge_services);

// Reads the transformation sequence that follows a surface or 3D curve
// definition into the 12 words such records keep: the translation, then the
// matrix by rows. False when it did not fit (the reader has reported).
bool read_definition_transformation(command_context& cc, run::command_io& io, std::array<float, 12>& t);

// Grows the picture array to three words a point of the largest surface grid
// defined so far (a failure is reported by the work space).
void fit_display_points_to_surface_grids(run::run_context& rc);

// The context the surface readers work in, for the current run.
geometry::surface_reader_context surface_reader_context_of(command_context& cc);

}  // namespace hf::commands
