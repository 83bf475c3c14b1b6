// The "Point Set" panel: its widgets, window and last tolerance, the panel
// choices that the picks, drawing and fits read, and the state of the
// command-text writers of the fit results.
#pragma once

#include <cstdint>

namespace hf::ui {

struct point_set_panel_state {
  int32_t built = 0;      // the widgets exist (made once, reused by every opening)
  int32_t window_id = 0;  // the open panel window, 0 when closed
  // The choices, kept up to date by the panel from its widgets.
  int32_t edited_object = 0;  // "Object to Edit": 0 Surface, 1..4 Boundary 1..4
  int32_t edit_mode = 1;      // 1 Add, 2 Remove, 3 Toggle, 0 "Append/Edit Points"
  int32_t filter_view = 0;    // "Filter View" on
  float last_tolerance = 0;   // the last tolerance accepted by a boundary fit
};

}  // namespace hf::ui
