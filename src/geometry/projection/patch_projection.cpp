// Projection onto one quadrilateral or triangle.
#include "geometry/projection/patch_projection.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "run/utilities/numeric_geometry.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::geometry {
namespace {

using run::add;
using run::cross;
using run::dot;
using run::norm;
using run::scale;
using run::sub;

using vec = patch_point;

bool normalise(vec& a) {
  float s = dot(a, a);
  if (!(s >= std::numeric_limits<float>::min()) || !std::isfinite(s)) {
    // The squares overflow (the cross product of edges beyond about 1e9),
    // vanish or lose bits below the normal range: the vector is first
    // brought to unit size by a power of two.
    const float m = std::max({std::fabs(a[0]), std::fabs(a[1]), std::fabs(a[2])});
    if (!(m > 0.0f) || !std::isfinite(m)) return false;
    a = scale(a, std::ldexp(1.0f, -std::ilogb(m)));
    s = dot(a, a);
  }
  a = scale(a, 1.0f / std::sqrt(s));
  return true;
}

// One attempt with the corners relabelled from corner k; false when a frame
// degenerates.
bool quad_attempt(const std::array<vec, 4>& c0, int k, const vec& p, quad_foot& out) {
  std::array<vec, 4> c{};
  for (int i = 0; i < 4; ++i) c[static_cast<std::size_t>(i)] = c0[static_cast<std::size_t>((k + i) % 4)];
  float& u = out.u;
  float& v = out.v;
  u = v = 0.5f;
  const vec d = sub(p, c[0]), e1 = sub(c[1], c[0]), e2 = sub(c[2], c[0]), e3 = sub(c[3], c[0]);
  const vec f1 = sub(c[2], c[1]), f2 = sub(c[2], c[3]);
  const vec g0 = cross(e1, e3), g1 = cross(e1, f2), g2 = cross(e3, f1);
  const auto normal_at = [&](float uu, float vv) { return sub(add(g0, scale(g1, uu)), scale(g2, vv)); };
  vec& n = out.normal;
  n = normal_at(u, v);
  if (!normalise(n)) return false;
  for (int pass = 0; pass < 3; ++pass) {
    vec t1 = sub(e1, scale(n, dot(e1, n)));
    if (!normalise(t1)) return false;
    const vec t2 = cross(n, t1);
    const float A = dot(e1, t1), B = dot(e2, t2), C = dot(e2, t1);
    if (A == 0.0f) return false;
    const float L = std::sqrt((C - A) * (C - A) + B * B);
    if (2.0f * std::fabs(A) < L) return false;
    const float D = dot(e3, t1), E = dot(d, t1), F = dot(e3, t2), G = dot(d, t2);
    if (0.0f <= E && E < D) {
      u = (E * F - G * D) / (A * F);
      v = G / F;
    } else if (C < E && E <= A) {
      u = ((A - C) * G + E * B) / (A * B);
      v = G / B;
    } else {
      v = G * (C - D) / ((B - F) * E + C * F - D * B);
      u = (1.0f - v) * E / A + v * (E - D) / (C - D);
    }
    n = normal_at(u, v);
    if (!normalise(n)) return false;
  }
  if (u > -0.1f && u < 1.1f && v > -0.1f && v < 1.1f) {
    const vec w = add(sub(c[0], c[1]), sub(c[2], c[3]));
    for (int step = 0; step < 4; ++step) {
      const vec x = bilinear_point(c, u, v);
      const vec xu = add(e1, scale(w, v)), xv = add(e3, scale(w, u));
      vec m = cross(xu, xv);
      if (!normalise(m)) break;
      vec r = sub(p, x);
      r = sub(r, scale(m, dot(r, m)));
      float du = 0.0f, dv = 0.0f;
      constexpr std::array<std::array<int, 2>, 3> rows{{{0, 1}, {0, 2}, {1, 2}}};
      for (const auto& rw : rows) {
        const auto i = static_cast<std::size_t>(rw[0]), j = static_cast<std::size_t>(rw[1]);
        std::array<float, 4> inv{};
        if (run::invert_2x2(xu[i], xv[i], xu[j], xv[j], inv) != run::numeric_status::done) continue;
        du = inv[0] * r[i] + inv[1] * r[j];
        dv = inv[2] * r[i] + inv[3] * r[j];
        break;
      }
      u += du;
      v += dv;
      if (std::fabs(du) <= 0.0001f && std::fabs(dv) <= 0.0001f) break;
    }
  }
  if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) {
    float best = 0.0f, best_t = 0.0f;
    int best_edge = -1;
    for (int edge = 0; edge < 4; ++edge) {
      const vec& a = c[static_cast<std::size_t>(edge)];
      const vec ab = sub(c[static_cast<std::size_t>((edge + 1) % 4)], a);
      const float l2 = dot(ab, ab), s = dot(sub(p, a), ab);
      float t = 0.0f, dist = 3.16e18f;
      if (l2 > 3.16e-18f * std::fabs(s)) {
        t = std::clamp(s / l2, 0.0f, 1.0f);
        const vec q = sub(p, add(a, scale(ab, t)));
        dist = dot(q, q);
      }
      if (best_edge < 0 || dist < best) {
        best = dist;
        best_t = t;
        best_edge = edge;
      }
    }
    switch (best_edge) {
      case 0: u = best_t; v = 0.0f; break;
      case 1: u = 1.0f; v = best_t; break;
      case 2: u = 1.0f - best_t; v = 1.0f; break;
      default: u = 0.0f; v = 1.0f - best_t; break;
    }
  }
  n = normal_at(u, v);
  (void)normalise(n);
  const float uu = u, vv = v;
  switch (k) {
    case 0: break;
    case 1: u = 1.0f - vv; v = uu; break;
    case 2: u = 1.0f - uu; v = 1.0f - vv; break;
    default: u = vv; v = 1.0f - uu; break;
  }
  return true;
}

}  // namespace

patch_point bilinear_point(const std::array<patch_point, 4>& c, float u, float v) {
  patch_point x{};
  for (std::size_t k = 0; k < 3; ++k) {
    x[k] = (1.0f - u) * (1.0f - v) * c[0][k] + u * (1.0f - v) * c[1][k] + u * v * c[2][k] + (1.0f - u) * v * c[3][k];
  }
  return x;
}

quad_foot project_to_bilinear_quad(const std::array<patch_point, 4>& c, const patch_point& p) {
  quad_foot out;
  for (int k = 0; k < 4; ++k) {
    if (quad_attempt(c, k, p, out)) return out;
  }
  out.status = 1;
  return out;
}

triangle_foot project_to_triangle(const std::array<patch_point, 3>& v, const patch_point& p) {
  // The work is done in double about the point itself: the corners as
  // offsets from it, the foot and the edges' nearest points as offsets too.
  // A point on the triangle's plane then gets an offset of a rounding of the
  // double values, far below its own spacing, and stays where it is however
  // large the triangle; and the squares of edges across the whole 32-bit
  // range, and the fourth powers of the inside test, neither overflow nor
  // vanish.
  triangle_foot out;
  using dvec = run::vector3_double;
  const auto wide = [](const vec& a) { return dvec{a[0], a[1], a[2]}; };
  const dvec pd = wide(p);
  const std::array<dvec, 3> a{sub(wide(v[0]), pd), sub(wide(v[1]), pd), sub(wide(v[2]), pd)};
  const std::array<dvec, 3> e{sub(wide(v[1]), wide(v[0])), sub(wide(v[2]), wide(v[1])), sub(wide(v[0]), wide(v[2]))};
  const std::array<double, 3> l{dot(e[0], e[0]), dot(e[1], e[1]), dot(e[2], e[2])};
  if (!(l[0] > 0.0) || !(l[1] > 0.0) || !(l[2] > 0.0)) return out;
  dvec n = cross(e[2], e[0]);
  const double nn = dot(n, n);
  if (!(nn > 0.0) || !std::isfinite(nn)) return out;
  // Divided, not scaled by the reciprocal: the normal of a plane along two
  // axes is then that axis exactly, and the foot keeps the other two
  // coordinates of the point bit for bit.
  const double length = std::sqrt(nn);
  for (double& c : n) c /= length;
  // The plane's offset from the point, taken at the nearest corner, whose
  // offset carries the least rounding.
  std::size_t near = 0;
  for (std::size_t k = 1; k < 3; ++k) {
    if (dot(a[k], a[k]) < dot(a[near], a[near])) near = k;
  }
  const dvec f = scale(n, dot(a[near], n));
  // The nearest point of each edge to the point (not to the foot), measured
  // from the nearer end of the edge, so that a point beside an end of a
  // long edge keeps its own digits. One at a corner is that corner itself:
  // a point far beyond a tiny triangle holds the corner's offset only to its
  // own rounding.
  std::array<dvec, 3> nearest{};
  std::array<int, 3> at_corner{-1, -1, -1};
  for (std::size_t k = 0; k < 3; ++k) {
    const std::size_t next = (k + 1) % 3;
    const dvec& from = a[k];
    const dvec& to = a[next];
    const double t_from = -dot(from, e[k]) / l[k], t_to = -dot(to, e[k]) / l[k];
    if (!(t_from > 0.0)) {
      nearest[k] = from;
      at_corner[k] = static_cast<int>(k);
    } else if (!(t_to < 0.0)) {
      nearest[k] = to;
      at_corner[k] = static_cast<int>(next);
    } else {
      nearest[k] = t_from <= 0.5 ? add(from, scale(e[k], t_from)) : add(to, scale(e[k], t_to));
    }
  }
  // The foot is inside when it lies on the same side of all three edges'
  // lines (the corner tests of two edges each, taken edge by edge). Each
  // side is taken from the nearer end of its edge: from a far corner the
  // foot's offset would be rounded away.
  std::array<double, 3> side{};
  for (std::size_t k = 0; k < 3; ++k) {
    const dvec& from = a[k];
    const dvec& to = a[(k + 1) % 3];
    const dvec& base = dot(from, from) <= dot(to, to) ? from : to;
    side[k] = dot(cross(e[k], sub(f, base)), n);
  }
  const bool inside = (side[0] > 0.0 && side[1] > 0.0 && side[2] > 0.0) ||
                      (side[0] < 0.0 && side[1] < 0.0 && side[2] < 0.0);
  dvec offset{};
  int corner = -1;
  if (inside) {
    offset = f;
    const auto height = [](double l_side, double proj, double l_base) {
      const double r = l_side - proj * proj / l_base;
      return r > 0.0 ? std::sqrt(r) : r;
    };
    const double h3 = height(l[2], dot(e[0], e[2]), l[0]), h1 = height(l[0], dot(e[0], e[1]), l[1]),
                 h2 = height(l[1], dot(e[1], e[2]), l[2]);
    out.weight = {static_cast<float>(norm(sub(nearest[0], f)) / h3), static_cast<float>(norm(sub(nearest[1], f)) / h1),
                  static_cast<float>(norm(sub(nearest[2], f)) / h2)};
  } else {
    std::array<double, 3> dist{};
    for (std::size_t k = 0; k < 3; ++k) dist[k] = dot(nearest[k], nearest[k]);
    const double m = std::min({dist[0], dist[1], dist[2]});
    for (std::size_t k = 0; k < 3; ++k) {
      if (dist[k] == m) {
        offset = nearest[k];
        corner = at_corner[k];
        out.weight[k] = 0.0f;
      } else {
        out.weight[k] = 1.0f;
      }
    }
  }
  for (std::size_t k = 0; k < 3; ++k) {
    out.point[k] = static_cast<float>(pd[k] + offset[k]);
    out.normal[k] = static_cast<float>(n[k]);
  }
  if (corner >= 0) out.point = v[static_cast<std::size_t>(corner)];
  out.status = 0;
  return out;
}

}  // namespace hf::geometry
