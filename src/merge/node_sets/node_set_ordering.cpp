// Node set ordering: each operation takes the set's nodes in chain order,
// rearranges them and stores the new order back through the store, whose
// free list gives the cells of the cleared chain back to the refill.
#include "merge/node_sets/node_set_ordering.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/projection/polyline_projection.h"
#include "merge/merge_state.h"
#include "merge/node_sets/node_set_store.h"
#include "run/utilities/polyline_geometry.h"

namespace hf::merge {
namespace {

using node_list = std::vector<int32_t>;

// The set holds `nodes` in order. The cells the set had return to the free
// list first, so a refill of no more nodes takes no new cell.
bool store_nodes(run::work_space& ws, int32_t set, const node_list& nodes) {
  // Clearing comes first so that the cells are free again before the refill. The caller must
  // already hold the nodes in its own list, because the chain is emptied here.
  clear_node_set(ws, set);
  rewind_node_set(ws, set);
  for (int32_t n : nodes) {
    if (!append_node_to_set(ws, set, n)) return false;
  }
  return true;
}

// A node outside the table gives undefined_coordinate, which is not below the starting best of the
// search in order_node_set_between, so such a node is never picked as nearest.
float distance_between(const node_coordinates& xyz, int32_t a, int32_t b) {
  if (!xyz.has(a) || !xyz.has(b)) return undefined_coordinate;
  float sum = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float d = xyz.coordinate(axis, a) - xyz.coordinate(axis, b);
    sum += d * d;
  }
  return std::sqrt(sum);
}

std::ptrdiff_t offset(int64_t i) { return static_cast<std::ptrdiff_t>(i); }

}  // namespace

// Nodes count from 1 and the block from 0. Callers test has(n) first, because an n of 0 would wrap
// around in the cast.
float node_coordinates::coordinate(int axis, int32_t n) const {
  const std::span<const int32_t> block = axis == 0 ? x : axis == 1 ? y : z;
  return std::bit_cast<float>(block[static_cast<std::size_t>(n - 1)]);
}

// Grows two chains towards each other from the fixed nodes at first and last, each time taking the
// interior node nearest to either chain's end. This is a greedy choice, not a search for the
// shortest path.
void order_node_set_between(run::work_space& ws, int32_t set, int32_t first, int32_t last,
                            const node_coordinates& xyz) {
  const node_list nodes = node_set_nodes(ws, set);
  // At least one node must lie between the two ends, otherwise the set stays as it is. The sum is
  // formed in 64 bits because first + 2 could overflow near the largest int32_t.
  if (first < 1 || last < int64_t{first} + 2 || static_cast<std::size_t>(last) > nodes.size()) return;
  // With first 2 and last 6, front holds positions 1 and 2, interior 3 to 5, and back 6 to the
  // end. Nodes outside the run therefore stay in place.
  node_list front(nodes.begin(), nodes.begin() + first);
  node_list interior(nodes.begin() + first, nodes.begin() + (last - 1));
  node_list back(nodes.begin() + (last - 1), nodes.end());
  int32_t end_a = nodes[static_cast<std::size_t>(first - 1)];
  int32_t end_b = nodes[static_cast<std::size_t>(last - 1)];
  while (!interior.empty()) {
    float best = undefined_coordinate;
    std::size_t pick = interior.size();
    bool near_a = true;
    for (std::size_t c = 0; c < interior.size(); ++c) {
      const float to_a = distance_between(xyz, interior[c], end_a);
      // The strict comparison settles ties: the earlier candidate wins, and for one candidate the
      // first end wins over the second.
      if (to_a < best) best = to_a, pick = c, near_a = true;
      const float to_b = distance_between(xyz, interior[c], end_b);
      if (to_b < best) best = to_b, pick = c, near_a = false;
    }
    // No node is within reach (undefined coordinates): the next one in
    // order continues the first end's chain.
    if (pick == interior.size()) pick = 0, near_a = true;
    const int32_t node = interior[pick];
    interior.erase(interior.begin() + offset(static_cast<int64_t>(pick)));
    if (near_a) {
      front.push_back(node);
      end_a = node;
    } else {
      // The second chain grows backwards, so its newest node goes to the front of back and becomes
      // the end that the next distances are measured to.
      back.insert(back.begin(), node);
      end_b = node;
    }
  }
  front.insert(front.end(), back.begin(), back.end());
  (void)store_nodes(ws, set, front);
}

ordering_status move_node_set_block(run::work_space& ws, int32_t set, int32_t first, int32_t last,
                                    int32_t position, int32_t after) {
  // The bounds may come in either order; a first above last also asks for the block to be
  // reversed. A target inside the run is refused, as it would vanish with the run.
  const int32_t lo = std::min(first, last), hi = std::max(first, last);
  if (lo < 1 || (position >= lo && position <= hi)) return ordering_status::refused;
  node_list nodes = node_set_nodes(ws, set);
  const auto length = static_cast<int64_t>(nodes.size());
  if (length < hi || position < 0 || length < position) return ordering_status::refused;
  // Position 0 stands for the last node, which here belongs to the run itself and cannot serve as
  // the anchor.
  if (position == 0 && hi == length) return ordering_status::refused;
  int64_t anchor = (position == 0 ? length : position) - 1;  // 0-based, outside the run
  node_list block(nodes.begin() + (lo - 1), nodes.begin() + hi);
  nodes.erase(nodes.begin() + (lo - 1), nodes.begin() + hi);
  if (first > last) std::reverse(block.begin(), block.end());
  // Erasing the block shifts an anchor behind it. Moving positions 2 to 3 of A B C D E F after
  // position 5 starts with anchor 4 (E); the erase leaves A D E F, the anchor becomes 2, and the
  // insertion at 3 gives A D E B C F.
  if (anchor > hi - 1) anchor -= static_cast<int64_t>(block.size());
  const int64_t at = after == 1 ? anchor + 1 : anchor;
  nodes.insert(nodes.begin() + offset(at), block.begin(), block.end());
  (void)store_nodes(ws, set, nodes);
  return ordering_status::done;
}

ordering_status remove_node_set_block(run::work_space& ws, int32_t set, int32_t first, int32_t last) {
  node_list nodes = node_set_nodes(ws, set);
  if (first < 1 || first > last || static_cast<int64_t>(nodes.size()) < last) return ordering_status::refused;
  // The inclusive positions counted from 1 become a half-open range from 0: 2 to 4 erases offsets
  // 1, 2 and 3.
  nodes.erase(nodes.begin() + (first - 1), nodes.begin() + last);
  (void)store_nodes(ws, set, nodes);
  return ordering_status::done;
}

ordering_status insert_nodes_in_set(run::work_space& ws, int32_t set, int32_t position, int32_t after,
                                    std::span<const int32_t> list, bool& exhausted) {
  exhausted = false;
  node_list nodes = node_set_nodes(ws, set);
  const auto length = static_cast<int64_t>(nodes.size());
  if (position < 0 || position > length) return ordering_status::refused;
  node_list run;
  for (int32_t n : list) {
    // Drops the zeros that stand for merged numbers without a node. If nothing is left, the call
    // succeeds without touching the set.
    if (n > 0) run.push_back(n);
  }
  if (run.empty()) return ordering_status::done;
  int64_t at = 0;
  // An empty set has no anchor node, so the insertion starts at 0 whichever side was asked for.
  // With four nodes, position 0 gives anchor 3: after inserts at 4, the end, and before at 3,
  // ahead of the last node.
  if (length > 0) {
    const int64_t anchor = (position == 0 ? length : position) - 1;
    at = after == 1 ? anchor + 1 : anchor;
  }
  nodes.insert(nodes.begin() + offset(at), run.begin(), run.end());
  exhausted = !store_nodes(ws, set, nodes);
  return ordering_status::done;
}

ordering_status order_node_set_along_curve(run::work_space& ws, int32_t set, int32_t first, int32_t last,
                                           const node_coordinates& xyz, std::span<const float> curve_points) {
  int32_t lo = std::min(first, last), hi = std::max(first, last);
  bool open = false;
  // A zero for either bound leaves the run open to the end of the set, with the other bound as its
  // start.
  if (last == 0) {
    lo = first, open = true;
  } else if (first == 0) {
    lo = last, open = true;
  }
  node_list nodes = node_set_nodes(ws, set);
  const auto length = static_cast<int64_t>(nodes.size());
  if (lo < 0 || length < lo) return ordering_status::refused;
  const int64_t run_end = open ? length : std::min<int64_t>(int64_t{hi} + 1, length);
  const std::size_t points = curve_points.size() / 3;
  const std::vector<float> arclength = run::running_lengths_3d(curve_points);
  std::vector<std::pair<float, int32_t>> keyed;
  for (int64_t i = lo; i < run_end; ++i) {
    const int32_t n = nodes[static_cast<std::size_t>(i)];
    // A node outside the table, or a curve without points, keeps the key 0 and so sorts with the
    // nodes at the start of the curve.
    float s = 0.0f;
    if (xyz.has(n) && points > 0) {
      geometry::point3 p{xyz.coordinate(0, n), xyz.coordinate(1, n), xyz.coordinate(2, n)};
      const geometry::polyline_foot foot = geometry::nearest_point_on_polyline(p, curve_points);
      // The segment counts from 1 and k from 0. The clamp relies on points being above 0, tested
      // above, since its upper limit must not fall below 1.
      const auto k = static_cast<std::size_t>(std::clamp<int32_t>(foot.segment, 1, static_cast<int32_t>(points)) - 1);
      // At the last point there is no next length, so the fraction adds nothing. Elsewhere it
      // interpolates: with lengths 0, 2, 5, segment 2 and fraction 0.5, s is 2 + 0.5 * 3 = 3.5.
      const float next = k + 1 < points ? arclength[k + 1] : arclength[k];
      s = arclength[k] + foot.fraction * (next - arclength[k]);
    }
    keyed.emplace_back(s, n);
  }
  // The order of the bounds selects the direction: first above last sorts by falling arc length,
  // and so does a first of 0 with a positive last.
  const bool increasing = first == lo;
  // The sort is stable, so nodes with equal keys keep their order in the set in both directions.
  std::stable_sort(keyed.begin(), keyed.end(), [increasing](const auto& a, const auto& b) {
    return increasing ? a.first < b.first : a.first > b.first;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) nodes[static_cast<std::size_t>(lo) + i] = keyed[i].second;
  (void)store_nodes(ws, set, nodes);
  return ordering_status::done;
}

}  // namespace hf::merge
