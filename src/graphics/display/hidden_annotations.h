// Annotations of the hidden-line pictures: the axis triad over a reserved
// corner of the depth buffer, and the reference scale drawn with the
// hidden-line test (its labels only where their anchor is not covered).
#pragma once

#include <array>
#include <string_view>

#include "graphics/graphics_state.h"
#include "graphics/hidden/raster_buffers.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/raster/segment_walk.h"

namespace hf::graphics {

// The depth code of the reserved corner and bands: in front of every depth.
inline constexpr int16_t reserved_depth_code = 32766;

// Reserves the lower right corner of the raster for the triad (no model
// line tested afterwards is drawn there), then draws the axis triad.
void draw_axis_triad_hidden(graphics_state& g, const run::common_settings& settings, const matrix3& rotation,
                            std::string_view first, std::string_view second, std::string_view third,
                            display_raster& d);

// The reference scale of picture.grid: box and ticks drawn through pen only
// where they lie in front of the raster (depths mapped by scaling), the tick
// labels of the far corner's label edges where their anchor pixel is not
// behind a stored code, then the legend in white over its band. The pen is
// left white.
void draw_reference_grid_hidden(graphics_state& g, const stretch_pen& pen, const display_raster& d,
                                const raster_depth_scaling& scaling, const std::array<float, 3>& min,
                                const std::array<float, 3>& max);

}  // namespace hf::graphics
