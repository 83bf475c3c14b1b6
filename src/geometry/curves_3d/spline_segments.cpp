// The spline pieces: csp3 (an interpolating cubic spline through typed
// points, its ends natural, tangent, joined smoothly to another 3D curve, or
// closed into a loop) and bsp3 and nrb3 (B-spline and NURBS curves given by
// knots, weights and control points), each sampled into a polyline.
#include <algorithm>
#include <cmath>

#include "geometry/curves_3d/curve_3d_table.h"
#include "geometry/curves_3d/curve_segment_support.h"
#include "geometry/services/cubic_splines.h"
#include "geometry/services/space_curve_numerics.h"
#include "run/input/keyword_reader.h"

namespace hf::geometry {
namespace {

using point3 = std::array<float, 3>;

enum class spline_end { natural = 0, tangent = 1, first_of_curve = 2, last_of_curve = 3 };

// One end of csp3: its condition, the typed tangent or the joined curve's
// point and its direction scaled to the typed magnitude.
struct spline_end_condition {
  spline_end kind = spline_end::natural;
  point3 derivative{natural_end, natural_end, natural_end};
  point3 joined{};
};

// Reads the tangent or the joined curve of one end (first: the first end).
bool read_spline_end(piece_command& c, bool first, spline_end_condition& end) {
  const std::string_view which = first ? "first" : "second";
  if (end.kind == spline_end::tangent) {
    for (std::size_t q = 0; q < 3; ++q) {
      const std::string prompt = std::string(" ") + char('x' + q) + "-component of " + std::string(which) +
                                 " tangent:";
      if (!read_real(c, prompt, end.derivative[q])) return false;
    }
    return true;
  }
  if (end.kind == spline_end::natural) return true;
  int32_t n = 0;
  if (!read_integer(c, first ? " 3D curve number for first endpoint:" : " 3D curve number for last endpoint:", n) ||
      !check_source_curve(c, n)) {
    return false;
  }
  float magnitude = 0;
  if (!read_real(c, first ? " Derivative Magnitude At First Endpoint:" : " Derivative Magnitude At Second Endpoint:",
                 magnitude)) {
    return false;
  }
  const std::vector<float> q = curve3d_points_of(c.rc.ws, n);
  const std::size_t m = q.size() / 3;
  // The end point and the neighbour it continues away from.
  const bool at_first = end.kind == spline_end::first_of_curve;
  const std::size_t e = at_first ? 0 : m - 1, b = at_first ? 1 : m - 2;
  point3 direction{};
  float length2 = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    end.joined[k] = q[3 * e + k];
    // Leaving the curve at the first end, arriving along it at the second.
    direction[k] = first ? q[3 * e + k] - q[3 * b + k] : q[3 * b + k] - q[3 * e + k];
    length2 += direction[k] * direction[k];
  }
  const float scale = length2 > 0 ? magnitude / std::sqrt(length2) : 1.0f;
  for (std::size_t k = 0; k < 3; ++k) end.derivative[k] = direction[k] * scale;
  return true;
}

// The spline points with their running length: a new point is dropped when
// it coincides with the last one, or adds nothing to the running length.
struct spline_points {
  std::vector<float> p;
  float length = 0;
  std::size_t count() const { return p.size() / 3; }
  bool repeats_last(const point3& q, float& step) const {
    if (p.empty()) return false;
    float d2 = 0;
    for (std::size_t k = 0; k < 3; ++k) d2 += (q[k] - p[p.size() - 3 + k]) * (q[k] - p[p.size() - 3 + k]);
    if (!(d2 > 0)) return true;
    step = std::sqrt(d2);
    return length + step == length;
  }
  void add(const point3& q) {
    float step = 0;
    if (repeats_last(q, step)) return;
    length += step;
    p.insert(p.end(), q.begin(), q.end());
  }
};

// Corrects y2 of the natural spline through p so that its slopes and second
// derivatives agree at the two ends, with the zero-data responses a and b.
void close_spline_loop(std::span<const float> t, std::span<const float> p, std::span<float> y2,
                       std::span<const float> a, std::span<const float> b) {
  const std::size_t n = t.size();
  const float h1 = t[1] - t[0], hn = t[n - 1] - t[n - 2];
  const float da = a[n - 1] - a[0], db = b[n - 1] - b[0];
  for (std::size_t q = 0; q < 3; ++q) {
    const float s1 = (p[3 + q] - p[q]) / h1 - h1 * y2[3 + q] / 6.0f;
    const float sn = (p[3 * (n - 1) + q] - p[3 * (n - 2) + q]) / hn + hn * y2[3 * (n - 2) + q] / 6.0f;
    float ca = 0, cb = 0;
    if (std::fabs(da) >= std::fabs(db)) {
      const float r = db / da;
      cb = (sn - s1) / (r + 1.0f);
      ca = (s1 - sn) + cb;
    } else {
      const float r = da / db;
      ca = (s1 - sn) / (r + 1.0f);
      cb = (sn - s1) + ca;
    }
    for (std::size_t k = 0; k < n; ++k) y2[3 * k + q] = y2[3 * k + q] - ca * a[k] - cb * b[k];
  }
}

// The lists of bsp3 and nrb3: values up to ";" (points: triples).
bool read_value_list(piece_command& c, std::string_view look_prompt, std::string_view value_prompt,
                     std::vector<float>& values, int64_t& words) {
  for (;;) {
    bool ok = true;
    if (at_list_end(c, look_prompt, ok)) return ok;
    float v = 0;
    if (!read_real(c, value_prompt, v) || !check_piece_room(c, ++words)) return false;
    values.push_back(v);
  }
}

bool read_control_points(piece_command& c, std::vector<float>& control, int64_t& words) {
  for (;;) {
    bool ok = true;
    if (at_list_end(c, " x-coordinate of next point or ; :", ok)) return ok;
    float x = 0, y = 0, z = 0;
    if (!read_real(c, " x-coordinate of next point:", x) || !read_real(c, " y-coordinate of next point:", y) ||
        !read_real(c, " z-coordinate of next point:", z) || !check_piece_room(c, words += 3)) {
      return false;
    }
    control.insert(control.end(), {x, y, z});
  }
}

// The checks of a knot vector against np control points (weights: nrb3's,
// or empty for bsp3); false after the message of the first that fails.
bool check_knot_vector(piece_command& c, std::span<const float> k, std::span<const float> weights, bool rational,
                       int64_t np) {
  const int64_t nk = int64_t(k.size());
  const int64_t p = nk - np - 1;
  if (p < 1) {
    report_error(c, " error - the degree of the curve must be at least 1");
    return false;
  }
  if (rational) {
    if (int64_t(weights.size()) != np) {
      report_error(c, " error - number of weights and control pts. do not match");
      return false;
    }
    for (float w : weights) {
      if (w > 0) continue;
      report_error(c, " error - the weights must be non-negative");
      return false;
    }
  }
  constexpr std::string_view left = " error - incorrect knot-multiplicty at left endpoint";
  constexpr std::string_view right = " error - incorrect knot-multiplicty at right endpoint";
  // Without control points the end groups would be read beyond the list.
  if (np < 1) {
    report_error(c, left);
    return false;
  }
  const auto K = [&](int64_t i) { return k[std::size_t(i - 1)]; };
  for (int64_t i = 1; i <= p; ++i) {
    if (K(1 + i) != K(1)) {
      report_error(c, left);
      return false;
    }
    if (K(nk - i) != K(nk)) {
      report_error(c, right);
      return false;
    }
  }
  if (K(p + 2) == K(1)) {
    report_error(c, left);
    return false;
  }
  if (K(nk - p - 1) == K(nk)) {
    report_error(c, right);
    return false;
  }
  int64_t run = 0;
  for (int64_t j = p + 1; j <= nk - p - 1; ++j) {
    if (K(j) > K(j + 1)) {
      report_error(c, " error - knot sequence is not monotone");
      return false;
    }
    if (K(j) < K(j + 1)) {
      run = 0;
    } else if (++run > p) {
      report_error(c, " error - interior knot multiplicity too great");
      return false;
    }
  }
  return true;
}

bool knot_curve_piece(piece_command& c, bool rational) {
  std::vector<float> knots, weights, control;
  int64_t words = 0;
  if (!read_value_list(c, " position of next knot point or ; :", " t-coordinate of next knot:", knots, words)) {
    return false;
  }
  if (rational &&
      !read_value_list(c, " value of next weight point or ; :", " value of next weight:", weights, words)) {
    return false;
  }
  if (!read_control_points(c, control, words)) return false;
  const int64_t np = int64_t(control.size() / 3);
  if (!check_knot_vector(c, knots, weights, rational, np)) return false;
  if (!rational) weights.assign(1, 0.0f);
  c.points = place_points_on_nurbs_curve(knots, control, weights, spline_sampling_tolerance, 0);
  return check_piece_room(c, int64_t(c.points.size()));
}

}  // namespace

// csp3  option  [ends]  x y z ...  ;
bool cubic_spline_piece(piece_command& c) {
  std::string option;
  if (run::read_keyword(c.io(), " end points derivative option:", option) != 0) return false;
  spline_end_condition first, second;
  const bool loop = run::keyword_is(option, "loop");
  if (!loop) {
    option.resize(2, ' ');
    const auto is_code = [](char ch) { return ch >= '0' && ch <= '3'; };
    if (!is_code(option[0]) || !is_code(option[1])) {
      report_error(c, " error - illegal cubic spline option");
      return false;
    }
    first.kind = spline_end(option[0] - '0');
    second.kind = spline_end(option[1] - '0');
  }
  if (!read_spline_end(c, true, first) || !read_spline_end(c, false, second)) return false;
  const bool first_joined = first.kind >= spline_end::first_of_curve;
  const bool second_joined = second.kind >= spline_end::first_of_curve;

  spline_points s;
  if (first_joined) s.add(first.joined);
  for (;;) {
    bool ok = true;
    if (at_list_end(c, " x-coordinate of next point or ; :", ok)) {
      if (!ok) return false;
      break;
    }
    point3 q{};
    if (!read_real(c, " x-coordinate of next point:", q[0]) || !read_real(c, " y-coordinate of next point:", q[1]) ||
        !read_real(c, " z-coordinate of next point:", q[2]) ||
        !check_piece_room(c, 12 * (int64_t(s.count()) + 2))) {
      return false;
    }
    s.add(q);
  }
  // A typed point on the joined second end would make an interval of no
  // length: the end point replaces it.
  float step = 0;
  if (second_joined) {
    while (s.count() > (first_joined ? 1u : 0u) && s.repeats_last(second.joined, step)) {
      s.p.resize(s.p.size() - 3);
      s.length = 0;
      for (std::size_t k = 1; k < s.count(); ++k) {
        float d2 = 0;
        for (std::size_t q = 0; q < 3; ++q) d2 += (s.p[3 * k + q] - s.p[3 * k - 3 + q]) * (s.p[3 * k + q] - s.p[3 * k - 3 + q]);
        s.length += std::sqrt(d2);
      }
    }
  }
  if (s.count() < (second_joined ? 1u : 2u)) {
    report_error(c, " error - cubic spline requires at least 2 points");
    return false;
  }
  if (loop) s.add({s.p[0], s.p[1], s.p[2]});
  if (second_joined) {
    s.add(second.joined);
    if (s.count() < 2) {
      report_error(c, " error - cubic spline requires at least 2 points");
      return false;
    }
  }
  const std::size_t n = s.count();
  std::vector<float> t(n, 0.0f);
  float length = 0;
  for (std::size_t i = 1; i < n; ++i) {
    float d2 = 0;
    for (std::size_t q = 0; q < 3; ++q) d2 += (s.p[3 * i + q] - s.p[3 * i - 3 + q]) * (s.p[3 * i + q] - s.p[3 * i - 3 + q]);
    length += std::sqrt(d2);
    t[i] = length;
  }
  for (std::size_t i = 1; i + 1 < n; ++i) t[i] /= length;
  t[n - 1] = 1.0f;
  for (spline_end_condition* end : {&first, &second}) {
    if (end->kind == spline_end::natural) continue;
    for (float& d : end->derivative) d *= length;
  }
  std::vector<float> y2(3 * n);
  if (loop) {
    std::vector<float> a(n), b(n);
    setup_zero_data_spline(t, 1.0f, 0.0f, a);
    setup_zero_data_spline(t, 0.0f, 1.0f, b);
    setup_cubic_spline_3d(t, s.p, first.derivative, second.derivative, y2);
    close_spline_loop(t, s.p, y2, a, b);
  } else {
    setup_cubic_spline_3d(t, s.p, first.derivative, second.derivative, y2);
  }
  c.points = place_points_on_3d_curve(t, s.p, y2, spline_sampling_tolerance, 0);
  return check_piece_room(c, int64_t(c.points.size()));
}

// bsp3  knots ;  x y z ... ;
bool bspline_piece(piece_command& c) { return knot_curve_piece(c, false); }

// nrb3  knots ;  weights ;  x y z ... ;
bool nurbs_piece(piece_command& c) { return knot_curve_piece(c, true); }

}  // namespace hf::geometry
