// The mouse dispatcher of the graphics windows: a mouse, function-key or
// expose event of the computational window (kind 8) or the physical window
// (kind 9) is given its meaning from the event type, the window, the phase
// and the Graphics Environment panel's choices, and handed to one action
// (a pick, a move, a view drag, a popup menu, a relayout or the rulers).
#pragma once

#include <cstdint>

#include "ui/command_window/pending_input.h"

namespace hf::ui {

struct window_interface;

// Panel option codes the dispatcher asks about (one member of each group).
namespace graphics_option {
inline constexpr int32_t wire = 7, hide = 8, fill = 9;
inline constexpr int32_t rotate = 11, move = 12, zoom = 13, frame = 14;
inline constexpr int32_t move_points = 39, display_list = 53, labels = 28, pick_mode = 65;
inline constexpr int32_t region = 48, node = 49, surface_point = 50, list_point = 51;
inline constexpr int32_t pick_label = 66, pick_surface = 68, pick_curve = 70, pick_edge = 72, pick_region = 74,
                         pick_node = 76, pick_list_point = 78, pick_projection = 81, pick_z_buffer = 82,
                         pick_sets = 84;
inline constexpr int32_t screen_plane = 40, constrain_yz = 47, constrain_rotate = 91;
inline constexpr int32_t surface_readout = 69, curve_readout = 71, edge_readout = 73;
}  // namespace graphics_option

// Window codes of the view drags: 1 the physical window, 2 the computational.
inline constexpr int32_t physical_view_code = 1, computational_view_code = 2;

// Handles one event. x, y: the pointer in pixels of the main window's
// client area, y upward; window_kind: the pointer region of the event.
// line_ready is set to 0 on entry and is non-zero only when the platform's
// light-source rotation entry made a command line (line, line_length).
void dispatch_graphics_mouse_event(window_interface& wi, int32_t event_type, int32_t value, int32_t x, int32_t y,
                                   int32_t& line_ready, command_line_text& line, int32_t& line_length,
                                   int32_t window_kind);

}  // namespace hf::ui
