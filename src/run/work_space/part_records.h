// Part records: one part_range_record in ws_slot::part_ranges and one
// part_value_record in ws_slot::part_values a part, part p at words
// W(p - 1) + 1 to Wp of its slot. The part start opens and closes them, the
// point buffer widens the box, and the merge phase reads them all and opens
// the first part of a model without parts. Words are numbered from 1.
//
// part_range_record, 31 integers (merge_part_table in the merge phase):
//   WORDS    CONTENT
//   1, 2     first and last node
//   3, 4     beams
//   5, 6     records of the shell record file, live or not
//   7, 8     bricks
//   9, 10    nodes again: the ordinals of the part's active nodes
//   11       display flag, 1 shown
//   12       counter of the tolerance merge's statistics
//   13, 14   records of the boundary record file
//   15       -1 when the part was opened without an initial velocity
//   26, 27   shells
//   28, 29   quadratic bricks
//   30, 31   quadratic shells
// A part that created none of a kind has first = count + 1, last = count.
//
// part_value_record, 25 reals (part_extent_record in the merge phase):
//   1-3 smallest x, y, z of the part's nodes (opened as 3.16e18), 4-6 the
//   largest (opened as -3.16e18), 7 the temperature when the part was
//   opened, 9 the part tolerance, 11-13 initial velocity, 14-16 centre and
//   17-19 unit axis of the initial rotation, 20-22 the explode offsets.
#pragma once

#include <cassert>
#include <cstdint>
#include <span>

#include "run/run_context.h"
#include "run/work_space/work_space.h"

namespace hf::run {

inline constexpr int part_range_words = 31;
inline constexpr int part_value_words = 25;

// The pairs of a part_range_record, by the word of their first number.
enum class part_range : int {
  nodes = 1,
  beams = 3,
  shell_records = 5,
  bricks = 7,
  active_nodes = 9,
  boundary_records = 13,
  shells = 26,
  quadratic_bricks = 28,
  quadratic_shells = 30,
};
constexpr int first_word(part_range r) { return static_cast<int>(r); }
constexpr int last_word(part_range r) { return static_cast<int>(r) + 1; }

// Single words of a part_range_record.
inline constexpr int part_display_word = 11;
inline constexpr int part_merge_counter_word = 12;
inline constexpr int part_velocity_mark_word = 15;

// Words of a part_value_record (a run of three from each).
inline constexpr int part_box_low_word = 1;
inline constexpr int part_box_high_word = 4;
inline constexpr int part_temperature_word = 7;
inline constexpr int part_tolerance_word = 9;
inline constexpr int part_velocity_word = 11;
inline constexpr int part_rotation_centre_word = 14;
inline constexpr int part_rotation_axis_word = 17;
inline constexpr int part_explode_word = 20;

// Part p's record (p from 1) among the W-word records of a slot's words;
// empty when the words do not hold it.
template <typename Word>
std::span<Word> part_record(std::span<Word> records, int words_per_record, int32_t p) {
  const int64_t first = int64_t{words_per_record} * (int64_t{p} - 1);
  if (p < 1 || first + words_per_record > static_cast<int64_t>(records.size())) return {};
  return records.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(words_per_record));
}
inline std::span<int32_t> part_range_record(work_space& ws, int32_t p) {
  return part_record(ws.array(ws_slot::part_ranges), part_range_words, p);
}
inline std::span<const int32_t> part_range_record(const work_space& ws, int32_t p) {
  return part_record(ws.array(ws_slot::part_ranges), part_range_words, p);
}
inline std::span<int32_t> part_value_record(work_space& ws, int32_t p) {
  return part_record(ws.array(ws_slot::part_values), part_value_words, p);
}
inline std::span<const int32_t> part_value_record(const work_space& ws, int32_t p) {
  return part_record(ws.array(ws_slot::part_values), part_value_words, p);
}

// A part_range_record read or written by name. The record must hold
// part_range_words words (asserted).
class part_range_view {
 public:
  explicit part_range_view(std::span<int32_t> words) : words_(words) {
    assert(words_.size() >= part_range_words && "part range record too short");
  }
  int32_t first(part_range r) const { return at(first_word(r)); }
  int32_t last(part_range r) const { return at(last_word(r)); }
  void set_first(part_range r, int32_t n) { at(first_word(r)) = n; }
  void set_last(part_range r, int32_t n) { at(last_word(r)) = n; }
  int32_t display_flag() const { return at(part_display_word); }
  void set_display_flag(int32_t flag) { at(part_display_word) = flag; }
  void mark_opened_without_velocity() { at(part_velocity_mark_word) = -1; }

 private:
  int32_t& at(int w) const { return words_[static_cast<std::size_t>(w - 1)]; }
  std::span<int32_t> words_;
};

// Which end of every range write_part_ranges writes: the first number of
// each kind the part will create (the count so far + 1), or the last one
// it created (the count).
enum class range_end { first, last };
// Writes that end of every pair from the run's counts. The active-node
// pair is written only with_active_nodes: the part start keeps it, the
// merge phase's first part of a model without parts leaves it alone.
void write_part_ranges(part_range_view record, const mesh_counts& counts, range_end end,
                       bool with_active_nodes = true);

}  // namespace hf::run
