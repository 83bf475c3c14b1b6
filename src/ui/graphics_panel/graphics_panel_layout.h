// Graphics Environment panel layout: the elements with their option codes
// 1 to 106, building and first drawing of the panel, opening its window,
// and the query of which member of a group is on.
#pragma once

#include <cstdint>

#include "ui/windows/graphics_panel_state.h"

namespace hf::ui {

struct window_interface;

// Option codes the panel's own code names (the full list is the table in
// graphics_panel_layout.cpp).
namespace panel_code {
inline constexpr int32_t draw = 1, cent = 2, rest = 3;
inline constexpr int32_t comp = 4, phys = 5, both = 6;
inline constexpr int32_t wire = 7, hide = 8, fill = 9, hardware = 10;
inline constexpr int32_t rotate = 11, move = 12, zoom = 13, frame = 14;
inline constexpr int32_t mesh_delete = 16, attach = 17, project = 18, undo = 19, history = 20, resume = 21;
inline constexpr int32_t root_panel = 22, tab_panel = 23;
inline constexpr int32_t move_points_page = 24, display_list_page = 25, labels_page = 26, pick_page = 27;
inline constexpr int32_t labels_tab = 28, move_points_tab = 39, display_list_tab = 53, pick_tab = 65;
inline constexpr int32_t labels_off = 29, labels_material = 35, labels_node = 37, labels_beams = 38;
inline constexpr int32_t screen_plane = 40, front_view = 41, constrain_rotate = 91;
inline constexpr int32_t apply_region = 48, apply_node = 49, apply_surface_point = 50, apply_list_point = 51;
inline constexpr int32_t f5_label = 52;
inline constexpr int32_t object_surface = 54, object_curve = 55, object_region = 56, object_material = 57,
                         object_part = 58, object_point = 59;
inline constexpr int32_t add = 60, remove = 61, show_only = 62, show_all = 63, show_none = 64;
inline constexpr int32_t pick_label = 66, pick_surface = 68, pick_curve = 70, pick_edge = 72, pick_region = 74,
                         pick_node = 76, pick_list_point = 78, show = 80, pick_projection = 81, pick_z_buffer = 82,
                         pick_readout = 83, pick_sets = 84;
inline constexpr int32_t label_field = 67, surface_field = 69, curve_field = 71, edge_field = 73,
                         vertex_field = 75, node_field = 77, point_field = 79;
inline constexpr int32_t check_x = 87, check_y = 88, check_z = 89, f9_label = 90;
inline constexpr int32_t labels_shells = 92, labels_q_shells = 93, labels_bricks = 94, labels_q_bricks = 95;
}  // namespace panel_code

inline constexpr int32_t graphics_panel_kind = 5;

// The widget handle of option code (0 for a code outside 1 to 106 or one
// that names no element).
int32_t option_widget(const window_interface& wi, int32_t code);
// The option code of a widget of the panel, 0 when it has none.
int32_t option_code_of(const window_interface& wi, int32_t widget);

// Builds (first call), sets the initial states and draws (second call) or
// only redraws the panel (later calls); returns the root panel's size.
void build_graphics_panel(window_interface& wi, int32_t& width, int32_t& height);
int32_t graphics_panel_width(const window_interface& wi);
int32_t graphics_panel_height(const window_interface& wi);

// Opens the panel window with its origin at (x0, y0) screen pixels; x1, y1
// receive x0 + width - 1 and y0 + height - 1. Nothing in the control phase
// (interface phase 2); an open window only gets the phase states and the
// saved graphics state again.
void open_graphics_panel(window_interface& wi, int32_t x0, int32_t& x1, int32_t y0, int32_t& y1);

// For a code of a group, the code of the member that is on (0 none); 10:
// 10 while H.W. is on; 87 to 89: the code while that box is ticked; the
// constraint and pick-mode codes answer the constraint group while the
// Move Pts. tab is selected, else the pick-mode group; any other code: 0.
// Before the panel is built it answers the states the panel first shows.
int32_t query_graphics_option(const window_interface& wi, int32_t code);

// The flag word of the element with that code (bit 0 on, 1 disabled,
// 2 hidden); 0 for a code without an element.
int32_t get_option_flags(const window_interface& wi, int32_t code);

}  // namespace hf::ui
