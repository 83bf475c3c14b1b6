// Fills the hooks of the set-editing panel: the lasso of option 84 with
// button 1, the panel's window among the dynamic kinds, the marker redraw
// of refresh bit 8 (asked for again after every redraw of the physical
// window) and the "nset" chunks of bit 31.
#include "app/set_editing_hooks.h"

#include "ui/picking/lasso_selection.h"
#include "ui/picking/node_set_save_load.h"
#include "ui/picking/set_editing_panel.h"
#include "ui/picking/set_markers.h"
#include "ui/windows/window_interface.h"

namespace hf::app {

void install_set_editing_hooks(picking_install& in) {
  ui::pick_context* pc = &in.context;
  ui::window_interface& wi = in.wi;
  wi.mouse_actions.pick_set_item = [pc](int32_t x, int32_t y) { ui::lasso_select_set_members(*pc, x, y); };
  wi.dynamic_owners.set_panel_kind = [pc] { return ui::run_set_editing_panel(*pc, 0); };
  wi.dynamic_owners.handle_set_panel_event = [pc](int32_t type, int32_t value, int32_t x, int32_t y) {
    ui::handle_set_panel_event(*pc, type, value, x, y);
  };
  ui::pending_refresh_hooks& refresh = wi.panel_actions.refresh.hooks;
  refresh.redraw_node_set = [pc](int32_t mode) { ui::redraw_node_set(*pc, mode); };
  refresh.issue_set_command = [pc](std::string_view name) { ui::write_nset_command(*pc, name); };
  // A redrawn physical window has lost the set's markers: the refresh pass
  // draws them again.
  wi.redraw_picture_window = [pc, redraw = wi.redraw_picture_window](int32_t kind) {
    if (redraw) redraw(kind);
    if (kind == ui::kind_number(ui::window_kind::physical)) ui::request_set_panel_refresh(*pc);
  };
}

}  // namespace hf::app
