// Free faces over the rendered model: red lit faces with grey outlines.
#include "graphics/raster/free_faces_view.h"

#include <algorithm>

#include "graphics/raster/lit_face_fill.h"
#include "graphics/raster/shaded_face.h"

namespace hf::graphics {

// Each face is looked up, tested against the raster by its bounding box and then drawn completely
// before the next one, so in mode 0 a later fill follows the outlines of earlier faces. The
// colours set at the top serve all faces and are not put back on return.
void view_free_faces(render_state& rs, const view_raster& v, const projected_nodes& projection,
                     std::span<const int32_t> faces, int32_t face_count, int32_t mode) {
  set_line_colour(rs.image, 80, 80, 80);
  set_fill_colour(rs.image, 255, 0, 0);
  set_surface_colour(rs, 1.0f, 0.0f, 0.0f);
  const int64_t stored = static_cast<int64_t>(faces.size() / free_face_words);
  // A negative count becomes 0, and a count beyond the span is cut down: 10 words hold 2 whole
  // faces, so a count of 7 draws 2.
  const int64_t count = std::min<int64_t>(std::max(face_count, 0), stored);
  const auto h = static_cast<float>(v.height), w = static_cast<float>(v.width);
  for (int64_t f = 0; f < count; ++f) {
    const auto corner = faces.subspan(static_cast<std::size_t>(f) * free_face_words, free_face_words);
    std::array<overlay_point, 4> p{};
    bool known = true;
    for (std::size_t k = 0; k < 4; ++k) {
      const int32_t m = corner[k];
      // Once one corner fails, known stays false and projection.at is not called again for this
      // face, so it only sees numbers from 1 to merged_count.
      known = known && m >= 1 && m <= projection.merged_count();
      if (known) p[k] = projection.at(m);
    }
    if (!known) continue;
    const auto [row_lo, row_hi] = std::minmax({p[0].row, p[1].row, p[2].row, p[3].row});
    const auto [col_lo, col_hi] = std::minmax({p[0].column, p[1].column, p[2].column, p[3].column});
    // A box that merely touches the border is dropped: at width 640, columns 640 to 700 are
    // skipped and 639.5 to 700 are kept.
    if (row_hi <= 0.0f || row_lo >= h || col_hi <= 0.0f || col_lo >= w) continue;
    const int32_t triangle = corner[2] == corner[3] ? 1 : 0;
    if (mode == 0) {
      shaded_face face;
      for (std::size_t k = 0; k < 4; ++k) {
        face.row[k] = p[k].row;
        face.column[k] = p[k].column;
        face.depth[k] = p[k].depth;
      }
      face.smallest_column = col_lo;
      face.largest_column = col_hi;
      face.triangle_flag = triangle;
      rasterise_shaded_face(rs, v, face);
      for (std::size_t k = 0; k < 4; ++k) {
        const std::size_t n = (k + 1) % 4;
        // Nothing in this function sets the edge values, so the outline has to come after
        // rasterise_shaded_face. Edge k joins corner k to the next one, and edge 3 returns to
        // corner 0.
        const view_edge& e = face.edges[k];
        draw_depth_segment(v, rs.image, face.row[k], face.column[k], face.depth[k], face.row[n], face.column[n],
                           face.depth[n], e.kind, e.column_slope, e.intercept, e.row_slope);
      }
    } else {
      lit_corners lit;
      for (std::size_t k = 0; k < 4; ++k) {
        lit.row[k] = p[k].row;
        lit.column[k] = p[k].column;
        lit.depth[k] = p[k].depth;
      }
      fill_lit_face(rs, v, lit, col_lo, col_hi);
    }
  }
}

}  // namespace hf::graphics
