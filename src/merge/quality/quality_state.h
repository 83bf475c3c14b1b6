// What the merge-phase quality commands keep for the run: the histogram and
// graph state that the measures of both phases fill, and the range last given
// to elm.
#pragma once

#include "part/quality/measure_histogram.h"

namespace hf::merge {

// The graph state is the part phase's when the run driver hands it over
// (shared_graph), so that elm in either phase selects by the last measure of
// either; otherwise the merge phase keeps its own.
struct merge_quality_state {
  part::measure_graph_state own_graph;
  part::measure_graph_state* shared_graph = nullptr;
  float selection_min = 0.0f;
  float selection_max = 0.0f;

  part::measure_graph_state& graph() { return shared_graph != nullptr ? *shared_graph : own_graph; }
};

}  // namespace hf::merge
