// View projection and view arithmetic: one point or the rebuild of the
// matrix, the 3 x 3 operations of the view commands, and the view changes of
// the model extent, pans and zooms.
#include "graphics/view/view_projection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "run/utilities/numeric_geometry.h"

namespace hf::graphics {
namespace {

// Maps model points to the screen in two steps: rebuild_view_matrix folds rotation, axis factors
// and model scale into one matrix with its transformed centre, and the point functions apply it.
// The list, grid and record projections rebuild the matrix themselves, while the single-point ones
// take it as given, so it must be current with the view. Perspective angles up to parallel_limit
// count as parallel, which keeps a vanishing tangent out of the divisions. The pan and extent
// functions change only the view state, so a matrix built earlier is stale after them.
constexpr float parallel_limit = 0.001f;
constexpr float degrees_to_radians = 0.01745329f;

// Row and column count from 1 in a matrix stored row by row: element(m, 2, 3) reads m[5].
float element(const matrix3& m, int row, int column) { return m[static_cast<std::size_t>(3 * (row - 1) + column - 1)]; }

// A negative n gives 0, and the shortest list bounds the count, so a too large n cannot run past a
// span.
std::size_t projected_count_within(int32_t n, std::initializer_list<std::size_t> sizes) {
  std::size_t k = n > 0 ? static_cast<std::size_t>(n) : 0;
  for (std::size_t s : sizes) k = std::min(k, s);
  return k;
}

// Parallel, uncentred depth, the shift always subtracted.
screen_point project_parallel_uncentred(const physical_view_state& view, const physical_view_matrix& matrix, float x,
                                        float y, float z, float factor) {
  const auto& m = matrix.view_matrix;
  const view_offset u = centred_view_offset(matrix, x, y, z);
  return {factor * u.across + 0.5f - view.screen_shift[0], factor * u.up + 0.5f - view.screen_shift[1],
          m[6] * x + m[7] * y + m[8] * z};
}

// Distance at which a screen of height 1 fills the angle: 90 degrees gives 0.5. The angle must not
// be 0, so callers test parallel_limit first.
float projection_focal_distance(float perspective) { return 0.5f / std::tan(perspective / 2.0f); }

}  // namespace

// Applies the pan of a fixed view after projection; in other modes pan_view has already put the
// pan into the rotation centre. Depth is not touched.
screen_point with_screen_shift(const physical_view_state& view, screen_point p) {
  if (view.shift_mode == 1) {
    p.u -= view.screen_shift[0];
    p.v -= view.screen_shift[1];
  }
  return p;
}

void rebuild_view_matrix(const physical_view_state& view, const std::array<float, 3>& axis_scales,
                         physical_view_matrix& matrix) {
  for (std::size_t r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < 3; ++c) {
      // The axis factor goes with the column, so the model is stretched along its own axes before
      // it is turned. The factors come from the argument and may differ from view.axis_scales.
      matrix.view_matrix[3 * r + c] = view.view_rotation[3 * r + c] * axis_scales[c] * view.model_to_view_scale;
    }
  }
  for (std::size_t r = 0; r < 3; ++r) matrix.centre[r] = view.rotation_centre[r];
  for (std::size_t r = 0; r < 3; ++r) {
    // Needs the finished matrix above. With an identity rotation, x factor 2 and scale 0.1, m[0]
    // is 0.2 and a centre x of 5 becomes 1.
    matrix.transformed_centre[r] = matrix.view_matrix[3 * r] * view.rotation_centre[0] +
                                   matrix.view_matrix[3 * r + 1] * view.rotation_centre[1] +
                                   matrix.view_matrix[3 * r + 2] * view.rotation_centre[2];
  }
}

screen_projector::screen_projector(const physical_view_state& view, const physical_view_matrix& matrix,
                                   float perspective, float factor)
    : matrix_(matrix), factor_(factor), object_distance_(view.object_distance), parallel_(perspective <= parallel_limit) {
  // The focal and eye distances are worked out once here, so a loop over many points needs a
  // single tangent. They are set only for a perspective view. The angle is the argument, not
  // view.perspective_angle.
  if (!parallel_) {
    focal_ = 0.5f / std::tan(perspective / 2.0f);
    eye_ = focal_ + view.object_distance;
  }
}

// Does not apply the shift of a fixed view; the list functions add it with with_screen_shift. For
// many points, keep one screen_projector instead of calling this in a loop.
screen_point project_point_to_screen(const physical_view_state& view, const physical_view_matrix& matrix,
                                     float x, float y, float z, float perspective, float factor) {
  return screen_projector(view, matrix, perspective, factor)(x, y, z);
}

// Solves (a * diag(d)) x = r with the cofactors of a. There is no division by the determinant, so
// the result holds only for a matrix of determinant 1, such as a rotation, and no entry of d may
// be 0. With the identity, d = (2, 1, 1) and r = (1, 0, 0), x is (0.5, 0, 0).
std::array<float, 3> solve_3x3_cramer(const matrix3& a, const std::array<float, 3>& d, const std::array<float, 3>& r) {
  const auto A = [&](int i, int k) { return element(a, i, k); };
  return {((A(2, 2) * A(3, 3) - A(2, 3) * A(3, 2)) * r[0] + (A(1, 3) * A(3, 2) - A(1, 2) * A(3, 3)) * r[1] +
           (A(1, 2) * A(2, 3) - A(1, 3) * A(2, 2)) * r[2]) / d[0],
          ((A(2, 3) * A(3, 1) - A(2, 1) * A(3, 3)) * r[0] + (A(1, 1) * A(3, 3) - A(1, 3) * A(3, 1)) * r[1] +
           (A(1, 3) * A(2, 1) - A(1, 1) * A(2, 3)) * r[2]) / d[1],
          ((A(2, 1) * A(3, 2) - A(2, 2) * A(3, 1)) * r[0] + (A(1, 2) * A(3, 1) - A(1, 1) * A(3, 2)) * r[1] +
           (A(1, 1) * A(2, 2) - A(1, 2) * A(2, 1)) * r[2]) / d[2]};
}

// Combines rows, which are the screen axes, so the turn is about an axis of the screen and not of
// the model. Any axis other than 2 or 3 is taken as x. 90 degrees about axis 3 turns the identity
// into the rows (0, -1, 0), (1, 0, 0), (0, 0, 1), up to rounding.
void rotate_view_about_axis(matrix3& r, int32_t axis, float degrees) {
  const float a = degrees * degrees_to_radians;
  const float c = std::cos(a);
  const float s = std::sin(a);
  // Both rows are read after the first is written, so the old values are needed.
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

// Transpose of a times b. For rotations the transpose is the inverse, so this is the turn that
// leads from a to b: multiply_3x3(a, result) gives b again.
matrix3 multiply_transpose_3x3(const matrix3& a, const matrix3& b) {
  matrix3 c{};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j)
      c[3 * i + j] = a[i] * b[j] + a[3 + i] * b[3 + j] + a[6 + i] * b[6 + j];
  return c;
}

// Plain product a times b; swapping the arguments gives another rotation in general.
matrix3 multiply_3x3(const matrix3& a, const matrix3& b) {
  matrix3 c{};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 3; ++j)
      c[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
  return c;
}

// Takes the box as given, without the handling of empty and flat axes in set_view_from_model_box.
// The scale comes from the stretched widths, the centre stays in unstretched model units. A box 3
// by 4 by 0 with factors of 1 has diagonal 5 and scale 0.2.
void set_view_extent(physical_view_state& view, const std::array<float, 3>& min, const std::array<float, 3>& max) {
  std::array<float, 3> widths{};
  for (std::size_t a = 0; a < 3; ++a) {
    view.model_extent[a] = min[a];
    view.model_extent[3 + a] = max[a];
    widths[a] = (max[a] - min[a]) * view.axis_scales[a];
    view.rotation_centre[a] = (min[a] + max[a]) / 2.0f;
  }
  view.model_to_view_scale = run::inverse_diagonal_scale(widths);
}

bool pan_view(physical_view_state& view, pan_direction direction, float t) {
  const bool vertical = direction == pan_direction::up || direction == pan_direction::down;
  if (view.shift_mode == 1) {
    // Worked on as a copy, so a pan that is not finite is refused with the view unchanged; the
    // centre below is treated the same way.
    std::array<float, 2> shift = view.screen_shift;
    switch (direction) {
      case pan_direction::up: shift[1] -= t; break;
      case pan_direction::down: shift[1] += t; break;
      case pan_direction::left: shift[0] += t; break;
      case pan_direction::right: shift[0] -= t; break;
    }
    if (!std::isfinite(shift[0]) || !std::isfinite(shift[1])) return false;
    view.screen_shift = shift;
    return true;
  }
  const float p = 1.0f + 2.0f * view.object_distance * std::tan(view.perspective_angle / 2.0f);
  // Screen units to model units at the depth of the centre: with p 1.6, t 0.1, scale 0.2 and zoom
  // 1 the move is 0.8. A zero scale or zoom gives a value that the finite test below rejects.
  const float scaled = p * t / (view.model_to_view_scale * view.zoom_factor);
  const std::array<float, 3> rhs = vertical ? std::array<float, 3>{0.0f, scaled, 0.0f}
                                            : std::array<float, 3>{scaled, 0.0f, 0.0f};
  const std::array<float, 3> move = solve_3x3_cramer(view.view_rotation, view.axis_scales, rhs);
  // The centre moves against the picture: to shift the picture up or right, the centre goes down
  // or left.
  const float sign = direction == pan_direction::up || direction == pan_direction::right ? -1.0f : 1.0f;
  std::array<float, 3> centre = view.rotation_centre;
  for (std::size_t a = 0; a < 3; ++a) {
    centre[a] += sign * move[a];
    if (!std::isfinite(centre[a])) return false;
  }
  view.rotation_centre = centre;
  view.centre_moved_flag = 1;
  return true;
}

// Takes the start values from a default-constructed state. Distances, pan, shift mode, rotation
// centre and model scale are not assigned and keep their values.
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

// The y list comes before the x list among the outputs, so mind the order when passing spans.
void project_point_lists(const physical_view_state& view, physical_view_matrix& matrix, int32_t n,
                         std::span<float> screen_y, std::span<float> screen_x, std::span<float> depth,
                         std::span<const float> x, std::span<const float> y, std::span<const float> z,
                         const std::array<float, 3>& axis_scales, float factor, float perspective) {
  rebuild_view_matrix(view, axis_scales, matrix);
  const std::size_t k = projected_count_within(n, {screen_y.size(), screen_x.size(), depth.size(), x.size(), y.size(), z.size()});
  const screen_projector project(view, matrix, perspective, factor);
  for (std::size_t i = 0; i < k; ++i) {
    const screen_point p = with_screen_shift(view, project(x[i], y[i], z[i]));
    screen_y[i] = p.v;
    screen_x[i] = p.u;
    depth[i] = p.depth;
  }
}

void project_point_grid(const physical_view_state& view, physical_view_matrix& matrix, int32_t na, int32_t nb,
                        std::span<float> screen_y, std::span<float> screen_x, std::span<float> depth,
                        std::span<const float> x, std::span<const float> y, std::span<const float> z,
                        const std::array<float, 3>& axis_scales, float factor, float perspective) {
  // Multiplied in 64 bits: 70000 by 70000 is 4.9e9, too much for int32_t. The capped count is then
  // bounded by the list lengths.
  const int64_t count = na > 0 && nb > 0 ? int64_t{na} * nb : 0;
  const auto n = static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
  project_point_lists(view, matrix, n, screen_y, screen_x, depth, x, y, z, axis_scales, factor, perspective);
}

void project_node_records(const physical_view_state& view, physical_view_matrix& matrix, int32_t n,
                          std::span<float> out, std::span<const float> in, const std::array<float, 3>& axis_scales,
                          float factor, float perspective) {
  rebuild_view_matrix(view, axis_scales, matrix);
  // Whole records only: a trailing part of a record is left out.
  const std::size_t k = projected_count_within(n, {out.size() / 3, in.size() / 3});
  const screen_projector project(view, matrix, perspective, factor);
  for (std::size_t i = 0; i < k; ++i) {
    // A record is read in full before it is written, so out and in may be the same memory. Here u
    // is stored before v, unlike in the list functions.
    const screen_point p = with_screen_shift(view, project(in[3 * i], in[3 * i + 1], in[3 * i + 2]));
    out[3 * i] = p.u;
    out[3 * i + 1] = p.v;
    out[3 * i + 2] = p.depth;
  }
}

// Parallel whatever the perspective angle of the view, and the depth keeps the share of the
// rotation centre.
void set_view_matrix_project_points(const physical_view_state& view, physical_view_matrix& matrix, int32_t n,
                                    std::span<float> screen_y, std::span<float> screen_x, std::span<float> depth,
                                    std::span<const float> x, std::span<const float> y, std::span<const float> z,
                                    const std::array<float, 3>& axis_scales, float factor) {
  rebuild_view_matrix(view, axis_scales, matrix);
  const std::size_t k = projected_count_within(n, {screen_y.size(), screen_x.size(), depth.size(), x.size(), y.size(), z.size()});
  for (std::size_t i = 0; i < k; ++i) {
    const screen_point p = project_parallel_uncentred(view, matrix, x[i], y[i], z[i], factor);
    screen_y[i] = p.v;
    screen_x[i] = p.u;
    depth[i] = p.depth;
  }
}

void set_view_matrix_project_lists(const physical_view_state& view, physical_view_matrix& matrix, int32_t n,
                                   std::span<float> screen_y, std::span<float> screen_x, std::span<float> depth,
                                   std::span<const float> x, std::span<const float> y, std::span<const float> z,
                                   const std::array<float, 3>& axis_scales, std::span<const int32_t> numbering,
                                   float factor) {
  rebuild_view_matrix(view, axis_scales, matrix);
  // The output lists are bounded separately by room, because skipped points take no place in them.
  const std::size_t k = projected_count_within(n, {x.size(), y.size(), z.size(), numbering.size()});
  const std::size_t room = std::min({screen_y.size(), screen_x.size(), depth.size()});
  std::size_t stored = 0;
  for (std::size_t i = 0; i < k && stored < room; ++i) {
    // Point i is kept only if its number exceeds the count stored so far. With numbers 1, 1, 2 the
    // first and third points are stored, in places 0 and 1, and the second is skipped.
    if (static_cast<int64_t>(stored) >= numbering[i]) continue;
    const screen_point p = project_parallel_uncentred(view, matrix, x[i], y[i], z[i], factor);
    screen_y[stored] = p.v;
    screen_x[stored] = p.u;
    depth[stored] = p.depth;
    ++stored;
  }
}

screen_point project_point_2d_to_screen(const physical_view_state& view, const physical_view_matrix& matrix, float x,
                                        float y, float factor) {
  // The plan mapping scales each axis alone, so x of the matrix centre is
  // the x shown at the screen centre: it is taken away first, in double.
  const auto across = [&](float a, std::size_t axis) {
    const double scale = static_cast<double>(view.axis_scales[axis]) * static_cast<double>(view.model_to_view_scale);
    return static_cast<float>((static_cast<double>(a) - matrix.centre[axis]) * scale);
  };
  // Rotation, perspective and pan play no part, and the depth keeps its default.
  screen_point p;
  p.u = across(x, 0) * factor + 0.5f;
  p.v = across(y, 1) * factor + 0.5f;
  return p;
}

// Inverse of perspective_scale_3d. With e 1 and eye 2.5, x 0.2 at depth 0.5 goes there to 0.6 and
// 0.25; here q is 1.25 and the same 0.2 and 0.5 come back.
screen_point perspective_scale_2d(const physical_view_state& view, float screen_x, float screen_y, float depth) {
  if (view.perspective_angle <= parallel_limit) return {screen_x - 0.5f, screen_y - 0.5f, depth};
  const float e = projection_focal_distance(view.perspective_angle);
  const float eye = e + view.object_distance;
  const float q = 1.0f + depth;
  // A projected depth of -1 or less belongs to no point in front of the
  // eye: leave the point uncorrected and give it the far depth.
  if (!(q > 0.0f)) return {screen_x - 0.5f, screen_y - 0.5f, far_depth};
  return {(screen_x - 0.5f) * eye / (e * q), (screen_y - 0.5f) * eye / (e * q), eye * depth / q};
}

screen_point perspective_scale_3d(const physical_view_state& view, float x, float y, float depth) {
  if (view.perspective_angle <= parallel_limit) return {x + 0.5f, y + 0.5f, depth};
  const float e = projection_focal_distance(view.perspective_angle);
  const float eye = e + view.object_distance;
  // The margin matters only for huge coordinates; at ordinary sizes it vanishes in float and the
  // test is depth < eye.
  const float limit = eye - 1.0e-15f * std::max({x, y, depth});
  if (depth < limit) {
    const float w = 1.0f / (eye - depth);
    const float k = e * w;
    return {x * k + 0.5f, y * k + 0.5f, depth * w};
  }
  // At or behind the eye the division would fail or mirror the point, so it is enlarged tenfold
  // instead.
  return {10.0f * x + 0.5f, 10.0f * y + 0.5f, 10.0f * depth};
}

// Scales the three lists in place; the origins and factors are passed with the second list ahead
// of the first. The result is the ratio of the second to the third factor, with zoom and, in
// perspective, the focal distance: factors 2 and 4 at zoom 3 give 1.5.
float normalise_point_list(const physical_view_state& view, std::span<float> first, std::span<float> second,
                           std::span<float> third, float origin_second, float origin_first, float origin_third,
                           float factor_second, float factor_first, float factor_third, int32_t n) {
  const std::size_t k = projected_count_within(n, {first.size(), second.size(), third.size()});
  for (std::size_t i = 0; i < k; ++i) {
    second[i] = (second[i] - origin_second) * factor_second;
    first[i] = (first[i] - origin_first) * factor_first;
    third[i] = (third[i] - origin_third) * factor_third;
  }
  // No ratio exists for a zero factor; the lists have already been changed by then.
  if (factor_third == 0.0f) return 0.0f;
  float d = std::fabs(factor_second * view.zoom_factor / factor_third);
  if (view.perspective_angle > parallel_limit) d *= projection_focal_distance(view.perspective_angle);
  return d;
}

void normalise_point_records(std::span<float> records, const std::array<float, 3>& origin,
                             const std::array<float, 3>& factor, int32_t n) {
  const std::size_t k = projected_count_within(n, {records.size() / 3});
  for (std::size_t i = 0; i < k; ++i)
    for (std::size_t a = 0; a < 3; ++a) records[3 * i + a] = (records[3 * i + a] - origin[a]) * factor[a];
}

void normalise_point_table(std::span<float> table, const std::array<float, 3>& origin,
                           const std::array<float, 3>& factor, int32_t n) {
  constexpr std::size_t rows = 500;
  // The columns lie 500 apart whatever n is, so the second coordinate of row 2 is at 502. A table
  // shorter than 1500 is left untouched.
  const std::size_t k = projected_count_within(n, {rows, table.size() >= 3 * rows ? rows : 0});
  for (std::size_t a = 0; a < 3; ++a)
    for (std::size_t i = 0; i < k; ++i) table[a * rows + i] = (table[a * rows + i] - origin[a]) * factor[a];
}

void denormalise_point(std::array<float, 3>& p, const std::array<float, 3>& origin,
                       const std::array<float, 3>& factor) {
  for (std::size_t a = 0; a < 3; ++a)
    if (factor[a] != 0.0f) p[a] = p[a] / factor[a] + origin[a];
}

}  // namespace hf::graphics
