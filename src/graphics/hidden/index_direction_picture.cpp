// Index-direction picture: the face depth pass with its own convex band
// fill, the coloured visible pass of the face edges, the line elements and
// the labels. Both face passes take a corner's screen values and the facing
// test from the same routines.
#include "graphics/hidden/index_direction_picture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/hidden/raster_buffers.h"
#include "graphics/raster/hidden_line_segments.h"
#include "graphics/raster/view_raster.h"
#include "graphics/raster/visible_edges.h"

namespace hf::graphics {
namespace index_direction_picture_detail {

// About the spacing of float values at 1; used relative to the size of the two x limits.
constexpr float exchange_tolerance = 1.193e-7f;
constexpr int32_t material_header_words = 10;
constexpr int32_t part_display_words = 31;

// Pen colours of the directions of edges 1 and 3 and of edges 2 and 4, by
// direction code 0 to 7.
constexpr std::array<std::array<int32_t, 2>, 8> direction_colours{{
    {index_colour_j, index_colour_i},
    {index_colour_j, index_colour_k},
    {index_colour_k, index_colour_j},
    {index_colour_i, index_colour_k},
    {index_colour_k, index_colour_i},
    {index_colour_i, index_colour_j},
    {index_colour_j, index_colour_i},
    {index_colour_j, index_colour_i},
}};

// A corner on the screen: pixel x (column), y (row), scaled depth, the
// normalised x and y, and the view depth.
struct corner_point {
  scan_end e;
  // Kept unscaled beside the scaled depth in e, because the dashed edges take it as well.
  float view_depth = 0;
};

// Both face passes and the line elements go through this one reader, so visibility and screen
// values agree between filling and drawing. It holds references, so the input and raster must
// outlive it.
struct face_walk {
  const index_direction_input& in;
  display_raster& d;

  // Entry and word both count from 1, and neither is checked here. Callers keep entry within the
  // stored records.
  int32_t word(int64_t entry, int32_t w) const {
    return in.faces[static_cast<std::size_t>((entry - 1) * index_face_record_words + w - 1)];
  }

  bool shown(int64_t entry) const {
    const int32_t packed = word(entry, 5);
    // Bits 0 to 11 hold the material and bits 12 to 23 the part: 0x3005 is material 5 of part 3.
    const int32_t material = packed & 0xfff, part = (packed >> 12) & 0xfff;
    // Offsets from 0 into the two tables. Material 5 gives 4 x 10 + 4 = 44 and part 3 gives 2 x 31
    // + 10 = 72. Number 0 would give a negative offset, so the return tests both numbers and sizes
    // before indexing.
    const int64_t m = int64_t{material - 1} * material_header_words + 4;
    const int64_t p = int64_t{part - 1} * part_display_words + 10;
    const auto& mh = in.material_headers;
    const auto& pd = in.nodes.part_display;
    return material >= 1 && part >= 1 && m < static_cast<int64_t>(mh.size()) &&
           p < static_cast<int64_t>(pd.size()) && mh[static_cast<std::size_t>(m)] != 0 &&
           pd[static_cast<std::size_t>(p)] != 0;
  }

  // The screen values of a node; false when the node has no projected point.
  bool point(int32_t node, corner_point& c) const {
    const auto& n = in.nodes;
    if (node < 1 || static_cast<std::size_t>(node) > n.node_point_index.size()) return false;
    // Node numbers lead to point entries through this table. An entry below 1 or past the shortest
    // coordinate array means the node has no point.
    const int32_t entry = n.node_point_index[static_cast<std::size_t>(node - 1)];
    if (entry < 1 || static_cast<std::size_t>(entry) > std::min({n.node_x.size(), n.node_y.size(), n.node_depth.size()}))
      return false;
    const auto e = static_cast<std::size_t>(entry - 1);
    c.view_depth = n.node_depth[e];
    // Rows count downwards while normalised y goes up, hence 1 - y. On 800 by 600, (0.25, 0.75)
    // lands at x 200, y 150.
    c.e = {n.node_x[e] * static_cast<float>(d.width), (1.0f - n.node_y[e]) * static_cast<float>(d.height),
           (c.view_depth - n.depth_offset) * n.depth_scale, n.node_x[e], n.node_y[e]};
    return true;
  }

  bool corners(int64_t entry, std::array<corner_point, 4>& c) const {
    for (int32_t k = 0; k < 4; ++k)
      if (!point(word(entry, k + 1), c[static_cast<std::size_t>(k)])) return false;
    return true;
  }

  // The facing test: a solid element's face turned away counts fewer than
  // two corners; shell faces and two-sided pictures always pass.
  bool faces_viewer(int64_t entry, const std::array<corner_point, 4>& c) const {
    // Entries after faces_3d are shells.
    if (entry > in.faces_3d || in.two_sided_faces == 1) return true;
    int32_t counting = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const scan_end& pk = c[k].e;
      const scan_end& pp = c[(k + 3) % 4].e;
      const scan_end& pq = c[(k + 1) % 4].e;
      const float wx = pp.x - pk.x, wy = pp.y - pk.y, ux = pq.x - pk.x, uy = pq.y - pk.y;
      const float a = ux * wy, b = wx * uy;
      // Compares the turn at corner k, with a small allowance for nearly straight corners. With
      // the corner at (0, 0), the next at (0, 10) and the previous at (10, 0), b - a is 100 and it
      // counts; with those two exchanged it is -100 and does not.
      if (b - a > -0.001f * (std::fabs(a) + std::fabs(b))) ++counting;
    }
    // Two are enough because a triangle repeats a node: at both copies one edge has no length, so
    // a and b are 0 and neither counts, which leaves two corners.
    return counting >= 2;
  }
};

// The convex fill of the display faces: bands of rows between the corner
// rows, each with its edge pair, the side exchange when the limits come out
// crossed, and the band change looked ahead to the next row.
void fill_direction_convex_face(display_raster& d, const quad_fill_setup& f, int32_t depth_limit) {
  // Corner 1 is taken as the topmost, and its y is not read. Index 0 is the edge from corner 1 to
  // 2, and index 3 the edge from 4 to 1.
  if (f.first_row > f.last_row) return;
  std::array<float, 4> dxdy{};
  for (std::size_t k = 0; k < 4; ++k) dxdy[k] = f.edges.rec[k].slope_xy;
  const float y2 = f.q.y[1], y3 = f.q.y[2], y4 = f.q.y[3];
  const float r0 = static_cast<float>(f.first_row);
  int32_t band = 1;
  // Band 1 lies above corners 2 and 4 and uses edges 0 and 3; band 2 is past corner 2 with edges 1
  // and 3; band 3 is past corner 3 with edges 2 and 3; band 4 is past corner 4 with edges 1 and 2.
  if (r0 <= y3) {
    band = r0 <= y4 ? (r0 <= y2 ? 1 : 2) : 4;
  } else {
    band = r0 <= y4 ? 3 : 4;
  }
  int32_t left = 0, right = 3;
  switch (band) {
    case 1:
      // Edges 0 and 3 leave the same top corner, so the one with the smaller slope runs on the
      // left.
      left = dxdy[0] < dxdy[3] ? 0 : 3;
      right = left == 0 ? 3 : 0;
      break;
    case 2:
      left = dxdy[3] <= dxdy[1] ? 3 : 1;
      right = left == 3 ? 1 : 3;
      break;
    case 3:
      // Here the edges meet at the bottom corner 4, so the order turns round and the larger slope
      // is on the left. Band 4 does the same about corner 3.
      left = dxdy[2] <= dxdy[3] ? 3 : 2;
      right = left == 3 ? 2 : 3;
      break;
    default:
      left = dxdy[2] <= dxdy[1] ? 1 : 2;
      right = left == 1 ? 2 : 1;
      break;
  }
  for (int32_t r = f.first_row; r <= f.last_row; ++r) {
    // The boundary routines number edges from 1, the local indices from 0.
    span_boundary a = edge_left_boundary(f, left + 1, r), b = edge_right_boundary(f, right + 1, r);
    if (a.x - b.x > exchange_tolerance * std::max(std::fabs(a.x), std::fabs(b.x))) {
      // The exchange holds for the following rows too. Both limits are computed again because left
      // and right boundaries come from different routines.
      std::swap(left, right);
      a = edge_left_boundary(f, left + 1, r);
      b = edge_right_boundary(f, right + 1, r);
    }
    // A crossing within the tolerance is closed to the midpoint, so the span's x limits are never
    // reversed.
    if (b.x < a.x) a.x = b.x = (a.x + b.x) / 2.0f;
    const float next = static_cast<float>(r + 1);
    const int32_t old_left = left, old_right = right;
    const auto replace = [&](int32_t from, int32_t to) {
      if (left == from) left = to;
      if (right == from) right = to;
    };
    // With corners 2, 3 and 4 at y 40, 60 and 50, row 40 looks ahead to 41 and enters band 2,
    // where edge 1 replaces edge 0. Row 50 enters band 4, where edge 2 replaces edge 3. One row
    // may pass several corners, so band 1 can go straight to 3 or 4.
    if (band == 1) {
      if (next <= y4 && next <= y3 && next > y2) {
        band = 2;
        replace(0, 1);
      } else if (next <= y4 && next > y3) {
        band = 3;
        replace(0, 2);
      } else if (next > y4) {
        band = 4;
        replace(0, 1);
        replace(3, 2);
      }
    } else if (band == 2) {
      if (next <= y4 && next > y3) {
        band = 3;
        replace(1, 2);
      } else if (next > y4) {
        band = 4;
        replace(3, 2);
      }
    }
    // A corner lies before the next row. The columns are narrowed to what both old and new edges
    // allow, so this row does not spill past the corner; the x limits stay those of the old edges.
    if (left != old_left || right != old_right) {
      a.col = std::max(a.col, edge_left_boundary(f, left + 1, r).col);
      b.col = std::min(b.col, edge_right_boundary(f, right + 1, r).col);
    }
    fill_quad_span(d, f.q, r, a, b, depth_limit);
  }
}

}  // namespace index_direction_picture_detail

void draw_index_direction_picture(const index_direction_input& in, display_raster& d, label_cell_grid& label_grid,
                                  std::span<uint32_t> outline, const index_direction_pen& pen) {
  label_grid.clear();
  const int64_t pixels = int64_t{std::max(d.width, 0)} * std::max(d.height, 0);
  // One bit a pixel, rounded up to whole words: 33 pixels need 2 words and 0 pixels none. The
  // outline is cleared before the buffer check, so it is also emptied when nothing can be drawn.
  const int64_t outline_words = std::min<int64_t>(pixels > 0 ? (pixels - 1) / 32 + 1 : 0, outline.size());
  std::fill_n(outline.begin(), outline_words, 0u);
  if (!raster_buffers_fit(d)) return;

  // A list walk stops at the end of the list's storage.
  const int64_t stored = static_cast<int64_t>(in.faces.size()) / index_face_record_words;
  // Entries 1 to b_count are faces and b_count + 1 to c_count line elements. Clamping in this
  // order keeps b_count <= c_count <= stored.
  const int64_t c_count = std::clamp<int64_t>(in.entries, 0, stored);
  const int64_t b_count = std::clamp<int64_t>(in.faces_2d, 0, c_count);
  // The fill's limit is also capped at the largest depth code, while the corner tests use the
  // uncapped value.
  const int32_t limit = std::min(in.nodes.depth_limit, max_depth_code);
  const float limit_real = static_cast<float>(in.nodes.depth_limit);
  using index_direction_picture_detail::corner_point;
  const index_direction_picture_detail::face_walk w{in, d};
  const auto set_colour = [&](int32_t c) {
    if (pen.text.colour) pen.text.colour(c);
  };

  // This loop must finish for the whole list before an edge is drawn, as any later face may hide
  // an earlier one.
  for (int64_t n = 1; n <= b_count; ++n) {
    if (!w.shown(n)) continue;
    std::array<corner_point, 4> c;
    if (!w.corners(n, c)) continue;
    if (std::any_of(c.begin(), c.end(), [&](const corner_point& p) { return p.e.p > limit_real; })) continue;
    if (!w.faces_viewer(n, c)) continue;
    std::array<float, 4> x{}, y{}, z{};
    for (std::size_t k = 0; k < 4; ++k) {
      x[k] = c[k].e.x;
      y[k] = c[k].e.y;
      z[k] = c[k].e.p;
    }
    // Faces naming a node twice (triangles) skip the classification and take the convex path.
    const bool distinct = w.word(n, 1) != w.word(n, 2) && w.word(n, 2) != w.word(n, 3) &&
                          w.word(n, 3) != w.word(n, 4) && w.word(n, 4) != w.word(n, 1);
    quad_fill_setup f;
    f.q = {x, y, z};
    const quad_fill_outcome o = fill_quad_family(f, d, limit, distinct);
    if (o == quad_fill_outcome::off_raster) continue;
    // A convex outcome leaves the filling to this routine. Other outcomes that are not off the
    // raster go directly to the edges.
    if (o == quad_fill_outcome::convex) index_direction_picture_detail::fill_direction_convex_face(d, f, limit);
    const auto& ends = f.edges.ends;
    for (std::size_t e = 0; e < 4; ++e)
      write_segment_depth(d, ends[e].p, ends[e + 4].x, ends[e + 4].y, ends[e + 4].p, f.edges.rec[e]);
  }

  const float wf = static_cast<float>(d.width), hf = static_cast<float>(d.height);
  for (int64_t n = 1; n <= b_count; ++n) {
    if (!w.shown(n)) continue;
    std::array<corner_point, 4> c;
    if (!w.corners(n, c)) continue;
    const auto [xmin, xmax] = std::minmax({c[0].e.x, c[1].e.x, c[2].e.x, c[3].e.x});
    const auto [ymin, ymax] = std::minmax({c[0].e.y, c[1].e.y, c[2].e.y, c[3].e.y});
    if (!(xmax > 1.0f && xmin < wf && ymax > 1.0f && ymin < hf)) continue;
    // Strict, unlike the depth pass: a face with a corner exactly at the limit is filled and can
    // hide others, but its own edges are not drawn.
    if (!std::all_of(c.begin(), c.end(), [&](const corner_point& p) { return p.e.p < limit_real; })) continue;
    if (!w.faces_viewer(n, c)) continue;
    const int32_t packed = w.word(n, 5);
    // Bits 24 to 26 hold the direction code, and the mask keeps it within the eight rows.
    // 0x0A003005 has code 2, so edges 1 and 3 take index_colour_k and edges 2 and 4
    // index_colour_j.
    const auto& colours = index_direction_picture_detail::direction_colours[static_cast<std::size_t>((packed >> 24) & 7)];
    for (std::size_t pair = 0; pair < 2; ++pair) {
      set_colour(colours[pair]);
      // Steps over opposite edges, so the colour is set once for each pair.
      for (std::size_t k = pair; k < 4; k += 2) {
        corner_point a = c[k], b = c[(k + 1) % 4];
        // Bits 27 to 30 belong to edges 1 to 4. In 0x0A003005 only bit 27 is set: edge 1 is drawn
        // plain and the other three dashed.
        if ((packed >> (27 + k)) & 1) {
          draw_surface_edge(pen.lines, d, a.e, b.e);
        } else {
          draw_surface_edge_dashed(pen.lines, d, a.e, a.view_depth, b.e, b.view_depth, in.token_scale);
        }
      }
    }
  }

  // The colour is left alone when no line elements follow.
  if (c_count > b_count) set_colour(index_colour_line);
  for (int64_t n = b_count + 1; n <= c_count; ++n) {
    if (!w.shown(n)) continue;
    corner_point a, b;
    // Line elements use only their first two words as nodes; word 5 still carries the material and
    // part for the shown test.
    if (!w.point(w.word(n, 1), a) || !w.point(w.word(n, 2), b)) continue;
    if (std::max(a.e.x, b.e.x) < 2.0f || std::min(a.e.x, b.e.x) > wf - 2.0f || std::max(a.e.y, b.e.y) < 2.0f ||
        std::min(a.e.y, b.e.y) > hf - 2.0f)
      continue;
    if (!(a.e.p < limit_real && b.e.p < limit_real)) continue;
    draw_line_hidden_marked(pen.lines, d, a.e, b.e);
  }

  // Labels come last, when the raster holds the faces.
  if (in.labels == 1) {
    label_grid.clear();
    draw_node_index_labels(in.nodes, d, label_grid, in.with_part != 0, pen.text);
  }
}

}  // namespace hf::graphics
