// The polyline search tree: runs of consecutive vertices in a binary tree,
// each node with the box of its vertices, the box of its segments and a cone
// that holds the directions of its vertices' rays. The nearest vertex by the
// ray measure is the one of smallest measure, the first of equals; a node is
// passed over when the distance to its box and the angle between its cone
// and the directions towards the point show every measure in it to be
// larger than the best found.
#include "geometry/projection/polyline_search_tree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace hf::geometry {
namespace {

constexpr int32_t leaf_vertices = 16;
// Coordinates beyond this are left to the whole scan: their squares could
// overflow single precision, where the bounds would not hold.
constexpr float largest_coordinate = 1e18f;
// Half-angles of a cone at or above this give no bound.
constexpr double widest_cone = 0.5 * std::numbers::pi - 1e-3;

double length3(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double cross_length(const double* a, const double* b) {
  const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  return length3(c);
}

// The cone's half-angle by its cosine and sine, each widened for rounding;
// none when it reaches the widest usable angle.
template <class Node>
void set_cone(Node& b, double cos_half, double sin_half) {
  cos_half -= 1e-9;
  sin_half += 1e-9;
  if (cos_half > std::cos(widest_cone) && sin_half < 1) {
    b.cos_half = cos_half;
    b.sin_half = sin_half;
  }
}

template <class Node>
double box_distance2(const Node& b, const point3& p) {
  double r2 = 0;
  for (int k = 0; k < 3; ++k) {
    const double x = p[static_cast<std::size_t>(k)];
    const double d = x < b.low[k] ? b.low[k] - x : (x > b.high[k] ? x - b.high[k] : 0.0);
    r2 += d * d;
  }
  return r2;
}

template <class Node>
double centre_distance2(const Node& b, const point3& p) {
  double r2 = 0;
  for (int k = 0; k < 3; ++k) {
    const double d = double(p[static_cast<std::size_t>(k)]) - 0.5 * (b.low[k] + b.high[k]);
    r2 += d * d;
  }
  return r2;
}

}  // namespace

polyline_search_tree::polyline_search_tree(std::span<const float> points)
    : points_(points), count_(static_cast<int32_t>(points.size() / 3)) {
  total_ = polyline_total_length(points_);
  if (count_ < indexed_polyline_min_points) return;
  for (std::size_t w = 0; w < 3 * static_cast<std::size_t>(count_); ++w) {
    if (!(std::fabs(points_[w]) <= largest_coordinate)) return;
  }
  nodes_.reserve(static_cast<std::size_t>(2 * (count_ / leaf_vertices + 1)));
  (void)build(1, count_);
}

bool polyline_search_tree::usable(const point3& p) const {
  return std::fabs(p[0]) <= largest_coordinate && std::fabs(p[1]) <= largest_coordinate &&
         std::fabs(p[2]) <= largest_coordinate;
}

int32_t polyline_search_tree::build(int32_t first, int32_t last) {
  const int32_t at = static_cast<int32_t>(nodes_.size());
  nodes_.emplace_back();
  node b;
  b.first = first;
  b.last = last;
  const auto at_point = [&](int32_t i, int c) { return points_[static_cast<std::size_t>(3 * (i - 1) + c)]; };
  if (last - first + 1 <= leaf_vertices) {
    for (int c = 0; c < 3; ++c) {
      b.low[c] = b.high[c] = at_point(first, c);
      for (int32_t i = first; i <= last; ++i) {
        b.low[c] = std::min(b.low[c], double(at_point(i, c)));
        b.high[c] = std::max(b.high[c], double(at_point(i, c)));
      }
      b.segment_low[c] = b.low[c];
      b.segment_high[c] = b.high[c];
      if (last < count_) {
        b.segment_low[c] = std::min(b.segment_low[c], double(at_point(last + 1, c)));
        b.segment_high[c] = std::max(b.segment_high[c], double(at_point(last + 1, c)));
      }
    }
    // The ray directions as the measure forms them (single precision),
    // then as unit vectors.
    double directions[leaf_vertices][3];
    int32_t rays = 0;
    double sum[3]{};
    for (int32_t i = first; i <= last && i < count_; ++i) {
      float e[3], len2 = 0;
      for (int c = 0; c < 3; ++c) {
        e[c] = at_point(i + 1, c) - at_point(i, c);
        len2 += e[c] * e[c];
      }
      if (!(len2 > 0)) continue;
      const float length = std::sqrt(len2);
      double u[3];
      for (int c = 0; c < 3; ++c) u[c] = double(e[c] / length);
      const double lu = length3(u);
      for (int c = 0; c < 3; ++c) sum[c] += directions[rays][c] = u[c] / lu;
      ++rays;
    }
    b.any_ray = rays > 0;
    const double ls = length3(sum);
    if (b.any_ray && ls > 1e-6) {
      for (int c = 0; c < 3; ++c) b.axis[c] = sum[c] / ls;
      double cos_half = 1, sin_half = 0;
      for (int32_t r = 0; r < rays; ++r) {
        cos_half = std::min(cos_half, dot3(b.axis, directions[r]));
        sin_half = std::max(sin_half, cross_length(b.axis, directions[r]));
      }
      set_cone(b, cos_half, sin_half);
    }
  } else {
    const int32_t middle = first + (last - first) / 2;
    b.left = build(first, middle);
    b.right = build(middle + 1, last);
    const node& l = nodes_[static_cast<std::size_t>(b.left)];
    const node& r = nodes_[static_cast<std::size_t>(b.right)];
    for (int c = 0; c < 3; ++c) {
      b.low[c] = std::min(l.low[c], r.low[c]);
      b.high[c] = std::max(l.high[c], r.high[c]);
      b.segment_low[c] = std::min(l.segment_low[c], r.segment_low[c]);
      b.segment_high[c] = std::max(l.segment_high[c], r.segment_high[c]);
    }
    b.any_ray = l.any_ray || r.any_ray;
    if (!l.any_ray || !r.any_ray) {
      const node& only = l.any_ray ? l : r;
      std::copy(only.axis, only.axis + 3, b.axis);
      b.cos_half = only.cos_half;
      b.sin_half = only.sin_half;
    } else if (l.cos_half > 0 && r.cos_half > 0) {
      // The cone round the mean axis that holds both children's cones.
      double sum[3];
      for (int c = 0; c < 3; ++c) sum[c] = l.axis[c] + r.axis[c];
      const double ls = length3(sum);
      if (ls > 1e-6) {
        for (int c = 0; c < 3; ++c) b.axis[c] = sum[c] / ls;
        // The widest child cone seen from the new axis: its angle to the
        // axis plus its half-angle, by the sum formulas.
        double cos_half = 1, sin_half = 0;
        for (const node* child : {&l, &r}) {
          const double ct = std::min(1.0, dot3(b.axis, child->axis)), st = cross_length(b.axis, child->axis);
          cos_half = std::min(cos_half, ct * child->cos_half - st * child->sin_half);
          sin_half = std::max(sin_half, st * child->cos_half + ct * child->sin_half);
        }
        set_cone(b, cos_half, sin_half);
      }
    }
  }
  if (b.left < 0) {
    // Room for the rounding of a clamped foot between two vertices.
    for (int c = 0; c < 3; ++c) {
      const double largest = std::max(std::fabs(b.segment_low[c]), std::fabs(b.segment_high[c]));
      const double widen = 8.0 * std::ldexp(1.0, -24) * largest;
      b.segment_low[c] -= widen;
      b.segment_high[c] += widen;
    }
  }
  nodes_[static_cast<std::size_t>(at)] = b;
  return at;
}
// A lower bound on the single precision measure of every vertex of the node:
// the measure is |q|^2 sin^2 of the angle between q = p - vertex and the
// ray (|q|^2 past a right angle); |q| is at least the distance to the box,
// and the angle at least that between the cone and the directions from the
// box's bounding sphere to p. Negative when nothing is shown.
double polyline_search_tree::vertex_bound(const node& b, const point3& p) const {
  double r2 = 0, c[3], half_diagonal2 = 0;
  for (int k = 0; k < 3; ++k) {
    const double x = p[static_cast<std::size_t>(k)];
    const double d = x < b.low[k] ? b.low[k] - x : (x > b.high[k] ? x - b.high[k] : 0.0);
    r2 += d * d;
    c[k] = x - 0.5 * (b.low[k] + b.high[k]);
    half_diagonal2 += 0.25 * (b.high[k] - b.low[k]) * (b.high[k] - b.low[k]);
  }
  const double radius = std::sqrt(half_diagonal2) * (1 + 1e-12);
  const double lc = length3(c);
  double s2 = 1;
  if (b.any_ray) {
    if (!(b.cos_half > 0) || !(lc > radius)) return -1;
    const double sin_b = radius / lc, cos_b = std::sqrt(std::max(0.0, 1 - sin_b * sin_b));
    const double cos_psi = b.cos_half * cos_b - b.sin_half * sin_b;
    const double sin_psi = b.sin_half * cos_b + b.cos_half * sin_b;
    const double cos_phi = (b.axis[0] * c[0] + b.axis[1] * c[1] + b.axis[2] * c[2]) / lc;
    const double cross[3] = {b.axis[1] * c[2] - b.axis[2] * c[1], b.axis[2] * c[0] - b.axis[0] * c[2],
                             b.axis[0] * c[1] - b.axis[1] * c[0]};
    const double sin_phi = std::min(1.0, length3(cross) / lc);
    if (cos_phi >= cos_psi) return -1;
    const double cos_g = cos_phi * cos_psi + sin_phi * sin_psi;
    const double sin_g = std::max(0.0, sin_phi * cos_psi - cos_phi * sin_psi);
    s2 = cos_g <= 0 ? 1.0 : sin_g * sin_g;
  }
  // The single precision measure may fall short of the exact one by some
  // tens of units of rounding of |q|^2.
  const double farthest = lc + radius;
  return r2 * s2 * (1 - 1e-6) - 1e-5 * farthest * farthest - 1e-37;
}

// A lower bound on the single precision squared distance from p to the
// clamped foot on any segment of the node.
double polyline_search_tree::segment_bound(const node& b, const point3& p) {
  double r2 = 0;
  for (int k = 0; k < 3; ++k) {
    const double x = p[static_cast<std::size_t>(k)];
    const double low = b.segment_low[k], high = b.segment_high[k];
    const double d = x < low ? low - x : (x > high ? x - high : 0.0);
    r2 += d * d;
  }
  return r2 * (1 - 1e-6) - 1e-37;
}

void polyline_search_tree::search_vertices(int32_t at, const point3& p, float& best, int32_t& best_vertex) const {
  const node& b = nodes_[static_cast<std::size_t>(at)];
  if (b.left < 0) {
    for (int32_t i = b.first; i <= b.last; ++i) {
      const float m = polyline_vertex_measure(p, points_, i);
      if (best_vertex == 0 || m < best || (m == best && i < best_vertex)) best = m, best_vertex = i;
    }
    return;
  }
  const node& l = nodes_[static_cast<std::size_t>(b.left)];
  const node& r = nodes_[static_cast<std::size_t>(b.right)];
  const double bl = vertex_bound(l, p), br = vertex_bound(r, p);
  // The child nearer p first, so that a near vertex narrows the bound early;
  // between boxes that both hold p, the one whose centre is nearer.
  const double dl = box_distance2(l, p), dr = box_distance2(r, p);
  const bool left_first = dl != dr ? dl < dr : !(centre_distance2(r, p) < centre_distance2(l, p));
  const int32_t near = left_first ? b.left : b.right, far = left_first ? b.right : b.left;
  const double near_bound = left_first ? bl : br, far_bound = left_first ? br : bl;
  if (best_vertex == 0 || !(near_bound > double(best))) search_vertices(near, p, best, best_vertex);
  if (best_vertex == 0 || !(far_bound > double(best))) search_vertices(far, p, best, best_vertex);
}

polyline_foot polyline_search_tree::nearest(point3& p) const {
  if (nodes_.empty() || !usable(p)) return nearest_point_on_polyline(p, points_);
  float best = std::numeric_limits<float>::infinity();
  int32_t k = 0;
  search_vertices(0, p, best, k);
  return polyline_foot_from_vertex(p, points_, k, total_);
}

}  // namespace hf::geometry
