// splint at the end of a part: a cubic spline through the nodes an index
// line has at its reduced indices, sampled into a polyline, and the line's
// nodes laid on it one reduced interval at a time, each interval spaced by
// its own ratio.
#include <algorithm>
#include <bit>
#include <cmath>

#include "geometry/services/cubic_splines.h"
#include "part/curve_placement/curve_placement_pass.h"
#include "part/curve_placement/edge_placement_steps.h"
#include "part/node_arrays/coordinate_systems.h"
#include "part/spacing/spacing_laws.h"

namespace hf::part {
namespace {

using bounds6 = std::array<int32_t, 6>;

int direction_of(const bounds6& r) {
  int d = 0;
  while (d < 3 && r[std::size_t(d)] == r[std::size_t(d + 3)]) ++d;
  return d;
}


}  // namespace

std::vector<float> splint_polyline(const end_of_part_pass_context& ctx, const bounds6& reduced,
                                   const std::array<float, 3>& d1, const std::array<float, 3>& d2) {
  const part_index_space& space = ctx.st.space;
  const part_node_arrays& nodes = ctx.nodes;
  const int d = direction_of(reduced);
  if (d == 3) return {};
  std::array<int32_t, 3> at{};
  for (int a = 0; a < 3; ++a) at[std::size_t(a)] = full_index_of_reduced(space, a, reduced[std::size_t(a)]);
  if (nodes.nk == 1) at[2] = 1;  // a plate or disk: its regions name no k node
  // The kept data points (distinct from the one before) and their chord lengths.
  std::vector<float> p, t;
  for (int32_t r = reduced[std::size_t(d)]; r <= reduced[std::size_t(d + 3)]; ++r) {
    at[std::size_t(d)] = full_index_of_reduced(space, d, r);
    if (at[0] < 1 || at[1] < 1 || at[2] < 1 || at[0] > nodes.ni || at[1] > nodes.nj || at[2] > nodes.nk) return {};
    const std::size_t n = nodes.node_position(at[0], at[1], at[2]);
    const std::array<float, 3> q{nodes.x[n], nodes.y[n], nodes.z[n]};
    if (p.empty()) {
      p.insert(p.end(), q.begin(), q.end());
      t.push_back(0);
      continue;
    }
    float d2sum = 0;
    for (std::size_t c = 0; c < 3; ++c) d2sum += (q[c] - p[p.size() - 3 + c]) * (q[c] - p[p.size() - 3 + c]);
    if (!(d2sum > 0)) continue;
    p.insert(p.end(), q.begin(), q.end());
    t.push_back(t.back() + std::sqrt(d2sum));
  }
  if (p.empty()) return {};
  if (t.size() == 1) {
    const std::vector<float> first(p.begin(), p.begin() + 3);
    p.insert(p.end(), first.begin(), first.end());
    t.push_back(1.0f);
  }
  const float length = t.back();
  for (float& v : t) v /= length;
  t.back() = 1.0f;
  std::array<float, 3> e1 = d1, e2 = d2;
  for (std::array<float, 3>* e : {&e1, &e2}) {
    if ((*e)[0] >= geometry::natural_end) continue;
    for (float& c : *e) c *= 1.0f / length;
  }
  std::vector<float> y2(p.size());
  geometry::setup_cubic_spline_3d(t, p, e1, e2, y2);
  const part_coordinate_kind kind = part_kind_of(ctx);
  std::vector<float> out = geometry::place_points_on_3d_curve(t, p, y2, geometry::spline_sampling_tolerance,
                                                              is_cylindrical(kind) ? 2 : 0);
  if (is_spherical(kind)) {
    for (std::size_t k = 0; k + 2 < out.size(); k += 3) spherical_to_cartesian(out[k], out[k + 1], out[k + 2]);
  }
  return out;
}

placement_result place_splint_runs(const edge_pass_context& ec, const bounds6& reduced, const bounds6& full, int d,
                                   std::span<const float> points, std::span<float> lx, std::span<float> ly,
                                   std::span<float> lz) {
  const end_of_part_pass_context& ctx = ec.pass;
  part_node_arrays nodes = ctx.nodes;
  const part_index_space& space = ctx.st.space;
  placement_result last;
  if (d == 3) return last;
  const int32_t r1 = reduced[std::size_t(d)], r2 = reduced[std::size_t(d + 3)];
  const int32_t first_full = full[std::size_t(d)];
  // Places the nodes from reduced index from to reduced index to along the
  // line with the given positions (one a full node of the run).
  const auto place_run = [&](int32_t from, int32_t to, std::vector<float>& positions) {
    const int32_t a = full_index_of_reduced(space, d, from), b = full_index_of_reduced(space, d, to);
    if (a < first_full || b <= a || std::size_t(b - a + 1) != positions.size()) return false;
    node_run run{full[0], full[1], full[2], full[0], full[1], full[2]};
    if (d == 0) run.i1 = a, run.i2 = b;
    if (d == 1) run.j1 = a, run.j2 = b;
    if (d == 2) run.k1 = a, run.k2 = b;
    const std::size_t count = positions.size(), offset = std::size_t(a - first_full);
    if (offset + count > lx.size()) return false;
    placement_request rq;
    rq.code = splint_code;
    rq.curve_number = 0;
    rq.start_at_first_point = from == r1;
    rq.end_at_last_point = to == r2;
    rq.element_order = std::max(1, ctx.rc.settings.element_order);
    rq.accuracy_level = ctx.rc.settings.import_options.accuracy_level;
    last = place_edge_nodes_on_polyline(ctx.rc.io, nodes, std::vector<float>(points.begin(), points.end()), run,
                                        lx.subspan(offset, count), ly.subspan(offset, count), lz.subspan(offset, count),
                                        positions, rq);
    return true;
  };
  // Interval r (from reduced index r to r + 1) is covered by a spacing record.
  std::array<bool, max_indices_per_direction + 1> covered{};
  // The res records of list 12, then the drs and nds records of list 22, that lie
  // inside the line, each placed with its own spacing; a record whose
  // spacing cannot be formed is passed over.
  for (const region_list list : {region_list::node_spacing, region_list::spacing_functions}) {
    rewind_region_list(ec.lists.lists, list);
    for (;;) {
      int32_t end = 0;
      if (next_region(ec.lists, list, end) != region_list_status::ok || end == 1) break;
      const part_index_space& held = ec.lists.space;
      const int32_t kind = held.current_region[8];
      const bool ratio_list = list == region_list::node_spacing;
      if (ratio_list ? kind != 1 : kind != drs_record && kind != nds_record) continue;  // res; drs or nds
      bounds6 record{};
      std::copy_n(held.current_region.begin(), 6, record.begin());
      bool inside = true;
      for (std::size_t a = 0; a < 3; ++a) inside = inside && record[a] >= reduced[a] && record[a + 3] <= reduced[a + 3];
      const int32_t from = record[std::size_t(d)], to = record[std::size_t(d + 3)];
      if (!inside || to <= from || from < 1 || to > max_indices_per_direction) continue;
      const int32_t a = full_index_of_reduced(space, d, from), b = full_index_of_reduced(space, d, to);
      if (a < 1 || b <= a) continue;
      const int32_t n = b - a + 1;
      std::vector<float> positions(std::size_t(n), 0.0f);
      if (ratio_list) {
        int32_t found = 0;
        progression_position(positions, 1, n, std::bit_cast<float>(held.current_region[6]), found);
        if (found == -1) mirror_positions(positions);
      } else if (!spacing_function_positions(ctx.rc.ws, current_spacing_function(held), positions)) {
        continue;
      }
      if (!place_run(from, to, positions)) continue;
      for (int32_t r = from; r < to; ++r) covered[std::size_t(r)] = true;
    }
  }
  // Every other interval by itself, spaced by its own ratio.
  for (int32_t r = r1; r < r2; ++r) {
    if (r >= 1 && r <= max_indices_per_direction && covered[std::size_t(r)]) continue;
    bounds6 interval = reduced;
    interval[std::size_t(d)] = r;
    interval[std::size_t(d + 3)] = r + 1;
    const int32_t a = full_index_of_reduced(space, d, r), b = full_index_of_reduced(space, d, r + 1);
    if (a < 1 || b <= a) continue;
    const int32_t count = b - a + 1;
    std::vector<float> positions(std::size_t(count), 0.0f);
    int32_t found = 0;
    progression_position(positions, 1, count, interval_ratio(ctx, d, interval), found);
    if (found == -1) mirror_positions(positions);
    (void)place_run(r, r + 1, positions);
  }
  return last;
}

}  // namespace hf::part
