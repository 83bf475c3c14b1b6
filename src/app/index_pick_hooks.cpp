// Fills the mouse actions and the annotation commands' pick with the index
// picks of the one pick context.
#include "app/index_pick_hooks.h"

#include <string_view>

#include "ui/picking/mouse_action_modes.h"
#include "ui/picking/picked_index_lists.h"
#include "ui/picking/surface_point_pick.h"

namespace hf::app {

void install_index_pick_hooks(picking_install& in) {
  ui::pick_context& pc = in.context;
  ui::mouse_action_services& m = in.wi.mouse_actions;
  // A label's text names its object by up to three numbers joined by points.
  m.parse_index_triple = [](std::string_view text, int32_t& i, int32_t& j, int32_t& k) {
    return ui::parse_index_triple(text, static_cast<int32_t>(text.size()), i, j, k) > 0 ? 1 : 0;
  };
  m.edit_sets_at_cursor = [&pc](const ui::pointer_pick& p, int32_t kind) {
    ui::pick_surface_point_at_cursor(pc, p.x, p.y, p.scale_x, p.scale_y, kind);
  };
  // The part's index selection (which the rulers show) is cleared before a
  // pick or move starts a new one.
  m.clear_picked_index_lists = [&pc] {
    part::highlight_marks* marks = nullptr;
    if (ui::current_picked_index_lists(pc, marks)) ui::clear_picked_index_lists(*marks);
  };
  in.cc.annotations.pick_screen_point = [&pc](std::string_view prompt, float& u, float& v) {
    return ui::pick_screen_point(pc, prompt, u, v);
  };
}

}  // namespace hf::app
