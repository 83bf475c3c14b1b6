// What the display picture hands an item picture: the operation chosen by
// the picture item word and the words and buffers it is given. The item
// pictures themselves are reached through one hook of the graphics state.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "graphics/hidden/raster_buffers.h"
#include "solver/model/joint_table.h"

namespace hf::merge {
struct merge_context;
}

namespace hf::graphics {

enum class display_item_operation {
  constraints, symmetry_plane_nodes, slide_surfaces, pressures, nodal_loads, thermal_boundaries, joints,
  temperatures, element_axes, nodal_print_blocks, print_blocks, failure_symmetry_planes, interface_segments,
  node_numbers, element_numbers, quadratic_element_numbers, merged_nodes, materials, shell_normals,
  radiation_surface_numbers, marked_elements, marked_nodes, surfaces, surface_points, surface_edges, moments,
  curves, curve_points, boundary_velocities, inlets_outlets, parts, springs, point_masses, node_set,
  heat_generation, shell_free_edges, shell_thickness, brick_free_faces, ordered_node_set, local_constraints,
  temperature_profile, ale_smoothing, gluings,
  // The reduced-index picture of items 28, 29 and 31, drawn in place of the
  // model by the shaded-rendering code.
  reduced_indices,
};

// One item picture's call. Spans and pointers that the row does not give
// the operation are left empty or null.
struct display_item_call {
  int32_t item = 0;   // the picture item word
  int32_t told = 0;   // the code the operation is told (dimension, kind, side), 0 none
  int32_t mode = 0;   // 2 (display) for the operations told the picture mode, else 0
  bool node_arrays = false;  // the projected node arrays and the merged-number table
  bool node_depths = false;  // the depth array of them as well
  bool coverage_mask = false;
  int32_t element_number = 0;                  // marked element or node number word
  std::array<int32_t, 3> print_block_words{};  // print-block pictures
  std::span<const float> marked_points;        // projected (screen x, screen y, depth) a point
  const display_raster* raster = nullptr;      // depth buffer (and mask when coverage_mask)
  const raster_depth_scaling* scaling = nullptr;
  merge::merge_context* model = nullptr;       // the merged model and its picture words
  const solver::joint_table* joints = nullptr;  // the run's joints; null: none defined
};

// The item pictures; unset: no item picture is drawn.
using display_item_hook = std::function<void(display_item_operation, const display_item_call&)>;

}  // namespace hf::graphics
