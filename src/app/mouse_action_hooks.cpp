// Fills the mouse actions of the window interface from the picture layers.
#include "app/mouse_action_hooks.h"

#include "app/drag_preview_hooks.h"
#include "graphics/partview/part_picture_highlight.h"
#include "graphics/raster/render_popup.h"
#include "ui/graphics_panel/graphics_panel_layout.h"

namespace hf::app {

namespace {

constexpr int32_t merge_phase = 4;

}  // namespace

void install_mouse_action_hooks(commands::command_context& cc, picture_layer& pictures,
                                part_highlight_layer& highlight, part_picture_layer& part_pictures,
                                mouse_action_layer& layer, ui::window_interface& wi) {
  ui::mouse_action_services& m = wi.mouse_actions;
  graphics::graphics_state& g = pictures.graphics;
  // The Graphics Environment panel answers with its buttons' states (the
  // states it first shows until it is built).
  m.query_graphics_option = [&wi](int32_t code) { return ui::query_graphics_option(wi, code); };

  // The views of the physical (1) and computational (2) windows.
  const auto views = [&g, &part_pictures, &layer] {
    return graphics::window_views{g.view, g.matrix, part_pictures.state.index_view, layer.saved, layer.pan};
  };
  m.view_zoom = [&g, &part_pictures](int32_t view) {
    return view == 1 ? g.view.zoom_factor : part_pictures.state.index_view.index_zoom_factor;
  };
  m.save_window_view = [views](int32_t view) {
    graphics::window_views v = views();
    graphics::save_window_view(v, view);
  };
  m.restore_window_view = [views](int32_t view) {
    graphics::window_views v = views();
    graphics::restore_window_view(v, view);
  };
  // A turned view of the part phase asks the next picture command to draw
  // the pictures again, as the view commands do.
  m.rotate_window_view = [views, &cc, &wi](char axis, float degrees, int32_t view) {
    graphics::window_views v = views();
    graphics::rotate_window_view(v, std::string_view(&axis, 1), degrees, view);
    int32_t& change = cc.run.pictures.picture_update_word;
    if (wi.interface_phase_word != merge_phase && change % 2 == 0) change += 1;
  };
  // While the view is dragged each motion draws the quick wireframe preview.
  m.draw_computational_window = make_drag_preview_hook(cc, pictures, part_pictures, wi);
  m.draw_comp_window_frame = make_pane_margin_hook(pictures, wi);

  // The highlight of the current part: the codes 0, -2 and -3 refresh it, an
  // index position marks its plane (the hover of the index rulers) and
  // (-1, -1, -1) withdraws that mark.
  m.draw_current_part = [&cc, &g, &highlight](int32_t i, int32_t j, int32_t k) {
    if (!cc.part) return;
    if (i == j && j == k && (i == 0 || i == -2 || i == -3))
      (void)graphics::draw_part_highlight(g, cc.run, *cc.part, highlight, highlight.line_points, i);
    else
      (void)graphics::draw_part_highlight(g, cc.run, *cc.part, highlight, highlight.line_points, i, j, k);
  };

  // The render popup and the light source of the shaded pictures.
  m.rendering_window_control_menu = [&g] { graphics::window_control_popup(g.render_popup, g.render, g.popup_services); };
  m.light_rotation_enabled = [&g] { return graphics::light_rotation_active(g.render); };
  m.rotate_light_source = [&g](float ax, float ay) {
    graphics::rotate_light_source(g.render, g.popup_services, ax, ay);
  };
}

}  // namespace hf::app
