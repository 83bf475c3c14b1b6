// What the merge-phase quality commands keep for the run: the histogram and
// graph state that the measures of both phases fill, and the range last given
// to elm.
#pragma once

#include "part/quality/measure_histogram.h"

namespace hf::merge {

struct merge_quality_state {
  part::measure_graph_state graph;
  float selection_min = 0.0f;
  float selection_max = 0.0f;
};

}  // namespace hf::merge
