// View projection and view arithmetic: one point or the rebuild of the
// matrix, the 3 x 3 operations of the view commands, and the view changes of
// the model extent, pans and zooms.
#include "graphics/view/view_projection.h"

#include <cmath>

namespace hf::graphics {
namespace {

constexpr float parallel_limit = 0.001f;
constexpr float degrees_to_radians = 0.01745329f;

float element(const matrix3& m, int row, int column) { return m[static_cast<std::size_t>(3 * (row - 1) + column - 1)]; }

}  // namespace

void rebuild_view_matrix(const physical_view_state& view, const std::array<float, 3>& axis_scales,
                         physical_view_matrix& matrix) {
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) {
      matrix.view_matrix[3 * r + c] = view.view_rotation[3 * r + c] * axis_scales[c] * view.model_to_view_scale;
    }
  }
  for (std::size_t r = 0; r < 3; ++r) {
    matrix.transformed_centre[r] = matrix.view_matrix[3 * r] * view.rotation_centre[0] +
                                   matrix.view_matrix[3 * r + 1] * view.rotation_centre[1] +
                                   matrix.view_matrix[3 * r + 2] * view.rotation_centre[2];
  }
}

screen_point project_point_to_screen(const physical_view_state& view, const physical_view_matrix& matrix,
                                     float x, float y, float z, float perspective, float factor) {
  const auto& m = matrix.view_matrix;
  const float u1 = m[0] * x + m[1] * y + m[2] * z - matrix.transformed_centre[0];
  const float u2 = m[3] * x + m[4] * y + m[5] * z - matrix.transformed_centre[1];
  const float u3 = m[6] * x + m[7] * y + m[8] * z - matrix.transformed_centre[2];
  screen_point p;
  if (perspective <= parallel_limit) {
    p.u = factor * u1 + 0.5f;
    p.v = factor * u2 + 0.5f;
    p.depth = u3 >= view.object_distance ? far_depth : u3;
    return p;
  }
  const float e = 0.5f / std::tan(perspective / 2.0f);
  const float eye = e + view.object_distance;
  if (u3 < eye) {
    const float w = 1.0f / (eye - u3);
    const float k = e * w;
    p.depth = u3 * w;
    p.u = factor * u1 * k + 0.5f;
    p.v = factor * u2 * k + 0.5f;
    return p;
  }
  const float r = u1 * u1 + u2 * u2;
  p.u = r > 0.0f ? u1 * far_depth / r : u1;
  p.v = r > 0.0f ? u2 * far_depth / r : u2;
  p.depth = far_depth;
  return p;
}

std::array<float, 3> solve_3x3_cramer(const matrix3& a, const std::array<float, 3>& d, const std::array<float, 3>& r) {
  const auto A = [&](int i, int k) { return element(a, i, k); };
  return {((A(2, 2) * A(3, 3) - A(2, 3) * A(3, 2)) * r[0] + (A(1, 3) * A(3, 2) - A(1, 2) * A(3, 3)) * r[1] +
           (A(1, 2) * A(2, 3) - A(1, 3) * A(2, 2)) * r[2]) / d[0],
          ((A(2, 3) * A(3, 1) - A(2, 1) * A(3, 3)) * r[0] + (A(1, 1) * A(3, 3) - A(1, 3) * A(3, 1)) * r[1] +
           (A(1, 3) * A(2, 1) - A(1, 1) * A(2, 3)) * r[2]) / d[1],
          ((A(2, 1) * A(3, 2) - A(2, 2) * A(3, 1)) * r[0] + (A(1, 2) * A(3, 1) - A(1, 1) * A(3, 2)) * r[1] +
           (A(1, 1) * A(2, 2) - A(1, 2) * A(2, 1)) * r[2]) / d[2]};
}

void rotate_view_about_axis(matrix3& r, int32_t axis, float degrees) {
  const float a = degrees * degrees_to_radians;
  const float c = std::cos(a);
  const float s = std::sin(a);
  const matrix3 t = r;
  for (std::size_t j = 0; j < 3; ++j) {
    if (axis == 2) {
      r[j] = c * t[j] + s * t[6 + j];
      r[6 + j] = c * t[6 + j] - s * t[j];
    } else if (axis == 3) {
      r[j] = c * t[j] - s * t[3 + j];
      r[3 + j] = c * t[3 + j] + s * t[j];
    } else {
      r[3 + j] = c * t[3 + j] - s * t[6 + j];
      r[6 + j] = c * t[6 + j] + s * t[3 + j];
    }
  }
}

matrix3 multiply_transpose_3x3(const matrix3& a, const matrix3& b) {
  matrix3 c{};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j)
      c[3 * i + j] = a[i] * b[j] + a[3 + i] * b[3 + j] + a[6 + i] * b[6 + j];
  return c;
}

matrix3 multiply_3x3(const matrix3& a, const matrix3& b) {
  matrix3 c{};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j)
      c[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
  return c;
}

void set_view_extent(physical_view_state& view, const std::array<float, 3>& min, const std::array<float, 3>& max) {
  float sum = 0.0f;
  for (std::size_t a = 0; a < 3; ++a) {
    view.model_extent[a] = min[a];
    view.model_extent[3 + a] = max[a];
    const float d = (max[a] - min[a]) * view.axis_scales[a];
    sum += d * d;
    view.rotation_centre[a] = (min[a] + max[a]) / 2.0f;
  }
  view.model_to_view_scale = 1.0f / std::sqrt(sum);
}

void pan_view(physical_view_state& view, pan_direction direction, float t) {
  const bool vertical = direction == pan_direction::up || direction == pan_direction::down;
  if (view.shift_mode == 1) {
    switch (direction) {
      case pan_direction::up: view.screen_shift[1] -= t; break;
      case pan_direction::down: view.screen_shift[1] += t; break;
      case pan_direction::left: view.screen_shift[0] += t; break;
      case pan_direction::right: view.screen_shift[0] -= t; break;
    }
    return;
  }
  const float p = 1.0f + 2.0f * view.object_distance * std::tan(view.perspective_angle / 2.0f);
  const float scaled = p * t / (view.model_to_view_scale * view.zoom_factor);
  const std::array<float, 3> rhs = vertical ? std::array<float, 3>{0.0f, scaled, 0.0f}
                                            : std::array<float, 3>{scaled, 0.0f, 0.0f};
  const std::array<float, 3> move = solve_3x3_cramer(view.view_rotation, view.axis_scales, rhs);
  const float sign = direction == pan_direction::up || direction == pan_direction::right ? -1.0f : 1.0f;
  for (std::size_t a = 0; a < 3; ++a) view.rotation_centre[a] += sign * move[a];
  view.centre_moved_flag = 1;
}

void reset_view_for_run(physical_view_state& view) {
  const physical_view_state start;
  view.perspective_angle = start.perspective_angle;
  view.fixed_rotation = identity_matrix;
  view.view_rotation = view.fixed_rotation;
  view.axis_scales = start.axis_scales;
  view.zoom_factor = start.zoom_factor;
  view.fixed_centre = start.fixed_centre;
  view.model_extent = start.model_extent;
}

}  // namespace hf::graphics
