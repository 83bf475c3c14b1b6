// Numeric and geometric utilities: cross products and unit normals, angles,
// normals of quadrilaterals, an orthonormal frame about an axis, 2 by 2 and
// 3 by 3 inverses, a matrix product and the closest point of two lines.
//
// Reals are 32-bit unless a routine is marked double; angles are in radians.
// Nothing here writes a message: degenerate input is reported through a
// numeric_status or a special result (a zero vector, a zero angle).
// Matrices are stored column by column; the 3 by 3 inverse gives its result
// in the storage order of its input, so it serves either order.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace hf::run {

using vector3 = std::array<float, 3>;
using vector3_double = std::array<double, 3>;
using point2 = std::array<float, 2>;

enum class numeric_status : int {
  done = 0,
  degenerate = 1,       // singular matrix, parallel or null lines, refused input
  ill_conditioned = 2,  // 2 by 2 inverse: an entry is not small against the determinant
};

// c = a x b: cx = ay bz - az by, cy = az bx - ax bz, cz = ax by - ay bx.
[[nodiscard]] vector3 cross_product_3(const vector3& a, const vector3& b);
[[nodiscard]] vector3_double cross_product_3_double(const vector3_double& a,
                                                    const vector3_double& b);

// The half width that a picture's extent box gives an axis of less width:
// 3.16e-18, or a millionth of the widest axis when that is smaller, so that
// a model of any size keeps its own shape and fills the frame (a block of
// side 1e-20 would otherwise be widened to a thousand times its size).
// widest 0 (every point in one place) gives 3.16e-18.
[[nodiscard]] float flat_axis_half_width(float widest);

// The model-to-view scale of a box whose axis widths (already multiplied
// by the axis scales) are given: 1 / its diagonal. Worked in float as the
// pictures always have, and in double where the squares leave the range of
// normal floats (a model smaller than 1e-19 or larger than 1e19); 1 for a
// box without a diagonal or one whose scale no float holds.
[[nodiscard]] float inverse_diagonal_scale(const std::array<float, 3>& widths);

// h times factor (above 1), or the next float above h where that product
// rounds back to h (a subnormal h of few significant bits), so that a loop
// that grows an edge until something fits always ends.
[[nodiscard]] float grown_by_at_least_one_place(float h, float factor);

// trunc(cells) as a count in [least, most]: not a number gives least, a value
// beyond either bound that bound. Every sizing that turns a ratio of lengths
// into a count of cells (an extent over a subnormal, a huge or a not finite
// edge) converts through here, so no ratio becomes an integer it cannot hold.
[[nodiscard]] int64_t bounded_cell_count(double cells, int64_t least, int64_t most);

// a x b divided by its length; a null product stays (0, 0, 0).
[[nodiscard]] vector3 unit_normal(const vector3& a, const vector3& b);

// The angle of (x, y) in (-pi, pi]: 0 for (0, 0) of either sign, +pi/2 or
// -pi/2 by the sign of y when |x| is not above 3.16e-18 |y|, +pi for a zero y
// of either sign and a negative x.
[[nodiscard]] float safe_atan2(float y, float x);
[[nodiscard]] double safe_atan2_double(double y, double x);

// The angle at c between p1 and p2, in [0, pi]; 0 when either point lies on c.
[[nodiscard]] float angle_between_3d(const vector3& p1, const vector3& c, const vector3& p2);
// The angle at c from p1 to p2 in [-pi, pi]: negative for a counter-clockwise
// turn, positive for a clockwise one; 0 when either point lies on c.
[[nodiscard]] float signed_angle_2d(const point2& p1, const point2& c, const point2& p2);

// The averaged unit normal of the quadrilateral with corners 1 to 4: the mean
// direction of the four corner normals that are not null, made unit; (0, 0, 0)
// when every corner is degenerate or the normals cancel.
[[nodiscard]] vector3 quad_unit_normal(std::span<const float, 4> x, std::span<const float, 4> y,
                                       std::span<const float, 4> z);

// The unit normal at each corner of the quadrilateral of four nodes, in corner
// order; x, y and z are indexed by node number (from 1). A degenerate corner
// gives (0, 0, 0). A node number outside the arrays is refused: degenerate,
// normals untouched.
[[nodiscard]] numeric_status quad_corner_normals(std::span<const float> x, std::span<const float> y,
                                                 std::span<const float> z,
                                                 std::span<const int32_t, 4> nodes,
                                                 std::array<vector3, 4>& normals);

// A right-handed orthonormal frame u, v, w with w along the axis: words 1-3
// u, 4-6 v, 7-9 w. An axis of squared length 0 gives the identity.
[[nodiscard]] std::array<float, 9> axis_rotation_matrix(const vector3& axis);

// inv = (d, -b, -c, a) / (a d - b c). degenerate when the determinant is
// negligible against a d and b c; ill_conditioned when an entry times the
// precision of a real is not below it; inv is written only when done.
[[nodiscard]] numeric_status invert_2x2(float a, float b, float c, float d,
                                        std::span<float, 4> inv);
[[nodiscard]] numeric_status invert_2x2_double(double a, double b, double c, double d,
                                               std::span<double, 4> inv);

// The inverse by cofactors, in the storage order of m; degenerate (inv not
// written) when the determinant is not above 1e-6 times the sum of the
// magnitudes of its three terms. inv may be m itself.
[[nodiscard]] numeric_status invert_3x3(std::span<const float, 9> m, std::span<float, 9> inv);

// c = b a, with a n by m, b p by n and c p by m, all column by column. A size
// below 1, an array shorter than its matrix or a c that overlaps a or b is
// refused: degenerate, c untouched.
[[nodiscard]] numeric_status multiply_matrices(std::span<const float> a, std::span<const float> b,
                                               std::span<float> c, int32_t n, int32_t m, int32_t p);

// The midpoint of the shortest segment between line PQ and line RS.
// degenerate (out untouched) when P = Q, R = S or the lines are parallel.
[[nodiscard]] numeric_status closest_point_of_two_lines(const vector3_double& p,
                                                        const vector3_double& q,
                                                        const vector3_double& r,
                                                        const vector3_double& s,
                                                        vector3_double& out);

}  // namespace hf::run
