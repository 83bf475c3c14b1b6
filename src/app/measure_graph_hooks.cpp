// Fills the measure graph hook: a picture of the histogram in the viewport the
// measure command names, with the run's EPS settings.
#include "app/measure_graph_hooks.h"

#include "graphics/quality/quality_histogram.h"

namespace hf::app {

void install_measure_graph_hooks(commands::command_context& cc, picture_layer& layer) {
  graphics::graphics_state& g = layer.graphics;
  cc.part->measure_graph.hooks.draw_graph = [&cc, &g](const part::measure_graph_state& state, int32_t viewport) {
    const commands::presentation_state& p = cc.presentation;
    const graphics::eps_settings eps{p.eps_binary_header, static_cast<graphics::preview_byte_order>(p.eps_order),
                                     p.eps_preview_resolution};
    graphics::picture_context pc{g, cc.run.io, cc.run.settings, eps, 5};
    return graphics::draw_measure_graph(pc, state, viewport);
  };
}

}  // namespace hf::app
