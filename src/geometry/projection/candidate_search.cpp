// Candidate set, box distances and the best-point list of the stored-surface
// projections.
#include "geometry/projection/candidate_search.h"

#include <algorithm>
#include <cmath>

namespace hf::geometry {
namespace {

// The stores of the sets that have ended, kept for the next sets of this
// thread (one projection makes one or two), so that a set allocates only
// when it outgrows every store before it.
struct spare_stores {
  std::vector<std::vector<int32_t>> members;
  std::vector<std::vector<int64_t>> tables;
};

spare_stores& spares() {
  thread_local spare_stores s;
  return s;
}

template <class T>
std::vector<T> take_spare(std::vector<std::vector<T>>& pool) {
  if (pool.empty()) return {};
  std::vector<T> v = std::move(pool.back());
  pool.pop_back();
  v.clear();
  return v;
}

}  // namespace

candidate_set::candidate_set(int32_t linear_limit)
    : limit_(std::min(linear_limit < 0 ? 0 : linear_limit, max_linear_members)),
      members_(take_spare(spares().members)),
      table_(take_spare(spares().tables)) {
  members_.reserve(64);
}

candidate_set::~candidate_set() {
  spare_stores& s = spares();
  constexpr std::size_t kept_stores = 4;
  if (s.members.size() < kept_stores) s.members.push_back(std::move(members_));
  if (s.tables.size() < kept_stores) s.tables.push_back(std::move(table_));
}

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

tied_feet::tied_feet(double reach_d2, float scale)
    : reach_d2_(reach_d2),
      least_(reach_d2),
      rounding_(5.0e-7 * std::fabs(static_cast<double>(scale))),
      least_slack_(slack(reach_d2)) {}

// Keeps the feet within the slack of the nearest: a nearer foot drops those
// it leaves behind, which no later foot can bring back into the tie. Beyond
// the capacity (more equally near feet than a vertex has facets) the
// lowest-numbered are kept.
void tied_feet::add(double d2, int32_t patch, const search_point& x) {
  if (d2 < least_) {
    least_ = d2;
    least_slack_ = slack(least_);
    const double limit = least_ + least_slack_;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < held_; ++i) {
      if (feet_[i].d2 <= limit) feet_[kept++] = feet_[i];
    }
    held_ = kept;
  }
  if (held_ < capacity) {
    feet_[held_++] = {d2, patch, x};
    return;
  }
  const auto highest = std::max_element(feet_.begin(), feet_.end(),
                                        [](const foot& a, const foot& b) { return a.patch < b.patch; });
  if (patch < highest->patch) *highest = {d2, patch, x};
}

const search_point& tied_feet::point() const {
  const auto first = feet_.begin(), last = feet_.begin() + static_cast<std::ptrdiff_t>(held_);
  return std::min_element(first, last, [](const foot& a, const foot& b) { return a.patch < b.patch; })->x;
}

}  // namespace hf::geometry
