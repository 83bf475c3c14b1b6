// Fills the hooks through which the mouse actions, the dialogues, the phase
// switch and the listing-line highlight reach the panel and the part.
#include "app/graphics_panel_hooks.h"

#include "app/panel_service_hooks.h"
#include "graphics/picture/window_labels.h"
#include "part/part_loop/part_loop.h"
#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/graphics_panel/picture_panel_options.h"
#include "ui/windows/window_data_slots.h"

namespace hf::app {

void install_graphics_panel_hooks(commands::command_context& cc, picture_layer& pictures, part_picture_layer& parts,
                                  ui::window_interface& wi) {
  install_panel_service_hooks(cc, pictures, wi);
  ui::mouse_action_services& m = wi.mouse_actions;
  m.is_widget_disabled = [&wi](int32_t code) {
    constexpr int32_t disabled_bit = 2;
    return (ui::get_option_flags(wi, code) & disabled_bit) != 0 ? 1 : 0;
  };

  graphics::graphics_state& g = pictures.graphics;
  // The render popup asks the panel for its picture choice too.
  g.popup_services.query_graphics_option = [&wi](int32_t code) { return ui::query_graphics_option(wi, code); };
  wi.phase_hooks.clear_physical_labels = [&g] { graphics::clear_physical_labels(g); };

  // The panel opened takes picture window 1's choices.
  wi.graphics_panel.hooks.restore_from_current_window = [&wi] { ui::reapply_window_panel_options(wi); };
  wi.balance_window_data = [&cc, &wi] {
    ui::window_data_context c{wi.window_data, cc.run.ws, wi.pictures.current_picture_window};
    ui::balance_window_data(c, wi.pictures, wi.interface_phase_word);
  };

  graphics::part_picture_state& part_state = parts.state;
  wi.picture_targets.apply = [&part_state](int32_t computational, int32_t physical) {
    part_state.picture_target_computational = computational;
    part_state.picture_target_physical = physical;
  };
  wi.picture_targets.read = [&part_state](int32_t& computational, int32_t& physical) {
    computational = part_state.picture_target_computational;
    physical = part_state.picture_target_physical;
  };

  // One table of highlight flags: the part loop's, sized for the largest
  // part. The pictures, the picks, the index rulers and their region texts
  // all read and write it.
  wi.index_highlight.current_part_flags = [&cc](ui::index_highlight_view& v) {
    if (!cc.part) return false;
    part::highlight_marks& marks = cc.part->grid_highlight;
    for (std::size_t d = 0; d < 3; ++d) {
      v.node[d] = marks.index[d];
      v.interval[d] = marks.interval[d];
    }
    v.counts = cc.part->space.reduced_index_counts;
    return true;
  };
}

}  // namespace hf::app
