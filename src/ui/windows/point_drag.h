// Dragging a model point in the physical window with a rubber line, and the
// depth picking that takes a dragged or picked point's depth from the
// rendered picture's depth buffer.
#pragma once

#include <cstdint>

#include "ui/windows/mouse_action_services.h"
#include "ui/windows/point_pick_state.h"

namespace hf::ui {

struct window_interface;

// Finds the depth buffer of the picture last rendered in the current window
// and fills wi.point_picks.depth: in the part phase the display picture of
// the physical window (when it was drawn last), in the merge phase that of
// the display mode (4) or the rendered image of the view mode (6). The
// display pictures map view (u, v) to column u W, row (1 - v) H. Returns
// whether a buffer was found (the transform's available flag).
bool locate_picture_depth_buffer(window_interface& wi);

// The depth at view position (u, v) from the buffer found: false when none
// was found, (u, v) lies outside the raster or nothing was drawn there.
[[nodiscard]] bool picture_depth_at(const depth_pick_state& d, float u, float v, float& depth);

// Whether a model point is not hidden in the depth buffer found: true for
// every point when none was found and for points outside the raster; false
// for a point that cannot be projected.
[[nodiscard]] bool point_is_visible(const window_interface& wi, const mouse_point& model);

// How the drag reads the view and what it keeps.
struct point_drag_request {
  int32_t end_type = 1;              // the event type whose event ends the drag
  int32_t start_x = 0, start_y = 0;  // the pointer at the press, main-window pixels
  view_pixel_map map;                // the current view's pixel map
  int32_t keep_mask = 0;             // 1 keeps x, 2 keeps y, 4 keeps z
  int32_t depth_flag = 0;            // 1: take the depth from the picture
  int32_t dead_zone = 0;             // pixels, before the first report
};

enum class point_drag_result : int32_t {
  not_projected = 0,  // the point has no view position: new point untouched
  cancelled = 1,      // left the window, or the events ended: new point = point
  moved = 2,          // new point from the last position inside the window
};

// Drags point while the button is held: markers at the point and at the
// pointer joined by a rubber line, in exclusive-or. Without depth picking
// the depth stays the start's and the kept coordinates are held by
// projecting back; with depth picking (a buffer found) the depth comes from
// the picture where it has one and nothing is kept.
point_drag_result drag_point_with_rubber_line(window_interface& wi, const point_drag_request& r,
                                              const mouse_point& point, mouse_point& new_point);

}  // namespace hf::ui
