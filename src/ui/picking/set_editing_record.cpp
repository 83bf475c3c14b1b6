// The set-editing record in its work-space slot: creation, emptying, growth
// with the model, the members' merged set and its runs.
#include "ui/picking/set_editing_record.h"

#include <algorithm>
#include <bit>

#include "merge/merge_state.h"
#include "run/run_context.h"
#include "run/utilities/bit_fields.h"
#include "run/work_space/work_space.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/picking_state.h"

namespace hf::ui {

namespace set_editing_record_detail {

constexpr run::ws_slot record_slot = run::ws_slot::set_editing;

// The length in words, 64 bits wide so that the sums compared with it cannot overflow.
int64_t record_length(const pick_context& pc) { return pc.run.ws.get_ws_array_length(record_slot); }

// Grows the slot to at least words; the new words are zero.
bool grow_record(pick_context& pc, int64_t words) {
  // The slot only grows here. After a resize, spans taken earlier are no longer valid, which is
  // why the callers fetch theirs again after this call.
  if (record_length(pc) >= words) return true;
  return pc.run.ws.resize_ws_array(record_slot, words);
}

void clear_span(std::span<int32_t> s) { std::fill(s.begin(), s.end(), 0); }

}  // namespace set_editing_record_detail

// Gives views into the node table, not copies. Without nodes the result is an empty table, so
// loops up to node_count do nothing.
merged_node_table read_merged_node_table(const pick_context& pc) {
  merged_node_table t;
  const merge::node_table_view v = merge::global_node_table(pc.run);
  if (v.node_count <= 0) return t;
  t.node_count = v.node_count;
  const auto reals = [&](int b) {
    const std::span<int32_t> s = v.block(b);
    // The coordinates are floats kept in 32-bit integer words; the bits are reread as float, not
    // converted.
    return std::span<const float>(reinterpret_cast<const float*>(s.data()), s.size());
  };
  t.x = reals(0);
  t.y = reals(1);
  t.z = reals(2);
  t.merged = v.block(3);
  return t;
}

int32_t set_editing_record_word(const pick_context& pc, int w) {
  const std::span<const int32_t> r = pc.run.ws.array(set_editing_record_detail::record_slot);
  // 0 thus also means that there is no record. The selection type is never set to 0 here, so
  // run_set_editing_panel can use it to detect a lost record.
  if (w < 1 || static_cast<size_t>(w) > r.size()) return 0;
  return r[static_cast<size_t>(w - 1)];
}

void set_set_editing_record_word(pick_context& pc, int w, int32_t value) {
  const std::span<int32_t> r = pc.run.ws.array(set_editing_record_detail::record_slot);
  // A write beyond the record is dropped silently, so the slot must be grown before its words are
  // set.
  if (w < 1 || static_cast<size_t>(w) > r.size()) return;
  r[static_cast<size_t>(w - 1)] = value;
}

int32_t set_item_word_count(const pick_context& pc) {
  switch (set_editing_record_word(pc, set_editing_word::selection_type)) {
    // Bits 0 to N need N + 1 places, since bit 0 exists but stands for no node. N = 31 gives 63 /
    // 32 = 1 word, N = 32 gives 64 / 32 = 2.
    case 1: return (std::max(pc.run.counts.node_count, 0) + 32) / 32;
    default: return 0;  // faces and solids are not offered
  }
}

std::span<int32_t> set_member_bits(pick_context& pc) {
  const std::span<int32_t> r = pc.run.ws.array(set_editing_record_detail::record_slot);
  if (r.size() < 4) return {};
  const int64_t w = std::max(r[3], 0);
  // When the slot is shorter than word 4 claims, the caller gets an empty span instead of one
  // reaching past the end.
  if (static_cast<int64_t>(r.size()) < 4 + w) return {};
  return r.subspan(4, static_cast<size_t>(w));
}

std::span<int32_t> set_scratch_bits(pick_context& pc) {
  const std::span<int32_t> r = pc.run.ws.array(set_editing_record_detail::record_slot);
  if (r.size() < 4) return {};
  const int64_t w = std::max(r[3], 0);
  if (static_cast<int64_t>(r.size()) < 4 + 2 * w) return {};
  // The scratch set starts right after the members: with W = 3 the members are r[4] to r[6] and
  // the scratch r[7] to r[9]. Its start moves whenever W changes, so its old content means nothing
  // then.
  return r.subspan(static_cast<size_t>(4 + w), static_cast<size_t>(w));
}

bool init_set_editing_record(pick_context& pc) {
  namespace d = set_editing_record_detail;
  set_editing_state& s = pc.picks.sets;
  // The work space is laid out again for every run: a record that is gone
  // (or was never made) starts over with its initial choices.
  if (!s.record_made || d::record_length(pc) < 4) {
    if (!d::grow_record(pc, 4)) return false;
    const std::span<int32_t> r = pc.run.ws.array(d::record_slot);
    r[0] = 1;
    r[1] = 1;
    r[2] = 1;
    // W is 0 until the reset below has grown the slot and stored the real count.
    r[3] = 0;
    s.record_made = true;
  }
  return reset_set_editing_record(pc);
}

bool reset_set_editing_record(pick_context& pc) {
  namespace d = set_editing_record_detail;
  const int32_t w = set_item_word_count(pc);
  // For 1000 nodes w is 1032 / 32 = 32 and the slot gets at least 14548 + 32 + 6 = 14586 words.
  // The order matters: set_member_bits takes its length from word 4, so that is stored after the
  // growth and before the clearing.
  if (!d::grow_record(pc, int64_t{set_editing_min_scratch} + w + 6)) return false;
  set_set_editing_record_word(pc, set_editing_word::member_word_count, w);
  d::clear_span(set_member_bits(pc));
  return true;
}

bool fit_set_to_model(pick_context& pc) {
  namespace d = set_editing_record_detail;
  if (pc.picks.sets.panel_window_kind == 0) return true;
  // The slot can be gone while the panel is open; the record then starts again with its initial
  // choices and an empty set.
  if (d::record_length(pc) < 4) {
    pc.picks.sets.record_made = false;
    return init_set_editing_record(pc);
  }
  const int32_t type = set_editing_record_word(pc, set_editing_word::selection_type);
  const int32_t w_new = set_item_word_count(pc);
  // For nodes this agrees with the reset: 1000 nodes need 32 + 4 + 14550 = 14586 words.
  const int64_t needed = int64_t{w_new} + 4 + (type == 1 ? std::max(w_new, 14550) : 0);
  if (!d::grow_record(pc, needed)) return false;
  const int32_t w_old = std::max(set_editing_record_word(pc, set_editing_word::member_word_count), 0);
  // The gained words lay in the scratch area before and may hold old bits, which would otherwise
  // turn into members. When the model shrinks, W and the bits stay as they are.
  if (w_new > w_old) {
    const std::span<int32_t> r = pc.run.ws.array(d::record_slot);
    std::fill(r.begin() + 4 + w_old, r.begin() + 4 + w_new, 0);
    r[3] = w_new;
  }
  return true;
}

bool collect_merged_members(pick_context& pc) {
  if (pc.picks.sets.panel_window_kind == 0) return true;
  if (!fit_set_to_model(pc)) return false;
  const int32_t w = std::max(set_editing_record_word(pc, set_editing_word::member_word_count), 0);
  // Makes room for both bit sets; without it set_scratch_bits could return an empty span for a
  // large model.
  if (!set_editing_record_detail::grow_record(pc, 2 * int64_t{w} + 4)) return false;
  pc.picks.sets.member_run_cursor = 1;
  if (set_editing_record_word(pc, set_editing_word::selection_type) != 1) return true;
  const std::span<int32_t> scratch = set_scratch_bits(pc);
  set_editing_record_detail::clear_span(scratch);
  const std::span<const int32_t> members = set_member_bits(pc);
  const merged_node_table t = read_merged_node_table(pc);
  const int64_t bits = 32 * int64_t{w};
  // Stops at the model's node count and at the end of the bit set, so bits left from a larger
  // model are not looked up in the table.
  for (int32_t n = 1; n <= t.node_count && n < bits; ++n) {
    if (run::get_packed_bit(members, n) == 0) continue;
    const int32_t m = t.merged[static_cast<size_t>(n - 1)];
    // Nodes merged into one set the same bit: if members 4 and 9 both have merged number 4, only
    // bit 4 is set and the number comes out once.
    if (m >= 1 && m < bits) run::set_packed_bit(scratch, m, 1);
  }
  return true;
}

// With bits 3, 4, 5 and 9 set, the calls give 3 (3 to 5), 1 (9 to 9) and then 0. At the end first
// and last are left unchanged.
int32_t next_member_run(pick_context& pc, int32_t restart, int32_t& first, int32_t& last) {
  int32_t& cursor = pc.picks.sets.member_run_cursor;
  if (restart == 1) cursor = 1;
  const std::span<const int32_t> scratch = set_scratch_bits(pc);
  // W words hold bits 0 to 32 * W - 1. An empty scratch set gives a limit of -1, so no word is
  // read and the answer is 0.
  const int64_t limit = std::min<int64_t>(pc.run.counts.node_count, 32 * static_cast<int64_t>(scratch.size()) - 1);
  int64_t k = std::max(cursor, 1);
  // Whole empty words are passed over at once.
  while (k <= limit) {
    const int32_t word = scratch[static_cast<size_t>(k / 32)];
    if (word == 0) {
      // Jumps to the first bit of the next word: from k = 5 in an empty word to 32.
      k = (k / 32 + 1) * 32;
      continue;
    }
    if (run::get_packed_bit(scratch, k) != 0) break;
    ++k;
  }
  if (k > limit) {
    // The cursor stays past the limit, so further calls also answer 0 until a restart or a new
    // collection. The jump over empty words may carry k beyond the 32-bit range, hence the cap.
    cursor = static_cast<int32_t>(std::min<int64_t>(k, INT32_MAX));
    return 0;
  }
  int64_t l = k;
  while (l + 1 <= limit && run::get_packed_bit(scratch, l + 1) != 0) ++l;
  first = static_cast<int32_t>(k);
  last = static_cast<int32_t>(l);
  cursor = static_cast<int32_t>(l + 1);
  return static_cast<int32_t>(l - k + 1);
}

bool is_set_member(pick_context& pc, int32_t n) {
  const std::span<const int32_t> bits = set_member_bits(pc);
  // Numbers outside the bit set are simply not members; set_node_membership ignores them in the
  // same way.
  if (n < 1 || static_cast<int64_t>(n) >= 32 * static_cast<int64_t>(bits.size())) return false;
  return run::get_packed_bit(bits, n) != 0;
}

void set_node_membership(pick_context& pc, int32_t n, bool member) {
  const std::span<int32_t> bits = set_member_bits(pc);
  if (n < 1 || static_cast<int64_t>(n) >= 32 * static_cast<int64_t>(bits.size())) return;
  run::set_packed_bit(bits, n, member ? 1 : 0);
}

int32_t count_set_members(pick_context& pc) {
  const std::span<const int32_t> bits = set_member_bits(pc);
  int32_t count = 0;
  // Counted as unsigned, which std::popcount requires.
  for (int32_t w : bits) count += std::popcount(static_cast<uint32_t>(w));
  // Bit 0 is never a member.
  if (!bits.empty() && run::get_packed_bit(bits, 0) != 0) --count;
  return count;
}

}  // namespace hf::ui
