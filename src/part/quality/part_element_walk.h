// The walk of the current part's elements behind the part-phase measure and
// selection: the sub-regions of the measured regions (region list 14), their
// bricks and face quadrilaterals in a fixed order, each handed over with its
// values of one measure code.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "part/part_loop/part_loop.h"
#include "part/quality/element_measures.h"

namespace hf::part {

enum class part_item_kind { brick, face };

// One element and its values. nodes: part node numbers (i + ((k-1) nj +
// (j-1)) ni) of its corners; segment: the first corner and the node one
// index further along the change direction. stop_when_selected: the values
// after the first that selects the item are not offered (change measures).
struct part_item {
  part_item_kind kind = part_item_kind::brick;
  std::array<int32_t, 8> nodes{};
  std::array<int32_t, 2> segment{};
  element_values values;
};

enum class part_change_values { successor_only, selection_order };

// Visits the items of the code; false when the node arrays do not hold the
// part (nothing is visited).
bool walk_part_items(part_loop_context& ctx, measure_code code, part_change_values change,
                     const std::function<void(const part_item&)>& visit);

}  // namespace hf::part
