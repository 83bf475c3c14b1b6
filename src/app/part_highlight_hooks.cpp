// The part highlight hooks: the fit of the computational window at part
// opening and the highlight update after the marks changed.
#include "app/part_highlight_hooks.h"

#include "graphics/view/depth_ranges.h"
#include "graphics/wireframe/part_highlight_driver.h"
#include "part/node_arrays/attribute_bits.h"

namespace hf::app {

void install_part_highlight_hooks(commands::command_context& cc, picture_layer& pictures,
                                  part_highlight_layer& layer) {
  cc.fit_index_window = [&layer](const part::part_phase_state& st) {
    graphics::set_index_window_scale(layer.index_view, st.space.reduced_index_counts);
  };
  cc.draw_current_part = [&cc, &pictures, &layer](part::part_phase_state& st) {
    const part::attribute_reader attributes(cc.run.ws, st.space, st.sizes.attribute_sections);
    const graphics::highlight_space space{st.space.reduced_index_counts, attributes, {}, 0, {}, 0};
    const bool pictured = layer.physical_kind != 0 || layer.computational_kind != 0;
    const int64_t n = space.node_count();
    if (!pictured || n <= 0) {
      layer.codes.clear();  // nothing to colour: the buffers alone follow the marks
      layer.code_nodes = 0;
    } else if (layer.code_nodes != n) {
      // Codes of another lattice mean nothing here: start from none shown.
      layer.codes.assign(static_cast<std::size_t>(graphics::highlight_code_words_per_node * n), 0);
      layer.code_nodes = n;
      layer.state = {};
    }
    graphics::part_highlight_context c{pictures.graphics,
                                       cc.run.settings,
                                       layer.state,
                                       st.grid_highlight,
                                       space,
                                       {layer.codes, n},
                                       {},
                                       {},
                                       1,
                                       0};
    if (layer.physical_kind == 4) {
      c.physical.kind = 4;
      c.physical.store = &layer.physical;
    }
    if (layer.computational_kind == 4) {
      c.computational.kind = 4;
      c.computational.store = &layer.computational;
    }
    (void)graphics::draw_current_part(c, 0, 0, 0);
  };
}

}  // namespace hf::app
