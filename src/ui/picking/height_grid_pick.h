// Ray pick on height-grid surfaces (surface type 60: z over (x, y) or over
// (r, theta), sampled on an ni x nj grid): when the current picture has no
// depth raster, the grid cell that the pick ray meets gives the model point
// under the cursor. The ray is walked over the grid cell by cell, its z
// compared with the bilinear surface z, and the crossing cell reported.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/picking/pick_geometry.h"

namespace hf::ui {

struct pick_context;

// The samples of the walk along the ray: a ray parameter and a cell. The
// list and the stack of pending samples share one capacity.
inline constexpr int32_t height_grid_sample_capacity = 20000;
// Halvings of the final bisection.
inline constexpr int32_t height_grid_bisection_steps = 10;

struct height_grid_sample {
  double t = 0;
  int32_t i = 0, j = 0;
};

// Scratch of the walk, arrays of its own (kept between picks so that a pick
// allocates nothing); capacity is the shared bound of list and stack.
struct height_grid_scratch {
  std::vector<height_grid_sample> list, stack;
  int32_t capacity = height_grid_sample_capacity;
};

// One height grid as the search reads it. Indices from 1; node (i, j) at
// (i - 1) + ni (j - 1) of each array. Polar grids (kind <= 2) also have the
// sorted levels: ni radii and nj angles (radians).
struct height_grid {
  int32_t ni = 0, nj = 0;
  int32_t kind = 3;  // grid kind g: <= 2 polar, else Cartesian
  std::function<float(int32_t i, int32_t j)> x, y, z;
  std::function<float(int32_t i)> radius_level;
  std::function<float(int32_t j)> angle_level;
  // The node range shown in picture windows: i0, j0, i1, j1.
  std::array<int32_t, 4> shown_range{};
  bool polar() const { return kind <= 2; }
};

// k with levels(k) <= value < levels(k + 1): 0 below the first level, n
// above the last, 1 on the first, n - 1 on the last.
int32_t locate_level(const std::function<float(int32_t)>& levels, int32_t n, float value);

// (1 - q) ((1 - p) Z(i, j) + p Z(i + 1, j)) + q ((1 - p) Z(i, j + 1) + p Z(i + 1, j + 1)).
float bilinear_cell_value(const height_grid& g, int32_t i, int32_t j, float p, float q);

// The node range [i_first, i_last] x [j_first, j_last] (grid indices) of one
// search; the found cell comes back in grid indices. status 0 found, 1 not.
void intersect_ray_with_grid_range(const height_grid& g, int32_t i_first, int32_t i_last, int32_t j_first,
                                   int32_t j_last, const model_point& a, const model_point& b,
                                   height_grid_scratch& scratch, int32_t& i, int32_t& j, int32_t& status);

// The search over one surface's grid: in a picture window the shown node
// range (empty: not found), else the whole grid; a range running over the
// end of the angle direction is searched in two parts, a polar range in
// pieces of at most pi of angle.
void intersect_ray_with_height_grid(const height_grid& g, const model_point& a, const model_point& b,
                                    bool in_picture_window, height_grid_scratch& scratch, int32_t& i, int32_t& j,
                                    int32_t& status);

// The first height-grid surface (in surface order) that the ray from a (view
// depth +0.5) to b (-0.5) meets: status 0 and the model point of the found
// cell's first node; status is left as the caller preset it (1) otherwise.
void pick_height_grid_node(pick_context& pc, const model_point& a, const model_point& b, float& x, float& y,
                           float& z, int32_t& status);

}  // namespace hf::ui
