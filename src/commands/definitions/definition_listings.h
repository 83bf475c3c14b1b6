// Definition listings of the second common set: what has been defined so far.
// The lists of active surfaces (lasd) and active 3D curves (lacd) are built
// here from the surface and curve tables; the parameters (painfo) come from
// the expression state; the other listings hand over to the subsystem that
// owns the definitions. Every line goes out through write_message and every
// command ends with the handled code taken. (sdinfo, cdinfo, pinf, pinfo and
// siinfo have their commands with the merged model's listings.)
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "commands/command_tables.h"

namespace hf::commands {

// The listings of the subsystems that own the definitions, set at start-up;
// each writes its own lines. While a member is unset its subsystem is not
// part of this build, so nothing of its kind can have been defined: the
// command writes the listing's empty-case line.
struct definition_listing_services {
  std::function<void()> list_2d_curve_definitions;       // ldinfo: " 2D CURVE DEFINITIONS"
  std::function<void()> list_load_curves;                // lcinfo: ws_slot::load_curves
  std::function<void()> list_joint_definitions;          // jtinfo
  std::function<void()> list_plane_definitions;          // plinfo
  std::function<void()> list_local_systems;              // lsysinfo
  std::function<void()> list_spring_damper_properties;   // spinfo: ws_slot::spring_definitions
  // bsinfo: section n of ws_slot::beam_section_records, or the line that there is none or that n
  // does not exist.
  std::function<void(int32_t n)> list_beam_section;
};

// lasd
//
// " List Of Active Defined Surfaces", then rows of up to 8 numbers (two
// blanks, each number in 6 columns) of the surfaces 1 to surface_count whose
// type is above 0 and not 10 (made of other surfaces) and whose display word
// is exactly 1; "  no active surfaces found" when there is none.
handled_code active_surface_listing_command(command_context& cc, const std::string& keyword);

// lacd
//
// The same for the 3D curves 1 to curve3d_count that are defined (record
// word 3 above 0) and shown (display word 1): " List Of Active Defined 3D
// Curves", or "  no active 3D curves found".
handled_code active_curve_listing_command(command_context& cc, const std::string& keyword);

// painfo
//
// The parameters: " PARAMETERS" and one line a parameter, or " There Are No
// Defined Parameters".
handled_code parameter_listing_command(command_context& cc, const std::string& keyword);

// report
//
// Accepted and does nothing; it takes no arguments.
handled_code report_command(command_context& cc, const std::string& keyword);

// jtinfo | plinfo | ldinfo | lcinfo | lsysinfo | spinfo
//
// Hand over to the owner's listing. Empty-case lines while it is unset:
// " There Are No Joint Definitions", " There Are No Defined Planes",
// " 2D CURVE DEFINITIONS", " There Are No Load Curves", " warning - there
// are no local coordinate systems to display", " There Are No Defined
// Springs And Dampers Properties".
handled_code delegated_listing_command(command_context& cc, const definition_listing_services& services,
                                       const std::string& keyword);

// bsinfo  n
//
// Reads " beam section definition num.:" (a reader failure ends the command)
// and hands n to list_beam_section, which checks it. Unset: " No Beam Cross
// Sections Have Been Defined".
handled_code beam_section_listing_command(command_context& cc, const definition_listing_services& services,
                                          const std::string& keyword);

}  // namespace hf::commands
