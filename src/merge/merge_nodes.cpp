// The nodes of the merged model: the node table loaded from the node file,
// the part boxes, the active-node bits and the numbering of the live nodes,
// and the nodes that merge-phase commands append to the last part.
#include "merge/merge_nodes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#include "merge/merge_state.h"
#include "part/part_loop/block_part_setup.h"
#include "run/utilities/bit_fields.h"
#include "run/work_space/part_records.h"

namespace hf::merge {
namespace {

constexpr float empty_box_minimum = 3.16e18f;
constexpr float empty_box_maximum = -3.16e18f;

bool is_defined(float v) { return std::fabs(v) < undefined_coordinate; }

// Widens the box (smallest and largest x, y, z) of a part_value_record.
void widen_box(std::span<int32_t> record, float x, float y, float z) {
  const float p[3] = {x, y, z};
  for (int d = 0; d < 3; ++d) {
    const int low = run::part_box_low_word + d;
    const int high = run::part_box_high_word + d;
    run::set_real_word(record, low, std::min(run::real_word(record, low), p[d]));
    run::set_real_word(record, high, std::max(run::real_word(record, high), p[d]));
  }
}

// The first part of a model without parts: every range empty just after the
// current counts, display flag 1, an empty box.
bool create_first_part(run::run_context& rc) {
  run::work_space& ws = rc.ws;
  if (!ws.set_ws_array_length(run::ws_slot::part_ranges, run::part_range_words) ||
      !ws.set_ws_array_length(run::ws_slot::part_values, run::part_value_words) || !ws.grow_ws_arrays()) {
    return false;
  }
  rc.state.set_state_word(run::state_word::parts_started, 1);
  std::span<int32_t> record = run::part_range_record(ws, 1);
  std::fill(record.begin(), record.end(), 0);
  run::part_range_view ranges(record);
  run::write_part_ranges(ranges, rc.counts, run::range_end::first, false);
  run::write_part_ranges(ranges, rc.counts, run::range_end::last, false);
  ranges.set_display_flag(1);
  std::span<int32_t> box = run::part_value_record(ws, 1);
  std::fill(box.begin(), box.end(), 0);
  for (int d = 0; d < 3; ++d) {
    run::set_real_word(box, run::part_box_low_word + d, empty_box_minimum);
    run::set_real_word(box, run::part_box_high_word + d, empty_box_maximum);
  }
  return true;
}

}  // namespace

node_table_view global_node_table(run::run_context& rc) {
  const int32_t n = std::max(rc.counts.node_count, 0);
  std::span<int32_t> words = rc.ws.array(run::ws_slot::global_nodes);
  if (static_cast<int64_t>(words.size()) < 5 * int64_t{n}) return {};
  return node_table_view{words.first(static_cast<std::size_t>(5 * int64_t{n})), n};
}

int load_node_table(run::run_context& rc) {
  const int status = part::refresh_global_node_table(rc);
  if (status != 0) return status;
  part::apply_merge_node_positions(rc);
  return 0;
}

void set_unset_part_boxes(run::run_context& rc) {
  const int32_t parts = rc.state.get_state_word(run::state_word::parts_started);
  for (int32_t p = 1; p <= parts; ++p) {
    const node_table_view nodes = global_node_table(rc);
    std::span<int32_t> box = run::part_value_record(rc.ws, p);
    const std::span<int32_t> record = run::part_range_record(rc.ws, p);
    if (box.empty() || record.empty()) return;
    if (!(run::real_word(box, run::part_box_low_word) > run::real_word(box, run::part_box_high_word))) continue;
    const int32_t first = std::max(record[run::first_word(run::part_range::nodes) - 1], 1);
    const int32_t last = std::min(record[run::last_word(run::part_range::nodes) - 1], nodes.node_count);
    for (int32_t n = first; n <= last; ++n) {
      const float x = nodes.x(n);
      const float y = nodes.y(n);
      const float z = nodes.z(n);
      if (is_defined(x) && is_defined(y) && is_defined(z)) widen_box(box, x, y, z);
    }
  }
}

void activate_new_nodes(run::run_context& rc) {
  const int32_t n = rc.counts.node_count;
  const int32_t done = rc.state.get_state_word(run::state_word::active_node_count);
  if (n <= done) return;
  std::span<int32_t> bits = rc.ws.array(run::ws_slot::node_active_bits);
  const int64_t last = std::min<int64_t>(n, 32 * static_cast<int64_t>(bits.size()));
  for (int64_t k = std::max(done, 0) + 1; k <= last; ++k) run::set_packed_bit(bits, k - 1, 1);
  rc.state.set_state_word(run::state_word::active_node_count, n);
}

int32_t number_live_nodes(run::run_context& rc) {
  node_table_view nodes = global_node_table(rc);
  const std::span<const int32_t> bits = std::as_const(rc.ws).array(run::ws_slot::node_active_bits);
  const int64_t bit_count = 32 * static_cast<int64_t>(bits.size());
  int32_t live = 0;
  for (int32_t n = 1; n <= nodes.node_count; ++n) {
    const bool active = n <= bit_count && run::get_packed_bit(bits, n - 1) != 0;
    nodes.merged_number(n) = active ? ++live : 0;
  }
  return live;
}

int append_nodes_to_part(run::run_context& rc, std::span<const float> x, std::span<const float> y,
                         std::span<const float> z, int32_t code, int32_t& part) {
  if (x.size() != y.size() || x.size() != z.size()) return append_refused;
  if (static_cast<int64_t>(x.size()) > std::numeric_limits<int32_t>::max() - int64_t{rc.counts.node_count}) {
    return append_refused;
  }
  if (part == 0) {
    if (!create_first_part(rc)) return append_refused;
    part = 1;
  }
  if (part < 1 || part > rc.state.get_state_word(run::state_word::parts_started) ||
      run::part_range_record(rc.ws, part).empty() || run::part_value_record(rc.ws, part).empty()) {
    return append_refused;
  }
  run::point_buffer& buffer = rc.points;
  buffer.point_count = std::max(buffer.point_count, 0);
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (buffer.point_count >= run::points_per_buffer) {
      const int status = run::flush_point_buffer(rc);
      if (status != 0) return status;
    }
    // Flushing writes a file record only: the work-space arrays stay put.
    std::span<int32_t> record = run::part_range_record(rc.ws, part);
    std::span<int32_t> box = run::part_value_record(rc.ws, part);
    const std::size_t at = static_cast<std::size_t>(buffer.point_count) * run::words_per_buffered_point;
    buffer.entries[at] = std::bit_cast<int32_t>(x[i]);
    buffer.entries[at + 1] = std::bit_cast<int32_t>(y[i]);
    buffer.entries[at + 2] = std::bit_cast<int32_t>(z[i]);
    buffer.entries[at + 3] = code;
    ++buffer.point_count;
    widen_box(box, x[i], y[i], z[i]);
    if (buffer.point_count == run::points_per_buffer) {
      const int status = run::flush_point_buffer(rc);
      if (status != 0) return status;
    }
    ++record[run::last_word(run::part_range::nodes) - 1];
    ++rc.counts.node_count;
  }
  return 0;
}

}  // namespace hf::merge
