// Element quality measures of one brick or quadrilateral: corner angles,
// smallest dimension, one-point volume, diagonal aspect ratio, warpage, and
// the values of each measure code.
#include "part/quality/element_measures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "run/utilities/numeric_geometry.h"

namespace hf::part {
namespace {

using corner_pair = std::pair<int, int>;  // corners from 1

// The 28 corner pairs of the smallest dimension: edges, face diagonals, body diagonals.
constexpr std::array<corner_pair, 28> brick_dimension_pairs{{
    {1, 2}, {1, 5}, {1, 4}, {2, 3}, {2, 6}, {3, 4}, {3, 7}, {4, 8}, {5, 6}, {5, 8}, {6, 7}, {7, 8},
    {1, 6}, {2, 5}, {3, 8}, {4, 7}, {6, 8}, {5, 7}, {1, 3}, {1, 8}, {2, 7}, {2, 4}, {3, 6}, {4, 5},
    {1, 7}, {2, 8}, {3, 5}, {4, 6},
}};
// The four edges come first, then the two diagonals.
constexpr std::array<corner_pair, 6> quad_dimension_pairs{{{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 3}, {2, 4}}};
// The 16 diagonals of the aspect ratio: two of each face, then the body diagonals.
constexpr std::array<corner_pair, 16> brick_diagonals{{
    {1, 3}, {2, 4}, {5, 7}, {6, 8}, {1, 6}, {2, 5}, {3, 8}, {4, 7}, {1, 8}, {4, 5}, {2, 7}, {3, 6},
    {1, 7}, {2, 8}, {3, 5}, {4, 6},
}};
// The three edge pairs at each brick corner, and the neighbours at each shell corner.
constexpr std::array<std::array<corner_pair, 3>, 8> brick_corner_edges{{
    {{{2, 5}, {5, 4}, {4, 2}}},
    {{{3, 6}, {6, 1}, {1, 3}}},
    {{{2, 7}, {7, 4}, {4, 2}}},
    {{{1, 3}, {3, 8}, {8, 1}}},
    {{{1, 6}, {6, 8}, {8, 1}}},
    {{{2, 5}, {5, 7}, {7, 2}}},
    {{{3, 6}, {6, 8}, {8, 3}}},
    {{{4, 7}, {7, 5}, {5, 4}}},
}};
// Entry c - 1 holds the two corners joined to corner c by an edge: corner 2 has 3 and 1.
constexpr std::array<corner_pair, 4> quad_corner_edges{{{2, 4}, {3, 1}, {4, 2}, {1, 3}}};
// The six faces in the order of the warpage.
constexpr std::array<std::array<int, 4>, 6> warpage_faces{{
    {1, 2, 3, 4}, {5, 6, 7, 8}, {2, 3, 7, 6}, {1, 5, 8, 4}, {1, 2, 6, 5}, {3, 4, 8, 7},
}};

// Radians become degrees by division by the single-precision factor pi / 180.
constexpr float degrees_to_radians = static_cast<float>(std::numbers::pi / 180.0);

// Takes corner numbers from 1, as the pair tables hold them, and leaves out the root so that
// callers can compare squares and take one root at the end.
template <typename Corners>
float squared_distance(const Corners& e, int a, int b) {
  const float dx = e.x[a - 1] - e.x[b - 1];
  const float dy = e.y[a - 1] - e.y[b - 1];
  const float dz = e.z[a - 1] - e.z[b - 1];
  return dx * dx + dy * dy + dz * dz;
}

// Running minima of squared lengths start above every one of them, so that
// those beyond huge_value, of elements larger than about 1.8e9, count too.
constexpr float above_every_length = std::numeric_limits<float>::infinity();

// The least square is found first and its root taken once. Two coinciding corners make the result
// 0. A distance that is not a number is passed over, because std::min then keeps the running
// value.
template <typename Corners, std::size_t N>
float smallest_over(const Corners& e, const std::array<corner_pair, N>& pairs) {
  float least = above_every_length;
  for (const auto& [a, b] : pairs) least = std::min(least, squared_distance(e, a, b));
  return least > 0.0f ? std::sqrt(least) : least;
}

// Takes squared lengths and returns the ratio of the lengths themselves: squares 1 and 4 give
// sqrt(4 / 1) = 2. An element shrunk to a point gives 0. A null shortest diagonal beside a longer
// one fails the tiny_ratio test, so huge_value is returned without a division by 0.
float aspect_from(float dmin, float dmax) {
  if (dmax == 0.0f) return 0.0f;
  return dmax * tiny_ratio < dmin ? std::sqrt(dmax / dmin) : huge_value;
}

// The signed departure from a right angle at corner c, in degrees: 90 gives 0, 60 gives -30. A
// corner that coincides with a neighbour has corner_angle 0 and so reads -90.
template <typename Corners>
float deviated_angle(const Corners& e, int c, int a, int b) {
  const auto i = [](int n) { return static_cast<std::size_t>(n - 1); };
  const float angle = corner_angle(e.x[i(c)], e.y[i(c)], e.z[i(c)], e.x[i(a)], e.y[i(a)], e.z[i(a)], e.x[i(b)],
                                   e.y[i(b)], e.z[i(b)]);
  return angle / degrees_to_radians - 90.0f;
}

// Expects unit vectors. Rounding can carry the product of two parallel ones just past 1, where
// acos would give no number, hence the limits before it.
float angle_of_normals(const run::vector3& a, const run::vector3& b) {
  float c = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  if (c < -1.0f) c = -1.0f;
  if (c > 1.0f) c = 1.0f;
  return std::acos(c) / degrees_to_radians;
}

run::vector3 point_of(const quad_corners& q, int n) {
  return {q.x[n - 1], q.y[n - 1], q.z[n - 1]};
}
run::vector3 minus(const run::vector3& a, const run::vector3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// The node numbers go along with the coordinates because warpage_quad decides by them whether a
// face is collapsed.
quad_corners face_of(const hex_corners& e, const std::array<int, 4>& face) {
  quad_corners q;
  for (int m = 0; m < 4; ++m) {
    const auto c = static_cast<std::size_t>(face[m] - 1);
    q.x[m] = e.x[c];
    q.y[m] = e.y[c];
    q.z[m] = e.z[c];
    q.nodes[m] = e.nodes[c];
  }
  return q;
}

}  // namespace

// The code is the position in names plus 1, so the order of names has to follow the values of
// measure_code: "volume" gives 1 and "warp" 14. Trailing blanks are dropped, but leading blanks
// and upper case prevent a match. A blank or unknown keyword gives none.
measure_code measure_code_of(std::string_view keyword) {
  constexpr std::array<std::string_view, measure_code_count> names{
      "volume", "avolume", "jacobian", "orthogon", "smallest", "pointvol", "aspect",
      "dvi",    "dvj",     "dvk",      "dli",      "dlj",      "dlk",      "warp"};
  while (!keyword.empty() && keyword.back() == ' ') keyword.remove_suffix(1);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (keyword == names[i]) return static_cast<measure_code>(i + 1);
  }
  return measure_code::none;
}

// The angle in radians at point 0 between the directions to points 1 and 2. If either point
// coincides with point 0 there is no direction, and the angle is 0.
float corner_angle(float x0, float y0, float z0, float x1, float y1, float z1, float x2, float y2, float z2) {
  const float ux = x1 - x0, uy = y1 - y0, uz = z1 - z0;
  const float vx = x2 - x0, vy = y2 - y0, vz = z2 - z0;
  const float uu = ux * ux + uy * uy + uz * uz;
  const float vv = vx * vx + vy * vy + vz * vz;
  if (uu == 0.0f || vv == 0.0f) return 0.0f;
  // The two roots are applied one after the other. With legs of 1e10 each square is 1e20, which
  // fits, while the product of the squares, 1e40, would overflow a 32-bit real.
  float c = (ux * vx + uy * vy + uz * vz) * (1.0f / std::sqrt(uu)) * (1.0f / std::sqrt(vv));
  if (c > 1.0f) c = 1.0f;
  if (c < -1.0f) c = -1.0f;
  return std::acos(c);
}

float smallest_dimension_hexahedron(const hex_corners& e) { return smallest_over(e, brick_dimension_pairs); }
float smallest_dimension_quad(const quad_corners& q) { return smallest_over(q, quad_dimension_pairs); }

// The determinant at the centre of the brick, where the one-point rule has weight 1. Its sign is
// kept, so a mirrored brick gives a negative value, unlike brick_volume.
float one_point_volume(const hex_corners& e) {
  float xr, xs, xt, yr, ys, yt, zr, zs, zt;
  trilinear_derivatives(0.5f, 0.5f, 0.5f, e.x, xr, xs, xt);
  trilinear_derivatives(0.5f, 0.5f, 0.5f, e.y, yr, ys, yt);
  trilinear_derivatives(0.5f, 0.5f, 0.5f, e.z, zr, zs, zt);
  const float det = xr * (ys * zt - zs * yt) - xs * (yr * zt - zr * yt) + xt * (yr * zs - zr * ys);
  // The six products of the determinant's expansion set the scale of its rounding. A sum within
  // 1e-5 of the largest counts as cancellation and becomes 0: with a largest product of 1000, a
  // determinant of 0.005 is below 0.01 and is dropped.
  const float largest = std::max({std::fabs(xr * ys * zt), std::fabs(xr * zs * yt), std::fabs(xs * zr * yt),
                                  std::fabs(xs * yr * zt), std::fabs(xt * yr * zs), std::fabs(xt * zr * ys)});
  return std::fabs(det) > 1.0e-5f * largest ? det : 0.0f;
}

// Face and body diagonals are compared together, so a perfect cube does not give 1: its squares
// are 2 and 3 for unit edges, and the ratio is sqrt(1.5), about 1.22.
float aspect_ratio_hexahedron(const hex_corners& e) {
  float dmin = above_every_length, dmax = -huge_value;
  for (const auto& [a, b] : brick_diagonals) {
    const float d = squared_distance(e, a, b);
    dmin = std::min(dmin, d);
    dmax = std::max(dmax, d);
  }
  return aspect_from(dmin, dmax);
}

// Only the two diagonals count, so every rectangle with nonzero diagonals of ordinary size gives
// 1, however long it is.
float aspect_ratio_quad(const quad_corners& q) {
  const float d13 = squared_distance(q, 1, 3);
  const float d24 = squared_distance(q, 4, 2);
  return aspect_from(std::min({above_every_length, d13, d24}), std::max({-huge_value, d13, d24}));
}

std::array<float, 2> warpage_quad(const quad_corners& q) {
  const auto& n = q.nodes;
  // A repeated node number marks a collapsed quadrilateral, such as a triangle, which counts as
  // flat. The test goes by number, so distinct nodes at the same place still go on to the normals.
  if (n[0] == n[1] || n[0] == n[2] || n[0] == n[3] || n[1] == n[2] || n[1] == n[3] || n[2] == n[3]) return {0, 0};
  const run::vector3 p1 = point_of(q, 1), p2 = point_of(q, 2), p3 = point_of(q, 3), p4 = point_of(q, 4);
  // The quadrilateral is split along diagonal 2-4 for n1 and n2, then along 1-3 for n3 and n4, and
  // each split gives the angle between its two triangles. The edge order matters: both normals of
  // a split point the same way on a flat square, and swapping the edges of one would turn 0 into
  // 180 degrees.
  const run::vector3 n1 = unit_size_normal(minus(p2, p1), minus(p4, p1));
  const run::vector3 n2 = unit_size_normal(minus(p4, p3), minus(p2, p3));
  const run::vector3 n3 = unit_size_normal(minus(p1, p2), minus(p3, p2));
  const run::vector3 n4 = unit_size_normal(minus(p3, p4), minus(p1, p4));
  return {angle_of_normals(n1, n2), angle_of_normals(n3, n4)};
}

std::array<float, 12> warpage_hexahedron(const hex_corners& e) {
  std::array<float, 12> a{};
  for (std::size_t f = 0; f < warpage_faces.size(); ++f) {
    const std::array<float, 2> w = warpage_quad(face_of(e, warpage_faces[f]));
    // Face f fills entries 2f and 2f + 1, in the order of warpage_faces.
    a[2 * f] = w[0];
    a[2 * f + 1] = w[1];
  }
  return a;
}

element_values brick_measure_values(measure_code code, const hex_corners& e) {
  element_values out;
  brick_measure_values(code, e, out);
  return out;
}

// The caller's out can be used again from brick to brick, since count and bad are reset here
// before any value is added.
void brick_measure_values(measure_code code, const hex_corners& e, element_values& out) {
  out.count = 0;
  out.bad = false;
  determinant_array dj{};
  integration_result r;
  switch (code) {
    case measure_code::volume:
      integrate_hexahedron(2, e, dj, r, integration_mode::volume);
      out.add(r.volume);
      // Eight points with no negative determinant count to 8. A single negative one gives 7 - 1 =
      // 6, so one is enough to mark the brick bad even when its total volume is positive.
      out.bad = r.sign_count < 8.0f;
      break;
    case measure_code::avolume:
      integrate_hexahedron(2, e, dj, r, integration_mode::absolute_volume);
      out.add(r.absolute_volume);
      out.bad = r.sign_count < 8.0f;
      break;
    case measure_code::jacobian:
      integrate_hexahedron(2, e, dj, r, integration_mode::relative_jacobian);
      for (const float v : dj) out.add(v);
      out.bad = r.sign_count < 8.0f;
      break;
    case measure_code::orthogon:
      // Three angles at each of eight corners give 24 values, in corner order.
      for (int c = 1; c <= 8; ++c) {
        for (const auto& [a, b] : brick_corner_edges[static_cast<std::size_t>(c - 1)]) {
          out.add(deviated_angle(e, c, a, b));
        }
      }
      break;
    case measure_code::smallest:
      out.add(smallest_dimension_hexahedron(e));
      break;
    case measure_code::pointvol: {
      const float v = one_point_volume(e);
      out.add(v);
      // Zero is bad too, which takes in the nearly flat bricks that one_point_volume rounds down
      // to 0.
      out.bad = v <= 0.0f;
      break;
    }
    case measure_code::aspect:
      out.add(aspect_ratio_hexahedron(e));
      break;
    case measure_code::warp:
      for (const float v : warpage_hexahedron(e)) out.add(v);
      break;
    // A code without a case leaves count at 0 and bad false.
    default:
      break;
  }
}

// h is half the thickness, as integrate_shell offsets the corners by h to both sides. With
// volume_scale the volumes are divided by h, which must then not be 0: a flat unit square with h =
// 0.5 has volume 1 and gives 2, the same for any positive h.
element_values quad_measure_values(measure_code code, const quad_corners& q, float h, bool volume_scale) {
  element_values out;
  determinant_array dj{};
  integration_result r;
  const auto scaled = [&](float v) { return volume_scale ? v / h : v; };
  switch (code) {
    case measure_code::volume:
    // A shell has no one-point form here, so pointvol takes the same eight-point volume.
    case measure_code::pointvol:
      integrate_shell(q, h, dj, r, integration_mode::volume);
      out.add(scaled(r.volume));
      out.bad = r.sign_count < 8.0f;
      break;
    case measure_code::avolume:
      integrate_shell(q, h, dj, r, integration_mode::absolute_volume);
      out.add(scaled(r.absolute_volume));
      out.bad = r.sign_count < 8.0f;
      break;
    case measure_code::jacobian:
      integrate_shell(q, h, dj, r, integration_mode::relative_jacobian);
      // The shell's relative Jacobians are taken at four mid-surface points, so only entries 0 to
      // 3 of dj are filled and the full sign count is 4, not 8.
      for (int k = 0; k < 4; ++k) out.add(dj[static_cast<std::size_t>(k)]);
      out.bad = r.sign_count < 4.0f;
      break;
    case measure_code::orthogon:
      for (int c = 1; c <= 4; ++c) {
        const auto& [a, b] = quad_corner_edges[static_cast<std::size_t>(c - 1)];
        out.add(deviated_angle(q, c, a, b));
      }
      break;
    case measure_code::smallest:
      out.add(smallest_dimension_quad(q));
      break;
    case measure_code::aspect:
      out.add(aspect_ratio_quad(q));
      break;
    case measure_code::warp:
      for (const float v : warpage_quad(q)) out.add(v);
      break;
    default:
      break;
  }
  return out;
}

// A brick with more negative points than positive ones has its volume negated by the integration,
// so the sign of this result does not tell whether the brick is mirrored.
float brick_volume(const hex_corners& e) {
  determinant_array dj{};
  integration_result r;
  integrate_hexahedron(2, e, dj, r, integration_mode::volume);
  return r.volume;
}

// The test is strict, so a denominator of 0 gives no value even for 0 / 0, and a formed quotient
// stays below about 3.2e17 in size. For 1 over 1e-18, 3.16e-18 is not below 1e-18 and nothing is
// returned.
std::optional<float> guarded_ratio(float numerator, float denominator) {
  if (std::fabs(numerator) * tiny_ratio < std::fabs(denominator)) return numerator / denominator;
  return std::nullopt;
}

float segment_length(float xa, float ya, float za, float xb, float yb, float zb) {
  const float dx = xb - xa, dy = yb - ya, dz = zb - za;
  const float d = dx * dx + dy * dy + dz * dz;
  return d > 0.0f ? std::sqrt(d) : 0.0f;
}

}  // namespace hf::part
