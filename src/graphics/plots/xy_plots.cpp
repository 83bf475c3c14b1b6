// The x-y plots of the curve window: load curves, 2D curves with their
// number labels, and nodal densities with the nodes they place.
#include "graphics/plots/xy_plots.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graphics/plots/plot_frame.h"
#include "graphics/plots/plot_geometry.h"
#include "graphics/raster/view_label_cells.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/utilities/polyline_geometry.h"

namespace hf::graphics {
namespace {

// Record lengths in words: record_word steps through each header array by its own length, so a
// wrong value here shifts the fields of all records after the first.
constexpr int32_t load_curve_header_words = 2;
constexpr int32_t curve2d_header_words = 5;
constexpr int32_t distribution_header_words = 5;
constexpr int32_t distribution_point_kind = 2;
// More node ticks than this would only overlap on the page; the plot draws
// at most this many.
constexpr int32_t max_plotted_distribution_nodes = 100000;

// count (x, y) pairs from element first (from 1) of array words; empty when
// the array does not hold them all.
std::vector<float> point_pairs(std::span<const int32_t> words, int64_t first, int64_t count) {
  std::vector<float> points;
  // The sums are made in 64 bits, so counts and offsets taken from 32-bit words cannot wrap past
  // the check. For first 5 and count 3, the elements at indexes 4 to 9 are read and the array
  // needs 10 words.
  if (count <= 0 || first < 1 || first - 1 + 2 * count > static_cast<int64_t>(words.size())) return points;
  points.reserve(static_cast<std::size_t>(2 * count));
  for (int64_t e = first - 1; e < first - 1 + 2 * count; ++e) {
    // The integer words hold the bit patterns of floats; converting their values instead would
    // give wrong coordinates.
    points.push_back(std::bit_cast<float>(words[static_cast<std::size_t>(e)]));
  }
  return points;
}

// Word w (from 1) of record n (from 1) of words records a record; 0 outside.
int32_t record_word(std::span<const int32_t> records, int32_t words, int32_t n, int32_t w) {
  if (n < 1) return 0;
  // Record 3 of 5-word records, word 2, is at index 5 x 2 + 1 = 11.
  const int64_t e = int64_t{words} * (n - 1) + (w - 1);
  return e < static_cast<int64_t>(records.size()) ? records[static_cast<std::size_t>(e)] : 0;
}

// Word 1 of the record is the first element of the points and word 2 their number. An absent
// record reads as zeros, which point_pairs turns into an empty result, so callers need only test
// for empty.
std::vector<float> curve_2d_points(const run::work_space& ws, int32_t n) {
  const std::span<const int32_t> records = ws.array(run::ws_slot::curve2d_records);
  return point_pairs(ws.array(run::ws_slot::curve2d_data), record_word(records, curve2d_header_words, n, 1),
                     record_word(records, curve2d_header_words, n, 2));
}

void widen_over(plot_ranges& r, const std::vector<float>& points) {
  for (std::size_t k = 0; k + 1 < points.size(); k += 2) r.widen(points[k], points[k + 1]);
}

// The margin is taken from the range before either end moves, so both sides get the same: 0 to 10
// with fraction 0.02 becomes -0.2 to 10.2. A range of no width stays as it is.
void pad(float& low, float& high, float fraction) {
  const float d = (high - low) * fraction;
  low -= d;
  high += d;
}

bool frame_off(const xy_plot_call& call) { return call.options != nullptr && call.options->plot_frame_off != 0; }

// INT(v x 512 + 1) - 1, held inside the 32-bit range.
int32_t label_cell(float v) {
  // Truncation goes toward zero, so the 1 added first and taken off after makes small negative
  // values cell -1 instead of 0: -0.001 gives 0.488, then 0, then -1, while 0.5 gives cell 256.
  // Anything further below is held at -1.
  const double c = std::trunc(static_cast<double>(v) * label_grid_cells + 1.0) - 1.0;
  return static_cast<int32_t>(std::clamp(c, -1.0, static_cast<double>(std::numeric_limits<int32_t>::max())));
}

// The number of curve n at the middle of its length, else at the first of
// its points (alternately before and after the middle one) whose cells are
// free; none when every place is taken.
void label_curve(xy_plot_call& call, const plot_ranges& r, int32_t n, const std::vector<float>& points) {
  graphics_state& g = call.pc.g;
  const std::string text = run::integer_to_text(n);
  const float w = g.text.char_width * static_cast<float>(label_grid_cells);
  // The height is cut to whole cells and one is added, so that a label of small characters still
  // takes a row.
  const int32_t h = static_cast<int32_t>(g.text.char_height * static_cast<float>(label_grid_cells)) + 1;
  const auto chars = static_cast<int32_t>(text.size());
  const auto try_place = [&](float x, float y) {
    const float px = r.map_x(x), py = r.map_y(y);
    // The cells are asked for before anything is drawn; a result other than 0 leaves the text
    // undrawn and the caller tries the next place.
    if (reserve_label_cells_tight(label_cell(px), label_cell(py), call.state.labels, w, h, chars) != 0) return false;
    draw_text_at(g, px, py, text, 0);
    return true;
  };
  // Needs at least one point; plot_2d_curves passes over empty curves before it calls this.
  float x = points[0], y = points[1];
  point_at_arc_length(x, y, 0.5f * run::polyline_length_2d(points), points);
  if (try_place(x, y)) return;
  const auto count = static_cast<int32_t>(points.size() / 2);
  // The middle point, counted from 1. With 5 points m is 3 and the places tried are 3, 3, 2, 4, 1,
  // 5: the first step names the middle twice, which costs a second try but changes nothing.
  const int32_t m = (count - 1) / 2 + 1;
  for (int32_t j = 0; j < m; ++j) {
    for (const int32_t k : {m - j, m + j}) {
      if (k < 1 || k > count) continue;
      const auto e = static_cast<std::size_t>(2 * (k - 1));
      if (try_place(points[e], points[e + 1])) return;
    }
  }
}

enum class missing_curve { warn, pass_over };

// The plot of the numbered 2D curves, the ranges already given (mode 1) or
// to be fitted to the curves (mode 0).
void plot_2d_curves(xy_plot_call& call, std::span<const int32_t> numbers, plot_ranges r, int32_t mode,
                    missing_curve missing) {
  graphics_state& g = call.pc.g;
  // Runs parallel to numbers: an entry that is skipped or undefined stays empty, and the drawing
  // loop below passes over it by that.
  std::vector<std::vector<float>> curves(numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i] <= 0) continue;
    curves[i] = curve_2d_points(call.ws, numbers[i]);
    if (curves[i].empty() && missing == missing_curve::warn) {
      run::write_message(call.pc.io, " warning - 2D curve number " + run::format_integer(numbers[i], 3) +
                                         " is not defined");
    }
    // All curves are read before the frame is drawn, since each one can widen the ranges that the
    // frame and the mapping of every curve use.
    if (mode == plot_mode_squared) widen_over(r, curves[i]);
  }
  plot_frame_call frame{g, r, frame_off(call)};
  draw_plot_frame(frame, mode, "Hexforge 2D curves  ", "x", "z");
  set_pen_colour(g, 1);
  // The numbers only have to keep clear of each other within this picture. Curves listed earlier
  // get the first choice of places.
  call.state.labels.clear();
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (curves[i].empty()) continue;
    draw_xy_polyline(g, r, curves[i]);
    label_curve(call, r, numbers[i], curves[i]);
  }
  end_picture(call.pc);
}

// The window of the options, when one is fixed.
bool fixed_window(const xy_plot_call& call, plot_ranges& r) {
  // Only the value 1 fixes the window. On false r is untouched, which lets the callers go on with
  // the ranges they had; the z limits of the options become the y limits of the plot.
  if (call.options == nullptr || call.options->fixed_window != 1) return false;
  r.x_min = call.options->x_min;
  r.x_max = call.options->x_max;
  r.y_min = call.options->z_min;
  r.y_max = call.options->z_max;
  return true;
}

}  // namespace

void plot_load_curve(xy_plot_call& call, int32_t curve_number, int32_t load_curve_count) {
  graphics_state& g = call.pc.g;
  const std::string number = run::format_integer(curve_number, 8);
  if (curve_number < 1) {
    run::write_message(call.pc.io, " error - load curve number " + number + " out of range");
    end_picture(call.pc);
    return;
  }
  const std::span<const int32_t> headers = call.ws.array(run::ws_slot::load_curves);
  // A number above load_curve_count is treated like a curve without points and gets the same
  // message. The header order is the reverse of the 2D curves: word 1 is the number of points and
  // word 2 the first element.
  const std::vector<float> points =
      curve_number > load_curve_count
          ? std::vector<float>{}
          : point_pairs(call.ws.array(run::ws_slot::load_curve_points),
                        record_word(headers, load_curve_header_words, curve_number, 2),
                        record_word(headers, load_curve_header_words, curve_number, 1));
  if (points.empty()) {
    run::write_message(call.pc.io, " error - load curve number " + number + " is not defined");
    end_picture(call.pc);
    return;
  }
  plot_ranges r;
  widen_over(r, points);
  pad(r.x_min, r.x_max, 0.02f);
  pad(r.y_min, r.y_max, 0.02f);
  plot_frame_call frame{g, r, frame_off(call)};
  // The title is held to 20 characters, the length of the 2D curve title: 19 of text and one
  // blank.
  draw_plot_frame(frame, plot_mode_as_given, std::string_view("Hexforge LOAD CURVE     ").substr(0, 20), "Time",
                  "Load");
  draw_xy_polyline(g, r, points);
  end_picture(call.pc);
}

void plot_2d_curve_range(xy_plot_call& call, float x_centre, float z_centre, float half_size, int32_t first,
                         int32_t last) {
  plot_ranges r;
  int32_t mode = plot_mode_fixed;
  // A half size other than 0 wins over the fixed window of the options. Centre (1, 2) with half
  // size 0.5 gives x 0.5 to 1.5 and y 1.5 to 2.5.
  if (half_size != 0.0f) {
    r.x_min = x_centre - half_size;
    r.x_max = x_centre + half_size;
    r.y_min = z_centre - half_size;
    r.y_max = z_centre + half_size;
  } else if (!fixed_window(call, r)) {
    mode = plot_mode_squared;
  }
  // No more numbers than the curve records hold.
  const int64_t held = static_cast<int64_t>(call.ws.array(run::ws_slot::curve2d_records).size()) / curve2d_header_words;
  first = std::max(first, 1);
  // The smaller value is found in 64 bits and never exceeds last, so the cast back loses nothing.
  // If last ends up below first the list is empty, and the frame is drawn without curves.
  last = static_cast<int32_t>(std::min<int64_t>(last, held));
  std::vector<int32_t> numbers;
  for (int32_t n = first; n <= last; ++n) numbers.push_back(n);
  // Gaps in a range are passed over silently, while plot_2d_curve_list warns of each undefined
  // curve that was asked for by number.
  plot_2d_curves(call, numbers, r, mode, missing_curve::pass_over);
}

void plot_2d_curve_list(xy_plot_call& call, std::span<const int32_t> curves) {
  plot_ranges r;
  const int32_t mode = fixed_window(call, r) ? plot_mode_fixed : plot_mode_squared;
  plot_2d_curves(call, curves, r, mode, missing_curve::warn);
}

void plot_node_distribution(xy_plot_call& call, int32_t definition, int32_t node_count, int32_t definition_count) {
  xy_plot_state& st = call.state;
  // The pair is replaced only as a whole: a 0 in either argument keeps both old values. Before the
  // first pair is given the stored number is 0, which finds no definition below.
  if (definition != 0 && node_count != 0) {
    st.distribution_number = definition;
    st.distribution_nodes = node_count;
  }
  const int32_t n = st.distribution_number;
  const std::span<const int32_t> headers = call.ws.array(run::ws_slot::distribution_functions);
  std::vector<float> points;
  if (n >= 1 && n <= definition_count && record_word(headers, distribution_header_words, n, 1) == distribution_point_kind) {
    // Word 2 counts the elements before the first point, so offset 10 means first element 11. The
    // 1 is added in 64 bits to avoid overflow.
    const int32_t offset = record_word(headers, distribution_header_words, n, 2);
    points = point_pairs(call.ws.array(run::ws_slot::distribution_function_points), int64_t{offset} + 1,
                         record_word(headers, distribution_header_words, n, 3));
  }
  if (points.empty()) {
    end_picture(call.pc);
    return;
  }
  graphics_state& g = call.pc.g;
  plot_ranges r;
  float largest = -huge_real;
  for (std::size_t k = 0; k + 1 < points.size(); k += 2) {
    r.widen(points[k], points[k + 1]);
    largest = std::max(largest, points[k + 1]);
  }
  pad(r.x_min, r.x_max, 0.02f);
  // These limits replace the y range widened above. With a largest density of 2 they are -0.04 and
  // 3.04, so the curve reaches 1.02 / 1.54, about two thirds, of the range and leaves the band
  // above it to the node ticks.
  r.y_min = -0.02f * largest;
  r.y_max = 1.52f * largest;
  plot_frame_call frame{g, r, frame_off(call)};
  draw_plot_frame(frame, plot_mode_distribution, "Hexforge Nodal Distribution Function",
                  "Hexforge Nodal Density Function", "");
  set_pen_colour(g, 1);
  draw_xy_polyline(g, r, points);
  int32_t nodes = st.distribution_nodes;
  // Only the local count is cut; the state keeps the number given, so a later plot from the stored
  // pair warns again. The placed nodes still spread over the whole density.
  if (nodes > max_plotted_distribution_nodes) {
    run::write_message(call.pc.io, " warning - too many nodes to show; the plot places " +
                                       std::to_string(max_plotted_distribution_nodes));
    nodes = max_plotted_distribution_nodes;
  }
  // Each node is an upright tick from 80 to 90 percent of the plot extent.
  const float low = plot_y_low + plot_extent * 0.8f, high = plot_y_low + plot_extent * 0.9f;
  // Without a positive area or a node count of at least 1 the list is empty, and the curve stands
  // without ticks.
  for (const float s : distribution_node_positions(points, nodes)) {
    const float x = r.map_x(s);
    draw_clipped_segment(g, x, low, x, high);
  }
  end_picture(call.pc);
}

}  // namespace hf::graphics
