// Depth ranges of the shown mesh: each routine widens a running range by the
// depths of the items of its list whose screen box meets the picture window,
// so that the depth buffer of a hidden-line picture covers what is seen.
// Depth grows toward the eye; depths of far_depth or more are ignored.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/graphics_state.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/picture/exploded_mesh_lines.h"

namespace hf::graphics {

struct depth_range {
  float minimum = huge_real, maximum = -huge_real;
};
struct screen_window {
  float xmin = 0, xmax = 1, ymin = 0, ymax = 1;
};

// The linear face records through the node map into t's projected u, v, w:
// solids ("3dl"), shells ("2dl"), beams ("1dl") with material and part
// shown; an item counts when its box meets the window, edges included.
void depth_range_shell_faces(const mesh_line_tables& t, const screen_window& w, depth_range& r);
// The same records moved by their explode offsets and projected; an item
// counts when its box overlaps the window strictly.
void depth_range_shell_faces_proj(const mesh_line_tables& t, const exploded_tables& e, const screen_window& w,
                                  depth_range& r);
// The quadratic records ("3dq", "2dq"), 8 nodes each, as the linear ones.
void depth_range_quadratic_faces(const mesh_line_tables& t, const screen_window& w, depth_range& r);
void depth_range_quadratic_faces_exploded(const mesh_line_tables& t, const exploded_tables& e,
                                          const screen_window& w, depth_range& r);
// Quadrilaterals of 4 point numbers indexing u, v, w directly.
void depth_range_quads(std::span<const float> u, std::span<const float> v, std::span<const float> d,
                       std::span<const int32_t> quads, int32_t n, const screen_window& w, depth_range& r);
// Quadrilaterals indexing model coordinates, projected through the view
// (its matrix current), strict overlap.
void depth_range_quads_proj(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                            std::span<const int32_t> quads, int32_t n, const physical_view_state& view,
                            const physical_view_matrix& matrix, const screen_window& w, depth_range& r);
// Node records of 8 words: the node of word 1 through the node map, when it
// lies inside the window.
void depth_range_node_records(std::span<const float> u, std::span<const float> v, std::span<const float> d,
                              std::span<const int32_t> node_map, std::span<const int32_t> records, int32_t n,
                              const screen_window& w, depth_range& r);
void depth_range_of_values(std::span<const float> values, depth_range& r);
// Widens the box low, high by the points of n quadrilaterals.
void model_extent_of_quads(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                           std::span<const int32_t> quads, int32_t n, std::array<float, 3>& low,
                           std::array<float, 3>& high);

}  // namespace hf::graphics
