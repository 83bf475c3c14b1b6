// The nodes of the merged model: the node table loaded from the node file,
// the part boxes, the active-node bits and the numbering of the live nodes,
// and the nodes that merge-phase commands append to the last part.
#include "merge/merge_nodes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "merge/merge_state.h"
#include "part/part_loop/block_part_setup.h"
#include "run/utilities/bit_fields.h"
#include "run/utilities/parallel_rows.h"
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

int32_t node_block_count(int32_t node_count) {
  return node_count > 0 ? static_cast<int32_t>((int64_t{node_count} + node_block_size - 1) / node_block_size) : 0;
}

void for_each_node_block(const run::run_context& rc, int32_t node_count,
                         const std::function<void(int32_t block, int32_t first, int32_t last)>& body) {
  const int32_t blocks = node_block_count(node_count);
  run::for_each_row_chunk(run::resolve_thread_count(rc.thread_count), blocks, 1, [&](int32_t first, int32_t last) {
    for (int32_t b = first; b < last; ++b) {
      const int64_t from = int64_t{b} * node_block_size + 1;
      body(b, static_cast<int32_t>(from), static_cast<int32_t>(std::min<int64_t>(from + node_block_size - 1, node_count)));
    }
  });
}

void activate_new_nodes(run::run_context& rc) {
  const int32_t n = rc.counts.node_count;
  const int32_t done = rc.state.get_state_word(run::state_word::active_node_count);
  if (n <= done) return;
  std::span<int32_t> bits = rc.ws.array(run::ws_slot::node_active_bits);
  const int64_t last = std::min<int64_t>(n, 32 * static_cast<int64_t>(bits.size()));
  // Bits done .. last - 1 (from 0): single bits up to a word boundary and
  // after the last whole word, whole words between.
  int64_t k = std::max(done, 0);
  for (; k < last && k % 32 != 0; ++k) run::set_packed_bit(bits, k, 1);
  for (; k + 32 <= last; k += 32) bits[static_cast<std::size_t>(k / 32)] = -1;
  for (; k < last; ++k) run::set_packed_bit(bits, k, 1);
  rc.state.set_state_word(run::state_word::active_node_count, n);
}

namespace {

// The set bits of nodes first..last (first one more than a multiple of 32)
// that the packed bits hold (node n is bit n - 1, from the top of each word).
int32_t live_bits_of_node_block(std::span<const int32_t> bits, int32_t first, int32_t last) {
  const int64_t end = std::min<int64_t>(last, 32 * static_cast<int64_t>(bits.size()));
  int32_t live = 0;
  for (int64_t n = first; n <= end; n += 32) {
    uint32_t w = static_cast<uint32_t>(bits[static_cast<std::size_t>((n - 1) / 32)]);
    if (end - n < 31) w &= ~(~uint32_t{0} >> (end - n + 1));  // the nodes beyond `end` left out
    live += std::popcount(w);
  }
  return live;
}

// Numbers nodes first..last from live + 1 on; 0 for a node without its bit.
void number_node_block(std::span<const int32_t> bits, std::span<int32_t> numbers, int32_t first, int32_t last, int32_t live) {
  const int64_t held = 32 * static_cast<int64_t>(bits.size());
  for (int64_t n = first; n <= last; n += 32) {
    const uint32_t w = n <= held ? static_cast<uint32_t>(bits[static_cast<std::size_t>((n - 1) / 32)]) : 0;
    const int64_t end = std::min<int64_t>(n + 31, last);
    for (int64_t m = n; m <= end; ++m) {
      const int32_t active = static_cast<int32_t>((w >> (31 - (m - n))) & 1u);
      live += active;
      numbers[static_cast<std::size_t>(m - 1)] = active != 0 ? live : 0;
    }
  }
}

}  // namespace

int32_t number_live_nodes(run::run_context& rc) {
  node_table_view nodes = global_node_table(rc);
  const int32_t n = nodes.node_count;
  if (n <= 0) return 0;
  const std::span<const int32_t> bits = std::as_const(rc.ws).array(run::ws_slot::node_active_bits);
  const std::span<int32_t> numbers = nodes.block(3);
  // The live nodes of each block first, so that every block knows the
  // number its first live node takes.
  std::vector<int32_t> before(static_cast<std::size_t>(node_block_count(n)) + 1, 0);
  for_each_node_block(rc, n, [&](int32_t b, int32_t first, int32_t last) {
    before[static_cast<std::size_t>(b) + 1] = live_bits_of_node_block(bits, first, last);
  });
  for (std::size_t b = 1; b < before.size(); ++b) before[b] += before[b - 1];
  for_each_node_block(rc, n, [&](int32_t b, int32_t first, int32_t last) {
    number_node_block(bits, numbers, first, last, before[static_cast<std::size_t>(b)]);
  });
  return before.back();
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
