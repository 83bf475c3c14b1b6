// Widens a model box or a screen box by the open point set, its selected
// points and its fitted surface grid, so that framed pictures hold them.
#pragma once

#include <array>

#include "graphics/display/point_set_fit_records.h"
#include "graphics/graphics_state.h"
#include "graphics/view/screen_extents.h"

namespace hf::graphics {

// Model box: min and max of x, y, z, widened in place. Nothing when the
// panel is closed or the set has no points.
void extend_extent_by_point_sets(const point_set_words& sets, const point_set_fit_source& source,
                                 std::array<float, 3>& low, std::array<float, 3>& high);

// Screen box of the parallel projection under the view (its perspective is
// ignored), widened in place; grid points behind the eye are passed over as
// screen_extent_of_points passes them.
void screen_extent_of_point_sets(const point_set_words& sets, const point_set_fit_source& source,
                                 const physical_view_state& view, const physical_view_matrix& matrix,
                                 screen_box& box);

}  // namespace hf::graphics
