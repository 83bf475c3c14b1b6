// The overlays of the pictures (markers of the point list, the node set and
// the point set, the window highlight, the list-point highlight, the slice
// window's frame and the part highlight) must be erased before the view of
// a picture window changes and drawn again after it.
#pragma once

#include <cstdint>
#include <vector>

namespace hf::ui {

struct window_interface;

struct picture_overlay_state {
  // The part highlight flags while erased: node flags then interval flags
  // of i, j and k.
  std::vector<int32_t> saved_highlight;
  bool highlight_saved = false;
  // The point-set panel's current list point when the overlays were erased
  // (-1: no panel).
  int32_t remembered_list_point = -1;
};

namespace overlay_mode {
inline constexpr int32_t erase = -1;
inline constexpr int32_t schedule = 0;
inline constexpr int32_t redraw = 1;
}  // namespace overlay_mode

// Nothing without a physical window. In the part phase the part highlight is
// saved and cleared (erase) or put back (redraw, schedule) and the part
// drawn with it; then erase draws the markers once more to take them off,
// redraw draws them again, and schedule leaves the redraws to the pending
// refresh requests of the reader.
void refresh_overlays(window_interface& wi, int32_t mode);

}  // namespace hf::ui
