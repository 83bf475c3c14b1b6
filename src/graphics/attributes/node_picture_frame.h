// The frame the node pictures of the display picture share: the projected
// merged nodes, the node table, the rendered depth buffer and the pen, with
// the raster test of a node and the first node of each merged number.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/display/display_item_call.h"
#include "graphics/graphics_state.h"
#include "graphics/hidden/raster_buffers.h"

namespace hf::graphics {

struct node_picture_frame {
  std::span<const float> x, y, depth;            // picture point of merged node m at m - 1
  std::span<const int32_t> merged;               // merged number of node n at n - 1
  std::span<const int32_t> display_bits;         // node n is bit n - 1, most significant first
  std::span<const int32_t> constraint_codes;     // node n at n - 1, 3 bits a direction
  std::vector<float> node_x, node_y, node_z;     // model coordinates of node n at n - 1
  const display_raster* raster = nullptr;
  raster_depth_scaling scaling;
  bool caption = true;
  float token_scale = 1.0f;
  int32_t marker_colour = 1;  // graphics parameter 3
  float char_width = 0.0125f, char_height = 0.025f;
  // What the pictures draw through; unset members draw nothing.
  std::function<void(int32_t colour)> set_colour;
  std::function<void(float x, float y, std::string_view text)> text;
  std::function<void(float x, float y)> marker;  // octagon of the token scale
  std::function<void(std::string_view)> message;

  int32_t node_count() const { return static_cast<int32_t>(merged.size()); }
  // Merged number of node n; 0 outside the table or the projected arrays.
  int32_t merged_of(int32_t n) const;
  // Display bit of node n, 0 outside the bits.
  bool shown(int32_t n) const;
  void say(std::string_view text) const {
    if (message) message(text);
  }
  void draw_caption(std::string_view text) const;
};

// Where a merged node falls on the raster: its pixel, its raster depth (-1
// at or behind the eye) and the stored depth there; on_raster false when
// the point is off the raster or outside the projected arrays.
struct node_pixel {
  bool on_raster = false;
  int32_t column = -1, row = -1, depth = -1, stored = 0;
};
node_pixel node_pixel_of(const node_picture_frame& f, int32_t m);
// The same for a picture point.
node_pixel point_pixel_of(const node_picture_frame& f, float x, float y, float depth);

// first[m] is the lowest node carrying merged number m (1 .. max merged),
// 0 for a number no node carries: built once a picture in place of a scan
// of the nodes for every node.
std::vector<int32_t> first_nodes_of(const node_picture_frame& f);
// True when node n or any node with its merged number is shown, through the
// shown-number table.
std::vector<uint8_t> shown_merged_numbers(const node_picture_frame& f);

// The frame of the display picture's call: g's projected nodes and pen,
// the merged model's node table, picture words and messages.
node_picture_frame display_node_frame(graphics_state& g, const display_item_call& call);

// A number right-aligned in width characters.
std::string right_aligned(int64_t value, int width);

}  // namespace hf::graphics
