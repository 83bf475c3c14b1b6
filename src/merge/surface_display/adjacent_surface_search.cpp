// The adjacent-surface search of ansd: box test first, then the boundary of
// each shown grid projected onto the candidate surface.
#include "merge/surface_display/adjacent_surface_search.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/surfaces/surface_records.h"
#include "merge/merge_context.h"
#include "merge/commands/display_state.h"
#include "merge/merge_state.h"
#include "run/input/number_readers.h"

namespace hf::merge {
namespace adjacent_surface_search_detail {

using geometry::point3;

// Types that never take part: pr, cp, the planes, sds, the cylinders, cones.
bool takes_part(int32_t type) {
  // A type code of zero or less is refused as well, along with the listed types.
  return type > 0 && type != 1 && type != 4 && type != 9 && type != 10 && type != 11 && type != 12;
}

// The grid of surface n with its box; false when it has none, takes no part,
// or its record does not lie whole in the surface index.
struct located_grid {
  std::vector<float> x, y, z;
  // The spans of grid view the vectors x, y and z above, so a copy of this struct would still read
  // the vectors of the one it was copied from.
  surface_point_grid grid;
  std::array<float, 3> low{}, high{};
};

// Every refusal comes before the first write to out, so a false return leaves it as it was.
bool locate_grid(const run::work_space& ws, int32_t n, located_grid& out) {
  geometry::surface_header_reader h;
  if (!geometry::surface_header_of(ws, n, h) || !takes_part(h.type_code())) return false;
  const int32_t p = h.grid_position();
  if (p < 0) return false;
  const std::span<const int32_t> index = ws.array(run::ws_slot::surface_index);
  // The 26 header words must lie inside the index before any of them is read.
  if (int64_t{p} + 26 > static_cast<int64_t>(index.size())) return false;
  const std::span<const int32_t> words = index.subspan(std::size_t(p));
  const auto real = [&](std::size_t w) { return geometry::real_of(words[w]); };
  const int32_t nu = geometry::whole_number(real(0));
  const int32_t nv = geometry::whole_number(real(1));
  if (nu < 1 || nv < 1) return false;
  // The product is formed in 64 bits so that large counts cannot overflow ahead of the size test.
  // A 3 by 4 grid has 12 points and needs 26 + 36 = 62 words.
  const int64_t points = int64_t{nu} * nv;
  if (26 + 3 * points > static_cast<int64_t>(words.size())) return false;
  const std::size_t np = std::size_t(points);
  // The coordinates lie in three blocks, all x, then all y, then all z. With 12 points, y of the
  // fifth point (k = 4) is word 26 + 12 + 4 = 42.
  for (auto [block, to] : {std::pair{std::size_t{0}, &out.x}, {np, &out.y}, {2 * np, &out.z}}) {
    to->resize(np);
    for (std::size_t k = 0; k < np; ++k) (*to)[k] = real(26 + block + k);
  }
  // The spans are taken only now because resize may move the storage of the vectors.
  out.grid = {nu, nv, out.x, out.y, out.z};
  // Low and high alternate by axis from word 2 on: the y axis (a = 1) takes words 4 and 5.
  for (std::size_t a = 0; a < 3; ++a) {
    out.low[a] = real(2 + 2 * a);
    out.high[a] = real(3 + 2 * a);
  }
  return true;
}

float dot(const point3& a, const point3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The normal of the cell at boundary point (i, j) from its four corners.
point3 boundary_cell_normal(const surface_point_grid& g, int32_t i, int32_t j) {
  // Without a cell the normal is 0, so its cosine is 0 and the angle test fails for a limit above
  // 0.
  if (g.nu < 2 || g.nv < 2) return {0.0f, 0.0f, 0.0f};
  std::array<std::array<int32_t, 2>, 4> c{};
  // The corners run round the cell starting at (i, j), stepping back at the last row or column. On
  // a 5 by 4 grid, point (5, 4) gives (5, 4), (4, 4), (4, 3), (5, 3).
  if (j == 1 || j == g.nv) {
    const int32_t i2 = i == g.nu ? i - 1 : i + 1;
    const int32_t j2 = j == 1 ? 2 : g.nv - 1;
    c = {{{i, j}, {i2, j}, {i2, j2}, {i, j2}}};
  } else {
    // Here i is 1 or nu and j lies in 2..nv-1, since the rows j = 1 and j = nv went the other way;
    // j + 1 therefore stays inside the grid.
    const int32_t i2 = i == 1 ? 2 : g.nu - 1;
    c = {{{i, j}, {i, j + 1}, {i2, j + 1}, {i2, j}}};
  }
  std::array<float, 4> x{}, y{}, z{};
  for (std::size_t k = 0; k < 4; ++k) {
    const point3 q = g.point(c[k][0], c[k][1]);
    x[k] = q[0];
    y[k] = q[1];
    z[k] = q[2];
  }
  return grid_cell_normal(x, y, z);
}

bool boundary_point_touches(const geometry::projection_context& ctx, int32_t t_type,
                            const geometry::surface_parameter_block& t_params, const surface_point_grid& s, int32_t i,
                            int32_t j, float gap_squared, float cosine_limit) {
  const point3 p = s.point(i, j);
  // The projection works relative to the first three parameters of t, so they are subtracted here
  // and added back when the displacement d is formed.
  point3 q{p[0] - t_params[0], p[1] - t_params[1], p[2] - t_params[2]};
  point3 normal{};
  int32_t warnings = 1000;
  (void)geometry::project_point_to_surface(ctx, q, normal, t_type, geometry::point_projection, t_params, warnings);
  const point3 d{q[0] + t_params[0] - p[0], q[1] + t_params[1] - p[1], q[2] + t_params[2] - p[2]};
  if (dot(d, d) > gap_squared) return false;
  // The direction round the cell, and with it the sign of the normal, changes along the boundary,
  // so only the size of the cosine counts. With a limit of 0.866 (30 degrees), both 0.9 and -0.9
  // pass.
  return std::fabs(dot(boundary_cell_normal(s, i, j), normal)) >= cosine_limit;
}

void set_mark(run::work_space& ws, int32_t n, int32_t mark) {
  geometry::surface_header_view h;
  if (geometry::surface_header_of(ws, n, h)) h.set_display_flag(mark);
}

// A surface without a header reads as unmarked; locate_grid then turns it away.
int32_t mark_of(const run::work_space& ws, int32_t n) {
  geometry::surface_header_reader h;
  return geometry::surface_header_of(ws, n, h) ? h.display_flag() : 0;
}

}  // namespace adjacent_surface_search_detail

float box_distance_squared(const std::array<float, 3>& a_min, const std::array<float, 3>& a_max,
                           const std::array<float, 3>& b_min, const std::array<float, 3>& b_max) {
  float result = 0.0f;
  for (std::size_t a = 0; a < 3; ++a) {
    const auto inside = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
    // Both directions are tested because a box that encloses the other on an axis has neither of
    // its own ends inside it. Touching ends count as overlap.
    const bool overlap = inside(b_min[a], a_min[a], a_max[a]) || inside(b_max[a], a_min[a], a_max[a]) ||
                         inside(a_min[a], b_min[a], b_max[a]) || inside(a_max[a], b_min[a], b_max[a]);
    if (overlap) continue;
    // For a = 0..1 and b = 3..5 the end gaps are 5 and 2, so this axis adds 4.
    const float d = std::min(std::fabs(b_max[a] - a_min[a]), std::fabs(b_min[a] - a_max[a]));
    result += d * d;
  }
  return result;
}

geometry::point3 grid_cell_normal(const std::array<float, 4>& x, const std::array<float, 4>& y,
                                  const std::array<float, 4>& z) {
  using adjacent_surface_search_detail::dot;
  const auto edge = [&](int from, int to) -> geometry::point3 {
    return {x[std::size_t(to)] - x[std::size_t(from)], y[std::size_t(to)] - y[std::size_t(from)],
            z[std::size_t(to)] - z[std::size_t(from)]};
  };
  const auto cross = [](const geometry::point3& a, const geometry::point3& b) -> geometry::point3 {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  };
  const auto usable = [&](const geometry::point3& a, const geometry::point3& b) {
    const float la = dot(a, a), lb = dot(b, b);
    // A pair fails when one edge is at most a thousandth as long as the other (1e-6 on squares),
    // or when both are zero.
    return !(la <= 1e-6f * lb || lb <= 1e-6f * la);
  };
  geometry::point3 n{0.0f, 0.0f, 0.0f};
  const geometry::point3 e1 = edge(0, 1), e3 = edge(0, 3);
  const geometry::point3 e2 = edge(1, 2), e4 = edge(2, 3);
  if (usable(e1, e3)) {
    n = cross(e1, e3);
  } else if (usable(e2, e4)) {
    // The edges meeting at P2 serve when the corner at P0 has collapsed, for instance where P0 and
    // P1 coincide.
    n = cross(e4, e2);
  } else {
    return n;
  }
  const float length = std::sqrt(dot(n, n));
  // Parallel edges pass the length test but give a zero cross product, which must not be divided.
  if (length > 0.0f) {
    for (float& c : n) c /= length;
  }
  return n;
}

bool surface_grid_touches_surface(const geometry::projection_context& ctx, int32_t t_type,
                                  const geometry::surface_parameter_block& t_params, const surface_point_grid& s,
                                  float gap_squared, float cosine_limit) {
  using adjacent_surface_search_detail::boundary_point_touches;
  for (int32_t i = 1; i <= s.nu; ++i) {
    if (boundary_point_touches(ctx, t_type, t_params, s, i, 1, gap_squared, cosine_limit)) return true;
    if (boundary_point_touches(ctx, t_type, t_params, s, i, s.nv, gap_squared, cosine_limit)) return true;
  }
  // The corners were covered by the rows above, so j skips 1 and nv. A 5 by 4 grid tests 10 + 4 =
  // 14 points.
  for (int32_t j = 2; j <= s.nv - 1; ++j) {
    if (boundary_point_touches(ctx, t_type, t_params, s, 1, j, gap_squared, cosine_limit)) return true;
    if (boundary_point_touches(ctx, t_type, t_params, s, s.nu, j, gap_squared, cosine_limit)) return true;
  }
  return false;
}

void find_adjacent_surfaces(const geometry::projection_context& ctx, int32_t surface_count, float gap_squared,
                            float cosine_limit, int32_t iterations) {
  namespace d = adjacent_surface_search_detail;
  run::work_space& ws = ctx.ws;
  const int32_t count = std::min(surface_count, geometry::surface_table_count(ws));
  for (int32_t k = 1; k <= iterations; ++k) {
    bool added = false;
    for (int32_t s = 1; s <= count; ++s) {
      d::located_grid gs;
      // Pass k widens only from surfaces marked k, so those found in this pass, marked k + 1, wait
      // for the next one.
      if (d::mark_of(ws, s) != k || !d::locate_grid(ws, s, gs)) continue;
      for (int32_t t = 1; t <= count; ++t) {
        d::located_grid gt;
        // Only unmarked surfaces are candidates, which leaves out s itself and keeps each found
        // surface at the ring that first reached it.
        if (d::mark_of(ws, t) != 0 || !d::locate_grid(ws, t, gt)) continue;
        // The box test spares distant pairs the parameter read and the projections.
        if (box_distance_squared(gs.low, gs.high, gt.low, gt.high) > gap_squared) continue;
        geometry::surface_parameter_block params{};
        if (!geometry::read_surface_parameters(ws, t, params)) continue;
        if (surface_grid_touches_surface(ctx, static_cast<int32_t>(geometry::type_of_surface(ws, t)), params, gs.grid,
                                         gap_squared, cosine_limit)) {
          d::set_mark(ws, t, k + 1);
          added = true;
        }
      }
    }
    // An empty ring leaves the next pass nothing new to start from.
    if (!added) break;
  }
  // Ring numbers matter only during the search: a chain marked 1, 2, 3 ends as 1, 2, 2.
  for (int32_t n = 1; n <= count; ++n) {
    if (d::mark_of(ws, n) > 1) d::set_mark(ws, n, 2);
  }
}

// All three numbers are read before any mark changes, so an abandoned command leaves the marks
// alone.
merge_command_result show_adjacent_surfaces(merge_context& ctx) {
  run::command_io& io = ctx.rc.io;
  float gap = 0.0f, angle = 0.0f, real = 0.0f;
  int32_t whole = 0, iterations = 0;
  if (run::read_number(io, " allowable gap between surfaces:", gap, whole) != 0) return merge_command_result::taken;
  if (run::read_number(io, " allowable angle between surfaces:", angle, whole) != 0) {
    return merge_command_result::taken;
  }
  // The count is taken from the whole-number result of the read; the real one is dropped.
  if (run::read_number(io, " number of iterations:", real, iterations) != 0) return merge_command_result::taken;
  const auto& count = ctx.display.services.surface_count;
  const geometry::projection_context pc{.ws = ctx.rc.ws, .io = io};
  // Squaring the gap and taking the absolute cosine drop their signs: a gap of -2 acts as 2, and
  // 150 degrees acts as 30. Without a surface count service the count is 0 and no surface is
  // searched.
  find_adjacent_surfaces(pc, count ? count() : 0, gap * gap,
                         std::fabs(std::cos(angle * ctx.rc.constants.degrees_to_radians)), iterations);
  // The fit comes after the search because it relies on the marks set there.
  if (ctx.hooks.pictures != nullptr && ctx.hooks.pictures->fit_shown_surface_grids) {
    ctx.hooks.pictures->fit_shown_surface_grids();
  }
  return merge_command_result::taken_redraw;
}

}  // namespace hf::merge
