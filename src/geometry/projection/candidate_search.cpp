// Candidate set, box distances and the best-point list of the stored-surface
// projections.
#include "geometry/projection/candidate_search.h"

#include <algorithm>
#include <cmath>

namespace hf::geometry {

void candidate_set::add(int32_t member) {
  if (static_cast<int64_t>(members_.size()) < limit_) {
    if (std::find(members_.begin(), members_.end(), member) == members_.end()) members_.push_back(member);
    return;
  }
  if (hashed_.empty()) hashed_.insert(members_.begin(), members_.end());
  if (hashed_.insert(member).second) members_.push_back(member);
}

float box_distance(const search_point& p, const search_point& low, const search_point& extent) {
  float s = 0.0f;
  for (std::size_t k = 0; k < 3; ++k) {
    float d = 0.0f;
    if (p[k] < low[k]) d = low[k] - p[k];
    else if (p[k] > low[k] + extent[k]) d = p[k] - low[k] - extent[k];
    s += d * d;
  }
  return s > 0.0f ? std::sqrt(s) : 0.0f;
}

float farthest_box_distance(const search_point& p, const search_point& low, const search_point& extent) {
  float s = 0.0f;
  for (std::size_t k = 0; k < 3; ++k) {
    const float a = low[k] - p[k], b = a + extent[k];
    const float d = std::fabs(a) < std::fabs(b) ? b : a;
    s += d * d;
  }
  return s > 0.0f ? std::sqrt(s) : 0.0f;
}

bool best_points::offer(float d2, int32_t p) {
  if (!(d2 < d2_[worst_])) return false;
  d2_[worst_] = d2;
  point_[worst_] = p;
  worst_ = static_cast<std::size_t>(std::max_element(d2_.begin(), d2_.end()) - d2_.begin());
  return true;
}

}  // namespace hf::geometry
