// The view of the computational window and the projections of the current
// part's index space: reduced corners in 3-D (depth normalised to 0..1) and
// 2-D, the corners of the attributed faces, and the part's nodes on those
// faces through the view of the physical window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "graphics/graphics_state.h"

namespace hf::graphics {

inline constexpr float index_object_distance = 1.5f;
// Eye offset of the index window's perspective.
inline constexpr float index_eye_offset = 0.51f;

// The view of the computational window.
struct index_view_state {
  matrix3 index_rotation = identity_matrix;
  float index_perspective_angle = 0.3f;
  std::array<float, 3> index_pan_displacement{};
  std::array<float, 3> index_axis_scales{1.0f, 1.0f, 1.0f};
  float index_zoom_factor = 1.0f;
  float index_scale = 0.0f;
  std::array<float, 3> index_centre{};  // index units
  matrix3 index_view_matrix{};
  std::array<float, 3> index_transformed_centre{};
  float index_depth_minimum = 0.0f;
  float index_depth_scale = 1.0f;
};

// What the projections read of the current part. Reduced index r of
// direction d stands for |reduced_maps[d][r - 1]| (0: not in use); the
// attribute codes take reduced indices (from 1). Node arrays hold the full
// grid, node n = ((k - 1) NJ + (j - 1)) NI + i at entry n - 1.
struct index_part_view {
  std::array<int32_t, 3> reduced_counts{1, 1, 1};
  std::array<std::span<const int32_t>, 3> reduced_maps{};
  std::function<int32_t(int32_t i, int32_t j, int32_t k)> corner_code;
  std::function<int32_t(int32_t d, int32_t i, int32_t j, int32_t k)> face_code;
  std::array<int32_t, 3> full_counts{1, 1, 1};
  int32_t coordinate_kind = 1;  // 1 Cartesian, 2 cylindrical, 3 spherical
  float degrees_to_radians = 0.0174532924f;
  std::span<const float> node_x, node_y, node_z;
};

// index_view_matrix(i, k) = rotation(i, k) axis_scales(k) index_scale;
// index_transformed_centre = index_view_matrix index_centre.
void rebuild_index_view_matrix(index_view_state& view, const matrix3& rotation,
                               const std::array<float, 3>& axis_scales);

// Every active reduced corner (non-zero corner code) of an na x nb x nc
// grid, parallel or perspective, then depths normalised so that the
// farthest is 0 and the nearest 1. A corner at or behind the eye gets
// far_depth and takes no part in the normalisation.
void project_index_grid_3d(index_view_state& view, const index_part_view& part, int32_t na, int32_t nb, int32_t nc,
                           const matrix3& rotation, std::span<float> screen_y, std::span<float> screen_x,
                           std::span<float> depth, const std::array<float, 3>& axis_scales, float perspective,
                           float factor);
// A two-dimensional part without rotation.
void project_index_grid_2d(index_view_state& view, const index_part_view& part, int32_t na, int32_t nb,
                           std::span<float> screen_y, std::span<float> screen_x, float axis_scale_x,
                           float axis_scale_y, float factor);
// Parallel, the four corners of every attributed face; depth = row 3 .
// (i, j, k), neither centred nor scaled.
void project_index_grid_view(index_view_state& view, const index_part_view& part, int32_t ni, int32_t nj, int32_t nk,
                             const matrix3& rotation, std::span<float> screen_y, std::span<float> screen_x,
                             std::span<float> depth, const std::array<float, 3>& axis_scales, float factor);
// Physical window: rebuilds view_matrix from the rotation, and the x and y
// of transformed_centre; then every part node on an attributed face, in
// parallel, indexed by its full node number.
void project_part_index_lines(const physical_view_state& view, physical_view_matrix& matrix,
                              const index_part_view& part, const matrix3& rotation, std::span<float> screen_y,
                              std::span<float> screen_x, std::span<float> depth,
                              const std::array<float, 3>& axis_scales, float factor);

}  // namespace hf::graphics
