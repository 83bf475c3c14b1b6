// The merged-node picture of "labels tol": a marker at every merged node
// where nodes of the chosen parts (or of the whole model) were merged,
// hexagons in the draw picture, octagons with a caption in the display one.
#pragma once

#include <cstdint>

#include "graphics/attributes/number_label_frame.h"

namespace hf::graphics {

struct display_item_call;
struct draw_item_call;

// Part numbers p1, p2 (0 none) come back ordered (p1 0 only when both are;
// with two parts p1 <= p2). Mode 0 draws hexagons without caption, mode 2
// octagons of the merged nodes on the raster (width x height) with the
// caption naming both parts.
void display_merged_nodes(const number_label_frame& f, const attribute_picture_pen& pen, int32_t& p1, int32_t& p2,
                          int32_t mode, int32_t raster_width, int32_t raster_height);

// The display (item 33) and draw pictures: the parts from the label
// picture words, which keep the ordered pair.
void display_merged_nodes(graphics_state& g, const display_item_call& call);
void draw_merged_nodes(graphics_state& g, const draw_item_call& call);

}  // namespace hf::graphics
