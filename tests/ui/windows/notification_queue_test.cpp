/*
 * Posts sequences of notification codes and checks what the queue hands back. Codes are merged or
 * dropped as they arrive, so fewer can come out than went in; next_notification then takes them
 * one at a time and returns 0 once the queue is empty. Nothing is queued while gui_flag is unset.
 */
#include "ui/windows/notification_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace hf::ui {
namespace {

std::vector<int32_t> taken(notification_queue& q) {
  std::vector<int32_t> out;
  while (int32_t c = next_notification(q)) out.push_back(c);
  return out;
}

struct queue_case {
  std::vector<int32_t> posted, taken;
};
const queue_case queue_cases[] = {
    {{1, 1}, {1}},
    {{5, 6, 5}, {6, 5}},
    {{3, 5, 4}, {4}},
    {{5, 6, 2}, {2}},
    {{3, 6, 5}, {3, 6, 5}},
    {{5, 6, 10}, {5, 10}},
    {{7, 1, 7, 8, 9, 11}, {7, 1}},
};

TEST(NotificationQueue, MergesAndCompactsAsCodesArrive) {
  for (const queue_case& c : queue_cases) {
    notification_queue q;
    q.gui_flag = 1;
    init_notification_queue(q);
    for (int32_t code : c.posted) set_output_state(q, code);
    EXPECT_EQ(taken(q), c.taken);
    EXPECT_EQ(q.notification_pending, 0);
  }
}

TEST(NotificationQueue, PhaseCodeClearsDrawnFlagsOnAnEmptyQueue) {
  notification_queue q;
  q.gui_flag = 1;
  init_notification_queue(q);
  q.physical_drawn = q.computational_drawn = 1;
  set_output_state(q, 2);
  EXPECT_EQ(get_picture_drawn_flag(q, "p"), 0);
  EXPECT_EQ(get_picture_drawn_flag(q, "c"), 0);
  // Only 2 was posted, yet a query for 9 must answer yes and one for 8 no, so the query matches
  // more than the exact code.
  EXPECT_TRUE(is_notification_queued(q, 9));
  EXPECT_FALSE(is_notification_queued(q, 8));
}

TEST(NotificationQueue, QueuesNothingWithoutWindowsAndSurvivesLongRuns) {
  notification_queue q;
  init_notification_queue(q);
  set_output_state(q, 1);
  EXPECT_EQ(next_notification(q), 0);
  // Setting the flag after the init is enough. The 1 posted before it was dropped, not held back,
  // so the first code taken below is 5.
  q.gui_flag = 1;
  // Many post-and-take rounds wrap the sequence numbers without losing a code.
  for (int round = 0; round < 500; ++round) {
    set_output_state(q, 5);
    set_output_state(q, 1);
    ASSERT_EQ(next_notification(q), 5);
    ASSERT_EQ(next_notification(q), 1);
  }
  EXPECT_LE(q.last, 2 * notification_slots);
}

}  // namespace
}  // namespace hf::ui
