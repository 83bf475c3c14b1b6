// The point set of the point-set panel: one packed record that is the whole
// content of work-space slot 128 (words numbered from 1):
//   1        tail_length  words that follow the record and travel with it
//   2        point_count  n
//   3 ..     x(1..n), y(1..n), z(1..n)                     (reals)
//   then     six bit arrays of ceil(n/32) words each: in_surface,
//            undo_snapshot, on_boundary_1 .. on_boundary_4
// Bit i-1 of an array belongs to point i, most significant bit first
// (run::get_packed_bit). The fit results lie in the tail behind the record.
#pragma once

#include <bit>
#include <cstdint>
#include <span>

namespace hf::run {
class work_space;
}

namespace hf::geometry {

// The six bit arrays, numbered 1..6 as stored.
namespace point_bits {
inline constexpr int32_t in_surface = 1;
inline constexpr int32_t undo_snapshot = 2;
inline constexpr int32_t on_boundary_1 = 3;  // boundary k is array k + 2
}  // namespace point_bits

// The bit array of an edited object: 0 Surface -> 1, boundary k -> k + 2.
constexpr int32_t object_bit_array(int32_t object) { return object == 0 ? 1 : object + 2; }

// Words of a record of n points: 3n + 2 + 6 ceil(n/32).
constexpr int64_t point_set_words(int64_t n) { return 3 * n + 2 + 6 * ((n + 31) / 32); }
constexpr int64_t point_bit_words(int64_t n) { return (n + 31) / 32; }

// The default length of the slot when the panel first opens: 2000 points.
inline constexpr int64_t point_set_default_words = point_set_words(2000);  // 6380

// A view of the record over the slot's words (index 0 is word 1). The view
// reads the count from the words, so it stays right across resize_point_set;
// it must be taken again after the slot moves.
struct point_set_record {
  std::span<int32_t> words;

  int64_t tail_length() const { return words.empty() ? 0 : words[0]; }
  // A count below 0 or beyond what the slot holds describes no point: it
  // reads as 0, so that no word outside the slot is ever addressed.
  int32_t point_count() const {
    if (words.size() < 2 || words[1] < 0) return 0;
    return point_set_words(words[1]) <= static_cast<int64_t>(words.size()) ? words[1] : 0;
  }
  void set_tail_length(int64_t n) { words[0] = static_cast<int32_t>(n); }
  // Word index (from 0) of the first word after the record: the tail.
  int64_t tail_start() const { return point_set_words(point_count()); }

  // Coordinates, axis 0..2, point i from 1.
  float coordinate(int axis, int64_t i) const {
    return std::bit_cast<float>(words[static_cast<size_t>(2 + axis * int64_t{point_count()} + i - 1)]);
  }
  void set_coordinate(int axis, int64_t i, float v) {
    words[static_cast<size_t>(2 + axis * int64_t{point_count()} + i - 1)] = std::bit_cast<int32_t>(v);
  }
  // Word index (from 0) of the first word of bit array a (1..6).
  int64_t bit_array_start(int32_t a) const {
    const int64_t n = point_count();
    return 2 + 3 * n + (a - 1) * point_bit_words(n);
  }
  std::span<int32_t> bit_array(int32_t a) {
    return words.subspan(static_cast<size_t>(bit_array_start(a)), static_cast<size_t>(point_bit_words(point_count())));
  }
  std::span<const int32_t> bit_array(int32_t a) const {
    return std::span<const int32_t>(words).subspan(static_cast<size_t>(bit_array_start(a)),
                                                   static_cast<size_t>(point_bit_words(point_count())));
  }
  // Bit of point i (from 1) in array a.
  bool bit(int32_t a, int64_t i) const;
  void set_bit(int32_t a, int64_t i, bool on);
};

// Changes point_count by m in place: m > 0 adds m points with all six bits
// clear at the end, m < 0 removes the last -m. The caller has made the slot
// long enough for point_set_words(n + m) + tail_length words; the tail moves
// with the record.
void resize_point_set(point_set_record record, int64_t m);

// Makes ws_slot::point_sets at least point_set_words(n) + tail_length words long
// (a slot shorter than 2 words first becomes an empty record); it never shortens
// the slot. False, nothing changed, when the work space cannot grow.
[[nodiscard]] bool make_point_set_room(run::work_space& ws, int64_t n);

}  // namespace hf::geometry
