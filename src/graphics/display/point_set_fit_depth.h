// The boundary curves of the point-set fit sampled span by span and
// projected, and the depth range the fit adds to the display and view
// pictures: the grid's when there is one, else the curves'.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "graphics/display/point_set_fit_records.h"
#include "graphics/graphics_state.h"
#include "graphics/view/depth_ranges.h"

namespace hf::graphics {

// The model length of 0.2 pixel of a pane of the given width; 0 when the
// view has no scale yet.
[[nodiscard]] float fit_curve_tolerance(const physical_view_state& view, const std::array<float, 3>& axis_scales,
                                        float pane_width);

// Calls chain(points, n) for each knot span of the four boundary curves, in
// curve and span order: n projected points of (screen x, screen y, depth),
// at most 500. Nothing when the fit is absent or its block is malformed.
void for_each_boundary_span_chain(const point_set_words& sets, const point_set_fit_source& source,
                                  const physical_view_state& view, const physical_view_matrix& matrix,
                                  float tolerance,
                                  const std::function<void(std::span<const float> points, int32_t n)>& chain);

// Widens the range by the fitted grid, or by the boundary curves without a
// grid; nothing while the panel is closed.
void depth_range_point_set_fit(const point_set_words& sets, const point_set_fit_source& source,
                               const physical_view_state& view, const physical_view_matrix& matrix, float tolerance,
                               depth_range& range);

}  // namespace hf::graphics
