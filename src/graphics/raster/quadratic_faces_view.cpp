// Quadratic element faces of the view picture: the eight nodes and the
// serendipity centre of a face fill a 3 x 3 grid whose four quarters are
// drawn as faces; the outlines follow in a second walk.
#include "graphics/raster/quadratic_faces_view.h"

#include <algorithm>

#include "merge/face_tables/face_tables.h"

namespace hf::graphics {
namespace quadratic_faces_detail {

// Draws each shown quadratic face as four quarters around a computed centre and, with grid lines,
// adds the dividing lines and then all outlines in a second walk. The four public functions only
// choose the mode of draw_quadratic_faces: a face_placer with or without exploded tables, and grid
// lines on or off. For each record the walk sets the colours, asks the placer for eight node
// points and the centre, and hands the quarters to draw_view_face. Lighting and colours are held
// in the shared render state, so the order of these steps matters.
constexpr std::size_t face_nodes = 8;
using node_points = std::array<raster_point, face_nodes>;  // t1 .. t8

// The centre of the eight-node face: half the sum over the midside nodes
// less a quarter of the sum over the corners.
template <typename Value>
float serendipity_centre(const Value& value) {
  // The weights sum to 1 (4 x 0.5 less 4 x 0.25), so eight equal values give that value back: all
  // 4 gives 8 - 4 = 4. Even indexes are corners, odd ones midside nodes.
  return 0.5f * (value(1) + value(3) + value(5) + value(7)) - 0.25f * (value(0) + value(2) + value(4) + value(6));
}

// Places the nodes of a face; false when one cannot be placed. In place:
// the merged nodes' projection and the centre averaged on the raster;
// exploded: the moved model points, the centre averaged in model space.
struct face_placer {
  const mesh_line_tables& t;
  const element_face_inputs& in;
  // Null selects placement in place. When it is set, m must be set too, since node() and face()
  // dereference both.
  const exploded_tables* e = nullptr;
  const view_raster_mapping* m = nullptr;

  bool node(int32_t n, const std::array<float, 3>& d, raster_point& p) const {
    if (e != nullptr) return moved_raster_point(t, *e, *m, n, d, p);
    if (n < 1 || static_cast<std::size_t>(n) > t.node_map.size()) return false;
    const int32_t k = t.node_map[static_cast<std::size_t>(n - 1)];
    // The shortest of the three arrays sets the limit, so this one check covers the row, column
    // and depth reads below.
    if (k < 1 || static_cast<std::size_t>(k) > std::min({in.rows.size(), in.columns.size(), in.depths.size()}))
      return false;
    const auto s = static_cast<std::size_t>(k - 1);
    p = {in.rows[s], in.columns[s], in.depths[s]};
    return true;
  }
  std::array<float, 3> offset(int32_t packed) const {
    return e != nullptr ? record_offset(*e, packed) : std::array<float, 3>{};
  }
  // Stops at the first node that cannot be placed and leaves p partly filled, so the points may be
  // used only after true.
  bool face(std::span<const int32_t> f, node_points& p, raster_point& centre) const {
    const std::array<float, 3> d = offset(f[8]);
    for (std::size_t k = 0; k < face_nodes; ++k) {
      if (!node(f[k], d, p[k])) return false;
    }
    if (e == nullptr) {
      centre.row = serendipity_centre([&](std::size_t k) { return p[k].row; });
      centre.column = serendipity_centre([&](std::size_t k) { return p[k].column; });
      centre.depth = serendipity_centre([&](std::size_t k) { return p[k].depth; });
      return true;
    }
    // The node map and coordinates were checked by node() above.
    const auto at = [&](std::span<const float> axis, std::size_t k) {
      return axis[static_cast<std::size_t>(t.node_map[static_cast<std::size_t>(f[k] - 1)] - 1)];
    };
    // Adding the offset once after averaging equals averaging the moved nodes, because the weights
    // sum to 1.
    const float x = serendipity_centre([&](std::size_t k) { return at(e->x, k); }) + d[0];
    const float y = serendipity_centre([&](std::size_t k) { return at(e->y, k); }) + d[1];
    const float z = serendipity_centre([&](std::size_t k) { return at(e->z, k); }) + d[2];
    centre = project_to_raster(*e, *m, x, y, z);
    return true;
  }
};

bool shown_face(const mesh_line_tables& t, int32_t i, std::span<const int32_t> f) {
  const bool solid = i <= t.quadratic_3d;
  return (solid ? t.kinds[5] : t.kinds[4]) && shown_code(t, f[8], false) == 1;
}

void segment(const render_state& rs, const view_raster& v, const raster_point& a, const raster_point& b) {
  draw_view_segment(rs, v, a.row, a.column, a.depth, b.row, b.column, b.depth);
}

void draw_quadratic_faces(render_state& rs, const view_raster& v, const face_placer& place, bool grid_lines) {
  const mesh_line_tables& t = place.t;
  // The division drops an incomplete record at the end, and the smaller count wins, so record()
  // stays inside the table.
  const int32_t available = static_cast<int32_t>(t.quadratic_faces.size() / merge::quadratic_face_record_words);
  const int32_t last = std::min(t.quadratic_2d, available);
  const auto record = [&](int32_t r) {
    return t.quadratic_faces.subspan(static_cast<std::size_t>(r - 1) * merge::quadratic_face_record_words,
                                     merge::quadratic_face_record_words);
  };
  face_colour_keys keys;
  for (int32_t i = 1; i <= last; ++i) {
    // Tested before the skip below: were it placed after, a hidden first shell face would leave
    // the later shells with one-sided lighting.
    if (i == t.quadratic_3d + 1) set_two_sided_lighting(rs, 1);
    const auto f = record(i);
    if (!shown_face(t, i, f)) continue;
    const int32_t material = merge::packed_material(f[8]);
    const int32_t part = merge::packed_part(f[8]);
    set_face_colours(rs, place.in.part_colours, keys, quadratic_colour_number(rs, material, part), part, true);
    node_points p;
    raster_point centre;
    if (!place.face(f, p, centre)) continue;
    std::array<std::array<raster_point, 3>, 3> grid{};  // [b][a]
    for (std::size_t b = 0; b < 3; ++b) {
      for (std::size_t a = 0; a < 3; ++a) {
        const int32_t g = quadratic_face_grid[b][a];
        grid[b][a] = g == 0 ? centre : p[static_cast<std::size_t>(g - 1)];
      }
    }
    for (const auto& [a, b] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) {
      // The corners run round the quarter, not across it: a = 1, b = 0 gives nodes 2, 3, 4 and the
      // centre.
      const std::array<raster_point, 4> q{grid[b][a], grid[b][a + 1], grid[b + 1][a + 1], grid[b + 1][a]};
      std::array<float, 4> rows{}, columns{}, depths{};
      for (std::size_t c = 0; c < 4; ++c) {
        rows[c] = q[c].row;
        columns[c] = q[c].column;
        depths[c] = q[c].depth;
      }
      if (!may_reach_raster(v, rows, columns)) continue;
      draw_view_face(rs, v, rows, columns, depths, 0, grid_lines ? view_face_style::shaded : view_face_style::smooth);
    }
    if (!grid_lines) continue;
    // Indexes 1, 5, 7, 3 are midside nodes 2, 6, 8 and 4. Each line is drawn as two halves, since
    // the centre need not lie on the straight line between opposite midsides.
    for (const std::size_t k : {1u, 5u, 7u, 3u}) segment(rs, v, p[k], centre);
  }
  if (grid_lines) {
    // Packed once here, because the first walk changes the colours from face to face. The points
    // are not kept from that walk, so each face is placed again.
    pack_line_colour(rs, grid_line_grey);
    for (int32_t i = 1; i <= last; ++i) {
      const auto f = record(i);
      if (!shown_face(t, i, f)) continue;
      node_points p;
      raster_point centre;
      if (!place.face(f, p, centre)) continue;
      // The modulo closes the outline: k = 7 joins node 8 to node 1.
      for (std::size_t k = 0; k < face_nodes; ++k) segment(rs, v, p[k], p[(k + 1) % face_nodes]);
    }
  }
  set_two_sided_lighting(rs, 0);
}

}  // namespace quadratic_faces_detail

int32_t quadratic_colour_number(const render_state& rs, int32_t material, int32_t part) {
  const int32_t c = material + part;
  // Without a colour model the result stays within 1 to 63 for a non-negative sum: material 60 and
  // part 10 give 70 % 63 + 1 = 8.
  return rs.image.colour_model == 0 ? c % 63 + 1 : c;
}

void view_quadratic_faces(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                          const element_face_inputs& in) {
  quadratic_faces_detail::draw_quadratic_faces(rs, v, {t, in}, true);
}

void view_quadratic_faces_smooth(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                                 const element_face_inputs& in) {
  quadratic_faces_detail::draw_quadratic_faces(rs, v, {t, in}, false);
}

void view_exploded_quadratic_faces(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                                   const element_face_inputs& in, const exploded_tables& e,
                                   const view_raster_mapping& m) {
  if (e.view == nullptr || e.matrix == nullptr) return;
  quadratic_faces_detail::draw_quadratic_faces(rs, v, {t, in, &e, &m}, true);
}

void fill_exploded_quadratic_faces(render_state& rs, const view_raster& v, const mesh_line_tables& t,
                                   const element_face_inputs& in, const exploded_tables& e,
                                   const view_raster_mapping& m) {
  if (e.view == nullptr || e.matrix == nullptr) return;
  quadratic_faces_detail::draw_quadratic_faces(rs, v, {t, in, &e, &m}, false);
}

}  // namespace hf::graphics
