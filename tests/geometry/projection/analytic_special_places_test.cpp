// The analytic kernels on points at both sides of each surface's special
// place (a sphere's centre, a cylinder's axis, a cone's apex, a torus's hole
// and tube, a plane's back), about a skewed axis so that no term vanishes:
// each foot and normal against the closed-form nearest point, through the
// one-point entry and through the batch entry.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/projection/analytic_kernels.h"

namespace hf::geometry {
namespace special_places_test {

using vec = std::array<double, 3>;

vec operator+(const vec& a, const vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
vec operator-(const vec& a, const vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
vec operator*(double s, const vec& a) { return {s * a[0], s * a[1], s * a[2]}; }
double dot(const vec& a, const vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
vec unit(const vec& a) { return (1.0 / std::sqrt(dot(a, a))) * a; }

// A skewed frame: the axis e and two unit vectors u, w normal to it.
const vec e{1.0 / 3, -2.0 / 3, 2.0 / 3};
const vec u{2.0 / 3, 2.0 / 3, 1.0 / 3};
const vec w{-2.0 / 3, 1.0 / 3, 2.0 / 3};
vec at(double a, double b, double c) { return a * e + b * u + c * w; }

point3 as_float(const vec& v) {
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}
// The point as the kernel receives it, for the closed form.
vec as_given(const vec& v) {
  const point3 f = as_float(v);
  return {f[0], f[1], f[2]};
}

struct nearest {
  vec foot, normal;
};

// The radial part of p about e.
vec radial(const vec& p) { return p - dot(p, e) * e; }

struct surface_case {
  const char* name;
  surface_type type;
  analytic_parameters words;
  nearest (*closed_form)(const vec& p);
  std::vector<vec> points;  // each at one side of the special place or the other
};

constexpr double sphere_radius = 2.5, cylinder_radius = 1.5, cone_angle = 0.6;
constexpr double torus_major = 3.0, torus_offset = 0.7, torus_minor = 1.0;
const vec plane_abc{2.0, -1.0, 3.0};
constexpr double plane_d = 4.0;

analytic_parameters words_of(std::initializer_list<std::pair<int, double>> values) {
  analytic_parameters q{};
  for (const auto& [word, v] : values) q[static_cast<std::size_t>(word - 1)] = static_cast<float>(v);
  return q;
}
analytic_parameters with_axis(int first, std::initializer_list<std::pair<int, double>> values) {
  analytic_parameters q = words_of(values);
  for (int k = 0; k < 3; ++k) q[static_cast<std::size_t>(first - 1 + k)] = static_cast<float>(e[static_cast<std::size_t>(k)]);
  return q;
}

std::vector<surface_case> cases() {
  return {
      {"sphere: either side of the centre, inside and out", surface_type::sphere,
       words_of({{sphere_word::radius, sphere_radius}}),
       [](const vec& p) { return nearest{sphere_radius * unit(p), unit(p)}; },
       {at(1e-3, 2e-3, -1e-3), at(-1e-3, -2e-3, 1e-3), at(0.4, -1.1, 0.6), at(-3.0, 1.0, 2.5)}},
      {"cylinder: either side of the axis, inside and out", surface_type::cylinder,
       with_axis(cylinder_word::axis, {{cylinder_word::radius, cylinder_radius}}),
       [](const vec& p) {
         const vec r = unit(radial(p));
         return nearest{dot(p, e) * e + cylinder_radius * r, r};
       },
       {at(2.0, 0.01, 0.004), at(2.0, -0.01, -0.004), at(-3.0, 0.3, 2.5), at(0.5, -1.0, 0.3)}},
      // The cone's generator in the meridian plane of p, on p's side of the
      // apex, is g; the foot is p's projection on it.
      {"cone: above and below the apex, near the axis and far", surface_type::cone,
       with_axis(cone_word::axis, {{cone_word::half_angle, cone_angle}}),
       [](const vec& p) {
         const vec r = unit(radial(p));
         const double side = dot(p, e) < 0 ? -1.0 : 1.0;
         const vec g = side * std::cos(cone_angle) * e + std::sin(cone_angle) * r;
         return nearest{dot(p, g) * g, unit(e - dot(e, g) * g)};
       },
       {at(0.01, 0.003, -0.002), at(-0.01, -0.003, 0.002), at(2.0, 0.5, 0.3), at(-1.5, 0.1, 0.4),
        at(3.0, 0.1, 0.0), at(0.2, 2.0, -1.0), at(-0.2, -2.0, 1.0)}},
      // The nearest point of the centre circle is c; the foot is the tube's
      // point on the line from c to p.
      {"torus: the hole at either side of the axis, the tube at either side of its circle",
       surface_type::torus,
       with_axis(torus_word::axis, {{torus_word::major_radius, torus_major},
                                    {torus_word::distance, torus_offset},
                                    {torus_word::minor_radius, torus_minor}}),
       [](const vec& p) {
         const vec c = torus_major * unit(radial(p)) + torus_offset * e;
         const vec n = unit(p - c);
         return nearest{c + torus_minor * n, n};
       },
       {at(torus_offset, 0.2, 0.05), at(torus_offset, -0.2, -0.05), at(torus_offset + 0.1, 2.8, 0.2),
        at(torus_offset - 0.1, -3.2, 0.3), at(torus_offset + 2.0, 1.8, -2.4), at(torus_offset - 1.5, -0.5, 4.0)}},
      {"plane through the reference point: front and back", surface_type::plane,
       with_axis(plane_word::normal, {}),
       [](const vec& p) { return nearest{p - dot(p, e) * e, e}; },
       {at(2.0, 1.0, -0.5), at(-1.3, 0.5, -2.0), at(1e-3, 3.0, 1.0), at(-1e-3, 3.0, 1.0)}},
      {"plane by coefficients: front and back", surface_type::coefficient_plane,
       words_of({{coefficient_plane_word::coefficients, plane_abc[0]},
                 {coefficient_plane_word::coefficients + 1, plane_abc[1]},
                 {coefficient_plane_word::coefficients + 2, plane_abc[2]},
                 {coefficient_plane_word::constant, plane_d}}),
       [](const vec& p) {
         const double s = dot(plane_abc, plane_abc);
         return nearest{p - ((dot(plane_abc, p) - plane_d) / s) * plane_abc, unit(plane_abc)};
       },
       {at(3.0, 1.0, 1.0), at(-2.0, -1.0, 0.5), {0.5, 0.0, 1.0 + 1e-3}, {0.5, 0.0, 1.0 - 1e-3}}},
  };
}

void expect_nearest(const point3& foot, const point3& normal, const nearest& want) {
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_NEAR(foot[c], want.foot[c], 2e-5 * (1.0 + std::fabs(want.foot[c]))) << "foot component " << c;
    EXPECT_NEAR(normal[c], want.normal[c], 2e-5) << "normal component " << c;
  }
}

TEST(AnalyticSpecialPlaces, OnePointEntryGivesTheClosedFormFeet) {
  for (const surface_case& s : cases()) {
    for (std::size_t k = 0; k < s.points.size(); ++k) {
      SCOPED_TRACE(std::string(s.name) + ", point " + std::to_string(k + 1));
      point3 p = as_float(s.points[k]), n{};
      int32_t fail = -1;
      ASSERT_TRUE(project_to_analytic_surface(p, n, static_cast<int32_t>(s.type), s.words, fail));
      EXPECT_EQ(fail, 0);
      expect_nearest(p, n, s.closed_form(as_given(s.points[k])));
    }
  }
}

TEST(AnalyticSpecialPlaces, BatchEntryGivesTheClosedFormFeet) {
  for (const surface_case& s : cases()) {
    SCOPED_TRACE(s.name);
    analytic_surface decoded;
    ASSERT_TRUE(decode_analytic_surface(static_cast<int32_t>(s.type), s.words, decoded));
    // Each point twice, so that the lanes take them in groups and singly.
    std::vector<point3> points;
    for (int copy = 0; copy < 2; ++copy) {
      for (const vec& v : s.points) points.push_back(as_float(v));
    }
    std::vector<point3> feet(points.size()), normals(points.size());
    std::vector<int32_t> fails(points.size(), -1);
    project_points_to_analytic_surface(decoded, points, feet, normals, fails);
    for (std::size_t k = 0; k < points.size(); ++k) {
      SCOPED_TRACE("point " + std::to_string(k % s.points.size() + 1));
      EXPECT_EQ(fails[k], 0);
      expect_nearest(feet[k], normals[k], s.closed_form(as_given(s.points[k % s.points.size()])));
    }
  }
}

}  // namespace special_places_test
}  // namespace hf::geometry
