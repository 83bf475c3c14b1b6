// Symbols of the display pictures: three-dimensional arrows and springs
// drawn through the display raster's hidden-line test, and the flat
// point-mass square and rotation arrow drawn over everything.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "graphics/raster/segment_walk.h"

namespace hf::graphics {

// The view's perspective of a centred picture point (x, y from the picture
// centre, z along the view direction): normalised picture x, y and the
// projected depth, in place.
using centred_to_picture = std::function<void(float& x, float& y, float& z)>;

// How a projected point reaches the display raster: pixel x = width X,
// y = (1 - Y) height; the arrow's depth code (Z / depth_divisor -
// depth_offset) depth_scale, the spring's (Z - depth_offset) depth_scale
// after X and Y are multiplied by picture_scale.
struct symbol_raster_mapping {
  float depth_offset = 0, depth_scale = 1;
  float depth_divisor = 1;  // arrows
  float picture_scale = 1;  // springs
  float width = 512, height = 512;
};

using centred_point = std::array<float, 3>;

// An arrow from tail to head with its head at head: shaft and two barbs of
// 0.005 size, each stroke hidden-line tested. Nothing when head = tail.
void draw_arrow_3d(const stretch_pen& pen, const display_raster& d, const centred_to_picture& to_picture,
                   const symbol_raster_mapping& m, const centred_point& head, const centred_point& tail, float size);
// A spring between p1 and p2 (already divided by the picture scale): a
// two-point zigzag coil, with lead wires when the ends lie further apart
// than the coil's length 0.05 size.
void draw_spring_symbol(const stretch_pen& pen, const display_raster& d, const centred_to_picture& to_picture,
                        const symbol_raster_mapping& m, const centred_point& p1, const centred_point& p2,
                        float size);
// A square of half side 0.01 size around (u, v), clipped to the picture
// frame, not depth tested.
void draw_point_mass_symbol(const stretch_pen& pen, float u, float v, float size);
// Five sides of an octagon around (u, v) with a right-angled head at the
// arc's start (kind 1, clockwise) or end (other kinds); each polyline stops
// at its first point outside the picture. Not depth tested.
void draw_rotation_arrow_symbol(const stretch_pen& pen, float u, float v, float size, int32_t kind);

}  // namespace hf::graphics
