// The second common command set, offered every keyword by every phase: the
// frame with its keyword table. A keyword none of its commands takes is
// offered to the 3D curve commands before the set reports it as not its own.
#include <string_view>
#include <type_traits>

#include "commands/command_tables.h"
#include "commands/command_context.h"
#include "commands/command_sets/common_commands.h"
#include "commands/command_sets/annotation_commands.h"
#include "commands/definitions/definition_deletion.h"
#include "commands/definitions/definition_listings.h"
#include "commands/pictures/curve_window_plots.h"
#include "commands/definitions/delegated_definitions.h"
#include "commands/queries/geometric_calculator.h"
#include "commands/geometry_import/iges_file_commands.h"
#include "commands/geometry_import/iges_import_commands.h"
#include "commands/settings/import_options.h"
#include "commands/definitions/integration_rules.h"
#include "commands/command_sets/listing_commands.h"
#include "commands/definitions/model_data_commands.h"
#include "commands/settings/model_settings_commands.h"
#include "commands/pictures/picture_option_commands.h"
#include "commands/queries/point_query_commands.h"
#include "commands/settings/presentation_settings.h"
#include "commands/definitions/replication_commands.h"
#include "commands/definitions/surface_definition_commands.h"
#include "geometry/curves_3d/curve_3d_commands.h"
#include "run/comments/comment_command.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::commands {
namespace {

// The definers that delegated_definition_command hands a row to.
namespace delegated {
constexpr auto joint = static_cast<int32_t>(delegated_definition::joint);
constexpr auto local_system = static_cast<int32_t>(delegated_definition::local_system);
constexpr auto node_set = static_cast<int32_t>(delegated_definition::node_set_constraint);
constexpr auto rigid_body = static_cast<int32_t>(delegated_definition::rigid_body_constraint);
constexpr auto beam_sections = static_cast<int32_t>(delegated_definition::beam_section_listing);
}  // namespace delegated

// The replication increments that increment_command reads.
namespace increment {
constexpr auto global_material = static_cast<int32_t>(increment_row::global_material);
constexpr auto global_slide = static_cast<int32_t>(increment_row::global_slide);
constexpr auto local_material = static_cast<int32_t>(increment_row::local_material);
constexpr auto local_slide = static_cast<int32_t>(increment_row::local_slide);
}  // namespace increment

handled_code comment_row(command_context& cc, const std::string&, int32_t) {
  (void)run::read_comment_command(cc.run.io, cc.run.comments);
  return handled_code::taken;
}

// The state each family of commands keeps in the context, by its type.
template <typename>
struct state_tag {};
run::picture_options& state_of(command_context& cc, state_tag<run::picture_options>) { return cc.run.pictures; }
run::geometry_import_options& state_of(command_context& cc, state_tag<run::geometry_import_options>) {
  return cc.run.settings.import_options;
}
surface_command_state& state_of(command_context& cc, state_tag<surface_command_state>) { return cc.surfaces; }
surface_services& state_of(command_context& cc, state_tag<surface_services>) { return cc.surfaces.services; }
model_settings_state& state_of(command_context& cc, state_tag<model_settings_state>) { return cc.model_settings; }
delegated_definition_state& state_of(command_context& cc, state_tag<delegated_definition_state>) {
  return cc.definitions;
}
model_data_state& state_of(command_context& cc, state_tag<model_data_state>) { return cc.model_data; }
definition_listing_services& state_of(command_context& cc, state_tag<definition_listing_services>) {
  return cc.definition_listings;
}
definition_deletion_state& state_of(command_context& cc, state_tag<definition_deletion_state>) {
  return cc.definition_deletions;
}
presentation_state& state_of(command_context& cc, state_tag<presentation_state>) { return cc.presentation; }
curve_window_state& state_of(command_context& cc, state_tag<curve_window_state>) { return cc.curve_window; }
annotation_state& state_of(command_context& cc, state_tag<annotation_state>) { return cc.annotations; }

template <typename>
struct state_parameter;
template <typename State>
struct state_parameter<handled_code (*)(command_context&, State&, const std::string&)> {
  using type = std::remove_const_t<State>;
};
template <typename State>
struct state_parameter<handled_code (*)(command_context&, State&, const std::string&, int32_t)> {
  using type = std::remove_const_t<State>;
};

// A command that takes its family's state besides the keyword, and the row's
// argument when it has a parameter for it.
template <auto handler>
handled_code with_state(command_context& cc, const std::string& keyword, int32_t argument) {
  auto& state = state_of(cc, state_tag<typename state_parameter<decltype(handler)>::type>{});
  if constexpr (std::is_invocable_v<decltype(handler), command_context&, decltype(state), const std::string&,
                                    int32_t>) {
    return handler(cc, state, keyword, argument);
  } else {
    return handler(cc, state, keyword);
  }
}

// A command that the part phase does not offer: there the keyword goes on
// down the table.
template <command_handler handler>
handled_code outside_part_phase(command_context& cc, const std::string& keyword, int32_t argument) {
  if (cc.run.io.phase_word == 2) return handled_code::not_taken;
  return handler(cc, keyword, argument);
}

// The commands in the order they are tried; the first row whose keyword
// equals the keyword exactly (its first eight characters) and takes it wins,
// so the only abbreviations are the rows themselves. "purge" is not taken in
// the part phase and goes on down the table. The comment of a row names the family
// of its command.
constexpr command_row commands_b[] = {
    {"pslv", plain<push_level_command>},                             // replication levels and transformations
    {"pplv", plain<pop_level_command>},                              // replication levels and transformations
    {"lev", plain<level_command>},                                   // replication levels and transformations
    {"mns", with_state<merge_node_set_pair_command>},                // model settings
    {"gmi", increment_command, increment::global_material},          // replication levels and transformations
    {"gsii", increment_command, increment::global_slide},            // replication levels and transformations
    {"lmi", increment_command, increment::local_material},           // replication levels and transformations
    {"lsii", increment_command, increment::local_slide},             // replication levels and transformations
    {"jd", with_state<delegated_definition_command>, delegated::joint}, // delegated definitions and listings
    {"box", plain<box_command>},                                     // titles and picture options
    {"tpara", plain<typed_parameter_command>},                       // model settings
    {"tparamet", plain<typed_parameter_command>},                    // model settings
    {"tmm", with_state<total_mass_command>},                         // model settings
    {"nerl", plain<numbering_rule_command>},                         // model settings
    {"lsbsd", with_state<delegated_definition_command>, delegated::beam_sections}, // delegated definitions and listings
    {"bsd", with_state<beam_section_command>},                       // delegated definitions and listings
    {"vigq", with_state<integration_order_command>},                 // model settings
    {"orpt", plain<orientation_point_command>},                      // model settings
    {"igesfile", plain<iges_file_command>},                          // IGES files and cache
    {"vd", with_state<volume_command>},                              // delegated definitions and listings
    {"lsys", with_state<delegated_definition_command>, delegated::local_system}, // delegated definitions and listings
    {"titl", with_state<title_command>},                             // titles and picture options
    {"title", with_state<title_command>},                            // titles and picture options
    {"saveiges", plain<save_iges_cache_command>},                    // IGES files and cache
    {"spd", with_state<spring_damper_command>},                      // delegated definitions and listings
    {"bind", plain<beam_integration_rule_command>},                  // integration rules
    {"sind", plain<shell_integration_rule_command>},                 // integration rules
    {"quadrati", element_order_command, 2},                          // model settings
    {"linear", element_order_command, 1},                            // model settings
    {"ndd", with_state<nodal_distribution_command>},                 // delegated definitions and listings
    {"dndd", with_state<nodal_distribution_plot_command>},           // delegated definitions and listings
    {"useiges", plain<use_iges_cache_command>},                      // IGES files and cache
    {"ad", with_state<define_annotation>},                           // picture annotations
    {"pad", with_state<place_annotation>},                           // picture annotations
    {"dad", with_state<draw_only_annotation>},                       // picture annotations
    {"rad", with_state<stop_drawing_annotation>},                    // picture annotations
    {"aad", with_state<add_drawn_annotation>},                       // picture annotations
    {"dads", with_state<draw_listed_annotations>},                   // picture annotations
    {"daad", with_state<draw_all_annotations>},                      // picture annotations
    {"raad", with_state<draw_no_annotations>},                       // picture annotations
    {"pvpn", with_state<polygon_node_command>},                      // surface definitions
    {"mvpn", with_state<polygon_node_command>},                      // surface definitions
    {"mpc", with_state<delegated_definition_command>, delegated::node_set}, // delegated definitions and listings
    {"rigid", with_state<delegated_definition_command>, delegated::rigid_body}, // delegated definitions and listings
    {"nsetinfo", plain<node_set_listing_command>},                   // delegated definitions and listings
    {"nsetc", plain<node_set_comment_command>},                      // delegated definitions and listings
    {"gct", plain<global_transformation_command>},                   // replication levels and transformations
    {"purge", outside_part_phase<with_state<purge_command>>},       // surface definitions
    {"wrvpsd", with_state<write_viewpoint_surface_command>},         // surface definitions
    {"caption", with_state<caption_command>},                        // titles and picture options
    {"grid", with_state<grid_command>},                              // titles and picture options
    {"triad", with_state<triad_command>},                            // titles and picture options
    {"sd", with_state<define_surface_command>},                      // surface definitions
    {"dlv", plain<iges_level_display_command>},                      // IGES levels and groups
    {"dgrp", plain<iges_group_display_command>},                     // IGES levels and groups
    {"agrp", plain<iges_group_display_command>},                     // IGES levels and groups
    {"alv", plain<iges_level_display_command>},                      // IGES levels and groups
    {"rgrp", plain<iges_group_display_command>},                     // IGES levels and groups
    {"rlv", plain<iges_level_display_command>},                      // IGES levels and groups
    {"dlvs", plain<iges_level_display_command>},                     // IGES levels and groups
    {"smgap", with_state<small_gap_command>},                        // model settings
    {"fetol", with_state<feature_tolerance_command>},                // model settings
    {"distance", plain<distance_command>},                           // geometric calculator
    {"subang", plain<subtended_angle_command>},                      // geometric calculator
    {"inprod", plain<dot_product_command>},                          // geometric calculator
    {"crprod", plain<cross_product_command>},                        // geometric calculator
    // second half
    {"locate", with_state<locate_command>},                          // point queries
    {"delnset", plain<node_set_deletion_command>},                   // deleting and copying
    {"dgrps", with_state<show_iges_groups_command>},                 // picture settings
    {"sdinfo", plain<surface_listing_command>},                      // definition listings
    {"cdinfo", plain<curve_listing_command>},                        // definition listings
    {"nurbsd", plain<nurbs_surfaces_command>},                       // IGES import
    {"vpsd", with_state<viewpoint_surfaces_command>},                // IGES import
    {"igessd", plain<iges_surfaces_command>},                        // IGES import
    {"igespd", plain<iges_planes_command>},                          // IGES import
    {"sid", plain<sliding_interface_definition_command>},            // model data
    {"edgefile", with_state<edge_file_command>},                     // import options
    {"backplan", with_state<back_plane_command>},                    // picture settings
    {"slice", with_state<slice_command>},                            // picture settings
    {"plan", with_state<model_data_definition_command>, 1},          // model data
    {"plane", with_state<model_data_definition_command>, 1},         // model data
    {"nopl", with_state<no_plot_command>},                           // curve window plots
    {"noplot", with_state<no_plot_command>},                         // curve window plots
    {"plot", with_state<plot_command>},                              // curve window plots
    {"lcd", with_state<load_curve_command>, 0},                      // model data
    {"lchead", with_state<load_curve_heading_command>},              // model data
    {"flcd", with_state<load_curve_command>, 1},                     // model data
    {"arri", with_state<arrival_time_command>},                      // model data
    {"dist", with_state<distribution_command>},                      // model data
    {"distribu", with_state<distribution_command>},                  // model data
    {"detp", with_state<model_data_definition_command>, 0},          // model data
    {"trp", with_state<model_data_definition_command>, 0},           // model data
    {"shso", plain<master_slave_materials_command>},                 // model data
    {"pinf", plain<part_contents_command>},                          // definition listings
    {"pinfo", plain<part_contents_command>},                         // definition listings
    {"jtinfo", with_state<delegated_listing_command>},               // definition listings
    {"plinfo", with_state<delegated_listing_command>},               // definition listings
    {"ldinfo", with_state<delegated_listing_command>},               // definition listings
    {"lcinfo", with_state<delegated_listing_command>},               // definition listings
    {"painfo", plain<parameter_listing_command>},                    // definition listings
    {"lsysinfo", with_state<delegated_listing_command>},             // definition listings
    {"siinfo", plain<sliding_interface_listing_command>},            // definition listings
    {"spinfo", with_state<delegated_listing_command>},               // definition listings
    {"bsinfo", with_state<beam_section_listing_command>},            // definition listings
    {"comment", comment_row},                                        // saved comments
    {"lcv", with_state<load_curve_plot_command>},                    // curve window plots
    {"lv", with_state<all_curves_plot_command>},                     // curve window plots
    {"rigbm", with_state<rigid_body_pair_command>},                  // model data
    {"lvs", with_state<curve_range_plot_command>},                   // curve window plots
    {"ckl", with_state<curve_angle_check_command>},                  // curve window plots
    {"lvi", with_state<curve_list_plot_command>},                    // curve window plots
    {"accuracy", with_state<accuracy_command>},                      // import options
    {"report", plain<report_command>},                               // definition listings
    {"lct", plain<local_transformation_command>},                    // model data
    {"lasd", plain<active_surface_listing_command>},                 // definition listings
    {"igescd", plain<iges_curves_command>},                          // IGES import
    {"iges", plain<iges_import_command>},                            // IGES import
    {"proe", with_state<proe_option_command>},                       // import options
    {"catia", with_state<catia_option_command>},                     // import options
    {"igesfx", with_state<iges_repair_command>},                     // import options
    {"unigraf", with_state<unigraf_option_command>},                 // import options
    {"ltrim", with_state<trimming_space_command>},                   // import options
    {"project", with_state<project_command>},                        // point queries
    {"autodraw", with_state<autodraw_command>},                      // picture settings
    {"lacd", plain<active_curve_listing_command>},                   // definition listings
    {"trimming", with_state<trimming_switch_command>},               // import options
    {"epsf", with_state<eps_options_command>},                       // picture settings
    {"npll", with_state<polygon_list_limit_command>},                // import options
    {"cpcds", with_state<copy_3d_curves_command>},                   // deleting and copying
    {"pjdir", with_state<projection_frame_command>},                 // point queries
    {"delsd", with_state<definition_deletion_command>},              // deleting and copying
    {"delsds", with_state<definition_deletion_command>},             // deleting and copying
    {"delcd", with_state<definition_deletion_command>},              // deleting and copying
    {"delcds", with_state<definition_deletion_command>},             // deleting and copying
    {"delld", with_state<definition_deletion_command>},              // deleting and copying
    {"dellds", with_state<definition_deletion_command>},             // deleting and copying
    {"jplcol", with_state<vaz_colour_command>},                      // picture settings
    {"echo", with_state<demo_echo_command>},                         // picture settings
    {"dopts", with_state<demo_options_command>},                     // picture settings
    {"dtime", with_state<demo_time_command>},                        // picture settings
};

}  // namespace

std::span<const command_row> common_commands_b_table() { return commands_b; }

handled_code run_common_commands_b(command_context& cc, const std::string& keyword, int32_t& surface_use) {
  surface_use = 0;
  cc.surfaces.surface_use = 0;
  for (const command_row& row : commands_b) {
    if (!row.offered(keyword)) continue;
    const handled_code handled = row(cc, keyword);
    if (handled == handled_code::not_taken) continue;
    surface_use = cc.surfaces.surface_use;
    return handled;
  }
  if (geometry::define_3d_curve(cc.run, cc.curves_3d, cc.expressions, cc.curves_2d, keyword, 0, 0)) {
    return handled_code::taken;
  }
  return handled_code::not_taken;
}

handled_code run_common_commands_b(command_context& cc, const std::string& keyword) {
  int32_t surface_use = 0;
  return run_common_commands_b(cc, keyword, surface_use);
}

}  // namespace hf::commands
