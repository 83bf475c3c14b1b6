// Visible runs of a segment: the segment is stepped along its longer screen
// direction one pixel at a time; a run opens at a visible pixel, is held
// open across pixels hidden by nearer faces and closes where the line
// leaves the covered pixels, at the raster margin or at its end.
#include "graphics/wireframe/visible_segment_runs.h"

#include <algorithm>
#include <cmath>

namespace hf::graphics {

namespace {

// floor(c) for every c above -1; clamped so that any float converts.
int32_t runs_integer_pixel(float c) {
  const float x = std::clamp(c, -1.0e9f, 1.0e9f);
  // The cast truncates towards zero, so the shift by 1 makes it round down just below zero: -0.4
  // becomes 0.6, then 0, then -1. A plain cast would put it in pixel 0.
  return static_cast<int32_t>(x + 1.0f) - 1;
}

// The clamp keeps the cast within int32_t; the fraction is cut off, so 1234.9 becomes level 1234.
int32_t runs_depth_level(float z) { return static_cast<int32_t>(std::clamp(z, -1.0e6f, 1.0e6f)); }

// The kind sets which coordinate advances pixel by pixel and how the other one is found.
enum class run_kind { single, vertical, horizontal, column_stepped, row_stepped };
// Pending means that the run has a provisional end but may still be continued.
enum class run_state { idle, open, pending };

// Reads mask and depth by pixel, row after row without padding. Pixels outside the stored data
// count as uncovered, or as having depth 32767.
struct raster_probe {
  const display_raster& r;
  bool mask(int32_t x, int32_t y) const {
    const int64_t n = int64_t{y} * r.width + x;
    const auto word = static_cast<std::size_t>(n / 32);
    if (n < 0 || word >= r.mask.size()) return false;
    // The first pixel of a word is its highest bit. With width 100, pixel (5, 2) is n = 205, which
    // is word 6, bit 31 - 13 = 18.
    return ((r.mask[word] >> (31 - n % 32)) & 1u) != 0;
  }
  int32_t depth(int32_t x, int32_t y) const {
    const int64_t n = int64_t{y} * r.width + x;
    if (n < 0 || static_cast<std::size_t>(n) >= r.depth.size()) return 32767;
    return r.depth[static_cast<std::size_t>(n)];
  }
};

}  // namespace

// Returns 1 as soon as the sink refuses a record, keeping those already stored, and 0 otherwise,
// even when nothing was visible.
int32_t store_visible_segment_runs(const display_raster& raster, run_endpoint a, run_endpoint b,
                                   run_record_sink& sink, int32_t colour) {
  constexpr float eps = 3.16e-18f;
  const int32_t w = raster.width, h = raster.height;
  const float dx = b.px - a.px, dy = b.py - a.py;
  run_kind kind = run_kind::row_stepped;
  // Tested first, so a segment of zero length does not reach the division by sb - sa.
  if (runs_integer_pixel(a.px) == runs_integer_pixel(b.px) && runs_integer_pixel(a.py) == runs_integer_pixel(b.py)) {
    kind = run_kind::single;
  } else if (std::fabs(dx) <= eps * std::fabs(dy)) {
    kind = run_kind::vertical;
  } else if (std::fabs(dy) <= eps * std::fabs(dx)) {
    kind = run_kind::horizontal;
  } else if (std::fabs(dx) >= std::fabs(dy)) {
    kind = run_kind::column_stepped;
  }
  const bool by_rows = kind == run_kind::vertical || kind == run_kind::row_stepped;
  // Stepping runs upwards, so a becomes the end with the smaller coordinate. dx and dy keep their
  // old signs, which does no harm because only their ratio is used.
  if (by_rows ? b.py < a.py : b.px < a.px) std::swap(a, b);
  const int32_t xa = runs_integer_pixel(a.px), xb = runs_integer_pixel(b.px);
  const int32_t ya = runs_integer_pixel(a.py), yb = runs_integer_pixel(b.py);
  // Drops segments that lie wholly beyond one side of the two-pixel margin.
  if (std::min(xa, xb) > w - 2 || std::max(xa, xb) < 2 || std::min(ya, yb) > h - 2 || std::max(ya, yb) < 2) return 0;

  const raster_probe probe{raster};
  const auto record = [&](float u1, float v1, float u2, float v2) {
    // A record is five floats. The test refuses the one that would reach the capacity: with 10,
    // nine records fit.
    if (static_cast<int64_t>(sink.records.size() / 5) + 1 >= sink.capacity) return 1;
    const viewport& f = sink.frame;
    sink.records.insert(sink.records.end(), {u1 * f.width + f.x0, v1 * f.height + f.y0, u2 * f.width + f.x0,
                                             v2 * f.height + f.y0, static_cast<float>(colour)});
    return 0;
  };
  if (kind == run_kind::single) {
    const int32_t d = runs_depth_level((a.z + b.z) / 2.0f);
    if (probe.mask(xa, ya) && probe.depth(xa, ya) <= d) return record(a.u, a.v, b.u, b.v);
    return 0;
  }

  const float sa = by_rows ? a.py : a.px, sb = by_rows ? b.py : b.px;
  const int32_t first = by_rows ? ya : xa, last = by_rows ? yb : xb;
  // The change of t per pixel; t is 1 at a and 0 at b, so adding to t moves back towards a.
  const float inc = 1.0f / (sb - sa);
  float slope = 0, intercept = 0;
  if (kind == run_kind::column_stepped) {
    slope = dy / dx;
    intercept = a.py - slope * a.px;
  } else if (kind == run_kind::row_stepped) {
    slope = dx / dy;
    intercept = a.px - slope * a.py;
  }
  // If the margin cuts the range, `first` or `last` is not visited, and the special cases for the
  // exact ends do not apply.
  const int32_t from = std::max(2, first), to = std::min(by_rows ? h - 2 : w - 2, last);
  const auto point = [&](float t, float& u, float& v) {
    u = t * a.u + (1.0f - t) * b.u;
    v = t * a.v + (1.0f - t) * b.v;
  };
  run_state state = run_state::idle;
  float su = 0, sv = 0, eu = 0, ev = 0;
  for (int32_t c = from; c <= to; ++c) {
    const float t = (sb - static_cast<float>(c)) * inc;
    int32_t x = 0, y = 0;
    switch (kind) {
      case run_kind::vertical: x = xa, y = c; break;
      case run_kind::horizontal: x = c, y = ya; break;
      case run_kind::column_stepped:
        x = c;
        // The end pixels use the known values because t and the line are taken at whole
        // coordinates. From 10.5 to 20.5, pixel 10 gives t = 1.05, which lies beyond a.
        y = c == first ? ya : c == last ? yb : runs_integer_pixel(slope * static_cast<float>(c) + intercept);
        break;
      default:
        y = c;
        x = c == first ? xa : c == last ? xb : runs_integer_pixel(slope * static_cast<float>(c) + intercept);
        break;
    }
    const int32_t d = runs_depth_level(c == first ? a.z : c == last ? b.z : t * a.z + (1.0f - t) * b.z);
    const bool inside = x >= 2 && x <= w - 2 && y >= 2 && y <= h - 2;
    const bool covered = inside && probe.mask(x, y);
    // A larger level is nearer, and equal depth counts as visible, so a line lying on a surface is
    // not hidden by it.
    const bool visible = covered && probe.depth(x, y) <= d;
    switch (state) {
      case run_state::idle:
        if (!visible) break;
        if (c == first) {
          su = a.u, sv = a.v, state = run_state::open;
        } else if (c < last) {
          // The run starts a third of a pixel before c. A run that would first open on the last
          // pixel is not started.
          point(t + 0.33f * inc, su, sv);
          state = run_state::open;
        }
        break;
      case run_state::open:
        if (visible) break;
        // The end is saved now, a third of a pixel before the first pixel that is not visible, in
        // case the line does not reappear.
        point(t + 0.33f * inc, eu, ev);
        if (covered) {
          state = run_state::pending;
        } else {
          state = run_state::idle;
          // A run that covers just the segment's first pixel is dropped.
          if (c > first + 1 && record(su, sv, eu, ev) != 0) return 1;
        }
        break;
      case run_state::pending:
        if (visible) {
          // The hidden stretch is bridged: visible 10 to 14, hidden 15 to 17 and visible from 18
          // gives one run. Were 18 uncovered, the run would end at about 14.67.
          state = run_state::open;
        } else if (!covered) {
          state = run_state::idle;
          if (record(su, sv, eu, ev) != 0) return 1;
        }
        break;
    }
    if (c != to) continue;
    // The loop has no later pixel to close the run, so it is stored here: at b exactly if the
    // segment ends here, or a third of a pixel past c if the margin cut it.
    if (state == run_state::open) {
      if (c == last) {
        eu = b.u, ev = b.v;
      } else {
        point(t - 0.33f * inc, eu, ev);
      }
      if (record(su, sv, eu, ev) != 0) return 1;
    } else if (state == run_state::pending) {
      // The line ended while hidden, so the saved end stands and the hidden tail is left out.
      if (record(su, sv, eu, ev) != 0) return 1;
    }
  }
  return 0;
}

}  // namespace hf::graphics
