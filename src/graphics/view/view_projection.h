// The projection of model points through the view of the physical window
// (one point, lists, grids and records, the 2-D form, the perspective
// scalings and the raster normalisation), the small matrix arithmetic of the
// view commands, and the view changes of the merge-phase pans, zooms and
// model extent.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/graphics_state.h"

namespace hf::graphics {

// view_matrix(i, k) = view_rotation(i, k) axis_scales(k) model_to_view_scale;
// transformed_centre = view_matrix rotation_centre.
void rebuild_view_matrix(const physical_view_state& view, const std::array<float, 3>& axis_scales,
                         physical_view_matrix& matrix);

struct screen_point {
  float u = 0, v = 0, depth = 0;
};

// The view coordinates of a model point: view_matrix (p - centre), worked
// in double and rounded once, so that the picture of a model far from the
// origin is as exact as the same model at the origin.
struct view_offset {
  float across = 0, up = 0, toward = 0;
};
inline view_offset centred_view_offset(const physical_view_matrix& matrix, float x, float y, float z) {
  const auto& m = matrix.view_matrix;
  const double dx = static_cast<double>(x) - matrix.centre[0];
  const double dy = static_cast<double>(y) - matrix.centre[1];
  const double dz = static_cast<double>(z) - matrix.centre[2];
  const auto row = [&](std::size_t r) {
    return static_cast<float>(static_cast<double>(m[3 * r]) * dx + static_cast<double>(m[3 * r + 1]) * dy +
                              static_cast<double>(m[3 * r + 2]) * dz);
  };
  return {row(0), row(1), row(2)};
}

// One model point through the current matrix (not rebuilt): parallel when
// perspective <= 0.001, else perspective with the focal distance
// 0.5 / tan(perspective / 2). Points that cannot be shown get far_depth.
screen_point project_point_to_screen(const physical_view_state& view, const physical_view_matrix& matrix,
                                     float x, float y, float z, float perspective, float factor);

// p with the view's screen shift taken off while shift_mode is 1.
[[nodiscard]] screen_point with_screen_shift(const physical_view_state& view, screen_point p);

// The same projection with its per-view terms (the focal distance and the
// eye) worked out once, for loops over many points: each point gives exactly
// what project_point_to_screen gives it.
class screen_projector {
 public:
  screen_projector(const physical_view_state& view, const physical_view_matrix& matrix, float perspective,
                   float factor);
  screen_point operator()(float x, float y, float z) const {
    const view_offset u = centred_view_offset(matrix_, x, y, z);
    const float u1 = u.across, u2 = u.up, u3 = u.toward;
    screen_point p;
    if (parallel_) {
      p.u = factor_ * u1 + 0.5f;
      p.v = factor_ * u2 + 0.5f;
      p.depth = u3 >= object_distance_ ? far_depth : u3;
      return p;
    }
    if (u3 < eye_) {
      const float w = 1.0f / (eye_ - u3);
      const float k = focal_ * w;
      p.depth = u3 * w;
      p.u = factor_ * u1 * k + 0.5f;
      p.v = factor_ * u2 * k + 0.5f;
      return p;
    }
    const float r = u1 * u1 + u2 * u2;
    p.u = r > 0.0f ? u1 * far_depth / r : u1;
    p.v = r > 0.0f ? u2 * far_depth / r : u2;
    p.depth = far_depth;
    return p;
  }

 private:
  physical_view_matrix matrix_;
  float factor_ = 0, object_distance_ = 0, focal_ = 0, eye_ = 0;
  bool parallel_ = true;
};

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
// space, or, while the view is fixed, the screen shift. False, the view
// unchanged, for a move that would leave the centre or the shift no finite
// number (a distance near the largest real, a view of vanishing scale).
[[nodiscard]] bool pan_view(physical_view_state& view, pan_direction direction, float t);

// The list, grid and record forms rebuild the matrix from the axis scales
// first, then project every point as project_point_to_screen does and
// subtract screen_shift while shift_mode is 1. Output spans are (screen y,
// screen x, depth); a count beyond any span is cut to the shortest span.
void project_point_lists(const physical_view_state& view, physical_view_matrix& matrix, int32_t n,
                         std::span<float> screen_y, std::span<float> screen_x, std::span<float> depth,
                         std::span<const float> x, std::span<const float> y, std::span<const float> z,
                         const std::array<float, 3>& axis_scales, float factor, float perspective);
// An na x nb grid stored column by column (first index fastest).
void project_point_grid(const physical_view_state& view, physical_view_matrix& matrix, int32_t na, int32_t nb,
                        std::span<float> screen_y, std::span<float> screen_x, std::span<float> depth,
                        std::span<const float> x, std::span<const float> y, std::span<const float> z,
                        const std::array<float, 3>& axis_scales, float factor, float perspective);
// Records of three: input (x, y, z), output (screen x, screen y, depth).
void project_node_records(const physical_view_state& view, physical_view_matrix& matrix, int32_t n,
                          std::span<float> out, std::span<const float> in, const std::array<float, 3>& axis_scales,
                          float factor, float perspective);
// Parallel only, the shift always subtracted, depth = row 3 . p without
// the centre's depth. A count of 0 only rebuilds the matrix.
void set_view_matrix_project_points(const physical_view_state& view, physical_view_matrix& matrix, int32_t n,
                                    std::span<float> screen_y, std::span<float> screen_x, std::span<float> depth,
                                    std::span<const float> x, std::span<const float> y, std::span<const float> z,
                                    const std::array<float, 3>& axis_scales, float factor);
// The same keeping one point per merged number: point i is stored at the
// next output position only when the count stored so far is below
// numbering(i).
void set_view_matrix_project_lists(const physical_view_state& view, physical_view_matrix& matrix, int32_t n,
                                   std::span<float> screen_y, std::span<float> screen_x, std::span<float> depth,
                                   std::span<const float> x, std::span<const float> y, std::span<const float> z,
                                   const std::array<float, 3>& axis_scales, std::span<const int32_t> numbering,
                                   float factor);
// Two-dimensional: no rotation, no depth: (x - centre x) times the x axis
// scale and the model-to-view scale, and likewise y, about the centre of the
// current matrix (transformed_centre is its image under this mapping).
screen_point project_point_2d_to_screen(const physical_view_state& view, const physical_view_matrix& matrix, float x,
                                        float y, float factor);

// A projected point and its projected depth back to centred parallel
// coordinates (factor u1, factor u2, u3), under the view's perspective
// angle and object distance.
screen_point perspective_scale_2d(const physical_view_state& view, float screen_x, float screen_y, float depth);
// The perspective division of a centred view point (x, y, depth).
screen_point perspective_scale_3d(const physical_view_state& view, float x, float y, float depth);

// In place: second = (second - origin) factor, the same for first and
// third. Returns depth_to_screen_factor: |factor of second x zoom / factor
// of third|, times the focal distance in perspective (0 for a third factor
// of 0).
float normalise_point_list(const physical_view_state& view, std::span<float> first, std::span<float> second,
                           std::span<float> third, float origin_second, float origin_first, float origin_third,
                           float factor_second, float factor_first, float factor_third, int32_t n);
// Records of three words, each word (word - origin) factor.
void normalise_point_records(std::span<float> records, const std::array<float, 3>& origin,
                             const std::array<float, 3>& factor, int32_t n);
// A table of three columns of 500 rows (x, y, z), rows 1 to n.
void normalise_point_table(std::span<float> table, const std::array<float, 3>& origin,
                           const std::array<float, 3>& factor, int32_t n);
// In place: x = x / factor + origin for each axis; an axis of factor 0 is
// left as it stands.
void denormalise_point(std::array<float, 3>& p, const std::array<float, 3>& origin,
                       const std::array<float, 3>& factor);

}  // namespace hf::graphics
