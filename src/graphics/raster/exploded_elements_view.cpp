// Exploded element faces of the view picture: the face and beam passes of
// the element faces view on nodes moved by their part's and material's
// offsets and projected one by one.
#include "graphics/raster/exploded_elements_view.h"

#include <algorithm>

#include "graphics/view/view_projection.h"
#include "merge/face_tables/face_tables.h"

namespace hf::graphics {
namespace exploded_elements_detail {

// Moves each record as a whole: its packed part and material give one offset, which is added to
// the model coordinates of its corners before they are projected and mapped to the raster. A node
// shared by two parts can thus land in two places, so positions are worked out record by record
// instead of being looked up. The coordinates must stand in merged-number order, as
// merged_order_coordinates builds them. From the raster positions on, the tests, colours and
// drawing steps are those of the element faces view.
void draw_exploded_elements(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                            const element_face_inputs& in, const exploded_tables& e, const view_raster_mapping& m,
                            bool grid_lines) {
  // project_to_raster reads both pointers without a test, so this check covers every corner
  // projected below.
  if (e.view == nullptr || e.matrix == nullptr) return;
  pack_line_colour(rs, grid_line_grey);
  const int32_t available = static_cast<int32_t>(t.faces.size() / merge::face_record_words);
  const auto record = [&](int32_t r) {
    return t.faces.subspan(static_cast<std::size_t>(r - 1) * merge::face_record_words, merge::face_record_words);
  };
  face_colour_keys keys;
  for_each_shown_face(rs, t, in, [&](std::span<const int32_t> f, bool solid) {
    const std::array<float, 3> d = record_offset(e, f[4]);
    std::array<float, 4> rows{}, columns{}, depths{};
    bool found = true;
    // A failed corner ends the loop with the later corners still 0, so found is tested before the
    // positions are used.
    for (std::size_t c = 0; c < 4 && found; ++c) {
      raster_point p;
      found = moved_raster_point(t, e, m, f[c], d, p);
      rows[c] = p.row;
      columns[c] = p.column;
      depths[c] = p.depth;
    }
    if (!found || !may_reach_raster(v, rows, columns)) return;
    if (solid && in.backplane_flag == 0 && !faces_viewer(rows, columns, in.orientation_sign)) return;
    // Node numbers are compared here, not merged ones: different nodes 7 and 9 that merge into 5
    // give flag 0.
    draw_view_face(rs, v, rows, columns, depths, f[2] == f[3] ? 1 : 0, face_style(grid_lines));
  });

  if (!t.kinds[0]) return;
  keys = {};
  for (int32_t i = t.n2d + 1; i <= std::min(t.n1d, available); ++i) {
    const auto f = record(i);
    if (shown_code(t, f[4], false) != 1) continue;
    const int32_t part = merge::packed_part(f[4]);
    set_beam_colours(rs, in.part_colours, keys, part + merge::packed_material(f[4]), part);
    // One offset for both ends keeps the beam's length and direction in the model.
    const std::array<float, 3> d = record_offset(e, f[4]);
    raster_point p1, p2;
    if (!moved_raster_point(t, e, m, f[0], d, p1) || !moved_raster_point(t, e, m, f[1], d, p2)) continue;
    view_edge edge;
    setup_view_edge(p1.row, p1.column, p2.row, p2.column, edge);
    draw_depth_segment(v, rs.image, p1.row, p1.column, p1.depth, p2.row, p2.column, p2.depth, edge.kind,
                       edge.column_slope, edge.intercept, edge.row_slope);
  }
}

}  // namespace exploded_elements_detail

// Nothing is cut to the raster, so results may be negative or beyond it. With row origin 10 and
// row scale 2, v = 60 gives row 100.
raster_point project_to_raster(const exploded_tables& e, const view_raster_mapping& m, float x, float y, float z) {
  const physical_view_state& view = *e.view;
  const screen_point s = project_point_to_screen(view, *e.matrix, x, y, z, view.perspective_angle, view.zoom_factor);
  return {(s.v - m.row_origin) * m.row_scale, (s.u - m.column_origin) * m.column_scale,
          (s.depth - m.depth_origin) * m.depth_scale};
}

// The first node to carry a number wins: x {5, 6, 9} with merged {1, 2, 1} and count 3 gives {5,
// 6, 0}, the last because no node carries 3.
first_node_coordinates merged_order_coordinates(std::span<const float> x, std::span<const float> y,
                                                std::span<const float> z, std::span<const int32_t> merged,
                                                std::size_t count) {
  first_node_coordinates c;
  c.x.assign(count, 0.0f);
  c.y.assign(count, 0.0f);
  c.z.assign(count, 0.0f);
  // A coordinate of 0 is a valid position, so filled entries need a mark of their own.
  std::vector<bool> placed(count, false);
  const std::size_t n = std::min({x.size(), y.size(), z.size(), merged.size()});
  for (std::size_t i = 0; i < n; ++i) {
    const int32_t k = merged[i];
    // The range tests come first because placed is indexed by k - 1.
    if (k < 1 || static_cast<std::size_t>(k) > count || placed[static_cast<std::size_t>(k - 1)]) continue;
    const auto s = static_cast<std::size_t>(k - 1);
    placed[s] = true;
    c.x[s] = x[i], c.y[s] = y[i], c.z[s] = z[i];
  }
  return c;
}

first_node_coordinates merged_order_coordinates(const merge::node_table_view& nodes) {
  // A negative node count is taken as 0; the result is then empty and block 3, the merged numbers,
  // is not asked for.
  const auto count = static_cast<std::size_t>(std::max(nodes.node_count, 0));
  std::vector<float> x(count), y(count), z(count);
  for (std::size_t n = 0; n < count; ++n) {
    x[n] = nodes.x(static_cast<int64_t>(n) + 1);
    y[n] = nodes.y(static_cast<int64_t>(n) + 1);
    z[n] = nodes.z(static_cast<int64_t>(n) + 1);
  }
  return merged_order_coordinates(x, y, z, count > 0 ? nodes.block(3) : std::span<int32_t>{}, count);
}

bool moved_raster_point(const mesh_line_tables& t, const exploded_tables& e, const view_raster_mapping& m,
                        int32_t node, const std::array<float, 3>& d, raster_point& p) {
  if (node < 1 || static_cast<std::size_t>(node) > t.node_map.size()) return false;
  const int32_t k = t.node_map[static_cast<std::size_t>(node - 1)];
  if (k < 1 || static_cast<std::size_t>(k) > std::min({e.x.size(), e.y.size(), e.z.size()})) return false;
  const auto s = static_cast<std::size_t>(k - 1);
  // The offset is added before projection, so in perspective one offset can move near and far
  // nodes by different distances on the raster.
  p = project_to_raster(e, m, e.x[s] + d[0], e.y[s] + d[1], e.z[s] + d[2]);
  return true;
}

void view_exploded_elements(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                            const element_face_inputs& in, const exploded_tables& e, const view_raster_mapping& m) {
  exploded_elements_detail::draw_exploded_elements(rs, v, t, in, e, m, true);
}

void view_exploded_elements_smooth(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                                   const element_face_inputs& in, const exploded_tables& e,
                                   const view_raster_mapping& m) {
  exploded_elements_detail::draw_exploded_elements(rs, v, t, in, e, m, false);
}

}  // namespace hf::graphics
