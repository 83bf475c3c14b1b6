// Nearest-node pick of the physical window: the node nearest the line of
// sight through the cursor that the picture shows is marked with a cross
// and a label, shown in the readout and kept as the last pick; in the merge
// phase its merged number goes into state word 25.
#pragma once

#include <cstdint>

#include "ui/picking/pick_geometry.h"

namespace hf::ui {

struct pick_context;

// (px, py) the cursor in pixels of the window of `kind` (9, the physical
// window), (fx, fy) window units per pixel. h: on entry the ray's
// half-depth (0.9); on return the squared distance of the picked node from
// the ray, undefined_pick_distance when none was found. Returns the merged
// node number (merge phase), the node number of the current part or the
// global number of an earlier part's node (part phase); 0 when nothing was
// picked (no window, degenerate ray, no node, or the node behind the eye).
int32_t pick_nearest_node(pick_context& pc, int32_t px, int32_t py, float fx, float fy, float& h, int32_t kind);

// The merge-phase search: every node-table entry whose pick bit (or the bit
// of its merged group's first entry) is set, then the corners of the
// picture faces; best is lowered, point gets the node found. Returns the
// merged node number, 0 when none was strictly nearer than best.
int32_t search_merged_nodes(pick_context& pc, const pick_ray& ray, float& best, model_point& point);

}  // namespace hf::ui
