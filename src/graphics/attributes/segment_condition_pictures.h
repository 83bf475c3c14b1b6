// The display pictures of boundary segments: sliding-interface sides,
// thermal and electric boundaries, nonreflecting and interface segments,
// and symmetry planes with failure, read from the segment record file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/display/display_item_call.h"
#include "graphics/graphics_state.h"

namespace hf::graphics {

// Sliding side of a side keyword: 1 master ("m", "msr", "mast", "master"),
// 2 both ("b", "both"), 0 slave for every other word.
int32_t slide_side_of_keyword(std::string_view keyword);

// Record type and caption of a thermal (4, 8, 9, 10, 11, 63) or boundary
// segment (22, 46) picture code; type 0 for any other code.
struct segment_picture_row {
  int32_t code;
  int32_t record_type;
  std::string_view caption;
};
segment_picture_row thermal_boundary_row(int32_t code);
segment_picture_row boundary_segment_row(int32_t code);

// Text of n right-aligned in width characters, and of x in exponent form
// with one digit before the point (1.500E+02), right-aligned in width.
std::string fixed_integer(int32_t n, int width);
std::string fixed_exponent(float x, int decimals, int width);

// Fraction of the diagonals that the cross of a failure segment of stress s
// spans from its centre: token_scale f + 0.5, f = 0.5 minimum / s (0.5 for
// s = 0).
float failure_cross_fraction(float minimum, float stress, float token_scale);

// The unit normal of a quadrilateral: the normalised sum of the unit
// normals at its corners (edge to the next corner x edge to the previous
// one); all zero when no corner has one.
std::array<float, 3> quadrilateral_normal(const std::array<float, 4>& x, const std::array<float, 4>& y,
                                          const std::array<float, 4>& z);

void display_slide_surfaces(graphics_state& g, const display_item_call& call);
void display_thermal_boundaries(graphics_state& g, const display_item_call& call);
void display_boundary_segments(graphics_state& g, const display_item_call& call);
void display_failure_symmetry_plane(graphics_state& g, const display_item_call& call);

}  // namespace hf::graphics
