// Stepping a set-up segment through the display raster's test margin, and
// the pen of the graphics windows that the visible stretches are drawn with.
#include "graphics/raster/segment_walk.h"

#include <algorithm>

#include "graphics/picture/picture_frame.h"
#include "graphics/raster/depth_segment.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {

// The lambdas fill the pen's fields by position: line, clipped, redrawn. All three have the same
// signature, so a changed order would still compile.
stretch_pen picture_pen(graphics_state& g) {
  return {[&g](float u1, float v1, float u2, float v2) { draw_viewport_segment(g, u1, v1, u2, v2); },
          [&g](float u1, float v1, float u2, float v2) { draw_clipped_segment(g, u1, v1, u2, v2); },
          [&g](float u1, float v1, float u2, float v2) { redraw_viewport_segment(g, u1, v1, u2, v2); }};
}

int32_t line_depth_code(float z) {
  // Truncation comes before the comparison, so a depth a fraction above max_depth_code still gets
  // that code.
  const int32_t code = truncate_code(z);
  return code > max_depth_code ? -1 : code;
}

bool pixel_mask_set(const display_raster& d, int32_t i, int32_t j) {
  if (i < 0 || j < 0 || i >= d.width || j >= d.height) return false;
  // Pixels are numbered row by row and stored from the highest bit of each word down. With width
  // 100, pixel (5, 2) is number 205: word 6, bit 31 - 13 = 18.
  const int64_t p = static_cast<int64_t>(j) * d.width + i;
  if (p / 32 >= static_cast<int64_t>(d.mask.size())) return false;
  return (d.mask[static_cast<std::size_t>(p / 32)] >> (31 - p % 32) & 1u) != 0;
}

// The raster, the ends and the scan are held by reference and must outlive the walk.
segment_walk::segment_walk(const display_raster& d, const scan_end& e1, const scan_end& e2, const segment_scan& s,
                           float w1, float w2)
    : d_(d), e1_(e1), e2_(e2), s_(s), w1_(w1), w2_(w2), by_rows_(s.scan_case == 2 || s.scan_case == 5) {
  k1_ = by_rows_ ? s.iy1 : s.ix1;
  k2_ = by_rows_ ? s.iy2 : s.ix2;
  first_ = std::max(k1_, test_margin_pixels);
  // Both bounds are inclusive, and first_ > last_ means that there is nothing to step.
  last_ = std::min(k2_, (by_rows_ ? d.height : d.width) - test_margin_pixels);
}

bool segment_walk::misses_margin() const {
  const int32_t hi_x = d_.width - test_margin_pixels, hi_y = d_.height - test_margin_pixels;
  // The scan orders only the stepped axis, hence min and max on both. This compares bounding
  // boxes, so a slanted segment that just passes a corner is not reported; in_margin catches its
  // steps.
  return std::min(s_.ix1, s_.ix2) > hi_x || std::max(s_.ix1, s_.ix2) < test_margin_pixels ||
         std::min(s_.iy1, s_.iy2) > hi_y || std::max(s_.iy1, s_.iy2) < test_margin_pixels;
}

walk_step segment_walk::step(int32_t k) const {
  walk_step st;
  st.k = k;
  const float fk = static_cast<float>(k);
  // For ends at 10 and 20, step 13 has weight 0.7 for end 1.
  st.t = ((by_rows_ ? e2_.y : e2_.x) - fk) * s_.inv_span;
  const bool at1 = k == k1_, at2 = !at1 && k == k2_;
  // The first step is a floor index and can lie before end 1, where the weight exceeds 1; taking
  // the end's own depth avoids extrapolating.
  st.z = at1 ? e1_.p : at2 ? e2_.p : st.t * e1_.p + (1.0f - st.t) * e2_.p;
  switch (s_.scan_case) {
    case 2:
      // The constant column is not checked against the margin here; only misses_margin does that.
      st.i = s_.ix1;
      st.j = k;
      st.x = e1_.x;
      st.y = at1 ? e1_.y : at2 ? e2_.y : fk;
      break;
    case 3:
      st.i = k;
      st.j = s_.iy1;
      st.x = at1 ? e1_.x : at2 ? e2_.x : fk;
      st.y = e1_.y;
      break;
    default:
      if (at1 || at2) {
        const scan_end& e = at1 ? e1_ : e2_;
        st.i = at1 ? s_.ix1 : s_.ix2;
        st.j = at1 ? s_.iy1 : s_.iy2;
        st.x = e.x;
        st.y = e.y;
      } else if (s_.scan_case == 4) {
        st.x = fk;
        st.y = s_.slope_yx * fk + s_.c;
        st.i = k;
        st.j = floor_pixel(st.y);
      } else {
        st.y = fk;
        st.x = s_.slope_xy * fk + s_.c;
        st.j = k;
        st.i = floor_pixel(st.x);
      }
      if (s_.scan_case == 4) {
        st.in_margin = st.j >= test_margin_pixels && st.j <= d_.height - test_margin_pixels;
      } else {
        st.in_margin = st.i >= test_margin_pixels && st.i <= d_.width - test_margin_pixels;
      }
      break;
  }
  return st;
}

picture_point segment_walk::at_weight(float a) const {
  // The weight is not clamped, so a value above 1 gives a point beyond end 1.
  const float b = 1.0f - a;
  return {a * e1_.q + b * e2_.q, a * e1_.r + b * e2_.r, a * w1_ + b * w2_};
}

}  // namespace hf::graphics
