// Exploded faces and quadratic elements of the display picture: moved and
// projected once into a mesh of their own, then filled and drawn by the
// passes of the unexploded picture.
#include "graphics/display/exploded_display_passes.h"

#include <algorithm>
#include <array>

#include "graphics/hidden/face_depth_passes.h"
#include "graphics/hidden/face_visible_passes.h"

namespace hf::graphics {
namespace exploded_display_passes_detail {

// Gives the corners of every face and quadratic record points of their own, moved by the record's
// offset and projected, and then lets the ordinary passes run on the result. The constructor does
// all the work and leaves tables() pointing at the new arrays; the four functions below just
// forward those tables. The edge functions test against depths already in the raster, so the depth
// fills have to run before them.
constexpr std::size_t face_words = 6, face_nodes = 4, face_packed = 4;
// Eight node numbers come first, then the packed word at index 8 that selects the offset; the last
// word is copied unchanged.
constexpr std::size_t quadratic_words = 10, quadratic_nodes = 8, quadratic_packed = 8;

}  // namespace exploded_display_passes_detail

int32_t exploded_display_mesh::add_point(const exploded_point& p) {
  if (!p.exists) return 0;
  u_.push_back(p.u), v_.push_back(p.v), w_.push_back(p.depth);
  const auto k = static_cast<int32_t>(u_.size());
  // The new map is the identity, entry k holding k, so a pass that looks a corner up through it
  // lands on the point just added. Numbers start at 1, which leaves 0 for a missing point.
  node_map_.push_back(k);
  return k;
}

exploded_display_mesh::exploded_display_mesh(const mesh_line_tables& t, const exploded_tables& e) : tables_(t) {
  using namespace exploded_display_passes_detail;
  // Each record gets points of its own; a corner repeated within a record
  // (a triangle) keeps one point, so the passes still see the repetition.
  const auto move_records = [&](std::span<const int32_t> table, std::size_t words, std::size_t nodes,
                                std::size_t packed, int32_t count, std::vector<int32_t>& out) {
    // A negative count gives no records, and one too large is cut to the whole records the table
    // holds.
    const auto n = static_cast<std::size_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(table.size() / words)));
    out.assign(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(n * words));
    for (std::size_t r = 0; r < n; ++r) {
      const std::span<const int32_t> f = table.subspan(r * words, words);
      const std::array<float, 3> d = record_offset(e, f[packed]);
      for (std::size_t c = 0; c < nodes; ++c) {
        // The search runs over the source corners, not the renumbered ones. A first record 7, 9,
        // 12, 12 becomes 1, 2, 3, 3.
        const auto same = std::find(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(c), f[c]);
        out[r * words + c] = same != f.begin() + static_cast<std::ptrdiff_t>(c)
                                 ? out[r * words + static_cast<std::size_t>(same - f.begin())]
                                 : add_point(move_and_project(t, e, f[c], d));
      }
    }
  };
  move_records(t.faces, face_words, face_nodes, face_packed, std::max({t.n3d, t.n2d, t.n1d}), faces_);
  move_records(t.quadratic_faces, quadratic_words, quadratic_nodes, quadratic_packed,
               std::max(t.quadratic_3d, t.quadratic_2d), quadratic_);
  // The views are set after both calls, because add_point may reallocate the arrays while it
  // appends.
  tables_.faces = faces_;
  tables_.quadratic_faces = quadratic_;
  tables_.node_map = node_map_;
  tables_.u = u_, tables_.v = v_, tables_.w = w_;
}

void fill_exploded_face_depth(const exploded_display_mesh& m, display_raster& d, const raster_depth_scaling& s,
                              int32_t backplane_switch) {
  fill_face_depth(m.tables(), d, s, backplane_switch);
}

void fill_exploded_quadratic_depth(const exploded_display_mesh& m, display_raster& d,
                                   const raster_depth_scaling& s) {
  fill_quadratic_depth(m.tables(), d, s);
}

void draw_exploded_face_edges_hidden(const display_edge_pen& pen, const exploded_display_mesh& m, display_raster& d,
                                     const raster_depth_scaling& s, int32_t backplane_switch) {
  draw_face_edges_hidden(pen, m.tables(), {}, 0, d, s, backplane_switch);
}

void draw_exploded_quadratic_edges_hidden(const stretch_pen& pen, const exploded_display_mesh& m,
                                          const display_raster& d, const raster_depth_scaling& s) {
  draw_quadratic_edges_hidden(pen, m.tables(), d, s);
}

}  // namespace hf::graphics
