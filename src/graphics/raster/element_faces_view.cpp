// Element faces of the view picture: the face, interface and beam passes over
// the merged face table, and the colour, visibility, backplane and drawing
// steps that the exploded and quadratic face renderers share.
#include "graphics/raster/element_faces_view.h"

#include <algorithm>
#include <cmath>

#include "graphics/raster/lit_face_fill.h"
#include "merge/face_tables/face_tables.h"
#include "platform/draw/image_buffer.h"

namespace hf::graphics {
namespace element_faces_detail {

// Turns node numbers into drawn faces and beams: the node map gives merged numbers, these pick
// projected corners, and faces that pass the bounds and facing tests are drawn. Colour is not
// handed along but left in the render state, so it has to be set before the draw that uses it. The
// grey line colour packed at the start serves the edges of faces and interface quadrilaterals
// until the beam pass packs its own over it.
constexpr int32_t own_colour_parts = 1000;

// A merged node's projection; false for a node outside the node map or the
// projection.
bool merged_corner(const mesh_line_tables& t, const element_face_inputs& in, int32_t node, float& row, float& column,
                   float& depth) {
  // Node and merged numbers count from 1, so both are range-checked before 1 is subtracted to make
  // an index.
  if (node < 1 || static_cast<std::size_t>(node) > t.node_map.size()) return false;
  const int32_t k = t.node_map[static_cast<std::size_t>(node - 1)];
  // The shortest of the three columns sets the limit: with 10 rows and columns but 8 depths,
  // merged node 9 is refused.
  if (k < 1 || static_cast<std::size_t>(k) > std::min({in.rows.size(), in.columns.size(), in.depths.size()}))
    return false;
  const auto s = static_cast<std::size_t>(k - 1);
  row = in.rows[s];
  column = in.columns[s];
  depth = in.depths[s];
  return true;
}

struct face_corners {
  std::array<float, 4> row{}, column{}, depth{};
  std::array<int32_t, 4> merged{};
};

// Stops at the first corner without a projection and leaves f partly filled, so f may be used only
// after true.
bool merged_face(const mesh_line_tables& t, const element_face_inputs& in, std::span<const int32_t> nodes,
                 face_corners& f) {
  for (std::size_t c = 0; c < 4; ++c) {
    if (!merged_corner(t, in, nodes[c], f.row[c], f.column[c], f.depth[c])) return false;
    f.merged[c] = t.node_map[static_cast<std::size_t>(nodes[c] - 1)];
  }
  return true;
}

void draw_element_faces(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                        const element_face_inputs& in, bool grid_lines) {
  pack_line_colour(rs, grid_line_grey);
  const int32_t available = static_cast<int32_t>(t.faces.size() / merge::face_record_words);
  const auto record = [&](int32_t r) {
    return t.faces.subspan(static_cast<std::size_t>(r - 1) * merge::face_record_words, merge::face_record_words);
  };
  face_colour_keys keys;
  lit_normal_cache normal_colours;
  for_each_shown_face(rs, t, in, [&](std::span<const int32_t> f, bool solid) {
    face_corners c;
    if (!merged_face(t, in, f.first(4), c)) return;
    if (!may_reach_raster(v, c.row, c.column)) return;
    // Only solid faces are dropped when turned away; a shell can be seen from both sides and is
    // drawn either way round.
    if (solid && in.backplane_flag == 0 && !faces_viewer(c.row, c.column, in.orientation_sign)) return;
    // Merged numbers decide the flag: different nodes 7 and 9 as the last two corners, both mapped
    // to merged node 5, make a triangle.
    draw_view_face(rs, v, c.row, c.column, c.depth, c.merged[2] == c.merged[3] ? 1 : 0, face_style(grid_lines),
                   &normal_colours);
  });

  if (in.interface_count > 0) {
    // Interface quadrilaterals carry no part or material here, so red is set once for the pass,
    // both as packed fill value and as the surface colour for lighting.
    pack_fill_colour(rs, {255, 0, 0});
    set_surface_colour(rs, 1.0f, 0.0f, 0.0f);
    // Only whole quadrilaterals count: 10 node numbers hold 2, so a count of 3 is cut to 2.
    const int32_t quads = std::min(in.interface_count, static_cast<int32_t>(in.interface_quads.size() / 4));
    for (int32_t q = 0; q < quads; ++q) {
      face_corners c;
      if (!merged_face(t, in, in.interface_quads.subspan(static_cast<std::size_t>(q) * 4, 4), c)) continue;
      if (!may_reach_raster(v, c.row, c.column)) continue;
      draw_view_face(rs, v, c.row, c.column, c.depth, c.merged[2] == c.merged[3] ? 1 : 0, face_style(grid_lines),
                     &normal_colours);
    }
  }

  if (!t.kinds[0]) return;
  keys = {};
  // Beams follow the solids and shells: with n2d 6 and n1d 9, records 7 to 9 are walked, or 7 and
  // 8 when the table holds only 8.
  for (int32_t i = t.n2d + 1; i <= std::min(t.n1d, available); ++i) {
    const auto f = record(i);
    if (shown_code(t, f[4], false) != 1) continue;
    const int32_t part = merge::packed_part(f[4]);
    // Colours are set before the nodes are checked, so a skipped beam still leaves the keys and
    // the packed colour in step for the next one.
    set_beam_colours(rs, in.part_colours, keys, part + merge::packed_material(f[4]), part);
    float r1 = 0, c1 = 0, z1 = 0, r2 = 0, c2 = 0, z2 = 0;
    if (!merged_corner(t, in, f[0], r1, c1, z1) || !merged_corner(t, in, f[1], r2, c2, z2)) continue;
    view_edge e;
    setup_view_edge(r1, c1, r2, c2, e);
    draw_depth_segment(v, rs.image, r1, c1, z1, r2, c2, z2, e.kind, e.column_slope, e.intercept, e.row_slope);
  }
}

}  // namespace element_faces_detail

const std::array<float, 3>* own_part_colour(std::span<const std::array<float, 3>> part_colours, int32_t part) {
  if (part < 1 || part > element_faces_detail::own_colour_parts || static_cast<std::size_t>(part) > part_colours.size())
    return nullptr;
  const std::array<float, 3>& c = part_colours[static_cast<std::size_t>(part - 1)];
  // A red of exactly -1 marks a part without its own colour; green and blue are not looked at. The
  // pointer leads into the caller's table.
  return c[0] == -1.0f ? nullptr : &c;
}

void pack_line_colour(render_state& rs, const std::array<int32_t, 3>& rgb) {
  platform::draw::pack_pixel(rgb[0], rgb[1], rgb[2], rs.image.line_pixel_values);
}

void pack_fill_colour(render_state& rs, const std::array<int32_t, 3>& rgb) {
  platform::draw::pack_pixel(rgb[0], rgb[1], rgb[2], rs.image.fill_pixel_values);
}

void set_face_colours(render_state& rs, std::span<const std::array<float, 3>> part_colours, face_colour_keys& keys,
                      int32_t key, int32_t part, bool also_lines) {
  const std::array<float, 3>* own = own_part_colour(part_colours, part);
  if (key != keys.last_key) {
    std::array<int32_t, 3> rgb{};
    index_to_colour(key, rgb[0], rgb[1], rgb[2]);
    pack_fill_colour(rs, rgb);
    set_surface_colour(rs, static_cast<float>(rgb[0]) / 255.0f, static_cast<float>(rgb[1]) / 255.0f,
                       static_cast<float>(rgb[2]) / 255.0f);
    if (also_lines) pack_line_colour(rs, rgb);
    keys.last_key = key;
    // A new material in the same part changes the key but not the part, so the part test below
    // would not bring back the own colour that the key's colour has just replaced.
    if (own != nullptr) set_surface_colour(rs, (*own)[0], (*own)[1], (*own)[2]);
  }
  // Different parts can share a key: part 3 with material 4 and part 4 with material 3 both give
  // 7, so applying a part's own colour needs this second test.
  if (part != keys.last_part) {
    if (own != nullptr) set_surface_colour(rs, (*own)[0], (*own)[1], (*own)[2]);
    keys.last_part = part;
  }
}

void set_beam_colours(render_state& rs, std::span<const std::array<float, 3>> part_colours, face_colour_keys& keys,
                      int32_t key, int32_t part) {
  const std::array<float, 3>* own = own_part_colour(part_colours, part);
  if (key != keys.last_key) {
    std::array<int32_t, 3> rgb{};
    index_to_colour(key, rgb[0], rgb[1], rgb[2]);
    pack_line_colour(rs, rgb);
    keys.last_key = key;
    // Segments take their colour from the packed line value, so an own colour must overwrite that
    // value, whereas for faces it goes into the surface colour.
    if (own != nullptr) colour_to_pixel(rs, (*own)[0], (*own)[1], (*own)[2], rs.image.line_pixel_values);
  }
  if (part != keys.last_part) {
    if (own != nullptr) colour_to_pixel(rs, (*own)[0], (*own)[1], (*own)[2], rs.image.line_pixel_values);
    keys.last_part = part;
  }
}

bool may_reach_raster(const view_raster& v, std::span<const float> rows, std::span<const float> columns) {
  if (rows.empty() || columns.empty()) return false;
  const auto [row_min, row_max] = std::minmax_element(rows.begin(), rows.end());
  const auto [column_min, column_max] = std::minmax_element(columns.begin(), columns.end());
  // Tests the bounding box only, so a face may pass without touching the raster. With height 100,
  // rows 99.5 to 120 pass and rows 100 to 120 do not.
  return *row_max > 0.0f && *row_min < static_cast<float>(v.height) && *column_max > 0.0f &&
         *column_min < static_cast<float>(v.width);
}

bool faces_viewer(const std::array<float, 4>& rows, const std::array<float, 4>& columns, int32_t orientation_sign) {
  const float s = orientation_sign > 0 ? 1.0f : -1.0f;
  int32_t facing = 0;
  for (std::size_t j = 0; j < 4; ++j) {
    const std::size_t p = (j + 3) % 4, n = (j + 1) % 4;
    // a and b are the two products of the cross product of the edges to the next and previous
    // corners. For (row, column) corners (0,0), (0,10), (10,10), (10,0), b - a is 100 at each, so
    // all four count with sign 1 and none with -1.
    const float a = (rows[n] - rows[j]) * (columns[p] - columns[j]);
    const float b = (rows[p] - rows[j]) * (columns[n] - columns[j]);
    if (s * (b - a) > -0.001f * (std::fabs(a) + std::fabs(b))) ++facing;
  }
  // In a triangle whose last corner is repeated, a and b are 0 at both copies and 0 is not above
  // 0, so the two other corners have to be enough.
  return facing >= 2;
}

void draw_view_face(const render_state& rs, const view_raster& v, const std::array<float, 4>& rows,
                    const std::array<float, 4>& columns, const std::array<float, 4>& depths, int32_t triangle_flag,
                    view_face_style style, lit_normal_cache* normal_colours) {
  const auto [first, last] = std::minmax_element(columns.begin(), columns.end());
  if (style == view_face_style::smooth) {
    lit_corners face;
    face.row = rows;
    face.column = columns;
    face.depth = depths;
    fill_lit_face(rs, v, face, *first, *last);
    return;
  }
  shaded_face f;
  f.row = rows;
  f.column = columns;
  f.depth = depths;
  f.smallest_column = *first;
  f.largest_column = *last;
  f.triangle_flag = triangle_flag;
  f.normal_colours = normal_colours;
  rasterise_shaded_face(rs, v, f);
  if (style != view_face_style::shaded_with_edges) return;
  // f.edges is filled by the rasterising above, so the edges cannot be drawn before the face.
  for (std::size_t k = 0; k < 4; ++k) {
    const std::size_t n = (k + 1) % 4;
    const view_edge& e = f.edges[k];
    draw_depth_segment(v, rs.image, f.row[k], f.column[k], f.depth[k], f.row[n], f.column[n], f.depth[n], e.kind,
                       e.column_slope, e.intercept, e.row_slope);
  }
}

// Uses the line colour packed last, so the caller has to pack the wanted one first.
void draw_view_segment(const render_state& rs, const view_raster& v, float row1, float column1, float depth1,
                       float row2, float column2, float depth2) {
  const std::array<float, 2> rows{row1, row2}, columns{column1, column2};
  if (!may_reach_raster(v, rows, columns)) return;
  view_edge e;
  setup_view_edge(row1, column1, row2, column2, e);
  draw_depth_segment(v, rs.image, row1, column1, depth1, row2, column2, depth2, e.kind, e.column_slope, e.intercept,
                     e.row_slope);
}

void view_element_faces(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                        const element_face_inputs& in) {
  element_faces_detail::draw_element_faces(rs, v, t, in, true);
}

// Faces and interface quadrilaterals lose their grid lines, but beams are still drawn as segments.
void view_element_faces_smooth(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                               const element_face_inputs& in) {
  element_faces_detail::draw_element_faces(rs, v, t, in, false);
}

}  // namespace hf::graphics
