// Nearest-neighbour ordering of edge chains through a sorted list of the
// unplaced points: linear in the chain for the usual edge, where few points
// lie within the nearest one's distance along the chain's main axis.
#include "part/projection/nearest_chain_order.h"
#include "run/utilities/vector_arithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace hf::part {
namespace {

using run::dot;
using run::sub;

using geometry::point3;

constexpr float no_distance = 3.16e18f;

// Every candidate from m tried in turn: for chains with a coordinate that
// is not finite, which sorts no list.
void order_directly(std::span<const point3> points, int32_t first, int32_t last, int32_t o,
                    const std::function<bool(int32_t, int32_t)>& place) {
  for (int32_t m = first; m < last; m += o) {
    float best = no_distance;
    int32_t at = m;
    for (int32_t q = m; q <= last; q += o) {
      const point3 d = sub(points[static_cast<std::size_t>(q)], points[static_cast<std::size_t>(m - o)]);
      if (dot(d, d) < best) best = dot(d, d), at = q;
    }
    (void)place(m, at);
  }
}

}  // namespace

void order_nearest_first(std::span<const point3> points, int32_t first, int32_t last, int32_t o,
                         const std::function<bool(int32_t, int32_t)>& place) {
  if (last <= first || o < 1) return;
  const int32_t count = (last - first) / o + 1;
  const auto at_slot = [&](int32_t s) -> const point3& { return points[static_cast<std::size_t>(first + s * o)]; };
  // The axis of the largest extent orders the list.
  std::array<float, 3> low{}, high{};
  low = high = at_slot(0);
  for (int32_t s = 0; s < count; ++s) {
    const point3& p = at_slot(s);
    for (std::size_t a = 0; a < 3; ++a) {
      if (!std::isfinite(p[a])) return order_directly(points, first, last, o, place);
      low[a] = std::min(low[a], p[a]);
      high[a] = std::max(high[a], p[a]);
    }
  }
  if (!std::isfinite(points[static_cast<std::size_t>(first - o)][0] + points[static_cast<std::size_t>(first - o)][1] +
                     points[static_cast<std::size_t>(first - o)][2])) {
    return order_directly(points, first, last, o, place);
  }
  std::size_t axis = 0;
  for (std::size_t a = 1; a < 3; ++a) {
    if (high[a] - low[a] > high[axis] - low[axis]) axis = a;
  }
  // Points are named by their first slot; they move between slots as the
  // caller swaps them, and their place in the sorted list stays.
  const auto n = static_cast<std::size_t>(count);
  std::vector<int32_t> order(n), rank(n), slot_of(n), at(n), before(n), after(n);
  std::iota(order.begin(), order.end(), 0);
  std::iota(slot_of.begin(), slot_of.end(), 0);
  std::iota(at.begin(), at.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return at_slot(a)[axis] < at_slot(b)[axis]; });
  for (int32_t r = 0; r < count; ++r) {
    rank[static_cast<std::size_t>(order[static_cast<std::size_t>(r)])] = r;
    before[static_cast<std::size_t>(r)] = r - 1;
    after[static_cast<std::size_t>(r)] = r + 1;
  }
  // The unplaced neighbours in the list of the point last placed.
  const float start = points[static_cast<std::size_t>(first - o)][axis];
  int32_t right = static_cast<int32_t>(
      std::partition_point(order.begin(), order.end(), [&](int32_t a) { return at_slot(a)[axis] < start; }) -
      order.begin());
  int32_t left = right - 1;
  for (int32_t m = first; m < last; m += o) {
    const point3 from = points[static_cast<std::size_t>(m - o)];
    float best = no_distance;
    int32_t chosen = -1;
    const auto offer = [&](int32_t r) {
      const int32_t q = first + slot_of[static_cast<std::size_t>(order[static_cast<std::size_t>(r)])] * o;
      const point3 d = sub(points[static_cast<std::size_t>(q)], from);
      if (d[axis] * d[axis] > best) return false;
      const float d2 = dot(d, d);
      if (d2 < best || (d2 == best && chosen >= 0 && q < chosen)) best = d2, chosen = q;
      return true;
    };
    for (int32_t r = left; r >= 0 && offer(r); r = before[static_cast<std::size_t>(r)]) {
    }
    for (int32_t r = right; r < count && offer(r); r = after[static_cast<std::size_t>(r)]) {
    }
    const int32_t to = chosen < 0 ? m : chosen;
    const auto here = static_cast<std::size_t>((m - first) / o), there = static_cast<std::size_t>((to - first) / o);
    if (place(m, to) && here != there) {
      std::swap(at[here], at[there]);
      slot_of[static_cast<std::size_t>(at[here])] = static_cast<int32_t>(here);
      slot_of[static_cast<std::size_t>(at[there])] = static_cast<int32_t>(there);
    }
    // The point now at m is placed: out of the list.
    const int32_t r = rank[static_cast<std::size_t>(at[here])];
    left = before[static_cast<std::size_t>(r)];
    right = after[static_cast<std::size_t>(r)];
    if (left >= 0) after[static_cast<std::size_t>(left)] = right;
    if (right < count) before[static_cast<std::size_t>(right)] = left;
  }
}

}  // namespace hf::part
