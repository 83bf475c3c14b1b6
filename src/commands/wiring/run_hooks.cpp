// Run hooks: fills the upward calls of the merge phase at the start of every
// run. This file is the list of them.
//
// Live, by holder:
//   faces().beams                    the beam record file
//   merge_hooks                      closing_chain (solver readers, 2D curves, the
//                                    second common set), expressions, pictures
//                                    (filled by app/picture_hooks.cpp)
//   display().services               read_output_format, max_display_points,
//                                    define_parameters, run_desk_calculator, list_point_masses,
//                                    define_spring, report_mass_properties, report_mass_table (with
//                                    the beam record file)
//   phase().services                 report_material_masses (the target densities)
//   phase().services.tolerance_links node_set_pairs; mark_joint_nodes and
//                                    joint_forbids_merge (the run's joints)
//   display().services               list_joint_definitions (merged node numbers)
//   phase().load_services            load_curve_count, load_curve_is_defined,
//                                    read_constraint_flags (the part phase's reader),
//                                    boundary_plane_type (the plane table)
//   cc.curves_3d.services            refresh_empty_view_extent (the merge phase's
//                                    empty model extent)
//   the surface definitions          install_surface_definitions fills the surface
//                                    store's own services, surface_count,
//                                    set_surface_count and define_surface of the
//                                    command sets and of display().services, the
//                                    surface counter of expressions, delete_surface
//
// Unset until their subsystem exists; the callers do what the declaration
// says (the command takes its keyword and does nothing more, or refuses
// itself as not available; a table of that kind counts as empty):
//   display().services               the four IGES group calls
//   phase().services                 record_group_boundary_nodes
//   phase().services.tolerance_links discard_merged_lists
//   phase().free_boundaries          find_free_edges, find_free_faces
#include "commands/wiring/run_hooks.h"

#include <memory>
#include <span>
#include <string>

#include "commands/command_sets/common_commands.h"
#include "commands/geometry_import/iges_cache_lookup.h"
#include "commands/geometry_import/iges_import_commands.h"
#include "commands/wiring/surface_definition_wiring.h"
#include "commands/command_sets/expression_commands.h"
#include "commands/command_sets/solver_routing.h"
#include "merge/beam_records/beam_file_readers.h"
#include "merge/commands/display_state.h"
#include "merge/point_masses/merge_springs.h"
#include "merge/point_masses/point_mass_listing.h"
#include "merge/merge_state.h"
#include "merge/quality/mass_reports.h"
#include "part/region_commands/boundary_constraint_commands.h"
#include "run/state/state_table.h"
#include "solver/model/boundary_planes.h"
#include "solver/model/joints.h"

namespace hf::commands {
namespace {

// The end of the merge-phase ladder: the solver readers of the code in state
// word 17 and the shared commands, in the order they are tried.
int run_closing_chain(command_context& cc, const std::string& keyword) {
  const solver_reader_set& readers = standard_solver_readers();
  const auto offer = [&](std::span<const coded_reader> rows) { return offer_to_coded_reader(cc, rows, keyword); };
  if (offer(readers.material_readers)) return 1;
  if (readers.define_2d_curve != nullptr && readers.define_2d_curve(cc)) return 1;
  if (offer(readers.option_readers)) return 1;
  return static_cast<int>(run_common_commands_b(cc, keyword));
}

// Joints in the merge phase: the merge phase's jtinfo shows the merged node
// numbers; each tolerance merge marks the joint nodes first, which also
// takes a fresh index of the joints by node for the pair tests that follow,
// so a merge never scans every joint for every coincident pair.
void wire_merge_joints(command_context& cc, merge::merge_session& session) {
  solver::joint_table& joints = cc.part->records.joints;
  session.display().services.list_joint_definitions = [&cc, &joints] {
    const merge::node_table_view nodes = merge::global_node_table(cc.run);
    solver::list_joint_definitions(cc.run.io, joints, nodes.block(3));
  };
  merge::tolerance_merge_links& links = session.phase().services.tolerance_links;
  auto index = std::make_shared<solver::joint_node_index>();
  links.mark_joint_nodes = [&joints, index](std::span<int32_t> flags) {
    *index = solver::joint_node_index(joints);
    solver::mark_joint_nodes(joints, flags);
  };
  links.joint_forbids_merge = [index](int32_t a, int32_t b) { return index->joins(a, b); };
  session.phase().conditions.services.joint_is_defined = [&joints](int32_t n) { return joints.is_defined(n); };
}

}  // namespace

void wire_run_hooks(command_context& cc, merge::merge_session& session, merge::merge_hooks& hooks) {
  merge::merge_phase_state& phase = session.phase();
  // One measure graph for both phases.
  phase.quality.shared_graph = &cc.part->measure_graph;
  hooks.closing_chain = [&cc, &phase](const std::string& keyword) {
    const int answer = run_closing_chain(cc, keyword);
    // A "tmm" given in the merge phase assigns its density after the command.
    if (cc.model_settings.total_mass_flag != 0) {
      cc.model_settings.total_mass_flag = 0;
      phase.material_summary_request = 1;
    }
    return answer;
  };
  hooks.expressions = &cc.expressions;
  session.faces().beams = merge::beam_file_reader(cc.run);
  hooks.pictures = cc.picture_hooks;
  // The plots of the curve window read the plot options of this run's
  // merge phase (gset, nofr, fram).
  cc.curve_window.services.plot_options = [&phase] { return &phase.curve_plots; };

  merge::merge_information_services& services = session.display().services;
  services.read_output_format = [&cc](const std::string& keyword) {
    return standard_solver_readers().read_output_format(cc.run, keyword);
  };
  // ws_slot::display_points of the merge phase follows the largest surface grid.
  services.max_display_points = [&cc] { return cc.run.counts.max_surface_grid_points; };
  services.define_parameters = [&cc] { (void)define_parameters(cc, "para    "); };
  services.run_desk_calculator = [&cc] { (void)run_desk_calculator(cc, "dc      "); };
  services.list_point_masses = [&cc] { merge::list_point_masses(cc.run); };
  services.define_spring = [&cc] { merge::define_merge_spring(cc.run); };
  install_surface_definitions(cc, services);
  install_iges_evaluation(cc);
  install_iges_cache_access(cc);
  // A surface newly shown in the merge phase: an empty model extent is
  // computed again before the next picture.
  geometry::surface_definition_services& definitions = cc.surface_definitions.services;
  definitions.show_new_surface = [&cc, &phase, shown = std::move(definitions.show_new_surface)] {
    if (shown) shown();
    if (cc.run.io.phase_word == 3 && phase.picture.empty_extent_flag == 1) phase.picture.empty_extent_flag = 2;
  };
  // The same for a curve shown or cut in the merge phase.
  cc.curves_3d.services.refresh_empty_view_extent = [&phase] {
    if (phase.picture.empty_extent_flag == 1) phase.picture.empty_extent_flag = 2;
  };
  const auto mass_inputs = [&cc] {
    return merge::mass_inputs{.rc = cc.run, .integration_order = cc.model_settings.integration_order_word,
                              .beams = merge::beam_file_mass_records(cc.run)};
  };
  services.report_mass_properties = [mass_inputs, &phase](const std::string& keyword) {
    merge::report_mass_quantities(mass_inputs(), keyword, phase.inertia_reference);
  };
  services.report_mass_table = [mass_inputs] { merge::report_mass_table(mass_inputs()); };
  phase.services.report_material_masses = [mass_inputs, &cc](int mode) {
    if (mode == 1) cc.model_settings.total_mass_flag = 0;
    merge::assign_target_densities(mass_inputs(), mode);
  };

  // What the merge reads of the definitions of the second common set.
  phase.services.tolerance_links.node_set_pairs = [&cc] { return cc.model_settings.node_set_pairs(); };
  phase.load_services.load_curve_count = [&cc] { return cc.model_data.counts.load_curve_count; };
  phase.load_services.load_curve_is_defined = [&cc](int32_t n) {
    return cc.model_data.load_curve_is_defined(cc.run.ws, n);
  };
  phase.load_services.read_constraint_flags = [](run::command_io& io, merge::constraint_flags& flags) {
    return part::read_constraint_flags(io, flags);
  };
  // The stone walls of the boundary plane table.
  phase.load_services.boundary_plane_type = [&cc](int32_t plane) {
    return solver::plane_kind_name(cc.boundary_planes, plane);
  };
  wire_merge_joints(cc, session);
}

}  // namespace hf::commands
