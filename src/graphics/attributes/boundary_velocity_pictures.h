// The boundary velocity picture ("bv"): an arrow at the centre of every
// fully seen face with a prescribed velocity, scaled by its magnitude.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "graphics/attributes/display_overlay.h"
#include "graphics/display/display_item_call.h"

namespace hf::graphics {

inline constexpr int32_t velocity_record_type = -18;

// records: 17 words a shell record; node_map entry n - 1 the merged number
// of node n; u, v, w entry m - 1 the projected merged node m; x, y, z entry
// n - 1 of blocks 0, 1, 2 (x, y, z as real bits, N words each) the model
// coordinates of node n, N = node_map.size().
struct boundary_velocity_input {
  bool caption = true;
  int32_t marker_colour = 1;
  float token_scale = 1;
  float model_scale = 1;  // model-to-view scale of the view
  std::span<const int32_t> records;
  std::span<const int32_t> node_map;
  std::span<const float> u, v, w;
  std::span<const int32_t> coordinates;
  overlay_raster raster;
};

// First node of each merged number m counting up from m (entry m - 1), 0
// where none: one pass over the node map.
std::vector<int32_t> first_nodes_of_merged(std::span<const int32_t> node_map);

// The arrows and the caption; false (nothing drawn) when no record is a
// boundary velocity face, the caller then warns.
bool draw_boundary_velocities(graphics_state& g, const stretch_pen& pen, const boundary_velocity_input& in);
void display_boundary_velocities(graphics_state& g, const display_item_call& call);

// 54 "bv" of the draw picture: an arrow from the centre of every face whose
// merged corners are all in front (before depth_limit) to the centre plus
// the scaled velocity, head at the tip, the corners taken at the first node
// of their merged numbers; the raster is not read. False (nothing drawn)
// without boundary velocity faces; the caller then warns.
bool draw_boundary_velocity_arrows(graphics_state& g, const boundary_velocity_input& in, float depth_limit);

}  // namespace hf::graphics
