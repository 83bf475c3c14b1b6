// The second common command set, offered every keyword by every phase: the
// frame with its keyword table. A keyword none of its commands takes is
// offered to the 3D curve commands before the set reports it as not its own.
//
// The commands of the table arrive with their families; until then a
// keyword of the table is taken and refused with a message naming it, so it
// is never skipped silently nor reported as unknown.
#include <string_view>

#include "commands/command_tables.h"
#include "commands/common_commands.h"
#include "commands/geometric_calculator.h"
#include "commands/listing_commands.h"
#include "commands/model_settings_commands.h"
#include "commands/picture_option_commands.h"
#include "commands/point_query_commands.h"
#include "commands/replication_commands.h"
#include "commands/surface_definition_commands.h"
#include "geometry/curves_3d/curve_3d_commands.h"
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

// The commands in the order they are tried; the first row whose keyword
// equals the keyword exactly (its first eight characters) wins, so the only
// abbreviations are the rows themselves. "purge" is refused in the part
// phase and goes on down the table. The comment of a row names the family
// of its command.
constexpr command_row commands_b[] = {
    {"pslv", push_level_command},                      // replication levels and transformations
    {"pplv", pop_level_command},                       // replication levels and transformations
    {"lev", level_command},                            // replication levels and transformations
    {"mns", command_not_available},                    // model settings
    {"gmi", increment_command},                        // replication levels and transformations
    {"gsii", increment_command},                       // replication levels and transformations
    {"lmi", increment_command},                        // replication levels and transformations
    {"lsii", increment_command},                       // replication levels and transformations
    {"jd", command_not_available},                     // delegated definitions and listings
    {"box", box_command},                              // titles and picture options
    {"tpara", command_not_available},                  // model settings
    {"tparamet", command_not_available},               // model settings
    {"tmm", command_not_available},                    // model settings
    {"nerl", command_not_available},                   // model settings
    {"lsbsd", command_not_available},                  // delegated definitions and listings
    {"bsd", command_not_available},                    // delegated definitions and listings
    {"vigq", command_not_available},                   // model settings
    {"orpt", command_not_available},                   // model settings
    {"igesfile", command_not_available},               // IGES files and cache
    {"vd", command_not_available},                     // delegated definitions and listings
    {"lsys", command_not_available},                   // delegated definitions and listings
    {"titl", title_row},                               // titles and picture options
    {"title", title_row},                              // titles and picture options
    {"saveiges", command_not_available},               // IGES files and cache
    {"spd", command_not_available},                    // delegated definitions and listings
    {"bind", command_not_available},                   // integration rules
    {"sind", command_not_available},                   // integration rules
    {"quadrati", element_order_command},               // model settings
    {"linear", element_order_command},                 // model settings
    {"ndd", command_not_available},                    // delegated definitions and listings
    {"dndd", command_not_available},                   // delegated definitions and listings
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
    {"mpc", command_not_available},                    // delegated definitions and listings
    {"rigid", command_not_available},                  // delegated definitions and listings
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
    {"smgap", command_not_available},                  // model settings
    {"fetol", command_not_available},                  // model settings
    {"distance", distance_command},                    // geometric calculator
    {"subang", subtended_angle_command},                 // geometric calculator
    {"inprod", dot_product_command},                   // geometric calculator
    {"crprod", cross_product_command},                 // geometric calculator
    // second half
    {"locate", locate_row},                            // point queries
    {"delnset", node_set_deletion_command},                // deleting and copying
    {"dgrps", command_not_available},                  // picture settings
    {"sdinfo", surface_listing_command},                 // definition listings
    {"cdinfo", curve_listing_command},                 // definition listings
    {"nurbsd", command_not_available},                 // IGES import
    {"vpsd", command_not_available},                   // IGES import
    {"igessd", command_not_available},                 // IGES import
    {"igespd", command_not_available},                 // IGES import
    {"sid", sliding_interface_definition_command},                    // model data
    {"edgefile", command_not_available},               // import options
    {"backplan", command_not_available},               // picture settings
    {"slice", command_not_available},                  // picture settings
    {"plan", command_not_available},                   // model data
    {"plane", command_not_available},                  // model data
    {"nopl", command_not_available},                   // curve window plots
    {"noplot", command_not_available},                 // curve window plots
    {"plot", command_not_available},                   // curve window plots
    {"lcd", command_not_available},                    // model data
    {"lchead", command_not_available},                 // model data
    {"flcd", command_not_available},                   // model data
    {"arri", command_not_available},                   // model data
    {"dist", command_not_available},                   // model data
    {"distribu", command_not_available},               // model data
    {"detp", command_not_available},                   // model data
    {"trp", command_not_available},                    // model data
    {"shso", command_not_available},                   // model data
    {"pinf", part_contents_command},                   // definition listings
    {"pinfo", part_contents_command},                  // definition listings
    {"jtinfo", command_not_available},                 // definition listings
    {"plinfo", command_not_available},                 // definition listings
    {"ldinfo", command_not_available},                 // definition listings
    {"lcinfo", command_not_available},                 // definition listings
    {"painfo", command_not_available},                 // definition listings
    {"lsysinfo", command_not_available},               // definition listings
    {"siinfo", sliding_interface_listing_command},                 // definition listings
    {"spinfo", command_not_available},                 // definition listings
    {"bsinfo", command_not_available},                 // definition listings
    {"comment", command_not_available},                // saved comments
    {"lcv", command_not_available},                    // curve window plots
    {"lv", command_not_available},                     // curve window plots
    {"rigbm", command_not_available},                  // model data
    {"lvs", command_not_available},                    // curve window plots
    {"ckl", command_not_available},                    // curve window plots
    {"lvi", command_not_available},                    // curve window plots
    {"accuracy", command_not_available},               // import options
    {"report", command_not_available},                 // definition listings
    {"lct", local_transformation_command},                    // model data
    {"lasd", command_not_available},                   // definition listings
    {"igescd", command_not_available},                 // IGES import
    {"iges", command_not_available},                   // IGES import
    {"proe", command_not_available},                   // import options
    {"catia", command_not_available},                  // import options
    {"igesfx", command_not_available},                 // import options
    {"unigraf", command_not_available},                // import options
    {"ltrim", command_not_available},                  // import options
    {"project", project_row},                          // point queries
    {"autodraw", command_not_available},               // picture settings
    {"lacd", command_not_available},                   // definition listings
    {"trimming", command_not_available},               // import options
    {"epsf", command_not_available},                   // picture settings
    {"npll", command_not_available},                   // import options
    {"cpcds", command_not_available},                  // deleting and copying
    {"pjdir", projection_frame_row},                   // point queries
    {"delsd", command_not_available},                  // deleting and copying
    {"delsds", command_not_available},                 // deleting and copying
    {"delcd", command_not_available},                  // deleting and copying
    {"delcds", command_not_available},                 // deleting and copying
    {"delld", command_not_available},                  // deleting and copying
    {"dellds", command_not_available},                 // deleting and copying
    {"jplcol", command_not_available},                 // picture settings
    {"echo", command_not_available},                   // picture settings
    {"dopts", command_not_available},                  // picture settings
    {"dtime", command_not_available},                  // picture settings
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
