// Fills the hooks of the point-set store: a recorded pick goes to the pick
// buffer as a point of the object being edited, and the refresh requests
// read and move the current list point.
#include "app/point_set_hooks.h"

#include "ui/point_sets/list_points.h"
#include "ui/point_sets/pick_buffer_picks.h"
#include "ui/point_sets/point_set_queries.h"
#include "ui/windows/pending_refresh.h"
#include "ui/windows/window_interface.h"

namespace hf::app {

void install_point_store_hooks(picking_install& in) {
  ui::pick_context* pc = &in.context;
  in.context.picks.core.collectors.append_pick = [pc](float x, float y, float z) {
    ui::append_pick(*pc, x, y, z, ui::current_edited_object(pc->picks.points));
  };
  ui::pending_refresh_hooks& refresh = in.wi.panel_actions.refresh.hooks;
  refresh.set_current_list_point = [pc](int32_t k) { return ui::set_current_list_point(*pc, k); };
  refresh.move_list_point_highlight = [pc](int32_t k) { ui::move_list_point_highlight(*pc, k); };
}

}  // namespace hf::app
