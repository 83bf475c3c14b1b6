// The point-set record of ws_slot::point_sets: its bits, the resize that grows
// or shrinks the record in place (carrying the tail with it) and the rule that
// makes the slot long enough for a number of points.
#include "geometry/fitting/point_set_record.h"

#include <algorithm>

#include "run/utilities/bit_fields.h"
#include "run/work_space/work_space.h"

namespace hf::geometry {

bool point_set_record::bit(int32_t a, int64_t i) const { return run::get_packed_bit(bit_array(a), i - 1) != 0; }

void point_set_record::set_bit(int32_t a, int64_t i, bool on) { run::set_packed_bit(bit_array(a), i - 1, on ? 1 : 0); }

namespace point_set_record_detail {

// Moves count words from index from to index to inside w: from the end
// backwards when moving up, from the front forwards when moving down, so
// overlapping ranges are safe.
void move_point_words(std::span<int32_t> w, int64_t from, int64_t to, int64_t count) {
  if (count <= 0 || from == to) return;
  if (to > from) {
    for (int64_t k = count - 1; k >= 0; --k) w[static_cast<size_t>(to + k)] = w[static_cast<size_t>(from + k)];
  } else {
    for (int64_t k = 0; k < count; ++k) w[static_cast<size_t>(to + k)] = w[static_cast<size_t>(from + k)];
  }
}

// The mask of the used bits 0 .. ((n-1) mod 32) of the last word of a bit
// array of n > 0 points, most significant bit first.
int32_t used_last_word_mask(int64_t n) {
  const int64_t used = (n - 1) % 32 + 1;  // 1..32
  const uint32_t mask = used == 32 ? 0xFFFF'FFFFu : ~(0xFFFF'FFFFu >> used);
  return static_cast<int32_t>(mask);
}

}  // namespace point_set_record_detail

namespace psrd = point_set_record_detail;

void resize_point_set(point_set_record record, int64_t m) {
  std::span<int32_t> w = record.words;
  if (m == 0 || w.size() < 2) return;
  const int64_t n = record.point_count();
  const int64_t tail = std::max<int64_t>(0, record.tail_length());
  const int64_t n2 = std::max<int64_t>(0, n + m);  // a shrink stops at an empty set
  if (n2 == n) return;
  if (point_set_words(n2) + tail > static_cast<int64_t>(w.size())) return;  // the caller grows the slot first
  const int64_t b = point_bit_words(n), b2 = point_bit_words(n2);
  const int64_t bits_old = 2 + 3 * n, bits_new = 2 + 3 * n2;

  if (n2 > n) {
    psrd::move_point_words(w, point_set_words(n), point_set_words(n2), tail);
    for (int32_t a = 6; a >= 1; --a) {
      const int64_t to = bits_new + (a - 1) * b2;
      psrd::move_point_words(w, bits_old + (a - 1) * b, to, b);
      if (b > 0) w[static_cast<size_t>(to + b - 1)] &= psrd::used_last_word_mask(n);
      std::fill(w.begin() + to + b, w.begin() + to + b2, 0);
    }
    psrd::move_point_words(w, 2 + 2 * n, 2 + 2 * n2, n);  // z
    psrd::move_point_words(w, 2 + n, 2 + n2, n);          // y
  } else {
    psrd::move_point_words(w, 2 + n, 2 + n2, n2);
    psrd::move_point_words(w, 2 + 2 * n, 2 + 2 * n2, n2);
    for (int32_t a = 1; a <= 6; ++a) psrd::move_point_words(w, bits_old + (a - 1) * b, bits_new + (a - 1) * b2, b2);
  }
  w[1] = static_cast<int32_t>(n2);
  if (n2 < n) psrd::move_point_words(w, point_set_words(n), point_set_words(n2), tail);
}

bool make_point_set_room(run::work_space& ws, int64_t n) {
  const run::ws_slot slot = run::ws_slot::point_sets;
  const int64_t length = ws.get_ws_array_length(slot);
  if (length < 2) {
    if (!ws.resize_ws_array(slot, 2)) return false;
    std::span<int32_t> w = ws.array(slot);
    std::fill(w.begin() + length, w.end(), 0);  // a fresh record: no tail, no point
  }
  const int64_t tail = std::max<int64_t>(0, ws.array(slot)[0]);
  const int64_t need = point_set_words(n) + tail;
  if (need > run::max_work_space_words) return false;
  if (ws.get_ws_array_length(slot) >= need) return true;
  return ws.resize_ws_array(slot, need);
}

}  // namespace hf::geometry
