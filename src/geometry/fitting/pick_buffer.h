// The pick buffer: points picked while the point-set panel is open, gathered
// here (at most 500) before they are appended to the point set. It has the
// fields of the point set (coordinates and the six bit arrays, bit i-1 for
// pick i, most significant bit first) and counts as its continuation: list
// number n + j is pick j. The fit input reads it directly.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "geometry/fitting/point_set_record.h"

namespace hf::run {
class work_space;
}

namespace hf::geometry {

inline constexpr int32_t pick_buffer_capacity = 500;
inline constexpr int32_t pick_buffer_bit_words = 16;  // 512 bits

struct pick_buffer {
  int32_t pick_count = 0;
  std::array<float, pick_buffer_capacity> x{}, y{}, z{};
  // Arrays 1..6 as in the point set (index 0 is array 1).
  std::array<std::array<int32_t, pick_buffer_bit_words>, 6> bits{};

  bool bit(int32_t a, int32_t i) const;  // array a (1..6), pick i (from 1)
  void set_bit(int32_t a, int32_t i, bool on);
};

// Picks whose bit is set in the array of object k (0 in_surface, 1..4 the
// boundaries); k < 0 gives pick_count.
[[nodiscard]] int32_t count_picks(const pick_buffer& b, int32_t k);

// Field c of pick i: "x", "y", "z" the coordinate; "1".."6" 1.0 when the bit
// of that array is set, else 0.0; anything else, or i outside 1..pick_count, 0.0.
[[nodiscard]] float pick_field(const pick_buffer& b, int32_t i, std::string_view c);

// Removes the last k picks (k <= 0 does nothing; the count stops at 0).
void drop_last_picks(pick_buffer& b, int32_t k);

// Copies the first ceil(pick_count/32) words of the array of object k into
// undo_snapshot (nothing when the buffer is empty).
void snapshot_pick_object(pick_buffer& b, int32_t k);

// Appends the whole buffer to the point set of slot 128 (the slot grown
// first) and empties it. False, changing nothing, when the slot cannot grow.
[[nodiscard]] bool flush_picks_to_set(pick_buffer& b, run::work_space& ws);

// The corner check of the picks in in_surface: counts (five words: points on
// boundaries 1..4, then interior) and corners (four words: pick numbers of
// corners 1..4) are cleared by the caller; status 0, 1..4 a second point for
// that corner, 5 a pick on all four boundaries.
void check_pick_corners(const pick_buffer& b, std::array<int32_t, 5>& counts, std::array<int32_t, 4>& corners,
                        int32_t& status);

// The picks in in_surface split by boundary: lists[k] (k = 0..3) the picks on
// exactly boundary k + 1, lists[4] the interior picks, each x, y, z triples
// passed through snap_to_grid(spacing). Picks on two or more boundaries go to
// no list.
void split_picks_by_boundary(const pick_buffer& b, float snap_spacing, std::array<std::vector<float>, 5>& lists);

// x taken to the nearest multiple of the spacing (halves away from zero), or
// x itself when the spacing is 0 or less.
[[nodiscard]] float snap_to_grid(float x, float spacing);

}  // namespace hf::geometry
