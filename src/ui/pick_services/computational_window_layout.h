// Computational window layout: the window of kind 8 ("IJK") laid out as the
// picture windows are (windows/picture_window_layout.h), its frame filled
// and its pane inset, and its index rulers drawn in the frame.
#pragma once

#include "ui/windows/window_interface.h"

namespace hf::ui {

// Corners in pixels (x2 >= x1, y2 >= y1); open_flag 1 opens the window first
// and clears the ruler selection. A missing window ends the layout after the
// extent was recorded.
void layout_computational_window(window_interface& wi, const window_corners& c, int open_flag);

}  // namespace hf::ui
