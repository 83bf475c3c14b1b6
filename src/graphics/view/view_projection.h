// The projection of model points through the view of the physical window,
// the small matrix arithmetic of the view commands, and the view changes of
// the merge-phase pans, zooms and model extent.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/graphics_state.h"

namespace hf::graphics {

// view_matrix(i, k) = view_rotation(i, k) axis_scales(k) model_to_view_scale;
// transformed_centre = view_matrix rotation_centre.
void rebuild_view_matrix(const physical_view_state& view, const std::array<float, 3>& axis_scales,
                         physical_view_matrix& matrix);

struct screen_point {
  float u = 0, v = 0, depth = 0;
};

// One model point through the current matrix (not rebuilt): parallel when
// perspective <= 0.001, else perspective with the focal distance
// 0.5 / tan(perspective / 2). Points that cannot be shown get far_depth.
screen_point project_point_to_screen(const physical_view_state& view, const physical_view_matrix& matrix,
                                     float x, float y, float z, float perspective, float factor);

// o = adj(A) r, each component divided by its divisor.
std::array<float, 3> solve_3x3_cramer(const matrix3& a, const std::array<float, 3>& divisors,
                                      const std::array<float, 3>& r);
// R := Q R, Q the rotation by degrees about screen axis 2 (y), 3 (z) or
// any other code (x).
void rotate_view_about_axis(matrix3& r, int32_t axis, float degrees);
matrix3 multiply_transpose_3x3(const matrix3& a, const matrix3& b);  // transpose(A) B
matrix3 multiply_3x3(const matrix3& a, const matrix3& b);

// The model extent min (x, y, z) and max (x, y, z): stores it, and sets
// model_to_view_scale to 1 / the axis-scaled diagonal and rotation_centre to
// the middle of the box.
void set_view_extent(physical_view_state& view, const std::array<float, 3>& min, const std::array<float, 3>& max);

// The start of a run: perspective 0.3, the identity as fixed and view
// rotation, axis scales and zoom 1, fixed centre 0 and the empty model
// extent. The shift, the pan and the centre are left as they stand.
void reset_view_for_run(physical_view_state& view);

enum class pan_direction : int32_t { up = 1, down = 2, left = 3, right = 4 };

// Moves the picture by t screen units: the rotation centre moves in model
// space, or, while the view is fixed, the screen shift.
void pan_view(physical_view_state& view, pan_direction direction, float t);

}  // namespace hf::graphics
