// Everything a command of the command layer reaches: the shared areas of the
// run and those of the libraries above the run layer. The program owns one
// instance for its whole life.
#pragma once

#include <memory>

#include "commands/command_sets/annotation_commands.h"
#include "commands/definitions/definition_deletion.h"
#include "commands/definitions/definition_listings.h"
#include "commands/pictures/curve_window_plots.h"
#include "commands/definitions/delegated_definition_state.h"
#include "commands/geometry_import/iges_file_commands.h"
#include "commands/definitions/model_data_state.h"
#include "commands/settings/model_settings_state.h"
#include "commands/settings/presentation_settings.h"
#include "commands/definitions/surface_services.h"
#include "commands/driver/trisf_parameters.h"
#include "expr/expression_state.h"
#include "geometry/curves_2d/curve_2d_store.h"
#include "geometry/curves_2d/line_editor/line_editor_state.h"
#include "geometry/curves_3d/curve_3d_commands.h"
#include "geometry/projection/profile_segment_index.h"
#include "geometry/surfaces/surface_definition.h"
#include "merge/picture_hooks.h"
#include "part/part_loop/part_loop.h"
#include "run/run_context.h"
#include "solver/model/boundary_planes.h"
#include "solver/options/analysis_option_blocks.h"

namespace hf::merge {
class merge_session;
}

namespace hf::commands {

struct command_context {
  run::run_context run;
  expr::expression_state expressions;
  // The part being built (large: kept off the stack).
  std::unique_ptr<part::part_phase_state> part = std::make_unique<part::part_phase_state>();
  // The surface commands' services and the surface-use flag of the last "sd".
  surface_command_state surfaces;
  // The model settings, delegated definitions and model data of the second
  // common set.
  model_settings_state model_settings;
  delegated_definition_state definitions;
  model_data_state model_data;
  // The symmetry planes and stone walls of plan, for the run.
  solver::boundary_plane_table boundary_planes;
  // The analysis option blocks of the solvers, for the program's life (no
  // run resets them).
  solver::analysis_option_state solver_options;
  // The listings and deletions of definitions of other subsystems.
  definition_listing_services definition_listings;
  definition_deletion_state definition_deletions;
  // The picture and presentation settings (back plane, slice, EPS, colours,
  // demonstration text).
  presentation_state presentation;
  // The 2D curve store's counters and polar table.
  geometry::curve_2d_state curves_2d;
  // The line editor of 2D curves: its window state, its copy of the edited
  // curve and its generated commands, for the program's life (app/ fills
  // its services and points curves_2d at it).
  geometry::line_editor_session line_editor;
  // The segment trees of the revolved profiles projected onto so far, for
  // every projection of the run; each follows its curve's edits.
  geometry::revolved_profile_indexes revolved_profiles{curves_2d};
  // The current 3D curve and the piece commands' services.
  geometry::curve_3d_definitions curves_3d;
  // The surface table's counters and the surface readers' services.
  geometry::surface_definition_state surface_definitions;
  // The plots of the curve window and the routines that draw them.
  curve_window_state curve_window;
  // The IGES entity tables, their lists and groups, and the binary IGES cache.
  iges_command_state iges;
  // The picture layer's calls of the merge phase (app/ fills them); null:
  // the merge-phase pictures draw nothing.
  const merge::merge_picture_hooks* picture_hooks = nullptr;
  // The picture commands of plate and disk parts (app/ fills it); unset:
  // they are refused as unavailable.
  std::function<void(part::part_loop_context& ctx, const std::string& keyword, int32_t preview_request)>
      plate_picture_command;
  // The picture commands of block and cylinder parts (app/ fills it);
  // unset: they are refused as unavailable.
  std::function<void(part::part_loop_context& ctx, const std::string& keyword, part::part_picture_words& words)>
      block_picture_command;
  // The part highlight (app/ fills both): the update of the current part's
  // pictures after its marks changed, and the fit of the computational
  // window to the lattice of a part just opened. Unset: nothing is drawn or
  // fitted.
  std::function<void(part::part_phase_state& st)> draw_current_part;
  std::function<void(const part::part_phase_state& st)> fit_index_window;
  // The demonstration menu between runs (app/ fills it when windows are
  // shown): the store name of the chosen problem in problem and 0, 1 when
  // the user ends the demonstration, 2 when the store holds no menu. Unset:
  // no menu is shown.
  std::function<int(std::string& problem)> choose_demo_problem;
  // The values of the last trisf command, kept for the program's life.
  trisf_parameters trisf;
  // The picture annotations' table and pick (app/ hands them over).
  annotation_state annotations;
  // The merge phase's state while a run lasts (null between runs); the
  // picks of the graphics windows read the merged model through it.
  merge::merge_session* merge_session = nullptr;
};

}  // namespace hf::commands
