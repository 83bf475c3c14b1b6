// The "Point Set" panel: its widgets, window and last tolerance, the panel
// choices that the picks, drawing and fits read, and the state of the
// command-text writers of the fit results.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/fitting/fit_command_text.h"

namespace hf::ui {

// The panel's widgets, in creation order (index into point_set_panel_state::widgets).
namespace point_set_widget {
inline constexpr int panel = 0;
inline constexpr int load_field = 1;
inline constexpr int load_apply = 2;
inline constexpr int save_field = 3;
inline constexpr int save_apply = 4;
inline constexpr int editing_title = 5;
inline constexpr int add = 6;
inline constexpr int remove = 7;
inline constexpr int toggle = 8;
inline constexpr int append = 9;
inline constexpr int clear = 10;
inline constexpr int undo = 11;
inline constexpr int filter_view = 12;
inline constexpr int object_title = 13;
inline constexpr int surface = 14;
inline constexpr int boundary_title = 15;
inline constexpr int boundary_1 = 16;  // "1" .. "4" are boundary_1 .. boundary_1 + 3
inline constexpr int boundary_fit_title = 20;
inline constexpr int boundary_fit = 21;
inline constexpr int boundary_tolerance = 22;
inline constexpr int boundary_save = 23;
inline constexpr int curve_number = 24;
inline constexpr int surface_fit_title = 25;
inline constexpr int surface_fit = 26;
inline constexpr int surface_tolerance = 27;
inline constexpr int surface_save = 28;
inline constexpr int surface_number = 29;
inline constexpr int count = 30;
}  // namespace point_set_widget

struct point_set_panel_state {
  int32_t built = 0;        // the widgets exist (made once, reused by every opening)
  int32_t window_id = 0;    // the open panel window, 0 when closed
  int32_t window_kind = 0;  // its dynamic window kind, 0 when closed
  int32_t event_window_id = 0;  // the event routine's own copy of the window id
  std::array<int32_t, point_set_widget::count> widgets{};
  int32_t panel_width = 0, panel_height = 0;
  int32_t origin_x = 0, origin_y = 0;
  // The choices, kept up to date by the panel from its widgets.
  int32_t edited_object = 0;  // "Object to Edit": 0 Surface, 1..4 Boundary 1..4
  int32_t edit_mode = 1;      // 1 Add, 2 Remove, 3 Toggle, 0 "Append/Edit Points"
  int32_t filter_view = 0;    // "Filter View" on
  float last_tolerance = 0;   // the last tolerance accepted by a boundary fit
  geometry::fit_command_writer_state passes;  // the command-text writers between passes
};

}  // namespace hf::ui
