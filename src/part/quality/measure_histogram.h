// The measure histogram and the state of the last measure graph: 301 bins of
// counts for each measure code, the current code, and each code's graph
// ranges. Both phases' measure commands fill them through the range and bin
// rules below; the selections read the current code.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "part/quality/element_measures.h"
#include "run/command_io.h"

namespace hf::part {

inline constexpr int histogram_bins = 301;

struct measure_graph_state;

// Viewports of the measure graph: the graphics window of the merge phase and
// the 2D window of the part phase.
inline constexpr int32_t merge_graph_viewport = 1;
inline constexpr int32_t part_graph_viewport = 4;

// The drawing of the graph in the graphics layer (app/ fills it): opens a
// picture in the viewport, draws the histogram of the current code and ends
// the picture. False when the viewport's window cannot be given. Unset:
// nothing is drawn, and the counts and graph state are kept all the same.
struct measure_graph_hooks {
  std::function<bool(const measure_graph_state& state, int32_t viewport)> draw_graph;
};

struct measure_graph_state {
  measure_graph_hooks hooks;
  // Bin b (1..301) of code c (1..14) at (c - 1) * 301 + b - 1.
  std::array<float, measure_code_count * histogram_bins> bins{};
  measure_code current = measure_code::none;
  std::array<int32_t, measure_code_count + 1> present{};  // by code, 1 once made
  // By code: x minimum, y minimum, x maximum, y maximum.
  std::array<std::array<float, 4>, measure_code_count + 1> ranges{};

  std::span<float, histogram_bins> column(measure_code c) {
    return std::span<float, histogram_bins>(bins.data() + (static_cast<int>(c) - 1) * histogram_bins,
                                            histogram_bins);
  }
  void clear_bins() { bins.fill(0.0f); }
};

// The running range of the values of one measure command. A NaN value
// enters neither the range nor the bins. The first value sets both ends, so
// that values beyond huge_value (the volumes of elements of more than about
// 1.5e6) give their own range; the empty range keeps its start.
struct measure_range {
  float low = huge_value;
  float high = -huge_value;
  bool has_values = false;
  void take(float v) {
    if (v != v) return;
    if (!has_values) {
      low = high = v;
      has_values = true;
      return;
    }
    if (v < low) low = v;
    if (v > high) high = v;
  }
  bool is_empty() const { return high < low; }
};

// Widens [low, high] for the graph by the code's narrow-range rule, then by
// the 2.5 per cent margin.
measure_range widened_graph_range(measure_code code, measure_range r);

// The bin (1..301) of v in the graph range r; 0 for a NaN value. Values
// outside the range are kept in the end bins.
int histogram_bin(float v, const measure_range& r);

// Records the graph of code: the count range from 0 to the greatest count of
// its bins with a 2.5 per cent margin above, the ranges and flag, and makes
// the code current.
void record_measure_graph(measure_graph_state& state, measure_code code, const measure_range& x_range);

// Draws the graph of the current code through the hooks; writes the
// viewport's window error when the window cannot be given.
void draw_measure_graph(run::command_io& io, const measure_graph_state& state, int32_t viewport);

// The line " measure ranges from A to B" (13 columns each, 1.000000E+00 style).
std::string measure_range_line(const measure_range& r);
// The warning line of the bad-element count for the code; empty when the
// code has no warning or the count is 0.
std::string bad_element_warning(measure_code code, int64_t bad);

}  // namespace hf::part
