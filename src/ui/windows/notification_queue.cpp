// Interface notification queue: posting with the merge rules, compaction
// after a phase change, and taking the codes in order.
#include "ui/windows/notification_queue.h"

namespace hf::ui {

namespace {

// The four phase codes exclude one another in the queue: set_output_state removes all of them
// before it adds one, so at most one is queued at a time.
bool is_phase_code(int32_t c) { return c == 2 || c == 3 || c == 4 || c == 10; }

// The sequence number must not be negative, since the remainder would then be negative too. Number
// 23 falls in ring entry 3.
int32_t& at(notification_queue& q, int32_t sequence) {
  return q.ring[static_cast<std::size_t>(sequence % notification_slots)];
}

// Removes every queued code for which drop(code) holds, keeping the order.
template <class Pred>
void remove_codes(notification_queue& q, Pred drop, int32_t before = -1) {
  // Kept codes move down in place; out never passes n, so no unread entry is overwritten. With
  // before given, only codes ahead of that sequence number can be dropped.
  int32_t out = q.first;
  const int32_t limit = before < 0 ? q.last : before - 1;
  for (int32_t n = q.first; n <= q.last; ++n) {
    const int32_t code = at(q, n);
    if (n <= limit && drop(code)) continue;
    at(q, out++) = code;
  }
  q.last = out - 1;
  if (q.first > q.last) q.notification_pending = 0;
}

bool holds(notification_queue& q, int32_t code) {
  for (int32_t n = q.first; n <= q.last; ++n)
    if (at(q, n) == code) return true;
  return false;
}

void add(notification_queue& q, int32_t code) {
  q.notification_pending = 1;
  q.compacted = 0;
  if (q.last - q.first + 1 >= notification_slots) return;
  q.last += 1;
  at(q, q.last) = code;
  // Moving both ends back by one ring length keeps the numbers small and leaves each code in its
  // entry: first 30 and last 41 become 10 and 21, and 41 and 21 both mean entry 1.
  if (q.last > 2 * notification_slots) {
    q.first -= notification_slots;
    q.last -= notification_slots;
  }
}

void compact(notification_queue& q) {
  if (q.compacted != 0) return;
  q.compacted = 1;
  for (int32_t n = q.last; n >= q.first; --n) {
    const int32_t code = at(q, n);
    // Codes behind the phase code belong to the new phase and stay. Queued 5, 6, 3 becomes 5, 3,
    // while 5, 6, 2 becomes just 2.
    if (!is_phase_code(code)) continue;
    if (code == 2 || code == 4)
      remove_codes(q, [](int32_t c) { return c == 5 || c == 6; }, n);
    else
      remove_codes(q, [](int32_t c) { return c == 6; }, n);
    return;
  }
}

}  // namespace

void init_notification_queue(notification_queue& q) {
  q.first = 0;
  q.last = -1;
  q.compacted = 1;
  q.notification_pending = 0;
  q.physical_drawn = 0;
  q.computational_drawn = 0;
}

void set_output_state(notification_queue& q, int32_t code) {
  if (q.gui_flag == 0) return;
  q.compacted = 0;
  if (code == 1 || code == 7) {
    if (!holds(q, code)) add(q, code);
  } else if (is_phase_code(code)) {
    // Removing before adding frees an entry, so a replacement fits even in a full queue.
    remove_codes(q, is_phase_code);
    q.physical_drawn = 0;
    q.computational_drawn = 0;
    add(q, code);
  } else if (code == 5 || code == 6) {
    remove_codes(q, [code](int32_t c) { return c == code; });
    add(q, code);
  }
}

int32_t next_notification(notification_queue& q) {
  // Compaction has to come first, because it may drop the very code at the front.
  compact(q);
  if (q.first > q.last) return 0;
  const int32_t code = at(q, q.first);
  q.first += 1;
  if (q.first > q.last) q.notification_pending = 0;
  return code;
}

bool is_notification_queued(notification_queue& q, int32_t code) {
  compact(q);
  for (int32_t n = q.first; n <= q.last; ++n) {
    const int32_t c = at(q, n);
    if (c == code || (code == 8 && (c == 1 || c == 7)) || (code == 9 && is_phase_code(c))) return true;
  }
  return false;
}

int32_t get_picture_drawn_flag(const notification_queue& q, std::string_view letter) {
  if (letter.empty()) return 0;
  if (letter[0] == 'p') return q.physical_drawn;
  if (letter[0] == 'c') return q.computational_drawn;
  return 0;
}

// Counts without compacting, so 5, 2 counts as two until a take or a query drops the 5.
int32_t queued_notification_count(const notification_queue& q) { return q.last - q.first + 1; }

}  // namespace hf::ui
