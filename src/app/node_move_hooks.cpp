// Fills the hooks of the merged-node move, the projection of picks and
// Attach / Project from the pick context, and hands the projection the
// surface layer's move of a point onto a surface along two planes.
#include "app/node_move_hooks.h"

#include "app/surface_projection_hooks.h"
#include "geometry/intersection/surface_intersection.h"
#include "ui/picking/attach_project_commands.h"
#include "ui/picking/merged_node_move.h"
#include "ui/picking/pick_projection.h"

namespace hf::app {

void install_node_move_hooks(picking_install& in) {
  ui::pick_context& pc = in.context;
  ui::mouse_action_services& m = in.wi.mouse_actions;
  // F5 with "Apply to" "Node": the node found (0: none) becomes the node to move.
  m.remember_picked_node = [&pc](int32_t node) {
    if (node >= 0) (void)ui::selected_merged_node(pc, node);
  };
  // Merge phase, "Move Pts." with "Apply to" "Node".
  m.move_picked_node = [&pc](const ui::pointer_pick& p, float, int32_t kind) { ui::move_merged_node(pc, p, kind); };
  // The pick choice "project" (action 81): the ray meets the chosen target.
  m.project_picked_points = [&pc](const ui::pointer_pick& p, float depth, int32_t kind) {
    ui::project_pick_onto_target(pc, p, depth, kind);
  };
  ui::graphics_panel_hooks& panel = in.wi.graphics_panel.hooks;
  panel.attach_picked_points = [&pc] { ui::attach_action_command(pc); };
  panel.project_picked_points = [&pc] { ui::project_action_command(pc); };

  commands::command_context& cc = in.cc;
  in.context.picks.moves.project_point_to_surface =
      [&cc](std::array<float, 3>& p, const std::array<float, 3>& direction, int32_t surface,
            const ui::pick_projection_plane& first, const ui::pick_projection_plane& second, int32_t limit) {
        const geometry::intersection_context ctx = run_intersection_context(cc);
        return geometry::project_point_to_surfaces(ctx, p, direction, surface, {first.point, first.normal},
                                                   {second.point, second.normal}, limit);
      };
}

}  // namespace hf::app
