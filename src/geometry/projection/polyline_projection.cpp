// Nearest point of a 3D or 2D polyline, open or closed: a pass over the
// vertices picks the nearest one by the distance to the ray along its
// segment, then the first usable segment on either side of it decides the
// foot.
#include "geometry/projection/polyline_projection.h"

#include <algorithm>
#include <cmath>

namespace hf::geometry {
namespace {

constexpr float tiny_ratio = 3.16e-18f;

// Points of D coordinates, counted from 1.
template <int D>
struct polyline {
  std::span<const float> w;
  int32_t count() const { return static_cast<int32_t>(w.size() / D); }
  float at(int32_t i, int c) const { return w[static_cast<std::size_t>(D * (i - 1) + c)]; }
};

template <int D>
float distance2(const float* a, const float* b) {
  float s = 0;
  for (int c = 0; c < D; ++c) s += (a[c] - b[c]) * (a[c] - b[c]);
  return s;
}

template <int D>
struct side {
  bool found = false;
  float lambda = 0;  // from the vertex
  float q[D]{};
  float d2 = 0;
  int32_t far = 0;  // index of the segment's far point
};

// The first non-degenerate segment from vertex k towards step, wrapping
// round a closed polyline (at most n + 1 steps).
template <int D>
side<D> search(const float* p, const polyline<D>& line, int32_t k, int32_t step, bool closed) {
  const int32_t n = line.count();
  side<D> s;
  int32_t j = k;
  for (int32_t tries = 0; tries <= n; ++tries) {
    j += step;
    if (j < 1 || j > n) {
      if (!closed) return s;
      j = j < 1 ? n : 1;
    }
    float e[D], pv[D];
    float len2 = 0, proj = 0;
    for (int c = 0; c < D; ++c) {
      e[c] = line.at(j, c) - line.at(k, c);
      pv[c] = p[c] - line.at(k, c);
      len2 += e[c] * e[c];
      proj += pv[c] * e[c];
    }
    if (std::fabs(len2) <= tiny_ratio * std::fabs(proj) || len2 == 0) continue;
    s.found = true;
    s.lambda = std::clamp(proj / len2, 0.0f, 1.0f);
    for (int c = 0; c < D; ++c) s.q[c] = line.at(k, c) + s.lambda * e[c];
    s.d2 = distance2<D>(p, s.q);
    s.far = j;
    return s;
  }
  return s;
}

// The measure of vertex i: the squared distance from p to the ray that
// starts at the vertex along its segment (to the vertex itself for the last
// point and before a segment of no length).
template <int D>
float vertex_measure(const float* p, const polyline<D>& line, int32_t i) {
  float d2 = 0;
  for (int c = 0; c < D; ++c) d2 += (p[c] - line.at(i, c)) * (p[c] - line.at(i, c));
  if (i < line.count()) {
    float e[D], len2 = 0;
    for (int c = 0; c < D; ++c) {
      e[c] = line.at(i + 1, c) - line.at(i, c);
      len2 += e[c] * e[c];
    }
    if (len2 > 0) {
      const float length = std::sqrt(len2);
      float proj = 0;
      for (int c = 0; c < D; ++c) proj += e[c] / length * (p[c] - line.at(i, c));
      if (proj >= 0) d2 = std::max(0.0f, d2 - proj * proj);
    }
  }
  return d2;
}

// The sum of the segment lengths, in point order.
template <int D>
float total_length(const polyline<D>& line) {
  float total = 0;
  for (int32_t i = 1; i < line.count(); ++i) {
    float len2 = 0;
    for (int c = 0; c < D; ++c) len2 += (line.at(i + 1, c) - line.at(i, c)) * (line.at(i + 1, c) - line.at(i, c));
    if (len2 > 0) total += std::sqrt(len2);
  }
  return total;
}

// The foot once the nearest vertex k is known.
template <int D>
polyline_foot foot_from_vertex(float* p, const polyline<D>& line, int32_t k, float total) {
  const int32_t n = line.count();
  polyline_foot foot;
  float before[D];
  std::copy(p, p + D, before);
  const auto finish = [&] {
    const float moved = distance2<D>(before, p);
    foot.distance = moved > 0 ? std::sqrt(moved) : 0.0f;
    return foot;
  };
  const auto put_vertex = [&](int32_t i) {
    for (int c = 0; c < D; ++c) p[c] = line.at(i, c);
  };
  if (!(total > 0)) {
    put_vertex(1);
    return finish();
  }
  float gap = 0;
  for (int c = 0; c < D; ++c) gap += (line.at(n, c) - line.at(1, c)) * (line.at(n, c) - line.at(1, c));
  const bool closed = std::sqrt(gap) <= 0.001f * total;
  const side<D> back = search<D>(p, line, k, -1, closed);
  const side<D> fore = search<D>(p, line, k, +1, closed);
  if (!back.found && !fore.found) return foot;
  // Segments are reported as 1 to n - 1. The far point of a forward segment
  // ends segment far - 1, whose start coincides with the vertex (the points
  // passed over on the way lie on it); a backward one starts segment far.
  // On a closed polyline the last point stands for the first.
  const auto take_vertex = [&] {
    put_vertex(k);
    foot.segment = std::min(k, n - 1);
    foot.fraction = k == n ? 1.0f : 0.0f;
  };
  const auto take_back = [&] {
    std::copy(back.q, back.q + D, p);
    foot.segment = std::min(back.far, n - 1);
    foot.fraction = back.far == n ? 1.0f : 1 - back.lambda;
  };
  const auto take_fore = [&] {
    std::copy(fore.q, fore.q + D, p);
    foot.segment = std::max(fore.far - 1, 1);
    foot.fraction = fore.lambda;
  };
  if (!fore.found) {
    back.lambda <= 0 ? take_vertex() : take_back();
  } else if (!back.found) {
    fore.lambda <= 0 ? take_vertex() : take_fore();
  } else if (back.lambda <= 0 && fore.lambda <= 0) {
    take_vertex();
  } else if (back.d2 < fore.d2) {
    take_back();
  } else {
    take_fore();
  }
  return finish();
}

template <int D>
polyline_foot nearest(float* p, std::span<const float> points) {
  const polyline<D> line{points};
  const int32_t n = line.count();
  if (n < 1) return {};
  int32_t k = 0;
  float best = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const float d2 = vertex_measure<D>(p, line, i);
    if (k == 0 || d2 < best) best = d2, k = i;
  }
  return foot_from_vertex<D>(p, line, k, total_length<D>(line));
}

}  // namespace

polyline_foot nearest_point_on_polyline(point3& p, std::span<const float> points) {
  return nearest<3>(p.data(), points);
}

float polyline_vertex_measure(const point3& p, std::span<const float> points, int32_t i) {
  return vertex_measure<3>(p.data(), polyline<3>{points}, i);
}

float polyline_total_length(std::span<const float> points) { return total_length<3>(polyline<3>{points}); }

polyline_foot polyline_foot_from_vertex(point3& p, std::span<const float> points, int32_t k, float total) {
  if (points.size() < 3 || k < 1 || k > int32_t(points.size() / 3)) return {};
  return foot_from_vertex<3>(p.data(), polyline<3>{points}, k, total);
}

polyline_segment_foot segment_foot_in_double(const std::array<double, 3>& p, std::span<const float> points,
                                             int32_t i) {
  polyline_segment_foot foot;
  const polyline<3> line{points};
  if (i < 1 || i >= line.count()) return foot;
  double e[3], len2 = 0, proj = 0;
  for (int c = 0; c < 3; ++c) {
    e[c] = double{line.at(i + 1, c)} - line.at(i, c);
    len2 += e[c] * e[c];
    proj += (p[static_cast<std::size_t>(c)] - line.at(i, c)) * e[c];
  }
  if (!(len2 > 0)) return foot;
  foot.usable = true;
  foot.fraction = std::clamp(proj / len2, 0.0, 1.0);
  for (std::size_t c = 0; c < 3; ++c) {
    foot.q[c] = foot.fraction == 1.0 ? double{line.at(i + 1, int(c))} : line.at(i, int(c)) + foot.fraction * e[c];
    const double d = p[c] - foot.q[c];
    foot.d2 += d * d;
  }
  return foot;
}

polyline_foot nearest_point_on_polyline_b(float& u, float& v, std::span<const float> points) {
  float p[2] = {u, v};
  const polyline_foot foot = nearest<2>(p, points);
  u = p[0], v = p[1];
  return foot;
}

}  // namespace hf::geometry
