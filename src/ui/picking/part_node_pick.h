// Nearest part node along the pick ray in the part phase: the nodes of the
// current part that its picture shows (live faces and edges of the reduced
// index space, or the picture faces), and the outer-face nodes of the
// earlier parts shown in the picture. Both lower a shared best squared
// distance and accept only strictly nearer nodes visible in the raster.
#pragma once

#include <array>
#include <cstdint>

#include "ui/picking/pick_geometry.h"

namespace hf::ui {

struct pick_context;

// Returns the node number n of the full index space (0 when none); ijk its
// full indices, point its stored coordinates (r, theta, z in a cylindrical part).
int32_t search_current_part_nodes(pick_context& pc, const pick_ray& ray, float& best, std::array<int32_t, 3>& ijk,
                                  model_point& point);

// Returns the global node number (0 when none); part the number of the
// earlier part it lies on, point its coordinates.
int32_t search_earlier_part_nodes(pick_context& pc, const pick_ray& ray, float& best, model_point& point,
                                  int32_t& part);

}  // namespace hf::ui
