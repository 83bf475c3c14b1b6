// Fills the picture hooks of the merge phase: the draw picture of the merged
// model with the EPS and back-plane settings of the presentation commands,
// the view's extent, pans and zooms, and the shared PostScript family command.
#include "app/picture_hooks.h"

#include "commands/common_commands.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/view/view_projection.h"

namespace hf::app {
namespace {

graphics::eps_settings eps_of(const commands::presentation_state& p) {
  return {p.eps_binary_header, static_cast<graphics::preview_byte_order>(p.eps_order), p.eps_preview_resolution};
}

}  // namespace

void install_picture_hooks(commands::command_context& cc, picture_layer& layer) {
  graphics::graphics_state& g = layer.graphics;
  merge::merge_picture_hooks& h = layer.hooks;
  h.draw_picture = [&cc, &g](merge::merge_context& mc, int32_t mode) {
    g.view.object_distance = cc.presentation.eye_offset;
    g.view.slice_distance = cc.presentation.slice_distance;
    graphics::picture_context pc{g, cc.run.io, cc.run.settings, eps_of(cc.presentation), mode};
    graphics::draw_merged_model_picture(pc, mc, mode, cc.presentation.back_plane_switch);
  };
  h.set_view_extent = [&g](const std::array<float, 3>& min, const std::array<float, 3>& max) {
    graphics::set_view_extent(g.view, min, max);
  };
  h.pan_view = [&g](merge::picture_pan direction, float t) {
    graphics::pan_view(g.view, static_cast<graphics::pan_direction>(direction), t);
  };
  h.zoom_view = [&g](float factor) { g.view.zoom_factor *= factor; };
  h.set_postscript_family = [&cc] { (void)commands::run_common_commands_a(cc, "postscri"); };
  cc.picture_hooks = &h;
}

}  // namespace hf::app
