// The walk over the nodes of the selected regions (region list 14) that the
// rotation and the Attach commands share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "part/index_space/part_index_space.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/part_loop/part_loop.h"
#include "run/run_context.h"
#include "ui/picking/pick_context.h"

namespace hf::ui {

// The word position of full node (I, J, K) when it lies within the node
// arrays (its status and coordinates), else false.
[[nodiscard]] inline bool stored_node_position(const part::part_node_arrays& nodes, int32_t I, int32_t J, int32_t K,
                                               std::size_t& at) {
  if (I > nodes.ni || J > nodes.nj || K > nodes.nk) return false;
  at = nodes.node_position(I, J, K);
  return at < nodes.status.size() && at < nodes.x.size() && at < nodes.y.size() && at < nodes.z.size();
}

// Calls visit(nodes, attributes) for every region of region list 14, the
// region in the part's current region; stops when visit answers false. The
// node arrays and attributes are taken afresh for each region, as the walk
// may move the store.
template <typename Visit>
void for_each_selected_region(pick_context& pc, Visit&& visit) {
  if (pc.part == nullptr) return;
  part::part_phase_state& st = *pc.part;
  const part::region_list_context ctx{pc.run.ws, st.lists, st.space};
  const auto& full = st.sizes.full_index_counts;
  (void)part::walk_region_list(ctx, part::region_list::measured_regions, [&] {
    const part::part_node_arrays nodes = part::node_arrays_of(pc.run.ws, full[0], full[1], full[2]);
    const part::attribute_reader attributes(pc.run.ws, st.space, st.sizes.attribute_sections);
    return visit(nodes, attributes);
  });
}

// Calls visit(i, j, k, I, J, K, nodes, attributes) for every node of every
// region of region list 14 whose maps are non-zero (reduced i, j, k, full
// I, J, K); stops when visit answers false.
template <typename Visit>
void for_each_selected_node(pick_context& pc, Visit&& visit) {
  for_each_selected_region(pc, [&](const part::part_node_arrays& nodes, const part::attribute_reader& attributes) {
    const part::part_index_space& space = pc.part->space;
    const auto r = space.current_region;
    for (int32_t k = r[2]; k <= r[5]; ++k) {
      const int32_t K = part::full_index_of_reduced(space, 2, k);
      if (K == 0) continue;
      for (int32_t j = r[1]; j <= r[4]; ++j) {
        const int32_t J = part::full_index_of_reduced(space, 1, j);
        if (J == 0) continue;
        for (int32_t i = r[0]; i <= r[3]; ++i) {
          const int32_t I = part::full_index_of_reduced(space, 0, i);
          if (I == 0) continue;
          if (!visit(i, j, k, I, J, K, nodes, attributes)) return false;
        }
      }
    }
    return true;
  });
}

}  // namespace hf::ui
