// The state of the picks and of the picking panels, one struct per concept,
// each owned by the module that names it. Kept for the program's life.
#pragma once

#include "ui/picking/core_pick_state.h"
#include "ui/picking/index_pick_state.h"
#include "ui/picking/region_pick_state.h"
#include "ui/picking/node_move_state.h"
#include "ui/picking/set_editing_state.h"
#include "ui/picking/curve_builder_state.h"
#include "ui/picking/view_drag_state.h"
#include "ui/picking/point_set_state.h"

namespace hf::ui {

struct picking_state {
  core_pick_state core;          // pick ray, depth raster map, markers, last pick
  index_pick_state index;        // picked index lists, mouse-action modes
  region_pick_state region;      // remembered region node, region picks
  node_move_state moves;         // selected merged node, projection, rotation
  set_editing_state sets;        // "Set Editing" panel, pixel mask, lasso
  curve_builder_state curve;     // curve point list, "Point List" window
  view_drag_state view_drags;    // zoom and frame drags
  point_set_state points;        // "Point Set" panel, pick buffer, fits
};

}  // namespace hf::ui
