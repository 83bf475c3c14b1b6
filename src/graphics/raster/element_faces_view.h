// The merged model's element faces in the view picture: solid faces and
// shells shaded with hidden surfaces removed, the chosen interface in red and
// the beams as depth-tested lines; with dark grey grid lines or smooth alone.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "graphics/picture/draw_driver.h"
#include "graphics/raster/render_lighting.h"
#include "graphics/raster/shaded_face.h"
#include "graphics/raster/view_raster.h"
#include "merge/face_tables/face_tables.h"

namespace hf::graphics {

// What the element face renderers read besides the mesh tables: the
// projection of the merged nodes (entry k - 1: merged node k, rows and
// columns in pixels, depths in depth codes), the interface quadrilaterals (4
// node numbers each), the part colours (entry p - 1: part p, -1 red for
// none), the image's orientation sign and the backplane flag (0 removal on).
struct element_face_inputs {
  std::span<const float> rows, columns, depths;
  std::span<const int32_t> interface_quads;
  int32_t interface_count = 0;
  std::span<const std::array<float, 3>> part_colours;
  int32_t orientation_sign = 1;
  int32_t backplane_flag = 0;
};

inline constexpr std::array<int32_t, 3> grid_line_grey{80, 80, 80};

// The colour state of one loop over records: the last colour key and part.
// A record's colours are set only when its key or part changes; a part's own
// colour replaces the surface colour used for lighting, never the packed one.
struct face_colour_keys {
  int32_t last_key = 0;
  int32_t last_part = 0;
};
// The part's own colour, or nullptr (part above 1000 or outside the table).
const std::array<float, 3>* own_part_colour(std::span<const std::array<float, 3>> part_colours, int32_t part);
// The face colours of key (m + k) and part m: fill_pixel_values (and
// line_pixel_values when also_lines) and the surface colour.
void set_face_colours(render_state& rs, std::span<const std::array<float, 3>> part_colours, face_colour_keys& keys,
                      int32_t key, int32_t part, bool also_lines);
// The line colour of a beam of key and part: the key's colour, or the
// part's own, packed into line_pixel_values.
void set_beam_colours(render_state& rs, std::span<const std::array<float, 3>> part_colours, face_colour_keys& keys,
                      int32_t key, int32_t part);
// Packs a colour of channels 0..255 into line_pixel_values (or the fill).
void pack_line_colour(render_state& rs, const std::array<int32_t, 3>& rgb);
void pack_fill_colour(render_state& rs, const std::array<int32_t, 3>& rgb);

// Walks the shown solid and shell faces of the face table in order, turning
// two-sided lighting on at the first shell (and off after the last) and
// setting each face's colours; draw(face record, solid) draws it.
template <typename Draw>
void for_each_shown_face(render_state& rs, const mesh_line_tables& t, const element_face_inputs& in, Draw&& draw) {
  const int32_t available = static_cast<int32_t>(t.faces.size() / merge::face_record_words);
  face_colour_keys keys;
  for (int32_t i = 1; i <= std::min(t.n2d, available); ++i) {
    if (i == t.n3d + 1) set_two_sided_lighting(rs, 1);
    const bool solid = i <= t.n3d;
    if (!(solid ? t.kinds[2] : t.kinds[1])) continue;
    const auto f = t.faces.subspan(static_cast<std::size_t>(i - 1) * merge::face_record_words, merge::face_record_words);
    if (shown_code(t, f[4], false) != 1) continue;
    const int32_t part = merge::packed_part(f[4]);
    set_face_colours(rs, in.part_colours, keys, part + merge::packed_material(f[4]), part, false);
    draw(f, solid);
  }
  set_two_sided_lighting(rs, 0);
}

// A face is handed to the scan conversion only when some of it may lie
// inside the raster: largest row above 0, smallest below H, largest column
// above 0, smallest below W (also used for segments of two ends).
bool may_reach_raster(const view_raster& v, std::span<const float> rows, std::span<const float> columns);
// True when at least two corners turn toward the viewer (a corner counts when
// s (b - a) > -0.001 (|a| + |b|), s the orientation sign).
bool faces_viewer(const std::array<float, 4>& rows, const std::array<float, 4>& columns, int32_t orientation_sign);

// How a face is drawn: smooth through fill_lit_face, shaded through
// rasterise_shaded_face, or shaded and then its four edges in
// line_pixel_values.
enum class view_face_style : int32_t { smooth = 0, shaded = 1, shaded_with_edges = 2 };
// A pass of many faces may hand over a cache of lit normals for the shaded
// styles.
void draw_view_face(const render_state& rs, const view_raster& v, const std::array<float, 4>& rows,
                    const std::array<float, 4>& columns, const std::array<float, 4>& depths, int32_t triangle_flag,
                    view_face_style style, lit_normal_cache* normal_colours = nullptr);
inline view_face_style face_style(bool grid_lines) {
  return grid_lines ? view_face_style::shaded_with_edges : view_face_style::smooth;
}
// A depth-tested segment in line_pixel_values, skipped unless it may reach
// the raster.
void draw_view_segment(const render_state& rs, const view_raster& v, float row1, float column1, float depth1,
                       float row2, float column2, float depth2);

// view_element_faces / view_element_faces_smooth: pass 1 the solid faces
// (backplane removal) and shells (two-sided lighting), pass 2 the interface
// quadrilaterals in red, pass 3 the beams. Records naming a node, part or
// material outside its table are skipped. Two-sided lighting is off after.
void view_element_faces(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                        const element_face_inputs& in);
void view_element_faces_smooth(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                               const element_face_inputs& in);

}  // namespace hf::graphics
