// Process hooks: fills, once at start-up, the upward calls whose holders live
// as long as the program. This file is the list of them.
//
// Live, by holder (cc is the program's command_context):
//   cc.run.io.hooks            evaluate_condition, compile_and_evaluate_argument,
//                              get_parameter (the expression compilers); on_run_end
//   cc.run.ws                  on_exhausted (report_work_space_exhausted)
//   cc.expressions.counters    highest_material_number, load_curve_count, curve2d_count
//   cc.curve_window.services   curve2d_count
//   cc.model_data.services     save_comment (the run's saved comments)
//   the 3D curve table         curve3d_count, forget_3d_curves, delete_3d_curve,
//                              check_polyline_angles, the piece readers
//                              (curve_3d_wiring.cpp)
//   cc.definition_listings     list_2d_curve_definitions, list_local_systems
//   cc.definition_deletions    delete_2d_curve; define_3d_curve (curve_3d_wiring.cpp)
//   cc.definitions.services    define_nodal_distribution, define_volume
//   cc.part->services          read_point_by_coord_option (the points of tf and ftf)
//   cc.part->material_services load_curve_count, load_curve_is_empty,
//                              volume_definition_count
//   cc.part->face_conditions   sliding_interface_count, raise_sliding_interface_count,
//                              sliding_interface_kind_word, set_brode_flag (the Brode
//                              word of cc.solver_options)
//   cc.solver_options.services load_curve_count, load_curve_is_empty,
//                              read_transformation (the NASTRAN material axes)
//   cc.part->end_of_part       write_super_blocks (the CFD grid formats)
//   the model definitions      (solver/model, wired by the wire_* blocks below) bsd,
//                              lcd, flcd, lcinfo, lsbsd, bsinfo, spd, spinfo, plan,
//                              plinfo, detp, trp, dist, arri, jd, jtinfo, mpc, rigid;
//                              cc.part->face_conditions
//                              plane_kind_name (the plane table cc.boundary_planes)
//   cc.surfaces.services       project_to_surface_intersection, evaluate_surface_point,
//                              and cc.part->revolved_profiles
//                              (filled by app/surface_projection_hooks.cpp, which
//                              main calls right after this file's wiring, because
//                              the projection kernels sit in geometry/ and their
//                              expression context is built in app/); surface_count,
//                              set_surface_count, define_surface (each run, by
//                              run_hooks.cpp through install_surface_definitions)
//   cc.expressions.counters    surface_count and cc.definition_deletions
//                              delete_surface (each run, the same way)
//
// Unset until their subsystem exists; the callers do what the declaration
// says (mostly: the command refuses itself as not available, a count reads 0,
// a listing writes its empty-case line):
//   cc.run.io.hooks            next_console_line (the process console),
//                              append_console_text (standard output), fatal_exit
//                              (platform::fatal_exit); and the command window's
//                              redraw_physical_window, set_auto_resume, set_pause_time,
//                              flush_drawing, end_window_interface,
//                              set_output_state (nothing happens). With windows on the
//                              screen, app/window_interface_hooks.cpp fills
//                              next_console_line, drop_rest_of_typed_line,
//                              append_console_text, set_output_state, flush_drawing and
//                              end_window_interface once the display is open.
//   cc.expressions.counters    demonstration_answer
//   cc.surfaces.services       the 3D curve and polygon-surface calls
//   cc.definitions.services    plot_nodal_distribution
//   cc.curve_window.services   the three plots (select_viewport,
//                              open_postscript_family_file and end_picture:
//                              app/picture_hooks.cpp)
//   cc.presentation            show_iges_groups
#include "commands/wiring/process_hooks.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "commands/wiring/curve_3d_wiring.h"
#include "commands/driver/run_driver.h"
#include "expr/expression_hooks.h"
#include "geometry/curves_2d/curve_2d_commands.h"
#include "io/cfd/super_blocks/super_block_output.h"
#include "geometry/curves_2d/nodal_distributions.h"
#include "merge/interfaces/sliding_interfaces.h"
#include "merge/node_sets/node_set_store.h"
#include "merge/queries/point_readers.h"
#include "platform/program_entry.h"
#include "part/records/material_by_volume.h"
#include "part/region_commands/interface_commands.h"
#include "part/transformations/coordinate_transformations.h"
#include "part/transformations/local_systems.h"
#include "run/comments/saved_comments.h"
#include "solver/model/beam_section_command.h"
#include "solver/model/boundary_planes.h"
#include "solver/model/discrete_points.h"
#include "solver/model/distributions.h"
#include "solver/model/spring_damper_materials.h"
#include "solver/model/beam_section_listings.h"
#include "solver/model/load_curves.h"
#include "solver/model/joints.h"
#include "solver/model/node_set_constraints.h"

namespace hf::commands {
namespace {

// Without windows the end of a run ends the process, with status 0 after a
// normal and 1 after an error termination.
void end_process(int status) {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) platform::note_transcript_stopped(errno);
  std::exit(status);
}

void wire_command_input(command_context& cc) {
  run::run_context& rc = cc.run;
  expr::install_expression_hooks(rc, cc.expressions);
  rc.io.hooks.on_run_end = end_process;
  rc.ws.on_exhausted = [&rc](int64_t in_use, int64_t requested) {
    report_work_space_exhausted(rc, in_use, requested);
  };
}

// Counters read by the built-in parameter names, each from its owner.
void wire_parameter_counters(command_context& cc) {
  expr::parameter_counters& counters = cc.expressions.counters;
  counters.highest_material_number = [&cc] { return cc.run.counts.highest_material; };
  counters.load_curve_count = [&cc] { return cc.model_data.counts.load_curve_count; };
  counters.curve2d_count = [&cc] { return cc.curves_2d.curve2d_count; };
  counters.highest_bb_number = [&cc] { return part::highest_interface_number(cc.run.ws); };
}

// The 2D curve store and the saved comments behind the common commands.
void wire_command_sets(command_context& cc) {
  cc.curve_window.services.curve2d_count = [&cc] { return cc.curves_2d.curve2d_count; };
  cc.model_data.services.save_comment = [](run::run_context& run, int32_t type, int32_t number,
                                           std::string_view text) {
    run::save_comment(run.io, run.comments, type, number, text);
  };
  cc.definition_listings.list_2d_curve_definitions = [&cc] { geometry::list_2d_curves(cc.run, cc.curves_2d); };
  cc.definition_listings.list_local_systems = [&cc] {
    part::list_local_systems(cc.run.io, cc.run.ws, cc.definitions.counts.local_system_count);
  };
  cc.definition_deletions.services.delete_2d_curve = [&cc](int32_t n) {
    geometry::delete_2d_curve(cc.run, cc.curves_2d, n);
  };
  cc.definitions.services.define_nodal_distribution = geometry::define_nodal_distribution;
  cc.definitions.services.define_volume = [&cc](run::run_context& rc, int32_t n) {
    part::read_volume_definition(rc, n, {.surface_count = cc.surface_definitions.surface_count,
                                         .curve2d_count = cc.curves_2d.curve2d_count});
  };
  // Beam sections: bsd's definer (the front end has sized the records).
  cc.definitions.services.define_beam_section = solver::define_beam_section;
}

// What the part phase reads of the definitions of the common sets and of the
// merge phase's tables.
void wire_part_phase_state(command_context& cc) {
  part::part_phase_state& st = *cc.part;
  // tf and ftf read their points as the point queries do.
  st.services.read_point_by_coord_option = [&cc](run::command_io& io, float& x, float& y, float& z) {
    const surface_services& s = cc.surfaces.services;
    const merge::point_source_tables tables{.surface_count = s.surface_count ? s.surface_count() : 0,
                                            .curve3d_count = s.curve3d_count ? s.curve3d_count() : 0};
    return merge::read_point_by_coord_option(io, cc.run.ws, tables, x, y, z);
  };
  st.material_services.load_curve_count = [&cc] { return cc.model_data.counts.load_curve_count; };
  st.material_services.load_curve_is_empty = [&cc](int32_t n) {
    return !cc.model_data.load_curve_is_defined(cc.run.ws, n);
  };
  st.material_services.volume_definition_count = [&cc] { return cc.definitions.counts.volume_count; };
  // The option commands test load curves through the same two services.
  cc.solver_options.services.load_curve_count = [&cc] { return cc.part->material_services.load_curve_count(); };
  cc.solver_options.services.load_curve_is_empty = [&cc](int32_t n) {
    return cc.part->material_services.load_curve_is_empty(n);
  };
  // The NASTRAN material axes read one composed transformation.
  cc.solver_options.services.read_transformation = [&cc](run::command_io& io, std::span<float, 9> r,
                                                         std::span<float, 3> t) {
    std::array<float, part::normal_offset_words> normal{};
    int32_t count = 1;
    const part::transformation_read_status status =
        part::read_transformation_sequence(io, cc.part->services, r, t, count, normal);
    return status == part::transformation_read_status::complete && count >= 1;
  };
  part::face_condition_services& faces = st.face_conditions;
  faces.sliding_interface_count = [](const run::work_space& ws) { return merge::slide_interface_count(ws); };
  faces.raise_sliding_interface_count = [](run::work_space& ws, int32_t n) {
    return merge::raise_slide_interface_count(ws, n);
  };
  faces.sliding_interface_kind_word = [](const run::work_space& ws, int32_t n) {
    return merge::slide_interface_word(ws, n, 1);
  };
  // A pressure with a negative load curve is a Brode pressure.
  faces.set_brode_flag = [&cc] { cc.solver_options.set_brode_flag(); };
  // The CFD grid formats finish a part through its super blocks.
  st.end_of_part.write_super_blocks = [](const part::end_of_part_pass_context& ctx) {
    return io::write_super_blocks(ctx);
  };
}

// Spring/damper materials (spd, spinfo), boundary planes (plan, plinfo and
// the planes' kind names of the part phase), tracer and detonation points
// (detp, trp), distributions and arrival times (dist, arri).
void wire_springs_planes_points_and_arrivals(command_context& cc) {
  cc.definitions.services.define_spring_damper = [&cc](run::run_context& rc, int32_t n) {
    solver::define_spring_damper(rc, n, [&cc](int32_t curve) {
      return cc.model_data.load_curve_is_defined(cc.run.ws, curve);
    });
  };
  cc.definition_listings.list_spring_damper_properties = [&cc] {
    solver::list_spring_damper_materials(cc.run, cc.definitions.counts.spring_damper_count);
  };
  cc.model_data.services.define_plane = [&cc](run::run_context& rc) { solver::define_plane(rc, cc.boundary_planes); };
  cc.definition_listings.list_plane_definitions = [&cc] { solver::list_boundary_planes(cc.run.io, cc.boundary_planes); };
  cc.part->face_conditions.plane_kind_name = [&cc](int32_t n) { return solver::plane_kind_name(cc.boundary_planes, n); };
  cc.model_data.services.define_tracer_or_detonation = solver::define_tracer_or_detonation;
  cc.model_data.services.define_distribution = solver::define_distribution;
  cc.model_data.services.define_arrival_time = solver::define_arrival_time;
}

// Load curves (lcd, flcd, lcinfo) and the beam section listings (lsbsd,
// bsinfo). lcinfo lists the curves by the one look-up rule of the model data.
void wire_load_curves_and_beam_section_listings(command_context& cc) {
  cc.model_data.services.define_load_curve = solver::define_load_curve;
  cc.model_data.services.define_function_load_curve = solver::define_function_load_curve;
  cc.definition_listings.list_load_curves = [&cc] {
    solver::list_load_curves(cc.run, cc.model_data.counts.load_curve_count,
                             [&cc](int32_t n) { return cc.model_data.load_curve_is_defined(cc.run.ws, n); });
  };
  cc.definitions.services.list_all_beam_sections = [&cc](run::run_context& rc) {
    solver::list_all_beam_sections(rc, cc.definitions.counts.beam_section_count);
  };
  cc.definition_listings.list_beam_section = [&cc](int32_t n) {
    solver::list_beam_section(cc.run, cc.definitions.counts.beam_section_count, n);
  };
}

// Joints and node-set constraints: jd and jtinfo on the run's joint table
// (the common set's listing shows the stored node numbers), mpc and rigid on
// the merge phase's node set store.
void wire_joints_and_constraints(command_context& cc) {
  cc.definitions.services.define_joint = [&cc](run::run_context& rc) {
    solver::define_joint(rc, cc.part->records.joints);
  };
  cc.definition_listings.list_joint_definitions = [&cc] {
    solver::list_joint_definitions(cc.run.io, cc.part->records.joints, {});
  };
  cc.definitions.services.define_node_set_constraint = [](run::run_context& rc) {
    solver::define_node_set_constraint(rc, &merge::find_or_add_node_set);
  };
  cc.definitions.services.define_rigid_body_constraint = [](run::run_context& rc) {
    solver::define_rigid_body_constraint(rc, &merge::find_or_add_node_set);
  };
}

}  // namespace

void wire_process_hooks(command_context& cc) {
  wire_command_input(cc);
  wire_parameter_counters(cc);
  wire_command_sets(cc);
  wire_part_phase_state(cc);
  wire_3d_curves(cc);
  wire_springs_planes_points_and_arrivals(cc);
  wire_load_curves_and_beam_section_listings(cc);
  wire_joints_and_constraints(cc);
}

}  // namespace hf::commands
