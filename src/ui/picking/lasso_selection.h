// The lasso of the set-editing panel: while the set-editing kind is chosen
// a button-1 press in the physical window starts a freehand outline; on
// release it is filled into a pixel mask and every visible merged node
// inside is added to, removed from or toggled in the current set.
#pragma once

#include <cstdint>

#include "ui/picking/pixel_mask.h"

namespace hf::ui {

struct pick_context;

// The mapping of a merged node's view coordinates to window pixels:
// px = a u + b, py = c v + d.
struct lasso_pixel_mapping {
  float a = 1, b = 0, c = 1, d = 0;
};

// Runs one lasso from the press at window position (x, y) until the
// release; the end of the events (-1) cancels it (feedback erased, the set
// unchanged).
void lasso_select_set_members(pick_context& pc, int32_t x, int32_t y);

// One event of the lasso (type 1 with value 1 press, 0 release; 0x20 or
// 0x40 motion), positions in the window's pixels as the events give them.
// The outline grows as long as the drag goes on. On a release of an
// outline of 3 points or more it fills the mask, shows it, applies it and
// erases it.
void record_lasso_event(pick_context& pc, int32_t type, int32_t value, int32_t x, int32_t y);

// Ends a lasso that the events ended before its release: the outline drawn
// so far is erased and the set stays as it was.
void cancel_lasso(pick_context& pc);

// The pixel map of view coordinates for the current picture: the software
// view's raster map (merge phase, display mode 6), else the view-to-window
// transform.
[[nodiscard]] lasso_pixel_mapping current_lasso_mapping(pick_context& pc);

// Changes the member bits by the mask (selection type 1: the nodes).
void apply_lasso_to_set(pick_context& pc, const pixel_mask& mask, const lasso_pixel_mapping& map);

// Removes the filled region and the outline from the window.
void erase_lasso(pick_context& pc, const pixel_mask& mask);

}  // namespace hf::ui
