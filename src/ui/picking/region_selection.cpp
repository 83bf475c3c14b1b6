// Region selection operations on the picked index lists of the current part:
// the index box between two nodes, the remembered region node, the selection
// stored as region list 14 through an index progression, and the centre of
// the selected nodes' coordinates.
#include "ui/picking/region_selection.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/graphics_state.h"
#include "part/index_space/index_progression.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/part_loop/part_loop.h"
#include "run/run_context.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/picked_index_lists.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/selected_region_nodes.h"

namespace hf::ui {
namespace region_selection_detail {

// Region list 14, the selected regions; its records have the seven fields of
// region-command kind 7 (the six bounds and the option word).
constexpr part::region_list selection_list = part::region_list::measured_regions;
constexpr int selection_record_fields = 7;
// Start value for the search of the extremes in selection_centre, and the sign that no node was
// found if it is still there afterwards.
constexpr float no_centre = 3.16e18f;

// Keeps the count between 1 and the size of the flag tables, so loops up to n cannot leave them.
int32_t region_reduced_count(const pick_context& pc, int d) {
  const int32_t n = pc.part->space.reduced_index_counts[static_cast<std::size_t>(d)];
  return std::clamp(n, 1, picked_index_lists::index_flag_count);
}

// The progression list of one direction of n reduced indices.
int32_t region_direction_progression(const picked_index_lists& lists, int d, int32_t n, std::span<int32_t> out) {
  // With a single index there is no interval to choose, so the entry is that index as a point,
  // whatever the flags say.
  if (n == 1) {
    out[0] = -1;
    return 1;
  }
  int32_t count = 0;
  // Entries that no longer fit are dropped, so count never exceeds the size of out.
  const auto append = [&](int32_t v) {
    if (static_cast<std::size_t>(count) < out.size()) out[static_cast<std::size_t>(count++)] = v;
  };
  // P(m) is the flag of index m alone, S(m) that of the interval from m to m + 1. In the output a
  // negative entry is a single index, positive entries bound a run, and 0 separates what is not
  // connected.
  const auto P = [&](int32_t m) { return lists.point(d, m); };
  const auto S = [&](int32_t m) { return lists.interval(d, m); };
  if (P(1) + S(1) != 0) {
    append((1 - 2 * P(1)) * 1);
    if (S(1) == 0) append(0);
  }
  // With n = 5, intervals 2 and 3 and point 5 set, index 2 opens the run, 3 is passed over as
  // interior, 4 closes it and adds a 0, and the last index gives -5: the list is 2 4 0 -5.
  for (int32_t m = 2; m <= n - 1; ++m) {
    if (S(m - 1) + S(m) + P(m) == 0) continue;
    const int32_t v = (1 - 2 * P(m)) * m;
    if (v > 0 && S(m - 1) == 1 && S(m) == 1) continue;  // inside a run
    append(v);
    if (S(m) == 0) append(0);
  }
  if (P(n) + S(n - 1) != 0) append((1 - 2 * P(n)) * n);
  // Nothing chosen in this direction means its whole range, 1 to n.
  if (count == 0) {
    append(1);
    append(n);
  }
  // The closing 0 is left to the store, so one at the end is removed here: point 2 alone gives -2
  // 0 and is returned as -2.
  if (count > 0 && out[static_cast<std::size_t>(count - 1)] == 0) --count;
  return count;
}

}  // namespace region_selection_detail

// Replaces the whole selection, and the two nodes may come in any order. From (2, 4, 1) to (5, 4,
// 1) the intervals 2, 3 and 4 are set in i, and the points 4 in j and 1 in k. Without picked index
// lists nothing changes.
void select_index_box(pick_context& pc, const region_node& a, const region_node& b) {
  part::highlight_marks* marks = nullptr;
  if (!current_picked_index_lists(pc, marks)) return;
  picked_index_lists lists{*marks};
  lists.clear();
  for (int d = 1; d <= 3; ++d) {
    const int32_t p = a[static_cast<std::size_t>(d - 1)], q = b[static_cast<std::size_t>(d - 1)];
    // Equal indices span no interval, so the point flag stands in for it and the loop below does
    // not run.
    if (p == q) lists.set_point(d, p, 1);
    for (int32_t m = std::min(p, q); m < std::max(p, q); ++m) lists.set_interval(d, m, 1);
  }
}

void remember_region_node(pick_context& pc, const region_node& node) {
  pc.picks.region.remembered_region_node = node;
}

region_node recall_region_node(const pick_context& pc) { return pc.picks.region.remembered_region_node; }

part::index_progression selection_progression(const pick_context& pc) {
  part::index_progression p{};
  if (!pc.part) return p;
  part::highlight_marks& marks = pc.part->grid_highlight;
  const picked_index_lists lists{marks};
  for (int d = 0; d < 3; ++d) {
    auto& list = p.lists[static_cast<std::size_t>(d)];
    // One entry stays free for the closing 0 that the store appends.
    const std::span<int32_t> out(list.data(), list.size() - 1);
    p.counts[static_cast<std::size_t>(d)] =
        region_selection_detail::region_direction_progression(lists, d + 1, region_selection_detail::region_reduced_count(pc, d), out);
  }
  return p;
}

bool selection_to_region_list(pick_context& pc) {
  if (!pc.part) return false;
  part::part_phase_state& st = *pc.part;
  // The order matters: the list is rewound first, and the progression must be in the index space
  // before the store, which gets it through the context.
  part::rewind_region_list(st.lists, -part::list_number(region_selection_detail::selection_list));
  st.space.progression = selection_progression(pc);
  st.space.last_progression = st.space.progression;
  st.space.last_full_progression = st.space.progression;
  const part::region_list_context ctx{pc.run.ws, st.lists, st.space};
  int32_t count = 0;
  return part::store_region_command(ctx, pc.run.io, region_selection_detail::selection_list,
                                    region_selection_detail::selection_record_fields, 1, count) ==
         part::progression_store_status::ok;
}

int32_t selection_centre(pick_context& pc, float& x, float& y, float& z) {
  using region_selection_detail::no_centre;
  if (!pc.part) return 0;
  // Minimum and maximum start at opposite extremes, so the first node replaces both.
  std::array<float, 3> lo{no_centre, no_centre, no_centre}, hi{-no_centre, -no_centre, -no_centre};
  bool dead = false;
  for_each_selected_node(pc, [&](int32_t i, int32_t j, int32_t k, int32_t I, int32_t J, int32_t K,
                                 const part::part_node_arrays& nodes, const part::attribute_reader& attributes) {
    std::size_t at = 0;
    if (!stored_node_position(nodes, I, J, K, at)) return true;
    // A dead node in the selection leaves the centre undefined.
    if (part::status_is_dead(nodes.status[at])) {
      dead = true;
      return false;
    }
    int32_t code = 0;
    if (attributes.corner_attribute_code(i, j, k, code) == 0) return true;
    // The coordinates are used as stored, without the conversion to Cartesian that
    // region_base_angle makes, so the centre is in the part's own coordinates.
    const std::array<float, 3> p{nodes.x[at], nodes.y[at], nodes.z[at]};
    for (std::size_t c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], p[c]);
      hi[c] = std::max(hi[c], p[c]);
    }
    return true;
  });
  // On a return of 0 the caller's x, y and z are left unchanged.
  if (dead || lo[0] == no_centre) return 0;
  // The centre is the middle of the extremes, not the mean: x values 0, 1 and 5 give 2.5, not 2.
  x = (lo[0] + hi[0]) * 0.5f;
  y = (lo[1] + hi[1]) * 0.5f;
  z = (lo[2] + hi[2]) * 0.5f;
  return 1;
}

}  // namespace hf::ui
