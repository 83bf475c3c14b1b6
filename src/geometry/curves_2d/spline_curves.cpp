// The cubic spline sub-command csp2: a spline through typed points, with
// natural ends, given tangents, ends borrowed from other curves or closed
// into a loop, sampled into points.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "geometry/curves_2d/curve_2d_command_support.h"
#include "geometry/services/cubic_splines.h"
#include "run/input/keyword_reader.h"

namespace hf::geometry {
namespace {

struct spline_end {
  int code = 0;  // 0 natural, 1 tangent, 2 first point of a curve, 3 last point of a curve
  point_2d tangent;
  int32_t curve = 0;
  float magnitude = 0;
};

bool read_end(curve_command& c, spline_end& e, bool start) {
  if (e.code == 1) {
    return read_real(c, start ? " x-component of first tangent:" : " x-component of second tangent:", e.tangent.x) &&
           read_real(c, start ? " z-component of first tangent:" : " z-component of second tangent:", e.tangent.z);
  }
  if (e.code < 2) return true;
  if (!read_integer(c, start ? " 2D curve number for first end point:" : " 2D curve number for second end point:",
                    e.curve) ||
      !check_curve_number(c, e.curve)) {
    return false;
  }
  if (e.curve == c.st().current_2d_curve) {
    report_error(c, " error - cannot use present curve for tangent");
    return false;
  }
  return read_real(c,
                   start ? " Derivative Magnitude At First Endpoint:" : " Derivative Magnitude At Second Endpoint:",
                   e.magnitude);
}

// The borrowed point of an end of code 2 or 3 and its tangent, scaled to the
// magnitude given.
point_2d borrowed_point(curve_command& c, spline_end& e, bool start) {
  const std::vector<point_2d> q = c.store.points(e.curve);
  const bool first = e.code == 2;
  const point_2d p = first ? q.front() : q.back();
  const point_2d near = first ? q[1] : q[q.size() - 2];
  // The tangent leaves the curve: towards the spline at its start, away at its end.
  point_2d t = start ? point_2d{p.x - near.x, p.z - near.z} : point_2d{near.x - p.x, near.z - p.z};
  const float l = std::hypot(t.x, t.z);
  if (l > 0) t = {t.x / l * e.magnitude, t.z / l * e.magnitude};
  e.tangent = t;
  return p;
}

// The end slope of the spline through values v at t with second derivatives m.
float end_slope(std::span<const float> t, std::span<const float> v, std::span<const float> m, bool start) {
  const std::size_t n = t.size();
  if (start) {
    const float h = t[1] - t[0];
    return (v[3] - v[0]) / h - h / 6 * (2 * m[0] + m[3]);
  }
  const float h = t[n - 1] - t[n - 2];
  return (v[3 * (n - 1)] - v[3 * (n - 2)]) / h + h / 6 * (m[3 * (n - 2)] + 2 * m[3 * (n - 1)]);
}

}  // namespace

// csp2  option  [end values]  x z ... ;
void spline_command(curve_command& c) {
  std::string option;
  if (run::read_keyword(c.io(), " end points derivative option:", option) != 0) return;
  const bool loop = run::keyword_is(option, "loop");
  spline_end start, finish;
  if (!loop) {
    if (option[0] < '0' || option[0] > '3' || option[1] < '0' || option[1] > '3')
      return report_error(c, " error - illegal cubic spline option");
    start.code = option[0] - '0';
    finish.code = option[1] - '0';
  }
  if (!read_end(c, start, true) || !read_end(c, finish, false)) return;
  std::vector<point_2d> points;
  // Points equal to the one before them are dropped, so that the parameters
  // strictly increase.
  const auto add = [&points](const point_2d& p) {
    if (points.empty() || !(points.back() == p)) points.push_back(p);
  };
  if (start.code >= 2) add(borrowed_point(c, start, true));
  for (;;) {
    bool ok = true;
    if (at_list_end(c, " x-coordinate of next point or ; :", ok)) {
      if (!ok) return;
      break;
    }
    point_2d p;
    if (!read_point(c, " x-coordinate of next point:", " z-coordinate of next point:", p)) return;
    add(p);
  }
  if (finish.code >= 2) add(borrowed_point(c, finish, false));
  if (points.size() < 2) return report_error(c, " error - cubic spline requires at least 2 points");
  if (loop && !(points.back() == points.front())) points.push_back(points.front());
  const std::size_t n = points.size();
  std::vector<float> t(n, 0.0f), p(3 * n, 0.0f), y2(3 * n, 0.0f);
  float total = 0;
  for (std::size_t k = 1; k < n; ++k)
    total += std::hypot(points[k].x - points[k - 1].x, points[k].z - points[k - 1].z);
  float run_length = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (k > 0) run_length += std::hypot(points[k].x - points[k - 1].x, points[k].z - points[k - 1].z);
    t[k] = run_length / total;
    p[3 * k] = points[k].x;
    p[3 * k + 2] = points[k].z;
  }
  t[n - 1] = 1;
  const auto slope = [total](const spline_end& e) {
    return e.code == 0 ? std::array<float, 3>{natural_end, 0, 0}
                       : std::array<float, 3>{e.tangent.x * total, 0, e.tangent.z * total};
  };
  setup_cubic_spline_3d(t, p, loop ? slope(spline_end{}) : slope(start), loop ? slope(spline_end{}) : slope(finish),
                        y2);
  if (loop) {
    std::vector<float> a(n), b(n);
    setup_zero_data_spline(t, 1.0f, 0.0f, a);
    setup_zero_data_spline(t, 0.0f, 1.0f, b);
    for (std::size_t q = 0; q < 3; ++q) {
      const std::span<const float> v(p.data() + q, p.size() - q);
      const std::span<const float> m(y2.data() + q, y2.size() - q);
      const float delta = end_slope(t, v, m, true) - end_slope(t, v, m, false);
      const float da = a[0] - a[n - 1], db = b[0] - b[n - 1];
      // alpha - beta = delta and alpha da + beta db = 0; both differences 0
      // keep the natural spline.
      if (da + db == 0) continue;
      const float alpha = delta * db / (da + db), beta = -delta * da / (da + db);
      for (std::size_t k = 0; k < n; ++k) y2[3 * k + q] -= alpha * a[k] + beta * b[k];
    }
  }
  const std::vector<float> samples = place_points_on_3d_curve(t, p, y2, spline_sampling_tolerance, 0);
  std::vector<point_2d> out;
  out.reserve(samples.size() / 3);
  for (std::size_t k = 0; k + 2 < samples.size(); k += 3) out.push_back({samples[k], samples[k + 2]});
  (void)append_and_close(c, out);
}

}  // namespace hf::geometry
