// A search tree over the vertices and segments of a 3D polyline, so that
// the many projections of one placement visit a few vertices instead of all
// of them. Its answers are those of the whole scan bit for bit: a subtree is
// passed over only when a lower bound, with room for rounding, shows that
// none of its vertices or segments could be taken by the scan.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/projection/polyline_projection.h"

namespace hf::geometry {

// Polylines of fewer points are scanned whole: the tree would not pay.
inline constexpr int32_t indexed_polyline_min_points = 64;

class polyline_search_tree {
 public:
  // points: n points of three reals; the tree refers to them, so they must
  // outlive it unchanged.
  explicit polyline_search_tree(std::span<const float> points);

  std::span<const float> points() const { return points_; }
  bool is_indexed() const { return !nodes_.empty(); }

  // nearest_point_on_polyline(p, points()), found through the tree.
  [[nodiscard]] polyline_foot nearest(point3& p) const;

  // Calls visit(i) for segments i (1 to n - 1) in increasing order, passing
  // over only those whose clamped squared distance from p, as computed in
  // single precision, cannot be below bound(); bound() is read again before
  // every subtree. Without a tree every segment is visited.
  template <class Bound, class Visit>
  void visit_segments_in_order(const point3& p, const Bound& bound, const Visit& visit) const {
    const int32_t segments = count_ - 1;
    if (nodes_.empty() || !usable(p)) {
      for (int32_t i = 1; i <= segments; ++i) visit(i);
      return;
    }
    visit_segments(0, p, bound, visit);
  }

 private:
  struct node {
    int32_t first = 1, last = 1;  // vertices first..last
    int32_t left = -1, right = -1;
    double low[3]{}, high[3]{};            // box of the vertices
    double segment_low[3]{}, segment_high[3]{};  // box of the segments first..last, widened for rounding
    double axis[3]{};                      // cone of the ray directions
    double cos_half = -1, sin_half = 0;    // cos_half <= 0: no usable cone
    bool any_ray = false;
  };

  int32_t build(int32_t first, int32_t last);
  bool usable(const point3& p) const;
  double vertex_bound(const node& b, const point3& p) const;
  static double segment_bound(const node& b, const point3& p);
  void search_vertices(int32_t at, const point3& p, float& best, int32_t& best_vertex) const;

  template <class Bound, class Visit>
  void visit_segments(int32_t at, const point3& p, const Bound& bound, const Visit& visit) const {
    const node& b = nodes_[static_cast<std::size_t>(at)];
    if (!(segment_bound(b, p) < static_cast<double>(bound()))) return;
    if (b.left < 0) {
      for (int32_t i = b.first; i <= b.last && i < count_; ++i) visit(i);
      return;
    }
    visit_segments(b.left, p, bound, visit);
    visit_segments(b.right, p, bound, visit);
  }

  std::span<const float> points_;
  int32_t count_ = 0;
  float total_ = 0;  // the segment lengths summed in point order
  std::vector<node> nodes_;
};

}  // namespace hf::geometry
