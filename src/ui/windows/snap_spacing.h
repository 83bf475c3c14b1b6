// Grid snapping of the point-set editing: the spacing the panel sets from
// its grid step, and the snap of one coordinate to it.
#pragma once

#include "ui/windows/point_pick_state.h"

namespace hf::ui {

// The snap spacing becomes one fifth of step (0 switches snapping off; a
// negative or non-finite step too).
void set_snap_spacing(snap_grid& g, float step);
// value rounded to the nearest multiple of the spacing when the spacing is
// above 0, else value itself; a value too large to snap stays as it is.
[[nodiscard]] float snap_to_grid(const snap_grid& g, float value);

}  // namespace hf::ui
