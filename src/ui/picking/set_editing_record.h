// The set-editing record (work-space slot set_editing): the panel's choices
// and the current node set of the merged model as a packed bit set, its
// size, its growth when the model grows, and the walk over the members'
// merged numbers in runs of consecutive numbers.
//
// set_editing_record, 32-bit words numbered from 1:
//   WORD        CONTENT
//    1          selection type: 1 nodes, 2 faces, 3 solids (only 1 is offered)
//    2          nodes required to select, 1..8 (only 1 is offered)
//    3          set operation: 1 Add, 2 Remove, 3 Toggle
//    4          W, the words of the member bit set
//    5..4+W     member bits: bit n set = node n (1..N) is a member
//    5+W..      scratch: the merged set of collect_merged_members (W words)
// Bits are numbered as get_packed_bit numbers them: bit n in word n/32 + 1,
// most significant bit first. The record lives for the program's run of
// sessions in the slot; a view of it is valid until the next resize of the
// work space.
#pragma once

#include <cstdint>
#include <span>

namespace hf::ui {

struct pick_context;

namespace set_editing_word {
inline constexpr int selection_type = 1;
inline constexpr int nodes_required = 2;
inline constexpr int set_operation = 3;
inline constexpr int member_word_count = 4;
inline constexpr int first_member_word = 5;
}  // namespace set_editing_word

enum class set_operation : int32_t { add = 1, remove = 2, toggle = 3 };

// The fill work size of a 256 x 256 window with 2500 outline points: the
// least scratch the record keeps.
inline constexpr int32_t set_editing_min_scratch = 8 * 256 + 5 * 2500;  // 14548

// The merged model as the set editing reads it: N node-table entries with
// their merged numbers (0 entries outside the merge phase).
struct merged_node_table {
  int32_t node_count = 0;
  std::span<const float> x, y, z;
  std::span<const int32_t> merged;  // m(n) at merged[n - 1]
};
[[nodiscard]] merged_node_table read_merged_node_table(const pick_context& pc);

// W for the record's selection type: (N + 32) / 32 for nodes, 0 otherwise.
[[nodiscard]] int32_t set_item_word_count(const pick_context& pc);

// Creates words 1-4 (1, 1, 1, 0) when the slot is new or too short, then
// empties the set. False when the work space is exhausted.
[[nodiscard]] bool init_set_editing_record(pick_context& pc);

// Empties the set for the current selection type; words 1-3 stay.
[[nodiscard]] bool reset_set_editing_record(pick_context& pc);

// Keeps the set valid after the model changed: grows the slot and clears
// the words the bit set gains. Does nothing while the panel is closed.
[[nodiscard]] bool fit_set_to_model(pick_context& pc);

// The merged numbers of the members into the scratch set. Does nothing
// while the panel is closed.
[[nodiscard]] bool collect_merged_members(pick_context& pc);

// The next run of consecutive merged numbers of the scratch set: its
// length (0 at the end), first and last. restart puts the cursor on 1.
[[nodiscard]] int32_t next_member_run(pick_context& pc, int32_t restart, int32_t& first, int32_t& last);

// Word w (from 1) of the record; 0 when the record is shorter.
[[nodiscard]] int32_t set_editing_record_word(const pick_context& pc, int w);
void set_set_editing_record_word(pick_context& pc, int w, int32_t value);

// The member bits (W words) and the scratch set after them; empty spans
// when the record is not made. Valid until the next resize.
[[nodiscard]] std::span<int32_t> set_member_bits(pick_context& pc);
[[nodiscard]] std::span<int32_t> set_scratch_bits(pick_context& pc);

// True when node n (1..N) is a member; set_node_membership sets or clears it.
[[nodiscard]] bool is_set_member(pick_context& pc, int32_t n);
void set_node_membership(pick_context& pc, int32_t n, bool member);
// The number of members (nodes, not merged numbers).
[[nodiscard]] int32_t count_set_members(pick_context& pc);

}  // namespace hf::ui
