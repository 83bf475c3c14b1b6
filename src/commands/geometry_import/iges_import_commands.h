// Bulk creation of surface definitions and 3D curves from the IGES entities
// read: nurbsd, igessd and igespd over a range of NURBS surfaces, other IGES
// surfaces or planes, igescd over a range of IGES curves, and iges, which
// reads a file and creates from everything in it.
#pragma once

#include <string>

#include "commands/handled_code.h"

namespace hf::commands {

// nurbsd  first last  first-surface  <transformation>
handled_code nurbs_surfaces_command(command_context& cc, const std::string& keyword);
// igessd  first last  first-surface  <transformation>
handled_code iges_surfaces_command(command_context& cc, const std::string& keyword);
// igespd  first last  first-surface  <transformation>
handled_code iges_planes_command(command_context& cc, const std::string& keyword);
// igescd  first last  first-curve  <transformation>
handled_code iges_curves_command(command_context& cc, const std::string& keyword);
// iges  name  first-surface  first-curve  <transformation>
//
// Reads the file, then defines its NURBS surfaces, other surfaces and planes
// from the first surface number on and its curves (those no other entity
// uses) from the first curve number on.
handled_code iges_import_command(command_context& cc, const std::string& keyword);

// Hands the reader its calls into the IGES evaluation (arc and conic set-up,
// chord parameters, member spans, curve points, surface domains, the NURBS
// scratch table); called at the start of each run.
void install_iges_evaluation(command_context& cc);

}  // namespace hf::commands
