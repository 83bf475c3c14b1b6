// Interactive rotation of the region selected in the computational window
// ("Move Pts." with "Constrain to" "Rotate"): a drag about the line of sight
// through the press point, previewed by exclusive-or and written as "tri".
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/windows/mouse_action_services.h"
#include "ui/windows/picture_window_geometry.h"

namespace hf::ui {

struct pick_context;

using rotation_matrix = std::array<std::array<float, 3>, 3>;  // [row][column]


void rotate_region_interactively(pick_context& pc, const pointer_pick& p, int32_t window_kind);

// The base angle (degrees) of the selected nodes about the press point
// (u, v): the direction of their larger principal moment, towards their
// mean. 0 when there is no principal direction. False when a selected node
// has uninitialised coordinates.
[[nodiscard]] bool region_base_angle(pick_context& pc, float u, float v, float& theta0);

// The rotation for the pointer at current after a press at press (window
// units; area the picture area, whose (x, y) is its lower-left corner):
// k (whole degrees, in/out) keeps the turn continuous past 180.
void rotation_from_pointer(pick_context& pc, const std::array<float, 2>& press, const std::array<float, 2>& current,
                           const picture_area& area, int32_t& k, float theta0, rotation_matrix& q, mouse_point& c);

// "v -C tf rt C rt C+Q1 rt C+Q2" squeezed (G13.6 values).
std::string rotation_transform_text(const rotation_matrix& q, const mouse_point& c);

}  // namespace hf::ui
