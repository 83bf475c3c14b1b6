// The shared event reading of the pick drags with scripted events: motion
// coalescing, every motion when asked, a custom ending event and the end of
// the events.
#include "ui/picking/pick_drag_events.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../platform/window/ring_events.h"
#include "pick_test_fixture.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"

namespace hf::ui {
namespace {

namespace pw = platform::window;
namespace ev = platform::window::event;

// Events as the window procedure posts them: a motion becomes the x and y
// events of what changed, a button comes after the motion to its place.
class PickDragEvents : public test_support::PickTest {
 protected:
  void SetUp() override {
    PickTest::SetUp();
    pw::reset_event_ring();
  }
  static void post(int32_t type, int32_t value, int32_t x) {
    pw::post_event(pw::windows().table[0], type, value, x, fixed_y);
  }
  // The x the ring reports for window x.
  static int32_t ring_x(int32_t x) {
    int px = x, py = fixed_y;
    pw::window_point_to_screen(pw::windows().table[0], px, py);
    return px;
  }
  // The steps the rules give until the drag finishes or the events end,
  // with the x of each.
  std::vector<std::pair<drag_step, int32_t>> steps(const drag_event_rules& rules) {
    std::vector<std::pair<drag_step, int32_t>> out;
    drag_event e;
    for (int n = 0; n < 10; ++n) {
      const drag_step s = next_drag_event(wi_, rules, e);
      out.emplace_back(s, s == drag_step::events_ended ? 0 : e.x);
      if (s != drag_step::moved) break;
    }
    return out;
  }
  static constexpr int32_t fixed_y = 100;
};

using step_list = std::vector<std::pair<drag_step, int32_t>>;

TEST_F(PickDragEvents, TheLatestOfARunOfMotionsCountsUntilTheRelease) {
  post(ev::pointer_motion, 0, 10);  // x and y
  post(ev::expose, 1, 0);           // served on the way; it ends the run
  post(ev::pointer_motion, 0, 20);
  post(ev::pointer_motion, 0, 30);
  post(ev::left_button, 0, 30);
  EXPECT_EQ(steps({}), (step_list{{drag_step::moved, ring_x(10)},
                                  {drag_step::moved, ring_x(30)},
                                  {drag_step::finished, ring_x(30)}}));
}

TEST_F(PickDragEvents, RulesChooseWhatIsFollowedAndWhatEndsTheDrag) {
  // Every motion counts.
  post(ev::pointer_motion, 0, 1);  // x and y
  post(ev::pointer_motion, 0, 2);
  post(ev::left_button, 0, 2);
  EXPECT_EQ(steps({.follows = is_pointer_motion_event, .supersedes = nullptr, .ends = {}}),
            (step_list{{drag_step::moved, ring_x(1)},
                       {drag_step::moved, ring_x(1)},
                       {drag_step::moved, ring_x(2)},
                       {drag_step::finished, ring_x(2)}}));
  // A press of the second button ends it; motions and the left release are
  // handed back.
  post(ev::left_button, 0, 7);
  post(ev::middle_button, 1, 8);
  EXPECT_EQ(steps({.follows = nullptr,
                   .supersedes = nullptr,
                   .ends = [](int32_t type, int32_t value) { return type == ev::middle_button && value == 1; }}),
            (step_list{{drag_step::finished, ring_x(8)}}));
}

TEST_F(PickDragEvents, TheEndOfTheEventsEndsAnUnfinishedDrag) {
  post(ev::pointer_motion, 0, 9);
  EXPECT_EQ(steps({.follows = is_pointer_xy_event, .supersedes = is_pointer_xy_event, .ends = {}}),
            (step_list{{drag_step::moved, ring_x(9)}, {drag_step::events_ended, 0}}));
}

}  // namespace
}  // namespace hf::ui
