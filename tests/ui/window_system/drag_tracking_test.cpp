/*
 * Queues motion, character and button events on the main window's ring, then checks what drag
 * tracking and polling make of them. A tracking call answers 1 for a motion to report, 0 for a
 * position outside the limits and -1 once the button is released. The drag state carries over from
 * call to call, so the order of posts and calls within a test matters.
 */
#include "ui/window_system/drag_tracking.h"

#include <gtest/gtest.h>

#include "../../platform/window/ring_events.h"
#include "headless_screen.h"

namespace hf::ui {
namespace {

namespace pw = platform::window;
namespace ev = platform::window::event;

class DragTracking : public test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    (void)pw::test_support::drain();
  }
  // y counted up from the bottom of the main window, as the ring reports it.
  static void post(int32_t type, int32_t value, int32_t x, int32_t y) {
    // The flip turns y = 96 into row screen_height - 97 for the post.
    pw::post_event(pw::windows().table[0], type, value, x, test_support::screen_height - 1 - y);
  }
  window_registry reg_;
  drag_state d_;
};

TEST_F(DragTracking, DeadZoneThenEveryMotion) {
  drag_request r;
  r.start_x = 100;
  r.start_y = 100;
  r.dead_zone = 3;
  r.x_max = r.y_max = 1000;
  int32_t dx = 0, dy = 0;
  post(ev::pointer_motion, 0, 103, 97);  // within 3 pixels: no report
  post(ev::character, 'a', 0, 0);        // dropped
  post(ev::pointer_motion, 0, 103, 96);
  // One call consumes all three events: (3, -3) does not exceed the dead zone, (3, -4) does.
  EXPECT_EQ(track_drag_motion(d_, reg_, r, dx, dy), 1);
  EXPECT_EQ(dx, 3);
  EXPECT_EQ(dy, -4);
  EXPECT_EQ(drag_state_access(d_, -1), 1);
  post(ev::pointer_motion, 0, 101, 96);
  EXPECT_EQ(track_drag_motion(d_, reg_, r, dx, dy), 1);  // back inside the dead zone
  EXPECT_EQ(dx, 1);
  post(ev::left_button, 0, 101, 96);
  EXPECT_EQ(track_drag_motion(d_, reg_, r, dx, dy), -1);
  EXPECT_EQ(d_.drag_active, 0);
}

TEST_F(DragTracking, QueuedMotionCollapsesAndOnlyFollowedAxesCount) {
  drag_request r;
  r.follow_x = false;
  r.x_max = r.y_max = 50;
  post(ev::pointer_motion, 0, 40, 10);
  post(ev::pointer_motion, 0, 40, 60);
  post(ev::left_button, 0, 40, 60);
  int32_t dx = 0, dy = 0;
  // The motion to y 10 is skipped in favour of the newest one, and dy is filled in even though the
  // answer is 0.
  EXPECT_EQ(track_drag_motion(d_, reg_, r, dx, dy), 0);  // outside: y 60
  EXPECT_EQ(dy, 60);
  EXPECT_EQ(track_drag_motion(d_, reg_, r, dx, dy), -1);
}

TEST_F(DragTracking, PollingNeverWaits) {
  int32_t value = 0, x = 0, y = 0;
  EXPECT_FALSE(poll_for_event_type(d_, reg_, ev::left_button, value, x, y));
  d_.drag_active = 1;
  post(ev::character, 'a', 0, 0);
  post(ev::left_button, 1, 5, 6);
  // The character queued ahead is discarded to reach the button event, and finding that event ends
  // the active drag.
  EXPECT_TRUE(poll_for_event_type(d_, reg_, ev::left_button, value, x, y));
  EXPECT_EQ(value, 1);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(d_.drag_active, 0);
}

}  // namespace
}  // namespace hf::ui
