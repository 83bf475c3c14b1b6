// The draw pictures of directions at nodes and elements: the local axes of
// the local constraints as 3-D arrows, and the r, s, t axes of the solid
// and shell elements.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/attributes/condition_node_pictures.h"
#include "graphics/graphics_state.h"
#include "run/utilities/numeric_geometry.h"

namespace hf::graphics {

// A 3-D arrow from the model point tail to head (the head carries the
// barbs), projected parallel with the zoom and corrected for perspective;
// the barbs' depth lies a quarter of the shaft beyond the tail, not beyond
// depth_limit. Nothing for an arrow whose projection has no length.
void draw_picture_arrow(graphics_state& g, const run::vector3& tail, const run::vector3& head, float width, float scale,
                        float zoom, float depth_limit);

// What the local-constraint picture reads besides the node model: the node
// coordinates (node n at index n - 1), the unit-18 records, the three axis
// colours (graphics parameters 3, 1, 2) and the arrow length in model units.
struct local_constraint_inputs {
  std::span<const float> x, y, z;
  std::span<const std::array<int32_t, 10>> records;
  std::array<int32_t, 3> colours{1, 1, 1};
  float length = 0.0f;
};
// Kind 69: the local axes of the records of codes 46 and 47 whose node (or
// a node of its merged number) is displayed and whose packed code holds the
// direction (1 dx .. 6 rz).
void draw_local_constraints(graphics_state& g, const condition_picture_model& model, const local_constraint_inputs& in,
                            int32_t direction);

// What the element-axis picture reads: the brick records (eight nodes, the
// material), the unit-8 records, the material headers (10 words, word 5
// shown), the shown element classes and the r, s, t colours (graphics
// parameters 4, 5, 6).
struct element_axis_inputs {
  std::span<const std::array<int32_t, 10>> bricks;
  std::span<const std::array<int32_t, 17>> faces;
  std::span<const int32_t> material_headers;
  bool solids_shown = true, shells_shown = true;
  std::array<int32_t, 3> colours{4, 5, 6};
};
// The axes (bit 0 r, 1 s, 2 t) the word chooses; 0 for a word not in the
// list.
int32_t element_axis_choice(std::string_view word);
// Kind 17: the chosen axes of the shown solid and shell elements whose
// corners all lie in front, with the caption that shows the chosen letters.
void draw_element_local_axes(graphics_state& g, const condition_picture_model& model, const element_axis_inputs& in,
                             std::string_view word);

}  // namespace hf::graphics
