// The prepared picture of the merged model: the reference box with its tick
// crosses, and the projection of every distinct merged node and of the box
// under the current view, with the depth words of the picture.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/graphics_state.h"

namespace hf::graphics {

// Ticks of the reference grid: one power of ten e for the whole box and,
// per axis, the multiples of a step of 2, 5, 10, 20 or 30 units of 10^e
// that lie inside the axis range (at most ten). An extent sum that is not
// positive takes a unit of 1 (e = 0).
void choose_grid_tick_spacing(const std::array<float, 3>& low, const std::array<float, 3>& high,
                              reference_grid_table& grid);
// The same rule for x and y alone, from S = (x range + y range) / 9; the z
// ticks are left as they are.
void choose_grid_tick_spacing_2d(const std::array<float, 2>& low, const std::array<float, 2>& high,
                                 reference_grid_table& grid);

// The nodes whose merged number exceeds the count projected so far get the
// next entry of picture.u, v, w (duplicates get none); a merged number
// outside 1..N counts as a duplicate. Rebuilds the view matrix, builds and
// projects the box and ticks, sets depth_minimum, depth_scale and
// front_clip_depth and applies the screen shift in shift mode.
void build_reference_grid(const physical_view_state& view, physical_view_matrix& matrix, prepared_picture& picture,
                          std::span<const float> x, std::span<const float> y, std::span<const float> z,
                          std::span<const int32_t> merged_numbers);

}  // namespace hf::graphics
