// The 2D curve store: records, the point pool and its growth, curve deletion
// and the moves of the pool when points are deleted or inserted.
#include "geometry/curves_2d/curve_2d_store.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "run/work_space/work_space.h"

namespace hf::geometry {

// Curve n's record starts at index 5(n - 1), so curve 3 reads index 10. The array is fetched on
// each call because growing any array may move it. The size test covers a count that runs ahead of
// the array, and 0 then means the same as a deleted curve.
int32_t curve_2d_store::first_word(int32_t n) const {
  if (n < 1 || n > st_.curve2d_count) return 0;
  const std::span<const int32_t> h = std::as_const(ws_).array(run::ws_slot::curve2d_records);
  const std::size_t w = static_cast<std::size_t>(curve2d_record_words) * static_cast<std::size_t>(n - 1);
  return w < h.size() ? h[w] : 0;
}

int32_t curve_2d_store::point_count(int32_t n) const {
  if (n < 1 || n > st_.curve2d_count) return 0;
  const std::span<const int32_t> h = std::as_const(ws_).array(run::ws_slot::curve2d_records);
  const std::size_t w = static_cast<std::size_t>(curve2d_record_words) * static_cast<std::size_t>(n - 1) + 1;
  return w < h.size() ? h[w] : 0;
}

// The single place where record words change after a curve exists, so the revision rises with each
// change. A number outside the range is dropped silently, which lets close_segment run harmlessly
// while no curve is current.
void curve_2d_store::set_record(int32_t n, int32_t first, int32_t count) {
  if (n < 1 || n > st_.curve2d_count) return;
  const std::span<int32_t> h = ws_.array(run::ws_slot::curve2d_records);
  const std::size_t w = static_cast<std::size_t>(curve2d_record_words) * static_cast<std::size_t>(n - 1);
  if (w + 1 >= h.size()) return;
  ++st_.revision;
  h[w] = first;
  h[w + 1] = count;
}

void curve_2d_store::set_point_count(int32_t n, int32_t count) { set_record(n, first_word(n), count); }

bool curve_2d_store::can_hold_curves(int64_t count) const {
  const int64_t length = int64_t{curve2d_record_words} * count;
  if (length > run::max_work_space_words) return false;
  // Only the growth beyond the capacity already held has to fit, measured against the larger of
  // the present and the reserved block.
  const int64_t growth = length - ws_.get_ws_array_capacity(run::ws_slot::curve2d_records);
  if (growth <= 0) return true;
  const int64_t block = std::max(ws_.length(), ws_.reserved_length());
  return growth <= block - ws_.ws_used_end();
}

bool curve_2d_store::size_headers(int32_t count) {
  if (count <= st_.curve2d_count) return true;
  const int32_t old_count = st_.curve2d_count;
  const int64_t length = int64_t{curve2d_record_words} * count;
  if (!ws_.set_ws_array_length(run::ws_slot::curve2d_records, length)) return false;
  if (!ws_.grow_ws_arrays()) return false;
  // Fetched only after the growth, since a span taken earlier could point at the old place.
  const std::span<int32_t> h = ws_.array(run::ws_slot::curve2d_records);
  if (static_cast<int64_t>(h.size()) < length) return false;
  // Only the new records are cleared: going from 2 to 4 curves zeroes indices 10 to 19. The count
  // is raised after this, so a failed growth leaves it as it was.
  std::fill(h.begin() + int64_t{curve2d_record_words} * old_count, h.begin() + length, 0);
  st_.curve2d_count = count;
  ++st_.revision;
  return true;
}

// Both growth steps come before the current curve changes, so a failure leaves the previous curve
// current. Points appended to that curve since its last close_segment are not in its record and
// must be closed first.
bool curve_2d_store::open_curve(int32_t n) {
  if (!size_headers(n)) return false;
  if (!reserve_words(3)) return false;
  st_.current_2d_curve = n;
  st_.current_2d_curve_points = 0;
  // Pool words count from 1 and the top starts at 0, so the first curve begins at word 1. Later
  // curves skip one word: with the top at 7, the next curve starts at 8.
  st_.curve2d_data_top += 1;
  set_record(n, st_.curve2d_data_top, 0);
  return true;
}

bool curve_2d_store::reserve_words(int64_t extra) {
  const int64_t needed = int64_t{st_.curve2d_data_top} + extra;
  const int64_t length = ws_.get_ws_array_length(run::ws_slot::curve2d_data);
  if (needed <= length) return true;
  if (needed > run::max_work_space_words) return false;
  // The pool grows by at least half its length, so that a long run of appends
  // moves the arrays behind it a logarithmic number of times.
  int64_t wanted = std::min<int64_t>(run::max_work_space_words,
                                     std::max({needed, int64_t{st_.curve2d_data_length}, length + length / 2}));
  // Near the end of the work space only what is needed is asked for.
  if (!ws_.has_room_for(wanted - length)) wanted = needed;
  if (!ws_.resize_ws_array(run::ws_slot::curve2d_data, wanted)) return false;
  // Records the words needed, not the larger size that may have been obtained, so this value can
  // trail the array's real length.
  st_.curve2d_data_length = static_cast<int32_t>(std::max<int64_t>(st_.curve2d_data_length, needed));
  return true;
}

bool curve_2d_store::has_room_for_points(int64_t n) const {
  // Two words a point, and the one an append may skip. Points of more words
  // than the whole work space holds are never meant (an angle of many turns):
  // refused before the work space grows for them.
  if (n < 0 || n > run::max_work_space_words / 2 || 2 * n + 2 > ws_.length()) return false;
  // The same 2n + 2 words that append_all reserves: with the top at 100, 10 points need 122.
  const int64_t needed = int64_t{st_.curve2d_data_top} + 2 * n + 2;
  const int64_t length = ws_.get_ws_array_length(run::ws_slot::curve2d_data);
  if (needed <= length) return true;
  return needed <= run::max_work_space_words && ws_.has_room_for(needed - length);
}

bool curve_2d_store::room_check() {
  if (int64_t{st_.curve2d_data_top} + room_check_margin_words < st_.curve2d_data_length) return true;
  // Raising the length first makes the request below come out at exactly the new length. With the
  // top at 3000 and a length of 5000, 5500 is not below 5000, so 10000 words are asked for.
  st_.curve2d_data_length += pool_growth_words;
  return reserve_words(int64_t{st_.curve2d_data_length} - st_.curve2d_data_top);
}

float curve_2d_store::pool_real(int64_t word) const {
  const std::span<const int32_t> pool = std::as_const(ws_).array(run::ws_slot::curve2d_data);
  if (word < 1 || word > static_cast<int64_t>(pool.size())) return 0.0f;
  // The pool holds integers, so a real is carried as its bit pattern, never converted by value.
  // Word 1 is index 0.
  return std::bit_cast<float>(pool[static_cast<std::size_t>(word - 1)]);
}

void curve_2d_store::set_pool_real(int64_t word, float value) {
  const std::span<int32_t> pool = ws_.array(run::ws_slot::curve2d_data);
  if (word < 1 || word > static_cast<int64_t>(pool.size())) return;
  ++st_.revision;
  pool[static_cast<std::size_t>(word - 1)] = std::bit_cast<int32_t>(value);
}

bool curve_2d_store::append(float x, float z) {
  // A point fills words top and top + 1. With a length of 10, a top of 9 still fits and a top of
  // 10 makes the pool grow.
  if (int64_t{st_.curve2d_data_top} + 1 > ws_.get_ws_array_length(run::ws_slot::curve2d_data)) {
    st_.curve2d_data_length += pool_growth_words;
    if (!reserve_words(int64_t{st_.curve2d_data_length} - st_.curve2d_data_top)) return false;
  }
  set_pool_real(st_.curve2d_data_top, x);
  set_pool_real(int64_t{st_.curve2d_data_top} + 1, z);
  st_.curve2d_data_top += 2;
  // Counts only in the state; point_count and points do not see the new point until close_segment
  // writes the record.
  st_.current_2d_curve_points += 1;
  return true;
}

bool curve_2d_store::append_all(std::span<const point_2d> points) {
  // Reserving for the whole run first means that a refusal leaves no part of it appended.
  if (!reserve_words(2 * static_cast<int64_t>(points.size()) + 2)) return false;
  for (const point_2d& p : points) {
    if (!append(p)) return false;
  }
  return true;
}

point_2d curve_2d_store::last_point(int back) const {
  // The top is the next free word, so the last x lies two below it and the one before four below.
  const int64_t w = int64_t{st_.curve2d_data_top} - 2 - 2 * int64_t{back};
  return {pool_real(w), pool_real(w + 1)};
}

void curve_2d_store::replace_last_point(const point_2d& p) {
  set_pool_real(int64_t{st_.curve2d_data_top} - 2, p.x);
  set_pool_real(int64_t{st_.curve2d_data_top} - 1, p.z);
}

void curve_2d_store::remove_last_point() {
  // Without this stop the top would step back into the words of an earlier curve.
  if (st_.current_2d_curve_points < 1) return;
  st_.curve2d_data_top -= 2;
  st_.current_2d_curve_points -= 1;
}

void curve_2d_store::close_segment() { set_point_count(st_.current_2d_curve, st_.current_2d_curve_points); }

point_2d curve_2d_store::point(int32_t n, int32_t k) const {
  // With the first word at 11, point 3 has its x at word 15 and its z at 16. k is not compared
  // with the point count.
  const int64_t w = int64_t{first_word(n)} + 2 * int64_t{k} - 2;
  return {pool_real(w), pool_real(w + 1)};
}

void curve_2d_store::set_point(int32_t n, int32_t k, const point_2d& p) {
  const int64_t w = int64_t{first_word(n)} + 2 * int64_t{k} - 2;
  set_pool_real(w, p.x);
  set_pool_real(w + 1, p.z);
}

std::vector<point_2d> curve_2d_store::points(int32_t n) const {
  const int32_t count = point_count(n);
  std::vector<point_2d> out;
  out.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int32_t k = 1; k <= count; ++k) out.push_back(point(n, k));
  return out;
}

void curve_2d_store::delete_2d_curve(int32_t n) {
  if (n < 1 || n > st_.curve2d_count) return;
  // The points stay in the pool and the curve count is not lowered; only the record is emptied.
  set_record(n, 0, 0);
  if (n == st_.current_2d_curve) st_.current_2d_curve = 0;
}

// Expects 1 <= k1 <= k2 <= the point count. With the first word at 11, deleting points 2 to 3
// gives d = 4, and word 17 moves to 13, where point 2 began.
void curve_2d_store::delete_points(int32_t n, int32_t k1, int32_t k2) {
  const int32_t w1 = first_word(n);
  const int32_t d = 2 * (k2 - k1 + 1);
  const std::span<int32_t> pool = ws_.array(run::ws_slot::curve2d_data);
  const int64_t from = int64_t{w1} + 2 * int64_t{k2};  // first word kept after the deleted run
  const int64_t top = std::min<int64_t>(st_.curve2d_data_top, static_cast<int64_t>(pool.size()) + 1);
  // Runs upward because each word moves to a lower place; the other direction would overwrite
  // words not yet copied.
  for (int64_t w = from; w < top; ++w) pool[static_cast<std::size_t>(w - d - 1)] = pool[static_cast<std::size_t>(w - 1)];
  st_.curve2d_data_top -= d;
  set_point_count(n, point_count(n) - (k2 - k1 + 1));
  for (int32_t m = 1; m <= st_.curve2d_count; ++m) {
    const int32_t wm = first_word(m);
    // Only curves stored behind this one shift. Curve n itself fails the strict test, and so do
    // deleted curves, whose first word is 0.
    if (wm > w1) set_record(m, wm - d, point_count(m));
  }
  if (n == st_.current_2d_curve) st_.current_2d_curve_points = point_count(n);
}

bool curve_2d_store::insert_points(int32_t n, int32_t k, std::span<const point_2d> points) {
  const int32_t m = static_cast<int32_t>(points.size());
  if (m == 0) return true;
  // Must precede the fetch of the pool, which this growth may move.
  if (!reserve_words(2 * int64_t{m} + 2)) return false;
  const int32_t w1 = first_word(n);
  const std::span<int32_t> pool = ws_.array(run::ws_slot::curve2d_data);
  const int64_t from = int64_t{w1} + 2 * int64_t{k};
  // Runs downward, the reverse of delete_points, because words move up. With the first word at 11,
  // k = 1 and two new points, word 13 moves to 17 and words 13 to 16 become free.
  for (int64_t w = int64_t{st_.curve2d_data_top} - 1; w >= from; --w)
    pool[static_cast<std::size_t>(w + 2 * m - 1)] = pool[static_cast<std::size_t>(w - 1)];
  for (int32_t i = 0; i < m; ++i) {
    pool[static_cast<std::size_t>(from + 2 * i - 1)] = std::bit_cast<int32_t>(points[static_cast<std::size_t>(i)].x);
    pool[static_cast<std::size_t>(from + 2 * i)] = std::bit_cast<int32_t>(points[static_cast<std::size_t>(i)].z);
  }
  st_.curve2d_data_top += 2 * m;
  set_point_count(n, point_count(n) + m);
  for (int32_t c = 1; c <= st_.curve2d_count; ++c) {
    const int32_t wc = first_word(c);
    if (wc > w1) set_record(c, wc + 2 * m, point_count(c));
  }
  // Keeps the running count in step with the record, or the next close_segment would write back
  // the old number.
  if (n == st_.current_2d_curve) st_.current_2d_curve_points = point_count(n);
  return true;
}

}  // namespace hf::geometry
