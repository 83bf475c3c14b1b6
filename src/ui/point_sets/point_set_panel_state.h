// The "Point Set" panel: its widgets, window and last tolerance, and the
// state of the command-text writers of the fit results.
#pragma once

#include <cstdint>

namespace hf::ui {

struct point_set_panel_state {
  int32_t built = 0;
  int32_t window_id = 0;
};

}  // namespace hf::ui
