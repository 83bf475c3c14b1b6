// Facet surfaces written out and edited point by point: wrvpsd writes a
// surface as a Viewpoint node file and element file; pvpn places and mvpn
// shifts chosen coordinates of one point named surface.facet.corner.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "run/command_io.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {

// wrvpsd: reads the surface number, the surface name and the two file names,
// and writes the files; reports its own errors.
void write_viewpoint_surface(run::command_io& io, run::work_space& ws, int32_t surface_count);

// One node line: the point number in 8 columns after a blank, then x, y, z
// in 13 columns each (48 characters).
[[nodiscard]] std::string viewpoint_node_line(int32_t point, float x, float y, float z);
// One element line: the name cut or padded to 8 columns, then the point
// numbers in 8 columns each, three for a triangle (fourth equal to third).
[[nodiscard]] std::string viewpoint_element_line(const std::string& name, const std::array<int32_t, 4>& facet);

// Reads the component keyword into flags (0: the component is chosen): 0
// read, 1 refused (its message written and reported), 2 the input ended.
using coordinate_flag_reader = std::function<int32_t(run::command_io& io, std::array<int32_t, 3>& flags)>;

// The parts of an identifier surface.facet.corner (80 columns); false when a
// period is missing, a part is empty or is not a number.
[[nodiscard]] bool parse_surface_point_identifier(const std::string& text, std::array<int32_t, 3>& parts);

// pvpn (shift false) and mvpn (shift true): reads the identifier, the
// components and their values, and sets or adds them to the point's copy.
// Returns 0 (done, or the input ended: nothing changed) or the refusal
// code 1 .. 5 of the command, nothing changed.
[[nodiscard]] int32_t edit_facet_surface_point(run::command_io& io, run::work_space& ws, int32_t surface_count,
                                               bool shift, const coordinate_flag_reader& read_flags);

}  // namespace hf::geometry
