// What the node-number, element-number, merged-node, shell-normal and
// element-axes pictures read and where they draw: the merged mesh's tables
// with the projected nodes, the display raster and its depth mapping, and a
// pen of markers, segments, texts and pickable labels that tests can record.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/attributes/label_placement.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/picture/window_labels.h"
#include "graphics/raster/display_depth.h"
#include "graphics/raster/segment_walk.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {

struct display_item_call;

// Where the pictures draw, in picture coordinates.
struct attribute_picture_pen {
  std::function<void(int32_t colour)> colour;
  std::function<void(float x, float y, std::string_view text, int32_t placement)> text;
  // False when the window's label store refuses the label.
  std::function<bool(float u, float v, std::string_view text, int32_t lower, label_kind kind)> store_label;
  std::function<void(float x, float y, float scale)> octagon;  // radius 0.006 scale, unclipped
  std::function<void(float x, float y, float scale)> hexagon;  // radius 0.01 scale, clipped
  stretch_pen segments;                                         // line unclipped, clipped to the frame
};
// The pen of the current picture window and the open picture file.
attribute_picture_pen attribute_pen(graphics_state& g);

// The merged model as the pictures read it. The tables' u, v, w are the
// projected merged nodes (entry k - 1 merged node k).
struct number_label_frame {
  mesh_line_tables t;
  const display_raster* raster = nullptr;  // null: no raster (nothing is seen)
  float depth_offset = 0, depth_scale = 1;
  int32_t eye_depth_limit = 32762;
  float char_width = 0.0125f, char_height = 0.02f;
  bool captions = true;
  float token_scale = 1;
  int32_t marker_colour = 1;  // graphics parameter 3
  std::array<int32_t, 3> axis_colours{2, 3, 4};  // graphics parameters 4, 5, 6
  float zoom = 1;
  int32_t part_count = 0;
  std::span<const int32_t> point_masses;           // 8 words a record
  std::span<const int32_t> numbered_point_masses;  // 8 words a record
  // The view's perspective of a centred point, in place (identity when unset).
  std::function<void(float& x, float& y, float& z)> to_picture;
  std::function<void(float& x, float& y, float& z)> to_centred;
};
// The frame of a display or draw picture call, from the merged model the
// call names and the picture state of g.
number_label_frame number_frame_of(graphics_state& g, merge::merge_context& mc, const display_item_call* call);

// Merged number of node n through the map; 0 for a node outside the map or a
// merged number without a projected point.
int32_t merged_node_of(const mesh_line_tables& t, int32_t n);

// A projected merged node on the display raster: its pixel (int(W x + 1) - 1,
// int((1 - y) H + 1) - 1), whether it lies inside, its raster depth (-1
// beyond the eye limit) and the buffer value there (0 outside).
struct raster_node {
  bool inside = false;
  int32_t column = 0, row = 0;
  int32_t depth = -1;
  int32_t buffer = 0;
  float px = 0, py = 0, real_depth = 0;
};
raster_node raster_node_of(const number_label_frame& f, int32_t k);
// The buffer value at a pixel; 0 outside the raster or without one.
int32_t buffer_at(const number_label_frame& f, int32_t column, int32_t row);

// Part p shown (display word non-zero), false outside the table; the
// packed material-and-part word shown (both switches non-zero).
bool part_shown(const mesh_line_tables& t, int32_t p);
bool record_shown(const mesh_line_tables& t, int32_t packed);

// The number written right-aligned in 8 characters less its leading
// blanks; empty when it does not fit in 8 characters.
std::string number_text(int32_t n);

// The caption at (0.01, 1 - 2h) in white, when captions are on.
void draw_picture_caption(const number_label_frame& f, const attribute_picture_pen& pen, std::string_view caption);

// The label size in cells: scale = 512 w, hcells = int(512 h) + 1.
struct label_cells_size {
  float scale = 0;
  int32_t hcells = 0;
};
label_cells_size label_size_of(const number_label_frame& f);

// The first node of each merged number (entry k - 1 for merged number k, 0
// when no node has it), built once a picture in one pass over the map.
std::vector<int32_t> first_node_of_merged(std::span<const int32_t> node_map, int32_t merged_count);

}  // namespace hf::graphics
