// Mesh lines of the exploded picture of the merged model: every node of a
// record moves by the explode factor times the offsets of its part and its
// material before it is projected through the view.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/graphics_state.h"
#include "graphics/picture/draw_driver.h"

namespace hf::graphics {

// What the exploded passes read besides the mesh tables (whose projected
// u, v, w they do not use): the coordinates in merged order (entry k - 1:
// merged node k), the factor, the offsets (part records words 20-22,
// material property records words 172-174) and the view, whose matrix must
// be current.
struct exploded_tables {
  std::span<const float> x, y, z;
  float factor = 1.0f;
  std::span<const int32_t> part_values;          // 25 words a part
  std::span<const int32_t> material_properties;  // 175 words a material
  const physical_view_state* view = nullptr;
  const physical_view_matrix* matrix = nullptr;
};

// A node of a record moved by d and projected; exists is false for a node
// outside the node map or the coordinates.
struct exploded_point {
  float u = 0, v = 0, depth = far_depth;
  bool exists = false;
};
exploded_point move_and_project(const mesh_line_tables& t, const exploded_tables& e, int32_t node,
                                const std::array<float, 3>& d);
// The explode factor times the sum of the offsets of the packed word's part
// and material (0 for one outside its table).
std::array<float, 3> record_offset(const exploded_tables& e, int32_t packed);

// The passes of the solid faces (back faces left out unless backface is
// non-zero), shells and beams, in the caller's colour; no 4-node face pass.
void draw_exploded_mesh_lines(graphics_state& g, const mesh_line_tables& t, const exploded_tables& e,
                              int32_t backface);
// The closed 8-node outlines of the 3D and 2D quadratic records, drawn only
// with all eight nodes in front.
void draw_exploded_quadratic_mesh_lines(graphics_state& g, const mesh_line_tables& t, const exploded_tables& e);

}  // namespace hf::graphics
