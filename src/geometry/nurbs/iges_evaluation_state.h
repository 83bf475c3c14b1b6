// The run's state of the IGES evaluation (the selections, the NURBS sizes
// seen and the grid capacities) and the building of an evaluation context
// over the IGES tables in the work space.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "geometry/nurbs/iges_entity_access.h"
#include "geometry/surfaces/adaptive_bspline_grid.h"
#include "run/command_io.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {

// The 50 largest evaluation sizes of the NURBS surfaces evaluated so far.
struct nurbs_evaluation_sizes {
  int32_t evaluated = 0;
  std::array<int64_t, 50> largest{};
  // Enters one size; returns the words the evaluation cache is to hold (the
  // sum of the k largest, k = max(min(N, 5), 1.5 sqrt(N)), at most 50).
  int64_t enter(int64_t size);
};

// Enters the evaluation size of a NURBS surface of nu x nv control points
// and lengthens the evaluation cache, never shortening it, to what the sizes
// entered so far call for; false when the work space cannot hold that.
[[nodiscard]] bool enter_nurbs_evaluation(run::work_space& ws, nurbs_evaluation_sizes& sizes, int32_t nu, int32_t nv);

struct iges_evaluation_state {
  iges_selection_state selection;
  nurbs_evaluation_sizes sizes;
  bspline_grid_limits nurbs_limits;  // 80000 points, 1000 lines; only grow
  int32_t curve_scan_position = -1;
  // The binary IGES cache, filled at start-up; kept over runs.
  iges_cache_access cache;
  void reset_for_run() {
    iges_cache_access kept = std::move(cache);
    *this = iges_evaluation_state{};
    cache = std::move(kept);
  }
};

// The entity counts of the tables: the lengths of the four lists.
struct iges_entity_counts {
  int32_t nurbs = 0, surfaces = 0, planes = 0, curves = 0;
};
iges_entity_counts count_iges_entities(const run::work_space& ws);

// A context over the tables of the work space: valid until the next growth
// of the work space. A missing object is written and reported as an input
// error on io.
iges_evaluation_context make_iges_context(run::work_space& ws, run::command_io& io, iges_evaluation_state& state,
                                          int32_t matrix_option);

}  // namespace hf::geometry
