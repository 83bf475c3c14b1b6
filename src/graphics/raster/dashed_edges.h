// Element edges over the display raster with their hidden stretches dashed,
// and the dashed segment they are drawn with.
#pragma once

#include <cstdint>

#include "graphics/raster/segment_walk.h"

namespace hf::graphics {

// Dash length of the hidden stretches of element edges, picture units.
inline constexpr float hidden_edge_dash_length = 0.009f;

// Dashes from p towards q, measured along (u, v, w): dash, gap, dash, ...,
// the last piece ending at q. Nothing when p equals q. A dash length not
// above 0, or one that would split the segment into more than
// max_dash_pieces, draws the segment solid.
inline constexpr int32_t max_dash_pieces = 100'000;
void draw_dashed_segment(const stretch_pen& pen, const picture_point& p, const picture_point& q, float dash_length);

// One element edge, solid where it is in front of the stored codes and
// dashed where it is behind them. The exact stored code of each step's pixel
// is tested (no interpolation); offset raises the line's code at every step
// but the end pixels; a stored code of 32762 or more always hides. Nothing
// is written. The ends (x, y, p depth, q, r picture u, v) may come back
// exchanged; w1, w2 follow the order of the depths only.
void draw_element_outline_hidden(const stretch_pen& pen, const display_raster& d, scan_end& e1, float& w1,
                                 scan_end& e2, float& w2, int32_t offset);

}  // namespace hf::graphics
