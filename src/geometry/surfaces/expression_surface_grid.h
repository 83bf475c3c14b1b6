// Adaptive grid of a surface given by expressions x(u, v), y(u, v), z(u, v):
// a coarse uniform grid whose intervals are halved on both sides of every
// grid line that deviates from the chord between its neighbours by more than
// a tolerance relative to the surface's size; only the needed lines are kept.
// Also the spreading routines that make room for new lines in place.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace hf::geometry {

// Spreads source_rows rows into target_rows (the twins of
// expand_columns_by_mask of polyline_services.h): target row t takes the
// next source row (in order) where mask[t] != 0 and zeros where it is 0;
// mask holds exactly source_rows non-zero entries. Each of the `columns`
// columns is stored with its own row count as its length. source and target
// may share storage, the target starting at or after the source: the walk
// runs backwards from the last element.
void expand_rows_by_mask(std::span<const float> source, int32_t source_rows, std::span<float> target,
                         int32_t target_rows, int32_t columns, std::span<const int32_t> mask);
void expand_rows_by_mask_dbl(std::span<const double> source, int32_t source_rows, std::span<double> target,
                             int32_t target_rows, int32_t columns, std::span<const int32_t> mask);
void expand_columns_by_mask_dbl(std::span<const double> source, int32_t source_columns, std::span<double> target,
                                int32_t target_columns, int32_t rows, std::span<const int32_t> mask);

// The point of the surface at (u, v); a domain error leaves the value at 0.
using surface_point_function = std::function<void(float u, float v, float& x, float& y, float& z)>;

// The finished grid: nu u values and nv v values, ascending, and the three
// coordinate planes with the v index fastest (point (i, j) at (i-1) nv + j-1).
struct expression_surface_grid {
  int32_t nu = 0;
  int32_t nv = 0;
  std::vector<float> u, v, x, y, z;
};

inline constexpr int32_t expression_grid_point_limit = 10000;

// Starting counts become odd and at least 3 (4 gives 5; 0, 1, 2 give 3); the
// refinement stops when a round adds no line or the grid holds
// expression_grid_point_limit points or more.
[[nodiscard]] expression_surface_grid evaluate_function_surface_grid(const surface_point_function& point, float u_min,
                                                                     float u_max, float v_min, float v_max,
                                                                     float tolerance, int32_t nu, int32_t nv);

}  // namespace hf::geometry
