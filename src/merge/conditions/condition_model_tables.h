// The model tables of other subsystems that the condition pictures read: the
// boundary planes of the symmetry-plane and stone-wall pictures. The
// wiring fills the hook; unset, no plane is defined.
#pragma once

#include <cstdint>
#include <functional>

#include "solver/model/boundary_planes.h"

namespace hf::merge {

struct condition_model_tables {
  // Boundary plane p (1 to 20) as the plane command stored it; null when p
  // is outside that range or no table is wired.
  std::function<const solver::boundary_plane*(int32_t plane)> boundary_plane;
  // The highest plane number defined (the plane count of the pictures).
  std::function<int32_t()> plane_count;
};

}  // namespace hf::merge
