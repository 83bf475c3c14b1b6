// The overlay pictures of the view picture, one row a picture kind: what the
// view driver lays over the rendered model when the grid-line switch is on.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "graphics/attributes/label_placement.h"
#include "graphics/raster/free_faces_view.h"
#include "graphics/raster/shell_normals_view.h"
#include "graphics/raster/velocity_arrows.h"
#include "graphics/raster/view_markers.h"
#include "run/command_io.h"

namespace hf::graphics {

// What the overlays of one view picture read, filled by the view driver.
struct view_overlay_inputs {
  render_state* render = nullptr;
  view_raster raster;
  label_cell_grid* labels = nullptr;
  run::command_io* io = nullptr;
  constraint_marker_inputs constraints;  // kind 1
  joint_view_inputs joints;              // kind 12
  int32_t joint_to_view = 0;
  velocity_arrow_inputs velocities;  // kind 54
  float velocity_scale = 1.0f;       // out, for the caption
  shell_normal_inputs shells;        // kind 39
  projected_nodes free_face_nodes;   // kind 66
  std::span<const int32_t> free_faces;
  int32_t free_face_count = 0;
};

// The label overlays drawn by the numbering pictures: the view driver fills
// them; a kind whose hook is empty draws nothing. element_numbers gets the
// class code (3 "1d", 2 "2d", 1 "3d").
struct view_overlay_hooks {
  std::function<void(view_overlay_inputs&)> surface_points;                       // kind 48
  std::function<void(view_overlay_inputs&)> surface_numbers;                      // kind 47
  std::function<void(view_overlay_inputs&)> node_numbers;                         // kind 23
  std::function<void(view_overlay_inputs&, int32_t class_code)> element_numbers;  // kinds 24, 25, 26
};

// Draws the overlay of draw_picture_kind; false when the kind has none (or
// the inputs lack the render state, raster or message output it needs).
bool draw_view_overlay(int32_t picture_kind, view_overlay_inputs& in, const view_overlay_hooks& hooks);

}  // namespace hf::graphics
