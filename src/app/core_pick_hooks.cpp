// Fills the mouse actions of the core picks from the pick context.
#include "app/core_pick_hooks.h"

#include "ui/picking/last_pick.h"
#include "ui/picking/nearest_node_pick.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/picked_object_point.h"
#include "ui/picking/picking_state.h"

namespace hf::app {

void install_core_pick_hooks(picking_install& in) {
  ui::pick_context& pc = in.context;
  ui::mouse_action_services& m = in.wi.mouse_actions;
  m.pick_nearest_node = [&pc](const ui::pointer_pick& p, float half_depth, int32_t kind) {
    float h = half_depth;
    return ui::pick_nearest_node(pc, p.x, p.y, p.scale_x, p.scale_y, h, kind);
  };
  m.find_nearest_node_on_screen = [&pc](int32_t a, int32_t b, int32_t c, int32_t kind, ui::mouse_point& p) {
    ui::model_point q = p;
    const int32_t found = ui::get_pick_object_point(pc, a, b, c, kind, q);
    if (found == 1) p = q;
    return found;
  };
  m.record_picked_point = [&pc](const ui::mouse_point& p) { ui::record_picked_point(pc, p[0], p[1], p[2], 0); };
  m.save_restore_pick_marker = [&pc](int32_t mode, float a, float b, float c) {
    int32_t op = mode;
    ui::save_restore_pick_marker(pc, op, a, b, c);
  };
  m.model_to_screen_point = [&pc](const ui::mouse_point& model, ui::mouse_point& view, int32_t cyl,
                                  int32_t& status) {
    ui::model_point p = model;
    int32_t behind = 0;
    const ui::screen_point s = ui::model_to_screen_point(pc, p, cyl, behind);
    view = {s.u, s.v, s.depth};
    status = behind;
  };
  m.screen_to_view_point = [&pc](const ui::mouse_point& view, ui::mouse_point& model) {
    ui::model_point p{};
    if (ui::screen_to_model_point(pc, {view[0], view[1], view[2]}, p)) model = p;
  };

  // A recorded pick goes to the point list while its window is open (the
  // curve builder fills that collector), else to the point-set panel.
  in.context.picks.core.collectors.point_set_panel_open = [&m] { return m.point_set_panel ? m.point_set_panel() : 0; };
}

}  // namespace hf::app
