// What every number-labelling draw picture shares: the projected merged
// nodes, the node map, the label metrics and cell grid, the caption, and
// the two number labels placed at a point or centred on it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "graphics/attributes/label_placement.h"
#include "graphics/graphics_state.h"

namespace hf::graphics {

// A projected merged node: screen x, y (0 to 1, y upward) and depth.
struct screen_node {
  float x = 0, y = 0, depth = 0;
};

struct draw_label_frame {
  graphics_state& g;
  std::span<const float> u, v, w;       // entry k - 1: merged node k
  std::span<const int32_t> merged;      // entry n - 1: merged number of node n
  float depth_limit = 1.5f;
  float cw = 0, ch = 0;                 // character size
  float cell_w = 0;                     // cw x 512
  int32_t cell_h = 1;                   // INT(ch x 512) + 1
  std::unique_ptr<label_cell_grid> grid = std::make_unique<label_cell_grid>();

  // The frame of the current picture: the projection of g.picture, the
  // character size of g.text, an empty grid.
  draw_label_frame(graphics_state& g, std::span<const int32_t> merged);

  // Merged number of node n; 0 for a node outside the map.
  int32_t merged_of(int32_t n) const;
  // The projection of merged node k; false when k is outside the arrays.
  bool merged_point(int32_t k, screen_node& p) const;
  // The projection of node n through the map; false when n or its merged
  // number is outside the tables (0 included: a node not drawn).
  bool node_point(int32_t n, screen_node& p) const;
};

// White, and the caption at (0.01, 1 - 2 ch) when caption_switch is on.
void draw_picture_caption(draw_label_frame& f, int32_t caption_switch, std::string_view caption);

// The merged number at a node, set off up and right by 0.0025; kept out of
// the grid's taken cells, stored as a node label (kind 6) and drawn only
// when stored. Nothing for a point at or behind the depth limit.
void label_number_at_point(draw_label_frame& f, int32_t number, const screen_node& p);
// The number centred on the point (left by half its width, down 0.3 ch),
// drawn without a stored label.
void label_number_centred(draw_label_frame& f, int32_t number, const screen_node& p);

// A cross of half size s through draw_clipped_segment.
void draw_cross(graphics_state& g, float x, float y, float s);

}  // namespace hf::graphics
