// Picture window layout: the physical window (kind 9) and the computational
// window (kind 8, "IJK") are drawn in drawing units fixed by their corners
// while the platform measures them in pixels. A layout opens the window on
// request, measures it, keeps its geometry (extent, scale, frame, border and
// character cells) and the inner pane in which pictures and picks take place.
#pragma once

#include <cstdint>

#include "ui/windows/window_interface.h"

namespace hf::ui {

// Corners in pixels (x2 >= x1, y2 >= y1); open_flag 1 opens the window first.
// A missing window ends the layout after the extent was recorded. The
// computational window's layout is pick_services/computational_window_layout.h.
void layout_physical_window(window_interface& wi, const window_corners& c, int open_flag);

// The start of a picture window's layout: its extent from the corners, the
// pixel size assumed equal to it, and the character cell of the screen.
void start_picture_geometry(const window_interface& wi, picture_window_geometry& g, const window_corners& c);
// Measures the current window: its pixel size and origin, the scale from
// pixels to drawing units, the frame border and the character cell in
// drawing units.
void measure_picture_window(picture_window_geometry& g, int32_t frame_line_width);

// The rectangle of the physical window that holds the current picture; in
// the merge phase without a Picture choice the area is left as it was.
void get_picture_area(const window_interface& wi, picture_area& area);

}  // namespace hf::ui
