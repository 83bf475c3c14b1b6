// The fairing kernels against energies computed independently here: the
// surface is evaluated in double by its own Cox-de Boor recursion, its
// derivatives by finite differences, the integrals by a 4-point Gauss rule
// per span, and the knot-removal energy from the jump of the k-th
// derivative of each row. The true optimum over the free directions is then
// one Newton step away (the energies are quadratic), which must be tiny.
#include "geometry/fitting/net_fairing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "geometry/fitting/fit_sizes.h"

namespace hf::geometry {
// A named namespace: the unity build joins this file with other tests.
namespace net_fairing_test {

// Deterministic values in [-1, 1].
struct fairing_test_random {
  uint32_t state;
  double next() {
    state = state * 1664525u + 1013904223u;
    return double(state >> 8) / double(1u << 23) - 1.0;
  }
};

struct fairing_surface {
  std::vector<int32_t> words;
  fit_surface_record record() { return fit_surface_record{words}; }
  std::vector<float> net() { return record().net(); }
};

// A skewed, curved net over the knots t1, t2 (not a plane grid: no term of
// the energies vanishes).
fairing_surface make_fairing_surface(const std::vector<float>& t1, const std::vector<float>& t2, int32_t k1,
                                     int32_t k2, uint32_t seed) {
  fairing_surface s;
  const int32_t N1 = int32_t(t1.size()), N2 = int32_t(t2.size());
  const int32_t m1 = N1 - k1 - 1, m2 = N2 - k2 - 1;
  s.words.assign(size_t(4 + N1 + N2 + 3 * m1 * m2), 0);
  fit_surface_record r = s.record();
  r.set_counts(N1, N2, k1, k2);
  r.set_knot_vector(1, t1);
  r.set_knot_vector(2, t2);
  fairing_test_random rnd{seed};
  for (int32_t j = 1; j <= m2; ++j) {
    for (int32_t i = 1; i <= m1; ++i) {
      const double a = double(i - 1) / (m1 - 1), b = double(j - 1) / (m2 - 1);
      r.set_point(1, i, j, float(a + 0.3 * b + 0.05 * rnd.next()));
      r.set_point(2, i, j, float(0.2 * a + b + 0.05 * rnd.next()));
      r.set_point(3, i, j, float(0.4 * std::sin(1.3 * i + 0.7 * j) + 0.2 * rnd.next()));
    }
  }
  return s;
}

std::vector<float> random_directions(fit_surface_record r, int32_t c, uint32_t seed) {
  fairing_test_random rnd{seed};
  std::vector<float> X(size_t(r.m1() - 2) * size_t(r.m2() - 2) * size_t(c));
  for (float& x : X) x = float(rnd.next());
  return X;
}

// The surface in double, evaluated from scratch.
struct double_surface {
  std::vector<double> t1, t2, P;
  int32_t k1, k2, m1, m2;

  explicit double_surface(fit_surface_record r)
      : k1(r.k1()), k2(r.k2()), m1(r.m1()), m2(r.m2()) {
    for (float t : r.knot_vector(1)) t1.push_back(t);
    for (float t : r.knot_vector(2)) t2.push_back(t);
    for (float p : r.net()) P.push_back(p);
  }
  // All m basis values of degree k at x (x inside the domain).
  static std::vector<double> basis(const std::vector<double>& t, int32_t k, double x) {
    const size_t n = t.size() - 1;
    std::vector<double> b(n, 0.0);
    for (size_t i = 0; i < n; ++i) b[i] = (t[i] <= x && x < t[i + 1]) ? 1.0 : 0.0;
    for (int32_t d = 1; d <= k; ++d) {
      for (size_t i = 0; i + size_t(d) < n; ++i) {
        const double l = t[i + size_t(d)] - t[i], r = t[i + size_t(d) + 1] - t[i + 1];
        b[i] = (l > 0 ? (x - t[i]) / l * b[i] : 0.0) + (r > 0 ? (t[i + size_t(d) + 1] - x) / r * b[i + 1] : 0.0);
      }
    }
    b.resize(t.size() - size_t(k) - 1);
    return b;
  }
  std::array<double, 3> eval(double u, double v) const {
    const std::vector<double> bu = basis(t1, k1, u), bv = basis(t2, k2, v);
    std::array<double, 3> s{0, 0, 0};
    for (int32_t j = 0; j < m2; ++j) {
      for (int32_t i = 0; i < m1; ++i) {
        const double w = bu[size_t(i)] * bv[size_t(j)];
        for (int c = 0; c < 3; ++c) s[size_t(c)] += w * P[size_t(3 * (j * m1 + i) + c)];
      }
    }
    return s;
  }
};

// Sum over the spans of both directions of a 4-point Gauss product rule of
// integrand(surface, u, v, h1, h2), per coordinate.
using fairing_integrand = std::function<std::array<double, 3>(const double_surface&, double, double)>;
std::array<double, 3> integrate_over_spans(const double_surface& s, const fairing_integrand& f) {
  static constexpr double x4[4] = {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563,
                                   0.8611363115940526};
  static constexpr double w4[4] = {0.3478548451374538, 0.6521451548625461, 0.6521451548625461,
                                   0.3478548451374538};
  std::array<double, 3> e{0, 0, 0};
  for (size_t a = 0; a + 1 < s.t1.size(); ++a) {
    const double h1 = s.t1[a + 1] - s.t1[a];
    if (!(h1 > 0)) continue;
    for (size_t b = 0; b + 1 < s.t2.size(); ++b) {
      const double h2 = s.t2[b + 1] - s.t2[b];
      if (!(h2 > 0)) continue;
      for (int p = 0; p < 4; ++p) {
        for (int q = 0; q < 4; ++q) {
          const double u = s.t1[a] + 0.5 * h1 * (1 + x4[p]), v = s.t2[b] + 0.5 * h2 * (1 + x4[q]);
          const std::array<double, 3> g = f(s, u, v);
          for (int c = 0; c < 3; ++c) e[size_t(c)] += 0.25 * h1 * h2 * w4[p] * w4[q] * g[size_t(c)];
        }
      }
    }
  }
  return e;
}

// The first-derivative energy as the kernel defines it (no degree factor:
// the derivative divided by the degree).
std::array<double, 3> first_derivative_energy(const double_surface& s, int32_t flags) {
  constexpr double h = 1e-5;
  return integrate_over_spans(s, [&](const double_surface& f, double u, double v) {
    std::array<double, 3> g{0, 0, 0};
    const auto pu = f.eval(u + h, v), mu = f.eval(u - h, v), pv = f.eval(u, v + h), mv = f.eval(u, v - h);
    for (size_t c = 0; c < 3; ++c) {
      const double du = (pu[c] - mu[c]) / (2 * h) / f.k1, dv = (pv[c] - mv[c]) / (2 * h) / f.k2;
      if (flags & 1) g[c] += du * du;
      if (flags & 2) g[c] += dv * dv;
    }
    return g;
  });
}

// The second-derivative energy: both bendings without degree factors and,
// for flags 3, the mixed derivative at half weight.
std::array<double, 3> second_derivative_energy(const double_surface& s, int32_t flags) {
  constexpr double h = 1e-3;
  return integrate_over_spans(s, [&](const double_surface& f, double u, double v) {
    std::array<double, 3> g{0, 0, 0};
    const auto o = f.eval(u, v), pu = f.eval(u + h, v), mu = f.eval(u - h, v), pv = f.eval(u, v + h),
               mv = f.eval(u, v - h), pp = f.eval(u + h, v + h), pm = f.eval(u + h, v - h),
               mp = f.eval(u - h, v + h), mm = f.eval(u - h, v - h);
    const double f1 = f.k1 > 1 ? 1.0 / (f.k1 * (f.k1 - 1)) : 0.0, f2 = f.k2 > 1 ? 1.0 / (f.k2 * (f.k2 - 1)) : 0.0;
    for (size_t c = 0; c < 3; ++c) {
      const double duu = (pu[c] - 2 * o[c] + mu[c]) / (h * h) * f1, dvv = (pv[c] - 2 * o[c] + mv[c]) / (h * h) * f2;
      const double duv = (pp[c] - pm[c] - mp[c] + mm[c]) / (4 * h * h) / (f.k1 * f.k2);
      if (flags & 1) g[c] += duu * duu;
      if (flags & 2) g[c] += dvv * dvv;
      if (flags == 3) g[c] += 0.5 * duv * duv;
    }
    return g;
  });
}

// For a record with interior knots along direction 1 only: the sum over the
// interior rows of the squared jump of the k1-th derivative of the row's
// curve at every interior knot (exact differences of the span polynomials).
std::array<double, 3> row_jump_energy(const double_surface& s) {
  std::array<double, 3> e{0, 0, 0};
  const int32_t k = s.k1;
  const auto kth = [&](int32_t j, double x0, double h) {
    std::array<double, 3> d{0, 0, 0};
    double binom = 1;
    for (int32_t p = 0; p <= k; ++p) {
      const std::vector<double> b = double_surface::basis(s.t1, k, x0 + p * h);
      const double sign = ((k - p) % 2 == 0) ? 1.0 : -1.0;
      for (int32_t i = 0; i < s.m1; ++i) {
        for (size_t c = 0; c < 3; ++c) d[c] += sign * binom * b[size_t(i)] * s.P[size_t(3 * (j * s.m1 + i)) + c];
      }
      binom = binom * (k - p) / (p + 1);
    }
    for (double& x : d) x /= std::pow(h, k);
    return d;
  };
  for (size_t r = size_t(k) + 1; r + size_t(k) + 1 < s.t1.size(); ++r) {
    if (!(s.t1[r] > s.t1[r - 1])) continue;
    constexpr double h = 0.01;
    for (int32_t j = 1; j < s.m2 - 1; ++j) {
      const auto right = kth(j, s.t1[r] + h, h), left = kth(j, s.t1[r] - (k + 1) * h, h);
      for (size_t c = 0; c < 3; ++c) e[c] += (right[c] - left[c]) * (right[c] - left[c]);
    }
  }
  return e;
}

using fairing_energy = std::function<std::array<double, 3>(const double_surface&)>;

// The largest move of a net point that one exact Newton step on the energy
// over the free directions would still make from the faired net (per
// coordinate; the energy is quadratic in z, so differences of step 1 are
// exact).
double remaining_newton_move(fit_surface_record r, std::span<const float> X, int32_t c,
                             const fairing_energy& energy) {
  const double_surface base(r);
  const int32_t m1 = r.m1(), m2 = r.m2();
  const size_t stride = size_t(m1 - 2) * size_t(m2 - 2);
  const auto shifted = [&](const std::vector<double>& z) {
    double_surface s = base;
    for (int32_t j = 2; j < m2; ++j) {
      for (int32_t i = 2; i < m1; ++i) {
        const size_t at = size_t(i - 2) + size_t(m1 - 2) * size_t(j - 2);
        double d = 0;
        for (size_t q = 0; q < size_t(c); ++q) d += X[at + q * stride] * z[q];
        for (size_t k = 0; k < 3; ++k) s.P[size_t(3 * ((j - 1) * m1 + (i - 1))) + k] -= d;
      }
    }
    return energy(s);
  };
  const size_t n = size_t(c);
  const std::vector<double> zero(n, 0.0);
  const auto e0 = shifted(zero);
  std::vector<std::array<double, 3>> g(n);
  std::vector<std::vector<std::array<double, 3>>> H(n, std::vector<std::array<double, 3>>(n));
  for (size_t q = 0; q < n; ++q) {
    for (size_t p = q; p < n; ++p) {
      std::vector<double> a(n, 0.0), b(n, 0.0), cc(n, 0.0), d(n, 0.0);
      a[q] += 1, a[p] += 1;
      b[q] += 1, b[p] -= 1;
      cc[q] -= 1, cc[p] += 1;
      d[q] -= 1, d[p] -= 1;
      const auto ea = shifted(a), eb = shifted(b), ec = shifted(cc), ed = shifted(d);
      for (size_t k = 0; k < 3; ++k) {
        if (p == q) {
          H[q][q][k] = (ea[k] + ed[k] - 2 * e0[k]) / 4;  // steps of 2
        } else {
          H[q][p][k] = H[p][q][k] = (ea[k] - eb[k] - ec[k] + ed[k]) / 4;
        }
      }
      if (p == q) {
        for (size_t k = 0; k < 3; ++k) g[q][k] = (ea[k] - ed[k]) / 4;  // steps of 2
      }
    }
  }
  // z = -H^-1 g per coordinate (Gaussian elimination with pivoting).
  double worst = 0;
  for (size_t k = 0; k < 3; ++k) {
    std::vector<std::vector<double>> A(n, std::vector<double>(n + 1));
    for (size_t q = 0; q < n; ++q) {
      for (size_t p = 0; p < n; ++p) A[q][p] = H[q][p][k];
      A[q][n] = -g[q][k];
    }
    for (size_t col = 0; col < n; ++col) {
      size_t piv = col;
      for (size_t row = col + 1; row < n; ++row)
        if (std::fabs(A[row][col]) > std::fabs(A[piv][col])) piv = row;
      std::swap(A[col], A[piv]);
      for (size_t row = col + 1; row < n; ++row) {
        const double f = A[row][col] / A[col][col];
        for (size_t p = col; p <= n; ++p) A[row][p] -= f * A[col][p];
      }
    }
    std::vector<double> z(n);
    for (size_t q = n; q-- > 0;) {
      double sum = A[q][n];
      for (size_t p = q + 1; p < n; ++p) sum -= A[q][p] * z[p];
      z[q] = sum / A[q][q];
    }
    for (size_t at = 0; at < stride; ++at) {
      double d = 0;
      for (size_t q = 0; q < n; ++q) d += X[at + q * stride] * z[q];
      worst = std::max(worst, std::fabs(d));
    }
  }
  return worst;
}

double largest_difference(const std::vector<float>& a, const std::vector<float>& b) {
  double d = 0;
  for (size_t i = 0; i < a.size(); ++i) d = std::max(d, double(std::fabs(a[i] - b[i])));
  return d;
}

using fairing_kernel = bool (*)(int32_t, fit_surface_record, std::span<const float>, int32_t, std::span<float>);

std::vector<float> fairing_work(int which, fit_surface_record r, int32_t c) {
  const int64_t words = which == 1   ? first_derivative_fairing_work_words(r, c)
                        : which == 2 ? second_derivative_fairing_work_words(r, c)
                                     : knot_removal_fairing_work_words(c);
  return std::vector<float>(size_t(words), std::numeric_limits<float>::quiet_NaN());
}

fairing_kernel kernel_of(int which) {
  return which == 1 ? fair_net_first_derivatives : which == 2 ? fair_net_second_derivatives : fair_net_knot_removal;
}

const std::vector<float> cubic_knots_1 = {0, 0, 0, 0, 0.3f, 0.55f, 1, 1, 1, 1};  // m1 = 6
const std::vector<float> cubic_knots_2 = {0, 0, 0, 0, 0.4f, 1, 1, 1, 1};        // m2 = 5

// The faired net is the optimum of the kernel's energy over the free
// directions, for each kernel, option word, degree and knot layout.
struct optimum_case {
  const char* name;
  int which;  // 1 first, 2 second derivatives
  int32_t flags;
  std::vector<float> t1, t2;
  int32_t k1, k2, c;
};

TEST(NetFairing, FairedNetIsTheOptimumOfItsEnergy) {
  const std::vector<optimum_case> cases = {
      {"first, both directions", 1, 3, cubic_knots_1, cubic_knots_2, 3, 3, 3},
      {"first, direction 1", 1, 1, cubic_knots_1, cubic_knots_2, 3, 3, 3},
      {"first, direction 2", 1, 2, cubic_knots_1, cubic_knots_2, 3, 3, 2},
      {"first, c = 1", 1, 3, cubic_knots_1, cubic_knots_2, 3, 3, 1},
      {"first, degrees 3 and 2", 1, 3, cubic_knots_1, {0, 0, 0, 0.35f, 0.7f, 1, 1, 1}, 3, 2, 3},
      {"first, double interior knot", 1, 3, {0, 0, 0, 0, 0.3f, 0.3f, 0.7f, 1, 1, 1, 1}, cubic_knots_2, 3, 3, 4},
      {"first, degree 1", 1, 3, {0, 0, 0.2f, 0.45f, 0.7f, 1, 1}, cubic_knots_2, 1, 3, 3},
      {"second, direction 1", 2, 1, cubic_knots_1, cubic_knots_2, 3, 3, 3},
      {"second, direction 2", 2, 2, cubic_knots_1, cubic_knots_2, 3, 3, 3},
      {"second, with the mixed term", 2, 3, cubic_knots_1, cubic_knots_2, 3, 3, 4},
      {"second, degree 2", 2, 3, {0, 0, 0, 0.35f, 0.7f, 1, 1, 1}, {0, 0, 0, 0.5f, 1, 1, 1}, 2, 2, 3},
      {"second, degree 1, mixed only", 2, 3, {0, 0, 0.3f, 0.6f, 1, 1}, {0, 0, 0.25f, 0.5f, 1, 1}, 1, 1, 3},
      {"second, double interior knot", 2, 3, cubic_knots_1, {0, 0, 0, 0, 0.4f, 0.4f, 1, 1, 1, 1}, 3, 3, 3},
  };
  for (const optimum_case& oc : cases) {
    SCOPED_TRACE(oc.name);
    fairing_surface s = make_fairing_surface(oc.t1, oc.t2, oc.k1, oc.k2, 7);
    const std::vector<float> X = random_directions(s.record(), oc.c, 11);
    std::vector<float> work = fairing_work(oc.which, s.record(), oc.c);
    const std::vector<float> before = s.net();
    ASSERT_TRUE(kernel_of(oc.which)(oc.flags, s.record(), X, oc.c, work));
    const double moved = largest_difference(before, s.net());
    EXPECT_GT(moved, 1e-3);
    const fairing_energy energy = [&](const double_surface& d) {
      return oc.which == 1 ? first_derivative_energy(d, oc.flags) : second_derivative_energy(d, oc.flags);
    };
    EXPECT_LT(remaining_newton_move(s.record(), X, oc.c, energy), 1e-4 * moved);
  }
}

TEST(NetFairing, KnotRemovalFairingIsTheOptimumOfTheRowJumps) {
  // One interior knot along direction 1 and none along 2: the residual of
  // each row is a fixed multiple of its k-th derivative jump, so the two
  // energies have the same optimum.
  for (int32_t c : {1, 2}) {
    SCOPED_TRACE(c);
    fairing_surface s = make_fairing_surface({0, 0, 0, 0, 0.35f, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}, 3, 3, 5);
    const std::vector<float> X = random_directions(s.record(), c, 3);
    std::vector<float> work = fairing_work(3, s.record(), c);
    const std::vector<float> before = s.net();
    const double jumps_before = row_jump_energy(double_surface(s.record()))[2];
    ASSERT_TRUE(fair_net_knot_removal(0, s.record(), X, c, work));
    const double moved = largest_difference(before, s.net());
    EXPECT_GT(moved, 1e-3);
    const auto jumps = row_jump_energy(double_surface(s.record()));
    if (c == 2) {
      // Two rows, two free directions: every jump can vanish.
      EXPECT_LT(jumps[2], 1e-6 * jumps_before);
    } else {
      EXPECT_LT(remaining_newton_move(s.record(), X, c, row_jump_energy), 1e-4 * moved);
    }
  }
}

// Refines one curve of degree k over knots t by u (Boehm), in double.
void insert_test_knot(std::vector<double>& t, int32_t k, std::vector<std::array<double, 3>>& P, double u) {
  size_t s = 0;
  while (s + 1 < t.size() && t[s + 1] <= u) ++s;
  std::vector<std::array<double, 3>> Q(P.size() + 1);
  for (size_t i = 0; i < Q.size(); ++i) {
    double a;
    if (i + size_t(k) <= s) a = 1;
    else if (i > s) a = 0;
    else a = (u - t[i]) / (t[i + size_t(k)] - t[i]);
    for (size_t c = 0; c < 3; ++c) {
      const double pi = i < P.size() ? P[i][c] : 0, pm = i > 0 ? P[i - 1][c] : 0;
      Q[i][c] = a * pi + (1 - a) * pm;
    }
  }
  t.insert(t.begin() + ptrdiff_t(s) + 1, u);
  P = Q;
}

// A bicubic Bezier patch refined by the given knots: as smooth across each
// new knot as its multiplicity allows.
fairing_surface refined_bezier(const std::vector<double>& u_knots, const std::vector<double>& v_knots) {
  fairing_surface bez = make_fairing_surface({0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}, 3, 3, 9);
  std::vector<std::vector<std::array<double, 3>>> net(4, std::vector<std::array<double, 3>>(4));
  for (int32_t j = 1; j <= 4; ++j)
    for (int32_t i = 1; i <= 4; ++i)
      for (int c = 1; c <= 3; ++c) net[size_t(j - 1)][size_t(i - 1)][size_t(c - 1)] = bez.record().point(c, i, j);
  std::vector<double> t1 = {0, 0, 0, 0, 1, 1, 1, 1}, t2 = t1;
  for (double u : u_knots) {
    for (size_t j = 0; j < net.size(); ++j) {
      std::vector<double> t = t1;
      insert_test_knot(t, 3, net[j], u);
      if (j + 1 == net.size()) t1 = t;
    }
  }
  for (double v : v_knots) {
    std::vector<std::vector<std::array<double, 3>>> cols(net[0].size());
    for (size_t i = 0; i < cols.size(); ++i) {
      for (auto& row : net) cols[i].push_back(row[i]);
      std::vector<double> t = t2;
      insert_test_knot(t, 3, cols[i], v);
      if (i + 1 == cols.size()) t2 = t;
    }
    net.assign(cols[0].size(), std::vector<std::array<double, 3>>(cols.size()));
    for (size_t i = 0; i < cols.size(); ++i)
      for (size_t j = 0; j < cols[i].size(); ++j) net[j][i] = cols[i][j];
  }
  std::vector<float> f1(t1.begin(), t1.end()), f2(t2.begin(), t2.end());
  fairing_surface s = make_fairing_surface(f1, f2, 3, 3, 1);
  for (size_t j = 0; j < net.size(); ++j)
    for (size_t i = 0; i < net[j].size(); ++i)
      for (int c = 0; c < 3; ++c) s.record().set_point(c + 1, int32_t(i + 1), int32_t(j + 1), float(net[j][i][size_t(c)]));
  return s;
}

TEST(NetFairing, KnotRemovalLeavesRemovableKnotsAlone) {
  struct removable_case {
    const char* name;
    std::vector<double> u, v;
  };
  const std::vector<removable_case> cases = {
      {"simple knots", {0.3, 0.65}, {0.45}},
      {"a double knot", {0.4, 0.4}, {0.6}},
  };
  for (const removable_case& rc : cases) {
    SCOPED_TRACE(rc.name);
    fairing_surface s = refined_bezier(rc.u, rc.v);
    const int32_t c = 3;
    const std::vector<float> X = random_directions(s.record(), c, 21);
    std::vector<float> work = fairing_work(3, s.record(), c);
    const std::vector<float> before = s.net();
    ASSERT_TRUE(fair_net_knot_removal(0, s.record(), X, c, work));
    EXPECT_LT(largest_difference(before, s.net()), 1e-5);
  }
}

TEST(NetFairing, NothingToFairLeavesTheNetUnchanged) {
  struct unchanged_case {
    const char* name;
    int which;
    int32_t flags;
    std::vector<float> t1, t2;
    int32_t k1, k2, c;
  };
  const std::vector<unchanged_case> cases = {
      {"first, flags 0", 1, 0, cubic_knots_1, cubic_knots_2, 3, 3, 3},
      {"second, flags 0", 2, 0, cubic_knots_1, cubic_knots_2, 3, 3, 3},
      {"second, degree 1, flags 1", 2, 1, {0, 0, 0.3f, 0.6f, 1, 1}, {0, 0, 0.25f, 0.5f, 1, 1}, 1, 1, 3},
      {"second, degree 1, flags 2", 2, 2, {0, 0, 0.3f, 0.6f, 1, 1}, {0, 0, 0.25f, 0.5f, 1, 1}, 1, 1, 3},
      {"knot removal, no interior knot", 3, 3, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}, 3, 3, 2},
      {"first, c = 0", 1, 3, cubic_knots_1, cubic_knots_2, 3, 3, 0},
      {"first, no interior point", 1, 3, {0, 0, 1, 1}, cubic_knots_2, 1, 3, 2},
  };
  for (const unchanged_case& uc : cases) {
    SCOPED_TRACE(uc.name);
    fairing_surface s = make_fairing_surface(uc.t1, uc.t2, uc.k1, uc.k2, 13);
    const std::vector<float> X = random_directions(s.record(), uc.c, 17);
    std::vector<float> work = fairing_work(uc.which, s.record(), uc.c);
    const std::vector<float> before = s.net();
    ASSERT_TRUE(kernel_of(uc.which)(uc.flags, s.record(), X, uc.c, work));
    EXPECT_EQ(before, s.net());
  }
}

TEST(NetFairing, SecondCallMovesOnlyByRoundOff) {
  for (int which = 1; which <= 3; ++which) {
    SCOPED_TRACE(which);
    fairing_surface s = make_fairing_surface(cubic_knots_1, cubic_knots_2, 3, 3, 23);
    const int32_t c = 4;
    const std::vector<float> X = random_directions(s.record(), c, 29);
    std::vector<float> work = fairing_work(which, s.record(), c);
    const std::vector<float> start = s.net();
    ASSERT_TRUE(kernel_of(which)(3, s.record(), X, c, work));
    const std::vector<float> once = s.net();
    ASSERT_TRUE(kernel_of(which)(3, s.record(), X, c, work));
    EXPECT_LT(largest_difference(once, s.net()), 1e-4 * largest_difference(start, once) + 1e-6);
  }
}

TEST(NetFairing, UnusableArgumentsAreRefusedAndTheNetKept) {
  for (int which = 1; which <= 3; ++which) {
    SCOPED_TRACE(which);
    fairing_surface s = make_fairing_surface(cubic_knots_1, cubic_knots_2, 3, 3, 31);
    const int32_t c = 3;
    std::vector<float> X = random_directions(s.record(), c, 37);
    std::vector<float> work = fairing_work(which, s.record(), c);
    const std::vector<float> before = s.net();
    // Work one word short of what the layout needs (the size adds one).
    std::vector<float> short_work(work.size() - 2);
    EXPECT_FALSE(kernel_of(which)(3, s.record(), X, c, short_work));
    // Free directions for fewer parameters than c.
    EXPECT_FALSE(kernel_of(which)(3, s.record(), std::span<const float>(X).first(X.size() - 1), c, work));
    // A decomposition that does not converge (non-finite directions) is
    // not used.
    const float x4 = X[4];
    X[4] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(kernel_of(which)(3, s.record(), X, c, work));
    X[4] = x4;
    // Knots that decrease.
    s.record().set_knot(1, 6, 0.2f);
    EXPECT_FALSE(kernel_of(which)(3, s.record(), X, c, work));
    s.record().set_knot(1, 6, cubic_knots_1[5]);
    // A header whose counts overrun the record.
    s.words[0] += 1;
    EXPECT_FALSE(kernel_of(which)(3, s.record(), X, c, work));
    s.words[0] -= 1;
    EXPECT_EQ(before, s.net());
  }
}

TEST(NetFairing, WorkSizes) {
  fairing_surface s = make_fairing_surface(cubic_knots_1, cubic_knots_2, 3, 3, 1);
  // L1 = 3, L2 = 2, m1 = 6, m2 = 5, c = 2: tables 2*3*(4+3+2) + 2*2*(4+3+2).
  EXPECT_EQ(second_derivative_fairing_work_words(s.record(), 2), 1 + 54 + 36 + 12 + 14 + 11);
  EXPECT_EQ(knot_removal_fairing_work_words(5), 50 + 35 + 1);
  // Degree 0 in direction 1: the tables of -1 points a span hold nothing.
  fairing_surface d = make_fairing_surface({0, 0.5f, 1}, cubic_knots_2, 0, 3, 1);
  EXPECT_EQ(second_derivative_fairing_work_words(d.record(), 1), 1 + 2 * 2 * 1 + 2 * 2 * (4 + 3 + 2) + 10 + 2 + 5);
}

}  // namespace net_fairing_test
}  // namespace hf::geometry
