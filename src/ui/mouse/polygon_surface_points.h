// Picking and moving the points of polygon surfaces (types 24 and 61) in the
// physical window: F5 selects the point nearest the pick ray as
// surface.polygon.corner, a left drag in the "Move Pts." mode moves it, and
// the move becomes a PVPN command for the interpreter.
#pragma once

#include <cstdint>
#include <string>

#include "ui/windows/mouse_action_services.h"

namespace hf::ui {

struct window_interface;

// The longest PVPN command: "PVPN", the triple and three 14-character
// values fit in one 80-character command line.
inline constexpr std::size_t polygon_point_command_chars = 80;

// x, y: the pointer (main-window pixels); depth: the depth of the ray's far
// point, then the squared distance of the point found (3.16E18 when none).
// Returns 0 with the point (remembered, marked and labelled), 1 when no
// visible point of any polygon surface is used by a polygon (message, beep).
int32_t pick_polygon_surface_point(window_interface& wi, int32_t x, int32_t y, int32_t window_kind, float& depth,
                                   int32_t& surface, int32_t& polygon, int32_t& corner);

// surface >= 0 stores the three values; -1 returns the stored ones; other
// negative values do nothing.
void remember_surface_point(window_interface& wi, int32_t& surface, int32_t& polygon, int32_t& corner);

// Drags the remembered point (the panel's Constrain-to choice decides what
// it keeps) until the event of end_type; a move appends its PVPN command to
// the pending command text.
void move_polygon_surface_point(window_interface& wi, int32_t end_type, int32_t x, int32_t y);

// The coordinates of corner c of polygon p of polygon surface s; false when
// the surface, polygon, corner or its point does not exist.
[[nodiscard]] bool polygon_surface_corner_point(const mouse_action_services& m, int32_t s, int32_t p, int32_t c,
                                                mouse_point& point);

// "s.p.c", the pick label and the PVPN triple.
[[nodiscard]] std::string polygon_point_label(int32_t s, int32_t p, int32_t c);
// "PVPN s.p.c" with the letters of the coordinates in which end differs from
// start and their new values; empty when nothing differs.
[[nodiscard]] std::string polygon_point_command(int32_t s, int32_t p, int32_t c, const mouse_point& start,
                                                const mouse_point& end);

// The keep mask (1 x, 2 y, 4 z) and depth flag of a Constrain-to mode (0
// Screen Plane, 1 X, 2 Y, 3 Z, 4 XY, 5 YZ, 6 XZ, 7 Front View, 8 Rotate).
struct polygon_point_constraint {
  int32_t keep_mask = 0;
  int32_t depth_flag = 0;
};
[[nodiscard]] polygon_point_constraint constraint_of_mode(int32_t mode);
// The Constrain-to choice of the panel as a mode (get_mouse_action_mode).
[[nodiscard]] int32_t get_mouse_action_mode(const mouse_action_services& m);

}  // namespace hf::ui
