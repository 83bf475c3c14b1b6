// Range widening, binning and the report lines of the measure commands, and
// the recording of the last measure graph.
#include "part/quality/measure_histogram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::part {
namespace {

// Turns the values of a measure command into a graph and report text. The value range is widened
// first, each value is then binned in that widened range, and the counts must be complete before
// record_measure_graph takes their maximum and makes the code current. Drawing comes last; the
// text functions do not touch the graph state.
std::string format_e13_6(float value) {
  std::array<char, 40> text{};
  std::snprintf(text.data(), text.size(), "%13.6E", static_cast<double>(value));
  return text.data();
}

}  // namespace

measure_range widened_graph_range(measure_code code, measure_range r) {
  const float w = r.high - r.low;
  switch (code) {
    case measure_code::jacobian:
      // Equal values still need a graph of some width: 1 to 1 opens to 0.975 to 1.025 here, and
      // the margin at the end makes it 0.97375 to 1.02625.
      if (w < 0.02f) {
        r.low -= (0.05f - w) * 0.5f;
        r.high += (0.05f - w) * 0.5f;
      }
      break;
    case measure_code::orthogon:
      if (w < 5.0f) {
        r.low -= (5.0f - w) * 0.5f;
        r.high += (5.0f - w) * 0.5f;
      }
      break;
    default: {
      const float step = code == measure_code::smallest ? 0.05f : 0.1f;
      // Narrowness is judged against the size of the ends: 100 to 100 becomes 90 to 110, then 89.5
      // to 110.5 with the margin.
      if ((std::fabs(r.low) + std::fabs(r.high)) * 0.001f >= w) {
        r.low -= step * std::max({1.0f, std::fabs(r.low), std::fabs(r.high)});
        r.high += step * std::max({1.0f, std::fabs(r.low), std::fabs(r.high)});
      }
      break;
    }
  }
  const float e = (r.high - r.low) * 0.025f;
  r.low -= e;
  r.high += e;
  return r;
}

int histogram_bin(float v, const measure_range& r) {
  if (v != v) return 0;
  const float width = r.high - r.low;
  // The low end falls at 1 and the high end at 301; in 0 to 3 the value 1.5 gives 1.5 * 300 / 3 +
  // 1 = 151. Without width every number goes to bin 1.
  const float position = width > 0.0f ? (v - r.low) * 300.0f / width + 1.0f : 1.0f;
  // The negated test also catches a NaN position, and both end tests must precede the cast, which
  // is undefined for a value that int cannot hold.
  if (!(position >= 1.0f)) return 1;
  if (position >= static_cast<float>(histogram_bins)) return histogram_bins;
  return static_cast<int>(position);
}

void record_measure_graph(measure_graph_state& state, measure_code code, const measure_range& x_range) {
  // Counts are never negative: the count axis starts at 0 and only its top
  // gets the margin.
  float cmax = 0.0f;
  // The code must be 1 to 14, since column would start before the array for none.
  for (const float c : state.column(code)) cmax = std::max(cmax, c);
  const float cmin = 0.0f;
  // A greatest count of 40 gives a top of 41; with no counts the top is 0.025, so the axis keeps
  // some height.
  cmax += 0.025f * (cmax > 0.0f ? cmax : 1.0f);
  const auto c = static_cast<std::size_t>(code);
  state.current = code;
  state.present[c] = 1;
  state.ranges[c] = {x_range.low, cmin, x_range.high, cmax};
}

void draw_measure_graph(run::command_io& io, const measure_graph_state& state, int32_t viewport) {
  if (!state.hooks.draw_graph || state.hooks.draw_graph(state, viewport)) return;
  run::write_message(io, viewport == part_graph_viewport ? " error - cannot open 2D window for graphics"
                                                         : " error - cannot open physical window for graphics");
}

std::string measure_range_line(const measure_range& r) {
  return " measure ranges from " + format_e13_6(r.low) + " to " + format_e13_6(r.high);
}

std::string bad_element_warning(measure_code code, int64_t bad) {
  if (bad <= 0) return {};
  switch (code) {
    case measure_code::volume:
    case measure_code::avolume:
      return " warning -" + run::format_integer(bad, 8) + " elements have some negative volume";
    case measure_code::jacobian:
      return " warning -" + run::format_integer(bad, 8) + " elements have a negative Jacobian";
    case measure_code::pointvol:
      return " warning - there are " + run::format_integer(bad, 8) + " elements with non-positive volumes";
    default:
      return {};
  }
}

}  // namespace hf::part
