// The pick readout and the ID fields of the Graphics Environment panel's
// Pick page: what the picking, point-set and labelling code report as
// picked, the last picked point (given back in Cartesian form when it was
// stored in polar form), and two small settings of the picking code: the
// projection target and the autodraw flag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/windows/panel_action_state.h"

namespace hf::ui {

struct window_interface;

inline constexpr int32_t pick_readout_chars = 48;
inline constexpr int32_t polar_point_kind = 1;      // r, theta in degrees, z

// Kinds of the projection target.
inline constexpr int32_t target_surface = 1, target_surface_edge = 3, target_curve = 4;

// mode 1 stores kind and the point and shows it as x, y and z separated by
// commas, each the shortest decimal that reads back as it (-12.5,-1.125,
// 100.75); mode 0 clears the point and the readout text;
// mode -1 gives the stored point back: as stored for kind 1, in Cartesian
// form for kind 0 (a polar point turned with its angle in degrees), nothing
// for another kind. Any other mode does nothing.
void show_point_coordinates(window_interface& wi, float& x, float& y, float& z, int32_t mode, int32_t kind);

// length > 0 stores the first length characters of text (at most 48) and
// shows them; 0 clears the stored text and redraws the readout blank; < 0
// shows the stored text again. The readout centres a text, cutting one
// longer than the readout; a point's coordinates keep a blank of margin at
// either end inside its frame. Without the panel window only the text is
// stored.
void show_pick_readout(window_interface& wi, std::string_view text, int32_t length);
// The readout line for a stored text: width characters, the text centred
// (the half truncated), or cut to the width; with a margin, cut to leave one
// blank at either end.
std::string pick_readout_line(std::string_view text, int32_t width, bool margin);

// Writes the identifier of a picked object into the ID field of that option
// code (69 surface, 71 curve, 73 edge, 75 vertex, 77 node, 79 point; 67 and
// others nothing); a picked surface is also offered to the point-list panel.
// Nothing without the panel window.
void show_picked_id(window_interface& wi, int32_t field_code, int32_t a, int32_t b, int32_t c);
// The texts of the edge, vertex and node fields: "12.7"; "1 2 3"; "5",
// "5.3" or "5 3 9".
std::string edge_id_text(int32_t a, int32_t b);
std::string vertex_id_text(int32_t a, int32_t b, int32_t c);
std::string node_id_text(int32_t a, int32_t b, int32_t c);

// Shows a given text ("None", "Many") in one of the ID fields 67 to 79 (odd).
void show_id_field_text(window_interface& wi, int32_t field_code, std::string_view text);

// mode 1 stores the three values, 0 clears them, -1 gives them back.
void keep_projection_target(window_interface& wi, int32_t& number, int32_t& second, int32_t& kind, int32_t mode);

// The autodraw flag: set_autodraw stores 1 for any non-zero on, else 0;
// autodraw_flag_value with -1 gives the flag back in value and stores any
// other value as the flag.
void set_autodraw(window_interface& wi, int32_t on);
void autodraw_flag_value(window_interface& wi, int32_t& value);
bool is_autodraw_on(const window_interface& wi);

// Points the readout, ID-field and edge-numbering hooks of the mouse actions
// at the operations above and at locate_surface_edge.
void install_pick_readout_hooks(window_interface& wi);

}  // namespace hf::ui
