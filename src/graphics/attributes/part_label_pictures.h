// The part label picture ("parts"): each shown part's number written once,
// at its first front-most node whose label cells are free.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "graphics/attributes/display_overlay.h"
#include "graphics/display/display_item_call.h"
#include "run/run_context.h"

namespace hf::graphics {

// A node's picture x, y and depth; false when the node has none.
using node_point_source = std::function<bool(int32_t node, float& x, float& y, float& depth)>;

// part_records: 31 words a part (first node, last node, ..., word 11 shown);
// parts 1 to part_count are labelled.
struct part_label_input {
  bool caption = true;
  std::span<const int32_t> part_records;
  int32_t part_count = 0;
  node_point_source point_of;
  overlay_raster raster;
};

void draw_part_labels(graphics_state& g, const part_label_input& in);
// The merge phase: nodes placed through their merged numbers.
void display_parts(graphics_state& g, const display_item_call& call);
// The part phase: the parts finished before the current one, nodes
// projected from their coordinates under the current view.
void display_parts_in_part_phase(graphics_state& g, run::run_context& rc, const overlay_raster& raster);

}  // namespace hf::graphics
