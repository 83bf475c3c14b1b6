// Work space of numbered arrays: one block of 32-bit words holding up to 150
// arrays ("slots") that every subsystem addresses by slot number. Arrays grow
// in place and the arrays behind a growing one move up; the used part of the
// block is claimed in steps with a margin, and the block can be enlarged in
// place because its address space is reserved once, at the first allocation.
//
// Words are numbered from 1. The same word is read as a 32-bit integer or a
// 32-bit real, by the record layout of each array.
//
// Lifetime: any operation that can grow an array (set_ws_array_length for a
// slot without storage, grow_ws_arrays, resize_ws_array, change_ws_array_length)
// may move arrays. Offsets, spans and references obtained before such a call
// are stale after it: across it keep the slot number, not the span.
//
// Ceiling: the block is never enlarged beyond the memory ceiling (set by the
// run driver from the machine's memory or the user's limit); a claim that
// would need more is exhausted. The first allocation is not bound by it.
//
// Tables that gain a little with every part (the global node table, the
// part table and extents, the model's node bits, the part's node records,
// the picture room and the boundary face nodes: global_nodes, part_ranges,
// part_values, node_display_bits, part_node_records, element_boxes,
// boundary_face_nodes) double their capacity when they grow, so that adding a part costs amortised constant time
// instead of moving every array behind them.
//
// Exhaustion: when a claim cannot be met even after trying to enlarge the
// block, on_exhausted is called with the words in use (the claimed total
// including the request) and the words requested; the failing operation then
// changes nothing and returns false. The caller owns the message and the end
// of the run; nothing is ever written beyond the allocation.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <functional>
#include <span>

#include "run/work_space/ws_slots.h"

namespace hf::run {

// Margin claimed beyond the used end whenever a claim is due.
constexpr int64_t ws_claim_step_words = 20'000;
// The least stretch of pages a release gives back to the system.
constexpr int64_t ws_returned_pages_minimum_bytes = int64_t{1} << 20;
// Word numbers are 32-bit integers, so the block never exceeds this length.
constexpr int64_t max_work_space_words = 2'147'483'647;

class work_space {
 public:
  work_space() = default;
  ~work_space();
  work_space(const work_space&) = delete;
  work_space& operator=(const work_space&) = delete;

  // Allocates the block of `words` words (first run only). Address space for
  // `reserve_words` words is reserved so that enlarge_work_space can grow the
  // block in place; 0 reserves up to max_work_space_words (less when the
  // system refuses that much). Returns false, leaving nothing allocated, when
  // the memory cannot be had, the size is not 1 to max_work_space_words, or a
  // block is already allocated. Sets the claim limit to the length.
  [[nodiscard]] bool allocate(int64_t words, int64_t reserve_words = 0);
  bool is_allocated() const { return base_ != nullptr; }
  int64_t length() const { return length_; }
  int64_t reserved_length() const { return reserved_words_; }

  // The words the run may claim; the run driver sets it to length() at the
  // start of every run. A limit above the length is taken as the length.
  void set_claim_limit(int64_t words);
  int64_t claim_limit() const { return claim_limit_; }

  // Returns the slot tables, the layout and the claim bookkeeping to the
  // start state of a run. The block itself, its length and the claim limit
  // are kept; words are cleared again as they are claimed.
  void reset_for_next_run();

  // Word access, words numbered 1 to length(). A word number outside the
  // block is a caller fault: asserted, and in release builds the access goes
  // to a spare word that belongs to no array.
  int32_t& word(int64_t n);
  int32_t word(int64_t n) const;
  float real_word(int64_t n) const { return std::bit_cast<float>(word(n)); }
  void set_real_word(int64_t n, float value) { word(n) = std::bit_cast<int32_t>(value); }

  // Words first to first + count - 1; empty when the range leaves the block.
  std::span<int32_t> word_range(int64_t first, int64_t count);

  // The array of a slot, its current length in words; empty for a slot
  // without storage. Valid until the next call that can move arrays (see the
  // header comment).
  std::span<int32_t> array(ws_slot s);
  std::span<const int32_t> array(ws_slot s) const;

  // Queries. Offset: the first word of the array; 1 for a slot without
  // storage. Length: while a deferred request is pending it reads the
  // capacity.
  int32_t get_ws_array_offset(ws_slot s) const;
  int32_t get_ws_array_length(ws_slot s) const;
  int32_t get_ws_array_capacity(ws_slot s) const;
  int32_t get_ws_array_excess(ws_slot s) const;

  // Changing operations. Each returns false, changing nothing, when the work
  // space is exhausted.
  //
  // Deferred form: a length within the capacity takes effect at once; beyond
  // it the request is recorded and granted by grow_ws_arrays. A slot without
  // storage is created at once. A negative length is taken as 0.
  [[nodiscard]] bool set_ws_array_length(ws_slot s, int64_t length);
  // Grants every recorded request in one pass of moves.
  [[nodiscard]] bool grow_ws_arrays();
  // Immediate forms: a new length, or a signed difference of length. A
  // shrink never gives capacity back; the length stops at 0.
  [[nodiscard]] bool resize_ws_array(ws_slot s, int64_t length);
  [[nodiscard]] bool change_ws_array_length(ws_slot s, int64_t difference);
  // Gives the storage of an empty array back but two words: the arrays above
  // move down over it, so that later growth reuses words already in memory.
  // For arrays of one phase that the next phase does not need. A slot that
  // holds words or has a request pending is left as it is.
  void release_ws_array_capacity(ws_slot s);
  // The same for several slots in one pass: the arrays above them move down
  // once, however many slots give their storage back. The pages wholly above
  // the new used end go back to the system when they span at least
  // ws_returned_pages_minimum_bytes: they read 0 again and hold no memory
  // until an array grows over them.
  void release_ws_array_capacities(std::span<const ws_slot> slots);

  // Records `new_used_end` as the used end, first claiming (and clearing) up
  // to ws_claim_step_words words beyond it when it reaches the claimed mark.
  [[nodiscard]] bool check_work_space_claim(int64_t new_used_end);
  // Claims `count` words and clears words start + 1 to start + count,
  // enlarging the block when the claimed total exceeds the limit.
  [[nodiscard]] bool claim_work_space_words(int64_t start, int64_t count);
  // Enlarges the block in place to 1.5 times `total` words (rounded), or to
  // the memory ceiling when that is less but still holds `total`; false when
  // the ceiling is below `total`, the length exceeds the reserved address
  // space or the memory cannot be had.
  [[nodiscard]] bool enlarge_work_space(int64_t total);

  // The most words the block may be enlarged to (no bound until set); a
  // ceiling below 1 is taken as no bound.
  void set_memory_ceiling(int64_t words);
  int64_t memory_ceiling() const { return ceiling_words_; }
  // Whether `words` more words can still be had within the ceiling and the
  // reserved address space, beyond the words in use. When not, on_exhausted
  // is called as for a failed claim and false is returned; nothing changes
  // either way. For estimates made before arrays are requested.
  [[nodiscard]] bool check_memory_ceiling(int64_t words);
  // The same test without the report: for a command that refuses with its
  // own message what the work space could never hold.
  [[nodiscard]] bool has_room_for(int64_t words) const { return words <= room_left(); }
  // The words that can still be had beyond the words in use.
  int64_t room_left() const;

  // Bookkeeping, for the run driver and tests.
  int slots_over_capacity() const { return slots_over_capacity_; }
  std::span<const ws_slot> ws_layout() const {
    return std::span<const ws_slot>(layout_.data(), static_cast<std::size_t>(layout_count_));
  }
  int64_t ws_used_end() const { return used_end_; }
  int64_t ws_claimed_mark() const { return claimed_mark_; }
  int64_t ws_claimed_total() const { return claimed_total_; }

  // Called when a claim fails (see the header comment). Unset: nothing is
  // reported and the operation just fails.
  std::function<void(int64_t words_in_use, int64_t words_requested)> on_exhausted;

 private:
  // A slot outside 1 to 150 (only a cast can make one) is a caller fault:
  // asserted, and refused (false, nothing changed; offset 1, length 0) in
  // release builds. The tables below are indexed by slot_number.
  static bool is_slot(ws_slot s) { return slot_number(s) >= 1 && slot_number(s) <= ws_slot_count; }
  bool has_storage(ws_slot s) const { return ws_array_capacities_[index(s)] > 0; }
  static std::size_t index(ws_slot s) { return static_cast<std::size_t>(slot_number(s)); }
  int64_t growth_beyond_capacity(ws_slot s, int64_t beyond, int64_t requested_difference,
                                 bool immediate) const;
  [[nodiscard]] bool create_slot(ws_slot s, int64_t length);
  void move_words_up(int64_t first, int64_t last, int64_t distance);
  void return_pages_above_used_end();
  void clear_words(int64_t first, int64_t count);
  int layout_position(ws_slot s) const;
  void report_exhausted(int64_t requested) const;
  void release();

  int32_t* base_ = nullptr;       // word n is base_[n - 1]
  int64_t length_ = 0;            // words usable now
  int64_t reserved_words_ = 0;    // words of reserved address space
  std::size_t committed_bytes_ = 0;
  int64_t claim_limit_ = 0;
  int64_t ceiling_words_ = max_work_space_words;
  int32_t spare_word_ = 0;        // target of refused word accesses

  // Slot tables, indexed by slot number (entry 0 unused).
  std::array<int32_t, ws_slot_count + 1> ws_array_offsets_{};
  std::array<int32_t, ws_slot_count + 1> ws_array_lengths_{};
  std::array<int32_t, ws_slot_count + 1> ws_array_capacities_{};  // always even
  std::array<int32_t, ws_slot_count + 1> ws_array_excess_{};
  int slots_over_capacity_ = 0;
  std::array<ws_slot, ws_slot_count> layout_{};  // slots in block order
  int layout_count_ = 0;
  int64_t used_end_ = 0;       // last word of the last array
  int64_t claimed_mark_ = 0;   // words claimed and cleared up to here; 0 before the first claim
  int64_t claimed_total_ = 0;  // words claimed so far in the run
  // No word above this one has lain inside an array or been handed out by
  // word() or word_range() since the block was mapped, so it still reads 0:
  // clearing stops here, which spares the zero-fill (and the first touch)
  // of fresh pages.
  int64_t written_end_ = 0;

  // Stores only when the mark moves: the arrays lie below it, so threads
  // that read arrays side by side (the projection workers) write nothing.
  void raise_written_end(int64_t end) {
    if (end > written_end_) written_end_ = end;
  }
};

// Reals of a record view, words numbered from 1 as the record layouts are
// drawn. A word outside the view is a caller fault: asserted; in release
// builds it reads 0 and is not written.
inline float real_word(std::span<const int32_t> words, int64_t n) {
  const bool inside = n >= 1 && n <= static_cast<int64_t>(words.size());
  assert(inside && "record word outside the view");
  return inside ? std::bit_cast<float>(words[static_cast<std::size_t>(n - 1)]) : 0.0f;
}
inline void set_real_word(std::span<int32_t> words, int64_t n, float value) {
  const bool inside = n >= 1 && n <= static_cast<int64_t>(words.size());
  assert(inside && "record word outside the view");
  if (inside) words[static_cast<std::size_t>(n - 1)] = std::bit_cast<int32_t>(value);
}

}  // namespace hf::run
