// The pen of the part highlight: recorded segments (window pixels) and
// picture segments drawn over the picture on the screen, with a count of
// the polylines drawn, which tells how much an update redrew.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "graphics/graphics_state.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_segments.h"
#include "run/settings/common_settings.h"

namespace hf::graphics {

struct highlight_pen {
  graphics_state& g;
  const run::common_settings& settings;
  int64_t polylines = 0;

  void colour(int32_t index) { set_pen_colour(g, index); }
  // The colour of graphics parameter k (1 to 6).
  void parameter_colour(int32_t k) {
    set_pen_colour(g, settings.get_graphics_parameter(std::clamp(k, 1, graphics_parameter_count)));
  }
  // The graphics parameter of a record: its fifth word rounded.
  static int32_t record_parameter(std::span<const float> record) {
    return static_cast<int32_t>(std::clamp(record[4], 0.0f, 100.0f) + 0.5f);
  }
  // A record (x1, y1, x2, y2 in window pixels) as a two-point polyline.
  void record(std::span<const float> record);
  // A picture segment, clipped to the picture.
  void segment(float u1, float v1, float u2, float v2) {
    draw_clipped_segment(g, u1, v1, u2, v2);
    ++polylines;
  }
  void width(int w);
};

// Record range (first, last) of reduced node entry `node` and direction d
// (1 to 3) in ranges of 6 N words (d 0: node ranges of 2 N words), clamped
// to the records held; first > last when empty.
struct record_range {
  int32_t first = 1, last = 0;
  bool empty() const { return first > last; }
};
record_range stored_range(const std::vector<int32_t>& ranges, int64_t n, int d, int64_t node,
                          const stored_part_picture& store);
// Draws every record of a range in the current pen.
void draw_record_range(highlight_pen& pen, const stored_part_picture& store, record_range r);

}  // namespace hf::graphics
