// Fills the hooks of the point set's editing: the lasso of the physical
// window while the panel edits membership, the list-point pick and the
// focus-point drag of the mouse dispatcher, and the marker drawing of
// refresh bit 16 (asked for again after every redraw of the physical window).
#include "app/point_set_hooks.h"

#include "ui/point_sets/list_point_picks.h"
#include "ui/point_sets/point_set_drawing.h"
#include "ui/point_sets/point_set_lasso.h"
#include "ui/windows/window_interface.h"

namespace hf::app {

void install_point_set_editing_hooks(picking_install& in) {
  ui::pick_context* pc = &in.context;
  ui::mouse_action_services& m = in.wi.mouse_actions;
  m.edit_point_set_at_pointer = [pc](int32_t x, int32_t y) { ui::lasso_point_edit(*pc, x, y); };
  m.move_focus_point = [pc](const ui::pointer_pick& p) { ui::drag_focus_point(*pc, p.x, p.y); };
  m.pick_point_set_point = [pc](const ui::pointer_pick& p, float tolerance, float distance) {
    float best = distance;
    (void)ui::pick_list_point(*pc, p.x, p.y, p.scale_x, p.scale_y, tolerance, best);
  };
  ui::pending_refresh_hooks& refresh = in.wi.panel_actions.refresh.hooks;
  refresh.draw_point_set_points = [pc](int32_t mode, int32_t first, int32_t last) {
    ui::draw_point_set_points(*pc, mode, first, last);
  };
}

}  // namespace hf::app
