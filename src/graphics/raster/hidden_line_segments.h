// Hidden-line segments of the display pictures: a segment walked through the
// display raster, its stretches in front of the stored faces drawn as
// vector segments; with depths brought into the raster's range, and with
// the two end pixels written first.
#pragma once

#include "graphics/raster/segment_walk.h"

namespace hf::graphics {

// Each end: x, y pixel coordinates (rows from the top), p the depth in code
// units (larger nearer), q, r the picture u, v drawn. A step is visible when
// the interpolated stored code at its test point is not greater than the
// line's code; steps outside the test margin are never drawn. The ends may
// come back exchanged.
void draw_line_hidden(const stretch_pen& pen, const display_raster& d, scan_end& e1, scan_end& e2);

// draw_line_hidden with depths outside 0 to 32762 brought to the nearer
// limit: a segment crossing a limit is cut there and its pieces drawn on
// copies; a segment drawn in one piece may come back exchanged, its
// depths at the limit they were brought to.
void draw_segment_depth_clamped(const stretch_pen& pen, const display_raster& d, scan_end& e1, scan_end& e2);

// Writes each end pixel inside the test margin that its code is not behind
// (codes above 32762, which would wrap, are not written), then draws as
// draw_line_hidden.
void draw_line_hidden_marked(const stretch_pen& pen, display_raster& d, scan_end& e1, scan_end& e2);

}  // namespace hf::graphics
