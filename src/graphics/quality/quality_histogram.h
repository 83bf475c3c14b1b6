// The measure histogram as an x-y graph: the frame with the measure's title
// and labels, and the polyline of 300 segments through the 301 bins of the
// current measure, scaled into the fixed plot box of the x-y graphs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/picture/picture_frame.h"
#include "part/quality/measure_histogram.h"

namespace hf::graphics {

// The plot box of the x-y graphs in normalised picture coordinates.
inline constexpr float plot_box_left = 0.18f;
inline constexpr float plot_box_right = 0.98f;
inline constexpr float plot_box_bottom = 0.16f;
inline constexpr float plot_box_top = 0.96f;

struct histogram_titles {
  std::string_view title, x_label, y_label;
};
// The title and labels of a measure code; empty texts outside 1..14.
histogram_titles measure_histogram_titles(part::measure_code code);

struct histogram_segment {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// The segments of the current code's histogram in picture coordinates:
// segment b runs from bin b to bin b + 1, the x step accumulated from the
// code's x minimum; both axes take the box width as their scale, so the plot
// area is square. Empty when the current code is not 1..14 or a range of
// its graph is not positive.
std::vector<histogram_segment> measure_histogram_segments(const part::measure_graph_state& state);

// Draws the graph of the current code into the open picture and ends it.
// Nothing when the current code is not 1..14.
void draw_measure_histogram(picture_context& pc, const part::measure_graph_state& state);

// Opens a picture in the viewport (a window when there is one, the next file
// of the PostScript family when one is chosen), draws the graph and ends it.
// False when the window layer cannot give the viewport's window: nothing is
// drawn then.
bool draw_measure_graph(picture_context& pc, const part::measure_graph_state& state, int32_t viewport);

}  // namespace hf::graphics
