// Bounding-box tree over the segments of a 2D curve and the cache of the
// trees of revolved profiles, checked against the 2D curve store's revision.
#include "geometry/projection/profile_segment_index.h"

#include <cmath>

namespace hf::geometry {

// Builds the tree from the leaves up, replacing any earlier one. Fewer than two points give no
// segment and leave levels_ empty, so is_empty() holds and visit_near visits nothing.
void profile_segment_index::build(const curve_points& points) {
  levels_.clear();
  segment_boxes_.clear();
  segment_count_ = std::max(points.count() - 1, 0);
  if (segment_count_ == 0) return;
  // Boxes grow by a margin for the rounding of a foot interpolated along a
  // segment, so that a foot never lies outside its segment's box.
  float extent = 0;
  for (int32_t i = 1; i <= points.count(); ++i) {
    extent = std::max({extent, std::fabs(points.x(i)), std::fabs(points.y(i))});
  }
  // The margin scales with the largest coordinate, as float rounding does: an extent of 100 gives
  // about 4e-4. The small constant keeps it above zero when every coordinate is 0.
  const float margin = 4e-6f * extent + 1e-30f;
  segment_boxes_.reserve(static_cast<std::size_t>(segment_count_));
  for (int32_t i = 1; i <= segment_count_; ++i) {
    const float x1 = points.x(i), x2 = points.x(i + 1), y1 = points.y(i), y2 = points.y(i + 1);
    segment_boxes_.push_back({std::min(x1, x2) - margin, std::max(x1, x2) + margin, std::min(y1, y2) - margin,
                              std::max(y1, y2) + margin});
  }
  std::vector<box> leaves;
  leaves.reserve(static_cast<std::size_t>((segment_count_ + leaf_segments - 1) / leaf_segments));
  // A leaf of four segments spans five points, so neighbouring leaves share one. Ten segments give
  // leaves over points 1 to 5, 5 to 9 and 9 to 11; visit_node works out the same runs from the
  // leaf's position.
  for (int32_t first = 1; first <= segment_count_; first += leaf_segments) {
    const int32_t last_point = std::min(first + leaf_segments, segment_count_ + 1);
    box b{points.x(first), points.x(first), points.y(first), points.y(first)};
    for (int32_t k = first + 1; k <= last_point; ++k) {
      b.x_low = std::min(b.x_low, points.x(k)), b.x_high = std::max(b.x_high, points.x(k));
      b.y_low = std::min(b.y_low, points.y(k)), b.y_high = std::max(b.y_high, points.y(k));
    }
    leaves.push_back({b.x_low - margin, b.x_high + margin, b.y_low - margin, b.y_high + margin});
  }
  levels_.push_back(std::move(leaves));
  // Each pass halves the boxes, rounding up: 3 leaves, then 2, then the root. An odd last box
  // rises alone, which visit_node meets as a missing right child.
  while (levels_.back().size() > 1) {
    const std::vector<box>& below = levels_.back();
    std::vector<box> above;
    above.reserve((below.size() + 1) / 2);
    for (std::size_t k = 0; k < below.size(); k += 2) {
      box b = below[k];
      if (k + 1 < below.size()) {
        const box& o = below[k + 1];
        b = {std::min(b.x_low, o.x_low), std::max(b.x_high, o.x_high), std::min(b.y_low, o.y_low),
             std::max(b.y_high, o.y_high)};
      }
      above.push_back(b);
    }
    // The push may reallocate levels_ and leave below dangling, so it comes after the last read of
    // it.
    levels_.push_back(std::move(above));
  }
}

// The pointer leads into entries_, so a later call that adds a curve can invalidate it.
const profile_segment_index* revolved_profile_indexes::index_for(int32_t number, const curve_points& points) {
  if (points.count() < indexed_profile_min_points) return nullptr;
  entry* found = nullptr;
  for (entry& e : entries_) {
    if (e.number == number) found = &e;
  }
  if (found == nullptr) {
    entries_.emplace_back();
    found = &entries_.back();
    found->number = number;
    found->first_word = nullptr;
  }
  // A new entry is caught by its empty index.
  if (found->first_word != points.words.data() || found->word_count != points.words.size() ||
      found->revision != curves_.revision || found->index.is_empty()) {
    found->index.build(points);
    found->revision = curves_.revision;
    found->first_word = points.words.data();
    found->word_count = points.words.size();
  }
  return &found->index;
}

}  // namespace hf::geometry
