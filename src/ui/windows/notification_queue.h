// Interface notification queue: codes that the computing side posts while a
// command runs (1 text written, 2 control phase, 3 and 10 part phase, 4 merge
// phase, 5 picture drawn, 6 listing ended, 7 like 1), merged as they arrive
// and taken by the command-line reader when it is idle.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace hf::ui {

inline constexpr int32_t notification_slots = 20;

// Sequence number n sits in ring entry n mod 20; empty when first > last.
struct notification_queue {
  std::array<int32_t, notification_slots> ring{};
  int32_t first = 0;
  int32_t last = -1;
  int32_t compacted = 1;
  int32_t notification_pending = 0;
  int32_t physical_drawn = 0;       // a picture went to the physical window since the phase change
  int32_t computational_drawn = 0;  // the same for the computational window
  int32_t gui_flag = 0;             // nothing is queued while 0
};

void init_notification_queue(notification_queue& q);
// Posts a code; 1 and 7 are not queued twice, a phase code replaces every
// phase code and clears the drawn flags, 5 and 6 replace their earlier copy.
// A full queue drops the code; unknown codes are ignored.
void set_output_state(notification_queue& q, int32_t code);
// The oldest code, removed; 0 when empty.
int32_t next_notification(notification_queue& q);
// 8 asks for 1 or 7, 9 for any phase code.
bool is_notification_queued(notification_queue& q, int32_t code);
// "p" the physical window's flag, "c" the computational window's, else 0.
int32_t get_picture_drawn_flag(const notification_queue& q, std::string_view letter);
int32_t queued_notification_count(const notification_queue& q);

}  // namespace hf::ui
