// Fit input: the corner and boundary check of the surface points, the
// ordering of each boundary chain (principal axis, then chord, then
// incremental insertion) with chord-length parameters, the boundary radius
// and the tolerance rule of the fitting drivers.
#include "geometry/fitting/fit_input.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>
#include <vector>

#include "geometry/curves_3d/bspline_polyline_numerics.h"
#include "geometry/fitting/fit_numerics.h"
#include "geometry/fitting/pick_buffer.h"
#include "geometry/services/index_sorting.h"

namespace hf::geometry {

namespace fit_input_detail {

// Corner c (1..4) joins boundaries c - 1 (4 for corner 1) and c.
constexpr std::array<std::array<int, 2>, 4> corner_boundaries{{{4, 1}, {1, 2}, {2, 3}, {3, 4}}};

// The area mixes integers and reals in 32-bit words; the bits are reinterpreted, not converted, so
// a real must be read back with this function.
float input_word_real(std::span<const int32_t> w, int64_t i) { return std::bit_cast<float>(w[static_cast<size_t>(i)]); }
void set_input_word_real(std::span<int32_t> w, int64_t i, float v) {
  w[static_cast<size_t>(i)] = std::bit_cast<int32_t>(v);
}

// On a three-sided patch boundary 4 counts one point, which is corner 4 and corner 1 at once. Its
// chain still needs both ends, so it is given two points.
int32_t chain_count_of(const fit_boundaries& b, int chain) {
  if (chain == 4 && b.side_count == 3) return 2;
  return b.counts[static_cast<size_t>(chain - 1)];
}

// The corner's coordinates: a point of the set, or a pick behind them.
std::array<float, 3> corner_point(const point_set_record& set, const pick_buffer& picks, int32_t number, float snap) {
  // Numbers above n name picks: with n = 100, number 103 is pick 3. The same numbering is set up
  // in check_fit_boundaries.
  const int32_t n = set.point_count();
  std::array<float, 3> p{};
  if (number > n) {
    const int32_t j = number - n;
    p = {pick_field(picks, j, "x"), pick_field(picks, j, "y"), pick_field(picks, j, "z")};
  } else {
    for (int a = 0; a < 3; ++a) p[static_cast<size_t>(a)] = set.coordinate(a, number);
  }
  for (float& v : p) v = snap_to_grid(v, snap);
  return p;
}

// Parameters t of the inner points of a chain (x y z points, cb of them)
// from projections s onto a direction; false when any lies outside (0, 1).
bool inner_parameters_inside(const std::vector<float>& s, std::vector<float>& key) {
  // The caller must make sure that the first and last projections differ, since their difference
  // is the divisor. Projections 2, 5, 4, 10 give keys 0, 0.375, 0.25, 1.
  const size_t cb = s.size();
  const float sa = s.front(), sb = s.back();
  key.assign(cb, 0.0f);
  key.back() = 1.0f;
  bool inside = true;
  for (size_t i = 1; i + 1 < cb; ++i) {
    key[i] = (s[i] - sa) / (sb - sa);
    // Strict bounds keep the corners, with keys 0 and 1, at the two ends after sorting. The
    // negated form also rejects a NaN.
    if (!(key[i] > 0.0f && key[i] < 1.0f)) inside = false;
  }
  return inside;
}

// One index, counted from 1, is sorted by key and then applied to x, y and z in turn, so the three
// coordinates of a point stay together.
void sort_chain_by_keys(std::vector<float>& pts, const std::vector<float>& key) {
  const auto cb = static_cast<int32_t>(key.size());
  std::vector<int32_t> index(key.size());
  std::iota(index.begin(), index.end(), 1);
  heap_sort_by_key(key, index, cb);
  std::vector<float> work(key.size());
  std::vector<float> coordinate(key.size());
  for (int a = 0; a < 3; ++a) {
    for (size_t i = 0; i < key.size(); ++i) coordinate[i] = pts[3 * i + static_cast<size_t>(a)];
    permute_by_index(coordinate, index, work, cb);
    for (size_t i = 0; i < key.size(); ++i) pts[3 * i + static_cast<size_t>(a)] = coordinate[i];
  }
}

// Orders the chain (cb >= 3 points, first and last its corners); status 0,
// 1 a decomposition failure, 10 no direction, 20 no order (b added later).
int32_t order_chain(std::vector<float>& pts) {
  const size_t cb = pts.size() / 3;
  auto at = [&](size_t i, int a) { return pts[3 * i + static_cast<size_t>(a)]; };
  // Weight of a point: the distance to its nearest neighbour in the chain.
  std::vector<double> w(cb);
  double total = 0;
  for (size_t i = 0; i < cb; ++i) {
    // The sentinel is larger than the squared distances expected here. A point with an exact twin
    // gets weight 0 and drops out of the centroid and the scatter: for x = 0, 1, 1, 4 the weights
    // are 1, 0, 0, 3 and the centroid lies at x = 3.
    float best = 1.0e38f;
    for (size_t j = 0; j < cb; ++j) {
      if (j == i) continue;
      float d2 = 0;
      for (int a = 0; a < 3; ++a) d2 += (at(i, a) - at(j, a)) * (at(i, a) - at(j, a));
      best = std::min(best, d2);
    }
    w[i] = std::sqrt(static_cast<double>(best));
    total += w[i];
  }
  if (!(total > 0)) return 10;  // every point has a twin: no direction to sort along
  std::array<float, 3> c{};
  for (int a = 0; a < 3; ++a) {
    double s = 0;
    for (size_t i = 0; i < cb; ++i) s += w[i] * at(i, a);
    c[static_cast<size_t>(a)] = static_cast<float>(s / total);
  }
  // Weighted scatter matrix about the centroid, stored by columns as the decomposition expects.
  // The weights are divided by their total, so they sum to about 1.
  std::array<float, 9> m{};
  for (size_t i = 0; i < cb; ++i) {
    const auto wi = static_cast<float>(w[i] / total);
    for (int r = 0; r < 3; ++r)
      for (int q = 0; q < 3; ++q)
        m[static_cast<size_t>(q * 3 + r)] +=
            wi * (at(i, r) - c[static_cast<size_t>(r)]) * (at(i, q) - c[static_cast<size_t>(q)]);
  }
  std::array<float, 3> sv{};
  std::array<float, 9> v{};
  // The matrix is symmetric, so the columns of v are its principal directions. The singular values
  // come back unsorted, which is why the largest is searched for below; m is overwritten.
  if (singular_value_decomposition(m, 3, 3, 3, sv, v, 3) != svd_status::converged) return 1;
  int best = 0;
  for (int j = 1; j < 3; ++j)
    if (sv[static_cast<size_t>(j)] > sv[static_cast<size_t>(best)]) best = j;
  std::array<float, 3> axis{v[static_cast<size_t>(3 * best)], v[static_cast<size_t>(3 * best + 1)],
                            v[static_cast<size_t>(3 * best + 2)]};
  std::vector<float> s(cb);
  for (size_t i = 0; i < cb; ++i) {
    float d = 0;
    for (int a = 0; a < 3; ++a) d += (at(i, a) - c[static_cast<size_t>(a)]) * axis[static_cast<size_t>(a)];
    s[i] = d;
  }
  // Equal end projections would make the key divisor zero. The sign of the axis does not matter,
  // because dividing by the difference of the ends makes the keys run from the first corner to the
  // last either way.
  if (s.front() == s.back()) return 10;
  std::vector<float> key;
  if (inner_parameters_inside(s, key)) {
    sort_chain_by_keys(pts, key);
    return 0;
  }
  // The chord from the first corner to the last.
  float len2 = 0;
  for (int a = 0; a < 3; ++a) {
    axis[static_cast<size_t>(a)] = at(cb - 1, a) - at(0, a);
    len2 += axis[static_cast<size_t>(a)] * axis[static_cast<size_t>(a)];
  }
  // Coinciding corners give a chord of length zero; inv = 0 then makes every projection 0, the
  // test on the two ends fails and the chain goes on to the insertion method.
  const float inv = len2 > 0 ? 1.0f / len2 : 0.0f;
  for (size_t i = 0; i < cb; ++i) {
    float d = 0;
    for (int a = 0; a < 3; ++a) d += (at(i, a) - at(0, a)) * axis[static_cast<size_t>(a)];
    s[i] = d * inv;
  }
  if (s.front() != s.back() && inner_parameters_inside(s, key)) {
    sort_chain_by_keys(pts, key);
    return 0;
  }
  // The last method writes to a separate buffer, so pts is replaced only when an order was found.
  std::vector<float> ordered(pts.size());
  if (!order_points_along_polyline(ordered, pts)) return 20;
  pts = std::move(ordered);
  return 0;
}

}  // namespace fit_input_detail

void check_fit_boundaries(const point_set_record& set, const pick_buffer& picks, fit_boundaries& b, int32_t& status) {
  b = fit_boundaries{};
  status = 0;
  // Corners already taken by picks are entered before the set is scanned, so a set point claiming
  // the same corner is reported as a second one.
  check_pick_corners(picks, b.counts, b.corners, status);
  if (status != 0) return;
  const int32_t n = set.point_count();
  // Pick numbers move behind the set's own numbers, while 0 keeps meaning not found. This has to
  // happen before the loop below stores set point numbers in the same array.
  for (int32_t& c : b.corners)
    if (c != 0) c += n;
  for (int32_t k = 1; k <= n; ++k) {
    if (!set.bit(point_bits::in_surface, k)) continue;
    std::array<bool, 4> on{};
    int sum = 0;
    for (int q = 0; q < 4; ++q) {
      on[static_cast<size_t>(q)] = set.bit(point_bits::on_boundary_1 + q, k);
      sum += on[static_cast<size_t>(q)] ? 1 : 0;
    }
    if (sum == 0) ++b.counts[4];
    // Three boundaries are allowed: on a three-sided patch the point on boundaries 3, 4 and 1
    // fills corners 4 and 1 together.
    if (sum > 3) {
      status = 5;
      return;
    }
    // Only neighbouring boundaries make a corner. A point on boundaries 1 and 3 alone fills none,
    // yet is counted on both.
    for (int c = 0; c < 4; ++c) {
      const auto& [p, q] = fit_input_detail::corner_boundaries[static_cast<size_t>(c)];
      if (!on[static_cast<size_t>(p - 1)] || !on[static_cast<size_t>(q - 1)]) continue;
      if (b.corners[static_cast<size_t>(c)] != 0) {
        status = c + 1;
        return;
      }
      b.corners[static_cast<size_t>(c)] = k;
    }
    for (int q = 0; q < 4; ++q) b.counts[static_cast<size_t>(q)] += on[static_cast<size_t>(q)] ? 1 : 0;
  }
  // The three tests below run in turn and a later one overwrites the status, so a missing corner
  // is reported ahead of an empty or single-point boundary.
  for (int q = 0; q < 4; ++q)
    if (b.counts[static_cast<size_t>(q)] == 0) {
      status = 11 + q;
      break;
    }
  // Boundary 4 is left out, because a single point there is the sign of a three-sided patch.
  for (int q = 0; q < 3; ++q)
    if (b.counts[static_cast<size_t>(q)] == 1) {
      status = 21 + q;
      break;
    }
  for (int c = 0; c < 4; ++c)
    if (b.corners[static_cast<size_t>(c)] == 0) {
      status = 31 + c;
      break;
    }
  b.side_count = b.counts[3] == 1 ? 3 : 4;
}

// The three joins between chains are stored once, hence the -3. Chains of 5, 4, 5, 4 points and 10
// interior points give a loop of 15 and 4 * 25 + 6 + 10 = 116 words, where fit_input::length() is
// 96: two words more for each interior point.
int64_t fit_input_words(const fit_boundaries& b) {
  int64_t loop = -3;
  for (int c = 1; c <= 4; ++c) loop += fit_input_detail::chain_count_of(b, c);
  return 4 * (loop + b.counts[4]) + 6 + b.counts[4];
}

int64_t fit_input_scratch_words(const fit_boundaries& b) {
  int32_t most = 0;
  for (int c = 1; c <= 4; ++c) most = std::max(most, fit_input_detail::chain_count_of(b, c));
  return 7 * int64_t{most};
}

// Each earlier chain adds its count less the corner it shares with the next: for counts 5, 4, 5, 4
// chain 3 starts at loop point 4 + 3 = 7.
int64_t fit_input::chain_first(int b) const {
  int64_t first = 0;
  for (int c = 1; c < b; ++c) first += chain_count(c) - 1;
  return first;
}

float fit_input::loop_coordinate(int64_t i, int axis) const {
  return fit_input_detail::input_word_real(words, loop_start() + 3 * i + axis);
}
void fit_input::set_loop_coordinate(int64_t i, int axis, float v) {
  fit_input_detail::set_input_word_real(words, loop_start() + 3 * i + axis, v);
}
float fit_input::interior_coordinate(int64_t i, int axis) const {
  return fit_input_detail::input_word_real(words, interior_start() + 3 * i + axis);
}
float fit_input::parameter(int64_t i) const { return fit_input_detail::input_word_real(words, parameter_start() + i); }
void fit_input::set_parameter(int64_t i, float t) {
  fit_input_detail::set_input_word_real(words, parameter_start() + i, t);
}

void build_fit_input(const point_set_record& set, const pick_buffer& picks, float snap_spacing, const fit_boundaries& b,
                     std::span<int32_t> area, int32_t& status) {
  status = 0;
  if (static_cast<int64_t>(area.size()) < fit_input_words(b)) {
    status = 1;  // the caller did not size the area: nothing to build in
    return;
  }
  // The six header words must be written before the view is used, since loop_count, chain_first
  // and the block starts are all computed from them.
  for (int c = 1; c <= 4; ++c) area[static_cast<size_t>(c - 1)] = fit_input_detail::chain_count_of(b, c);
  area[4] = b.counts[4];
  area[5] = b.side_count;
  fit_input in{area};
  const int32_t n = set.point_count();

  // Each chain gathered apart: its corners at both ends, its inner points
  // between them; the interior list likewise.
  std::array<std::vector<float>, 4> chains;
  std::array<std::vector<float>, 4> inner;
  std::vector<float> interior;
  std::array<std::vector<float>, 5> pick_lists;
  split_picks_by_boundary(picks, snap_spacing, pick_lists);
  for (int c = 0; c < 4; ++c) inner[static_cast<size_t>(c)] = pick_lists[static_cast<size_t>(c)];
  interior = pick_lists[4];
  for (int32_t k = 1; k <= n; ++k) {
    if (!set.bit(point_bits::in_surface, k)) continue;
    int sum = 0, only = 0;
    for (int q = 0; q < 4; ++q)
      if (set.bit(point_bits::on_boundary_1 + q, k)) {
        ++sum;
        only = q;
      }
    // Points on two or more boundaries are not inner points; the corners among them are fetched by
    // number through corner_point further down.
    if (sum > 1) continue;
    auto& to = sum == 0 ? interior : inner[static_cast<size_t>(only)];
    // Snapping while gathering lets the ordering and the chord lengths work on the same
    // coordinates that are stored.
    for (int a = 0; a < 3; ++a) to.push_back(snap_to_grid(set.coordinate(a, k), snap_spacing));
  }
  if (static_cast<int64_t>(interior.size()) != 3 * int64_t{b.counts[4]}) {
    status = 1;  // the points changed since the check
    return;
  }
  for (int c = 1; c <= 4; ++c) {
    const int32_t cb = fit_input_detail::chain_count_of(b, c);
    auto& pts = chains[static_cast<size_t>(c - 1)];
    const auto& mid = inner[static_cast<size_t>(c - 1)];
    // A point on two opposite boundaries is counted on both but belongs to
    // neither chain; a chain that does not fill its count has no order.
    if (static_cast<int64_t>(mid.size()) != 3 * (int64_t{cb} - 2)) {
      status = 20 + c;
      return;
    }
    // Chain c ends at corner c + 1; the remainder brings chain 4 back to corner 1.
    const auto first = fit_input_detail::corner_point(set, picks, b.corners[static_cast<size_t>(c - 1)], snap_spacing);
    const auto last = fit_input_detail::corner_point(set, picks, b.corners[static_cast<size_t>(c % 4)], snap_spacing);
    pts.assign(first.begin(), first.end());
    pts.insert(pts.end(), mid.begin(), mid.end());
    pts.insert(pts.end(), last.begin(), last.end());
  }
  const int64_t loop_n = in.loop_count();
  for (int64_t i = 0; i < 3 * int64_t{b.counts[4]}; ++i)
    fit_input_detail::set_input_word_real(area, in.interior_start() + i, interior[static_cast<size_t>(i)]);

  for (int c = 1; c <= 4; ++c) {
    auto& pts = chains[static_cast<size_t>(c - 1)];
    const size_t cb = pts.size() / 3;
    // Two points are both corners and already in order, which includes the collapsed fourth chain
    // of a three-sided patch.
    if (cb > 2) {
      const int32_t s = fit_input_detail::order_chain(pts);
      if (s != 0) {
        // A decomposition failure stays 1, while 10 and 20 gain the chain number: no direction for
        // chain 3 gives 13.
        status = s == 1 ? 1 : s + c;
        return;
      }
    }
    // Chord-length parameters, the last exactly 1.
    std::vector<float> t(cb, 0.0f);
    for (size_t i = 1; i < cb; ++i) {
      float d2 = 0;
      for (size_t a = 0; a < 3; ++a)
        d2 += (pts[3 * i + a] - pts[3 * i - 3 + a]) * (pts[3 * i + a] - pts[3 * i - 3 + a]);
      t[i] = t[i - 1] + std::sqrt(d2);
    }
    const float total = t.back();
    // Points at running lengths 0, 1, 3, 4 get parameters 0, 0.25, 0.75, 1. When all points
    // coincide the inner ones get 0, and the last is still set to 1.
    for (size_t i = 1; i + 1 < cb; ++i) t[i] = total > 0 ? t[i] / total : 0.0f;
    t.back() = 1.0f;
    // Neighbouring chains overlap in one loop point, so the chains must be written in ascending
    // order: the next chain replaces the parameter 1 of the shared corner with its own 0. Only the
    // closing corner keeps 1.
    const int64_t first = in.chain_first(c);
    for (size_t i = 0; i < cb; ++i) {
      for (int a = 0; a < 3; ++a)
        in.set_loop_coordinate(first + static_cast<int64_t>(i), a, pts[3 * i + static_cast<size_t>(a)]);
      in.set_parameter(first + static_cast<int64_t>(i), t[i]);
    }
  }
  (void)loop_n;
}

float boundary_radius(const fit_input& in) {
  // The closing copy is left out, or corner 1 would count twice in the centroid.
  const int64_t n = in.loop_count() - 1;
  std::array<double, 3> c{};
  for (int64_t i = 0; i < n; ++i)
    for (int a = 0; a < 3; ++a) c[static_cast<size_t>(a)] += in.loop_coordinate(i, a);
  for (double& v : c) v = n > 0 ? v / static_cast<double>(n) : 0.0;
  // The negative start survives only when the loop has no points to measure, so the result is then
  // -1; coinciding points give 0.
  float best = -1.0f;
  for (int64_t i = 0; i < n; ++i) {
    float d2 = 0;
    for (int a = 0; a < 3; ++a) {
      const float d = in.loop_coordinate(i, a) - static_cast<float>(c[static_cast<size_t>(a)]);
      d2 += d * d;
    }
    best = std::max(best, d2);
  }
  return best > 0 ? std::sqrt(best) : best;
}

// With radius 2, a tolerance of 0 becomes 0.01, 1e-6 is raised to 2e-5 and 0.003 stays.
float apply_fit_tolerance_rule(float tolerance, float radius) {
  // A tolerance that is not a finite number counts as none given.
  if (!(tolerance > 0) || !std::isfinite(tolerance)) return 0.005f * radius;
  if (tolerance <= 1.0e-5f * radius) return 1.0e-5f * radius;
  return tolerance;
}

}  // namespace hf::geometry
