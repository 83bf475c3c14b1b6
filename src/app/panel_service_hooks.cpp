// Fills the Graphics Environment panel's action and readout services.
#include "app/panel_service_hooks.h"

#include "geometry/surfaces/surface_records.h"
#include "graphics/picture/window_highlight.h"
#include "graphics/selection/object_selection_set.h"
#include "graphics/selection/selection_geometry.h"
#include "graphics/selection/surface_edge_numbering.h"
#include "ui/graphics_panel/panel_actions.h"

namespace hf::app {

// Everything installed here refers to cc and pictures instead of copying from them, so the panel
// sees surfaces, labels and selections as they stand at each call, with no second installation.
void install_panel_service_hooks(commands::command_context& cc, picture_layer& pictures, ui::window_interface& wi) {
  ui::panel_action_state& p = wi.panel_actions;
  ui::install_pick_readout_hooks(wi);
  // One autodraw word: the "autodraw" option and the picking code share it.
  p.readout.autodraw_word = &cc.presentation.autodraw;

  ui::surface_edge_source& s = p.surface_edges.source;
  // The count comes from the surface definitions, while the three queries below read the records
  // in the run's workspace by surface number n.
  s.surface_count = [&cc] { return cc.surface_definitions.surface_count; };
  s.edge_count = [&cc](int32_t n) { return graphics::surface_edge_count(cc.run.ws, n); };
  s.header = [&cc](int32_t n) {
    geometry::surface_header_reader h;
    // A surface whose header cannot be read yields value-initialised words, so h is used only
    // after a successful read.
    if (!geometry::surface_header_of(cc.run.ws, n, h)) return ui::surface_definition_words{};
    return ui::surface_definition_words{h.type_code(), h.display_flag()};
  };
  s.composite_members = [&cc](int32_t n) { return graphics::composite_members(cc.run.ws, n); };

  graphics::graphics_state& g = pictures.graphics;
  p.hooks.highlighted_label_kind = [&g] { return graphics::get_highlighted_label_char(g); };
  // The selection is looked up at query time, so a changed selection changes the answer.
  p.hooks.index_selection_has_kind = [&g](int32_t kind) { return graphics::object_selection_has_kind(g.selection, kind); };
}

}  // namespace hf::app
