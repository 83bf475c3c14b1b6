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
#include "graphics/view/index_projection.h"
#include "graphics/view/part_region_walk.h"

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

// Surfaces and curves. Point grids hold ni x nj projected points, point
// (i, j) at entry (j - 1) ni + i - 1. These members honour no depth bound
// except the point chain, which ignores depths of far_depth or more.
//
// Blocks of the grid of step intervals each way (0 or less: sized by the
// point count, 1 to 10), sharing their border points; a block whose screen
// box overlaps the window strictly adds all its depths.
void depth_range_surface_grid(std::span<const float> sx, std::span<const float> sy, std::span<const float> sd,
                              int32_t ni, int32_t nj, const screen_window& w, depth_range& r, int32_t step);
// The same over the index window of words 6-9 of the surface's parameter
// record (first i, first j, last i, last j, nearest integers) when the
// picture is drawn in a picture window and a zoom box set that window
// (first i not 0), else over the whole grid; rows past nj continue from the
// first row.
void depth_range_surface_window(std::span<const float> sx, std::span<const float> sy, std::span<const float> sd,
                                int32_t ni, int32_t nj, std::span<const float> surface, bool in_picture_window,
                                const screen_window& w, depth_range& r, int32_t step);
// n quadrilaterals of 4 point numbers, strict overlap.
void depth_range_quad_records(std::span<const float> sx, std::span<const float> sy, std::span<const float> sd,
                              std::span<const int32_t> quads, int32_t n, const screen_window& w, depth_range& r);
// The grid cells whose bit (i nj' + j, nj' = nj - 1, lower corner (i + 1,
// j + 1)) is set in mask, then nt triangles of 9 words whose words 1-3
// number points after the grid.
void depth_range_quad_grid(std::span<const float> sx, std::span<const float> sy, std::span<const float> sd,
                           int32_t ni, int32_t nj, std::span<const int32_t> mask, std::span<const int32_t> triangles,
                           int32_t nt, const screen_window& w, depth_range& r);
// A chain of n points of 3 reals (screen x, y, depth): each segment meeting
// the window, edges included, adds its two ends.
void depth_range_point_chain(std::span<const float> points, int32_t n, const screen_window& w, depth_range& r);

// The current part's shown faces (cells of one interval, or of two in the
// quadratic order), edges (segments of one interval) and corners, on its
// projected full-index nodes, then with grid_shown > 0 the reference grid's
// depths; only depths below the eye plane 1.5 count.
void part_region_depth_range(const part_region& part, std::span<const float> sx, std::span<const float> sy,
                             std::span<const float> sd, std::span<const float> grid, int32_t grid_shown,
                             const screen_window& w, depth_range& r);

// The finished parts' outlines that are shown: every segment of a polyline
// (its nodes by number in x, y, z, projected through the view) whose screen
// box meets the window, edges included, adds its ends in front of the eye
// plane 1.5, the new end first.
void depth_range_of_part_outlines(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                                  std::span<const int32_t> outlines, std::span<const int32_t> part_display,
                                  const physical_view_state& view, const physical_view_matrix& matrix,
                                  const screen_window& w, depth_range& r);

// The computational window. Fits the lattice: index scale 1 over the
// length of (ni - 1, nj - 1, nk - 1), 1 for a single point; the centre in
// its middle.
void set_index_window_scale(index_view_state& view, const std::array<int32_t, 3>& counts);
// The middle of the depths of the shown faces (attributed, face column d
// bit clear) of the projected lattice (i fastest) under the window centre
// (0.5, 0.5), at most far_depth; -3.16e18 when no face lies there.
float part_depth_range(const part_region& part, std::span<const float> v, std::span<const float> h,
                       std::span<const float> z, const region_masks& masks);
// The raster depth mapping of the lattice picture: offset and scale that
// map the depths of the faces and edges meeting the window onto 0..32762
// with 0.5 % to spare each side; offset 0 and scale 32599.006 for an empty
// or flat picture.
void index_lattice_depth_range(const part_region& part, std::span<const float> h, std::span<const float> v,
                               std::span<const float> z, const screen_window& w, const region_masks& masks,
                               float& near, float& scale);

}  // namespace hf::graphics
