// Polygon triangulation: frames, self-crossing, winding and ear-cutting.
#include "geometry/surfaces/polygon_triangulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/services/plane_geometry.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::geometry {
namespace {

using run::cross;
using run::dot;
using run::sub;

using vec = frame_vector;

vec corner(const polygon_corners& p, std::size_t k) {
  const auto i = static_cast<std::size_t>(p.idx[k] - 1);
  return {p.x[i], p.y[i], p.z[i]};
}

// Returns false and leaves v as it was when its squared length is zero or not a number, so callers
// never divide by zero.
bool unit(vec& v) {
  const float s = dot(v, v);
  if (!(s > 0.0f)) return false;
  const float l = std::sqrt(s);
  for (float& c : v) c /= l;
  return true;
}

float cross2(const uv_point& a, const uv_point& b) { return a[0] * b[1] - a[1] * b[0]; }
uv_point sub2(const uv_point& a, const uv_point& b) { return {a[0] - b[0], a[1] - b[1]}; }

}  // namespace

// Adds up the unit normals of the turns at the corners, so each turn weighs the same however long
// its edges are. The corners run counter-clockwise seen from the side n points to. On false, f may
// be partly filled.
bool polygon_plane_frame(const polygon_corners& p, polygon_frame& f) {
  const std::size_t n = p.idx.size();
  f = polygon_frame{};
  if (n < 2) return false;
  vec d = sub(corner(p, 0), corner(p, n - 1));
  for (std::size_t k = 0; k + 1 < n; ++k) {
    // m is the previous edge reversed, so cross(d, m) equals previous edge x next edge. A straight
    // or repeated corner gives zero and is passed over.
    const vec m{-d[0], -d[1], -d[2]};
    d = sub(corner(p, k + 1), corner(p, k));
    vec c = cross(d, m);
    if (dot(c, c) > 0.0f) {
      (void)unit(c);
      for (std::size_t i = 0; i < 3; ++i) f.n[i] += c[i];
      f.a = d;
    }
  }
  if (!unit(f.n)) return false;
  f.b = cross(f.a, f.n);
  if (!unit(f.b)) return false;
  // The edge kept in a need not be perpendicular to the summed normal, so b is built first and a
  // is rebuilt from b and n. This also makes a x b = n: with n = z and a last edge along -x, b
  // becomes +y and a becomes +x.
  f.a = cross(f.b, f.n);
  return true;
}

// Both edges are taken pointing away from the corner, with neighbours wrapping at 1 and n. At a
// reflex corner the normal therefore points opposite to that of the convex corners.
bool polygon_corner_frame(int32_t k, const polygon_corners& p, polygon_frame& f) {
  const auto n = static_cast<int32_t>(p.idx.size());
  if (k < 1 || k > n) return false;
  const vec here = corner(p, static_cast<std::size_t>(k - 1));
  const vec e1 = sub(corner(p, static_cast<std::size_t>(k == 1 ? n - 1 : k - 2)), here);
  const vec e2 = sub(corner(p, static_cast<std::size_t>(k == n ? 0 : k)), here);
  f.n = cross(e2, e1);
  if (!unit(f.n)) return false;
  f.a = e2;
  if (!unit(f.a)) return false;
  f.b = cross(f.n, f.a);
  return true;
}

bool polygon_self_intersects(std::span<const uv_point> uv) {
  const auto count = static_cast<int64_t>(uv.size());  // the first point repeated at the end
  for (int64_t i = 1; i <= count - 3; ++i) {
    for (int64_t j = i + 2; j <= count - 1; ++j) {
      // Edge 1 and the closing edge share the repeated first point, so they are neighbours
      // although their numbers are far apart. For a square (5 points, 4 edges) the pairs tested
      // are 1-3 and 2-4.
      if (i == 1 && j == count - 1) continue;
      const uv_point& a = uv[static_cast<std::size_t>(i - 1)];
      const uv_point& b = uv[static_cast<std::size_t>(i)];
      const uv_point& c = uv[static_cast<std::size_t>(j - 1)];
      const uv_point& d = uv[static_cast<std::size_t>(j)];
      const segment_crossing s = intersect_line_segments(a[0], a[1], b[0], b[1], c[0], c[1], d[0], d[1]).status;
      if (s != segment_crossing::parallel && s != segment_crossing::outside) return true;
    }
  }
  return false;
}

// Expects the polygon without a repeated first point. The points are changed in place when the
// total is negative, and the returned value keeps its sign, which tells the caller that v was
// flipped.
float polygon_turning_angle(std::span<uv_point> uv, bool& winds_once) {
  const std::size_t n = uv.size();
  winds_once = false;
  if (n < 3) return 0.0f;
  const float pi = std::numbers::pi_v<float>;
  float total = 0.0f, lowest = 0.0f, highest = 0.0f;
  const auto unit2 = [](uv_point v) {
    const float s = v[0] * v[0] + v[1] * v[1];
    if (s > 0.0f) {
      const float l = std::sqrt(s);
      v = {v[0] / l, v[1] / l};
    }
    return v;
  };
  uv_point d = unit2(sub2(uv[0], uv[n - 1]));
  for (std::size_t i = 0; i < n; ++i) {
    const uv_point p = d;
    const uv_point e = sub2(uv[(i + 1) % n], uv[i]);
    // A zero-length edge has no direction; skipping it keeps d, so the turn is measured at the
    // next real edge.
    if (!(e[0] * e[0] + e[1] * e[1] > 0.0f)) continue;
    d = unit2(e);
    const float s = std::clamp(p[0] * d[1] - p[1] * d[0], -1.0f, 1.0f);
    float a = std::asin(s);
    // The arcsine only reaches a quarter turn either way; a negative dot product means a sharper
    // turn. For 135 degrees the sine gives 45, and 180 - 45 restores 135.
    if (p[0] * d[0] + p[1] * d[1] < 0.0f) a = a >= 0.0f ? pi - a : -pi - a;
    total += a;
    lowest = std::min(lowest, total);
    highest = std::max(highest, total);
  }
  if (total < 0.0f) {
    for (uv_point& q : uv) q[1] = -q[1];
  }
  const float spread = highest - lowest;
  // A square climbs to a total and spread of 2 pi and passes; a figure of eight turns back to a
  // total near zero and fails.
  winds_once = !(spread > 4.0f * pi || spread < pi || std::fabs(total) < pi);
  return total;
}

// Takes the sharpest convex corner each time and either cuts it off or splits the polygon there.
// On false, tri may already hold triangles from earlier steps.
bool triangulate_polygon_2d(std::span<const uv_point> uv, std::vector<std::array<int32_t, 3>>& tri) {
  tri.clear();
  const auto n = static_cast<int32_t>(uv.size());
  if (n < 3) return false;
  const auto at = [&uv](int32_t v) { return uv[static_cast<std::size_t>(v - 1)]; };
  // Pending sub-polygons, each a list of corner positions; the current one
  // is the first.
  std::vector<std::vector<int32_t>> pending;
  pending.emplace_back();
  for (int32_t k = 1; k <= n; ++k) pending.back().push_back(k);
  while (!pending.empty()) {
    std::vector<int32_t> poly = std::move(pending.front());
    pending.erase(pending.begin());
    while (poly.size() > 3) {
      const auto m = static_cast<int32_t>(poly.size());
      int32_t apex = -1;
      // Lies below every cosine, so a straight corner (cosine -1) can still be picked when nothing
      // sharper exists.
      float best = -2.0f;
      for (int32_t j = 0; j < m - 1; ++j) {
        const int32_t pv = poly[static_cast<std::size_t>(j == 0 ? m - 1 : j - 1)];
        const int32_t nx = poly[static_cast<std::size_t>(j + 1)];
        const uv_point c = at(poly[static_cast<std::size_t>(j)]);
        const uv_point p = sub2(at(pv), c), d = sub2(at(nx), c);
        if (d[0] * p[1] - d[1] * p[0] < 0.0f) continue;
        const float pp = p[0] * p[0] + p[1] * p[1], dd = d[0] * d[0] + d[1] * d[1];
        if (!(pp * dd > 0.0f)) continue;
        const float value = (p[0] * d[0] + p[1] * d[1]) / (std::sqrt(pp) * std::sqrt(dd));
        if (value > best) {
          best = value;
          apex = j;
        }
      }
      if (apex < 0) return false;
      const auto place = [m](int32_t j) { return static_cast<std::size_t>(((j % m) + m) % m); };
      const int32_t a = poly[place(apex)];
      const int32_t pv = poly[place(apex - 1)];
      const int32_t next = poly[place(apex + 1)];
      int32_t t = next;
      std::size_t t_place = place(apex + 1);
      const uv_point ca = at(a);
      const uv_point p = sub2(at(pv), ca);
      for (int32_t s = 2; s <= m - 2; ++s) {
        const std::size_t wp = place(apex + s);
        const int32_t w = poly[wp];
        const uv_point q = sub2(at(w), ca), d = sub2(at(t), ca);
        // True when w lies in or on the triangle pv, a, t. Taking w as the new t shrinks the
        // triangle, so corners already ruled out stay outside it.
        if (cross2(d, q) >= 0.0f && cross2(p, q) <= 0.0f && cross2(sub2(at(w), at(t)), sub2(at(pv), at(t))) <= 0.0f) {
          t = w;
          t_place = wp;
        }
      }
      tri.push_back({pv, a, t});
      if (t == next) {
        // Drop the apex: from two after it round to pv, then its next.
        std::vector<int32_t> rest;
        for (int32_t s = 2; s <= m - 1; ++s) rest.push_back(poly[place(apex + s)]);
        // Putting next last keeps the cyclic order, and since the apex search stops before the
        // last position, next is not tried in the following pass.
        rest.push_back(next);
        poly = std::move(rest);
      } else {
        // The triangle divides the polygon into next..t plus a, and the corners after t up to pv
        // plus t. With corners 1 to 6, apex 1 and t = 4 these are 2 3 4 1 and 5 6 4.
        std::vector<int32_t> first, second;
        for (std::size_t s = place(apex + 1);; s = (s + 1) % static_cast<std::size_t>(m)) {
          first.push_back(poly[s]);
          if (s == t_place) break;
        }
        first.push_back(a);
        for (std::size_t s = (t_place + 1) % static_cast<std::size_t>(m);; s = (s + 1) % static_cast<std::size_t>(m)) {
          second.push_back(poly[s]);
          if (s == place(apex - 1)) break;
        }
        second.push_back(t);
        pending.insert(pending.begin(), std::move(second));
        poly = std::move(first);
      }
    }
    // A split whose t is the neighbour of pv leaves a piece of two corners, which is just an edge
    // and adds no triangle.
    if (poly.size() == 3) tri.push_back({poly[0], poly[1], poly[2]});
  }
  return true;
}

}  // namespace hf::geometry
