// The display pictures of loads and local constraints: pressure segments
// of one load curve, nodal forces, displacements, velocities and
// accelerations of one load curve, and the local axes of nodes
// constrained in one direction.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/display/display_item_call.h"
#include "graphics/graphics_state.h"

namespace hf::graphics {

// Kind of the nodal records, caption and caption length of a nodal-load
// picture code (6, 7, 15, 27); kind -1 for any other code.
struct nodal_load_row {
  int32_t code;
  int32_t kind;
  std::string_view caption;
  int32_t caption_length;
};
nodal_load_row nodal_load_row_of(int32_t code);

// Caption of the local-constraint picture of direction 1 to 6; empty for
// another direction.
std::string_view local_constraint_caption(int32_t direction);

// Depth tolerance of a pressure segment from its raster corners: 25, or
// more for a segment whose corners differ in depth over a short span.
int32_t pressure_depth_tolerance(const std::array<float, 4>& column, const std::array<float, 4>& row,
                                 const std::array<float, 4>& raster_depth);

// For each merged number m (entry m - 1) whether any node of that number
// has its display bit set: one pass over the nodes.
std::vector<uint8_t> shown_merged_numbers(std::span<const int32_t> merged_numbers,
                                          std::span<const int32_t> display_bits, int32_t merged_count);

void display_pressure_loads(graphics_state& g, const display_item_call& call);
void display_nodal_loads(graphics_state& g, const display_item_call& call);
void display_local_constraints(graphics_state& g, const display_item_call& call);

}  // namespace hf::graphics
