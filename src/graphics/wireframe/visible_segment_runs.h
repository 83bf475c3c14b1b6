// The visible runs of one projected segment over a raster that holds the
// faces of a hidden-line picture: each run becomes one segment record of a
// stored part picture.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/graphics_state.h"
#include "graphics/raster/display_depth.h"

namespace hf::graphics {

// An end of a segment: pixel column and row (fractional, rows from the top),
// depth in raster units, and picture u, v (v upward).
struct run_endpoint {
  float px = 0, py = 0, z = 0, u = 0, v = 0;
};

// Where the runs go: records of five reals (x1, y1, x2, y2 in window pixels
// through the viewport, the colour code) appended to `records`, never more
// than capacity - 1 of them.
struct run_record_sink {
  std::vector<float>& records;
  int32_t capacity = 0;
  viewport frame;
};

// Walks a to b pixel by pixel over columns and rows 2 to size - 2 and
// appends one record a run of visible pixels (coverage bit set, stored
// depth at most the segment's); a run hidden by a nearer face inside the
// covered pixels goes on across it. Returns 1 when the records are full
// (nothing written for that run), else 0.
int32_t store_visible_segment_runs(const display_raster& raster, run_endpoint a, run_endpoint b,
                                   run_record_sink& sink, int32_t colour);

}  // namespace hf::graphics
