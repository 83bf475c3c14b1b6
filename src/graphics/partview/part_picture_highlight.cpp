// The highlight of the marked region on the current part's two pictures.
#include "graphics/partview/part_picture_highlight.h"

#include <algorithm>

#include "graphics/wireframe/part_highlight_driver.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/live_tests.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/region_commands/region_display_commands.h"

namespace hf::graphics {

int64_t draw_part_highlight(graphics_state& g, run::run_context& rc, const part::part_phase_state& st,
                            part_highlight_pictures& h, const part_picture_state* points, int32_t code) {
  return draw_part_highlight(g, rc, st, h, points, code, code, code);
}

int64_t draw_part_highlight(graphics_state& g, run::run_context& rc, const part::part_phase_state& st,
                            part_highlight_pictures& h, const part_picture_state* points, int32_t i, int32_t j,
                            int32_t k) {
  const part::attribute_reader attributes(rc.ws, st.space, st.sizes.attribute_sections);
  // The edges a line picture shows are those of the index grid's display flags.
  const part::region_display_flags flags = part::part_region_display_flags(rc.ws, st);
  const highlight_space space{st.space.reduced_index_counts, attributes, flags.faces, flags.face_column_words,
                              flags.edges, flags.edge_column_words};
  const bool pictured = h.physical_kind != 0 || h.computational_kind != 0;
  const int64_t n = space.node_count();
  if (!pictured || n <= 0) {
    h.codes.clear();  // nothing to colour: the buffers alone follow the marks
    h.code_nodes = 0;
  } else if (h.code_nodes != n) {
    // Codes of another lattice mean nothing here: start from none shown.
    h.codes.assign(static_cast<std::size_t>(highlight_code_words_per_node * n), 0);
    h.code_nodes = n;
    h.state = {};
  }
  part_highlight_context c{g, rc.settings, h.state, st.grid_highlight, space, {h.codes, n}, {}, {}, 1, 0};
  // The line pictures take the projected points when they hold the part:
  // the physical window its full nodes, the computational one the lattice.
  const std::array<int32_t, 3>& f = st.sizes.full_index_counts;
  const part::part_node_arrays nodes = part::node_arrays_of(rc.ws, f[0], f[1], f[2]);
  const part::live_test_context live{nodes.status, f[0], f[1], f[2], st.space};
  const auto full = static_cast<std::size_t>(std::max<int64_t>(int64_t{f[0]} * f[1] * f[2], 0));
  if (h.physical_kind == 4) {
    c.physical.kind = 4;
    c.physical.store = &h.physical;
  } else if (h.physical_kind == 2 && points != nullptr && full > 0 && points->physical_x.size() >= full &&
             nodes.status.size() >= full) {
    c.physical.kind = 2;
    c.physical.lines = {points->physical_y, points->physical_x, points->physical_depth, &live,
                        rc.settings.element_order, g.picture.front_clip_depth};
  }
  if (h.computational_kind == 4) {
    c.computational.kind = 4;
    c.computational.store = &h.computational;
  } else if (h.computational_kind == 2 && points != nullptr && static_cast<int64_t>(points->index_x.size()) >= n) {
    c.computational.kind = 2;
    c.computational.lines = {points->index_y, points->index_x, points->index_depth, nullptr, 1, 1.5f};
  }
  (void)draw_current_part(c, i, j, k);
  return c.polylines_drawn;
}

}  // namespace hf::graphics
