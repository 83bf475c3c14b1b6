// Trimming-polyline crossing repair: the member-junction search and cut,
// then the clean-up passes over coincident points and spikes.
#include "geometry/trimmed/crossing_repair.h"

#include <algorithm>
#include <cmath>

#include "geometry/services/plane_geometry.h"

namespace hf::geometry::trimmed {
namespace {

// Directions within this of each other (cosine) make a spike.
constexpr double spike_cosine = double{0.9999996F};

// A 1-based view of the caller's arrays; n is a reference, so each removal lowers the caller's
// count as well.
struct polyline {
  std::span<float> u, v;
  int32_t& n;
  std::span<int32_t> starts;
  int32_t m;
  float& pu(int32_t k) { return u[static_cast<std::size_t>(k - 1)]; }
  float& pv(int32_t k) { return v[static_cast<std::size_t>(k - 1)]; }
  int32_t& start(int32_t i) { return starts[static_cast<std::size_t>(i - 1)]; }
  void remove(int32_t k) {
    remove_list_entry(u, n, k);
    remove_list_entry(v, n, k);
    shift_member_starts(starts, m, k);
    --n;
  }
  void set(int32_t k, double x, double y) {
    pu(k) = static_cast<float>(x);
    pv(k) = static_cast<float>(y);
  }
};

// One junction: the end window of member i against the start window of
// member j; true when a crossing was cut back.
bool repair_junction(polyline& p, int32_t i, int32_t j) {
  // Segment a joins points a and a + 1, and the windows leave out the two segments that meet at
  // the junction. With starts 1, 11, 21, member 1 offers segments 5 to 9 and member 2 segments 12
  // to 15.
  const int32_t aend = p.start(i + 1) - 2;
  const int32_t astart = aend - std::min((aend - p.start(i)) / 2, 5);
  const int32_t bstart = p.start(j) + 1;
  const int32_t bend = bstart + std::min((p.start(j + 1) - bstart) / 2, 5) - 1;
  for (int32_t a = astart; a <= aend; ++a) {
    for (int32_t b = bstart; b <= bend; ++b) {
      // Neighbouring segments share a point and would always report a meeting there.
      if (std::abs(a - b) < 2) continue;
      if (a < 1 || b < 1 || a + 1 > p.n || b + 1 > p.n) continue;
      const segment_crossing_result r = intersect_line_segments(p.pu(a), p.pv(a), p.pu(a + 1), p.pv(a + 1), p.pu(b),
                                                                p.pv(b), p.pu(b + 1), p.pv(b + 1));
      if (r.status == segment_crossing::parallel || r.status == segment_crossing::outside) continue;
      double x = r.xi, y = r.yi;
      if (r.status != segment_crossing::inside) {
        // An overlap: the point of segment a at the parameter reported.
        x = p.pu(a) + r.s * (static_cast<double>(p.pu(a + 1)) - p.pu(a));
        y = p.pv(a) + r.s * (static_cast<double>(p.pv(a + 1)) - p.pv(a));
      }
      if (i < j) {
        // Removing at a + 2 repeatedly drops points a + 2 to b. With a = 8 and b = 13, points 10
        // to 13 go, point 9 becomes the crossing and old point 14 follows it.
        for (int32_t c = 0; c < b - a - 1; ++c) p.remove(a + 2);
        p.set(a + 1, x, y);
      } else {
        // The last member meets the first across the closing point, so the tail behind a + 1 and
        // the head before b are dropped separately. Both ends then take the crossing, which keeps
        // the loop closed.
        for (int32_t c = 0; c < aend - a + 1; ++c) p.remove(a + 2);
        p.set(a + 1, x, y);
        for (int32_t c = 0; c < b - 1; ++c) p.remove(1);
        p.set(1, x, y);
      }
      return true;
    }
  }
  return false;
}

double squared(double x, double y) { return x * x + y * y; }

// One clean-up pass: true when it removed a point.
bool clean_up_pass(polyline& p) {
  for (int32_t k = 1; k <= p.n - 1; ++k) {
    // Point n repeats point 1, so the real predecessor of point 1 is n - 1.
    const int32_t before = k == 1 ? p.n - 1 : k - 1, after = k + 1;
    const double x = p.pu(k), y = p.pv(k);
    const double dxp = static_cast<double>(p.pu(before)) - x, dyp = static_cast<double>(p.pv(before)) - y;
    const double dxq = static_cast<double>(p.pu(after)) - x, dyq = static_cast<double>(p.pv(after)) - y;
    if (!(squared(dxp, dyp) > 0.0)) {
      p.remove(k == 1 ? p.n - 1 : k);
      return true;
    }
    if (!(squared(dxq, dyq) > 0.0)) {
      // When the next point is the closing copy, point k itself goes instead, so the loop stays
      // closed.
      p.remove(after == p.n ? after - 1 : after);
      return true;
    }
    const double lp = std::sqrt(squared(dxp, dyp)), lq = std::sqrt(squared(dxq, dyq));
    // Both directions point away from k, so a cosine near 1 means the line doubles back, while a
    // straight run gives -1.
    if ((dxp / lp) * (dxq / lq) + (dyp / lp) * (dyq / lq) > spike_cosine) {
      p.remove(k);
      // Removing point 1 leaves its closing copy stale. From n = 10 the count falls to 8, and old
      // points 2 and 9 both move to their midpoint to close the loop again.
      if (p.n > 2 && k == 1) {
        --p.n;
        if (p.start(p.m) > p.n) p.start(p.m) = p.n;
        const double mx = 0.5 * (static_cast<double>(p.pu(1)) + p.pu(p.n));
        const double my = 0.5 * (static_cast<double>(p.pv(1)) + p.pv(p.n));
        p.set(1, mx, my);
        p.set(p.n, mx, my);
      }
      return true;
    }
  }
  return false;
}

}  // namespace

void remove_list_entry(std::span<float> a, int32_t n, int32_t k) {
  const int32_t last = std::min<int32_t>(n, static_cast<int32_t>(a.size()));
  for (int32_t i = std::max(k, 1); i < last; ++i) a[static_cast<std::size_t>(i - 1)] = a[static_cast<std::size_t>(i)];
}

void shift_member_starts(std::span<int32_t> starts, int32_t m, int32_t k) {
  const int32_t count = std::min<int32_t>(m, static_cast<int32_t>(starts.size()));
  for (int32_t i = 2; i <= count; ++i) {
    int32_t& s = starts[static_cast<std::size_t>(i - 1)];
    // With starts 1, 2, 6 and k = 2, the second start stays at 2, since it may not fall to 1, and
    // the third becomes 5.
    if (s >= k && starts[static_cast<std::size_t>(i - 2)] + 1 < s) --s;
  }
}

int32_t find_trim_curve_crossings(std::span<float> u, std::span<float> v, int32_t& n, std::span<int32_t> starts,
                                  int32_t m) {
  if (n < 1 || static_cast<std::size_t>(n) > u.size() || static_cast<std::size_t>(n) > v.size() || m < 0 ||
      static_cast<std::size_t>(m) > starts.size()) {
    return 0;
  }
  polyline p{u, v, n, starts, m};
  p.pu(n) = p.pu(1);
  p.pv(n) = p.pv(1);
  int32_t flag = 0;
  // Member starts outside 1..n (damaged input) leave the junctions alone.
  const bool starts_fit = std::all_of(starts.begin(), starts.begin() + m, [&](int32_t s) { return s >= 1 && s <= n; });
  for (int32_t i = 1; starts_fit && i <= m - 1; ++i) {
    const int32_t j = i + 1 == m ? 1 : i + 1;
    if (j + 1 > m) continue;
    if (repair_junction(p, i, j)) flag = 1;
  }
  // Each successful pass removes at least one point, so this ends; the scan restarts because a
  // removal gives its neighbours new directions.
  while (p.n >= 3 && clean_up_pass(p)) {
  }
  return flag;
}

}  // namespace hf::geometry::trimmed
