// The "Point Set" panel as the program reaches it: its window's events (and
// "dial fit"), the mouse dispatcher's questions, the refresh passes of the
// fit results' command text and the picture layer's view of the fits.
#include <memory>
#include <vector>

#include "app/point_set_hooks.h"
#include "geometry/fitting/pick_buffer.h"
#include "graphics/graphics_state.h"
#include "ui/point_sets/fit_command_passes.h"
#include "ui/point_sets/pick_buffer_picks.h"
#include "ui/point_sets/point_set_panel.h"
#include "ui/point_sets/point_set_queries.h"

namespace hf::app {

void install_point_set_panel_hooks(picking_install& in) {
  ui::pick_context& pc = in.context;
  ui::window_interface& wi = in.wi;

  wi.dynamic_owners.open_point_set_panel = [&pc](int32_t type, int32_t value, int32_t x, int32_t y) {
    ui::open_point_set_panel(pc, type, value, x, y);
  };
  ui::mouse_action_services& m = wi.mouse_actions;
  m.point_set_panel = [&pc] { return ui::point_set_panel_kind(pc); };
  m.point_set_edit_mode = [&pc] { return ui::append_mode_state(pc.picks.points); };
  pc.picks.core.collectors.point_set_panel_open = [&pc] { return pc.picks.points.panel.window_id != 0 ? 1 : 0; };

  ui::pending_refresh_hooks& h = wi.panel_actions.refresh.hooks;
  h.fitted_curve_request = [&pc](int32_t) { ui::fitted_curve_request(pc, 0); };
  h.fitted_surface_request = [&pc](int32_t) { ui::fitted_surface_request(pc, 0); };

  graphics::point_set_fit_source& f = pc.g.point_set_fit;
  f.panel_window = [&pc] { return ui::run_point_set_panel(pc, 0); };
  f.init_point_selection_once = [&pc] { ui::init_point_selection_once(pc); };
  f.selection_filtered = [&pc] {
    const ui::point_set_state& s = pc.picks.points;
    return s.panel.filter_view != 0 || s.panel.edited_object != 0;
  };
  // The picks of the buffer, gathered afresh for each picture.
  auto picks = std::make_shared<std::vector<graphics::selected_point>>();
  f.selected_points = [&pc, picks] {
    const geometry::pick_buffer& b = ui::point_pick_buffer(pc);
    picks->clear();
    for (int32_t i = 1; i <= b.pick_count; ++i) {
      const auto k = static_cast<size_t>(i - 1);
      picks->push_back({{b.x[k], b.y[k], b.z[k]}, b.bit(geometry::point_bits::in_surface, i)});
    }
    return std::span<const graphics::selected_point>(*picks);
  };
}

}  // namespace hf::app
