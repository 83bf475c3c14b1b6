// A bounding-box tree over the segments of a 2D curve, so that the nearest
// segment to a point is found by visiting the few segments whose boxes could
// hold it, and the per-curve trees of revolved profiles kept from one
// projection to the next. A tree is rebuilt when the 2D curve store has
// changed since it was made, so it never answers for points that are gone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "geometry/curves_2d/curve_2d_store.h"
#include "geometry/projection/swept_curve_kernels.h"

namespace hf::geometry {

// Curves of fewer points are scanned whole: the tree would not pay.
inline constexpr int32_t indexed_profile_min_points = 64;

class profile_segment_index {
 public:
  // Segments per leaf: consecutive segments of a polyline lie together, so
  // a leaf holds a run of them and the tree needs no sorting.
  static constexpr int32_t leaf_segments = 4;

  void build(const curve_points& points);
  bool is_empty() const { return levels_.empty(); }

  // Calls visit(i) for segment i (1 to n - 1) in an order that tends to
  // nearest first, skipping only subtrees whose box lies farther from (x, y)
  // than bound() with room for rounding. bound() is read again before every
  // subtree, so the caller can narrow it as it finds nearer segments.
  template <class Bound, class Visit>
  void visit_near(float x, float y, const Bound& bound, const Visit& visit) const {
    if (!levels_.empty()) visit_node(x, y, static_cast<int32_t>(levels_.size()) - 1, 0, bound, visit);
  }

 private:
  struct box {
    float x_low, x_high, y_low, y_high;
  };

  // The squared distance from (x, y) to the box, rounded as a segment's
  // squared distance is.
  static float box_distance2(const box& b, float x, float y) {
    const float dx = x < b.x_low ? b.x_low - x : (x > b.x_high ? x - b.x_high : 0.0f);
    const float dy = y < b.y_low ? b.y_low - y : (y > b.y_high ? y - b.y_high : 0.0f);
    return dx * dx + dy * dy;
  }
  static float centre_distance2(const box& b, float x, float y) {
    const float dx = 0.5f * (b.x_low + b.x_high) - x, dy = 0.5f * (b.y_low + b.y_high) - y;
    return dx * dx + dy * dy;
  }
  // Whether a box at squared distance d2 may still hold a segment at the
  // bound or nearer: rounding of the segment's own distance is allowed for.
  static bool may_hold(float d2, float bound) { return !(d2 * 0.99999f > bound + 1e-30f); }

  template <class Bound, class Visit>
  void visit_node(float x, float y, int32_t level, int32_t node, const Bound& bound, const Visit& visit) const {
    if (level == 0) {
      const int32_t first = node * leaf_segments + 1;
      const int32_t last = std::min(first + leaf_segments - 1, segment_count_);
      for (int32_t i = first; i <= last; ++i) {
        if (may_hold(box_distance2(segment_boxes_[static_cast<std::size_t>(i - 1)], x, y), bound())) visit(i);
      }
      return;
    }
    const std::vector<box>& below = levels_[static_cast<std::size_t>(level - 1)];
    const int32_t left = 2 * node, right = 2 * node + 1;
    const int32_t below_count = static_cast<int32_t>(below.size());
    if (right >= below_count) {
      if (may_hold(box_distance2(below[static_cast<std::size_t>(left)], x, y), bound())) {
        visit_node(x, y, level - 1, left, bound, visit);
      }
      return;
    }
    const box& bl = below[static_cast<std::size_t>(left)];
    const box& br = below[static_cast<std::size_t>(right)];
    const float dl = box_distance2(bl, x, y), dr = box_distance2(br, x, y);
    // The nearer box first; between boxes that both hold the point, the one
    // whose centre is nearer, so that the first leaf reached is a good one.
    const bool left_first = dl != dr ? dl < dr : !(centre_distance2(br, x, y) < centre_distance2(bl, x, y));
    const int32_t near = left_first ? left : right, far = left_first ? right : left;
    const float d_near = left_first ? dl : dr, d_far = left_first ? dr : dl;
    if (may_hold(d_near, bound())) visit_node(x, y, level - 1, near, bound, visit);
    if (may_hold(d_far, bound())) visit_node(x, y, level - 1, far, bound, visit);
  }

  int32_t segment_count_ = 0;
  // The box of each segment, which a leaf tries before the segment itself.
  std::vector<box> segment_boxes_;
  // levels_[0] holds the leaf boxes; each level above joins pairs of the one
  // below; the last level is the root alone.
  std::vector<std::vector<box>> levels_;
};

// The trees of the revolved profiles met so far, each tagged with the store
// revision it was built at and the curve's extent in the point pool.
class revolved_profile_indexes {
 public:
  explicit revolved_profile_indexes(const curve_2d_state& curves) : curves_(curves) {}

  // The tree of curve `number`, whose points are `points`; built or rebuilt
  // as needed. nullptr for curves too small to index.
  const profile_segment_index* index_for(int32_t number, const curve_points& points);

 private:
  struct entry {
    int32_t number = 0;
    uint64_t revision = 0;
    const int32_t* first_word = nullptr;
    std::size_t word_count = 0;
    profile_segment_index index;
  };

  const curve_2d_state& curves_;
  std::vector<entry> entries_;
};

}  // namespace hf::geometry
