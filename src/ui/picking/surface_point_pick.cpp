// The "Z-Buffer" pick: the visible surface point under the cursor.
#include "ui/picking/surface_point_pick.h"

#include <string_view>

#include "graphics/graphics_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "ui/command_window/line_editor.h"
#include "ui/console/text_console.h"
#include "ui/graphics_panel/pick_readout.h"
#include "ui/picking/depth_raster_map.h"
#include "ui/picking/last_pick.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/pick_markers.h"
#include "ui/picking/picked_index_lists.h"
#include "ui/picking/picking_state.h"
#include "ui/window_system/window_registry.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace surface_point_detail {

// Counted in pixels and multiplied by fx and fy at the call, so the cross keeps its size on
// screen: with fx = 0.5 its half width is 2.5 window units.
constexpr float marker_half_pixels = 5.0f;
// Added to the marker's position as it stands, in window units, without the fx and fy scaling.
constexpr float message_offset = 2.0f;
constexpr int32_t picked_point_highlight = -2;

}  // namespace surface_point_detail

void pick_surface_point_at_cursor(pick_context& pc, int32_t px, int32_t py, float fx, float fy, int32_t kind) {
  namespace d = surface_point_detail;
  window_interface& wi = pc.wi;
  const mouse_action_services& m = wi.mouse_actions;
  // Tested before anything is cleared, so a refused click leaves the earlier highlight and
  // selection in place.
  if (setup_depth_raster_map(pc) == 0) {
    node_move_console_error(wi, {" Error : Only applies to Hidden Line Picture"});
    return;
  }
  if (m.erase_window_highlight) m.erase_window_highlight();
  if (m.clear_index_selection) m.clear_index_selection();
  if (get_window_handle(wi.registry, -kind) == 0) return;
  graphics::set_wait_cursor(pc.g, 1);
  const index_pick_pane pane = physical_pick_pane(pc, fx, fy);
  // A zero pane scale has no inverse; the -1 stands for "no position" and fails the range test
  // below.
  const float u = pane.ax != 0.0f ? pane.u_of(static_cast<float>(px)) : -1.0f;
  const float v = pane.ay != 0.0f ? pane.v_of(static_cast<float>(py)) : -1.0f;
  const depth_raster_map& raster = pc.picks.core.raster;
  model_point point{};
  // Written as a negated conjunction so that a NaN also counts as out of range. The edges 0 and 1
  // are accepted, and the raster is read only after this test passes.
  if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) {
    node_move_console_error(wi, {" Error : Coordinates out of range"});
  } else if (!screen_to_model_point(pc, {u, v, raster_depth_at(u, v, raster)}, point)) {
    node_move_console_error(wi, {" Internal error"});
  } else {
    // The projection works on a copy, so point still holds the picked coordinates for the readout
    // and the record.
    model_point shown = point;
    int32_t behind = 0;
    const screen_point s = model_to_screen_point(pc, shown, 0, behind);
    // From normalised to window units: ax = 400, bx = 10 and s.u = 0.5 give wx = 210.
    const float wx = pane.ax * s.u + pane.bx, wy = pane.ay * s.v + pane.by;
    graphics::set_xor_drawing(pc.g, 2);
    graphics::set_face_direction_colour(pc.g, 1);
    draw_picked_items(pc, wx, wy, s, d::marker_half_pixels * fx, d::marker_half_pixels * fy, small_cross_marker);
    if (m.draw_pending_message) m.draw_pending_message(wx + d::message_offset, wy + d::message_offset, {});
    // Back to mode 0, or later drawing would still combine with the picture.
    graphics::set_xor_drawing(pc.g, 0);
    if (m.set_label_highlight) m.set_label_highlight(d::picked_point_highlight);
    float x = point[0], y = point[1], z = point[2];
    show_point_coordinates(wi, x, y, z, 1, 0);
    record_picked_point(pc, point[0], point[1], point[2], 0);
  }
  // The error branches above do not return, so they too come here and end the wait cursor.
  if (get_window_handle(wi.registry, kind) != 0) graphics::set_wait_cursor(pc.g, 0);
}

}  // namespace hf::ui
