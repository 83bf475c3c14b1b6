// The part highlight hooks: the fit of the computational window at part
// opening and the highlight update after the marks changed.
#include "app/part_highlight_hooks.h"

#include "graphics/view/depth_ranges.h"

namespace hf::app {

void install_part_highlight_hooks(commands::command_context& cc, picture_layer& pictures,
                                  part_highlight_layer& layer) {
  cc.fit_index_window = [&layer](const part::part_phase_state& st) {
    graphics::set_index_window_scale(layer.index_view, st.space.reduced_index_counts);
  };
  cc.draw_current_part = [&cc, &pictures, &layer](part::part_phase_state& st) {
    (void)graphics::draw_part_highlight(pictures.graphics, cc.run, st, layer, layer.line_points, 0);
  };
}

}  // namespace hf::app
