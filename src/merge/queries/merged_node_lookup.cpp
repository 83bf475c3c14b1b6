// Lookups of merged nodes: the first node of a merged number, its position,
// and the merged node nearest a point. Each is one pass over the nodes.
#include "merge/queries/merged_node_lookup.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "run/input/number_readers.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::merge {
namespace {

// Start value of both searches, compared with a plain distance in one and a squared distance in
// the other; a node beyond it is never chosen.
constexpr float no_distance_yet = 3.16e18f;

// The layout 1P E13.5: "  1.50000E+00".
// The squared distance in 32-bit reals, as the node coordinates are kept.
float squared_distance(const node_table_view& nodes, int32_t n, float px, float py, float pz) {
  const float dx = nodes.x(n) - px;
  const float dy = nodes.y(n) - py;
  const float dz = nodes.z(n) - pz;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

// Compares each number with the count of distinct numbers met, not with k. For the numbers 1, 2,
// 1, 3 and k = 3, node 3 is passed over because 1 is already seen, and node 4 is returned.
int32_t first_node_with_merged_number(std::span<const int32_t> merged_numbers, int32_t k) {
  if (k < 1) return 0;
  int32_t seen = 0;
  const int32_t n = static_cast<int32_t>(merged_numbers.size());
  for (int32_t i = 1; i <= n; ++i) {
    if (merged_numbers[static_cast<std::size_t>(i - 1)] <= seen) continue;
    if (++seen == k) return i;
  }
  return 0;
}

int32_t find_node_by_merged_number(run::run_context& rc, int32_t k) {
  const node_table_view nodes = global_node_table(rc);
  // Block 3 holds the merged numbers; an empty table is answered before it is touched.
  if (nodes.node_count == 0) return 0;
  return first_node_with_merged_number(nodes.block(3), k);
}

int merged_node_coordinates(const node_table_view& nodes, int32_t k, std::array<float, 3>& point) {
  if (nodes.node_count == 0) return 1;
  const int32_t n = first_node_with_merged_number(nodes.block(3), k);
  if (n == 0) return 1;
  point = {nodes.x(n), nodes.y(n), nodes.z(n)};
  return 0;
}

int32_t nearest_first_node(const node_table_view& nodes, float px, float py, float pz) {
  int32_t seen = 0;
  int32_t best = 0;
  float best_distance = no_distance_yet;
  for (int32_t n = 1; n <= nodes.node_count; ++n) {
    // Skips repeats of a number already met as well as nodes with number 0, so each merged node is
    // measured once, at its first node.
    if (nodes.merged_number(n) <= seen) continue;
    ++seen;
    const float d = std::sqrt(squared_distance(nodes, n, px, py, pz));
    // The strict comparison keeps the earlier node on a tie. Two squared distances that differ
    // slightly can round to the same root and then tie as well.
    if (d < best_distance) {
      best_distance = d;
      best = n;
    }
  }
  return best;
}

int32_t report_nearest_merged_node(run::run_context& rc, bool shown) {
  run::command_io& io = rc.io;
  std::array<float, 3> p{};
  // read_number delivers a real and an integer; only the real is used here.
  int32_t ignored = 0;
  if (run::read_number(io, " x-coordinate:", p[0], ignored) != 0) return 0;
  if (run::read_number(io, " y-coordinate:", p[1], ignored) != 0) return 0;
  if (run::read_number(io, " z-coordinate:", p[2], ignored) != 0) return 0;

  const node_table_view nodes = global_node_table(rc);
  int32_t seen = 0;
  int32_t best_node = 0;
  int32_t best_number = 0;
  float best_distance = no_distance_yet;
  for (int32_t n = 1; n <= nodes.node_count; ++n) {
    if (nodes.merged_number(n) <= seen) continue;
    ++seen;
    const float d2 = squared_distance(nodes, n, p[0], p[1], p[2]);
    // Not strict, unlike nearest_first_node: if numbers 1 and 2 both lie at squared distance 4,
    // this search gives 2.
    if (d2 <= best_distance) {
      best_distance = d2;
      best_node = n;
      // The count equals the merged number because numbers first appear in increasing order. With
      // the numbers 1, 1, 2, node 3 is best_node and 2 is best_number.
      best_number = seen;
    }
  }
  // Also covers an empty node table, where the loop never ran.
  if (best_node == 0) return 0;
  if (shown) {
    run::write_message(io, "  nearest node is " + run::format_integer(best_number, 10));
    run::write_message(io, "  with coordinates (" + run::format_e13_5(nodes.x(best_node)) + "," +
                               run::format_e13_5(nodes.y(best_node)) + "," + run::format_e13_5(nodes.z(best_node)) + ")");
  }
  return best_number;
}

}  // namespace hf::merge
