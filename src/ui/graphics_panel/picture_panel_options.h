// The Graphics Environment panel's choices that each picture window keeps:
// H.W. (option 10), the motion mode (11 to 14) and the picture mode (7 to
// 9). A switch of picture windows saves the panel's choices into the window
// left and applies those of the window made current.
#pragma once

#include <cstdint>

namespace hf::ui {

struct window_interface;
struct picture_window_record;

// While the panel is open: its choices of option 10, 11 to 14 and 7 to 9
// go into the record.
void save_panel_options(window_interface& wi, picture_window_record& r);

// While the panel is open: H.W. follows the record unless its button is
// disabled, then the stored picture mode is turned on and applied as if
// pressed (Hide in place of a disabled Fill). The motion mode stays.
void apply_panel_options(window_interface& wi, const picture_window_record& r);

// When a picture window is current, the panel takes picture window 1's
// choices (the panel has just opened).
void reapply_window_panel_options(window_interface& wi);

}  // namespace hf::ui
