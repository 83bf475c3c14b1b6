// Mending the outer trimming polyline at collapsed surface edges: the
// collapse test on a 3 x 3 table of surface points, the walk along each
// collapsed edge and the replacement of its stretches.
#include "geometry/trimmed/collapsed_edge_mending.h"
#include "run/utilities/vector_arithmetic.h"

#include <cmath>

namespace hf::geometry::trimmed {
namespace {

using run::dot;

// A direction from the pole that turns at least this much (cosine) since the
// last kept sample is kept.
constexpr float turn_cosine = 0.6f;

using model_point = std::array<double, 3>;

float distance(const model_point& a, const model_point& b) {
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// The unit direction from `from` to `to` in single precision; a zero vector
// stays zero.
std::array<float, 3> direction(const model_point& from, const model_point& to) {
  std::array<float, 3> d{static_cast<float>(to[0] - from[0]), static_cast<float>(to[1] - from[1]),
                         static_cast<float>(to[2] - from[2])};
  const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (len > 0.0f) {
    for (float& e : d) e /= len;
  }
  return d;
}

struct sample {
  double u = 0, v = 0;
  model_point x{};
};

sample sample_at(const trim_polyline& p, int64_t k) {  // k from 1
  const auto i = static_cast<std::size_t>(k - 1);
  return {p.u[i], p.v[i], {p.x[i], p.y[i], p.z[i]}};
}

}  // namespace

void mend_trim_polyline_at_poles(const pole_mending_input& in, trim_polyline& p, std::vector<int32_t>& member_starts) {
  int64_t m = p.size();
  if (m < 3 || !in.surface || p.v.size() != p.u.size() || p.x.size() != p.u.size() || p.y.size() != p.u.size() ||
      p.z.size() != p.u.size()) {
    return;
  }
  const auto& e = in.model_extent;
  const float diagonal = std::sqrt((e[1] - e[0]) * (e[1] - e[0]) + (e[3] - e[2]) * (e[3] - e[2]) +
                                   (e[5] - e[4]) * (e[5] - e[4]));
  const float t3 = in.chord_factor * diagonal;
  const auto& r = in.rectangle;
  const std::array<double, 3> us{r[0], 0.5 * (r[0] + r[1]), r[1]}, vs{r[2], 0.5 * (r[2] + r[3]), r[3]};
  std::array<std::array<model_point, 3>, 3> g{};  // g[j][i]: u index j, v index i
  for (std::size_t j = 0; j < 3; ++j) {
    for (std::size_t i = 0; i < 3; ++i) {
      if (i != 1 || j != 1) g[j][i] = in.surface(us[j], vs[i]);
    }
  }
  const auto collapsed = [&](const model_point& a, const model_point& mid, const model_point& b) {
    return distance(a, mid) <= t3 && distance(b, mid) <= t3;
  };
  const std::array<bool, 4> edges{collapsed(g[0][0], g[1][0], g[2][0]), collapsed(g[0][2], g[1][2], g[2][2]),
                                  collapsed(g[0][0], g[0][1], g[0][2]), collapsed(g[2][0], g[2][1], g[2][2])};
  if (!edges[0] && !edges[1] && !edges[2] && !edges[3]) return;
  const auto& x = in.sample_extent;
  const float tp = in.chord_factor * static_cast<float>(std::sqrt((x[1] - x[0]) * (x[1] - x[0]) +
                                                                  (x[3] - x[2]) * (x[3] - x[2])));
  int64_t distinct = m - 1;
  if (p.u[0] - p.u[static_cast<std::size_t>(m - 1)] > tp || p.v[0] - p.v[static_cast<std::size_t>(m - 1)] > tp) {
    distinct = m;
  }
  for (int edge = 0; edge < 4; ++edge) {
    if (!edges[static_cast<std::size_t>(edge)]) continue;
    // Distance of sample k from the edge, and from the opposite side.
    const auto d = [&](int64_t k) {
      const auto i = static_cast<std::size_t>(k - 1);
      switch (edge) {
        case 0: return p.v[i] - x[2];
        case 1: return x[3] - p.v[i];
        case 2: return p.u[i] - x[0];
        default: return x[1] - p.u[i];
      }
    };
    const auto d_opposite = [&](int64_t k) {
      const auto i = static_cast<std::size_t>(k - 1);
      switch (edge) {
        case 0: return x[3] - p.v[i];
        case 1: return p.v[i] - x[2];
        case 2: return x[1] - p.u[i];
        default: return p.u[i] - x[0];
      }
    };
    const int64_t steps = distinct;
    for (int64_t i = 1; i <= steps && i <= distinct; ++i) {
      const int64_t next = i == m ? 1 : i + 1;
      if (next > m || !(d(i) <= tp && d(next) <= tp)) continue;
      const int64_t prev = i == 1 ? distinct : i - 1;
      // The first sample after i off the edge; none at all when the whole
      // polyline lies on the collapsed side.
      int64_t j = next;
      int64_t walked = 0;
      while (d(j) <= tp && walked <= distinct) {
        j = j >= distinct ? 1 : j + 1;
        ++walked;
      }
      if (walked > distinct) return;
      if (j < i) continue;  // a stretch through the loop's start is left alone
      const int64_t after = j >= distinct ? 1 : j + 1;
      // A stretch between samples on the opposite side is left alone, all
      // of it: the walk goes on after it, not with its second sample.
      if (d_opposite(prev) <= tp && d_opposite(after) <= tp) {
        i = j - 1;
        continue;
      }
      std::array<sample, 7> q{};
      q[0] = sample_at(p, prev);
      q[6] = sample_at(p, after);
      for (std::size_t k = 1; k <= 5; ++k) {
        const double t = static_cast<double>(k) / 6.0;
        q[k].u = (1.0 - t) * q[0].u + t * q[6].u;
        q[k].v = (1.0 - t) * q[0].v + t * q[6].v;
        q[k].x = in.surface(q[k].u, q[k].v);
      }
      const model_point pole = sample_at(p, i).x;
      std::array<bool, 7> kept{};
      std::array<float, 3> ray = direction(pole, q[0].x);
      for (std::size_t k = 1; k <= 5; ++k) {
        const std::array<float, 3> dk = direction(pole, q[k].x);
        if (dot(ray, dk) < turn_cosine) {
          kept[k] = true;
          ray = dk;
        }
      }
      if (dot(ray, direction(pole, q[6].x)) < turn_cosine && !kept[5]) kept[5] = true;
      std::vector<sample> inserted;
      for (std::size_t k = 1; k <= 5; ++k) {
        if (kept[k]) inserted.push_back(q[k]);
      }
      const auto c = static_cast<int64_t>(inserted.size());
      const int64_t shift = c - (j - i + 1);
      const auto first = static_cast<std::ptrdiff_t>(i - 1), last = static_cast<std::ptrdiff_t>(j);
      for (std::vector<double>* column : {&p.u, &p.v, &p.x, &p.y, &p.z}) column->erase(column->begin() + first, column->begin() + last);
      for (int64_t k = 0; k < c; ++k) {
        const auto at = static_cast<std::ptrdiff_t>(i - 1 + k);
        const sample& s = inserted[static_cast<std::size_t>(k)];
        p.u.insert(p.u.begin() + at, s.u);
        p.v.insert(p.v.begin() + at, s.v);
        p.x.insert(p.x.begin() + at, s.x[0]);
        p.y.insert(p.y.begin() + at, s.x[1]);
        p.z.insert(p.z.begin() + at, s.x[2]);
      }
      m += shift;
      distinct += shift;
      for (int32_t& s : member_starts) {
        if (s > i) s = static_cast<int32_t>(s + shift);
      }
    }
  }
}

}  // namespace hf::geometry::trimmed
