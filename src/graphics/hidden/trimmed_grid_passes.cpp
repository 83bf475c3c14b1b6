// Depth and visible passes of trimmed surface grids: blocks of shown cells,
// single shown cells and boundary triangles into the display raster, and
// the thinned net, triangle edges or trim chains drawn over it.
#include "graphics/hidden/trimmed_grid_passes.h"

#include <algorithm>
#include <array>
#include <vector>

#include "graphics/hidden/quad_depth_fill.h"
#include "graphics/hidden/surface_grid_passes.h"
#include "run/utilities/bit_fields.h"

namespace hf::graphics {

bool trimmed_grid_points::cell_shown(int32_t i, int32_t j) const {
  const int32_t n1 = grid.n1, n2 = grid.n2;
  if (i < 1 || i > n1 - 1 || j < 1 || j > n2 - 1) return false;
  const int64_t bit = static_cast<int64_t>(i - 1) * (n2 - 1) + (j - 1);
  if (bit / 32 >= static_cast<int64_t>(cell_bits.size())) return false;
  return run::get_packed_bit(cell_bits, bit) != 0;
}

int32_t trimmed_grid_points::triangles_held() const {
  return std::clamp(triangle_count, 0, static_cast<int32_t>(triangles.size() / 9));
}

bool trimmed_grid_points::border_point(int64_t p, int64_t& point) const {
  point = static_cast<int64_t>(grid.n1) * grid.n2 + p;
  return p >= 1 && grid.points.holds(point);
}

bool trimmed_grid_points::triangle_corner(int32_t t, int k, int64_t& point) const {
  return border_point(triangles[static_cast<std::size_t>(t - 1) * 9 + static_cast<std::size_t>(k)], point);
}

namespace trimmed_grid_passes_detail {

// One shown cell or triangle alone: filled when every depth is below the
// eye plane and its box meets the raster, then its four edges written from
// the edge records the fill set up. A triangle (fourth corner repeating the
// third) is filled with the depth of its plane.
void fill_single_cell(const std::array<surface_raster_end, 4>& p, bool triangle, display_raster& r,
                      const raster_depth_scaling& s) {
  quad_fill_setup f;
  for (std::size_t k = 0; k < 4; ++k) {
    if (!(p[k].d < s.depth_limit_real)) return;
    f.q.x[k] = p[k].x;
    f.q.y[k] = p[k].y;
    f.q.z[k] = p[k].d;
  }
  const auto [x_min, x_max] = std::minmax_element(f.q.x.begin(), f.q.x.end());
  const auto [y_min, y_max] = std::minmax_element(f.q.y.begin(), f.q.y.end());
  const float min_y = *y_min, max_y = *y_max;
  if (!raster_box_meets(*x_min, *x_max, min_y, max_y, r.width, r.height)) return;
  int32_t plane = triangle ? 1 : 0;
  fill_quad_depth(f, plane, r, min_y, max_y, s.depth_limit);
  for (std::size_t k = 0; k < 4; ++k) {
    const scan_end& e1 = f.edges.ends[k];
    const scan_end& e2 = f.edges.ends[k + 4];
    write_segment_depth(r, e1.p, e2.x, e2.y, e2.p, f.edges.rec[k]);
  }
}

// The perimeter of the block of cells i0 .. i1 by j0 .. j1 as one closed
// chain: along its first row, up its last column, back along its last row
// and down its first column.
void write_block_perimeter(const surface_point_grid& g, int32_t i0, int32_t i1, int32_t j0, int32_t j1,
                           display_raster& r, const raster_depth_scaling& s) {
  std::vector<std::array<int32_t, 2>> chain;
  for (int32_t i = i0; i <= i1 + 1; ++i) chain.push_back({i, j0});
  for (int32_t j = j0 + 1; j <= j1 + 1; ++j) chain.push_back({i1 + 1, j});
  for (int32_t i = i1; i >= i0; --i) chain.push_back({i, j1 + 1});
  for (int32_t j = j1; j >= j0; --j) chain.push_back({i0, j});
  const auto at = [&](const std::array<int32_t, 2>& p) {
    return surface_raster_point(g.points, g.point_number(p[0], p[1]), s, r.width, r.height);
  };
  for (std::size_t k = 0; k + 1 < chain.size(); ++k) write_surface_segment(r, at(chain[k]), at(chain[k + 1]));
}

// Whether every cell of the block starting at (i0, j0) is shown; a block
// starting on the last row or column covers no cell and is full.
bool block_full(const trimmed_grid_points& t, int32_t i0, int32_t j0, int32_t step_i, int32_t step_j) {
  const int32_t i1 = std::min(i0 + step_i - 1, t.grid.n1 - 1), j1 = std::min(j0 + step_j - 1, t.grid.n2 - 1);
  for (int32_t i = i0; i <= i1; ++i) {
    for (int32_t j = j0; j <= j1; ++j) {
      if (!t.cell_shown(i, j)) return false;
    }
  }
  return true;
}

// The block start along one index holding cell index c.
int32_t block_start(int32_t c, int32_t step) { return 1 + ((c - 1) / step) * step; }

// A net segment of the trimmed visible pass: along a block line next to a
// full block or a shown cell, or on the last line next to a shown cell.
bool trimmed_segment_selected(const trimmed_grid_points& t, const grid_net_segment& seg, int32_t step_i,
                              int32_t step_j) {
  // Cross index along the line (a), the line's index (b), as rows.
  const bool rows = seg.along_i;
  const int32_t a = rows ? seg.i : seg.j, b = rows ? seg.j : seg.i;
  const int32_t step_a = rows ? step_i : step_j, step_b = rows ? step_j : step_i;
  const int32_t last_b = rows ? t.grid.n2 : t.grid.n1;
  const auto shown = [&](int32_t aa, int32_t bb) { return rows ? t.cell_shown(aa, bb) : t.cell_shown(bb, aa); };
  const auto full = [&](int32_t aa0, int32_t bb0) {
    return rows ? block_full(t, aa0, bb0, step_i, step_j) : block_full(t, bb0, aa0, step_i, step_j);
  };
  if (seg.on_block_line) {
    const int32_t a0 = block_start(a, step_a);
    if (full(a0, b)) return true;
    if (b > 1 && full(a0, b - step_b)) return true;
    if (shown(a, b) || shown(a, b - 1)) return true;
  }
  return b == last_b && shown(a, last_b - 1);
}

}  // namespace trimmed_grid_passes_detail

void draw_trimmed_grid_depth_pass(const trimmed_grid_points& t, display_raster& r,
                                     const raster_depth_scaling& s) {
  using namespace trimmed_grid_passes_detail;
  const surface_point_grid& g = t.grid;
  if (!g.fits() || !raster_buffers_fit(r)) return;
  const int32_t si = grid_block_step(g.n1), sj = grid_block_step(g.n2);
  const auto point = [&](int32_t i, int32_t j) {
    return surface_raster_point(g.points, g.point_number(i, j), s, r.width, r.height);
  };
  for (int32_t j0 = 1; j0 < g.n2; j0 += sj) {
    const int32_t j1 = std::min(j0 + sj - 1, g.n2 - 1);
    for (int32_t i0 = 1; i0 < g.n1; i0 += si) {
      const int32_t i1 = std::min(i0 + si - 1, g.n1 - 1);
      int32_t shown = 0;
      for (int32_t j = j0; j <= j1; ++j) {
        for (int32_t i = i0; i <= i1; ++i) shown += t.cell_shown(i, j) ? 1 : 0;
      }
      if (shown == 0) continue;
      if (shown == (i1 - i0 + 1) * (j1 - j0 + 1)) {
        if (fill_grid_block(g, i0, i1, j0, j1, r, s)) write_block_perimeter(g, i0, i1, j0, j1, r, s);
        continue;
      }
      for (int32_t j = j0; j <= j1; ++j) {
        for (int32_t i = i0; i <= i1; ++i) {
          if (!t.cell_shown(i, j)) continue;
          fill_single_cell({point(i, j), point(i + 1, j), point(i + 1, j + 1), point(i, j + 1)}, false, r, s);
        }
      }
    }
  }
  for (int32_t k = 1; k <= t.triangles_held(); ++k) {
    std::array<int64_t, 3> p{};
    if (!t.triangle_corner(k, 0, p[0]) || !t.triangle_corner(k, 1, p[1]) || !t.triangle_corner(k, 2, p[2])) continue;
    const surface_raster_end c3 = surface_raster_point(g.points, p[2], s, r.width, r.height);
    fill_single_cell({surface_raster_point(g.points, p[0], s, r.width, r.height),
                      surface_raster_point(g.points, p[1], s, r.width, r.height), c3, c3},
                     true, r, s);
  }
}

void draw_trimmed_grid_visible_pass(const stretch_pen& pen, const trimmed_grid_points& t,
                                    std::span<const int32_t> trim_chains, const display_raster& r,
                                    const raster_depth_scaling& s, int32_t outline_flag) {
  using namespace trimmed_grid_passes_detail;
  const surface_point_grid& g = t.grid;
  if (!g.fits() || !raster_buffers_fit(r)) return;
  const auto at = [&](int64_t point) { return surface_raster_point(g.points, point, s, r.width, r.height); };
  // Box test, the depth test of the segment's kind, then the draw.
  const auto draw = [&](const surface_raster_end& a, const surface_raster_end& b, bool limit_included) {
    if (!segment_meets_raster(a, b, r.width, r.height)) return;
    const bool near = limit_included ? (a.d <= s.depth_limit_real && b.d <= s.depth_limit_real) : (a.d < s.depth_limit_real && b.d < s.depth_limit_real);
    if (near) draw_visible_surface_segment(pen, r, a, b);
  };
  if (outline_flag != 0) {
    std::size_t k = 0;
    while (k < trim_chains.size() && trim_chains[k] > 0) {
      const auto count = static_cast<std::size_t>(trim_chains[k]);
      const std::size_t first = k + 1, end = std::min(first + count, trim_chains.size());
      for (std::size_t m = first; m + 1 < end; ++m) {
        int64_t p1 = 0, p2 = 0;
        if (t.border_point(trim_chains[m], p1) && t.border_point(trim_chains[m + 1], p2)) draw(at(p1), at(p2), true);
      }
      k = first + count;
    }
    return;
  }
  for (int32_t k = 1; k <= t.triangles_held(); ++k) {
    std::array<int64_t, 3> p{};
    if (!t.triangle_corner(k, 0, p[0]) || !t.triangle_corner(k, 1, p[1]) || !t.triangle_corner(k, 2, p[2])) continue;
    const std::array<surface_raster_end, 3> c{at(p[0]), at(p[1]), at(p[2])};
    const auto [xlo, xhi] = std::minmax({c[0].x, c[1].x, c[2].x});
    const auto [ylo, yhi] = std::minmax({c[0].y, c[1].y, c[2].y});
    if (!raster_box_meets(xlo, xhi, ylo, yhi, r.width, r.height)) continue;
    if (c[0].d > s.depth_limit_real || c[1].d > s.depth_limit_real || c[2].d > s.depth_limit_real) continue;
    for (std::size_t e = 0; e < 3; ++e) draw(c[e], c[(e + 1) % 3], true);
  }
  const int32_t si = grid_block_step(g.n1), sj = grid_block_step(g.n2);
  grid_net_range net{1, g.n1, 1, g.n2, si, sj, false};
  walk_grid_net(net, [&](const grid_net_segment& seg) {
    if (!trimmed_segment_selected(t, seg, si, sj)) return;
    const grid_segment_ends e = grid_segment_points(g, seg, s, r.width, r.height);
    draw(e.a, e.b, false);
  });
}

}  // namespace hf::graphics
