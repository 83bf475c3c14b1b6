// Element locators: the k-th live element of a kind is found by reading its
// scratch record list from the start, passing over records that are not
// live without counting them.
#include "merge/queries/element_locators.h"

#include <algorithm>
#include <utility>
#include <span>

#include "part/options/part_options.h"
#include "run/scratch/scratch_record_files.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

// The coordinates of the listed nodes into points, node-major; false (points
// unchanged) when a node lies outside the node table.
bool copy_node_points(const node_table_view& nodes, std::span<const int32_t> listed, element_node_points& points) {
  if (listed.size() > static_cast<std::size_t>(max_located_element_nodes)) return false;
  for (const int32_t n : listed) {
    if (!nodes.has_node(n)) return false;
  }
  for (std::size_t i = 0; i < listed.size(); ++i) {
    points[3 * i] = nodes.x(listed[i]);
    points[3 * i + 1] = nodes.y(listed[i]);
    points[3 * i + 2] = nodes.z(listed[i]);
  }
  return true;
}

int found(const node_table_view& nodes, std::span<const int32_t> listed, element_node_points& points) {
  return copy_node_points(nodes, listed, points) ? element_found : element_not_found;
}

bool in_bound(int32_t k, int32_t live_count) { return k >= 1 && k <= live_count; }

}  // namespace

int beam_node_coordinates(run::run_context& rc, const beam_record_reader& beams, const node_table_view& nodes,
                          int32_t k, element_node_points& points) {
  if (!in_bound(k, rc.counts.beam_count) || !beams.rewind || !beams.read_next) return element_not_found;
  const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
  const std::span<const int32_t> table = std::as_const(rc.ws).array(run::ws_slot::part_ranges);
  beams.rewind();
  int32_t live = 0;
  for (int32_t p = 1; p <= parts; ++p) {
    const std::size_t at = static_cast<std::size_t>(run::part_range_words) * static_cast<std::size_t>(p - 1);
    if (at + 4 > table.size()) break;
    const int64_t range = int64_t{table[at + 3]} - table[at + 2] + 1;
    for (int64_t taken = 0; taken < range;) {
      std::array<int32_t, 4> r{};
      if (!beams.read_next(r)) return element_not_found;
      if (r[3] <= 0) continue;
      ++taken;
      if (r[0] > 0 && ++live == k) return found(nodes, std::span<const int32_t>(r).first(2), points);
    }
  }
  return element_not_found;
}

int shell_node_coordinates(run::run_context& rc, const node_table_view& nodes, int32_t k,
                           element_node_points& points) {
  if (!in_bound(k, rc.counts.shell_count)) return element_not_found;
  run::rewind_unit8_records(rc);
  int32_t live = 0;
  while (rc.scratch.shells.read_cursor < rc.scratch.shells.record_count) {
    run::shell_record r{};
    if (run::read_next_unit8_record(rc, r) != 0) return element_not_found;
    if (r[4] <= 0) continue;
    if (++live == k) return found(nodes, std::span<const int32_t>(r).first(4), points);
  }
  return element_not_found;
}

int brick_node_coordinates(run::run_context& rc, const node_table_view& nodes, int32_t k,
                           element_node_points& points) {
  if (!in_bound(k, rc.counts.brick_count)) return element_not_found;
  run::rewind_unit9_records(rc);
  int32_t live = 0;
  while (rc.scratch.elements.read_cursor < rc.scratch.elements.record_count) {
    run::element_record r{};
    if (run::read_next_unit9_record_raw(rc, r) != 0) return element_not_found;
    const std::span<const int32_t> corners = std::span<const int32_t>(r).first(8);
    if (r[8] <= 0 || std::ranges::any_of(corners, [](int32_t n) { return n <= 0; })) continue;
    if (++live == k) return found(nodes, corners, points);
  }
  return element_not_found;
}

int quadratic_brick_node_coordinates(run::run_context& rc, const node_table_view& nodes, int32_t k,
                                     element_node_points& points) {
  if (!in_bound(k, rc.counts.quadratic_brick_count)) return element_not_found;
  run::rewind_unit16_records(rc);
  int32_t live = 0;
  while (rc.scratch.quadratic_elements.read_cursor < rc.scratch.quadratic_elements.record_count) {
    run::quadratic_element_record r{};
    if (run::read_next_unit16_record(rc, r) != 0) return element_not_found;
    if (r[20] <= 0) continue;
    if (++live == k) return found(nodes, std::span<const int32_t>(r).first(20), points);
  }
  return element_not_found;
}

int quadratic_shell_node_coordinates(run::run_context& rc, const node_table_view& nodes, int32_t k,
                                     element_node_points& points) {
  if (!in_bound(k, rc.counts.quadratic_shell_count)) return element_not_found;
  run::rewind_unit14_records(rc);
  int32_t live = 0;
  while (rc.scratch.quadratic_shells.read_cursor < rc.scratch.quadratic_shells.record_count) {
    run::quadratic_shell_fields r{};
    if (run::read_next_unit14_record(rc, r) != 0) return element_not_found;
    if (r.material <= 0) continue;
    if (++live == k) return found(nodes, r.nodes, points);
  }
  return element_not_found;
}

}  // namespace hf::merge
