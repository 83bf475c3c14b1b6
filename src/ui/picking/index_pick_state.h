// The index picks' own state. The picked index lists themselves live in the
// part's highlight table (see picked_index_lists.h).
#pragma once

#include "ui/picking/height_grid_pick.h"

namespace hf::ui {

struct index_pick_state {
  // The samples of the height-grid ray pick, arrays of their own.
  height_grid_scratch height_grid;
};

}  // namespace hf::ui
