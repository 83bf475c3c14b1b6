// Zoom windows of the radius-grid surfaces.
#include "graphics/display/radius_grid_zoom.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "geometry/surfaces/surface_records.h"
#include "graphics/raster/vaz_surface_grid.h"
#include "graphics/view/view_projection.h"

namespace hf::graphics {
namespace radius_grid_zoom_detail {

// Start value for minima, and negated for maxima, so that the first real coordinate replaces it.
// An extent that met no point keeps its minimum above its maximum.
constexpr float big = 3.16e18f;

// True when the triangle and the box share a point: a corner inside the
// other, or an edge crossing (separating axes of the box and the triangle).
bool cell_triangle_touches_box(const std::array<float, 3>& tx, const std::array<float, 3>& ty, const zoom_window_box& b) {
  // The comparisons are strict, so a triangle that just meets the box edge still counts as
  // touching.
  if (std::max({tx[0], tx[1], tx[2]}) < b.x0 || std::min({tx[0], tx[1], tx[2]}) > b.x1 ||
      std::max({ty[0], ty[1], ty[2]}) < b.y0 || std::min({ty[0], ty[1], ty[2]}) > b.y1) {
    return false;
  }
  const std::array<float, 4> bx{b.x0, b.x1, b.x1, b.x0}, by{b.y0, b.y0, b.y1, b.y1};
  for (int e = 0; e < 3; ++e) {
    const int f = (e + 1) % 3, o = (e + 2) % 3;
    // nx and ny form a normal of the edge from e to f, so side is zero on the edge's line and has
    // opposite signs on its two sides.
    const float nx = ty[static_cast<std::size_t>(f)] - ty[static_cast<std::size_t>(e)];
    const float ny = tx[static_cast<std::size_t>(e)] - tx[static_cast<std::size_t>(f)];
    const auto side = [&](float px, float py) {
      return nx * (px - tx[static_cast<std::size_t>(e)]) + ny * (py - ty[static_cast<std::size_t>(e)]);
    };
    // The third corner tells which sign means inside, so the triangle may run either way round.
    const float inner = side(tx[static_cast<std::size_t>(o)], ty[static_cast<std::size_t>(o)]);
    if (inner == 0.0f) continue;  // a degenerate triangle: the bounding boxes decide
    bool all_out = true;
    // The edge separates the two when all box corners lie opposite the third corner. For the
    // triangle (0,0), (1,0), (0,1) and a box from (0.8,0.8) to (0.9,0.9), the slanted edge gives
    // inner = -1 and at least 0.6 at the box corners, so they are apart although their bounding
    // boxes overlap.
    for (std::size_t c = 0; c < 4; ++c) all_out = all_out && side(bx[c], by[c]) * inner < 0.0f;
    if (all_out) return false;
  }
  return true;
}

float real_at(std::span<const int32_t> store, int64_t at) {
  // The index counts from 0, and one outside the store reads as 0.
  return at >= 0 && at < static_cast<int64_t>(store.size()) ? std::bit_cast<float>(store[static_cast<std::size_t>(at)])
                                                              : 0.0f;
}

}  // namespace radius_grid_zoom_detail

grid_index_window scan_grid_cells_in_box(std::span<const float> sy, std::span<const float> sx, int32_t nu, int32_t nv,
                                         int32_t i_from, int32_t i_to, int32_t j_from, int32_t j_to,
                                         const zoom_window_box& box) {
  using namespace radius_grid_zoom_detail;
  // Both windows start out empty with reversed limits, which the first call of widen replaces; if
  // no cell is hit, the result stays empty.
  grid_index_window out{nu + 1, nv + 1, 0, 0}, inside = out;
  if (nu < 1 || nv < 1) return out;
  const auto point = [&](int32_t i, int32_t j, float& x, float& y) {
    const auto k = static_cast<std::size_t>(int64_t{j - 1} * nu + i - 1);
    if (k >= sx.size() || k >= sy.size()) return false;
    x = sx[k], y = sy[k];
    return true;
  };
  const auto widen = [](grid_index_window& w, int32_t i, int32_t j) {
    // The upper limits name points, not cells, hence the + 1: cell (2, 3) alone gives i 2 to 3 and
    // j 3 to 4.
    w.i0 = std::min(w.i0, i), w.i1 = std::max(w.i1, i + 1), w.j0 = std::min(w.j0, j), w.j1 = std::max(w.j1, j + 1);
  };
  // i is clamped to the grid because only j is cyclic.
  for (int32_t i = std::max(i_from, 1); i < std::min(i_to, nu); ++i) {
    for (int32_t j = j_from; j < j_to; ++j) {
      // Only the lookup wraps; widen gets the unwrapped j. With nv = 5, j = 5 joins rows 5 and 1,
      // and the window then ends at j1 = 6.
      const int32_t ja = (j - 1) % nv + 1, jb = j % nv + 1;
      std::array<float, 4> x, y;
      if (!point(i, ja, x[0], y[0]) || !point(i + 1, ja, x[1], y[1]) || !point(i + 1, jb, x[2], y[2]) ||
          !point(i, jb, x[3], y[3])) {
        continue;
      }
      const auto [xl, xh] = std::minmax({x[0], x[1], x[2], x[3]});
      const auto [yl, yh] = std::minmax({y[0], y[1], y[2], y[3]});
      if (xl >= box.x0 && xh <= box.x1 && yl >= box.y0 && yh <= box.y1) {
        // A cell wholly inside widens both windows, so out covers all hits and inside just the
        // full ones.
        widen(out, i, j), widen(inside, i, j);
      } else if (cell_triangle_touches_box({x[0], x[1], x[2]}, {y[0], y[1], y[2]}, box) ||
                 cell_triangle_touches_box({x[2], x[3], x[0]}, {y[2], y[3], y[0]}, box)) {
        widen(out, i, j);
      }
    }
  }
  return inside.empty() ? out : inside;
}

void radius_grid_window_extent(std::span<const float> x, std::span<const float> y, int32_t nu, int32_t nv,
                               const grid_index_window& w, std::array<float, 4>& e) {
  using namespace radius_grid_zoom_detail;
  if (w.empty() || nu < 1 || nv < 1) return;
  const auto add = [&](int32_t i, int32_t j) {
    if (i < 1 || i > nu) return;
    // Wraps a j past the last row, as in a window across the seam: with nv = 5, j = 7 reads row 2.
    const auto k = static_cast<std::size_t>(int64_t{(j - 1) % nv} * nu + i - 1);
    if (j < 1 || k >= x.size() || k >= y.size()) return;
    e[0] = std::min(e[0], x[k]), e[1] = std::max(e[1], x[k]), e[2] = std::min(e[2], y[k]), e[3] = std::max(e[3], y[k]);
  };
  // Only the border is walked, so inner points do not count. The corners are visited twice, which
  // does not alter a minimum or maximum.
  for (int32_t i = w.i0; i <= w.i1; ++i) add(i, w.j0), add(i, w.j1);
  for (int32_t j = w.j0; j <= w.j1; ++j) add(w.i0, j), add(w.i1, j);
}

int32_t find_radius_grid_zoom_windows(run::work_space& ws, int32_t surface_count, const physical_view_state& view,
                                      const physical_view_matrix& matrix, bool physical_window,
                                      const zoom_window_box& box, std::array<float, 3>& low, std::array<float, 3>& high) {
  using namespace radius_grid_zoom_detail;
  int32_t flag = 0;
  for (int32_t s = 1; s <= surface_count; ++s) {
    geometry::surface_header_reader header;
    if (!geometry::surface_header_of(ws, s, header)) break;
    if (header.type() != geometry::surface_type::radius_data || header.display_flag() != 1) continue;
    vaz_surface_grid grid;
    if (!read_vaz_surface_grid(ws, surface_count, s, grid)) continue;  // no data, or less than its counts
    // Set before the window is looked at, so a surface whose stored window is empty still raises
    // the flag.
    flag = 1;
    geometry::surface_parameter_view parameters;
    if (!geometry::surface_parameters_of(ws, s, parameters)) continue;
    const int32_t nu = grid.ni, nv = grid.nj;
    const auto nearest = [&](int k) { return geometry::signed_whole_number(parameters.real(k)); };
    grid_index_window range{1, 1, nu, nv};
    bool closed = false;
    if (physical_window) {
      // A physical window searches only within the window already stored, so repeated zooms narrow
      // it; an empty one is left as it is.
      range = {nearest(radius_zoom_word::window), nearest(radius_zoom_word::window + 1),
               nearest(radius_zoom_word::window + 2), nearest(radius_zoom_word::window + 3)};
      if (range.empty()) continue;
    } else if (nearest(radius_zoom_word::closure) <= 2 && nv > 2) {
      const std::span<const int32_t> store = ws.array(run::ws_slot::surface_index);
      const int64_t at = int64_t{header.grid_position()} + parameters.raw(radius_zoom_word::parameter_position) + nu;
      const float span = real_at(store, at + nv - 1) - real_at(store, at);
      // Closed means that the second-direction values span a full turn. The tolerance is about two
      // steps of a float near 6.28.
      closed = std::fabs(span - 2.0f * 3.14159265f) <= 1e-6f;
    }
    std::vector<float> sx(grid.x.size()), sy(grid.x.size());
    for (std::size_t k = 0; k < grid.x.size(); ++k) {
      const screen_point p =
          project_point_to_screen(view, matrix, grid.x[k], grid.y[k], grid.z[k], view.perspective_angle, view.zoom_factor);
      sx[k] = p.u, sy[k] = p.v;
    }
    grid_index_window w;
    if (!closed) {
      w = scan_grid_cells_in_box(sy, sx, nu, nv, range.i0, range.i1, range.j0, range.j1, box);
    } else {
      // Scanning the halves apart keeps hits at both ends of j from merging into one window over
      // the whole turn. With nv = 9, h = 5 and the cells split into 1 to 4 and 5 to 8.
      const int32_t h = (nv + 1) / 2;
      const grid_index_window a = scan_grid_cells_in_box(sy, sx, nu, nv, 1, nu, 1, h, box);
      const grid_index_window b = scan_grid_cells_in_box(sy, sx, nu, nv, 1, nu, h, nv, box);
      if (!a.empty() && !b.empty()) {
        w.i0 = std::min(a.i0, b.i0), w.i1 = std::max(a.i1, b.i1);
        // Takes the shorter way to join the halves, straight through or across the seam. With nv =
        // 9, a over j 1 to 2 and b over 8 to 9, straight is 8 and the seam 3, so the window
        // becomes j 8 to 11.
        if (b.j1 - a.j0 <= a.j1 + nv - b.j0) {
          w.j0 = a.j0, w.j1 = b.j1;
        } else {
          w.j0 = b.j0, w.j1 = a.j1 + nv;
        }
      } else if (!a.empty() || !b.empty()) {
        w = a.empty() ? b : a;
      } else {
        w = {nu + 1, nv + 1, 1, 1};
      }
    }
    // Stored in the order i0, j0, i1, j1 as reals, which later readers round back. An empty result
    // is stored too, and its i0 of nu + 1 is not 0.
    parameters.set_real(radius_zoom_word::window, static_cast<float>(w.i0));
    parameters.set_real(radius_zoom_word::window + 1, static_cast<float>(w.j0));
    parameters.set_real(radius_zoom_word::window + 2, static_cast<float>(w.i1));
    parameters.set_real(radius_zoom_word::window + 3, static_cast<float>(w.j1));
    std::array<float, 4> e{big, -big, big, -big};
    radius_grid_window_extent(grid.x, grid.y, nu, nv, w, e);
    for (int k = 0; k < 4; ++k) parameters.set_real(radius_zoom_word::border_extent + k, e[static_cast<std::size_t>(k)]);
    // Fails when the window gave no border point, which keeps the start values out of low and
    // high.
    if (e[0] < e[1]) {
      low[0] = std::min(low[0], e[0]), high[0] = std::max(high[0], e[1]);
      low[1] = std::min(low[1], e[2]), high[1] = std::max(high[1], e[3]);
      // z takes the range of the whole grid, not that of the window.
      low[2] = std::min(low[2], grid.low), high[2] = std::max(high[2], grid.high);
    }
  }
  return flag;
}

void accumulate_radius_grid_extent(const run::work_space& ws, int32_t s, bool physical_window,
                                   std::array<float, 3>& low, std::array<float, 3>& high) {
  using namespace radius_grid_zoom_detail;
  geometry::surface_header_reader header;
  geometry::surface_parameter_reader parameters;
  if (!geometry::surface_header_of(ws, s, header) || !geometry::surface_parameters_of(ws, s, parameters)) return;
  const std::span<const int32_t> store = ws.array(run::ws_slot::surface_index);
  const int64_t d = header.grid_position();
  if (d < 0 || d + 8 > static_cast<int64_t>(store.size())) return;
  std::array<float, 4> e{real_at(store, d + 2), real_at(store, d + 3), real_at(store, d + 4), real_at(store, d + 5)};
  // A nonzero i0 marks a window as set, even an empty one. Its border words then hold the reversed
  // start values, so x and y are not widened by the whole grid's extent.
  if (physical_window && geometry::signed_whole_number(parameters.real(radius_zoom_word::window)) != 0) {
    for (int k = 0; k < 4; ++k) e[static_cast<std::size_t>(k)] = parameters.real(radius_zoom_word::border_extent + k);
  }
  low[0] = std::min(low[0], e[0]), high[0] = std::max(high[0], e[1]);
  low[1] = std::min(low[1], e[2]), high[1] = std::max(high[1], e[3]);
  low[2] = std::min(low[2], real_at(store, d + 6)), high[2] = std::max(high[2], real_at(store, d + 7));
}

}  // namespace hf::graphics
