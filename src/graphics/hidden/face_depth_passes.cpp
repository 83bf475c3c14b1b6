// The display picture's face depth passes: shown faces filled and their
// outlines written as lines with the mask bit set.
#include "graphics/hidden/face_depth_passes.h"

#include <algorithm>
#include <array>

#include "graphics/hidden/cell_block_fill.h"
#include "graphics/hidden/quad_depth_fill.h"

namespace hf::graphics {

namespace face_depth_detail {

// Walks records first to last, so a group whose first lies above its last draws nothing. A record
// must pass the shown, existence, eye plane and box tests, and the facing test when one_sided is
// set, before the raster is touched.
void fill_group(const mesh_line_tables& t, display_raster& d, const raster_depth_scaling& s,
                int32_t first, int32_t last, bool one_sided) {
  for (int32_t r = first; r <= last; ++r) {
    prefetch_face_points(t, r);
    const auto f = display_record(t.faces, display_face_words, r);
    if (!display_item_shown(t, f[4])) continue;
    std::array<int32_t, 4> entry{};
    bool exists = true;
    for (std::size_t c = 0; c < 4; ++c) {
      entry[c] = display_point_entry(t, f[c]);
      exists = exists && entry[c] != 0;
    }
    // Entry 0 marks a node without a projected point. The whole face is dropped here, before its
    // entries are turned into screen points.
    if (!exists) continue;
    int32_t plane_flag = 0;
    // Compares point entries around the face, the last with the first as well. Entries 7, 9, 12,
    // 12 give 1 at the third comparison; four different entries leave 0. A repeat across the
    // diagonal does not count.
    for (std::size_t c = 0; c < 4; ++c) plane_flag |= entry[c] == entry[(c + 1) % 4] ? 1 : 0;
    std::array<scan_end, 4> p;
    for (std::size_t c = 0; c < 4; ++c) p[c] = display_entry_point(t, d, s, entry[c]);
    if (display_beyond_eye(p, s) || !display_box_meets(p, d, 1.0f, 0.0f, false)) continue;
    if (one_sided && !display_face_faces_viewer(p)) continue;
    quad_fill_setup q;
    for (std::size_t c = 0; c < 4; ++c) q.q.x[c] = p[c].x, q.q.y[c] = p[c].y, q.q.z[c] = p[c].p;
    // The iterators point into q, which the fill receives and sets up, so the two values are
    // copied out before the call.
    const auto [y_min, y_max] = std::minmax_element(q.q.y.begin(), q.q.y.end());
    const float ymin = *y_min, ymax = *y_max;
    fill_quad_depth(q, plane_flag, d, ymin, ymax, s.depth_limit);
    // The edges are read from q only after the fill has set them up: edge k runs from ends[k] to
    // ends[k + 4] with its scan in rec[k]. An edge with an end at the depth limit is not written,
    // though the face itself stays filled.
    for (std::size_t k = 0; k < 4; ++k) {
      const scan_end& a = q.edges.ends[k];
      const scan_end& b = q.edges.ends[k + 4];
      if (a.p < s.depth_limit_real && b.p < s.depth_limit_real) write_segment_depth(d, a.p, b.x, b.y, b.p, q.edges.rec[k]);
    }
  }
}

// The 3 x 3 grid of an 8-node face: row 1 nodes 1, 2, 3; row 2 node 8, the
// centre, node 4; row 3 nodes 7, 6, 5 (node positions from 0).
constexpr std::array<std::array<int32_t, 3>, 3> grid_nodes{{{0, 1, 2}, {7, -1, 3}, {6, 5, 4}}};

}  // namespace face_depth_detail

// The ends come by value, so whatever the set-up does to them stays out of the caller's points.
// The set-up has to run before the depths and the end position are read for the write.
void write_display_segment(display_raster& d, scan_end a, scan_end b) {
  const segment_scan sc = setup_segment_scan(a, b);
  write_segment_depth(d, a.p, b.x, b.y, b.p, sc);
}

void fill_face_depth(const mesh_line_tables& t, display_raster& d, const raster_depth_scaling& s,
                     int32_t two_sided_faces_flag) {
  if (!raster_buffers_fit(d)) return;
  // Both counts are measured from the start of the list. With n3d 100 and n2d 150, solids are
  // records 1 to 100 and shells 101 to 150, hence the start at a + 1 below.
  const int32_t a = display_records_in(t.faces, display_face_words, t.n3d);
  const int32_t b = display_records_in(t.faces, display_face_words, t.n2d);
  // The facing test applies to solids alone, and any flag other than 0 turns it off.
  if (display_switch_on(t, display_switch::solid_3d))
    face_depth_detail::fill_group(t, d, s, 1, a, two_sided_faces_flag == 0);
  if (display_switch_on(t, display_switch::shell_2d)) face_depth_detail::fill_group(t, d, s, a + 1, b, false);
}

void fill_quadratic_depth(const mesh_line_tables& t, display_raster& d, const raster_depth_scaling& s) {
  using face_depth_detail::grid_nodes;
  if (!raster_buffers_fit(d)) return;
  const int32_t solids = t.quadratic_3d;
  const int32_t m = display_records_in(t.quadratic_faces, display_face8_words, t.quadratic_2d);
  for (int32_t f = 1; f <= m; ++f) {
    // The record number alone tells solid from shell: those up to quadratic_3d follow the quad_3d
    // switch, later ones quad_2d.
    const bool taken = f <= solids ? display_switch_on(t, display_switch::quad_3d)
                                   : display_switch_on(t, display_switch::quad_2d);
    if (!taken) continue;
    const auto rec = display_record(t.quadratic_faces, display_face8_words, f);
    if (!display_item_shown(t, rec[8])) continue;
    std::array<int32_t, 8> entry{};
    bool exists = true;
    for (std::size_t k = 0; k < 8; ++k) {
      entry[k] = display_point_entry(t, rec[k]);
      exists = exists && entry[k] != 0;
    }
    if (!exists) continue;
    // The centre of the serendipity face from its projected nodes.
    float cu = 0, cv = 0, cw = 0;
    for (std::size_t k = 0; k < 8; ++k) {
      const auto at = static_cast<std::size_t>(entry[k] - 1);
      // Odd positions are the midside nodes and even ones the corners. The weights add up to 4 x
      // 0.5 - 4 x 0.25 = 1, so a flat face gets its true middle: corner u of 0, 1, 1, 0 and
      // midside u of 0.5, 1, 0.5, 0 give 1.5 - 0.5 - 0.5 = 0.5.
      const float weight = k % 2 == 1 ? 0.5f : -0.25f;
      cu += weight * t.u[at], cv += weight * t.v[at], cw += weight * t.w[at];
    }
    // The centre is tested here in view depth, since the loop over the grid tests the eight nodes
    // only.
    if (cw >= t.front_clip_depth) continue;
    std::array<std::array<scan_end, 3>, 3> g;
    bool beyond = false;
    for (std::size_t r = 0; r < 3; ++r) {
      for (std::size_t c = 0; c < 3; ++c) {
        const int32_t node = grid_nodes[r][c];
        if (node < 0) {
          g[r][c] = place_on_raster(d, s, cu, cv, cw);
          continue;
        }
        g[r][c] = display_entry_point(t, d, s, entry[static_cast<std::size_t>(node)]);
        // A single node at or beyond the limit drops the whole face, because the four cells are
        // filled together as one block.
        beyond = beyond || g[r][c].p >= s.depth_limit_real;
      }
    }
    if (beyond) continue;
    std::array<scan_end, 9> all;
    // Flattens the grid by rows for the box test; k = 5 takes g[1][2], which is node 4.
    for (std::size_t k = 0; k < 9; ++k) all[k] = g[k / 3][k % 3];
    if (!display_box_meets(all, d, 1.0f, 0.0f, false)) continue;
    std::array<block_cell, 4> cells;
    for (std::size_t k = 0; k < 4; ++k) {
      const std::size_t r = k / 2, c = k % 2;
      // The corners go around the cell, so side q joins corner q to the next one. Cell 3 (r = 1, c
      // = 1) has the centre, node 4, node 5 and node 6.
      const std::array<const scan_end*, 4> corner{&g[r][c], &g[r][c + 1], &g[r + 1][c + 1], &g[r + 1][c]};
      block_cell& cell = cells[k];
      // Starting from the opposite extremes lets the first corner set both limits. Top is the
      // smallest y and bottom the largest.
      cell.top = huge_real, cell.bottom = -huge_real;
      for (std::size_t q = 0; q < 4; ++q) {
        cell.x[q] = corner[q]->x, cell.y[q] = corner[q]->y, cell.z[q] = corner[q]->p;
        cell.top = std::min(cell.top, corner[q]->y), cell.bottom = std::max(cell.bottom, corner[q]->y);
      }
      // One flag per side in corner order, true where the side lies on the face's outline. Cell 0
      // has its first and last sides flagged; its other two are shared with neighbouring cells.
      cell.flag = {r == 0, c == 1, r == 1, c == 0};
    }
    fill_cell_block_depth(cells, 2, 2, d, s.depth_limit);
    // Joins consecutive nodes around the face, with the remainder closing the ring from node 8 to
    // node 1. These segments supply the outline that the block fill leaves out.
    for (std::size_t e = 0; e < 8; ++e) {
      write_display_segment(d, display_entry_point(t, d, s, entry[e]), display_entry_point(t, d, s, entry[(e + 1) % 8]));
    }
  }
}

}  // namespace hf::graphics
