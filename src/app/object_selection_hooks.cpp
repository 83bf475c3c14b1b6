// Fills the mouse actions of the object selection: the Pick choices
// "Surface", "Curve" and "Edge" select into it, its highlight is drawn and
// erased, and clearing it erases that highlight first.
#include "app/object_selection_hooks.h"

#include <memory>

#include "graphics/view/polyline_buffer.h"
#include "ui/picking/object_selection_picks.h"

namespace hf::app {

void install_object_selection_hooks(picking_install& in) {
  ui::pick_context& pc = in.context;
  ui::mouse_action_services& m = in.wi.mouse_actions;
  // The polyline buffer of the highlight drawings, kept for the program's life.
  auto polylines = std::make_shared<graphics::polyline_buffer>();
  polylines->sink = graphics::platform_polyline_sink();
  m.pick_geometry_items = [&pc, polylines](int32_t mode, int32_t x, int32_t y, int32_t flag, int32_t kind) {
    return ui::pick_geometry_items(pc, *polylines, mode, x, y, flag, kind);
  };
  m.draw_index_selection = [&pc, polylines](int32_t mode) { ui::draw_index_selection(pc, *polylines, mode); };
  m.next_selected_index_item = [&pc](int32_t n) { return ui::next_selected_index_item(pc, n); };
  m.clear_index_selection = [&pc, polylines] { ui::clear_index_selection(pc, *polylines); };
}

}  // namespace hf::app
