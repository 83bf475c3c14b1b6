// The index rulers and the Window Control menu as the upper layers see them:
// the rulers show the current part's reduced indices and are painted again
// over every fresh picture of the computational window, and the renderer's
// own Window Control menu takes the picture windows' item list and actions.
#include "app/index_ruler_hooks.h"

#include <array>

#include "ui/pick_services/index_rulers.h"
#include "ui/windows/window_control_menu.h"

namespace hf::app {

void install_index_ruler_hooks(commands::command_context& cc, picture_layer& pictures, part_picture_layer& parts,
                               ui::window_interface& wi) {
  wi.mouse_actions.part_index_counts = [&cc] {
    return cc.part ? cc.part->space.reduced_index_counts : std::array<int32_t, 3>{1, 1, 1};
  };
  // The selection of one part means nothing in the next.
  cc.fit_index_window = [fit = cc.fit_index_window, &wi](const part::part_phase_state& st) {
    if (fit) fit(st);
    ui::forget_index_ruler_selection(wi);
  };
  // A picture of the computational window clears the whole window: the
  // rulers along its frame follow the part's highlight on it.
  parts.services.draw_current_part = [highlight = parts.services.draw_current_part, &wi](
                                         graphics::part_picture_call& call, int32_t code) {
    if (highlight) highlight(call, code);
    if (code == -3) ui::draw_index_rulers(wi, 2);
  };
  graphics::render_popup_services& popup = pictures.graphics.popup_services;
  popup.window_control_menu = [&wi] { return ui::build_window_control_submenu(wi); };
  popup.window_control_action = [&wi](int32_t code) { ui::window_control_action(wi, code); };
}

}  // namespace hf::app
