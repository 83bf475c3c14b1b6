// The walk of a set-up segment through the test margin of the display
// raster, shared by the hidden-line testers: the stepped range, each step's
// pixel, test point, weight and depth, and the picture points between steps,
// with the pen that draws the visible stretches as vector segments.
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/raster/display_depth.h"
#include "graphics/raster/segment_scan.h"

namespace hf::graphics {

struct graphics_state;

// Where the raster primitives draw, in picture coordinates (0 to 1, v up):
// line unclipped, clipped to the picture frame 0.005 to 0.995; redrawn, when
// set, takes a line that this pen drew before in the same pass with the same
// ends and may leave out what drawing it again would not change.
struct stretch_pen {
  std::function<void(float u1, float v1, float u2, float v2)> line;
  std::function<void(float u1, float v1, float u2, float v2)> clipped;
  std::function<void(float u1, float v1, float u2, float v2)> redrawn = {};
};
// The pen of the graphics windows and the open picture file
// (draw_viewport_segment, draw_clipped_segment); g must outlive the pen.
stretch_pen picture_pen(graphics_state& g);

// Pixels closer than this to the raster edge are never tested.
inline constexpr int32_t test_margin_pixels = 2;
// A stretch starts or ends this fraction of a step before its boundary step.
inline constexpr float stretch_run_offset = 0.33f;
// What a step outside the test margin counts as in the interpolated test.
inline constexpr int32_t covered_owner_code = 32766;

// The code of a depth along a line: truncated; above 32762 -1, which no
// stored code lies behind.
int32_t line_depth_code(float z);
// The coverage bit of pixel (i, j); clear outside the buffers.
bool pixel_mask_set(const display_raster& d, int32_t i, int32_t j);

// A point of the drawn segment: picture u, v and the dash coordinate w.
struct picture_point {
  float u = 0, v = 0, w = 0;
};

// One step k of the walk: weight t of end 1, depth z (an end's own at its
// step), pixel (i, j), test point (x, y) and whether the cross index lies
// inside the test margin (always in the steep and flat cases).
struct walk_step {
  int32_t k = 0;
  float t = 0, z = 0;
  int32_t i = 0, j = 0;
  float x = 0, y = 0;
  bool in_margin = true;
};

// The walk of a segment that setup_segment_scan ordered; the ends carry the
// depth in p and picture u, v in q, r; w1, w2 the dash coordinate of the
// ends. Steps run from max(k1, 2) to min(k2, size - 2) on the stepped axis.
class segment_walk {
 public:
  segment_walk(const display_raster& d, const scan_end& e1, const scan_end& e2, const segment_scan& s,
               float w1 = 0, float w2 = 0);
  // True when the segment lies wholly outside the test margin.
  bool misses_margin() const;
  int32_t k1() const { return k1_; }
  int32_t k2() const { return k2_; }
  int32_t first() const { return first_; }
  int32_t last() const { return last_; }
  walk_step step(int32_t k) const;
  // The point of weight a of end 1 (pu, pv and w interpolated alike).
  picture_point at_weight(float a) const;
  // A third of a step before (after) step st.
  picture_point before(const walk_step& st) const { return at_weight(st.t + stretch_run_offset * s_.inv_span); }
  picture_point after(const walk_step& st) const { return at_weight(st.t - stretch_run_offset * s_.inv_span); }
  picture_point end1() const { return {e1_.q, e1_.r, w1_}; }
  picture_point end2() const { return {e2_.q, e2_.r, w2_}; }

 private:
  const display_raster& d_;
  const scan_end& e1_;
  const scan_end& e2_;
  const segment_scan& s_;
  float w1_, w2_;
  bool by_rows_;
  int32_t k1_, k2_, first_, last_;
};

}  // namespace hf::graphics
