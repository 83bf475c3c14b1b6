// Cubic equation solver. The closed form is chosen by the sizes of the
// coefficients (their natural logarithms, in 32-bit precision) and by the sign
// of the discriminant; the roots are then refined by Newton's method on the
// coefficients as given.
#include "run/utilities/cubic_equation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>

namespace hf::run {
namespace {

// The logarithm given to a zero coefficient, so that it is negligible
// against any other: the undefined-real marker.
constexpr float log_of_zero = -3.16e18f;
// 128 ln 2, the logarithm of the largest 32-bit real, and the angles 2 pi/3
// and 4 pi/3: the values the run's mathematical constants hold.
constexpr float ln_largest_real = 0x1.62e43p+6f;
constexpr float two_pi_over_3 = 0x1.0c1524p+1f;
constexpr float four_pi_over_3 = 0x1.0c1524p+2f;
// A quantity is negligible against another when it is not above this many
// times it.
constexpr double negligible_ratio = 3.16e-18;
// The relative size of the fallback steps of the Newton refinement.
constexpr double relative_step = 1.193e-7;
constexpr int max_newton_steps = 75;

float log_magnitude(float value) {
  return value == 0.0f ? log_of_zero : std::log(std::fabs(value));
}

// The real cube root, odd in its argument.
double real_cbrt(double z) { return z < 0.0 ? -std::cbrt(-z) : std::cbrt(z); }

struct cubic {
  double a, b, c, d;
  double value(double x) const { return ((a * x + b) * x + c) * x + d; }
  double slope(double x) const { return (3.0 * a * x + 2.0 * b) * x + c; }
};

// Refines x on the coefficients as given (held exactly, being 32-bit reals).
float polish_on(const cubic& given, float x) {
  return polish_cubic_root(static_cast<float>(given.a), static_cast<float>(given.b),
                           static_cast<float>(given.c), static_cast<float>(given.d), x);
}

// -d / (a r1 r2), the root that completes a product of roots equal to -d/a;
// 0 (a root when d is 0, and a start for the refinement otherwise) when the
// product is 0.
float third_root(const cubic& k, float r1, float r2) {
  const double product = k.a * r1 * r2;
  return product != 0.0 ? static_cast<float>(-k.d / product) : 0.0f;
}

// Three real roots of a cubic whose constant term is small: the two roots of
// a x^2 + b x + c, refined, and the third from the product of the roots.
int32_t roots_with_small_constant(const cubic& k, const cubic& given, std::span<float, 3> roots) {
  const double q = k.b * k.b - 4.0 * k.a * k.c;
  if (q < 0.0) {
    roots[0] = static_cast<float>(-k.d / k.c);
    return 1;
  }
  if (q == 0.0) {
    roots[0] = static_cast<float>(-k.b / (2.0 * k.a));
    roots[1] = static_cast<float>(-4.0 * k.a * k.d / (k.b * k.b));
    return 2;
  }
  const double root = std::sqrt(q);
  const double s1 = -k.b - root;
  roots[0] = polish_on(given, static_cast<float>(s1 / (2.0 * k.a)));
  const double s2 = root - k.b;
  roots[1] = polish_on(given, static_cast<float>(s2 / (2.0 * k.a)));
  roots[2] = third_root(k, roots[0], roots[1]);
  return 3;
}

// A cubic with a repeated root (discriminant exactly 0): the repeated root is
// the root of the derivative on which the cubic vanishes, the simple root
// follows from the sum of the roots.
int32_t repeated_roots(const cubic& k, std::span<float, 3> roots) {
  const double s = k.b * k.b - 3.0 * k.a * k.c;
  if (k.b * k.b == 3.0 * k.a * k.c) {
    roots[0] = static_cast<float>(-k.b / (3.0 * k.a));
    return 1;
  }
  if (!(s > 0.0)) {
    roots[0] = static_cast<float>(-k.b / (3.0 * k.a));
    roots[1] = roots[0];
    return 2;
  }
  double root = std::sqrt(s);
  const double other = (-root - k.b) / (3.0 * k.a);
  if (std::fabs(k.value(other)) < std::fabs(k.value((root - k.b) / (3.0 * k.a)))) root = -root;
  roots[0] = static_cast<float>((root - k.b) / (3.0 * k.a));
  roots[1] = static_cast<float>((-2.0 * root - k.b) / (3.0 * k.a));
  return 2;
}

// Three distinct real roots by the trigonometric form, with a deflation when
// the product of the roots misses -d/a by a factor above e^6.
int32_t trigonometric_roots(const cubic& k, const cubic& given, float la, float ld,
                            std::span<float, 3> roots) {
  const double q = k.b * k.b - 3.0 * k.a * k.c;
  if (!(q > 0.0)) {
    roots[0] = static_cast<float>(-k.b / (3.0 * k.a));
    return 1;
  }
  const double root = std::sqrt(q);
  const double rho = 2.0 * root / (3.0 * k.a);
  const double c3 = std::clamp(
      (27.0 * k.a * k.a * k.d - 9.0 * k.a * k.b * k.c + 2.0 * k.b * k.b * k.b) / (-2.0 * q * root),
      -1.0, 1.0);
  const double theta = std::acos(c3) / 3.0;
  const double shift = k.b / (3.0 * k.a);
  roots[0] = static_cast<float>(rho * std::cos(theta) - shift);
  roots[1] = static_cast<float>(rho * std::cos(theta + static_cast<double>(two_pi_over_3)) - shift);
  roots[2] =
      static_cast<float>(rho * std::cos(theta + static_cast<double>(four_pi_over_3)) - shift);

  for (float& r : roots) {
    if (r == 0.0f) r = polish_on(given, r);
  }
  // A root still 0 has no logarithm; the product then fails the check.
  bool precise = roots[0] != 0.0f && roots[1] != 0.0f && roots[2] != 0.0f;
  if (precise) {
    const float miss = std::log(std::fabs(roots[0])) + std::log(std::fabs(roots[1])) +
                       std::log(std::fabs(roots[2])) + la - ld;
    precise = std::fabs(miss) <= 6.0f;
  }
  if (precise) return 3;

  std::size_t largest = 0;
  for (std::size_t i = 1; i < 3; ++i) {
    if (std::fabs(roots[i]) > std::fabs(roots[largest])) largest = i;
  }
  roots[0] = roots[largest];
  const double r1 = roots[0];
  const double e = -k.d / r1;
  const double f = (e - k.c) / r1;
  const double disc2 = f * f - 4.0 * k.a * e;
  const double h = disc2 > 0.0 ? std::sqrt(disc2) / (2.0 * k.a) : 0.0;
  const double g = f / (2.0 * k.a);
  float r2 = static_cast<float>(h - g);
  const float r3 = static_cast<float>(-g - h);
  if (std::fabs(r3) > std::fabs(r2)) r2 = r3;
  roots[1] = polish_on(given, r2);
  roots[2] = third_root(k, roots[0], roots[1]);
  return 3;
}

// One real root by Cardano's form.
int32_t cardano_root(const cubic& k, float la, float lb, float lc, std::span<float, 3> roots,
                     double disc) {
  const float m = ln_largest_real;
  if (3.0f * lb - 3.0f * la > m || lb + lc - 2.0f * la > m) return 0;
  const double beta = k.b / k.a;
  const double big_q = (k.c / k.a) * beta / 6.0 - beta * beta * beta / 27.0 - k.d / (2.0 * k.a);
  const double big_r = disc > 0.0 ? std::sqrt(disc / 3.0) / (6.0 * k.a * k.a) : 0.0;
  const double u = real_cbrt(big_q + big_r);
  const double shift = k.b / (3.0 * k.a);
  const double r1 = big_q - big_r >= 0.0 ? u + real_cbrt(big_q - big_r) - shift
                                         : u - real_cbrt(big_r - big_q) - shift;
  roots[0] = static_cast<float>(r1);
  return 1;
}

}  // namespace

int32_t solve_cubic(float a, float b, float c, float d, std::span<float, 3> roots) {
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d)) return 0;
  const float la = log_magnitude(a);
  const float lb = log_magnitude(b);
  const float lc = log_magnitude(c);
  const float ld = log_magnitude(d);
  const float m = ln_largest_real;
  // Each sum is the logarithm of one term of the discriminant.
  if (3.0f * lb + ld > m || 3.0f * lc + la > m || 2.0f * lb + 2.0f * lc > m ||
      la + lb + lc + ld > m || 2.0f * la + 2.0f * ld > m) {
    return 0;
  }

  const cubic given{a, b, c, d};
  const double sign = a < 0.0f ? -1.0 : 1.0;
  const cubic k{sign * a, sign * b, sign * c, sign * d};
  const float t = std::max({la, lb, lc, ld}) - m / 3.0f;  // not above t: negligible
  const double disc = 4.0 * (k.b * k.b * k.b * k.d + k.a * k.c * k.c * k.c) -
                      k.b * k.b * k.c * k.c - 18.0 * k.a * k.b * k.c * k.d +
                      27.0 * k.a * k.a * k.d * k.d;

  int32_t n = 0;
  if (la > t && ld < t + m / 6.0f) {
    // Significant leading term, small constant term.
    if (lc < t && lb < t) {
      roots[0] = static_cast<float>(-real_cbrt(k.d / k.a));
      n = 1;
    } else if (lc < t) {
      roots[0] = static_cast<float>(-k.b / k.a);
      roots[1] = static_cast<float>(-k.c / k.b);
      n = 2;
    } else {
      n = roots_with_small_constant(k, given, roots);
    }
  } else if (la <= t) {
    // Negligible leading term: the quadratic b x^2 + c x + d.
    const bool b_negligible = lb <= t;
    const bool c_negligible = lc <= t;
    if (b_negligible && c_negligible) {
      n = 0;
    } else if (b_negligible) {
      roots[0] = static_cast<float>(-k.d / k.c);
      n = 1;
    } else {
      const double cc = k.c * k.c;
      const double bd4 = 4.0 * k.b * k.d;
      if (cc < bd4) {
        n = 0;
      } else if (cc == bd4) {
        roots[0] = static_cast<float>(-k.c / (2.0 * k.b));
        n = 1;
      } else {
        const double s = cc - bd4;
        if (s > 0.0) {
          roots[0] = static_cast<float>((-k.c - std::sqrt(s)) / (2.0 * k.b));
          roots[1] = static_cast<float>((std::sqrt(s) - k.c) / (2.0 * k.b));
        } else {
          roots[0] = static_cast<float>(-k.c / (2.0 * k.b));
          roots[1] = roots[0];
        }
        n = 2;
      }
    }
  } else if (disc == 0.0) {
    n = repeated_roots(k, roots);
  } else if (disc < 0.0) {
    n = trigonometric_roots(k, given, la, ld, roots);
  } else {
    n = cardano_root(k, la, lb, lc, roots, disc);
  }

  for (int32_t i = 0; i < n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    roots[at] = polish_cubic_root(a, b, c, d, roots[at]);
  }
  return n;
}

float polish_cubic_root(float a, float b, float c, float d, float start) {
  if (!std::isfinite(start)) return start;
  const cubic k{a, b, c, d};
  // Each step is a function of x alone (the residual, the slope, the
  // fallback step and the overflow stop all follow from x), and the end test
  // after step n compares the residuals of x after n + 1 and n - 1 steps.
  // Near a simple root the tiny fallback steps keep sending x out by a 32-bit
  // ulp and Newton brings it back, round a cycle of a few points, which the
  // end test rarely sees: most refinements would run all the steps. Once x
  // after m steps is x after j steps, the points repeat with period m - j
  // from step j on, and so do the end tests from step j + 1 on; the tests of
  // steps j + 1 .. m - 1 have failed, so when the test of step m fails too,
  // none ever passes, and the result is the point of the cycle that the last
  // step lands on. visited[n] is x after n steps.
  std::array<double, max_newton_steps + 1> visited;
  double x = start;
  double p = k.value(x);
  double slope = k.slope(x);
  double prev = p;
  double prevprev = 2.0 * p;
  double x_old = x;
  visited[0] = x;
  int cycle_start = -1;
  int cycle_length = 0;
  for (int step_count = 0; step_count < max_newton_steps && p != 0.0; ++step_count) {
    double step = 0.0;
    if (std::fabs(slope) > negligible_ratio * std::fabs(p)) {
      step = p / slope;
    } else {
      const double h = relative_step * x;
      step = std::fabs(k.value(x - h)) > std::fabs(k.value(x + h)) ? -h : h;
    }
    x_old = x;
    prevprev = prev;
    prev = p;
    x = x - step;
    p = k.value(x);
    if (!(std::fabs(p) < std::fabs(prev))) {
      // The step did not reduce the residual: a tiny one the same way.
      const double tiny = std::fabs(relative_step * x);
      if (!std::isfinite(tiny)) {
        x = x_old;  // the step overflowed: keep the last good point
        break;
      }
      x = x_old - std::copysign(tiny, step);
      p = k.value(x);
    }
    slope = k.slope(x);
    if (p == prevprev) {
      if (std::fabs(p) > std::fabs(prev)) x = x_old;
      break;
    }
    if (cycle_length > 0) {  // the test of step m failed too: jump to the end
      const int last = cycle_start + (max_newton_steps - cycle_start) % cycle_length;
      return static_cast<float>(visited[static_cast<std::size_t>(last)]);
    }
    // Bit for bit, so that -0 and +0 stay apart.
    const int n = step_count + 1;
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    for (int j = n - 1; j >= 0; --j) {
      if (std::bit_cast<uint64_t>(visited[static_cast<std::size_t>(j)]) == bits) {
        cycle_start = j;
        cycle_length = n - j;
        break;
      }
    }
    visited[static_cast<std::size_t>(n)] = x;
  }
  return static_cast<float>(x);
}

}  // namespace hf::run
