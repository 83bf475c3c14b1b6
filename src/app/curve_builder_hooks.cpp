// Fills the hooks of the curve builder from the one pick context.
#include "app/curve_builder_hooks.h"

#include <array>
#include <string_view>

#include "geometry/surfaces/surface_records.h"
#include "ui/picking/curve_command_text.h"
#include "ui/picking/curve_point_list.h"
#include "ui/picking/point_list_picks.h"
#include "ui/picking/point_list_window.h"
#include "ui/windows/window_interface.h"

namespace hf::app {

void install_curve_builder_hooks(picking_install& in) {
  ui::pick_context* pc = &in.context;
  ui::window_interface& wi = in.wi;
  commands::command_context& cc = in.cc;

  ui::curve_builder_services& sv = in.context.picks.curve.services;
  sv.current_curve3d_number = [&cc] { return cc.curves_3d.table.current_3d_curve; };
  // A surface can be intersected when it lies in the table and is defined.
  sv.check_surface_for_intersection = [&cc](int32_t s) -> int32_t {
    if (s < 1 || s > cc.surface_definitions.surface_count) return 1;
    return geometry::type_of_surface(cc.run.ws, s) == geometry::surface_type::none ? 1 : 0;
  };

  ui::mouse_action_services& m = wi.mouse_actions;
  m.build_pick_menu = [pc] { return ui::build_pick_menu(*pc, 0); };
  m.pick_point_list_entry = [pc](const ui::pointer_pick& p, float depth, float best) {
    (void)ui::pick_point_list_entry(*pc, p.x, p.y, p.scale_x, p.scale_y, depth, best);
  };
  m.move_list_focus_point = [pc](const ui::pointer_pick& p) { ui::drag_current_point(*pc, p.x, p.y); };

  ui::picked_point_collectors& collectors = in.context.picks.core.collectors;
  collectors.point_list_window_current = [pc] { return ui::make_point_list_window_current(*pc) ? 1 : 0; };
  collectors.fill_point_list_row = [pc](float x, float y, float z, int32_t force) {
    ui::fill_point_list_row(*pc, x, y, z, force);
  };

  wi.dialogue_box.services.set_point_list_mode = [pc](int32_t mode) { (void)ui::point_list_curve_kind(*pc, mode); };
  wi.dynamic_owners.run_point_list_panel = [pc](int32_t type, int32_t value, int32_t x, int32_t y) {
    ui::run_point_list_panel(*pc, type, value, x, y);
  };
  wi.panel_actions.hooks.offer_surface_to_point_list = [pc](int32_t s) { ui::offer_surface_number(*pc, s); };

  ui::pending_refresh_hooks& refresh = wi.panel_actions.refresh.hooks;
  // Bit 2: the builder's picture again after a repaint, while its window is open.
  refresh.edit_picked_points = [pc](int32_t, std::string_view, int32_t, int32_t code) {
    if (!ui::point_list_window_open(*pc)) return;
    int32_t value = 0, extra = 0;
    std::array<char, 1> blank{' '};
    (void)ui::point_list_request(*pc, value, blank, extra, code);
  };
  refresh.run_point_list_request = [pc] { ui::write_curve_command(*pc); };
  // A redrawn physical window has lost the builder's picture: the refresh
  // pass draws it again.
  wi.redraw_picture_window = [pc, redraw = wi.redraw_picture_window](int32_t kind) {
    if (redraw) redraw(kind);
    if (kind == ui::kind_number(ui::window_kind::physical)) ui::request_pick_menu_refresh(*pc);
  };
}

}  // namespace hf::app
