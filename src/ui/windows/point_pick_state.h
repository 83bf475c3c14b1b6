// The state of the point picks and drags of the physical window: the grid
// snap spacing, the depth buffer found for depth picking and the polygon-
// surface point last selected. One lives in the window interface for the
// program's run.
#pragma once

#include <cstdint>

#include "ui/windows/mouse_action_services.h"

namespace hf::ui {

// The spacing snap_to_grid rounds to; 0 switches snapping off.
struct snap_grid {
  float spacing = 0;
};

// The depth buffer of the current window's rendered picture, as the last
// locate_picture_depth_buffer found it; transform.available 0 when none.
// The raster's codes belong to the picture layers and stay valid until the
// next picture is drawn.
struct depth_pick_state {
  raster_pick_transform transform;
  depth_raster raster;
};

// The last selected polygon-surface point, surface.polygon.corner; surface
// 0 until a point has been selected.
struct remembered_surface_point {
  int32_t surface = 0, polygon = 0, corner = 0;
};

struct point_pick_state {
  snap_grid snap;
  depth_pick_state depth;
  remembered_surface_point surface_point;
};

}  // namespace hf::ui
