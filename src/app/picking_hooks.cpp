// Builds the one pick context of the program and lets each group of picks
// fill its hooks from it.
#include "app/picking_hooks.h"

#include <memory>

#include "app/index_pick_hooks.h"
#include "app/node_move_hooks.h"
#include "app/object_selection_hooks.h"
#include "app/point_set_hooks.h"
#include "app/core_pick_hooks.h"
#include "app/curve_builder_hooks.h"
#include "app/region_pick_hooks.h"
#include "app/set_editing_hooks.h"
#include "app/slice_window_hooks.h"
#include "app/view_drag_hooks.h"

namespace hf::app {

void install_picking_hooks(commands::command_context& cc, picture_layer& pictures,
                           part_highlight_layer& highlight, part_picture_layer& part_pictures,
                           picking_layer& layer, ui::window_interface& wi) {
  // The context lives as long as the layers it names (the program's life).
  layer.context = std::make_unique<ui::pick_context>(ui::pick_context{
      wi, cc.run, pictures.graphics, part_pictures.state, layer.state, cc.part.get(), &cc.merge_session});
  picking_install in{cc, pictures, highlight, part_pictures, wi, *layer.context};
  // Each group of picks installs its hooks here.
  install_core_pick_hooks(in);
  install_view_drag_hooks(in);
  install_region_pick_hooks(in);
  install_set_editing_hooks(in);
  install_index_pick_hooks(in);
  install_node_move_hooks(in);
  install_curve_builder_hooks(in);
  install_object_selection_hooks(in);
  install_point_store_hooks(in);
  install_point_set_panel_hooks(in);
  install_point_set_editing_hooks(in);
  install_slice_window_hooks(in);
}

}  // namespace hf::app
