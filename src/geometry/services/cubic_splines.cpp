// Cubic spline numerics: tridiagonal set-up, bracketed evaluation and the
// adaptive sampling that halves the intervals around samples that leave
// their chord.
#include "geometry/services/cubic_splines.h"

#include <algorithm>
#include <cmath>

namespace hf::geometry {
namespace {

// A split sample gets an empty slot on each side in the next pass and counts as refined, then as
// kept. Each slot becomes fresh and ends the pass as dropped or split. Dropped samples stay in the
// list and are left out only of the returned points.
enum class sample_status : int32_t {
  inserted = 0,  // slot just inserted, parameter not yet set
  kept = 1,
  refined = 2,   // kept; was refined in the previous pass
  dropped = 3,   // close enough to its chord
  fresh = 4,     // inserted in this pass, to be evaluated and tested
  split = 5,     // too far from its chord: kept and refined in the next pass
};

struct sample {
  float t = 0;
  std::array<float, 3> s{};
  sample_status status = sample_status::kept;
};

struct bounding_box {
  std::array<float, 3> lo{3.16e18f, 3.16e18f, 3.16e18f};
  std::array<float, 3> hi{-3.16e18f, -3.16e18f, -3.16e18f};
  void take(const std::array<float, 3>& p) {
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], p[c]);
      hi[c] = std::max(hi[c], p[c]);
    }
  }
  float diagonal() const {
    float sum = 0;
    for (int c = 0; c < 3; ++c) sum += (hi[c] - lo[c]) * (hi[c] - lo[c]);
    // Coinciding points have no extent; 1 then stands in for the size so that the tolerance does
    // not fall to zero.
    return sum > 0 ? std::sqrt(sum) : 1.0f;
  }
};

std::array<float, 3> evaluate_sample(std::span<const float> t, std::span<const float> p, std::span<const float> y2,
                                     float x, spline_bracket& bracket, int32_t kind) {
  std::array<float, 3> r = evaluate_cubic_spline_3d(t, p, y2, x, bracket);
  if (kind == 2) {
    // atan(1) / 45 is pi / 180, so (2, 90, z) becomes (0, 2, z) up to rounding. The spline is
    // interpolated in r and theta and turned Cartesian only afterwards.
    const float angle = r[1] * (std::atan(1.0f) / 45.0f);
    const float radius = r[0];
    r[0] = radius * std::cos(angle);
    r[1] = radius * std::sin(angle);
  }
  return r;
}

}  // namespace

// Solves the tridiagonal system for the second derivatives, one coordinate at a time. The forward
// sweep leaves y(i) = Y(i) y(i + 1) + U(i), with y2 itself holding the factors Y, and the backward
// sweep replaces them by the solution. For t = 0, 1, 2 and values 0, 1, 0 with natural ends, Y(2)
// = -0.25 and U(2) = -3, which gives 0, -3, 0.
void setup_cubic_spline_3d(std::span<const float> t, std::span<const float> p, const std::array<float, 3>& d1,
                           const std::array<float, 3>& dn, std::span<float> y2) {
  const std::size_t n = t.size();
  std::vector<float> u(3 * n, 0.0f);
  const auto P = [&p](std::size_t i, int c) { return p[3 * (i - 1) + static_cast<std::size_t>(c)]; };
  const auto Y = [&y2](std::size_t i, int c) -> float& { return y2[3 * (i - 1) + static_cast<std::size_t>(c)]; };
  const auto U = [&u](std::size_t i, int c) -> float& { return u[3 * (i - 1) + static_cast<std::size_t>(c)]; };
  const auto h = [&t](std::size_t i) { return t[i] - t[i - 1]; };  // t(i+1) - t(i)
  // The x component alone decides for all three coordinates; y and z of a natural slope are not
  // read.
  const bool natural_start = d1[0] > natural_end_threshold;
  const bool natural_finish = dn[0] > natural_end_threshold;
  for (int c = 0; c < 3; ++c) {
    if (natural_start) {
      Y(1, c) = 0;
      U(1, c) = 0;
    } else {
      // A given slope means 2 y(1) + y(2) = (6 / h) (chord slope - d1), here solved for y(1).
      Y(1, c) = -0.5f;
      U(1, c) = (3 / h(1)) * ((P(2, c) - P(1, c)) / h(1) - d1[static_cast<std::size_t>(c)]);
    }
    for (std::size_t i = 2; i <= n - 1; ++i) {
      const float span2 = t[i] - t[i - 2];
      const float sig = (t[i - 1] - t[i - 2]) / span2;
      const float q = sig * Y(i - 1, c) + 2;
      Y(i, c) = (sig - 1) / q;
      U(i, c) = (6 * ((P(i + 1, c) - P(i, c)) / h(i) - (P(i, c) - P(i - 1, c)) / h(i - 1)) / span2 -
                 sig * U(i - 1, c)) /
                q;
    }
    float qn = 0, un = 0;
    if (!natural_finish) {
      qn = 0.5f;
      un = (3 / h(n - 1)) * (dn[static_cast<std::size_t>(c)] - (P(n, c) - P(n - 1, c)) / h(n - 1));
    }
    // With a natural end qn and un are both 0, which makes the last second derivative 0.
    Y(n, c) = (un - qn * U(n - 1, c)) / (qn * Y(n - 1, c) + 1);
    for (std::size_t k = n - 1; k >= 1; --k) Y(k, c) = Y(k, c) * Y(k + 1, c) + U(k, c);
  }
}

// The same elimination as in setup_cubic_spline_3d with all values zero: the right-hand side comes
// from the end slopes alone, so two natural ends give y2 = 0 throughout. Here y2[i - 1] belongs to
// point i.
void setup_zero_data_spline(std::span<const float> t, float s1, float sn, std::span<float> y2) {
  const std::size_t n = t.size();
  std::vector<float> u(n, 0.0f);
  const auto h = [&t](std::size_t i) { return t[i] - t[i - 1]; };
  if (s1 > natural_end_threshold) {
    y2[0] = 0;
    u[0] = 0;
  } else {
    y2[0] = -0.5f;
    u[0] = -(3 / h(1)) * s1;
  }
  for (std::size_t i = 2; i <= n - 1; ++i) {
    const float sig = (t[i - 1] - t[i - 2]) / (t[i] - t[i - 2]);
    const float q = sig * y2[i - 2] + 2;
    y2[i - 1] = (sig - 1) / q;
    u[i - 1] = -sig * u[i - 2] / q;
  }
  float qn = 0, un = 0;
  if (!(sn > natural_end_threshold)) {
    qn = 0.5f;
    un = (3 / h(n - 1)) * sn;
  }
  y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1);
  for (std::size_t k = n - 1; k >= 1; --k) y2[k - 1] = y2[k - 1] * y2[k] + u[k - 1];
}

std::array<float, 3> evaluate_cubic_spline_3d(std::span<const float> t, std::span<const float> p,
                                              std::span<const float> y2, float x, spline_bracket& b) {
  const int32_t n = static_cast<int32_t>(t.size());
  // A bracket left over from a longer spline would index past t. Setting both ends to 1 makes the
  // interval empty, so the test below fails and the bisection runs.
  if (b.khi > n) b.klo = b.khi = 1;
  const auto T = [&t](int32_t i) { return t[static_cast<std::size_t>(i - 1)]; };
  // The interval is half open, so x = T(n) always goes through the bisection, which ends at n - 1,
  // n. An x outside the range ends in the first or last interval and is extrapolated by its cubic.
  if (!(T(b.klo) <= x && x < T(b.khi))) {
    b.klo = 1;
    b.khi = n;
    while (b.khi - b.klo > 1) {
      const int32_t k = (b.khi + b.klo) / 2;
      if (T(k) > x) {
        b.khi = k;
      } else {
        b.klo = k;
      }
    }
  }
  const float h = T(b.khi) - T(b.klo);
  const float a = (T(b.khi) - x) / h;
  const float c = (x - T(b.klo)) / h;
  std::array<float, 3> r{};
  const std::size_t lo = 3 * static_cast<std::size_t>(b.klo - 1), hi = 3 * static_cast<std::size_t>(b.khi - 1);
  for (std::size_t k = 0; k < 3; ++k) {
    // The cubic terms vanish at a = 1 and at c = 1, so the curve passes through the points.
    // Between values 0 and 1 with second derivatives 0 and -3 and h = 1, the middle gives 0.5 +
    // 0.375 * 3 / 6 = 0.6875.
    r[k] = a * p[lo + k] + c * p[hi + k] +
           ((a * a * a - a) * y2[lo + k] + (c * c * c - c) * y2[hi + k]) * (h * h) / 6;
  }
  return r;
}

std::vector<float> place_points_on_3d_curve(std::span<const float> t, std::span<const float> p,
                                            std::span<const float> y2, float tol, int32_t kind) {
  const std::size_t n = t.size();
  const float g = 0.5f * std::sqrt(0.6f);
  // About 0.113, 0.5 and 0.887 of each interval, the three-point Gauss positions.
  const float fractions[3] = {0.5f - g, 0.5f, 0.5f + g};
  std::vector<sample> samples;
  samples.reserve(4 * n);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    samples.push_back({t[i], {}, sample_status::kept});
    const float h = t[i + 1] - t[i];
    for (float f : fractions) samples.push_back({t[i] + f * h, {}, sample_status::kept});
  }
  samples.push_back({t[n - 1], {}, sample_status::kept});
  spline_bracket bracket;
  bounding_box box;
  for (std::size_t k = 0; k < samples.size(); ++k) {
    samples[k].s = evaluate_sample(t, p, y2, samples[k].t, bracket, kind);
    box.take(samples[k].s);
    // Odd positions, the outer two of the three inner samples, start as split without a test.
    // Every pass keeps split samples at odd positions, so two are never adjacent and each new slot
    // lies between samples that already have a parameter and a point.
    samples[k].status = k % 2 == 0 ? sample_status::kept : sample_status::split;
  }
  samples.back().status = sample_status::kept;

  for (;;) {
    // Taken before the new samples widen the box, so one pass tests all its samples against the
    // same size.
    const float diagonal = box.diagonal();
    std::size_t c = 0;
    for (std::size_t k = 1; k + 1 < samples.size(); ++k)
      if (samples[k].status == sample_status::split) c += 2;
    if (c == 0) break;
    std::vector<sample> next;
    next.reserve(samples.size() + c);
    for (std::size_t k = 0; k < samples.size(); ++k) {
      const bool split = samples[k].status == sample_status::split && k > 0 && k + 1 < samples.size();
      if (split) next.push_back({0, {}, sample_status::inserted});
      next.push_back(samples[k]);
      if (split) next.push_back({0, {}, sample_status::inserted});
    }
    samples.swap(next);
    for (std::size_t k = 0; k < samples.size(); ++k) {
      sample& s = samples[k];
      if (s.status == sample_status::inserted) {
        s.t = (samples[k - 1].t + samples[k + 1].t) * 0.5f;
        s.status = sample_status::fresh;
      } else if (s.status == sample_status::split) {
        s.status = sample_status::refined;
      } else if (s.status == sample_status::refined) {
        s.status = sample_status::kept;
      }
    }
    for (sample& s : samples) {
      if (s.status != sample_status::fresh) continue;
      s.s = evaluate_sample(t, p, y2, s.t, bracket, kind);
      box.take(s.s);
    }
    for (std::size_t k = 1; k + 1 < samples.size(); ++k) {
      sample& s = samples[k];
      if (s.status != sample_status::fresh) continue;
      const sample& a = samples[k - 1];
      const sample& b = samples[k + 1];
      // The parameters are nearly equal in single precision, so halving further would bring no
      // distinct samples.
      if (std::fabs(b.t - a.t) <= 1.0e-5f * std::max(std::fabs(a.t), std::fabs(b.t))) {
        s.status = sample_status::dropped;
        continue;
      }
      float d2 = 0;
      for (std::size_t q = 0; q < 3; ++q) {
        // The sample is compared with the middle of the chord, not with its nearest point, so a
        // straight stretch run through at uneven speed is split too.
        const float m = (a.s[q] + b.s[q]) * 0.5f;
        float d = s.s[q] - m;
        // Differences this small against the coordinate count as rounding: near 1000, up to about
        // 0.01 is ignored.
        if (std::fabs(d) <= 1.0e-5f * std::max(std::fabs(s.s[q]), std::fabs(m))) d = 0;
        d2 += d * d;
      }
      s.status = std::sqrt(d2) <= tol * diagonal ? sample_status::dropped : sample_status::split;
    }
    // This pass added c samples and each may call for two more, so the sum bounds the size after
    // the next pass. The test follows the pass, so the first one runs however many points there
    // are. Samples still marked split are returned.
    if (samples.size() + 2 * c >= static_cast<std::size_t>(max_spline_samples)) break;
  }
  std::vector<float> out;
  out.reserve(3 * samples.size());
  for (const sample& s : samples) {
    if (s.status == sample_status::dropped) continue;
    out.insert(out.end(), s.s.begin(), s.s.end());
  }
  return out;
}

}  // namespace hf::geometry
