// Fixtures of the fitting tests: surface records in word vectors, a skewed
// net, and a plain surface evaluation to compare shapes with.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "geometry/fitting/fit_numerics.h"
#include "geometry/fitting/fit_surface_record.h"

namespace hf::geometry::fit_fixtures {

// A deterministic value in [-1, 1) for index i.
inline float jitter(int i) {
  const double s = std::sin(i * 12.9898 + 0.5) * 43758.5453;
  return static_cast<float>(2.0 * (s - std::floor(s)) - 1.0);
}

// Words of a record with knots t1, t2 and degrees k1, k2, followed by spare
// words of value sentinel; the net is a skewed, slightly wavy sheet.
inline std::vector<int32_t> make_record(const std::vector<float>& t1, const std::vector<float>& t2, int32_t k1,
                                        int32_t k2, int64_t spare = 0, int32_t sentinel = 0x7eadbeef) {
  const int32_t m1 = int32_t(t1.size()) - k1 - 1, m2 = int32_t(t2.size()) - k2 - 1;
  const size_t length = 4 + t1.size() + t2.size() + 3 * size_t(m1) * size_t(m2);
  std::vector<int32_t> words(length + size_t(spare), sentinel);
  fit_surface_record r{words};
  r.set_counts(int32_t(t1.size()), int32_t(t2.size()), k1, k2);
  r.set_knot_vector(1, t1);
  r.set_knot_vector(2, t2);
  int q = 0;
  for (int32_t j = 1; j <= m2; ++j)
    for (int32_t i = 1; i <= m1; ++i) {
      r.set_point(1, i, j, 0.7f * float(i) + 0.25f * float(j) + 0.1f * jitter(q++));
      r.set_point(2, i, j, -0.3f * float(i) + 0.8f * float(j) + 0.1f * jitter(q++));
      r.set_point(3, i, j, 0.4f * jitter(q++));
    }
  return words;
}

// The surface point at (u, v), summed in double.
inline std::array<double, 3> surface_point(const_fit_surface_record r, float u, float v) {
  const std::vector<float> t1 = r.knot_vector(1), t2 = r.knot_vector(2);
  std::vector<float> b1(static_cast<size_t>(r.m1())), b2(static_cast<size_t>(r.m2()));
  bspline_basis_row(t1, {}, r.m1(), u, 1, b1);
  bspline_basis_row(t2, {}, r.m2(), v, 1, b2);
  std::array<double, 3> p{};
  for (int32_t j = 1; j <= r.m2(); ++j)
    for (int32_t i = 1; i <= r.m1(); ++i)
      for (int c = 0; c < 3; ++c) p[size_t(c)] += double(b1[size_t(i - 1)]) * b2[size_t(j - 1)] * r.point(c + 1, i, j);
  return p;
}

}  // namespace hf::geometry::fit_fixtures
