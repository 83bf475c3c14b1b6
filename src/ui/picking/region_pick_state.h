// The remembered region node and the region picks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace hf::ui {

struct region_pick_state {
  // Reduced indices (i, j, k) of the node the last region pick found; i = 0
  // while none was picked. Each new pick replaces it; nothing clears it.
  std::array<int32_t, 3> remembered_region_node{};
  // The node ranges of the computational window's display picture: two
  // words a reduced vertex (i fastest, then j, k), its first and last
  // record; the vertex shows when last >= first. Unset or empty: unknown,
  // the vertices on a shown edge count as visible.
  std::function<std::span<const int32_t>()> computational_vertex_ranges;
};

}  // namespace hf::ui
