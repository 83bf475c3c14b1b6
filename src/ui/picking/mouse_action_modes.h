// Small services of the pick actions: the mouse-action mode from the
// Graphics Environment panel's "Constrain to" choice, the current viewport
// number, a label's dotted index triple, the screen-point pick of the
// annotation commands, and the "Front View" drag of a part node over the
// visible surface of a hidden-line picture (it ends with a "pb" command).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/picking/picked_index_lists.h"
#include "ui/windows/mouse_action_services.h"

namespace hf::ui {

struct window_interface;
struct pick_context;

// The mouse-action modes (the constraint of a drag).
namespace action_mode {
inline constexpr int32_t screen_plane = 0;
inline constexpr int32_t x = 1;
inline constexpr int32_t y = 2;
inline constexpr int32_t z = 3;
inline constexpr int32_t xy = 4;
inline constexpr int32_t yz = 5;
inline constexpr int32_t xz = 6;
inline constexpr int32_t front_view = 7;
inline constexpr int32_t rotate = 8;
}  // namespace action_mode

// The coordinates (x, y, z) a drag in this mode keeps fixed: those the
// "Constrain to" choice leaves out; none in the other modes ("Rotate" moves
// a point in the screen plane like "Screen Plane").
[[nodiscard]] std::array<bool, 3> mode_held_coordinates(int32_t mode);

// The mode of the "Constrain to" choice; 0 unless key is 1.
int32_t get_mouse_action_mode(window_interface& wi, int32_t key);

// Stores v as the current viewport number only (no window switch, no line
// width).
void set_current_viewport_number(pick_context& pc, int32_t v);

// The dotted index triple of the first `length` characters of text ("5.3.9"):
// the number of fields (1 to 3) with a, b, c their values (missing ones 0),
// or 0 (a fourth field, a character other than a digit or a point) with
// a, b, c unchanged.
int32_t parse_index_triple(std::string_view text, int32_t length, int32_t& a, int32_t& b, int32_t& c);

// Writes the prompt, waits for a press of button 1, 2 or 4 in the physical
// window and gives its screen coordinates in the pane: 1, or 0 when the
// physical window does not exist or the events end.
int32_t pick_screen_point(pick_context& pc, std::string_view prompt, float& u, float& v);

// The "Front View" drag. p0 the node's model point (turned into x, y in
// place for a cylindrical part), s0 its screen point on entry and the output
// point on return, s the last shown screen point, w a work point, a and b
// the window points of the node and of the moving end.
struct surface_drag_points {
  mouse_point p0{}, s0{}, s{}, w{};
  std::array<float, 2> a{}, b{};
};
// status 1 when the part picture is not the hidden-line kind (nothing
// done), else 0. A release where the drag started, or the end of the
// events (the drag is cancelled, feedback erased), writes no command;
// otherwise "pb i j k i j k xyz x y z" becomes the next input line.
void drag_node_on_surface(pick_context& pc, surface_drag_points& d, int32_t i, int32_t j, int32_t k,
                          const index_pick_pane& pane, int32_t negative_radius, int32_t& status);

}  // namespace hf::ui
