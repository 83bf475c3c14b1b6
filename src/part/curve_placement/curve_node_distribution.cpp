// Distribution of an edge's nodes along a polyline: the arc-length placement,
// the curvature verdict, the chord-length iteration (a tridiagonal system for
// the corrections along the curve) and the mid-side nodes.
#include "part/curve_placement/curve_node_distribution.h"
#include "part/curve_placement/edge_node_placement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "geometry/projection/polyline_projection.h"
#include "geometry/projection/polyline_search_tree.h"
#include "part/spacing/spacing_laws.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::part {
namespace {

using run::dot;
using run::norm;

using point = std::array<float, 3>;
using dpoint = std::array<double, 3>;

point sub(const point& a, const point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
dpoint sub(const dpoint& a, const dpoint& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
dpoint widened(const point& a) { return {a[0], a[1], a[2]}; }

struct distribution {
  const curve_distribution_request& rq;
  std::vector<int32_t> walk;  // point numbers from first to last
  int32_t npts = 0;

  point at(int32_t p) const {
    const std::size_t i = std::size_t(3 * (p - 1));
    return {rq.points[i], rq.points[i + 1], rq.points[i + 2]};
  }
  int32_t wrap(int32_t p) const {
    while (p < 1) p += npts;
    while (p > npts) p -= npts;
    return p;
  }
};

// The vertex positions for a spacing request over length; status 1 when
// uniform spacing had to be used.
int32_t vertex_positions(const curve_distribution_request& rq, double length, int32_t nseg, std::vector<double>& p) {
  const int32_t m = nseg + 1;
  p.assign(std::size_t(m), 0.0);
  int32_t direction = 1;
  const auto progression = [&](double ratio) {
    direction = 1;
    progression_position(p, 1, m, ratio, direction);
    if (direction == -1) {
      std::vector<double> q(p);
      for (int32_t i = 0; i < m; ++i) p[std::size_t(i)] = 1.0 - q[std::size_t(m - 1 - i)];
      p.front() = 0.0;
      p.back() = 1.0;
    }
  };
  if (rq.kind == 1) {
    const double d = rq.spacing_1;
    if (std::fabs(d) < length) {
      progression(d > 0 ? ratio_from_first_spacing(d, length, nseg) : 1.0 / ratio_from_first_spacing(-d, length, nseg));
      return 0;
    }
    progression(1.0f);
    return 1;
  }
  double r1 = 1, r2 = 1;
  if (rq.spacing_1 + rq.spacing_2 < length &&
      double_ratio_from_spacings(rq.spacing_1, rq.spacing_2, length, nseg, r1, r2) &&
      double_ratio_spacing(p, m, r1, r2) == double_ratio_status::done) {
    return 0;
  }
  progression(1.0f);
  return 1;
}

bool requests_spacing(const curve_distribution_request& rq) { return rq.kind == 1 || rq.kind == 2; }

float smallest_vertex_angle(const distribution& d) {
  float smallest = 4.0f;
  const auto angle = [&](int32_t a, int32_t j, int32_t b) {
    const point pa = d.at(a), pj = d.at(j), pb = d.at(b);
    for (int c = 0; c < (d.rq.plane ? 2 : 3); ++c) {
      if (pa[std::size_t(c)] == pj[std::size_t(c)] || pj[std::size_t(c)] == pb[std::size_t(c)]) return;
    }
    const point u = sub(pa, pj), v = sub(pb, pj);
    const float c = std::clamp(dot(u, v) / (norm(u) * norm(v)), -1.0f, 1.0f);
    smallest = std::min(smallest, std::acos(c));
  };
  const curve_distribution_request& rq = d.rq;
  if (rq.direction >= 0) {
    for (int32_t j = rq.first; j <= rq.last; ++j) {
      for (int32_t s = 1; s <= 4; ++s) {
        if (rq.first <= j - s && j + s <= rq.last) angle(j - s, j, j + s);
      }
    }
    return smallest;
  }
  for (std::size_t w = 0; w + 1 < d.walk.size(); ++w) {
    const int32_t j = d.walk[w];
    for (int32_t s = 1; s <= 4; ++s) {
      if (s > 1 && d.npts <= 2 * s) continue;  // strides 2, 3, 4 need more than 4, 6, 8 points
      angle(d.wrap(j - s), j, d.wrap(j + s));
    }
  }
  return smallest;
}

// Whether the walk runs straight: every point lies on the line from its
// first point to its last, as closely as points rounded to 32 bits can, and
// in order along it. Chords along such a walk are its arc lengths, so the
// arc-length placement is already the chord-length one, and the iteration
// would only add its rounding (magnified by a system as long as the edge).
bool walks_straight(const distribution& d) {
  const dpoint a = widened(d.at(d.walk.front()));
  const dpoint line = sub(widened(d.at(d.walk.back())), a);
  const double length = norm(line);
  if (!(length > 0)) return false;
  double largest = 0;
  for (int32_t w : d.walk) {
    for (float c : d.at(w)) largest = std::max(largest, double{std::fabs(c)});
  }
  const double off = 1e-6 * length + 0x1p-21 * largest;
  double along = -off;
  for (int32_t w : d.walk) {
    const dpoint v = sub(widened(d.at(w)), a);
    const double here = dot(v, line) / length;
    if (here < along - off || norm(run::cross(v, line)) / length > off) return false;
    along = std::max(along, here);
  }
  return true;
}

// Moves p onto the polyline, in double: through its search tree, or by the
// whole scan the tree reproduces when the request asks for it.
struct snapper {
  const curve_distribution_request& rq;
  geometry::polyline_search_tree tree;
#ifdef HEXFORGE_POLYLINE_SCAN
  static constexpr bool always_scan = true;  // the bench's reference build
#else
  static constexpr bool always_scan = false;
#endif
  explicit snapper(const curve_distribution_request& request)
      : rq(request), tree(scan() ? std::span<const float>() : request.points) {}
  bool scan() const { return always_scan || rq.scan_whole_polyline; }
  void operator()(dpoint& p) const {
    if (scan()) {
      (void)nearest_foot_on_polyline(p, rq.points);
    } else {
      (void)nearest_foot_on_polyline(p, tree);
    }
  }
};

}  // namespace

int32_t distribute_nodes_along_curve(run::command_io& io, std::span<float> x, std::span<float> y, std::span<float> z,
                                     std::span<float> positions, const curve_distribution_request& rq) {
  const int32_t n = int32_t(std::min({x.size(), y.size(), z.size(), positions.size()}));
  distribution d{rq, {}, int32_t(rq.points.size() / 3)};
  if (n < 1 || d.npts < 1 || rq.first < 1 || rq.last > d.npts) return 0;
  for (int32_t p = rq.first;; p = d.wrap(p + (rq.direction >= 0 ? 1 : -1))) {
    d.walk.push_back(p);
    if (p == rq.last || d.walk.size() > std::size_t(d.npts) + 1) break;
  }
  const int32_t order = std::max(1, rq.element_order);
  // Every node is kept in double until it is written, so that each is rounded once.
  std::vector<dpoint> node(static_cast<std::size_t>(n));
  node.front() = widened(d.at(rq.first));
  node.back() = widened(d.at(rq.last));

  double length = 0;  // summed in double: every target below is a fraction of it
  std::vector<double> segment(d.walk.size() > 1 ? d.walk.size() - 1 : 0);
  for (std::size_t s = 0; s < segment.size(); ++s) {
    segment[s] = norm(sub(widened(d.at(d.walk[s + 1])), widened(d.at(d.walk[s]))));
    length += segment[s];
  }
  const float smallest_angle = smallest_vertex_angle(d);
  const snapper snap(rq);

  int32_t status = 0;
  const int32_t nseg = (n - 1) / order;
  const int32_t m = nseg + 1;
  std::vector<double> vp;
  const auto store_positions = [&](double total) {
    if (!requests_spacing(rq)) return;
    status = vertex_positions(rq, total, nseg, vp);
    for (int32_t i = 0; i < m; ++i) positions[std::size_t(order * i)] = static_cast<float>(vp[std::size_t(i)]);
  };
  // The positions a spacing request gives, in double; else those given.
  const auto vertex_position = [&](int32_t i) -> double {
    return requests_spacing(rq) && std::size_t(i) < vp.size() ? vp[std::size_t(i)] : positions[std::size_t(order * i)];
  };
  if (length > 0) store_positions(length);

  // Arc-length placement of the interior corner nodes, walked in double
  // and each node rounded once.
  std::size_t entered = 0;
  double s = 0;
  for (int32_t i = 1; order * i < n - 1; ++i) {
    const double target = length * vertex_position(i);
    while (s < target && entered < segment.size()) s += segment[entered++];
    dpoint& p = node[std::size_t(order * i)];
    if (entered == 0) {
      p = widened(d.at(rq.first));
    } else {
      const point a = d.at(d.walk[entered - 1]), b = d.at(d.walk[entered]);
      const double l = segment[entered - 1], e = s - target;
      const double t = std::fabs(l) <= 3.16e-18 * std::fabs(l - e) ? 0.0 : (l - e) / l;
      for (std::size_t c = 0; c < 3; ++c) p[c] = a[c] + t * (double{b[c]} - a[c]);
    }
    snap(p);
  }

  if (smallest_angle < 2.36f) {
    std::string warning = " warning - curve ";
    warning += run::format_integer(rq.curve_number, 6);
    warning += " has excessive curvature";
    run::write_message(io, warning);
    run::write_message(io, "  nodal distribution made by arc length instead of chord length");
  } else if (m > 2 && !walks_straight(d)) {
    const float accuracy = rq.accuracy_level > 0 ? rq.accuracy_level : 1.0f;
    const int32_t max_iterations = std::max(4, int32_t(10.0f * accuracy));
    const auto vertex = [&](int32_t i) -> dpoint& { return node[std::size_t(order * i)]; };
    // The chords, the system and the corrections in double: each node is rounded once.
    std::vector<double> chord(static_cast<std::size_t>(m)), correction(static_cast<std::size_t>(m)),
        diagonal(static_cast<std::size_t>(m)), rhs(static_cast<std::size_t>(m));
    for (int32_t iteration = 0; iteration < max_iterations; ++iteration) {
      double total = 0;
      for (int32_t i = 1; i < m; ++i) {
        chord[std::size_t(i)] = norm(sub(vertex(i), vertex(i - 1)));
        total += chord[std::size_t(i)];
      }
      store_positions(total);
      // Row i (interior vertex i = 1..m-2): r c(i-1) + (-1 - r) c(i) + c(i+1) = residual.
      std::fill(correction.begin(), correction.end(), 0.0);
      for (int32_t i = 1; i <= m - 2; ++i) {
        const double a = vertex_position(i + 1) - vertex_position(i);
        const double b = vertex_position(i) - vertex_position(i - 1);
        const double r = 1e-5 * a < b ? a / b : 1.0;
        const double residual = r * chord[std::size_t(i)] - chord[std::size_t(i + 1)];
        double diag = -1.0 - r;
        double right = residual;
        if (i > 1) {
          const double f = r / diagonal[std::size_t(i - 1)];
          diag -= f;
          right -= f * rhs[std::size_t(i - 1)];
        }
        diagonal[std::size_t(i)] = diag;
        rhs[std::size_t(i)] = right;
      }
      for (int32_t i = m - 2; i >= 1; --i) {
        const double next = i + 1 <= m - 2 ? correction[std::size_t(i + 1)] : 0.0;
        correction[std::size_t(i)] = diagonal[std::size_t(i)] != 0.0 ? (rhs[std::size_t(i)] - next) / diagonal[std::size_t(i)] : 0.0;
      }
      if (status == 0 && rq.kind == 1) {
        if (rq.spacing_1 > 0) {
          correction[1] = rq.spacing_1 - chord[1];
        } else {
          correction[std::size_t(m - 2)] = chord[std::size_t(m - 1)] + rq.spacing_1;
        }
      } else if (status == 0 && rq.kind == 2) {
        correction[1] = rq.spacing_1 - chord[1];
        correction[std::size_t(m - 2)] = chord[std::size_t(m - 1)] - rq.spacing_2;
      }
      double largest = 0;
      dpoint previous = vertex(0);
      for (int32_t i = 1; i <= m - 2; ++i) {
        const dpoint u = sub(vertex(i), previous), v = sub(vertex(i + 1), vertex(i));
        const double lu = norm(u), lv = norm(v);
        const double c = std::fabs(correction[std::size_t(i)]);
        dpoint t{0, 0, 0};
        if (lu > 0) {
          largest = std::max(largest, c / lu);
          for (std::size_t k = 0; k < 3; ++k) t[k] += u[k] / lu;
        }
        if (lv > 0) {
          largest = std::max(largest, c / lv);
          for (std::size_t k = 0; k < 3; ++k) t[k] += v[k] / lv;
        }
        const double lt = norm(t);
        if (lt > 0) {
          for (std::size_t k = 0; k < 3; ++k) t[k] /= lt;
        }
        previous = vertex(i);
        for (std::size_t k = 0; k < 3; ++k) vertex(i)[k] += correction[std::size_t(i)] * t[k];
      }
      for (int32_t i = 1; i <= m - 2; ++i) snap(vertex(i));
      if (!(largest > 1e-4 / accuracy)) break;
    }
  }

  // Mid-side nodes: between their corners, where they are equally far from both.
  if (order == 2) {
    for (int32_t k = 1; k + 1 < n; k += 2) {
      const dpoint a = node[std::size_t(k - 1)], b = node[std::size_t(k + 1)];
      const dpoint mid{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
      dpoint& p = node[std::size_t(k)];
      p = mid;
      if (rq.plane) {
        snap(p);
        continue;
      }
      double w = 0;
      for (int pass = 1; pass <= 50; ++pass) {
        w = std::min(w + 0.1, 1.0);
        snap(p);
        if (pass == 50) break;
        const dpoint e = sub(b, a), dm = sub(p, mid);
        const double le = norm(e), ld = norm(dm);
        if (le == 0 || ld == 0) break;
        const double c = dot(e, dm) / (le * ld);
        if (std::fabs(c) <= 2e-4) break;
        dpoint q{};
        for (std::size_t i = 0; i < 3; ++i) q[i] = dm[i] / ld - c * e[i] / le;
        const double lq = norm(q);
        if (lq == 0) break;
        for (std::size_t i = 0; i < 3; ++i) p[i] = mid[i] + q[i] * (w * ld / lq);
      }
    }
  }
  for (int32_t k = 0; k < n; ++k) {
    x[std::size_t(k)] = static_cast<float>(node[std::size_t(k)][0]);
    y[std::size_t(k)] = static_cast<float>(node[std::size_t(k)][1]);
    z[std::size_t(k)] = static_cast<float>(node[std::size_t(k)][2]);
  }
  return status;
}

int32_t distribute_nodes_along_curve_2d(run::command_io& io, std::span<float> x, std::span<float> y,
                                        std::span<float> positions, const curve_distribution_request& request) {
  // The plane curve as x, y, 0 triples: the nearest point in the plane is the
  // 3D one, so the core serves both.
  const std::size_t npts = request.points.size() / 2;
  std::vector<float> points(3 * npts, 0.0f);
  for (std::size_t p = 0; p < npts; ++p) {
    points[3 * p] = request.points[2 * p];
    points[3 * p + 1] = request.points[2 * p + 1];
  }
  curve_distribution_request rq = request;
  rq.points = points;
  rq.plane = true;
  std::vector<float> z(std::min(x.size(), y.size()), 0.0f);
  return distribute_nodes_along_curve(io, x, y, z, positions, rq);
}

}  // namespace hf::part
