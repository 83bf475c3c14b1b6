// The second common command set, offered every keyword by every phase: the
// frame with its keyword table. A keyword none of its commands takes is
// offered to the 3D curve commands before the set reports it as not its own.
//
// The commands of the table arrive with their families; until then a
// keyword of the table is taken and refused with a message naming it, so it
// is never skipped silently nor reported as unknown.
#include <string_view>

#include "commands/command_tables.h"
#include "commands/command_context.h"
#include "commands/common_commands.h"
#include "commands/definition_deletion.h"
#include "commands/definition_listings.h"
#include "commands/curve_window_plots.h"
#include "commands/delegated_definitions.h"
#include "commands/geometric_calculator.h"
#include "commands/import_options.h"
#include "commands/integration_rules.h"
#include "commands/listing_commands.h"
#include "commands/model_data_commands.h"
#include "commands/model_settings_commands.h"
#include "commands/picture_option_commands.h"
#include "commands/point_query_commands.h"
#include "commands/presentation_settings.h"
#include "commands/replication_commands.h"
#include "commands/surface_definition_commands.h"
#include "geometry/curves_3d/curve_3d_commands.h"
#include "run/comments/comment_command.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::commands {
namespace {

// A command of the table that is not built yet: an input error, so a
// command file ends and a typed line is dropped with its arguments.
handled_code command_not_available(command_context& cc, const std::string& keyword) {
  run::write_message(cc.run.io, " error - command " + run::pad_right(keyword, run::keyword_length) +
                                    " is not available in this version");
  run::report_input_error(cc.run.io);
  return handled_code::taken;
}

// The commands that reach a member of the context beyond the keyword.
handled_code title_row(command_context& cc, const std::string& k) { return title_command(cc, cc.run.pictures, k); }
handled_code caption_row(command_context& cc, const std::string& k) { return caption_command(cc, cc.run.pictures, k); }
handled_code grid_row(command_context& cc, const std::string& k) { return grid_command(cc, cc.run.pictures, k); }
handled_code triad_row(command_context& cc, const std::string& k) { return triad_command(cc, cc.run.pictures, k); }
handled_code surface_row(command_context& cc, const std::string& k) {
  return define_surface_command(cc, cc.surfaces, k);
}
handled_code purge_row(command_context& cc, const std::string& k) { return purge_command(cc, cc.surfaces, k); }
handled_code viewpoint_surface_row(command_context& cc, const std::string& k) {
  return write_viewpoint_surface_command(cc, cc.surfaces, k);
}
handled_code polygon_node_row(command_context& cc, const std::string& k) {
  return polygon_node_command(cc, cc.surfaces, k);
}
handled_code locate_row(command_context& cc, const std::string& k) {
  return locate_command(cc, cc.surfaces.services, k);
}
handled_code project_row(command_context& cc, const std::string& k) {
  return project_command(cc, cc.surfaces.services, k);
}
handled_code projection_frame_row(command_context& cc, const std::string& k) {
  return projection_frame_command(cc, cc.surfaces.services, k);
}

// The commands of the second set that keep state in the context.
handled_code merge_node_set_pair_row(command_context& cc, const std::string& k) { return merge_node_set_pair_command(cc, cc.model_settings, k); }
handled_code total_mass_row(command_context& cc, const std::string& k) { return total_mass_command(cc, cc.model_settings, k); }
handled_code integration_order_row(command_context& cc, const std::string& k) { return integration_order_command(cc, cc.model_settings, k); }
handled_code small_gap_row(command_context& cc, const std::string& k) { return small_gap_command(cc, cc.model_settings, k); }
handled_code feature_tolerance_row(command_context& cc, const std::string& k) { return feature_tolerance_command(cc, cc.model_settings, k); }
handled_code delegated_definition_row(command_context& cc, const std::string& k) { return delegated_definition_command(cc, cc.definitions, k); }
handled_code beam_section_row(command_context& cc, const std::string& k) { return beam_section_command(cc, cc.definitions, k); }
handled_code volume_row(command_context& cc, const std::string& k) { return volume_command(cc, cc.definitions, k); }
handled_code spring_damper_row(command_context& cc, const std::string& k) { return spring_damper_command(cc, cc.definitions, k); }
handled_code nodal_distribution_row(command_context& cc, const std::string& k) { return nodal_distribution_command(cc, cc.definitions, k); }
handled_code nodal_distribution_plot_row(command_context& cc, const std::string& k) { return nodal_distribution_plot_command(cc, cc.definitions, k); }
handled_code load_curve_row(command_context& cc, const std::string& k) { return load_curve_command(cc, cc.model_data, k); }
handled_code load_curve_heading_row(command_context& cc, const std::string& k) { return load_curve_heading_command(cc, cc.model_data, k); }
handled_code arrival_time_row(command_context& cc, const std::string& k) { return arrival_time_command(cc, cc.model_data, k); }
handled_code distribution_row(command_context& cc, const std::string& k) { return distribution_command(cc, cc.model_data, k); }
handled_code model_data_definition_row(command_context& cc, const std::string& k) { return model_data_definition_command(cc, cc.model_data, k); }
handled_code rigid_body_pair_row(command_context& cc, const std::string& k) { return rigid_body_pair_command(cc, cc.model_data, k); }

handled_code delegated_listing_row(command_context& cc, const std::string& k) {
  return delegated_listing_command(cc, cc.definition_listings, k);
}
handled_code beam_section_listing_row(command_context& cc, const std::string& k) {
  return beam_section_listing_command(cc, cc.definition_listings, k);
}
handled_code definition_deletion_row(command_context& cc, const std::string& k) {
  return definition_deletion_command(cc, cc.definition_deletions, k);
}
handled_code copy_3d_curves_row(command_context& cc, const std::string& k) {
  return copy_3d_curves_command(cc, cc.definition_deletions, k);
}
handled_code comment_row(command_context& cc, const std::string&) {
  (void)run::read_comment_command(cc.run.io, cc.run.comments);
  return handled_code::taken;
}

// The picture and presentation settings.
handled_code back_plane_row(command_context& cc, const std::string& k) { return back_plane_command(cc, cc.presentation, k); }
handled_code slice_row(command_context& cc, const std::string& k) { return slice_command(cc, cc.presentation, k); }
handled_code autodraw_row(command_context& cc, const std::string& k) { return autodraw_command(cc, cc.presentation, k); }
handled_code eps_options_row(command_context& cc, const std::string& k) { return eps_options_command(cc, cc.presentation, k); }
handled_code vaz_colour_row(command_context& cc, const std::string& k) { return vaz_colour_command(cc, cc.presentation, k); }
handled_code show_iges_groups_row(command_context& cc, const std::string& k) { return show_iges_groups_command(cc, cc.presentation, k); }
handled_code demo_echo_row(command_context& cc, const std::string& k) { return demo_echo_command(cc, cc.presentation, k); }
handled_code demo_options_row(command_context& cc, const std::string& k) { return demo_options_command(cc, cc.presentation, k); }
handled_code demo_time_row(command_context& cc, const std::string& k) { return demo_time_command(cc, cc.presentation, k); }

// The import options and the curve window plots.
handled_code proe_option_row(command_context& cc, const std::string& k) { return proe_option_command(cc, cc.run.settings.import_options, k); }
handled_code catia_option_row(command_context& cc, const std::string& k) { return catia_option_command(cc, cc.run.settings.import_options, k); }
handled_code iges_repair_row(command_context& cc, const std::string& k) { return iges_repair_command(cc, cc.run.settings.import_options, k); }
handled_code unigraf_option_row(command_context& cc, const std::string& k) { return unigraf_option_command(cc, cc.run.settings.import_options, k); }
handled_code trimming_space_row(command_context& cc, const std::string& k) { return trimming_space_command(cc, cc.run.settings.import_options, k); }
handled_code trimming_switch_row(command_context& cc, const std::string& k) { return trimming_switch_command(cc, cc.run.settings.import_options, k); }
handled_code polygon_list_limit_row(command_context& cc, const std::string& k) { return polygon_list_limit_command(cc, cc.run.settings.import_options, k); }
handled_code accuracy_row(command_context& cc, const std::string& k) { return accuracy_command(cc, cc.run.settings.import_options, k); }
handled_code edge_file_row(command_context& cc, const std::string& k) { return edge_file_command(cc, cc.run.settings.import_options, k); }
handled_code no_plot_row(command_context& cc, const std::string& k) { return no_plot_command(cc, cc.curve_window, k); }
handled_code plot_row(command_context& cc, const std::string& k) { return plot_command(cc, cc.curve_window, k); }
handled_code load_curve_plot_row(command_context& cc, const std::string& k) { return load_curve_plot_command(cc, cc.curve_window, k); }
handled_code all_curves_plot_row(command_context& cc, const std::string& k) { return all_curves_plot_command(cc, cc.curve_window, k); }
handled_code curve_range_plot_row(command_context& cc, const std::string& k) { return curve_range_plot_command(cc, cc.curve_window, k); }
handled_code curve_angle_check_row(command_context& cc, const std::string& k) { return curve_angle_check_command(cc, cc.curve_window, k); }
handled_code curve_list_plot_row(command_context& cc, const std::string& k) { return curve_list_plot_command(cc, cc.curve_window, k); }

// The commands in the order they are tried; the first row whose keyword
// equals the keyword exactly (its first eight characters) wins, so the only
// abbreviations are the rows themselves. "purge" is refused in the part
// phase and goes on down the table. The comment of a row names the family
// of its command.
constexpr command_row commands_b[] = {
    {"pslv", push_level_command},                      // replication levels and transformations
    {"pplv", pop_level_command},                       // replication levels and transformations
    {"lev", level_command},                            // replication levels and transformations
    {"mns", merge_node_set_pair_row},                    // model settings
    {"gmi", increment_command},                        // replication levels and transformations
    {"gsii", increment_command},                       // replication levels and transformations
    {"lmi", increment_command},                        // replication levels and transformations
    {"lsii", increment_command},                       // replication levels and transformations
    {"jd", delegated_definition_row},                     // delegated definitions and listings
    {"box", box_command},                              // titles and picture options
    {"tpara", typed_parameter_command},                  // model settings
    {"tparamet", typed_parameter_command},               // model settings
    {"tmm", total_mass_row},                           // model settings
    {"nerl", numbering_rule_command},                   // model settings
    {"lsbsd", delegated_definition_row},                  // delegated definitions and listings
    {"bsd", beam_section_row},                         // delegated definitions and listings
    {"vigq", integration_order_row},                   // model settings
    {"orpt", orientation_point_command},                   // model settings
    {"igesfile", command_not_available},               // IGES files and cache
    {"vd", volume_row},                                // delegated definitions and listings
    {"lsys", delegated_definition_row},                   // delegated definitions and listings
    {"titl", title_row},                               // titles and picture options
    {"title", title_row},                              // titles and picture options
    {"saveiges", command_not_available},               // IGES files and cache
    {"spd", spring_damper_row},                        // delegated definitions and listings
    {"bind", beam_integration_rule_command},                   // integration rules
    {"sind", shell_integration_rule_command},                   // integration rules
    {"quadrati", element_order_command},               // model settings
    {"linear", element_order_command},                 // model settings
    {"ndd", nodal_distribution_row},                    // delegated definitions and listings
    {"dndd", nodal_distribution_plot_row},                   // delegated definitions and listings
    {"useiges", command_not_available},                // IGES files and cache
    {"ad", command_not_available},                     // picture annotations
    {"pad", command_not_available},                    // picture annotations
    {"dad", command_not_available},                    // picture annotations
    {"rad", command_not_available},                    // picture annotations
    {"aad", command_not_available},                    // picture annotations
    {"dads", command_not_available},                   // picture annotations
    {"daad", command_not_available},                   // picture annotations
    {"raad", command_not_available},                   // picture annotations
    {"pvpn", polygon_node_row},                        // surface definitions
    {"mvpn", polygon_node_row},                        // surface definitions
    {"mpc", delegated_definition_row},                    // delegated definitions and listings
    {"rigid", delegated_definition_row},                  // delegated definitions and listings
    {"nsetinfo", node_set_listing_command},               // delegated definitions and listings
    {"nsetc", node_set_comment_command},                  // delegated definitions and listings
    {"gct", global_transformation_command},                    // replication levels and transformations
    {"purge", purge_row, routing_step::none, true}, // surface definitions
    {"wrvpsd", viewpoint_surface_row},                 // surface definitions
    {"caption", caption_row},                          // titles and picture options
    {"grid", grid_row},                                // titles and picture options
    {"triad", triad_row},                              // titles and picture options
    {"sd", surface_row},                               // surface definitions
    {"dlv", command_not_available},                    // IGES levels and groups
    {"dgrp", command_not_available},                   // IGES levels and groups
    {"agrp", command_not_available},                   // IGES levels and groups
    {"alv", command_not_available},                    // IGES levels and groups
    {"rgrp", command_not_available},                   // IGES levels and groups
    {"rlv", command_not_available},                    // IGES levels and groups
    {"dlvs", command_not_available},                   // IGES levels and groups
    {"smgap", small_gap_row},                          // model settings
    {"fetol", feature_tolerance_row},                  // model settings
    {"distance", distance_command},                    // geometric calculator
    {"subang", subtended_angle_command},                 // geometric calculator
    {"inprod", dot_product_command},                   // geometric calculator
    {"crprod", cross_product_command},                 // geometric calculator
    // second half
    {"locate", locate_row},                            // point queries
    {"delnset", node_set_deletion_command},                // deleting and copying
    {"dgrps", show_iges_groups_row},                   // picture settings
    {"sdinfo", surface_listing_command},                 // definition listings
    {"cdinfo", curve_listing_command},                 // definition listings
    {"nurbsd", command_not_available},                 // IGES import
    {"vpsd", command_not_available},                   // IGES import
    {"igessd", command_not_available},                 // IGES import
    {"igespd", command_not_available},                 // IGES import
    {"sid", sliding_interface_definition_command},                    // model data
    {"edgefile", edge_file_row},                       // import options
    {"backplan", back_plane_row},                      // picture settings
    {"slice", slice_row},                              // picture settings
    {"plan", model_data_definition_row},                   // model data
    {"plane", model_data_definition_row},                  // model data
    {"nopl", no_plot_row},                             // curve window plots
    {"noplot", no_plot_row},                           // curve window plots
    {"plot", plot_row},                                // curve window plots
    {"lcd", load_curve_row},                           // model data
    {"lchead", load_curve_heading_row},                 // model data
    {"flcd", load_curve_row},                          // model data
    {"arri", arrival_time_row},                        // model data
    {"dist", distribution_row},                        // model data
    {"distribu", distribution_row},                    // model data
    {"detp", model_data_definition_row},                   // model data
    {"trp", model_data_definition_row},                    // model data
    {"shso", master_slave_materials_command},                   // model data
    {"pinf", part_contents_command},                   // definition listings
    {"pinfo", part_contents_command},                  // definition listings
    {"jtinfo", delegated_listing_row},                 // definition listings
    {"plinfo", delegated_listing_row},                 // definition listings
    {"ldinfo", delegated_listing_row},                 // definition listings
    {"lcinfo", delegated_listing_row},                 // definition listings
    {"painfo", parameter_listing_command},                 // definition listings
    {"lsysinfo", delegated_listing_row},               // definition listings
    {"siinfo", sliding_interface_listing_command},                 // definition listings
    {"spinfo", delegated_listing_row},                 // definition listings
    {"bsinfo", beam_section_listing_row},                 // definition listings
    {"comment", comment_row},                          // saved comments
    {"lcv", load_curve_plot_row},                      // curve window plots
    {"lv", all_curves_plot_row},                       // curve window plots
    {"rigbm", rigid_body_pair_row},                    // model data
    {"lvs", curve_range_plot_row},                     // curve window plots
    {"ckl", curve_angle_check_row},                    // curve window plots
    {"lvi", curve_list_plot_row},                      // curve window plots
    {"accuracy", accuracy_row},                        // import options
    {"report", report_command},                        // definition listings
    {"lct", local_transformation_command},                    // model data
    {"lasd", active_surface_listing_command},                   // definition listings
    {"igescd", command_not_available},                 // IGES import
    {"iges", command_not_available},                   // IGES import
    {"proe", proe_option_row},                         // import options
    {"catia", catia_option_row},                       // import options
    {"igesfx", iges_repair_row},                       // import options
    {"unigraf", unigraf_option_row},                   // import options
    {"ltrim", trimming_space_row},                     // import options
    {"project", project_row},                          // point queries
    {"autodraw", autodraw_row},                        // picture settings
    {"lacd", active_curve_listing_command},                   // definition listings
    {"trimming", trimming_switch_row},                 // import options
    {"epsf", eps_options_row},                         // picture settings
    {"npll", polygon_list_limit_row},                   // import options
    {"cpcds", copy_3d_curves_row},                     // deleting and copying
    {"pjdir", projection_frame_row},                   // point queries
    {"delsd", definition_deletion_row},                  // deleting and copying
    {"delsds", definition_deletion_row},                 // deleting and copying
    {"delcd", definition_deletion_row},                  // deleting and copying
    {"delcds", definition_deletion_row},                 // deleting and copying
    {"delld", definition_deletion_row},                  // deleting and copying
    {"dellds", definition_deletion_row},                 // deleting and copying
    {"jplcol", vaz_colour_row},                        // picture settings
    {"echo", demo_echo_row},                           // picture settings
    {"dopts", demo_options_row},                       // picture settings
    {"dtime", demo_time_row},                          // picture settings
};

}  // namespace

std::span<const command_row> common_commands_b_table() { return commands_b; }

handled_code run_common_commands_b(command_context& cc, const std::string& keyword, int32_t& surface_use) {
  surface_use = 0;
  cc.surfaces.surface_use = 0;
  const bool part_phase = cc.run.io.phase_word == 2;
  for (const command_row& row : commands_b) {
    if (row.refused_in_part_phase && part_phase) continue;
    if (!run::keyword_is(keyword, row.keyword)) continue;
    const handled_code handled = row.handler(cc, keyword);
    surface_use = cc.surfaces.surface_use;
    return handled;
  }
  if (geometry::define_3d_curve(cc.run, keyword, 0, 0)) return handled_code::taken;
  return handled_code::not_taken;
}

handled_code run_common_commands_b(command_context& cc, const std::string& keyword) {
  int32_t surface_use = 0;
  return run_common_commands_b(cc, keyword, surface_use);
}

}  // namespace hf::commands
