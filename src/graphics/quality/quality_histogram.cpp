// Drawing the measure histogram: the graph's frame (plot box, title, axis
// labels and the end values of both ranges) and its polyline.
#include "graphics/quality/quality_histogram.h"

#include <array>
#include <cstdio>
#include <string>

namespace hf::graphics {
namespace {

// Turns the stored bins and ranges of the current measure into a framed x-y graph.
// draw_measure_graph selects the viewport and opens the PostScript family file before
// draw_measure_histogram draws the frame and the polyline and ends the picture. The polyline comes
// from measure_histogram_segments, which only computes and draws nothing. Titles, ranges and bins
// are all looked up by the measure code: the rows here and the blocks of bins start at code 1,
// whereas the ranges are indexed by the code itself.
constexpr std::array<histogram_titles, part::measure_code_count> titles{{
    {"ELEMENT VOLUMES", "Volume", "Elements"},
    {"ELEMENT ABSOLUTE VOLUMES", "Absolute Volume", "Elements"},
    {"ELEMENT JACOBIANS", "Relative Jacobian", "Segments"},
    {"ELEMENT ORTHOGONALITY", "Deviated Angle", "Elements"},
    {"ELEMENT SMALLEST DIMENSION", "Smallest Dimension", "Elements"},
    {"ELEMENT 1-POINT VOLUME", "1-Point Volume", "Elements"},
    {"ELEMENT ASPECT RATIO", "maximum diagonal ratio", "Elements"},
    {"CHANGE IN VOLUME IN I-DIRECTION", "volumes ratio", "Elements"},
    {"CHANGE IN VOLUME IN J-DIRECTION", "volumes ratio", "Elements"},
    {"CHANGE IN VOLUME IN K-DIRECTION", "volumes ratio", "Elements"},
    {"CHANGE IN LENGTH IN I-DIRECTION", "volumes ratio", "Elements"},
    {"CHANGE IN LENGTH IN J-DIRECTION", "volumes ratio", "Elements"},
    {"CHANGE IN LENGTH IN K-DIRECTION", "volumes ratio", "Elements"},
    {"SURFACE WARPAGE", "angle", "quads"},
}};

// Guards the lookups by code - 1: code 0 would otherwise index before the first title and the
// first block of bins.
bool is_drawn_code(part::measure_code c) {
  const int n = static_cast<int>(c);
  return n >= 1 && n <= part::measure_code_count;
}

std::string graph_number(float v) {
  char text[24];
  // Gives 1500 as 1.500E+03, so the end values keep nearly the same width whatever their size.
  std::snprintf(text, sizeof text, "%.3E", static_cast<double>(v));
  return text;
}

// The frame of the graph: the plot box, the title above it, the x label and
// the x range below it, the y label and the y range to its left.
void draw_graph_frame(graphics_state& g, const histogram_titles& t, const std::array<float, 4>& r) {
  draw_viewport_segment(g, plot_box_left, plot_box_bottom, plot_box_right, plot_box_bottom);
  draw_viewport_segment(g, plot_box_right, plot_box_bottom, plot_box_right, plot_box_top);
  draw_viewport_segment(g, plot_box_right, plot_box_top, plot_box_left, plot_box_top);
  draw_viewport_segment(g, plot_box_left, plot_box_top, plot_box_left, plot_box_bottom);
  draw_text_at(g, plot_box_left, plot_box_top + 0.01f, t.title, 0);
  draw_text_at(g, 0.5f * (plot_box_left + plot_box_right), plot_box_bottom - 0.08f, t.x_label, 1);
  // The range array holds x minimum, y minimum, x maximum and y maximum in that order, so 0 and 2
  // belong to the x axis, 1 and 3 to the y axis.
  draw_text_at(g, plot_box_left, plot_box_bottom - 0.04f, graph_number(r[0]), 1);
  draw_text_at(g, plot_box_right - 0.12f, plot_box_bottom - 0.04f, graph_number(r[2]), 1);
  draw_text_at(g, 0.01f, 0.5f * (plot_box_bottom + plot_box_top), t.y_label, 0);
  draw_text_at(g, 0.01f, plot_box_bottom, graph_number(r[1]), 0);
  draw_text_at(g, 0.01f, plot_box_top - 0.02f, graph_number(r[3]), 0);
}

}  // namespace

histogram_titles measure_histogram_titles(part::measure_code code) {
  if (!is_drawn_code(code)) return {};
  return titles[static_cast<std::size_t>(static_cast<int>(code) - 1)];
}

std::vector<histogram_segment> measure_histogram_segments(const part::measure_graph_state& state) {
  std::vector<histogram_segment> out;
  const part::measure_code c = state.current;
  if (!is_drawn_code(c)) return out;
  const std::array<float, 4>& r = state.ranges[static_cast<std::size_t>(c)];
  const float xmin = r[0], ymin = r[1], xmax = r[2], ymax = r[3];
  // Written as a negated test so that a NaN range is refused too, along with the zero width that
  // would divide by zero below. The caller then still draws the frame, without a curve.
  if (!(xmax - xmin > 0.0f) || !(ymax - ymin > 0.0f)) return out;
  const float width = plot_box_right - plot_box_left;
  const float sx = width / (xmax - xmin);
  // The box is 0.80 wide and 0.80 high, so the width also brings ymax to the top edge; changing
  // one side of the box alone would break this.
  const float sy = width / (ymax - ymin);
  // 301 bins span 300 steps: a range of 0 to 600 gives a step of 2, and bin 150 at x = 300 lands
  // at 0.4 + 0.18 = 0.58.
  const float step = (xmax - xmin) / static_cast<float>(part::histogram_bins - 1);
  // The bins of all measures lie one block after another, so code 3 starts at 2 * 301 = 602.
  const float* counts = state.bins.data() + (static_cast<int>(c) - 1) * part::histogram_bins;
  out.reserve(part::histogram_bins - 1);
  float x = xmin;
  for (int b = 0; b + 1 < part::histogram_bins; ++b) {
    const float next = x + step;
    // Counts are not clamped here: one above ymax gives a point above the box.
    out.push_back({(x - xmin) * sx + plot_box_left, (counts[b] - ymin) * sy + plot_box_bottom,
                   (next - xmin) * sx + plot_box_left, (counts[b + 1] - ymin) * sy + plot_box_bottom});
    // Carrying the same value over makes neighbouring segments meet exactly, even though the
    // repeated addition may round.
    x = next;
  }
  return out;
}

void draw_measure_histogram(picture_context& pc, const part::measure_graph_state& state) {
  // Comes before the range lookup below, which would otherwise use an unchecked index.
  if (!is_drawn_code(state.current)) return;
  graphics_state& g = pc.g;
  set_pen_colour(g, 1);
  draw_graph_frame(g, measure_histogram_titles(state.current), state.ranges[static_cast<std::size_t>(state.current)]);
  for (const histogram_segment& s : measure_histogram_segments(state)) draw_clipped_segment(g, s.x1, s.y1, s.x2, s.y2);
  end_picture(pc);
}

bool draw_measure_graph(picture_context& pc, const part::measure_graph_state& state, int32_t viewport) {
  // The viewport must be selected before the file is opened, so a refused viewport does not open a
  // family file.
  if (select_viewport(pc.g, viewport) == 0) return false;
  open_postscript_family_file(pc);
  draw_measure_histogram(pc, state);
  // True says that the viewport was selected, not that a curve was drawn.
  return true;
}

}  // namespace hf::graphics
