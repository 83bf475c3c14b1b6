// The node set pictures ("nodeset", "onset"): the seen nodes of a named set
// marked with crosses and merged numbers, or the set drawn as a chain with
// position and merged number at each seen node.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/attributes/display_overlay.h"
#include "graphics/display/display_item_call.h"

namespace hf::graphics {

// nodes: the set's nodes in set order (empty for a name no set has);
// node_map entry n - 1 the merged number of node n; u, v, w entry m - 1
// the projected merged node m; part_records 31 words a part.
struct node_set_input {
  bool caption = true;
  std::string_view name;  // 8 characters
  std::vector<int32_t> nodes;
  std::span<const int32_t> node_map;
  std::span<const float> u, v, w;
  std::span<const int32_t> part_records;
  int32_t part_count = 0;
  float token_scale = 1;
  overlay_raster raster;
};

void draw_node_set(graphics_state& g, const stretch_pen& pen, const node_set_input& in);
void draw_ordered_node_set(graphics_state& g, const stretch_pen& pen, const node_set_input& in);

// The depth tolerance of a chain segment: 20, or int(e / s) + 5 when that
// is larger, s the pixel span and e the raster depth difference.
float chain_segment_tolerance(float dcol, float drow, float ddepth);

void display_node_set(graphics_state& g, const display_item_call& call);
void display_ordered_node_set(graphics_state& g, const display_item_call& call);

}  // namespace hf::graphics
