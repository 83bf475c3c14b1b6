// Visible element edges of the display picture over the filled raster.
#include "graphics/hidden/element_edges.h"

#include <algorithm>
#include <cmath>

#include "graphics/hidden/repeated_lines.h"
#include "graphics/raster/dashed_edges.h"
#include "graphics/raster/hidden_line_segments.h"
#include "graphics/raster/visible_edges.h"

namespace hf::graphics {

namespace element_edges_detail {

// The four corners of record r through the node map; false when a node lies
// outside the arrays.
bool face_corners(const mesh_line_tables& t, const display_raster& d, const raster_depth_scaling& s,
                  std::span<const int32_t> nodes, std::array<scan_end, 4>& p) {
  // Stops at the first node without a point, leaving p partly filled, so p may be used only after
  // true. nodes must hold at least four words.
  for (std::size_t c = 0; c < 4; ++c) {
    const auto q = display_node_point(t, d, s, nodes[c]);
    if (!q) return false;
    p[c] = *q;
  }
  return true;
}

// The corner tests of the faces: the box in x, then y, then the eye plane.
bool face_in_view(const std::array<scan_end, 4>& p, const display_raster& d, const raster_depth_scaling& s) {
  return display_box_meets(p, d, 1.0f, 0.0f, false) && !display_beyond_eye(p, s);
}

// Records run from first to last inclusive, and an empty range draws nothing. The drawer lives for
// one call, so sides shared between the solid and the shell group are not matched with each other.
void draw_face_group(const display_edge_pen& pen, const mesh_line_tables& t, const display_raster& d,
                     const raster_depth_scaling& s, int32_t first, int32_t last, bool one_sided) {
  // An inner edge is a side of two faces, walked once and drawn again from
  // the drawer when the second face comes.
  repeated_line_drawer lines(d, pen.pen);
  for (int32_t r = first; r <= last; ++r) {
    // Runs before the tests that skip a record, because later records rely on the map words asked
    // for here even when this one is hidden.
    prefetch_face_points(t, r);
    // The record is used without an emptiness test, so last must come from display_records_in.
    const auto f = display_record(t.faces, display_face_words, r);
    if (!display_item_shown(t, f[4])) continue;
    std::array<scan_end, 4> p;
    if (!face_corners(t, d, s, f, p) || !face_in_view(p, d, s)) continue;
    if (one_sided && !display_face_faces_viewer(p)) continue;
    for (std::size_t c = 0; c < 4; ++c) {
      // Wraps round, so the fourth side runs from corner 3 back to corner 0.
      const std::size_t k = (c + 1) % 4;
      lines.draw(f[c], p[c], f[k], p[k]);
    }
  }
}

void draw_line_elements(const display_edge_pen& pen, const mesh_line_tables& t, display_raster& d,
                        const raster_depth_scaling& s, int32_t first, int32_t last) {
  const float w = static_cast<float>(d.width), h = static_cast<float>(d.height);
  for (int32_t r = first; r <= last; ++r) {
    const auto f = display_record(t.faces, display_face_words, r);
    if (!display_item_shown(t, f[4])) continue;
    // A line element uses only the first two node words of its face record; the packed word is
    // still word 4.
    const auto a = display_node_point(t, d, s, f[0]);
    const auto b = display_node_point(t, d, s, f[1]);
    if (!a || !b) continue;
    // Skips a line lying wholly beyond one side, with a border of 2 pixels: at width 800, both
    // ends below x = 2 or both above 798. A line with ends beyond different sides is kept, even if
    // it misses the raster.
    if (std::max(a->x, b->x) < 2.0f || std::min(a->x, b->x) > w - 2.0f || std::max(a->y, b->y) < 2.0f ||
        std::min(a->y, b->y) > h - 2.0f)
      continue;
    // No eye-plane test here: the marked writer leaves end codes above
    // 32762 unwritten and the walk counts them as behind everything.
    scan_end e1 = *a, e2 = *b;
    draw_line_hidden_marked(pen.pen, d, e1, e2);
  }
}

// These faces are drawn without the shown test and the facing test, so hidden parts and faces
// turned away appear too.
void draw_marked_faces(const display_edge_pen& pen, const mesh_line_tables& t, std::span<const int32_t> elm_faces,
                       int32_t count, display_raster& d, const raster_depth_scaling& s) {
  const int32_t n = display_records_in(elm_faces, elm_face_words, count);
  for (int32_t r = 1; r <= n; ++r) {
    const auto f = display_record(elm_faces, elm_face_words, r);
    std::array<scan_end, 4> p;
    std::array<float, 4> view_depth{};
    if (!face_corners(t, d, s, f, p) || !face_in_view(p, d, s)) continue;
    for (std::size_t c = 0; c < 4; ++c) {
      // The entry cannot be 0 here, since face_corners has already placed the same four nodes.
      view_depth[c] = t.w[static_cast<std::size_t>(display_point_entry(t, f[c]) - 1)];
    }
    const int32_t allowance = marked_face_depth_allowance(p);
    // All four corner depths are offered to the raster before the first edge is drawn, so the
    // edges do not depend on which corner comes first.
    for (const scan_end& c : p) write_point_depth(d, c.x, c.y, c.p);
    for (std::size_t c = 0; c < 4; ++c) {
      const std::size_t k = (c + 1) % 4;
      // Fresh copies for each edge: whatever the drawing call does to its ends, the next edge
      // starts from the unchanged corner.
      scan_end a = p[c], b = p[k];
      float wa = view_depth[c], wb = view_depth[k];
      draw_element_outline_hidden(pen.pen, d, a, wa, b, wb, allowance);
    }
  }
}

}  // namespace element_edges_detail

// Equal depths keep the lowest corner index. A face of constant depth has lo = hi and a ratio of
// 0, and gets the minimum of 25.
int32_t marked_face_depth_allowance(const std::array<scan_end, 4>& p) {
  std::size_t lo = 0, hi = 0;
  for (std::size_t c = 1; c < 4; ++c) {
    if (p[c].p < p[lo].p) lo = c;
    if (p[c].p > p[hi].p) hi = c;
  }
  const float dx = std::fabs(p[hi].x - p[lo].x), dy = std::fabs(p[hi].y - p[lo].y);
  const float l = dx > dy ? dx : dy;
  // The distance is the longer of the two axis distances less 1, held at 1 or more so that
  // coinciding corners do not divide by zero. A depth change of 900 over 31 pixels gives 900 / 30
  // = 30 and an allowance of 50. The cap of 1.0e9 keeps the cast and the added 20 within int32_t.
  const float span = std::max(l - 1.0f, 1.0f);
  const float ratio = std::min((p[hi].p - p[lo].p) / span, 1.0e9f);
  return std::max(static_cast<int32_t>(ratio), 5) + 20;
}

void draw_face_edges_hidden(const display_edge_pen& pen, const mesh_line_tables& t,
                            std::span<const int32_t> elm_faces, int32_t elm_face_count, display_raster& d,
                            const raster_depth_scaling& s, int32_t two_sided_faces_flag) {
  using namespace element_edges_detail;
  // Returns before the pen colour is touched.
  if (!raster_buffers_fit(d)) return;
  // The three counts are used as running ends in one face list. With n3d = 100, n2d = 140 and n1d
  // = 150, solids are records 1 to 100, shells 101 to 140 and line elements 141 to 150. Each end
  // is cut at the list's length, so a short list leaves the later groups empty.
  const int32_t a = display_records_in(t.faces, display_face_words, t.n3d);
  const int32_t b = display_records_in(t.faces, display_face_words, t.n2d);
  const int32_t c = display_records_in(t.faces, display_face_words, t.n1d);
  // Solid and shell edges use the colour the pen has on entry, so they must come before the groups
  // that set their own.
  if (display_switch_on(t, display_switch::solid_3d)) draw_face_group(pen, t, d, s, 1, a, two_sided_faces_flag == 0);
  if (display_switch_on(t, display_switch::shell_2d)) draw_face_group(pen, t, d, s, a + 1, b, false);
  if (display_switch_on(t, display_switch::line_1d)) {
    pen.colour(line_element_pen_colour);
    draw_line_elements(pen, t, d, s, b + 1, c);
  }
  // Comes last so that the marked edges are drawn after the ordinary ones. The colour is not put
  // back afterwards.
  if (elm_face_count > 0) {
    pen.colour(marked_element_pen_colour);
    draw_marked_faces(pen, t, elm_faces, elm_face_count, d, s);
  }
}

}  // namespace hf::graphics
