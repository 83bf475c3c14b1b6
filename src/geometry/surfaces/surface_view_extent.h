// Surface view extent: keeps the display grids of the unbounded surfaces
// (planes, cylinders, cones, paraboloids, placed curves) fitted to the
// picture extent, and the extent holding at least a reference point of each
// shown surface.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/curves_2d/curve_2d_store.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {

// An extent is empty when any high coordinate is below its low one.
struct surface_view_box {
  std::array<float, 3> low{3.16e18f, 3.16e18f, 3.16e18f};
  std::array<float, 3> high{-3.16e18f, -3.16e18f, -3.16e18f};
  bool is_empty() const { return high[0] < low[0] || high[1] < low[1] || high[2] < low[2]; }
};

// The view words reset when the extent changed.
struct surface_view_words {
  float scale = 1.0f;  // model to view: 1 / diagonal of the extent
  std::array<float, 3> centre{};
};

// compute_surface_view_extent(extent, axis scale, count, option, view)
//
// Option 0 fits only the surfaces in display state 2 (their grids do not
// widen the extent); option 1 refits every shown surface and widens the
// extent by each grid's box. Fitted surfaces go to display state 1. Flat
// axes of the extent are widened. Returns true when the extent changed (the
// view words are then reset).
bool compute_surface_view_extent(run::work_space& ws, curve_2d_state& curves, surface_view_box& extent,
                                 const std::array<float, 3>& axis_scale, int32_t surface_count, int32_t option,
                                 surface_view_words& view);

}  // namespace hf::geometry
