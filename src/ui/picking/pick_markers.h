// Pick markers drawn in exclusive-or over the picture (so drawing one again
// removes it): the small cross, the cross-hair through the whole view with
// its hidden parts in a second colour, and, in the software-rendered view,
// marker lines turned into pixel lists that are tested against the image's
// depth raster (the marker polyline buffer).
#pragma once

#include <cstdint>
#include <span>

#include "ui/picking/pick_geometry.h"

namespace hf::ui {

struct pick_context;

// Marker kinds of draw_picked_items.
inline constexpr int32_t small_cross_marker = 0;
inline constexpr int32_t cross_hair_marker = 1;        // hidden parts in a second colour
inline constexpr int32_t plain_cross_hair_marker = -1;  // one colour (or the image repainted)

// The marker at window position (wx, wy) of screen point s: hx, hy the
// half-sizes of the small cross in window units (5 fx, 5 fy for a 10-pixel
// cross); kind 0 the small cross, 1 and -1 the cross-hairs on a picture
// with a depth raster, other values only take the colour of that
// face-direction code.
void draw_picked_items(pick_context& pc, float wx, float wy, const screen_point& s, float hx, float hy, int32_t kind);

// The parts of a polyline of screen points that lie behind the raster
// (W x H values, row 0 the top), in the current colour.
void draw_polyline_hidden_parts(pick_context& pc, std::span<const screen_point> points,
                                std::span<const int16_t> raster, float depth_base, float depth_scale, int32_t width,
                                int32_t height);
// One segment of it: pixel coordinates and raster depths of both ends.
void draw_line_hidden_parts(pick_context& pc, std::span<const int16_t> raster, int32_t width, int32_t height,
                            float x1, float y1, float z1, float x2, float y2, float z2);

// The marker polyline buffer. V: 1 all pixels in the current colour; 2 or
// -2 only those not behind the image's depth; other values only those
// behind it; a negative V repaints with the image's own colours (-1 all).
void set_marker_value(pick_context& pc, int32_t value);
void reset_marker_buffer(pick_context& pc);
// Adds a point (point type 1 screen points, 2 model points to project);
// at 100 points the buffer is flushed and the last point starts the next
// batch, so the polyline stays connected.
void append_marker_point(pick_context& pc, float x, float y, float z, int32_t point_type = 1);
// Rasterises and draws the buffered points in chunks of at most 10000
// pixels, each ending on a segment boundary (a longer segment is split);
// keeps the last chunk's pixels and carries the last point to position 0.
void flush_marker_buffer(pick_context& pc);
// Draws the kept pixels of the last chunk again with the current V.
void redraw_marker_pixels(pick_context& pc);

}  // namespace hf::ui
