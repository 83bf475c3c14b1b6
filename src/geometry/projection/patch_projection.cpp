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
  triangle_foot out;
  const vec e1 = sub(v[1], v[0]), e2 = sub(v[2], v[1]), e3 = sub(v[0], v[2]);
  const float l1 = dot(e1, e1), l2 = dot(e2, e2), l3 = dot(e3, e3);
  if (!(l1 > 0.0f) || !(l2 > 0.0f) || !(l3 > 0.0f)) return out;
  vec n = cross(e3, e1);
  if (!normalise(n)) return out;
  const vec f = sub(p, scale(n, dot(sub(p, v[0]), n)));
  const std::array<vec, 3> e{e1, e2, e3};
  const std::array<float, 3> l{l1, l2, l3};
  std::array<vec, 3> nearest{};
  for (std::size_t k = 0; k < 3; ++k) {
    const float t = std::clamp(dot(sub(p, v[k]), e[k]) / l[k], 0.0f, 1.0f);
    nearest[k] = add(v[k], scale(e[k], t));
  }
  // The inside test and the weights take fourth and second powers of the
  // edges, which vanish below edges of about 1e-10: they are formed from the
  // differences brought to unit size by a power of two, which changes no bit
  // of a sign or a ratio where nothing vanished or overflowed. Edges from
  // 2^-30 to 2^30, whose fourth powers stay normal, keep the scale 1, so the
  // common triangle needs no exponent taken.
  const float m = std::max({std::fabs(e1[0]), std::fabs(e1[1]), std::fabs(e1[2]), std::fabs(e2[0]), std::fabs(e2[1]),
                            std::fabs(e2[2]), std::fabs(e3[0]), std::fabs(e3[1]), std::fabs(e3[2])});
  const bool unit_sized = m >= 0x1p-30f && m < 0x1p30f;
  const float unit = unit_sized || !(m > 0.0f) || !std::isfinite(m) ? 1.0f : std::ldexp(1.0f, -std::ilogb(m));
  const std::array<vec, 3> es{scale(e1, unit), scale(e2, unit), scale(e3, unit)};
  const auto positive = [&](const vec& a, const vec& b, const vec& corner) {
    const vec d = scale(sub(f, corner), unit);
    return dot(cross(a, d), cross(b, d)) > 0.0f;
  };
  const bool inside =
      positive(es[0], es[2], v[0]) && positive(es[1], es[0], v[1]) && positive(es[2], es[1], v[2]);
  if (inside) {
    out.point = f;
    const auto height = [](float l_side, float proj, float l_base) {
      const float r = l_side - proj * proj / l_base;
      return r > 0.0f ? std::sqrt(r) : r;
    };
    const float s1 = dot(es[0], es[0]), s2 = dot(es[1], es[1]), s3 = dot(es[2], es[2]);
    const float h3 = height(s3, dot(es[0], es[2]), s1), h1 = height(s1, dot(es[0], es[1]), s2),
                h2 = height(s2, dot(es[1], es[2]), s3);
    const auto length = [unit](const vec& a) {
      const vec b = scale(a, unit);
      return std::sqrt(dot(b, b));
    };
    out.weight = {length(sub(nearest[0], f)) / h3, length(sub(nearest[1], f)) / h1, length(sub(nearest[2], f)) / h2};
  } else {
    std::array<float, 3> dist{};
    for (std::size_t k = 0; k < 3; ++k) {
      const vec q = sub(p, nearest[k]);
      dist[k] = dot(q, q);
    }
    const float m = std::min({dist[0], dist[1], dist[2]});
    for (std::size_t k = 0; k < 3; ++k) {
      if (dist[k] == m) {
        out.point = nearest[k];
        out.weight[k] = 0.0f;
      } else {
        out.weight[k] = 1.0f;
      }
    }
  }
  out.normal = n;
  out.status = 0;
  return out;
}

}  // namespace hf::geometry
