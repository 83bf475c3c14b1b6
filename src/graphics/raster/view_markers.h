// Ring markers of constrained nodes and of the nodes of one joint or
// constraint set on the view picture, with the joint's node labels and its
// caption.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "graphics/attributes/label_placement.h"
#include "graphics/raster/view_overlays.h"
#include "run/command_io.h"
#include "solver/model/joint_table.h"

namespace hf::graphics {

// A constraint set labels at most this many nodes.
inline constexpr int32_t max_constraint_set_nodes = 16;
inline constexpr int32_t max_view_joint_number = 100;

// The marker of a node pixel in the current line colour: 7 x 7 below a
// token scale of 2, 9 x 9 below 3, else 11 x 11; pixels off the image are
// not written.
void plot_ring_marker(const render_image_state& im, const view_raster& v, int32_t row, int32_t column,
                      float token_scale);

// Colour index 1..8 (white, red, green, blue, cyan, magenta, yellow, black)
// as 0-255 channels; another index gives white.
std::array<int, 3> pen_index_colour(int32_t index);

struct constraint_marker_inputs {
  projected_nodes nodes;
  std::span<const int32_t> displayed_node_bits;
  std::span<const int32_t> constraint_codes;  // node n at index n - 1
  int32_t direction = 1;                      // 1 dx .. 6 rz
  int32_t colour_index = 1;                   // graphics parameter 3
  float token_scale = 1.0f;
};
// A marker on every visible node constrained in the direction (either node
// of a merged pair carrying the constraint, either displayed).
void view_constraints(render_image_state& im, const view_raster& v, const constraint_marker_inputs& in);

struct joint_view_inputs {
  projected_nodes nodes;
  std::span<const int32_t> displayed_node_bits;
  const solver::joint_table* joints = nullptr;
  raster_mapping mapping;
  float token_scale = 1.0f;
  int32_t caption_switch = 0;
  float window_width = 1.0f, window_height = 1.0f;  // pixels
  bool labels_suppressed = false;
  // Draws a picture text at (x, y) in pen colour 1 (mode 2); may be empty.
  std::function<void(float x, float y, std::string_view text)> draw_caption;
};
// Mode 1: markers and labels of joint j in the image; mode 2: its caption
// alone. Messages go to write_message in mode 1 only.
void view_joints(render_image_state& im, const view_raster& v, label_cell_grid& grid, int32_t mode, int32_t j,
                 const joint_view_inputs& in, run::command_io& io);

// The caption of joint j of type text "Spherical Joint" etc.: 45 characters.
std::string joint_caption(std::string_view type_text, int32_t j);

}  // namespace hf::graphics
