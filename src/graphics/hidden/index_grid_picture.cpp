// Hidden-line picture of the index grid: two depth passes (faces with their
// outlines, then the marked edges) and two visible passes over the same
// items, each point's pixel position and depth from one routine.
#include "graphics/hidden/index_grid_picture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/hidden/raster_buffers.h"
#include "graphics/raster/view_raster.h"
#include "graphics/raster/visible_edges.h"
#include "part/node_arrays/attribute_bits.h"

namespace hf::graphics {
namespace index_grid_picture_detail {

// Faces and edges of a three-index grid are walked by grid_walk, filtered by the index maps, the
// item source and the bit tables, and projected to pixels and scaled depth. The fill and the edge
// writes put their depths into the one display raster that the drawing passes also receive, so
// both depth passes must finish before a line is drawn. The marked edges come last in each half
// and pass the same tests both times, which keeps the depth set and the drawn set equal. Faces the
// family fill reports as convex are filled here row by row.
constexpr float exchange_tolerance = 1.193e-7f;

// Corner offsets of a face of direction d (rows 0 to 2) in (i, j, k).
constexpr std::array<std::array<std::array<int32_t, 3>, 4>, 3> face_corners{{
    {{{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}},
    {{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
    {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
}};
// The directions of edges 1 and 3, and of edges 2 and 4, of a face of direction d.
constexpr std::array<std::array<int32_t, 2>, 3> face_edge_directions{{{2, 3}, {1, 3}, {1, 2}}};

// Holds references, so the input and the raster must outlive the walk. Directions are 1 to 3 and
// grid indices start at 1 throughout.
struct grid_walk {
  const index_grid_input& in;
  display_raster& d;

  int32_t count(int32_t dir) const { return dir == 1 ? in.ni : dir == 2 ? in.nj : in.nk; }

  // An index beyond the end of its map counts as out, so an empty map removes every point of the
  // grid.
  bool index_live(int32_t dir, int32_t r) const {
    const auto& m = in.maps[static_cast<std::size_t>(dir - 1)];
    return r >= 1 && static_cast<std::size_t>(r) <= m.size() && m[static_cast<std::size_t>(r - 1)] != 0;
  }
  bool point_live(const std::array<int32_t, 3>& p) const {
    return index_live(1, p[0]) && index_live(2, p[1]) && index_live(3, p[2]);
  }

  // Bit n of column c (1 to 6) of a table of six columns; 0 outside it.
  static int32_t table_bit(std::span<const int32_t> t, int32_t words, int32_t c, int64_t n) {
    // The test against words stops a large n from running on into the next column of the table.
    if (n < 0 || words <= 0 || n / 32 >= words) return 0;
    const int64_t w = int64_t{c - 1} * words + n / 32;
    if (w >= static_cast<int64_t>(t.size())) return 0;
    // Bits count from the top of the word, and the unsigned cast keeps the shift free of sign
    // bits. With words = 2, c = 3 and n = 37, word 2 * 2 + 1 = 5 is shifted right by 31 - 5 = 26.
    return (static_cast<uint32_t>(t[static_cast<std::size_t>(w)]) >> (31 - n % 32)) & 1u;
  }

  // Zero-based number of a face within its direction: the index along dir varies slowest, and the
  // other two run over cells, hence the counts less one. With nj = nk = 3, face (2, 1, 2) of
  // direction 1 is ((1 * 2) + 1) * 2 + 0 = 6.
  int64_t face_number(int32_t dir, int32_t i, int32_t j, int32_t k) const {
    const int64_t ni = in.ni, nj = in.nj, nk = in.nk;
    if (dir == 1) return ((i - 1) * (nk - 1) + k - 1) * (nj - 1) + j - 1;
    if (dir == 2) return ((j - 1) * (nk - 1) + k - 1) * (ni - 1) + i - 1;
    return ((k - 1) * (nj - 1) + j - 1) * (ni - 1) + i - 1;
  }
  // Edges lie on grid lines, not between them, so the two cross directions use their full counts.
  // With nj = nk = 3, edge (2, 1, 2) of direction 1 is ((1 * 3) + 1) * 3 + 0 = 12, where the face
  // numbering gives 6.
  int64_t edge_number(int32_t dir, int32_t i, int32_t j, int32_t k) const {
    const int64_t ni = in.ni, nj = in.nj, nk = in.nk;
    if (dir == 1) return ((i - 1) * nk + k - 1) * nj + j - 1;
    if (dir == 2) return ((j - 1) * nk + k - 1) * ni + i - 1;
    return ((k - 1) * nj + j - 1) * ni + i - 1;
  }

  // Pixel column, pixel row and scaled depth of a grid point, with its
  // normalised x and y carried for the visible passes.
  scan_end screen_point(const std::array<int32_t, 3>& p) const {
    // No bounds test here: the renderer checks the array lengths before the first call. With ni =
    // 4 and nj = 3, point (2, 3, 2) is entry 1 + (3 + 2) * 4 = 21.
    const auto at = static_cast<std::size_t>((p[0] - 1) + (int64_t{p[2] - 1} * in.nj + (p[1] - 1)) * in.ni);
    const float x = in.grid_x[at], y = in.grid_y[at];
    // Rows count downward while y runs upward, so y = 0.75 on a raster 400 high gives row 100.
    return {x * static_cast<float>(d.width), (1.0f - y) * static_cast<float>(d.height),
            (in.grid_depth[at] - in.depth_offset) * in.depth_scale, x, y};
  }

  // The corners go round the face, so consecutive ones bound an edge, and corner 0 holds the
  // smallest indices. Face (2, 3, 1) of direction 2 gives (2, 3, 1), (3, 3, 1), (3, 3, 2), (2, 3,
  // 2).
  std::array<std::array<int32_t, 3>, 4> corners_of(int32_t dir, int32_t i, int32_t j, int32_t k) const {
    std::array<std::array<int32_t, 3>, 4> c{};
    for (std::size_t n = 0; n < 4; ++n) {
      const auto& o = face_corners[static_cast<std::size_t>(dir - 1)][n];
      c[n] = {i + o[0], j + o[1], k + o[2]};
    }
    return c;
  }

  // Faces of direction dir: the index in dir runs to its count, the others
  // to their count - 1; k outermost, i innermost.
  template <class Visit>
  void for_each_face(int32_t dir, const Visit& visit) const {
    // A direction with a single index leaves no cells across it: with nk = 1 the loops for
    // directions 1 and 2 are empty and just the faces of direction 3 remain.
    const int32_t ti = dir == 1 ? in.ni : in.ni - 1, tj = dir == 2 ? in.nj : in.nj - 1,
                  tk = dir == 3 ? in.nk : in.nk - 1;
    for (int32_t k = 1; k <= tk; ++k)
      for (int32_t j = 1; j <= tj; ++j)
        for (int32_t i = 1; i <= ti; ++i) {
          const auto c = corners_of(dir, i, j, k);
          if (std::all_of(c.begin(), c.end(), [&](const auto& p) { return point_live(p); })) visit(i, j, k, c);
        }
  }
  template <class Visit>
  void for_each_edge(int32_t dir, const Visit& visit) const {
    // The edge's own direction stops one short because its far end b is one index further on.
    const int32_t ti = dir == 1 ? in.ni - 1 : in.ni, tj = dir == 2 ? in.nj - 1 : in.nj,
                  tk = dir == 3 ? in.nk - 1 : in.nk;
    for (int32_t k = 1; k <= tk; ++k)
      for (int32_t j = 1; j <= tj; ++j)
        for (int32_t i = 1; i <= ti; ++i) {
          const std::array<int32_t, 3> a{i, j, k};
          std::array<int32_t, 3> b = a;
          ++b[static_cast<std::size_t>(dir - 1)];
          if (point_live(a) && point_live(b)) visit(i, j, k, a, b);
        }
  }

  // A marked edge: it exists and its bit in column dir of the edge table is set.
  bool edge_shown(int32_t dir, int32_t i, int32_t j, int32_t k) const {
    return in.items->edge(dir, i, j, k) &&
           table_bit(in.edge_show_bits, in.edge_column_words, dir, edge_number(dir, i, j, k)) == 1;
  }
  int32_t face_bit(int32_t column, int32_t dir, int32_t i, int32_t j, int32_t k) const {
    return table_bit(in.face_hide_bits, in.face_column_words, column, face_number(dir, i, j, k));
  }

  // The ends of a marked edge, false when the edge lies in the outer two
  // pixels of the raster or beyond.
  bool edge_ends(const std::array<int32_t, 3>& a, const std::array<int32_t, 3>& b, scan_end& e1,
                 scan_end& e2) const {
    // Both ends are filled in even when the result is false. The test is on the bounding box, so a
    // slanted edge that passes a raster corner outside can still be accepted.
    e1 = screen_point(a);
    e2 = screen_point(b);
    const float w = static_cast<float>(d.width) - 2.0f, h = static_cast<float>(d.height) - 2.0f;
    return !(std::max(e1.x, e2.x) < 2.0f || std::min(e1.x, e2.x) > w || std::max(e1.y, e2.y) < 2.0f ||
             std::min(e1.y, e2.y) > h);
  }
};

// The convex fill of the index-grid faces: the active edge pair per band of
// rows, the side exchange when the limits come out crossed, and the band
// change looked ahead to the next row. Edges are numbered 1 to 4.
void fill_grid_convex_face(display_raster& d, const quad_fill_setup& f) {
  // The state names the active edge pair: 1 for edges 1 and 4, 2 for edges 2 and 4, 3 for edges 3
  // and 4, 4 for edges 2 and 3. The setup must already hold the edge records and the row range.
  if (f.first_row > f.last_row) return;
  const auto& y = f.q.y;
  std::array<float, 4> dxdy{};
  for (std::size_t k = 0; k < 4; ++k) dxdy[k] = f.edges.rec[k].slope_xy;
  const float r0 = static_cast<float>(f.first_row);
  int state = 1, left = 1, right = 4;
  if (r0 > y[2]) {
    state = 3;
    // Edges 3 and 4 close on a common corner below, so the one with the larger dx/dy is on the
    // left. Edges 1 and 4 open from a common corner above, and there the smaller slope is on the
    // left.
    left = dxdy[3] < dxdy[2] ? 3 : 4;
    right = left == 3 ? 4 : 3;
  } else if (r0 > y[3]) {
    state = 4;
    left = dxdy[1] < dxdy[2] ? 3 : 2;
    right = left == 3 ? 2 : 3;
  } else if (r0 > y[1]) {
    state = 2;
    left = dxdy[1] < dxdy[3] ? 2 : 4;
    right = left == 2 ? 4 : 2;
  } else {
    left = dxdy[0] < dxdy[3] ? 1 : 4;
    right = left == 1 ? 4 : 1;
  }
  for (int32_t r = f.first_row; r <= f.last_row; ++r) {
    span_boundary a = edge_left_boundary(f, left, r), b = edge_right_boundary(f, right, r);
    // The slopes can name the wrong side, so crossed limits exchange the edges. Both limits are
    // then computed anew, since left and right boundaries come from different routines. Near x =
    // 100 the threshold is about 0.000012, more than one float step, so rounding alone does not
    // trigger the exchange.
    if (a.x - b.x > exchange_tolerance * std::max(std::fabs(a.x), std::fabs(b.x))) {
      std::swap(left, right);
      a = edge_left_boundary(f, left, r);
      b = edge_right_boundary(f, right, r);
    }
    // A crossing that is still left is closed to its midpoint, so the span is never given a left x
    // beyond its right x.
    if (a.x > b.x) a.x = b.x = (a.x + b.x) / 2.0f;
    const float next = static_cast<float>(r + 1);
    const int old_left = left, old_right = right;
    const auto replace = [&](int from, int to) {
      if (left == from) left = to;
      if (right == from) right = to;
    };
    // The corners are tested in the order 4, 3, 2 because one row step can pass several. With
    // corner 2 at y = 10.2, corner 4 at 10.7 and corner 3 lower down, row 10 looks ahead to 11 and
    // goes from state 1 straight to 4. States 3 and 4 keep their pair to the last row.
    if (state == 1) {
      if (next > y[3]) {
        state = 4;
        left = old_left == 1 ? 2 : 3;
        right = old_left == 1 ? 3 : 2;
      } else if (next > y[2]) {
        state = 3;
        left = old_left == 1 ? 3 : 4;
        right = old_left == 1 ? 4 : 3;
      } else if (next > y[1]) {
        state = 2;
        replace(1, 2);
      }
    } else if (state == 2) {
      if (next > y[3]) {
        state = 4;
        replace(4, 3);
      } else if (next > y[2]) {
        state = 3;
        replace(2, 3);
      }
    }
    if (left != old_left || right != old_right) {
      // In the row where the pair changes, the old and the new edge both bound the span and the
      // tighter column wins. The x values stay those of the old pair.
      a.col = std::max(a.col, edge_left_boundary(f, left, r).col);
      b.col = std::min(b.col, edge_right_boundary(f, right, r).col);
    }
    fill_quad_span(d, f.q, r, a, b, max_depth_code);
  }
}

}  // namespace index_grid_picture_detail

void render_index_grid_hidden_lines(const index_grid_input& in, display_raster& d, const stretch_pen& pen) {
  if (in.items == nullptr || in.ni < 1 || in.nj < 1 || in.nk < 1 || !raster_buffers_fit(d)) return;
  const int64_t points = int64_t{in.ni} * in.nj * in.nk;
  // The shortest of the three arrays decides, compared with a 64-bit product that large counts
  // cannot overflow.
  if (static_cast<int64_t>(std::min({in.grid_x.size(), in.grid_y.size(), in.grid_depth.size()})) < points) return;
  using index_grid_picture_detail::face_edge_directions;
  const index_grid_picture_detail::grid_walk w{in, d};
  const index_grid_items& items = *in.items;

  for (int32_t dir = 1; dir <= 3; ++dir) {
    w.for_each_face(dir, [&](int32_t i, int32_t j, int32_t k, const auto& c) {
      if (!items.face(dir, i, j, k)) return;
      // The two bits give three treatments. With the first clear, the face is filled and outlined;
      // with the first alone set, it takes part in neither pass; with both set, it still enters
      // the depth raster, but the outline pass skips it.
      if (w.face_bit(dir, dir, i, j, k) == 1 && w.face_bit(dir + 3, dir, i, j, k) == 0) return;
      std::array<float, 4> x{}, y{}, z{};
      for (std::size_t n = 0; n < 4; ++n) {
        const scan_end p = w.screen_point(c[n]);
        x[n] = p.x;
        y[n] = p.y;
        z[n] = p.p;
      }
      quad_fill_setup f;
      f.q = {x, y, z};
      // This call must come before the outline writes, which read the edge records and ends from
      // f. Outcomes other than off_raster and convex need no further fill here, yet their outlines
      // still enter the depth raster.
      const quad_fill_outcome o = fill_quad_family(f, d, max_depth_code);
      if (o == quad_fill_outcome::off_raster) return;
      if (o == quad_fill_outcome::convex) index_grid_picture_detail::fill_grid_convex_face(d, f);
      const auto& ends = f.edges.ends;
      for (std::size_t e = 0; e < 4; ++e)
        write_segment_depth(d, ends[e].p, ends[e + 4].x, ends[e + 4].y, ends[e + 4].p, f.edges.rec[e]);
    });
  }
  for (int32_t dir = 1; dir <= 3; ++dir) {
    w.for_each_edge(dir, [&](int32_t i, int32_t j, int32_t k, const auto& a, const auto& b) {
      if (!w.edge_shown(dir, i, j, k)) return;
      scan_end e1, e2;
      if (!w.edge_ends(a, b, e1, e2)) return;
      const segment_scan s = setup_segment_scan(e1, e2);
      write_segment_depth(d, e1.p, e2.x, e2.y, e2.p, s);
    });
  }
  for (int32_t dir = 1; dir <= 3; ++dir) {
    w.for_each_face(dir, [&](int32_t i, int32_t j, int32_t k, const auto& c) {
      if (!items.face(dir, i, j, k) || w.face_bit(dir, dir, i, j, k) != 0) return;
      const auto& ed = face_edge_directions[static_cast<std::size_t>(dir - 1)];
      // Edge n's direction and the corner holding its smaller indices.
      const std::array<std::pair<int32_t, std::size_t>, 4> looked{
          {{ed[0], 0}, {ed[1], 1}, {ed[0], 3}, {ed[1], 0}}};
      std::array<scan_end, 4> p{};
      for (std::size_t n = 0; n < 4; ++n) p[n] = w.screen_point(c[n]);
      const auto [xmin, xmax] = std::minmax({p[0].x, p[1].x, p[2].x, p[3].x});
      const auto [ymin, ymax] = std::minmax({p[0].y, p[1].y, p[2].y, p[3].y});
      if (xmax <= 1.0f || xmin >= static_cast<float>(d.width) || ymax <= 1.0f || ymin >= static_cast<float>(d.height))
        return;
      // For a face of direction 1 the lookups are direction 2 at corner 0, direction 3 at corner
      // 1, direction 2 at corner 3 and direction 3 at corner 0. Edges 3 and 4 run towards smaller
      // indices, so their lookup corner is their far end.
      for (std::size_t n = 0; n < 4; ++n) {
        const auto& at = c[looked[n].second];
        if (items.edge_or_face_marked(looked[n].first, at[0], at[1], at[2])) continue;
        scan_end e1 = p[n], e2 = p[(n + 1) % 4];
        draw_surface_edge(pen, d, e1, e2);
      }
    });
  }
  for (int32_t dir = 1; dir <= 3; ++dir) {
    w.for_each_edge(dir, [&](int32_t i, int32_t j, int32_t k, const auto& a, const auto& b) {
      if (!w.edge_shown(dir, i, j, k)) return;
      scan_end e1, e2;
      if (w.edge_ends(a, b, e1, e2)) draw_surface_edge(pen, d, e1, e2);
    });
  }
}

bool attribute_index_grid_items::face(int32_t d, int32_t i, int32_t j, int32_t k) const {
  // Starting at zero makes a code the reader leaves untouched count as no face.
  int32_t code = 0;
  return r_.face_attribute_code(d, i, j, k, code) != 0 && code != 0;
}

bool attribute_index_grid_items::edge(int32_t d, int32_t i, int32_t j, int32_t k) const {
  int32_t code = 0;
  return r_.edge_attribute_set(d, i, j, k, code) != 0 && code != 0;
}

bool attribute_index_grid_items::edge_or_face_marked(int32_t d, int32_t i, int32_t j, int32_t k) const {
  // The reader and both tables are held by reference or as views, so they must outlive this
  // object.
  return r_.edge_or_adjacent_face_marked(d, i, j, k, face_bits_, face_words_, edge_bits_, edge_words_) != 0;
}

}  // namespace hf::graphics
