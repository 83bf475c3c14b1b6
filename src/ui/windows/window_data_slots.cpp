// Per-window drawing data in the work space: layout records, lazy and
// immediate growth, the re-layout that moves each part's data up, and the
// balancing of the part-phase arrays across the open picture windows.
#include "ui/windows/window_data_slots.h"

#include <algorithm>

namespace hf::ui {

namespace {

// Keeps three parts of drawing data back to back in one work-space array per picture window,
// described by a record of laid-out sizes and requested sizes. A request leaves the parts in place
// until a capacity or offset query runs prepare, which has the relayout move them; a reservation
// of a used record resizes and moves at once. The two groups of a window have separate records but
// share its array. A current window number out of range counts as window 1.
int32_t window_of(const window_data_context& c) {
  return c.window >= 1 && c.window <= picture_window_count ? c.window : 1;
}

run::ws_slot slot_of_window(int32_t w) { return static_cast<run::ws_slot>(window_data_slot_of(w)); }

bool valid(int32_t k, int32_t s) { return k >= 1 && k <= 3 && s >= 1 && s <= 2; }

window_data_record& record_of(window_data_context& c, int32_t s, int32_t w) {
  return c.slots.records[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(w - 1)];
}

// A record in any other state has no layout: its sizes are not used, and it is reset to empty
// sizes before it takes part in one.
bool in_use(const window_data_record& r) { return r.state == data_laid_out || r.state == data_relayout_pending; }

// Takes the larger of size and request for each part, in 64 bits because three 32-bit sizes can
// exceed the 32-bit range.
int64_t total_capacity(const window_data_record& r) {
  int64_t total = 0;
  for (std::size_t k = 0; k < 3; ++k) total += std::max(r.size[k], r.request[k]);
  return total;
}

int32_t even(int32_t n) { return n + n % 2; }

void prepare(window_data_context& c, int32_t s) {
  window_data_record& r = record_of(c, s, window_of(c));
  // Pending growth is laid out first, since offsets are sums of the sizes and must match where the
  // words lie.
  if (r.state == data_relayout_pending) relayout_window_data(c, s);
  if (!in_use(r)) r = window_data_record{data_laid_out, {}, {}};
}

// Moves part k's old words up by distance, last word first.
void move_part_up(std::span<int32_t> a, int64_t from, int64_t count, int64_t distance) {
  // When distance is smaller than count the two ranges overlap, and going upwards would overwrite
  // words not yet moved.
  for (int64_t i = count - 1; i >= 0; --i) {
    const int64_t to = from + i + distance;
    if (to < static_cast<int64_t>(a.size())) a[static_cast<std::size_t>(to)] = a[static_cast<std::size_t>(from + i)];
  }
}

}  // namespace

// Window 1 gives slot 138 and window 2 gives 139; 0 shares the slot of window 1.
int32_t window_data_slot_of(int32_t w) { return w == 0 ? 138 : 137 + w; }

int32_t current_window_data_slot(const window_data_context& c) { return window_data_slot_of(window_of(c)); }

int32_t window_data_capacity(window_data_context& c, int32_t k, int32_t s) {
  if (!valid(k, s)) return 0;
  prepare(c, s);
  const window_data_record& r = record_of(c, s, window_of(c));
  return std::max(r.size[static_cast<std::size_t>(k - 1)], r.request[static_cast<std::size_t>(k - 1)]);
}

int32_t window_data_offset(window_data_context& c, int32_t k, int32_t s) {
  if (!valid(k, s)) return 0;
  prepare(c, s);
  const window_data_record& r = record_of(c, s, window_of(c));
  int32_t off = c.ws.get_ws_array_offset(slot_of_window(window_of(c)));
  // Sizes 10, 4 and 6 put part 3 at 14 words past the array's start.
  for (int32_t j = 1; j < k; ++j) off += r.size[static_cast<std::size_t>(j - 1)];
  return off;
}

void request_window_data(window_data_context& c, int32_t k, int32_t n, int32_t s) {
  if (!valid(k, s)) return;
  n = even(n);
  window_data_record& r = record_of(c, s, window_of(c));
  if (!in_use(r)) r = window_data_record{data_relayout_pending, {}, {}};
  const auto i = static_cast<std::size_t>(k - 1);
  if (n <= r.size[i]) return;
  // Only the request is noted; size stays, because the words keep their old places until the
  // relayout.
  r.request[i] = n;
  r.state = data_relayout_pending;
  (void)c.ws.set_ws_array_length(slot_of_window(window_of(c)), total_capacity(r));
}

void reserve_window_data(window_data_context& c, int32_t k, int32_t n, int32_t s) {
  if (!valid(k, s)) return;
  n = even(n);
  window_data_record& r = record_of(c, s, window_of(c));
  const auto i = static_cast<std::size_t>(k - 1);
  const run::ws_slot slot = slot_of_window(window_of(c));
  // Without an earlier layout there are no words to move, so the size is set directly and no
  // relayout follows.
  if (!in_use(r)) {
    r = window_data_record{data_laid_out, {}, {}};
    r.size[i] = n;
    (void)c.ws.resize_ws_array(slot, n);
    return;
  }
  if (r.size[i] >= n) return;
  // The request is stored before the resize because total_capacity counts it.
  r.request[i] = n;
  if (!c.ws.resize_ws_array(slot, total_capacity(r))) {
    r.request[i] = 0;  // the work space refused: the layout stays as it was
    return;
  }
  // Set just before the call, as the relayout returns at once in any other state.
  r.state = data_relayout_pending;
  relayout_window_data(c, s);
}

void relayout_window_data(window_data_context& c, int32_t s) {
  if (s < 1 || s > 2) return;
  window_data_record& r = record_of(c, s, window_of(c));
  if (r.state != data_relayout_pending) return;
  r.state = data_laid_out;
  int64_t growth = 0;
  for (std::size_t k = 0; k < 3; ++k) growth += std::max(r.request[k] - r.size[k], 0);
  if (growth == 0) return;
  std::span<int32_t> a = c.ws.array(slot_of_window(window_of(c)));
  int64_t end = static_cast<int64_t>(r.size[0]) + r.size[1] + r.size[2];
  // Parts go last to first, so each moves into space already vacated. Sizes 10, 4, 6 with 8
  // requested for part 2 give growth 4: part 3 moves from 14 to 18, part 2 stays at 10 and its new
  // words 14 to 17 are zeroed. At growth 0 the parts left neither move nor grow.
  for (int k = 2; k >= 0 && growth != 0; --k) {
    const auto i = static_cast<std::size_t>(k);
    const int32_t old_size = r.size[i];
    const int32_t fresh = std::max(r.size[i], r.request[i]);
    const int64_t d = fresh - old_size;
    r.size[i] = fresh;
    r.request[i] = 0;
    // A part's own new words lie behind its old ones, so its growth comes off first; what remains
    // is the growth of the parts before it, which is its shift.
    growth -= d;
    end -= old_size;  // the part's old start
    if (growth != 0) move_part_up(a, end, old_size, growth);
    const int64_t tail = end + growth + old_size;
    for (int64_t j = 0; j < d && tail + j < static_cast<int64_t>(a.size()); ++j)
      a[static_cast<std::size_t>(tail + j)] = 0;
  }
}

int32_t picture_data_offset(window_data_context& c) { return window_data_offset(c, 1, 2); }
int32_t picture_data_capacity(window_data_context& c) { return window_data_capacity(c, 1, 2); }
void reserve_picture_data(window_data_context& c, int32_t n) { reserve_window_data(c, 1, n, 2); }

// Phase words 3 and 10 copy the source's words but not its record, so they fall into the same
// parts only where both records have equal sizes.
void copy_window_data(window_data_context& c, int32_t source, int32_t phase_word, int32_t picture_work_length) {
  if (phase_word == 3 || phase_word == 10) {
    if (source < 1 || source > picture_window_count) return;
    const run::ws_slot from = slot_of_window(source), to = slot_of_window(window_of(c));
    if (from == to) return;
    const int64_t n = c.ws.get_ws_array_length(from);
    if (!c.ws.resize_ws_array(to, n)) return;
    // Both spans are taken after the resize, since that can move the arrays.
    std::span<const int32_t> a = c.ws.array(from);
    std::span<int32_t> b = c.ws.array(to);
    std::copy_n(a.begin(), std::min(a.size(), b.size()), b.begin());
  } else if (phase_word == 4) {
    reserve_window_data(c, 1, picture_work_length, 2);
  }
}

// The first pass finds the largest size of each part over the open windows, the second requests it
// wherever a window has less.
void balance_window_data(window_data_context& c, const picture_windows& pw, int32_t phase_word,
                         int32_t picture_work_length) {
  if (phase_word != 3 && phase_word != 10) return;
  std::array<int32_t, 3> most{};
  for (int32_t i = 1; i <= picture_window_count; ++i) {
    if (pw.records[static_cast<std::size_t>(i)].window_id == 0) continue;
    most[0] = std::max(most[0], picture_work_length);
    const window_data_record& r = record_of(c, 1, i);
    if (!in_use(r)) continue;
    // Starts at the second part, because the first takes its target from picture_work_length
    // alone.
    for (std::size_t k = 1; k < 3; ++k) most[k] = std::max({most[k], r.size[k], r.request[k]});
  }
  bool grown = false;
  for (int32_t i = 1; i <= picture_window_count; ++i) {
    if (pw.records[static_cast<std::size_t>(i)].window_id == 0) continue;
    window_data_record& r = record_of(c, 1, i);
    if (!in_use(r)) r = window_data_record{data_laid_out, {}, {}};
    int64_t count = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      const int32_t m = even(most[k]);
      if (r.size[k] < m) {
        r.state = data_relayout_pending;
        r.request[k] = m;
        // Adds the length this window needs: sizes 10, 8, 6 against targets 20, 8, 6 give 34.
        count += m;
      } else {
        count += std::max(r.size[k], r.request[k]);
      }
    }
    const run::ws_slot slot = slot_of_window(i);
    if (c.ws.get_ws_array_length(slot) < count) {
      (void)c.ws.set_ws_array_length(slot, count);
      grown = true;
    }
  }
  // One call after the loop serves the lengths set for all windows.
  if (grown) (void)c.ws.grow_ws_arrays();
}

}  // namespace hf::ui
