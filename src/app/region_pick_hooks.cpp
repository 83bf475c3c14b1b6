// Fills the mouse actions of the region picks (F5, F6 and the left button in
// the physical and computational windows) and of "Move Pts." with "Apply to"
// "Region".
#include "app/region_pick_hooks.h"

#include "ui/picking/picking_state.h"
#include "ui/picking/region_node_moves.h"
#include "ui/picking/region_picks.h"

namespace hf::app {

void install_region_pick_hooks(picking_install& in) {
  ui::mouse_action_services& m = in.wi.mouse_actions;
  ui::pick_context* pc = &in.context;
  // Physical window: F5 picks a node, F6 extends the box to the pointer, the
  // left button picks a node and drags the box.
  m.frame_select_points = [pc](const ui::pointer_pick& p, int32_t kind) { ui::pick_region_node(*pc, p, kind); };
  m.pick_region_under_pointer = [pc](const ui::pointer_pick& p, int32_t kind) {
    ui::extend_region_to_pointer(*pc, p, kind);
  };
  m.pick_region_by_frame = [pc](const ui::pointer_pick& p, int32_t kind) { ui::pick_region_by_drag(*pc, p, kind); };
  // Computational window: the same three on the index view.
  m.pick_index_point = [pc](const ui::pointer_pick& p, int32_t kind) { ui::index_window_pick_node(*pc, p, kind); };
  m.pick_index_region_at_pointer = [pc](const ui::pointer_pick& p, int32_t kind) {
    ui::index_window_extend_region(*pc, p, kind);
  };
  m.pick_index_region = [pc](const ui::pointer_pick& p, int32_t kind) {
    ui::index_window_pick_by_drag(*pc, p, kind);
  };
  m.move_region_points = [pc](const ui::pointer_pick& p, int32_t kind) { ui::move_region_pick(*pc, p, kind); };
  // What the computational window's display picture shows of each vertex.
  in.context.picks.region.computational_vertex_ranges = [&highlight = in.highlight] {
    return std::span<const int32_t>(highlight.computational.node_ranges);
  };
}

}  // namespace hf::app
