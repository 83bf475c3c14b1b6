// The state of the point-set panel and its editing, one struct per concept,
// each owned by the module that names it. Kept for the program's life (a
// member of picking_state).
#pragma once

#include "ui/picking/point_set_editing_state.h"
#include "ui/picking/point_set_panel_state.h"
#include "ui/picking/point_store_state.h"

namespace hf::ui {

struct point_set_state {
  point_store_state store;       // pick buffer, list points, point files
  point_set_panel_state panel;   // the "Point Set" panel, fits, command text
  point_set_editing_state edit;  // drawing, lasso, edit journal, focus drag
};

}  // namespace hf::ui
