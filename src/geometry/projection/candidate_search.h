// The shared search of the stored-surface projections: the candidate set of
// patches (members in insertion order, membership tests linear for small
// sets and hashed beyond), the box distances, the best-point list and the
// ring search through a bucket table.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "geometry/projection/local_origin.h"

namespace hf::geometry {

// Members are walked in insertion order; the set never drops a member and
// keeps every 32-bit number whole.
// Beyond a few members (and never beyond the limit asked for) the tests go
// through an open-addressing table, which only changes their cost.
class candidate_set {
 public:
  explicit candidate_set(int32_t linear_limit);
  ~candidate_set();
  candidate_set(const candidate_set&) = delete;
  candidate_set& operator=(const candidate_set&) = delete;
  void add(int32_t member) {
    if (table_.empty() && static_cast<int64_t>(members_.size()) < limit_) {
      if (std::find(members_.begin(), members_.end(), member) == members_.end()) members_.push_back(member);
      return;
    }
    add_hashed(member);
  }
  int64_t count() const { return static_cast<int64_t>(members_.size()); }
  int32_t member(int64_t i) const { return members_[static_cast<std::size_t>(i)]; }  // from 0
  bool uses_hash() const { return !table_.empty(); }

 private:
  static constexpr int32_t max_linear_members = 12;
  static constexpr int64_t empty_slot = INT64_MIN;
  void add_hashed(int32_t member);
  bool insert_hashed(int32_t member);
  void rebuild(std::size_t size);
  int32_t limit_;
  std::vector<int32_t> members_;
  std::vector<int64_t> table_;  // members as 64-bit words, empty_slot where free
};

using search_point = std::array<float, 3>;

// Distance from p to the box [low, low + extent] (0 inside), and to the
// box's farthest corner.
[[nodiscard]] float box_distance(const search_point& p, const search_point& low, const search_point& extent);
[[nodiscard]] float farthest_box_distance(const search_point& p, const search_point& low, const search_point& extent);

// The K nearest stored points seen: (squared distance, point number).
class best_points {
 public:
  static constexpr int max_points = 16;
  explicit best_points(int k) : k_(static_cast<std::size_t>(std::clamp(k, 1, max_points))) {
    // No bound at the start: a point farther than 1.8e9 from every stored
    // point has a squared distance past the usual 3.16e18.
    d2_.fill(std::numeric_limits<float>::infinity());
    point_.fill(0);
  }
  // True when p replaced the worst slot. Most offers are refused, so that
  // test stays inline.
  bool offer(float d2, int32_t p) {
    if (!(d2 < d2_[worst_])) return false;
    replace_worst(d2, p);
    return true;
  }
  std::span<const int32_t> points() const { return std::span<const int32_t>(point_.data(), k_); }
  // The value an offer must beat, and the smallest value held.
  float worst() const { return d2_[worst_]; }
  float nearest() const { return *std::min_element(d2_.begin(), d2_.begin() + static_cast<std::ptrdiff_t>(k_)); }

 private:
  void replace_worst(float d2, int32_t p);
  std::size_t k_;
  std::array<float, max_points> d2_;
  std::array<int32_t, max_points> point_;
  std::size_t worst_ = 0;
};

// The foot a candidate pass returns. Feet whose distances differ from the
// nearest by no more than the rounding of coordinates of the point's size
// (twice 5e-7 of it, a few units in the last place) are ties, and the
// lowest-numbered patch among them gives the foot. The foot then depends on
// the point and the surface alone: not on the order in which the patches
// are met, nor on the last bits of the point where the nearer of two
// mirrored feet would flip (the coincident nodes of two parts that meet on
// a plane of symmetry of the facets keep one foot).
class tied_feet {
 public:
  // Feet at reach_d2 or beyond do not count; scale is the size of the
  // point's coordinates.
  tied_feet(double reach_d2, float scale);
  // How far beyond a nearest squared distance d2 a foot still ties:
  // (d + 2 r)^2 - d^2 for the distance d and the rounding r. None for a
  // point at the frame's origin (r = 0), even before any foot, when the
  // reach is infinite: 0 times infinity would make every foot miss the tie.
  [[nodiscard]] double slack(double d2) const {
    if (!(rounding_ > 0.0)) return 0.0;
    return 4.0 * rounding_ * (std::sqrt(d2 > 0.0 ? d2 : 0.0) + rounding_);
  }
  // Foot x of patch `patch` (each patch once) at squared distance d2.
  void offer(double d2, int32_t patch, const search_point& x) {
    if (d2 < reach_d2_ && d2 <= least_ + least_slack_) add(d2, patch, x);
  }
  [[nodiscard]] bool found() const { return held_ > 0; }
  // The nearest squared distance offered (the reach's before any), and its
  // slack.
  [[nodiscard]] double least() const { return least_; }
  [[nodiscard]] double least_slack() const { return least_slack_; }
  // The foot of the lowest-numbered patch tied with the nearest; found()
  // must hold.
  [[nodiscard]] const search_point& point() const;

 private:
  struct foot {  // left unset beyond held_
    double d2;
    int32_t patch;
    search_point x;
  };
  static constexpr std::size_t capacity = 64;
  void add(double d2, int32_t patch, const search_point& x);
  double reach_d2_, least_, rounding_, least_slack_;
  std::size_t held_ = 0;
  std::array<foot, capacity> feet_;
};

// The bucket table a search walks: the box, cell counts and edge, the cell
// table (C + 2 words, from word 1 at table[0]) and its entries.
struct search_table {
  search_point low{}, high{};
  std::array<int32_t, 3> cells{1, 1, 1};
  float h = 1.0f;
  std::span<const int32_t> table;
  std::span<const int32_t> entries;
};

// The table's box and cell edge in the local coordinates of frame.
inline void localise(search_table& t, const local_frame& frame) {
  t.low = frame.local(t.low);
  t.high = frame.local(t.high);
  t.h = frame.length(t.h);
}

struct ring_parameters {
  float w = 0.0f;         // tolerance base: tol = 0.05001 w
  bool cap_tol_by_h = false;
  float growth = 1.1f;
  float extra_inc_factor = 0.75f;  // the extra ring's increment, times h
  bool extra_inc_is_max = false;   // inc = max(inc, factor h) instead of factor h
  float reach = 3.16e18f;          // R
};

enum class ring_result { found, out_of_reach, exhausted };

// Walks rings of cells around p. on_point(k) and on_patch(q) are called for
// the point and patch entries of each newly reached cell; each returns true
// when it recorded a find. point_bound() is a squared distance that on_point
// refuses any point beyond (the worst of a best-point list): the points of a
// cell wholly beyond it are passed over, its patches still taken.
template <class OnPoint, class OnPatch, class PointBound>
ring_result ring_search(const search_point& p, const search_table& t, const ring_parameters& rp, OnPoint on_point,
                        OnPatch on_patch, PointBound point_bound);

template <class OnPoint, class OnPatch>
ring_result ring_search(const search_point& p, const search_table& t, const ring_parameters& rp, OnPoint on_point,
                        OnPatch on_patch) {
  return ring_search(p, t, rp, on_point, on_patch, [] { return 3.4e38f; });
}

}  // namespace hf::geometry

#include "geometry/projection/candidate_search_impl.h"
