// The keyword ladder of the merge phase: the one table of its commands in the
// order they are tried, with the adaptors that turn each command's answer
// into what the loop does next.
#include "geometry/curves_3d/curve_3d_records.h"
#include "merge/merge_keywords.h"

#include "merge/commands/display_state.h"
#include "merge/commands/listings.h"
#include "merge/conditions/condition_command.h"
#include "merge/labels/labels_command.h"
#include "merge/loads/nodal_load_commands.h"
#include "merge/queries/node_position_commands.h"
#include "merge/tolerance/tolerance_commands.h"
#include "merge/surface_display/surface_display_commands.h"
#include "merge/surface_display/adjacent_surface_search.h"
#include "merge/surface_display/plot_option_keywords.h"
#include "merge/buoyancy/buoyancy_loads.h"

#include "merge/beams/beam_command.h"
#include "merge/closing_chain.h"
#include "merge/commands/display_selection.h"
#include "merge/commands/information_commands.h"
#include "merge/commands/material_part_display.h"
#include "merge/commands/model_commands.h"
#include "merge/merge_state.h"
#include "merge/node_sets/node_set_editing.h"
#include "merge/node_sets/set_definition.h"
#include "merge/phase_exits.h"
#include "merge/point_masses/point_mass_commands.h"
#include "merge/element_deletion/element_deletion_command.h"
#include "merge/quality/merged_measure_commands.h"
#include "merge/picture_modes.h"
#include "merge/picture_table/explosion_commands.h"
#include "merge/picture_table/picture_parameter_table.h"
#include "merge/views/view_animation.h"
#include "merge/views/view_commands.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::merge {
namespace {

// Finds the command of the merge phase that answers a keyword and runs it. run_merge_ladder walks
// a fixed table from top to bottom; each row pairs a keyword with an adaptor and, for some, a
// number that chooses a form of the command. The adaptors give commands of different shapes one
// signature and reduce their results to three outcomes: not taken, so the walk goes on, taken, or
// leave. Keywords that no row takes go to the closing chain. Commands share their state through
// the merge context, where a request to redraw is also left as a flag.
branch_outcome outcome_of(merge_context& mc, merge_command_result r) {
  switch (r) {
    case merge_command_result::not_taken:
      return branch_outcome::not_taken;
    case merge_command_result::taken_redraw:
      // The outcome has no value for a redraw, so the request is kept in the phase state; the flag
      // is only raised here, and a plain taken leaves one already raised as it is.
      mc.phase.merge_redraw_flag = 1;
      return branch_outcome::taken;
    case merge_command_result::taken:
      break;
  }
  return branch_outcome::taken;
}

// Adaptors of the commands that take the context only, or the keyword too.
// The 3D curve table arrives with its subsystem; until then its listing
// says there are none.
merge_command_result labels_branch(merge_context& mc) {
  // Gives the labels command the shape plain expects, one that takes only the context, by
  // supplying the label and free-boundary state of the phase itself.
  return run_labels_command(mc, mc.phase.labels, mc.phase.free_boundaries);
}

merge_command_result list_defined_3d_curves(merge_context& mc) {
  list_3d_curve_info(mc.rc, geometry::curve3d_table_count(mc.rc.ws));
  return merge_command_result::taken;
}

merge_command_result list_defined_surfaces(merge_context& mc) {
  // The surface count comes from an optional service: when it is not set, nothing is called and
  // the listing is given 0. Binding by reference avoids copying the callable.
  const auto& count = mc.display.services.surface_count;
  list_surface_info(mc.rc, count ? count() : 0);
  return merge_command_result::taken;
}

// The command is a template argument, not a call argument, so each one yields its own function
// with the signature the table needs, and a command of another shape does not compile. The keyword
// and the row's number are dropped.
template <merge_command_result (*command)(merge_context&)>
branch_outcome plain(merge_context& mc, const std::string&, int32_t) {
  return outcome_of(mc, command(mc));
}
// Needed where one command serves several keywords and has to be told which was typed: tmas and
// pmas both lead to report_model_mass_properties. It also suits the two rows with an empty
// keyword, whose commands judge the keyword themselves.
template <merge_command_result (*command)(merge_context&, const std::string&)>
branch_outcome keyed(merge_context& mc, const std::string& keyword, int32_t) {
  return outcome_of(mc, command(mc, keyword));
}
// A command whose row chooses its form: the argument is the Choice.
template <typename Choice, merge_command_result (*command)(merge_context&, Choice)>
branch_outcome chosen(merge_context& mc, const std::string&, int32_t argument) {
  // The row stores its number as int32_t, so it is turned back into the enum here: rsl carries
  // restore_loads, which arrives as nodal_load_edit::restore. Where Choice is int32_t itself the
  // number passes unchanged, as for rx, ry and rz with 1, 2 and 3.
  return outcome_of(mc, command(mc, static_cast<Choice>(argument)));
}

// Scoped enums do not convert to int32_t by themselves, so the values used in the rows are
// converted once here. After that the compiler can no longer tell one enum from another: a row
// must use a constant of the same enum as its Choice, as dm does with selection_change and
// only_this.
constexpr auto only_this = static_cast<int32_t>(selection_change::only_this);
constexpr auto add_this = static_cast<int32_t>(selection_change::add_this);
constexpr auto remove_this = static_cast<int32_t>(selection_change::remove_this);
// These three serve the commands that take a list; parts, materials, surfaces and 3D curves share
// them, so dps, dms, dsds and dcds all carry only_listed.
constexpr auto only_listed = static_cast<int32_t>(display_list_mode::only_listed);
constexpr auto add_listed = static_cast<int32_t>(display_list_mode::add_listed);
constexpr auto hide_listed = static_cast<int32_t>(display_list_mode::hide_listed);
// One command, edit_merge_nodal_loads, does all three jobs: infol lists, rml removes and rsl
// restores.
constexpr auto list_loads = static_cast<int32_t>(nodal_load_edit::list);
constexpr auto remove_loads = static_cast<int32_t>(nodal_load_edit::remove);
constexpr auto restore_loads = static_cast<int32_t>(nodal_load_edit::restore);
// Two keywords can share a direction: u and ytrans both pan up, r and xtrans both pan right, while
// d and l stand alone.
constexpr auto pan_up = static_cast<int32_t>(picture_pan::up);
constexpr auto pan_down = static_cast<int32_t>(picture_pan::down);
constexpr auto pan_left = static_cast<int32_t>(picture_pan::left);
constexpr auto pan_right = static_cast<int32_t>(picture_pan::right);
constexpr auto zoom_forward = static_cast<int32_t>(zoom_direction::forward);
constexpr auto zoom_back = static_cast<int32_t>(zoom_direction::back);
// These belong to display_change, used for surfaces and 3D curves, and are not interchangeable
// with only_this, add_this and remove_this, which belong to selection_change, used for materials
// and parts. Showing all is a value of this enum, whereas materials and parts have separate
// commands for it, dam and dap.
constexpr auto show_only = static_cast<int32_t>(display_change::only_this);
constexpr auto show_too = static_cast<int32_t>(display_change::add_this);
constexpr auto hide_this = static_cast<int32_t>(display_change::remove_this);
constexpr auto show_every = static_cast<int32_t>(display_change::show_all);
constexpr auto hide_every = static_cast<int32_t>(display_change::hide_all);
constexpr auto scale_all = static_cast<int32_t>(view_scale_axis::all);
constexpr auto scale_x = static_cast<int32_t>(view_scale_axis::x);
constexpr auto scale_y = static_cast<int32_t>(view_scale_axis::y);
constexpr auto scale_z = static_cast<int32_t>(view_scale_axis::z);
constexpr auto animate_even = static_cast<int32_t>(view_animation_mode::even);
constexpr auto animate_eased = static_cast<int32_t>(view_animation_mode::eased);

// This is the only adaptor that answers leave. The exit function returns nothing, so it has no way
// to keep the phase going: a command that may stay in the phase has to use another adaptor.
template <void (*exit)(merge_context&)>
branch_outcome leaving(merge_context& mc, const std::string&, int32_t) {
  exit(mc);
  return branch_outcome::leave;
}

// A lone semicolon has to count as taken; with not_taken it would travel on down the ladder and
// into the closing chain.
branch_outcome ignored(merge_context&, const std::string&, int32_t) { return branch_outcome::taken; }

// A command of the ladder that is not built yet: an input error, so a command
// file ends and a typed line is dropped with its arguments.
branch_outcome not_available(merge_context& mc, const std::string& keyword, int32_t) {
  // Answering taken after the refusal ends the walk, so the keyword is not also handed to the
  // closing chain.
  run::refuse_not_available(mc.rc.io, keyword);
  return branch_outcome::taken;
}

// The nodal loads and conditions of the merged model; without the expression
// services they are not available.
template <void (*command)(nodal_load_context&, const std::string&)>
branch_outcome nodal_load(merge_context& mc, const std::string& keyword, int32_t) {
  // This test must come before the context is built, since the next step dereferences the pointer.
  // The 0 passed on fills an argument that not_available does not use.
  if (mc.hooks.expressions == nullptr) return not_available(mc, keyword, 0);
  // The context is a local gathered afresh for each call and gone when the adaptor returns, so a
  // command must not keep its address. The entries are matched by position, so their order must
  // follow that of nodal_load_context.
  nodal_load_context ctx{mc.rc,
                         *mc.hooks.expressions,
                         mc.phase.loads,
                         mc.phase.load_services,
                         mc.phase.picture.merge_picture_code,
                         mc.phase.slide_node_lists_built};
  command(ctx, keyword);
  return branch_outcome::taken;
}

// nodal_load wants a command that takes a context and a keyword and returns nothing. The slide
// condition needs no keyword, as only si leads to it, and its result is dropped to fit.
void nodal_slide_condition(nodal_load_context& ctx, const std::string&) {
  (void)define_nodal_slide_condition(ctx);
}

// Here the keyword matters, because the rows from fd to tepro, si apart, share this one function
// and differ in nothing else. The result is dropped, so a failure inside does not show in the
// outcome.
void nodal_load_condition(nodal_load_context& ctx, const std::string& keyword) {
  (void)define_nodal_load(ctx, keyword);
}

// Node positions, nearest nodes and the inertia reference point.
branch_outcome move_node(merge_context& mc, const std::string&, int32_t) {
  (void)move_merged_node(mc.rc);
  return branch_outcome::taken;
}

// ajnp shows the node it finds (argument 1); sajnp only keeps it.
branch_outcome nearest_node(merge_context& mc, const std::string&, int32_t shown) {
  // The same search serves both keywords; the number of the row becomes a bool, so any value but 0
  // shows the node.
  find_nearest_merged_node(mc.rc, shown != 0);
  return branch_outcome::taken;
}

branch_outcome clear_reference_point(merge_context& mc, const std::string&, int32_t) {
  // This works on the same stored point that set_reference_point fills, so cenref clears what refe
  // or referenc has set.
  clear_inertia_reference_point(mc.phase.inertia_reference);
  return branch_outcome::taken;
}

branch_outcome set_reference_point(merge_context& mc, const std::string&, int32_t) {
  (void)set_inertia_reference_point(mc.rc, mc.phase.inertia_reference);
  return branch_outcome::taken;
}

// The tolerance merges, with the links of the run; not taken for a keyword
// that is no tolerance keyword.
merge_command_result tolerance_merge(merge_context& mc, const std::string& keyword) {
  // The links are the ones that set_up_merge_phase passes to rerun_stored_merge, so a merge typed
  // here and a stored one rerun at entry work with the same links. The answer not_taken matters:
  // this row has an empty keyword, and a keyword it declines has to reach the rows below it.
  return run_tolerance_merge_command(mc, keyword, mc.phase.services.tolerance_links);
}

// Merge-phase commands in the order they are tried; the first row whose
// keyword equals the keyword (its first eight characters) wins. The comment
// of a row names the family of its command.
constexpr merge_branch ladder[] = {
    // keyword   handler                                          family
    {";", ignored},
    {"cont", leaving<continue_after_merge_phase>},                  // leaving the phase
    {"continue", leaving<continue_after_merge_phase>},
    {"end", leaving<end_run_from_merge_phase>},
    {"stop", leaving<end_run_from_merge_phase>},
    {"quit", leaving<end_run_from_merge_phase>},
    {"exit", leaving<end_run_from_merge_phase>},
    {"bye", leaving<end_run_from_merge_phase>},
    {"adio", leaving<end_run_from_merge_phase>},
    {"adios", leaving<end_run_from_merge_phase>},
    {"refp", keyed<report_model_mass_properties>},                  // model commands
    {"cent", keyed<report_model_mass_properties>},
    {"centroid", keyed<report_model_mass_properties>},
    {"tmas", keyed<report_model_mass_properties>},
    {"pmas", keyed<report_model_mass_properties>},
    {"tmass", keyed<report_model_mass_properties>},
    {"pmass", keyed<report_model_mass_properties>},
    {"para", plain<define_merge_parameters>},
    {"paramete", plain<define_merge_parameters>},
    {"titl", plain<set_model_title>},
    {"title", plain<set_model_title>},
    {"mass", plain<report_model_mass_table>},
    {"write", leaving<write_from_merge_phase>},                     // leaving the phase
    {"control", leaving<return_to_control_phase>},
    {"block", leaving<return_to_control_phase>},
    {"beam", leaving<return_to_control_phase>},
    {"cbeam", leaving<return_to_control_phase>},
    {"sbeam", leaving<return_to_control_phase>},
    {"readmesh", leaving<return_to_control_phase>},
    {"trisf", leaving<return_to_control_phase>},
    {"cylinder", leaving<return_to_control_phase>},
    {"sphere", leaving<return_to_control_phase>},
    {"angle", plain<set_perspective_angle>},                        // perspective and explosion
    {"sclexp", plain<set_explode_scale>},
    {"expoff", plain<switch_explosion_off>},
    {"iniexp", plain<clear_explode_offsets>},
    {"pexp", plain<explode_merged_parts>},
    {"set", plain<set_merge_picture_option>},                       // picture settings
    {"mexp", plain<explode_merged_materials>},                      // perspective and explosion
    {"sdint", plain<set_surface_interiors>},
    {"npm", plain<add_new_point_mass>},                             // point masses, sets, conditions
    {"pm", plain<add_point_mass>},
    {"nset", plain<define_node_set_command>},
    {"fd", nodal_load<nodal_load_condition>},
    {"acc", nodal_load<nodal_load_condition>},
    {"fv", nodal_load<nodal_load_condition>},
    {"fc", nodal_load<nodal_load_condition>},
    {"ve", nodal_load<nodal_load_condition>},
    {"fa", nodal_load<nodal_load_condition>},
    {"mom", nodal_load<nodal_load_condition>},
    {"b", nodal_load<nodal_load_condition>},
    {"lb", nodal_load<nodal_load_condition>},
    {"sw", nodal_load<nodal_load_condition>},
    {"ft", nodal_load<nodal_load_condition>},
    {"fvv", nodal_load<nodal_load_condition>},
    {"vacc", nodal_load<nodal_load_condition>},
    {"te", nodal_load<nodal_load_condition>},
    {"tm", nodal_load<nodal_load_condition>},
    {"mp", nodal_load<nodal_load_condition>},
    {"v", nodal_load<nodal_load_condition>},
    {"si", nodal_load<nodal_slide_condition>},
    {"npb", nodal_load<nodal_load_condition>},
    {"tepro", nodal_load<nodal_load_condition>},
    {"bm", plain<generate_merge_beams>},                            // merge-phase beams
    {"rsl", chosen<nodal_load_edit, edit_merge_nodal_loads>, restore_loads},  // information commands
    {"infol", chosen<nodal_load_edit, edit_merge_nodal_loads>, list_loads},
    {"rml", chosen<nodal_load_edit, edit_merge_nodal_loads>, remove_loads},
    {"onset", plain<order_node_set_command>},                       // node-set editing
    {"pminfo", plain<list_merge_point_masses>},                     // information commands
    {"dc", plain<run_merge_desk_calculator>},
    {"jtinfo", plain<list_merge_joint_definitions>},
    {"mvnset", plain<move_node_set_command>},                       // node-set editing
    {"rvnset", plain<remove_node_set_command>},
    {"adnset", plain<add_nodes_to_set_command>},
    {"etd", plain<select_element_kinds>},                           // display selection
    {"crvnset", plain<sort_node_set_along_curve_command>},          // node-set editing
    {"scal", chosen<view_scale_axis, scale_merge_view>, scale_all}, // view scaling
    {"scale", chosen<view_scale_axis, scale_merge_view>, scale_all},
    {"xscl", chosen<view_scale_axis, scale_merge_view>, scale_x},
    {"xscale", chosen<view_scale_axis, scale_merge_view>, scale_x},
    {"yscl", chosen<view_scale_axis, scale_merge_view>, scale_y},
    {"yscale", chosen<view_scale_axis, scale_merge_view>, scale_y},
    {"zscl", chosen<view_scale_axis, scale_merge_view>, scale_z},
    {"zscale", chosen<view_scale_axis, scale_merge_view>, scale_z},
    {"nopl", chosen<int32_t, set_no_plot_switch>, 1},                // display selection
    {"noplot", chosen<int32_t, set_no_plot_switch>, 1},
    {"plot", chosen<int32_t, set_no_plot_switch>, 0},
    {"dps", chosen<display_list_mode, select_displayed_parts>, only_listed},
    {"aps", chosen<display_list_mode, select_displayed_parts>, add_listed},
    {"rps", chosen<display_list_mode, select_displayed_parts>, hide_listed},
    {"sd", plain<define_merge_surface>},                            // information commands
    {"spring", plain<define_merge_spring>},
    {"info", plain<report_merge_model_counts>},
    {"", keyed<choose_merge_output_format>},                        // any output-format name
    {"ztol", plain<set_zero_coordinate_tolerance>},
    {"rx", chosen<int32_t, rotate_merge_view>, 1},                  // view rotation
    {"trans", plain<translate_merge_view_centre>},
    {"center", plain<centre_merge_picture>},                        // centring the picture
    {"dpic", plain<print_picture_parameters>},                      // picture parameters, saved views
    {"rpic", plain<read_picture_parameters>},
    {"fix", plain<fix_merge_view>},                                 // view rotation
    {"shv", plain<show_saved_view>},                                // picture parameters, saved views
    {"sv", plain<save_view>},
    {"unfix", plain<unfix_merge_view>},                             // view rotation
    {"ry", chosen<int32_t, rotate_merge_view>, 2},
    {"rz", chosen<int32_t, rotate_merge_view>, 3},
    {"rest", plain<restore_merge_view>},
    {"restore", plain<restore_merge_view>},
    {"", keyed<tolerance_merge>},                                   // the tolerance keywords (run/settings/tolerance_commands.h)
    {"postscri", plain<set_merge_postscript_family>},               // panning, zoom, PostScript
    {"co", plain<run_condition_command>},                           // condition display
    {"conditio", plain<run_condition_command>},
    {"la", plain<labels_branch>},                                   // labels and locations
    {"labels", plain<labels_branch>},
    {"exp", plain<select_exploded_picture>},
    {"delem", plain<delete_merged_elements>},                       // element deletion
    {"u", chosen<picture_pan, pan_merge_picture>, pan_up},          // panning, zoom, PostScript
    {"ytrans", chosen<picture_pan, pan_merge_picture>, pan_up},
    {"d", chosen<picture_pan, pan_merge_picture>, pan_down},
    {"l", chosen<picture_pan, pan_merge_picture>, pan_left},
    {"zb", chosen<zoom_direction, zoom_merge_picture>, zoom_back},
    {"zf", chosen<zoom_direction, zoom_merge_picture>, zoom_forward},
    {"r", chosen<picture_pan, pan_merge_picture>, pan_right},
    {"xtrans", chosen<picture_pan, pan_merge_picture>, pan_right},
    {"bpto", plain<set_part_pair_merge_tolerance>},                 // tolerance merge
    {"bptol", plain<set_part_pair_merge_tolerance>},
    {"ptol", plain<set_part_merge_tolerance>},
    {"m", chosen<selection_change, select_displayed_material>, only_this},  // material and part display
    {"dm", chosen<selection_change, select_displayed_material>, only_this},
    {"dam", plain<show_all_materials>},
    {"p", chosen<selection_change, select_displayed_part>, only_this},
    {"dp", chosen<selection_change, select_displayed_part>, only_this},
    {"dms", chosen<display_list_mode, select_displayed_material_list>, only_listed},
    {"ams", chosen<display_list_mode, select_displayed_material_list>, add_listed},
    {"rms", chosen<display_list_mode, select_displayed_material_list>, hide_listed},
    {"av", chosen<view_animation_mode, animate_merge_view>, animate_even},  // view animation
    {"avc", chosen<view_animation_mode, animate_merge_view>, animate_eased},
    {"poor", chosen<int32_t, show_merge_picture>, 1},               // picture modes
    {"display", chosen<int32_t, show_merge_picture>, 4},
    {"disp", chosen<int32_t, show_merge_picture>, 4},
    {"draw", chosen<int32_t, show_merge_picture>, 5},
    {"tvv", chosen<int32_t, show_merge_picture>, 6},
    {"view", chosen<int32_t, show_merge_picture>, 6},
    {"reso", plain<set_raster_resolution>},
    {"resoluti", plain<set_raster_resolution>},
    {"dap", plain<show_all_parts>},                                 // material and part display
    {"mazt", keyed<set_curve_plot_option>},                                        // graphics-window options
    {"gset", keyed<set_curve_plot_option>},
    {"nofr", keyed<set_curve_plot_option>},
    {"noframe", keyed<set_curve_plot_option>},
    {"fram", keyed<set_curve_plot_option>},
    {"frame", keyed<set_curve_plot_option>},
    {"measure", plain<measure_merged_elements>},                    // element measures
    {"elm", plain<select_merged_elements>},
    {"elmoff", plain<clear_merged_element_selection>},
    {"ap", chosen<selection_change, select_displayed_part>, add_this},  // material and part display
    {"dsd", chosen<display_change, change_surface_display>, show_only},  // surface and 3D-curve display
    {"dasd", chosen<display_change, change_surface_display>, show_every},
    {"asd", chosen<display_change, change_surface_display>, show_too},
    {"dsds", chosen<display_list_mode, select_surface_list>, only_listed},
    {"asds", chosen<display_list_mode, select_surface_list>, add_listed},
    {"rsds", chosen<display_list_mode, select_surface_list>, hide_listed},
    {"rsd", chosen<display_change, change_surface_display>, hide_this},
    {"rasd", chosen<display_change, change_surface_display>, hide_every},
    {"ansd", plain<show_adjacent_surfaces>},
    {"sdinfo", plain<list_defined_surfaces>},
    {"dcd", chosen<display_change, change_3d_curve_display>, show_only},
    {"acd", chosen<display_change, change_3d_curve_display>, show_too},
    {"rcd", chosen<display_change, change_3d_curve_display>, hide_this},
    {"dcds", chosen<display_list_mode, select_3d_curve_list>, only_listed},
    {"acds", chosen<display_list_mode, select_3d_curve_list>, add_listed},
    {"rcds", chosen<display_list_mode, select_3d_curve_list>, hide_listed},
    {"racd", chosen<display_change, change_3d_curve_display>, hide_every},
    {"dacd", chosen<display_change, change_3d_curve_display>, show_every},
    {"cdinfo", plain<list_defined_3d_curves>},
    {"rp", chosen<selection_change, select_displayed_part>, remove_this},  // material and part display
    {"am", chosen<selection_change, select_displayed_material>, add_this},
    {"rm", chosen<selection_change, select_displayed_material>, remove_this},
    {"size", plain<report_merge_problem_size>},                     // model size
    {"ajnp", nearest_node, 1},                                      // node position, nearest node
    {"sajnp", nearest_node, 0},
    {"pn", move_node},
    {"refe", set_reference_point},
    {"referenc", set_reference_point},
    {"cenref", clear_reference_point},
    {"buoy", plain<define_buoyancy_load>},                          // buoyancy loads
};

}  // namespace

// The span looks straight into the table, which has static storage, so it stays valid for the
// whole run and nothing is copied.
std::span<const merge_branch> merge_keyword_ladder() { return ladder; }

// Availability is judged by the handler alone, not by the state of the run: a row built on
// nodal_load counts as available even when no expression services are set and the command would be
// refused.
bool is_available(const merge_branch& row) { return row.handler != &not_available; }

// Looks a keyword up without running anything: no context is passed, so a handler cannot be asked
// whether it would take the keyword. The answer therefore concerns the row, where run_merge_ladder
// also weighs what the handler says.
const merge_branch* find_merge_branch(const std::string& keyword) {
  return run::find_keyword_row(std::span<const merge_branch>(ladder), keyword);
}

branch_outcome run_merge_ladder(merge_context& mc, const std::string& keyword) {
  // The order of the rows is their order of priority. For cont, the loop passes over the semicolon
  // row, runs continue_after_merge_phase from the second row and returns leave; the rows further
  // down are not looked at. A row put above another that answers to the same keyword is therefore
  // tried before it.
  for (const merge_branch& row : ladder) {
    if (!row.offered(keyword)) continue;
    const branch_outcome outcome = row(mc, keyword);
    // Only not_taken keeps the walk going, so a row may decline and a later one still answer;
    // leave returns from here just as taken does.
    if (outcome != branch_outcome::not_taken) return outcome;
  }
  // Reached when no row was offered the keyword or those offered declined it. The function answers
  // taken whatever the chain does, so only a row of the ladder can answer leave.
  run_closing_chain(mc, keyword);
  return branch_outcome::taken;
}

}  // namespace hf::merge
