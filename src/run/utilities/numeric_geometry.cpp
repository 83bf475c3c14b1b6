// Numeric and geometric utilities: vectors, angles, quadrilateral normals, the
// frame about an axis, small inverses, the matrix product and the closest
// point of two lines. Formulas keep the documented order of operations so
// that results are the same on every build.
#include "run/utilities/numeric_geometry.h"
#include "run/utilities/vector_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace hf::run {
namespace {

// A quantity is negligible against another when it is not above this many
// times it.
constexpr float negligible_ratio_single = 3.16e-18f;
constexpr double negligible_ratio_double = 3.16e-18;
// The relative precision of a 32-bit real, as the 2 by 2 inverse uses it.
constexpr float real_precision = 1.193e-7f;

// The normal at corner k of a quadrilateral: (P(k+1) - P(k)) x (P(k-1) - P(k)).
vector3 corner_product(const std::array<vector3, 4>& corners, int k) {
  const vector3& here = corners[static_cast<std::size_t>(k)];
  const vector3 a = sub(corners[static_cast<std::size_t>((k + 1) % 4)], here);
  // The previous corner is taken as k + 3, not k - 1, so the remainder is never negative: corner 0
  // pairs corners 1 and 3.
  const vector3 b = sub(corners[static_cast<std::size_t>((k + 3) % 4)], here);
  return cross_product_3(a, b);
}

// True when the two ranges share a word.
bool overlaps(std::span<const float> a, std::span<const float> b) {
  // An empty range shares nothing, yet the test below would report an overlap if its pointer lay
  // inside the other range.
  if (a.empty() || b.empty()) return false;
  // std::less orders pointers into unrelated arrays consistently, which the built-in < does not
  // promise. Both ranges are half open, so two that merely touch do not overlap.
  const std::less<const float*> before;
  return before(a.data(), b.data() + b.size()) && before(b.data(), a.data() + a.size());
}

}  // namespace

vector3 cross_product_3(const vector3& a, const vector3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

vector3_double cross_product_3_double(const vector3_double& a, const vector3_double& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float flat_axis_half_width(float widest) {
    constexpr float least_half_width = 3.16e-18f;
    constexpr float share_of_widest = 1.0e-6f;
    const float share = widest * share_of_widest;
    // The share wins only for a widest axis below about 3.16e-12: 1e-20 gives 1e-26. The test
    // share > 0 sends a zero width, and one so small that the product underflows to 0, to the
    // fixed value.
    return share > 0.0f && share < least_half_width ? share : least_half_width;
}

float inverse_diagonal_scale(const std::array<float, 3>& widths) {
    float sum = 0.0f;
    for (const float w : widths) sum += w * w;
    // Zero, subnormal, infinite and not-a-number sums all fail this test. Widths near 1e-20 have
    // squares near 1e-40, already subnormal and short of digits, and widths near 1e20 overflow to
    // infinity; both go on to the double path.
    if (std::isnormal(sum)) {
        const float scale = 1.0f / std::sqrt(sum);
        if (std::isnormal(scale)) return scale;
    }
    // The square of any finite non-zero float fits a normal double, so for finite widths this sum
    // is 0 only when every width is 0.
    double wide_sum = 0.0;
    for (const float w : widths) wide_sum += static_cast<double>(w) * static_cast<double>(w);
    const double scale = 1.0 / std::sqrt(wide_sum);
    // The comparisons are negated so that a not-a-number fails them too. A diagonal of 1e-40 would
    // need a scale of 1e40, above the largest float, and one of 3e38 a scale below the smallest
    // normal float; both give 1.
    if (!(wide_sum > 0.0) || !(scale < static_cast<double>(std::numeric_limits<float>::max())) ||
        !(scale >= static_cast<double>(std::numeric_limits<float>::min()))) {
        return 1.0f;
    }
    return static_cast<float>(scale);
}

float grown_by_at_least_one_place(float h, float factor) {
    // The smallest subnormal, about 1.4e-45, times 1.1 rounds back to itself; nextafter then
    // supplies about 2.8e-45.
    return std::max(h * factor, std::nextafter(h, std::numeric_limits<float>::infinity()));
}

int64_t bounded_cell_count(double cells, int64_t least, int64_t most) {
  // Written as a negation so that a not-a-number also returns least. Both bounds are tested before
  // the cast because converting a double outside the integer's range is undefined.
  if (!(cells > static_cast<double>(least))) return least;
  if (!(cells < static_cast<double>(most))) return most;
  // The bounds were compared as doubles, which may round a count above 2^53, so the integer is
  // clamped once more against the exact ones. This needs least <= most. With bounds 1 and 100, 7.9
  // gives 7.
  return std::clamp(static_cast<int64_t>(cells), least, most);
}

vector3 unit_normal(const vector3& a, const vector3& b) {
  vector3 n = cross_product_3(a, b);
  const float length = norm(n);
  if (length != 0.0f) {
    for (float& component : n) component = component / length;
  }
  return n;
}

float safe_atan2(float y, float x) {
  // Negative zero compares equal to zero, so every pair of signed zeros stops here; std::atan2(0,
  // -0) would give pi.
  if (x == 0.0f && y == 0.0f) return 0.0f;
  // A zero y of either sign on the negative x axis gives +pi, never -pi.
  if (y == 0.0f && x < 0.0f) return std::numbers::pi_v<float>;
  if (std::fabs(x) > negligible_ratio_single * std::fabs(y)) return std::atan2(y, x);
  constexpr float half_pi = std::numbers::pi_v<float> / 2.0f;
  // y cannot be 0 here: with y = 0 and x not 0, one of the earlier returns has been taken.
  return y > 0.0f ? half_pi : -half_pi;
}

double safe_atan2_double(double y, double x) {
  if (x == 0.0 && y == 0.0) return 0.0;
  if (y == 0.0 && x < 0.0) return std::numbers::pi;
  if (std::fabs(x) > negligible_ratio_double * std::fabs(y)) return std::atan2(y, x);
  constexpr double half_pi = std::numbers::pi / 2.0;
  return y > 0.0 ? half_pi : -half_pi;
}

float angle_between_3d(const vector3& p1, const vector3& c, const vector3& p2) {
  vector3 u = sub(p1, c);
  vector3 v = sub(p2, c);
  const float lu = norm(u);
  const float lv = norm(v);
  if (lu == 0.0f || lv == 0.0f) return 0.0f;
  for (float& component : u) component = component / lu;
  for (float& component : v) component = component / lv;
  // Rounding can put the product of two unit vectors just above 1 or below -1, where acos gives
  // not a number.
  const float cosine = std::clamp(dot(u, v), -1.0f, 1.0f);
  return std::acos(cosine);
}

float signed_angle_2d(const point2& p1, const point2& c, const point2& p2) {
  float ux = p1[0] - c[0];
  float uy = p1[1] - c[1];
  float vx = p2[0] - c[0];
  float vy = p2[1] - c[1];
  const float lu = std::sqrt(ux * ux + uy * uy);
  const float lv = std::sqrt(vx * vx + vy * vy);
  if (lu == 0.0f || lv == 0.0f) return 0.0f;
  ux = ux / lu;
  uy = uy / lu;
  vx = vx / lv;
  vy = vy / lv;
  const float angle = std::acos(std::clamp(ux * vx + uy * vy, -1.0f, 1.0f));
  // acos gives only the size of the angle; the sign comes from the cross product. With c at the
  // origin, p1 = (1, 0) and p2 = (0, 1) it is 1, so the result is -pi/2. When it is exactly 0, as
  // for opposite directions, the angle stays positive.
  return ux * vy - uy * vx > 0.0f ? -angle : angle;
}

vector3 quad_unit_normal(std::span<const float, 4> x, std::span<const float, 4> y,
                         std::span<const float, 4> z) {
  std::array<vector3, 4> corners;
  for (std::size_t k = 0; k < 4; ++k) corners[k] = {x[k], y[k], z[k]};
  vector3 sum{0.0f, 0.0f, 0.0f};
  int counted = 0;
  for (int k = 0; k < 4; ++k) {
    const vector3 product = corner_product(corners, k);
    const float length = norm(product);
    // Where two neighbouring corners coincide, as in a triangle given as a quadrilateral, both
    // have a null product and the other two decide the normal.
    if (length == 0.0f) continue;
    // Each product is made unit before it is added, so a corner with long edges weighs no more
    // than one with short edges.
    for (std::size_t i = 0; i < 3; ++i) sum[i] = sum[i] + product[i] / length;
    ++counted;
  }
  const float length = norm(sum);
  if (counted == 0 || length == 0.0f) return {0.0f, 0.0f, 0.0f};
  return {sum[0] / length, sum[1] / length, sum[2] / length};
}

numeric_status quad_corner_normals(std::span<const float> x, std::span<const float> y,
                                   std::span<const float> z, std::span<const int32_t, 4> nodes,
                                   std::array<vector3, 4>& normals) {
  const std::size_t count = std::min({x.size(), y.size(), z.size()});
  std::array<vector3, 4> corners;
  // All four node numbers are checked before the second loop writes anything, which is what leaves
  // normals untouched on refusal.
  for (std::size_t k = 0; k < 4; ++k) {
    const int32_t node = nodes[k];
    if (node < 1 || static_cast<std::size_t>(node) > count) return numeric_status::degenerate;
    const auto at = static_cast<std::size_t>(node - 1);
    corners[k] = {x[at], y[at], z[at]};
  }
  for (int k = 0; k < 4; ++k) {
    const vector3& here = corners[static_cast<std::size_t>(k)];
    normals[static_cast<std::size_t>(k)] =
        unit_normal(sub(corners[static_cast<std::size_t>((k + 1) % 4)], here),
                    sub(corners[static_cast<std::size_t>((k + 3) % 4)], here));
  }
  return numeric_status::done;
}

std::array<float, 9> axis_rotation_matrix(const vector3& axis) {
  const float squared = dot(axis, axis);
  // The test is on the square, so an axis of length 1e-23, whose square underflows to 0 in a
  // float, also gives the identity.
  if (squared == 0.0f) return {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  const float length = std::sqrt(squared);
  const vector3 w{axis[0] / length, axis[1] / length, axis[2] / length};
  // Start from x, or from y when the axis lies within 0.05 of the x direction.
  vector3 u = std::fabs(1.0f - std::fabs(w[0])) > 0.05f ? vector3{1.0f, 0.0f, 0.0f}
                                                        : vector3{0.0f, 1.0f, 0.0f};
  const float along = dot(u, w);
  // Removing the part along w leaves u perpendicular to it. The choice of start keeps the
  // remainder well away from 0: with |w[0]| at most about 0.95 its length is at least about 0.31,
  // so the division below is sound.
  for (std::size_t i = 0; i < 3; ++i) u[i] = u[i] - along * w[i];
  const float u_length = norm(u);
  for (float& component : u) component = component / u_length;
  // The order w x u makes the frame right-handed. For the z axis, u = (1, 0, 0) and v = (0, 1, 0).
  const vector3 v = cross_product_3(w, u);
  return {u[0], u[1], u[2], v[0], v[1], v[2], w[0], w[1], w[2]};
}

numeric_status invert_2x2(float a, float b, float c, float d, std::span<float, 4> inv) {
  const float p = a * d;
  const float q = b * c;
  const float det = p - q;
  // The test is relative, so it does not depend on the scale of the matrix; <= also catches the
  // zero matrix, where both sides are 0.
  if (std::fabs(det) <= 1e-5f * (std::fabs(p) + std::fabs(q))) return numeric_status::degenerate;
  const float size = std::fabs(det);
  for (float entry : {a, b, c, d}) {
    // This test does depend on scale: 1e-8 times the identity passes the one above, but its
    // determinant 1e-16 is below 1e-8 * 1.193e-7, so it is refused. Entries of an accepted inverse
    // stay below about 8.4e6 in size.
    if (!(std::fabs(entry) * real_precision < size)) return numeric_status::ill_conditioned;
  }
  inv[0] = d / det;
  inv[1] = -b / det;
  inv[2] = -c / det;
  inv[3] = a / det;
  return numeric_status::done;
}

numeric_status invert_2x2_double(double a, double b, double c, double d, std::span<double, 4> inv) {
  const double p = a * d;
  const double q = b * c;
  const double det = p - q;
  if (std::fabs(det) <= 1e-12 * (std::fabs(p) + std::fabs(q))) return numeric_status::degenerate;
  const double size = std::fabs(det);
  for (double entry : {a, b, c, d}) {
    // The looser factor lets the entries of the inverse grow to nearly 1e38, which still fits a
    // 32-bit real.
    if (!(std::fabs(entry) * 1e-38 < size)) return numeric_status::ill_conditioned;
  }
  inv[0] = d / det;
  inv[1] = -b / det;
  inv[2] = -c / det;
  inv[3] = a / det;
  return numeric_status::done;
}

numeric_status invert_3x3(std::span<const float, 9> m, std::span<float, 9> inv) {
  // m1 to m9 as the stored words.
  const float m1 = m[0], m2 = m[1], m3 = m[2], m4 = m[3], m5 = m[4], m6 = m[5], m7 = m[6],
              m8 = m[7], m9 = m[8];
  const float t1 = m1 * (m5 * m9 - m6 * m8);
  const float t2 = m2 * (m4 * m9 - m6 * m7);
  const float t3 = m3 * (m4 * m8 - m5 * m7);
  const float det = t1 - t2 + t3;
  // The negated > refuses a zero matrix and a determinant that is not a number.
  if (!(std::fabs(det) > 1e-6f * (std::fabs(t1) + std::fabs(t2) + std::fabs(t3)))) {
    return numeric_status::degenerate;
  }
  const std::array<float, 9> result{
      (m5 * m9 - m6 * m8) / det, (m3 * m8 - m2 * m9) / det, (m2 * m6 - m3 * m5) / det,
      (m6 * m7 - m4 * m9) / det, (m1 * m9 - m3 * m7) / det, (m3 * m4 - m1 * m6) / det,
      (m4 * m8 - m5 * m7) / det, (m2 * m7 - m1 * m8) / det, (m1 * m5 - m2 * m4) / det};
  // The words of m were copied into m1 to m9 at the start, so this may overwrite m.
  std::copy(result.begin(), result.end(), inv.begin());
  return numeric_status::done;
}

numeric_status multiply_matrices(std::span<const float> a, std::span<const float> b,
                                 std::span<float> c, int32_t n, int32_t m, int32_t p) {
  if (n < 1 || m < 1 || p < 1) return numeric_status::degenerate;
  const auto rows = static_cast<std::size_t>(p);
  const auto inner = static_cast<std::size_t>(n);
  const auto columns = static_cast<std::size_t>(m);
  // Dividing the array size avoids a product of sizes that could overflow. With 3 columns and an
  // inner size of 4, 11 words give 3 and are refused, 12 give 4 and pass.
  if (a.size() / columns < inner || b.size() / inner < rows || c.size() / columns < rows) {
    return numeric_status::degenerate;
  }
  // c is cleared and then built up while a and b are still being read, so sharing a word would
  // corrupt the input. Only the part of c that is written counts, but a and b are tested whole.
  if (overlaps(c.first(rows * columns), a) || overlaps(c.first(rows * columns), b)) {
    return numeric_status::degenerate;
  }
  std::fill_n(c.begin(), rows * columns, 0.0f);
  for (std::size_t i = 0; i < rows; ++i) {
    // Each entry of c adds its terms in rising k; another order could round differently.
    for (std::size_t k = 0; k < inner; ++k) {
      const float bik = b[i + rows * k];
      for (std::size_t j = 0; j < columns; ++j) {
        float& cij = c[i + rows * j];
        cij = cij + bik * a[k + inner * j];
      }
    }
  }
  return numeric_status::done;
}

numeric_status closest_point_of_two_lines(const vector3_double& p, const vector3_double& q,
                                          const vector3_double& r, const vector3_double& s,
                                          vector3_double& out) {
  vector3_double d1 = sub(q, p);
  vector3_double d2 = sub(s, r);
  const double l1 = norm(d1);
  const double l2 = norm(d2);
  if (l1 == 0.0 || l2 == 0.0) return numeric_status::degenerate;
  for (double& component : d1) component = component / l1;
  for (double& component : d2) component = component / l2;

  const vector3_double w = sub(p, r);
  const double along = dot(d1, w);
  const vector3_double rp = sub(r, p);
  const vector3_double e{rp[0] + along * d2[0], rp[1] + along * d2[1], rp[2] + along * d2[2]};
  const double c = dot(d1, d2);
  // f is the part of d1 perpendicular to d2, with its sign reversed, so the d2 term in e adds
  // nothing to ef beyond rounding. Its square ff is 1 - c * c, which falls to 0 as the lines
  // become parallel.
  const vector3_double f{c * d2[0] - d1[0], c * d2[1] - d1[1], c * d2[2] - d1[2]};
  const double ff = dot(f, f);
  const double ef = dot(e, f);
  // Parallel lines; this also keeps ff away from 0 below.
  if (!(ff > negligible_ratio_double * std::fabs(ef))) return numeric_status::degenerate;

  // tp is a distance along PQ from P and may fall outside the segment. For P = (0, 0, 0), Q = (1,
  // 0, 0), R = (2, 1, 4), S = (2, 3, 4): ff = 1, ef = -2, tp = 2, then tr = -1, and the midpoint
  // of (2, 0, 0) and (2, 0, 4) is (2, 0, 2).
  const double tp = -ef / ff;
  const vector3_double on_first{p[0] + tp * d1[0], p[1] + tp * d1[1], p[2] + tp * d1[2]};
  const vector3_double offset{w[0] + tp * d1[0], w[1] + tp * d1[1], w[2] + tp * d1[2]};
  // offset is the point on the first line minus r, so its product with d2 gives the foot of the
  // perpendicular on RS.
  const double tr = dot(offset, d2);
  const vector3_double on_second{r[0] + tr * d2[0], r[1] + tr * d2[1], r[2] + tr * d2[2]};
  for (std::size_t i = 0; i < 3; ++i) out[i] = (on_first[i] + on_second[i]) / 2.0;
  return numeric_status::done;
}

}  // namespace hf::run
