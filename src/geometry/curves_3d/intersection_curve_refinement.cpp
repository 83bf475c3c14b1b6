// The working data of the intersection curve tracer (extent, length scales,
// the projections onto the curve) and the refinement of one interval: the
// middle sample predicted by the corner rule, the tangent rule or the chord
// midpoint, the two outer samples, and the tests for a settled interval, a
// kink and a curve that folds back.
#include <cmath>

#include "geometry/curves_3d/intersection_curve_tracer.h"
#include "geometry/intersection/intersection_steps.h"

namespace hf::geometry {

using namespace intersection_steps;

namespace {

// A warning count at which the solvers write nothing.
constexpr int32_t silenced_warnings = 10000;
// Passed on each solver call together with the scale of the trace; both projections below use the
// same value, so samples of one interval are treated alike.
constexpr int32_t trace_iteration_base = 20;

// Status 6 limits, configuration limits, degeneracy, extension and tangent
// factors, and the kink limit of one refinement.
constexpr float fold_limit = 0.984f;
constexpr int32_t fold_first_pass = 6;
constexpr float fold_chord_tolerances = 10.0f;
constexpr float span_limit = 0.9f;
constexpr float configuration_limit = -0.7f;
constexpr float no_configuration = -0.9f;
constexpr float degeneracy_factor = 1e-10f;
constexpr float extension_factor = 3.0f;
constexpr float tangent_factor = 0.25f;
constexpr float tangent_guard = 0.001f;
// The cosine at a sample between the directions to its two neighbours: -1 is a straight run, so a
// value above -0.87 means a turn of more than about 30 degrees.
constexpr float kink_limit = -0.87f;
constexpr int32_t kink_first_pass = 4;

// v without its component along the unit vector n.
point3 without_component(const point3& v, const point3& n) { return sub(v, scale(n, dot(v, n))); }

// The corner rule: where the chord before, prolonged past Pa, and the chord
// after, prolonged back past Pb, come closest. False when either
// construction is degenerate.
bool corner_prediction(const point3& pp, const point3& pa, const point3& pb, const point3& pn, const point3& u,
                       const point3& w, point3& m0) {
  // Here a and b are the offsets of Pa and Pp from the line through Pb and Pn, so d1 / d2
  // estimates how many chord lengths past Pa that line is reached. With Pp (0,2), Pa (0,1), Pb
  // (1,0), Pn (2,0), both d1 and d2 are 1.
  const point3 a = without_component(sub(pa, pb), w), b = without_component(sub(pp, pb), w);
  const float d1 = norm(a), d2 = norm(sub(b, a));
  // A chord parallel to the other line gives d2 = 0; the <= also catches d1 and d2 both zero,
  // where the quotient below would be 0 / 0.
  if (d2 <= degeneracy_factor * d1) return false;
  const point3 c = without_component(sub(pb, pa), u), f = without_component(sub(pn, pa), u);
  const float d3 = norm(c), d4 = norm(sub(c, f));
  if (d4 <= degeneracy_factor * d3) return false;
  // Prolonging by three times the estimate makes the segments overshoot the corner instead of
  // ending short of it. In the example k1 and k2 are 3, end1 is (0,-2) and start2 is (-2,0), so
  // the segments cross at (0,0), which becomes m0.
  const float k1 = extension_factor * d1 / d2, k2 = extension_factor * d3 / d4;
  const point3 end1 = sub(scale(pa, k1 + 1.0f), scale(pp, k1));
  const point3 start2 = sub(scale(pb, k2 + 1.0f), scale(pn, k2));
  point3 x1{}, x2{};
  closest_points_of_segments(pp, end1, start2, pn, x1, x2);
  m0 = midpoint(x1, x2);
  return true;
}

// The tangent rule: the middle of the Hermite curve through Pa and Pb with
// the directions of the neighbouring chords and twice the chord's length.
bool tangent_prediction(const point3& pp, const point3& pa, const point3& pb, const point3& pn, point3& m0) {
  const float la = norm(sub(pa, pp)), lb = norm(sub(pn, pb));
  if (!(la > 0.0f) || !(lb > 0.0f)) return false;
  const float h = tangent_factor * norm(sub(pb, pa));
  const point3 d1 = scale(sub(pa, pp), h), d2 = scale(sub(pn, pb), h);
  // The same as asking |d1[k]| / la < 1000, but tested before dividing: a direction that would
  // shift the middle by 1000 or more along an axis rules this prediction out.
  for (std::size_t k = 0; k < 3; ++k) {
    if (!(tangent_guard * std::fabs(d1[k]) < la) || !(tangent_guard * std::fabs(d2[k]) < lb)) return false;
  }
  // With Pa (0,0), Pb (4,0), the curve rising at Pa and falling at Pb, h is 1 and m0 is (2,0) +
  // (0,1) - (0,-1) = (2,2), the top of the half circle over the chord.
  m0 = sub(add(midpoint(pa, pb), scale(d1, 1.0f / la)), scale(d2, 1.0f / lb));
  return true;
}

}  // namespace

float distance_from_line(const point3& p, const point3& a, const point3& b) {
  std::array<double, 3> d{}, v{};
  for (std::size_t k = 0; k < 3; ++k) {
    d[k] = double(b[k]) - a[k];
    v[k] = double(p[k]) - a[k];
  }
  const double x = d[1] * v[2] - d[2] * v[1], y = d[2] * v[0] - d[0] * v[2], z = d[0] * v[1] - d[1] * v[0];
  const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  // Squared parallelogram area over squared base: p (0,3,0) against the x axis from 0 to 4 gives
  // sqrt(144 / 16) = 3. Coinciding a and b define no line and give 0, which a caller comparing
  // with a tolerance would read as "on the line".
  return dd > 0.0 ? static_cast<float>(std::sqrt((x * x + y * y + z * z) / dd)) : 0.0f;
}

void trace_extent::reset(const point3& p) {
  for (std::size_t k = 0; k < 3; ++k) bounds[2 * k] = bounds[2 * k + 1] = p[k];
}

void trace_extent::widen(const point3& p) {
  for (std::size_t k = 0; k < 3; ++k) {
    // fmin and fmax return the other operand when one is NaN, so a NaN coordinate leaves the
    // bounds as they were.
    bounds[2 * k] = std::fmin(bounds[2 * k], p[k]);
    bounds[2 * k + 1] = std::fmax(bounds[2 * k + 1], p[k]);
  }
}

// An extent without points does not give 0: its inverted bounds are squared too, and the result is
// about 1.09e19. Add a point before deriving a scale or tolerance from it.
float trace_extent::diagonal() const {
  float s = 0.0f;
  for (std::size_t k = 0; k < 3; ++k) {
    const float d = bounds[2 * k + 1] - bounds[2 * k];
    s += d * d;
  }
  return s > 0.0f ? std::sqrt(s) : 0.0f;
}

float trace_extent::largest_magnitude() const {
  float m = 0.0f;
  for (float b : bounds) m = std::fmax(m, std::fabs(b));
  return m;
}

float trace_projection_scale(const trace_extent& e) {
  float smallest = 3.4e38f;
  for (std::size_t k = 0; k < 3; ++k) {
    smallest = std::fmin(smallest, std::fmax(std::fabs(e.bounds[2 * k]), std::fabs(e.bounds[2 * k + 1])));
  }
  // A curve lying in z = 0 makes the first term 0, so the diagonal keeps the scale positive: for x
  // and y from 0 to 10 the result is 0.025 * 14.14, about 0.35.
  return std::fmax(0.1f * smallest, 0.025f * e.diagonal());
}

float trace_pass_tolerance(const trace_extent& e, float accuracy) {
  // The magnitude term takes over for a short curve far from the origin: with accuracy 1, diagonal
  // 100 and largest magnitude 5000 it gives 0.1 against 0.02. A higher accuracy tightens both
  // terms; zero would divide by zero.
  return std::fmax(0.0002f / accuracy * e.diagonal(), 0.00002f / accuracy * e.largest_magnitude());
}

void project_onto_trace_curve(intersection_trace& tr, point3& q) {
  int32_t warnings = silenced_warnings, at_edge = 0;
  project_to_two_surfaces(tr.ctx, q, tr.first, tr.second, trace_iteration_base, tr.scale, point_projection, warnings,
                          at_edge);
}

void project_across(intersection_trace& tr, point3& q, const point3& d) {
  const float dd = dot(d, d);
  // Without a direction there is no plane, and normalising d would divide by zero; the negated
  // test sends a NaN length this way too.
  if (!(dd > 0.0f)) {
    project_onto_trace_curve(tr, q);
    return;
  }
  surface_entry section;
  section.type = static_cast<int32_t>(surface_type::plane);
  const point3 n = scale(d, 1.0f / std::sqrt(dd));
  // The plane is fixed at the position q has on entry, as three point coordinates followed by the
  // unit normal. It holds the sample at its place along the chord, where the plain projection
  // could let it slide towards an end.
  for (std::size_t k = 0; k < 3; ++k) section.params[k] = q[k], section.params[3 + k] = n[k];
  int32_t warnings = silenced_warnings;
  project_to_three_surfaces(tr.ctx, q, tr.first, tr.second, section, trace_iteration_base, tr.scale, point_projection,
                            warnings);
}

void closest_points_of_segments(const point3& a0, const point3& a1, const point3& b0, const point3& b1,
                                point3& on_a, point3& on_b) {
  std::array<double, 3> d1{}, d2{}, r{};
  for (std::size_t k = 0; k < 3; ++k) {
    d1[k] = double(a1[k]) - a0[k];
    d2[k] = double(b1[k]) - b0[k];
    r[k] = double(a0[k]) - b0[k];
  }
  const auto dotd = [](const std::array<double, 3>& x, const std::array<double, 3>& y) {
    return x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
  };
  const double a = dotd(d1, d1), e = dotd(d2, d2), f = dotd(d2, r);
  const auto clamp01 = [](double v) { return v < 0.0 ? 0.0 : v > 1.0 ? 1.0 : v; };
  double s = 0.0, t = 0.0;
  // Zero-length segments are sorted out first, because the general case divides by both a and e.
  if (a <= 0.0 && e <= 0.0) {
    s = t = 0.0;
  } else if (a <= 0.0) {
    t = clamp01(f / e);
  } else {
    const double c = dotd(d1, r);
    if (e <= 0.0) {
      s = clamp01(-c / a);
    } else {
      const double b = dotd(d1, d2), denom = a * e - b * b;
      // The parameter on the unbounded lines, clamped to the first segment; parallel segments have
      // denom 0 and start from a0.
      s = denom > 0.0 ? clamp01((b * f - c * e) / denom) : 0.0;
      t = (b * s + f) / e;
      // Clamping t invalidates s, so s is solved again for the chosen end of b. For (0,0)-(4,0)
      // and (6,1)-(6,3), s is 1.5 cut to 1, t is -0.5 cut to 0, s stays 1, and the pair is (4,0)
      // and (6,1).
      if (t < 0.0) {
        t = 0.0;
        s = clamp01(-c / a);
      } else if (t > 1.0) {
        t = 1.0;
        s = clamp01((b - c) / a);
      }
    }
  }
  for (std::size_t k = 0; k < 3; ++k) {
    on_a[k] = static_cast<float>(a0[k] + s * d1[k]);
    on_b[k] = static_cast<float>(b0[k] + t * d2[k]);
  }
}

void refine_trace_interval(intersection_trace& tr, int32_t e, bool has_neighbours) {
  const point3 pa = tr.point(e), pb = tr.point(e + 4);
  float config = no_configuration;
  bool fallback = true;
  point3 m0{};
  point3 pp{}, pn{};
  if (has_neighbours) {
    pp = tr.point(e - 4);
    pn = tr.point(e + 8);
    const float back = norm(sub(pp, pa)), on = norm(sub(pn, pb));
    if (back > 0.0f && on > 0.0f) {
      const point3 u = normalised(sub(pp, pa)), w = normalised(sub(pn, pb));
      const point3 vs = normalised(sub(pn, pp)), vc = normalised(sub(pb, pa));
      // u points back from Pa and w onward from Pb, so a straight run gives -1, a right-angled
      // turn 0 and a hairpin +1.
      config = dot(u, w);
      const float limit = fold_chord_tolerances * tr.tolerance;
      // Tested on the raw cosine, before config may be replaced below. Above 0.984 the two
      // directions are within about 10 degrees; one neighbouring chord must also exceed ten
      // tolerances, so a tight cluster of points does not end the trace.
      if (config > fold_limit && tr.pass >= fold_first_pass && (limit < back || limit < on)) {
        tr.status = trace_status::irregular;
        return;
      }
      const bool configured = dot(vs, vc) >= span_limit && dot(u, vc) > 0.0f && dot(w, vc) < 0.0f &&
                              dot(cross(w, vs), cross(u, vs)) > 0.0f;
      if (!configured) config = no_configuration;
      if (config <= configuration_limit) {
        config = no_configuration;
      } else if (corner_prediction(pp, pa, pb, pn, u, w, m0)) {
        fallback = false;
      }
    }
  }
  // Without neighbours pp and pn are still zero points, which this rule would take for real ones.
  if (fallback && has_neighbours && tangent_prediction(pp, pa, pb, pn, m0)) fallback = false;
  if (fallback) m0 = midpoint(pa, pb);

  point3& middle = tr.point(e + 2);
  middle = m0;
  // The middle has to be on the curve before the outer samples are formed, since they are weighted
  // between it and the ends; m0 is kept apart for the settling test.
  project_across(tr, middle, sub(pb, pa));
  const point3 m = middle;
  const point3 q1 = add(scale(pa, gauss_outer_weight), scale(m, gauss_inner_weight));
  const point3 q3 = add(scale(m, gauss_inner_weight), scale(pb, gauss_outer_weight));
  tr.point(e + 1) = q1;
  tr.point(e + 3) = q3;
  project_across(tr, tr.point(e + 1), sub(m, pa));
  project_across(tr, tr.point(e + 3), sub(pb, m));
  // The pass tolerance was fixed before this sweep, so growth of the extent here counts from the
  // next pass on.
  for (int32_t j = e + 1; j <= e + 3; ++j) tr.extent.widen(tr.point(j));

  const float t = tr.tolerance;
  bool settled = norm(sub(q1, tr.point(e + 1))) <= t;
  if (settled && norm(sub(pb, pa)) > 0.0f) {
    // An accurate prediction is not enough: with t = 0.01, a middle predicted to 0.002 but lying
    // 0.05 off the chord leaves the interval fresh, to be split again.
    settled = distance_from_line(m, pa, pb) <= t && norm(sub(m0, m)) <= t && norm(sub(q3, tr.point(e + 3))) <= t;
  }
  if (settled) {
    for (int32_t j = e + 1; j <= e + 3; ++j) tr.state(j) = trace_state::settled;
  }

  if (tr.pass < kink_first_pass) return;
  for (int32_t j = e + 1; j <= e + 3; ++j) {
    if (tr.state(e + 2) == trace_state::settled || config > configuration_limit) break;
    const point3 a = sub(tr.point(j - 1), tr.point(j)), b = sub(tr.point(j + 1), tr.point(j));
    const float ab = dot(a, a) * dot(b, b);
    // One sharp turn condemns the whole interval, as the three samples share one state. Coinciding
    // points give ab = 0 and are passed over, having no angle.
    if (ab > 0.0f && dot(a, b) / std::sqrt(ab) > kink_limit) {
      for (int32_t r = e + 1; r <= e + 3; ++r) tr.state(r) = trace_state::kink;
    }
  }
}

}  // namespace hf::geometry
