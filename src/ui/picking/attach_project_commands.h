// The "Attach" and "Project" buttons of the panel's "   Mesh: " row: they
// join the region picked in the computational window with the object picked
// in the physical window into one part-phase command line (pb, pbs, curs,
// edge, patch, sfi), or the PVPN line of the viewpoint node.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ui/windows/mouse_action_services.h"

namespace hf::ui {

struct pick_context;

// "Project" (panel action 18): "sfi <region> sd <surface>".
void project_action_command(pick_context& pc);
// "Attach" (panel action 17).
void attach_action_command(pick_context& pc);
// "Attach" with "F5 Selects Pt." "VP Surf. Pt.": "PVPN a.b.c XYZ x y z".
void viewpoint_node_command(pick_context& pc);

// The centre of the coordinate box of the live nodes of the selected regions
// (region list 14) whose corners exist, in stored coordinates (r, theta, z
// on a cylindrical part); (0, 0, 0) when none counts.
mouse_point selected_regions_centre(pick_context& pc);

// Text pieces of the commands, kept apart so they can be checked alone.
// The coordinate letters ("x", "xz", ... "xyz" when none is on) and one blank;
// values gets the matching coordinates.
std::string coordinate_letter_field(const bool toggles[3], const mouse_point& point, std::span<float> values,
                                    int32_t& value_count);
// The values in 1P E13.6 form, squeezed: single blanks, one blank at the end.
std::string attach_value_text(std::span<const float> values);
// theta moved to the equivalent angle within (reference - 180, reference + 180].
float nearest_equivalent_angle(float theta, float reference);
// "PVPN a.b.c XYZ x y z" with all three node numbers written in full.
std::string viewpoint_node_text(int32_t a, int32_t b, int32_t c, const mouse_point& xyz);

}  // namespace hf::ui
