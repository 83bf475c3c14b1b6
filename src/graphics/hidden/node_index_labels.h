// Node index labels of the index-direction picture: at each generated node
// that is the nearest thing at its pixel, its index triple (and part number)
// in the colours of the index directions, placed on the label cell grid.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "graphics/attributes/label_placement.h"
#include "graphics/raster/display_depth.h"

namespace hf::graphics {

// Text output of the labels: the character width and height as fractions
// of the picture, the pen colour (set_pen_colour numbering) and a text at
// normalised (x, y) with alignment 0.
struct index_label_pen {
  std::function<void(float& width, float& height)> character_size;
  std::function<void(int32_t colour)> colour;
  std::function<void(float x, float y, std::string_view text)> text;
};

// The projected nodes of the display picture and the tables the labels read.
// node_point_index maps node n (from 1) to its entry (from 1) in node_x,
// node_y, node_depth; part_display is 31 words a part; part_node_records is
// the slot of the generated nodes: word 1 the count, then five words a
// record (part, i, j, k, node).
struct index_label_nodes {
  std::span<const float> node_x, node_y, node_depth;
  std::span<const int32_t> node_point_index;
  std::span<const int32_t> part_display;
  std::span<const int32_t> part_node_records;
  float depth_offset = 0, depth_scale = 1;
  int32_t depth_limit = 32762;
};

// The four coloured texts of one label: each number sits at its own
// positions in its own text, blanks elsewhere; length is the position of the
// last character. The texts hold the whole label, however long.
struct index_label_texts {
  std::string part, i, j, k;
  int32_t length = 0;
};
index_label_texts compose_index_label(bool with_part, int32_t part, int32_t i, int32_t j, int32_t k);

// Labels the visible nodes of the picture on grid (cleared by the caller).
// Nodes outside the raster or outside the grid's 512 x 512 cells get none.
void draw_node_index_labels(const index_label_nodes& nodes, const display_raster& d, label_cell_grid& grid,
                            bool with_part, const index_label_pen& pen);

}  // namespace hf::graphics
