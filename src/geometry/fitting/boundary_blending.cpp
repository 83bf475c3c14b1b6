// Initial net by boundary blending: a Coons patch of the four boundaries,
// each boundary's deviation from its chord scaled by the ratio of the patch
// width to the chord where the patch is narrower than the boundary is long.
#include "geometry/fitting/boundary_blending.h"

#include <array>
#include <cmath>
#include <functional>

namespace hf::geometry {

namespace boundary_blending_detail {

using point3 = std::array<float, 3>;

// The blending over a point accessor get(i, j) / put(i, j, p), rows 1..m1,
// columns 1..m2.
template <class Get, class Put>
void blend_points(Get get, Put put, int32_t m1, int32_t m2, std::span<float> s, std::span<float> t) {
  // Nothing is written, not even the weights, when the grid is empty or a scratch span is too
  // short.
  if (m1 < 1 || m2 < 1 || s.size() < size_t(m1) || t.size() < size_t(m2)) return;
  // Falls linearly from 1 at the first index to 0 at the last: m = 5 gives 1, 0.75, 0.5, 0.25, 0.
  // The test for i == 1 comes first, so m = 1 gives 1 and never reaches the division by m - 1 = 0.
  const auto weight = [](int32_t i, int32_t m) {
    if (i == 1) return 1.0f;
    if (i == m) return 0.0f;
    return float(m - i) / float(m - 1);
  };
  for (int32_t i = 1; i <= m1; ++i) s[size_t(i - 1)] = weight(i, m1);
  for (int32_t j = 1; j <= m2; ++j) t[size_t(j - 1)] = weight(j, m2);
  // With fewer than three rows or columns there is no interior; the weights are filled by now but
  // the points stay as they were.
  if (m1 < 3 || m2 < 3) return;
  const auto distance = [](const point3& a, const point3& b) {
    float sum = 0;
    for (int c = 0; c < 3; ++c) sum += (a[size_t(c)] - b[size_t(c)]) * (a[size_t(c)] - b[size_t(c)]);
    return sum > 0 ? std::sqrt(sum) : 0.0f;
  };
  const point3 p11 = get(1, 1), pm1 = get(m1, 1), p1m = get(1, m2), pmm = get(m1, m2);
  // c_bottom and c_top are the chords of columns 1 and m2, while c_left and c_right are those of
  // rows 1 and m1. Each is paired below with the boundary point that lies on it.
  const float c_bottom = distance(pm1, p11), c_top = distance(pmm, p1m);
  const float c_left = distance(p1m, p11), c_right = distance(pmm, pm1);
  // A boundary point damped toward the chord of its boundary: ends a, b with
  // blending weight wa of a, the boundary's own point q.
  const auto damped = [](float width, float chord, float wa, const point3& a, const point3& b, const point3& q) {
    // Past this test the chord is greater than 0, since a distance is never negative, so the
    // division holds even when corners coincide. Width 1 and chord 4 give r = 0.25: three quarters
    // chord point, one quarter q.
    if (!(width < chord)) return q;
    const float r = width / chord;
    point3 out{};
    for (int c = 0; c < 3; ++c)
      out[size_t(c)] = wa * (1 - r) * a[size_t(c)] + (1 - wa) * (1 - r) * b[size_t(c)] + r * q[size_t(c)];
    return out;
  };
  // Reads touch only the four boundaries and writes only the interior, so the net can be filled in
  // place and in any order.
  for (int32_t j = 2; j <= m2 - 1; ++j) {
    const float tj = t[size_t(j - 1)];
    const point3 bottom_j = get(1, j), top_j = get(m1, j);
    const float h = distance(top_j, bottom_j);
    for (int32_t i = 2; i <= m1 - 1; ++i) {
      const float si = s[size_t(i - 1)];
      const point3 left_i = get(i, 1), right_i = get(i, m2);
      const float w = distance(right_i, left_i);
      const point3 A = damped(w, c_left, tj, p11, p1m, bottom_j);
      const point3 B = damped(w, c_right, tj, pm1, pmm, top_j);
      const point3 C = damped(h, c_bottom, si, p11, pm1, left_i);
      const point3 D = damped(h, c_top, si, p1m, pmm, right_i);
      point3 p{};
      // The row blend and the column blend each carry the corners once, so the bilinear corner
      // term is taken off once. At si = tj = 0.5 this is half the sum of A to D minus a quarter of
      // the sum of the corners.
      for (size_t c = 0; c < 3; ++c)
        p[c] = si * A[c] + (1 - si) * B[c] + tj * C[c] + (1 - tj) * D[c] - tj * (si * p11[c] + (1 - si) * pm1[c]) -
               (1 - tj) * (si * p1m[c] + (1 - si) * pmm[c]);
      put(i, j, p);
    }
  }
}

}  // namespace boundary_blending_detail

// Widened before the addition, so two large counts cannot overflow 32 bits.
int64_t blend_net_work_words(const_fit_surface_record record) { return int64_t{record.m1()} + record.m2(); }

void blend_net(std::span<float> points, int32_t m1, int32_t m2, std::span<float> s, std::span<float> t) {
  using boundary_blending_detail::point3;
  if (m1 < 1 || m2 < 1 || points.size() < 3 * size_t(m1) * size_t(m2)) return;
  // The first index runs fastest: with m1 = 4, point (2, 3) starts at 3 (2 * 4 + 1) = 27.
  const auto at = [&](int32_t i, int32_t j) { return 3 * (size_t(j - 1) * size_t(m1) + size_t(i - 1)); };
  boundary_blending_detail::blend_points(
      [&](int32_t i, int32_t j) {
        const size_t q = at(i, j);
        return point3{points[q], points[q + 1], points[q + 2]};
      },
      [&](int32_t i, int32_t j, const point3& p) {
        const size_t q = at(i, j);
        for (size_t c = 0; c < 3; ++c) points[q + c] = p[c];
      },
      m1, m2, s, t);
}

void blend_interior_net(fit_surface_record record, std::span<float> scratch) {
  const int32_t m1 = record.m1(), m2 = record.m2();
  if (m1 < 1 || m2 < 1 || scratch.size() < size_t(m1) + size_t(m2)) return;
  std::vector<float> net = record.net();
  // The scratch is split into m1 row weights followed by m2 column weights; blending works on the
  // local net, which is then stored back whole.
  blend_net(net, m1, m2, scratch.first(size_t(m1)), scratch.subspan(size_t(m1), size_t(m2)));
  record.set_net(net);
}

void blend_interior_grid(std::span<float> x, std::span<float> y, std::span<float> z, int32_t g1, int32_t g2,
                         std::span<float> s, std::span<float> t) {
  using boundary_blending_detail::point3;
  // The signs are tested before the conversion to size_t, where a negative count would turn into a
  // huge one.
  const size_t count = g1 > 0 && g2 > 0 ? size_t(g1) * size_t(g2) : 0;
  if (count == 0 || x.size() < count || y.size() < count || z.size() < count) return;
  const auto at = [&](int32_t i, int32_t j) { return size_t(j - 1) * size_t(g1) + size_t(i - 1); };
  boundary_blending_detail::blend_points(
      [&](int32_t i, int32_t j) {
        const size_t q = at(i, j);
        return point3{x[q], y[q], z[q]};
      },
      [&](int32_t i, int32_t j, const point3& p) {
        const size_t q = at(i, j);
        x[q] = p[0];
        y[q] = p[1];
        z[q] = p[2];
      },
      g1, g2, s, t);
}

}  // namespace hf::geometry
