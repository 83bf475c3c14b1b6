// The selected merged node, the projection of picks and the rotation.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace hf::ui {

// A plane through a point with a normal, as the projection of a pick hands
// it to the surface layer.
struct pick_projection_plane {
  std::array<float, 3> point{}, normal{};
};

// The surface layer's move of a point onto surface n along the line common
// to two planes, starting along direction: status 0 done (p the result),
// 1 failed, 2 no such surface. Filled at start-up; unset: status 2.
using project_point_to_surface_hook =
    std::function<int32_t(std::array<float, 3>& p, const std::array<float, 3>& direction, int32_t surface,
                          const pick_projection_plane& first, const pick_projection_plane& second,
                          int32_t iteration_limit)>;

struct node_move_state {
  // The merged node chosen with F5 ("Apply to" "Node"); 0: none.
  int32_t selected_merged_node = 0;
  project_point_to_surface_hook project_point_to_surface;
};

}  // namespace hf::ui
