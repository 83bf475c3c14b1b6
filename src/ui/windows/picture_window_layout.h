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
// A missing window ends the layout after the extent was recorded.
void layout_computational_window(window_interface& wi, const window_corners& c, int open_flag);
void layout_physical_window(window_interface& wi, const window_corners& c, int open_flag);

// The rectangle of the physical window that holds the current picture; in
// the merge phase without a Picture choice the area is left as it was.
void get_picture_area(const window_interface& wi, picture_area& area);

}  // namespace hf::ui
