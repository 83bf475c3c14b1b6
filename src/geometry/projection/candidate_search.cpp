// Candidate set, box distances and the best-point list of the stored-surface
// projections.
#include "geometry/projection/candidate_search.h"

#include <algorithm>
#include <cmath>

namespace hf::geometry {

// The members past the linear list: the table is made on the first of them.
void candidate_set::add_hashed(int32_t member) {
  if (table_.empty()) rebuild(64);
  if (2 * (members_.size() + 1) > table_.size()) rebuild(2 * table_.size());
  if (insert_hashed(member)) members_.push_back(member);
}

bool candidate_set::insert_hashed(int32_t member) {
  const std::size_t mask = table_.size() - 1;
  const int64_t key = member;
  for (std::size_t i = (static_cast<uint32_t>(member) * 0x9E3779B1u) & mask;; i = (i + 1) & mask) {
    if (table_[i] == key) return false;
    if (table_[i] == empty_slot) {
      table_[i] = key;
      return true;
    }
  }
}

void candidate_set::rebuild(std::size_t size) {
  table_.assign(size, empty_slot);
  for (const int32_t m : members_) (void)insert_hashed(m);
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

void best_points::replace_worst(float d2, int32_t p) {
  d2_[worst_] = d2;
  point_[worst_] = p;
  const auto first = d2_.begin();
  worst_ = static_cast<std::size_t>(std::max_element(first, first + static_cast<std::ptrdiff_t>(k_)) - first);
}

}  // namespace hf::geometry
