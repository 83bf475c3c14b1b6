// The screen quantities the surface hidden-line passes share between a depth
// pass and its visible pass: a point's pixel position and scaled depth, the
// raster box test, and the writing and drawing of one net segment.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/hidden/raster_buffers.h"
#include "graphics/raster/display_depth.h"
#include "graphics/raster/segment_walk.h"

namespace hf::graphics {

// Projected points numbered from 1 (entry p - 1): normalised screen v (0 at
// the bottom, 1 at the top), normalised u (0 left) and view depth.
struct surface_point_arrays {
  std::span<const float> v, u, depth;
  std::size_t size() const;
  bool holds(int64_t p) const { return p >= 1 && p <= static_cast<int64_t>(size()); }
};

// A point on the raster: pixel column x = u W, row y = (1 - v) H, scaled
// depth d, and the normalised u, v the visible pass draws with.
struct surface_raster_end {
  float x = 0, y = 0, d = 0, u = 0, v = 0;
};

// Point p (from 1) of the arrays; the caller has checked that it exists.
surface_raster_end surface_raster_point(const surface_point_arrays& a, int64_t p, const raster_depth_scaling& s,
                                  int32_t width, int32_t height);

// True when the box meets the raster: largest column above 1, smallest below
// W, largest row above 1, smallest below H.
bool raster_box_meets(float x_min, float x_max, float y_min, float y_max, int32_t width, int32_t height);
// The box test of a segment between two points.
bool segment_meets_raster(const surface_raster_end& a, const surface_raster_end& b, int32_t width, int32_t height);


// Writes the segment into the depth buffer and mask (set-up and write).
void write_surface_segment(display_raster& r, const surface_raster_end& a, const surface_raster_end& b);
// Draws the stretches of the segment that still own their pixels.
void draw_visible_surface_segment(const stretch_pen& pen, const display_raster& r, const surface_raster_end& a,
                                  const surface_raster_end& b);

}  // namespace hf::graphics
