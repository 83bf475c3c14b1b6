// Far facets: the central box of all points or of the largest group of
// facets joined through shared points, and the facets with a corner beyond
// it.
#include "geometry/surfaces/far_facets.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "geometry/surfaces/surface_records.h"

namespace hf::geometry {
namespace {

// With fewer than ten points the division gives 0, so nothing is trimmed and the central box is
// the full box of those points.
constexpr int64_t central_divisor = 10;
constexpr int64_t least_group_share = 16;
constexpr float far_box_ratio = 16.0f;

float largest_extent(const std::array<float, 3>& low, const std::array<float, 3>& high) {
  return std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
}

// A triangle's repeated third corner is counted once, so loops over the corners do not visit it
// twice.
int corner_count(const facet_record& f) { return f[2] == f[3] ? 3 : 4; }

// Union-find over point numbers (from 1), with path halving.
class point_groups {
 public:
  // Entry 0 is its own root and joins nothing as long as point numbers start at 1, so its facet
  // count stays 0.
  explicit point_groups(std::size_t np) : parent_(np + 1) { std::iota(parent_.begin(), parent_.end(), 0); }
  int32_t root(int32_t p) {
    auto i = static_cast<std::size_t>(p);
    while (parent_[i] != static_cast<int32_t>(i)) {
      // Each step hooks the entry to its grandparent. This shortens later searches without
      // changing which group a point belongs to, so even a plain root query writes to parent_.
      parent_[i] = parent_[static_cast<std::size_t>(parent_[i])];
      i = static_cast<std::size_t>(parent_[i]);
    }
    return static_cast<int32_t>(i);
  }
  void join(int32_t a, int32_t b) {
    const int32_t ra = root(a), rb = root(b);
    // The lower root wins, so the root of a group is its lowest point number, whatever order the
    // facets come in.
    if (ra != rb) parent_[static_cast<std::size_t>(std::max(ra, rb))] = std::min(ra, rb);
  }

 private:
  std::vector<int32_t> parent_;
};

// The points of the largest group of facets joined through shared points,
// when it holds a 16th of the facets or more; else none.
std::vector<int32_t> largest_group_points(const std::vector<facet_record>& facets, std::size_t np) {
  point_groups groups(np);
  for (const facet_record& f : facets) {
    // Joining the first corner to the others is enough to put all corners of the facet in one
    // group.
    for (int k = 1; k < corner_count(f); ++k) groups.join(f[0], f[static_cast<std::size_t>(k)]);
  }
  std::vector<int64_t> facet_count(np + 1, 0);
  // Counting has to wait until all joins are done; earlier, facets would be counted under roots
  // that a later join absorbs. One corner stands for the facet, as all its corners share a root.
  for (const facet_record& f : facets) ++facet_count[static_cast<std::size_t>(groups.root(f[0]))];
  // Among groups of equal size the first maximum is taken, which is the one with the lowest root.
  const auto largest = std::max_element(facet_count.begin(), facet_count.end());
  std::vector<int32_t> members;
  // With 160 facets a largest group of 10 passes (160 < 160 is false), while one of 9 gives 144 <
  // 160 and the empty list, which makes the caller fall back to all points.
  if (least_group_share * *largest < static_cast<int64_t>(facets.size())) return members;
  const auto root = static_cast<int32_t>(largest - facet_count.begin());
  for (std::size_t p = 1; p <= np; ++p) {
    // A point that no facet uses is its own root with a count of 0, so it cannot match the largest
    // group.
    if (groups.root(static_cast<int32_t>(p)) == root) members.push_back(static_cast<int32_t>(p));
  }
  return members;
}

}  // namespace

bool find_far_facets(const point_columns& points, const std::vector<facet_record>& facets,
                     far_facet_split& split, bool by_largest_group) {
  const std::array<const std::vector<float>*, 3> columns{&points.x, &points.y, &points.z};
  const std::size_t np = points.x.size();
  if (np < 2 || facets.size() < 2) return false;
  const std::vector<int32_t> central = by_largest_group ? largest_group_points(facets, np) : std::vector<int32_t>{};
  const std::size_t m = central.empty() ? np : central.size();
  // For m = 25 the ranks are 2 and 22, so two values are left out at each end.
  const std::size_t first = m / central_divisor, last = m - 1 - m / central_divisor;
  std::array<float, 3> a{}, b{}, low{}, high{};
  std::vector<float> v(m);
  for (std::size_t k = 0; k < 3; ++k) {
    const std::vector<float>& c = *columns[k];
    if (central.empty()) {
      // v is filled afresh for each axis because the searches below reorder it; the point columns
      // themselves stay untouched.
      v = c;
    } else {
      for (std::size_t i = 0; i < m; ++i) v[i] = c[static_cast<std::size_t>(central[i] - 1)];
    }
    // The second search needs only what lies above the first tenth.
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(first), v.end());
    a[k] = v[first];
    std::nth_element(v.begin() + static_cast<std::ptrdiff_t>(first), v.begin() + static_cast<std::ptrdiff_t>(last),
                     v.end());
    b[k] = v[last];
    // This box takes in every point, central or not, and serves the final comparison of sizes.
    const auto [lo, hi] = std::minmax_element(c.begin(), c.end());
    low[k] = *lo;
    high[k] = *hi;
  }
  const float e = largest_extent(a, b);
  // The negated test also refuses a NaN extent. Without a positive, finite extent there is no
  // margin to measure distance by.
  if (!(e > 0.0f) || !std::isfinite(e)) return false;
  const auto is_far = [&](const facet_record& f) {
    for (int k = 0; k < corner_count(f); ++k) {
      const auto i = static_cast<std::size_t>(f[static_cast<std::size_t>(k)] - 1);
      for (std::size_t axis = 0; axis < 3; ++axis) {
        const float c = (*columns[axis])[i];
        // One margin serves all axes: if the central box runs from 0 to 8 on its longest axis and
        // 0 to 1 on another, near means -8 to 16 and -8 to 9. Written as a negation, the test
        // makes a NaN coordinate far.
        if (!(c >= a[axis] - e && c <= b[axis] + e)) return true;
      }
    }
    return false;
  };
  std::vector<uint8_t> marks(facets.size(), 0);
  int64_t count = 0;
  std::array<float, 3> near_low{undefined_value, undefined_value, undefined_value};
  std::array<float, 3> near_high{-undefined_value, -undefined_value, -undefined_value};
  for (std::size_t j = 0; j < facets.size(); ++j) {
    const facet_record& f = facets[j];
    if (is_far(f)) {
      marks[j] = 1;
      ++count;
      continue;
    }
    for (int k = 0; k < corner_count(f); ++k) {
      const auto i = static_cast<std::size_t>(f[static_cast<std::size_t>(k)] - 1);
      for (std::size_t axis = 0; axis < 3; ++axis) {
        near_low[axis] = std::min(near_low[axis], (*columns[axis])[i]);
        near_high[axis] = std::max(near_high[axis], (*columns[axis])[i]);
      }
    }
  }
  // When every facet is far, the near box still has its starting values; the count test comes
  // first, so they are not compared. With a near extent of 2 the full extent must exceed 32 for
  // the split to be made.
  if (count == 0 || count == static_cast<int64_t>(facets.size()) ||
      !(far_box_ratio * largest_extent(near_low, near_high) < largest_extent(low, high))) return false;
  split.is_far = std::move(marks);
  split.far_count = count;
  split.low = near_low;
  split.high = near_high;
  return true;
}

}  // namespace hf::geometry
