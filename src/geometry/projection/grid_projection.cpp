// Projection onto point-grid surfaces: ring search, the quads around the
// nearest grid points and their neighbours as candidates, and the boundary
// classification by the grid's first and last lines.
#include "geometry/projection/grid_projection.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "geometry/projection/candidate_search.h"
#include "geometry/projection/grid_quad_pass.h"
#include "geometry/projection/patch_projection.h"
#include "run/messages/end_of_run.h"

namespace hf::geometry {
namespace {

// Reads one stored grid record and projects a point onto its quads. grid_block views the record's
// words as reals, with words, points and quads numbered from 1. pjptap checks the record, carries
// it into a local frame, and lets the ring search gather the nearest grid points and a set of
// candidate quads. The quads around those points join the set before the quad pass walks it, and
// finish_pass alone writes p and n.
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
  // Surfaces count from 1; the product is taken in 64 bits so that a large number fails the test
  // instead of wrapping.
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
  // The search works in the local frame of the grid's box (about its centre
  // when it lies far out, scaled when it is far from unit size).
  const local_frame frame(t.low, t.high, {p[0], p[1], p[2]});
  localise(t, frame);
  // From here on reach is in local units, like the table, the corners and q; mixing in an absolute
  // length would spoil every comparison.
  reach = frame.length(reach);
  const auto corner = [&g, &frame](int64_t k) { return frame.local(g.point(k)); };
  const int64_t points = int64_t{g.n1} * g.n2;
  const int64_t cells = int64_t{t.cells[0]} * t.cells[1] * t.cells[2];
  const auto table_at = static_cast<std::size_t>(g.base + grid_cell_start_word(points) - 1);
  if (table_at + static_cast<std::size_t>(cells + 2) > g.slot.size()) return 1;
  t.table = g.slot.subspan(table_at, static_cast<std::size_t>(cells + 2));
  // The table's last word is one past the last entry, counted from 1: 41 there means 40 entries. A
  // word of 0 or 1 gives an empty list.
  const auto entries = static_cast<std::size_t>(std::max(0, t.table.back() - 1));
  if (table_at + static_cast<std::size_t>(cells + 2) + entries > g.slot.size()) return 1;
  t.entries = g.slot.subspan(table_at + static_cast<std::size_t>(cells + 2), entries);
  const ring_parameters rp{.w = frame.length(g.real(grid_record_word::longest_diagonal)), .cap_tol_by_h = true, .growth = 1.2f,
                           .extra_inc_factor = 1.75f, .extra_inc_is_max = true, .reach = reach};
  best_points best(6);
  candidate_set set(linear_limit);
  // A limit of 0 or less takes no quad from the cells; the candidates then come from the nearest
  // points and their neighbours alone.
  const int32_t cap = std::max(0, linear_limit);
  const patch_point q = frame.local({p[0], p[1], p[2]});
  const ring_result found = ring_search(
      q, t, rp,
      [&](int32_t k) {
        const patch_point x = corner(k);
        const float dx = x[0] - q[0], dy = x[1] - q[1], dz = x[2] - q[2];
        return best.offer(dx * dx + dy * dy + dz * dz, k);
      },
      [&](int32_t quad) {
        // The cap holds only here: quads added later, around the nearest points or during the
        // walk, are not counted against it.
        if (set.count() >= cap) return false;
        set.add(quad);
        return true;
      },
      [&best] { return best.worst(); });
  if (found == ring_result::out_of_reach) return 1;
  if (found == ring_result::exhausted) {
    run::write_message(ctx.io, " internal error in routine pjptap");
    run::report_input_error(ctx.io);
    // The run is ended only if reporting the error has not already done so.
    if (!ctx.io.run_ended) run::end_run(ctx.io, run::end_error);
    return 1;
  }
  // With n1 = 10, quad (2, 3) gets 3 * 10 + 2 + 1 = 33, also the number of its lowest corner
  // point.
  const auto add = [&](int32_t a, int32_t b) { set.add(g.quad(a, b)); };
  grid_pass::add_quads_around(best.points(), g.n1, g.n2, add);
  const grid_pass::pass_result r = grid_pass::project_to_quads<false>(
      set, g.n1, g.n2, q, reach, grid_pass::foot_bound(best), corner, add);
  // The normal needs no conversion, since the frame only shifts and scales evenly. On a miss
  // best_d2 still equals reach squared, which finish_pass turns into 1.
  return grid_pass::finish_pass(r.best_d2, reach, frame.global(r.result), r.sum, r.state, p, n);
}

}  // namespace hf::geometry
