// Projection onto point-grid surfaces: ring search, the quads around the
// nearest grid points and their neighbours as candidates, and the boundary
// classification by the grid's first and last lines.
#include "geometry/projection/grid_projection.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "geometry/projection/candidate_search.h"
#include "geometry/projection/patch_projection.h"
#include "run/messages/end_of_run.h"

namespace hf::geometry {
namespace {

constexpr float neighbour_band = 0.05f;
constexpr float edge_band = 0.005f;
constexpr float edge_exact = 0.0001f;

struct grid_block {
  std::span<const int32_t> slot;
  int64_t base = 0;  // words before the record
  int32_t n1 = 0, n2 = 0;
  float real(int64_t k) const { return std::bit_cast<float>(slot[static_cast<std::size_t>(base + k - 1)]); }
  patch_point point(int64_t k) const {  // k from 1
    const int64_t count = int64_t{n1} * n2;
    const auto at = static_cast<std::size_t>(base + grid_record_word::points - 1 + k - 1);
    const auto c = static_cast<std::size_t>(count);
    return {std::bit_cast<float>(slot[at]), std::bit_cast<float>(slot[at + c]), std::bit_cast<float>(slot[at + 2 * c])};
  }
  // Quad (a, b), 0-based, numbered by its lowest corner.
  int32_t quad(int32_t a, int32_t b) const { return b * n1 + a + 1; }
};

}  // namespace

int32_t pjptap(const projection_context& ctx, point3& p, point3& n, int32_t surface, float reach,
               int32_t linear_limit) {
  const std::span<const int32_t> headers = ctx.ws.array(run::ws_slot::surface_table);
  if (surface < 1 || int64_t{surface} * surface_header_words > static_cast<int64_t>(headers.size())) return 1;
  grid_block g;
  g.slot = ctx.ws.array(run::ws_slot::surface_index);
  g.base = headers[static_cast<std::size_t>(surface - 1) * surface_header_words + 2];
  if (g.base < 0 || g.base + grid_record_word::header_words > static_cast<int64_t>(g.slot.size())) return 1;
  g.n1 = whole_number(g.real(grid_record_word::n1));
  g.n2 = whole_number(g.real(grid_record_word::n2));
  search_table t;
  for (std::size_t k = 0; k < 3; ++k) {
    t.low[k] = g.real(grid_record_word::box + 2 * static_cast<int64_t>(k));
    t.high[k] = g.real(grid_record_word::box + 1 + 2 * static_cast<int64_t>(k));
    t.cells[k] = whole_number(g.real(grid_record_word::cell_counts + static_cast<int64_t>(k)));
  }
  // Display records carry no table; grids of one row have no quads.
  if (g.n1 < 2 || g.n2 < 2 || std::min({t.cells[0], t.cells[1], t.cells[2]}) < 1) return 1;
  t.h = g.real(grid_record_word::cell_edge);
  const int64_t points = int64_t{g.n1} * g.n2;
  const int64_t cells = int64_t{t.cells[0]} * t.cells[1] * t.cells[2];
  const auto table_at = static_cast<std::size_t>(g.base + grid_cell_start_word(points) - 1);
  if (table_at + static_cast<std::size_t>(cells + 2) > g.slot.size()) return 1;
  t.table = g.slot.subspan(table_at, static_cast<std::size_t>(cells + 2));
  const auto entries = static_cast<std::size_t>(std::max(0, t.table.back() - 1));
  if (table_at + static_cast<std::size_t>(cells + 2) + entries > g.slot.size()) return 1;
  t.entries = g.slot.subspan(table_at + static_cast<std::size_t>(cells + 2), entries);
  const ring_parameters rp{.w = g.real(grid_record_word::longest_diagonal), .cap_tol_by_h = true, .growth = 1.2f,
                           .extra_inc_factor = 1.75f, .extra_inc_is_max = true, .reach = reach};
  best_points best(6);
  candidate_set set(linear_limit);
  const int32_t cap = std::max(0, linear_limit);
  const patch_point q{p[0], p[1], p[2]};
  const ring_result found = ring_search(
      q, t, rp,
      [&](int32_t k) {
        const patch_point x = g.point(k);
        const float dx = x[0] - q[0], dy = x[1] - q[1], dz = x[2] - q[2];
        return best.offer(dx * dx + dy * dy + dz * dz, k);
      },
      [&](int32_t quad) {
        if (set.count() >= cap) return false;
        set.add(quad);
        return true;
      });
  if (found == ring_result::out_of_reach) return 1;
  if (found == ring_result::exhausted) {
    run::write_message(ctx.io, " internal error in routine pjptap");
    run::report_input_error(ctx.io);
    if (!ctx.io.run_ended) run::end_run(ctx.io, run::end_error);
    return 1;
  }
  const int32_t n1 = g.n1, n2 = g.n2;
  for (const int32_t k : best.points()) {
    if (k <= 0) continue;
    const int32_t a = (k - 1) % n1, b = (k - 1) / n1;
    if (a <= n1 - 2 && b <= n2 - 2) set.add(g.quad(a, b));
    if (a <= n1 - 2 && b >= 1) set.add(g.quad(a, b - 1));
    if (a >= 1 && b <= n2 - 2) set.add(g.quad(a - 1, b));
    if (a >= 1 && b >= 1) set.add(g.quad(a - 1, b - 1));
  }
  double best_d2 = static_cast<double>(reach) * reach;
  patch_point sum{}, result = q;
  int32_t state = 1;
  for (int64_t i = 0; i < set.count(); ++i) {
    const int32_t number = set.member(i);
    const int32_t a = (number - 1) % n1, b = (number - 1) / n1;
    const std::array<patch_point, 4> c{g.point(number), g.point(number + n1), g.point(number + n1 + 1),
                                       g.point(number + 1)};
    const quad_foot foot = project_to_bilinear_quad(c, q);
    const float u = foot.u, v = foot.v;
    const auto add = [&](int32_t aa, int32_t bb) { set.add(g.quad(aa, bb)); };
    if (u <= neighbour_band && b >= 1) {
      add(a, b - 1);
      if (v <= neighbour_band && a >= 1) add(a - 1, b - 1);
      else if (v >= 1.0f - neighbour_band && a <= n1 - 3) add(a + 1, b - 1);
    } else if (u >= 1.0f - neighbour_band && b <= n2 - 3) {
      add(a, b + 1);
      if (v <= neighbour_band && a >= 1) add(a - 1, b + 1);
      else if (v >= 1.0f - neighbour_band && a <= n1 - 3) add(a + 1, b + 1);
    }
    if (v <= neighbour_band && a >= 1) add(a - 1, b);
    else if (v >= 1.0f - neighbour_band && a <= n1 - 3) add(a + 1, b);
    const patch_point x = bilinear_point(c, u, v);
    double d2 = 0.0;
    for (std::size_t k = 0; k < 3; ++k) {
      const double d = static_cast<double>(x[k]) - q[k];
      d2 += d * d;
    }
    if (!(d2 - best_d2 < 0.0001 * best_d2)) continue;
    patch_point normal = foot.normal;
    const float len = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (len > 0.0f) {
      for (float& e : normal) e /= len;
    }
    const float wu = 0.5f - std::fabs(u - 0.5f), wv = 0.5f - std::fabs(v - 0.5f);
    float factor = 1.0f;
    if (wu < edge_band) factor *= 100.0f * wu + 0.5f;
    if (wv < edge_band) factor *= 100.0f * wv + 0.5f;
    for (float& e : normal) e *= factor;
    if (std::fabs(d2 - best_d2) < 0.0001 * best_d2 && state != 0) {
      for (std::size_t k = 0; k < 3; ++k) sum[k] += normal[k];
    } else {
      sum = normal;
      state = 1;
    }
    if (d2 < best_d2) {
      best_d2 = d2;
      result = x;
    }
    if (state == 0) continue;
    if (u >= edge_band && u <= 1.0f - edge_band && v >= edge_band && v <= 1.0f - edge_band) {
      state = 0;
      continue;
    }
    const auto boundary = [&state](bool exact) { state = exact && state != -1 ? -2 : -1; };
    if ((u < edge_band && b == 0) || (u > 1.0f - edge_band && b == n2 - 2)) {
      boundary(u < edge_band ? u <= edge_exact : u >= 1.0f - edge_exact);
    }
    if (state != -2 && ((v < edge_band && a == 0) || (v > 1.0f - edge_band && a == n1 - 2))) {
      boundary(v < edge_band ? v <= edge_exact : v >= 1.0f - edge_exact);
    }
  }
  if (!(static_cast<double>(reach) * reach > best_d2)) return 1;
  const float len = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
  if (len > 0.0f) n = {sum[0] / len, sum[1] / len, sum[2] / len};
  p = {result[0], result[1], result[2]};
  return state == 1 ? 0 : state;
}

}  // namespace hf::geometry
