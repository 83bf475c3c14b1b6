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

// Reads records from the start until the k-th live one, which is left in
// record. read(record) delivers the next record: false at the end or after a
// failed read (reported by its file).
template <typename Record, typename Read, typename Live>
bool read_kth_live_record(int32_t k, Record& record, Read read, Live live) {
  for (int32_t count = 0; read(record);) {
    if (live(record) && ++count == k) return true;
  }
  return false;
}

// The nodes of the k-th live record of a scratch record file, of live_count
// live records; nodes_of(record) lists a record's nodes.
template <typename File, typename Live, typename Nodes>
int live_record_nodes(File& file, int32_t live_count, int32_t k, Live live, Nodes nodes_of,
                      const node_table_view& nodes, element_node_points& points) {
  if (!in_bound(k, live_count)) return element_not_found;
  typename File::record_type record{};
  file.rewind();
  const auto read = [&](auto& r) { return !file.at_end() && file.read_next(r) == 0; };
  if (!read_kth_live_record(k, record, read, live)) return element_not_found;
  return found(nodes, nodes_of(record), points);
}

}  // namespace

int beam_node_coordinates(run::run_context& rc, const beam_record_reader& beams, const node_table_view& nodes,
                          int32_t k, element_node_points& points) {
  if (!in_bound(k, rc.counts.beam_count) || !beams.rewind || !beams.read_next) return element_not_found;
  // The beams of the parts: each part's range counts its records with word 4
  // above 0; records after the last part's range are not read.
  const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
  const std::span<const int32_t> table = std::as_const(rc.ws).array(run::ws_slot::part_ranges);
  int64_t left = 0;
  for (int32_t p = 1; p <= parts; ++p) {
    const std::size_t at = static_cast<std::size_t>(run::part_range_words) * static_cast<std::size_t>(p - 1);
    if (at + 4 > table.size()) break;
    left += std::max<int64_t>(int64_t{table[at + 3]} - table[at + 2] + 1, 0);
  }
  beams.rewind();
  const auto read = [&](std::array<int32_t, 4>& r) {
    while (left > 0) {
      if (!beams.read_next(r)) return false;
      if (r[3] <= 0) continue;
      --left;
      return true;
    }
    return false;
  };
  std::array<int32_t, 4> r{};
  if (!read_kth_live_record(k, r, read, [](const auto& b) { return b[0] > 0; })) return element_not_found;
  return found(nodes, std::span<const int32_t>(r).first(2), points);
}

int shell_node_coordinates(run::run_context& rc, const node_table_view& nodes, int32_t k,
                           element_node_points& points) {
  return live_record_nodes(
      rc.scratch.shells, rc.counts.shell_count, k, [](const run::shell_record& s) { return s[4] > 0; },
      [](const run::shell_record& s) { return std::span<const int32_t>(s).first(4); }, nodes, points);
}

int brick_node_coordinates(run::run_context& rc, const node_table_view& nodes, int32_t k,
                           element_node_points& points) {
  const auto corners = [](const run::element_record& e) { return std::span<const int32_t>(e).first(8); };
  const auto live = [&](const run::element_record& e) {
    return e[8] > 0 && std::ranges::none_of(corners(e), [](int32_t n) { return n <= 0; });
  };
  return live_record_nodes(rc.scratch.bricks, rc.counts.brick_count, k, live, corners, nodes, points);
}

int quadratic_brick_node_coordinates(run::run_context& rc, const node_table_view& nodes, int32_t k,
                                     element_node_points& points) {
  return live_record_nodes(
      rc.scratch.quadratic_bricks, rc.counts.quadratic_brick_count, k,
      [](const run::quadratic_element_record& e) { return e[20] > 0; },
      [](const run::quadratic_element_record& e) { return std::span<const int32_t>(e).first(20); }, nodes, points);
}

int quadratic_shell_node_coordinates(run::run_context& rc, const node_table_view& nodes, int32_t k,
                                     element_node_points& points) {
  return live_record_nodes(
      rc.scratch.quadratic_shells, rc.counts.quadratic_shell_count, k,
      [](const run::quadratic_shell_fields& s) { return s.material > 0; },
      [](const run::quadratic_shell_fields& s) { return std::span<const int32_t>(s.nodes); }, nodes, points);
}

}  // namespace hf::merge
