// Visible outlines of the display picture's 8-node faces.
#include "graphics/hidden/face_visible_passes.h"

#include <array>

#include "graphics/raster/visible_edges.h"

namespace hf::graphics {

// Reads the raster without writing it, so the depth passes must have finished; otherwise edges
// would be drawn that a later face hides.
void draw_quadratic_edges_hidden(const stretch_pen& pen, const mesh_line_tables& t, const display_raster& d,
                                 const raster_depth_scaling& s) {
  if (!raster_buffers_fit(d)) return;
  const int32_t m = display_records_in(t.quadratic_faces, display_face8_words, t.quadratic_2d);
  for (int32_t f = 1; f <= m; ++f) {
    const bool taken = f <= t.quadratic_3d ? display_switch_on(t, display_switch::quad_3d)
                                           : display_switch_on(t, display_switch::quad_2d);
    if (!taken) continue;
    const auto rec = display_record(t.quadratic_faces, display_face8_words, f);
    if (!display_item_shown(t, rec[8])) continue;
    std::array<scan_end, 8> p;
    bool exists = true;
    // Stops at the first node without a point. The array is then only partly filled, and the test
    // below leaves the face before it is read.
    for (std::size_t k = 0; k < 8 && exists; ++k) {
      const auto q = display_node_point(t, d, s, rec[k]);
      exists = q.has_value();
      if (exists) p[k] = *q;
    }
    if (!exists) continue;
    for (std::size_t e = 0; e < 8; ++e) {
      std::array<scan_end, 2> ends{p[e], p[(e + 1) % 8]};
      if (!display_box_meets(ends, d, 1.0f, 0.0f, false)) continue;
      // Judged by segment and not by face: node 3 at the limit removes segments 2-3 and 3-4, while
      // the other six can still be drawn.
      if (!(ends[0].p < s.depth_limit_real && ends[1].p < s.depth_limit_real)) continue;
      draw_surface_edge(pen, d, ends[0], ends[1]);
    }
  }
}

}  // namespace hf::graphics
