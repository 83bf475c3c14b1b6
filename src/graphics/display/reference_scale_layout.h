// The layout of the reference scale's labels, shared by the line and the
// hidden-line pictures: the box edges, the corner farthest from the viewer,
// the label edges of the faces through it, the tick stroke each axis labels
// and where a tick label starts.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/graphics_state.h"

namespace hf::graphics {

// The twelve edges of the reference box by grid-table entry (from 1).
extern const int reference_box_edges[12][2];

// Entry e (from 1) of the grid table: u, v and depth.
std::array<float, 3> reference_grid_point(const reference_grid_table& grid, int entry);

// The corner (1 to 8) that starts the box edge of the deepest first end.
int reference_far_corner(const reference_grid_table& grid);

// The label edge (1 to 4, 0 none) of each axis from the faces through the
// corner that face the viewer; depths are divided by depth_divisor before
// the edge vectors are measured.
std::array<int, 3> reference_label_edges(const reference_grid_table& grid, int corner, float depth_divisor);

// Per axis 2 when the second stroke of the labelled tick looks longer than
// the first, else 0.
std::array<int, 3> reference_label_strokes(const reference_grid_table& grid, const std::array<int, 3>& label);

// The start of a label of m characters at anchor a whose stroke runs to b.
std::array<float, 2> tick_label_start(const std::array<float, 3>& a, const std::array<float, 3>& b, float m,
                                      float char_width, float char_height);

}  // namespace hf::graphics
