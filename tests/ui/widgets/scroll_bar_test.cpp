// The scroll bar: its value model, arrows and page steps with their
// auto-repeat while a button is held, thumb drags, button-2 jumps, cursor
// keys and presses that change nothing.
#include "ui/widgets/scroll_bar.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../platform/window/ring_events.h"
#include "panel_window_fixture.h"

namespace hf::ui {
namespace {

namespace pw = platform::window;
namespace ev = platform::window::event;

// A bar at (20, 20), 15 x 200: inner box x 22..32, y 22..217, arrows 11
// pixels, track length 166.
class ScrollBar : public test_support::PanelWindowTest {
 protected:
  void SetUp() override {
    PanelWindowTest::SetUp();
    (void)add_panel(0, 0, 400, 300);
    const int32_t top = wi_.widgets.pool_top;
    bar_ = create_widget(wi_.widgets, 7);
    ASSERT_EQ(bar_, top + 15);
    set_widget_position(wi_.widgets, bar_, 20, 20);
    set_scroll_bar(wi_.widgets, bar_, 15, 200, 100, 0.0f, 0, 2, 10);
    wi_.services.sleep_microseconds = [this](int32_t us) { sleeps_.push_back(us); };
    draw_scroll_bar(wi_, bar_);
    (void)pw::test_support::drain();
  }
  scroll_bar_record rec() { return scroll_bar_record{{&wi_.widgets, bar_}}; }
  int32_t value() { return get_scroll_value(wi_.widgets, bar_); }
  int32_t press(int32_t type, int32_t x, int32_t y) {
    int32_t change = -999;
    handle_scroll_bar_event(wi_, bar_, type, 1, x, y, 0, 0, change);
    EXPECT_EQ(rec().last_change(), change);
    return change;
  }
  int32_t key(int32_t type) {
    int32_t change = -999;
    handle_scroll_bar_event(wi_, bar_, type, 1, 0, 0, 0, 0, change);
    return change;
  }
  int32_t repeat() {
    repeat_scroll_bar(wi_, bar_);
    return rec().last_change();
  }
  static void post(int32_t type, int32_t value, int32_t x, int32_t y) {
    pw::post_event(pw::windows().table[0], type, value, x, test_support::screen_height - 1 - y);
  }
  // The pixel on the base line of the upper arrow (y 206) and of the lower (y 33).
  uint32_t upper_base() { return pixel(27, 206); }
  uint32_t lower_base() { return pixel(27, 33); }
  static constexpr uint32_t white = 0xFFFFFFu, black = 0x000000u;

  int32_t bar_ = 0;
  std::vector<int32_t> sleeps_;
};

TEST_F(ScrollBar, ValuesAndOffsetsFollowTheRange) {
  struct value_case {
    int32_t range, set, thumb;
    float offset;
    int32_t value;
  };
  const value_case cases[] = {
      {0, 50, 172, 0.0f, 0},       // nothing to scroll: the thumb fills the track
      {100, 40, 72, 40.0f, 40},
      {100, 150, 72, 100.0f, 100}, // limited to the range
      {166, 166, 6, 166.0f, 166},  // S = L
      {332, 332, 6, 166.0f, 332},  // S > L: the thumb ends at offset L
      {332, 100, 6, 50.0f, 100},   // two values a pixel
  };
  for (const value_case& c : cases) {
    SCOPED_TRACE(c.range * 1000 + c.set);
    set_scroll_bar(wi_.widgets, bar_, -1, -1, c.range, 0.0f, 0, -1, -1);
    EXPECT_EQ(scroll_track_length(wi_.widgets, bar_), 166);
    EXPECT_EQ(scroll_thumb_length(wi_.widgets, bar_), c.thumb);
    set_scroll_value(wi_, bar_, c.set);
    EXPECT_FLOAT_EQ(get_scroll_offset(wi_.widgets, bar_), c.offset);
    EXPECT_EQ(value(), c.value);
  }
  // set_scroll_bar turns a value into an offset with the new range.
  set_scroll_bar(wi_.widgets, bar_, -1, -1, 332, -1.0f, 100, -1, -1);
  EXPECT_FLOAT_EQ(get_scroll_offset(wi_.widgets, bar_), 50.0f);
  set_scroll_offset(wi_, bar_, -5.0f);
  EXPECT_FLOAT_EQ(get_scroll_offset(wi_.widgets, bar_), 0.0f);
  set_scroll_offset(wi_, bar_, 1000.0f);
  EXPECT_FLOAT_EQ(get_scroll_offset(wi_.widgets, bar_), 166.0f);
}

TEST_F(ScrollBar, MovingTheThumbErasesItsOldPlace) {
  // The thumb (72 pixels) at offset 0 spans y 134..205; at 60, 74..145.
  const auto inside = [&](int32_t y) { return pixel(27, y); };
  EXPECT_EQ(inside(200), 0x999999u);  // face colour 4
  EXPECT_EQ(inside(100), 0x666666u);  // track colour 3
  set_scroll_value(wi_, bar_, 60);
  EXPECT_EQ(inside(200), 0x666666u);
  EXPECT_EQ(inside(100), 0x999999u);
  EXPECT_EQ(pixel(20, 100), black);  // the track's outer top-left line
  EXPECT_EQ(pixel(34, 100), white);  // and its outer right line
}

TEST_F(ScrollBar, AHeldUpperArrowStepsEveryTenthOfASecondUntilZero) {
  set_scroll_value(wi_, bar_, 5);
  EXPECT_EQ(upper_base(), black);
  EXPECT_EQ(press(ev::left_button, 27, 210), -2);
  EXPECT_EQ(upper_base(), white);  // drawn pressed
  EXPECT_EQ(wi_.scroll_repeat.kind, 1);
  EXPECT_EQ(repeat(), -2);
  EXPECT_EQ(repeat(), -1);  // cut at 0
  EXPECT_EQ(repeat(), 0);   // nothing left: the repeat ends
  EXPECT_EQ(value(), 0);
  EXPECT_EQ(wi_.scroll_repeat.kind, 0);
  EXPECT_EQ(upper_base(), black);
  EXPECT_EQ(sleeps_, (std::vector<int32_t>{100'000, 100'000, 100'000}));
}

TEST_F(ScrollBar, AReleaseEndsTheRepeatAndAStepAtTheEndDoesNothing) {
  set_scroll_value(wi_, bar_, 50);
  EXPECT_EQ(press(ev::left_button, 27, 25), 2);
  EXPECT_EQ(lower_base(), black);  // pressed
  post(ev::left_button, 0, 27, 25);
  EXPECT_EQ(repeat(), 0);
  EXPECT_EQ(value(), 52);
  EXPECT_EQ(wi_.scroll_repeat.kind, 0);
  EXPECT_EQ(lower_base(), white);
  // At the end of the range the lower arrow is not drawn pressed and the
  // press is consumed with its release.
  set_scroll_value(wi_, bar_, 100);
  post(ev::left_button, 0, 27, 25);
  EXPECT_EQ(press(ev::left_button, 27, 25), 0);
  EXPECT_EQ(lower_base(), white);
  EXPECT_EQ(wi_.scroll_repeat.kind, 0);
  EXPECT_TRUE(pw::test_support::drain().empty());
}

TEST_F(ScrollBar, PressesOffTheArrowsPageOrDragTheThumb) {
  // The thumb (72 pixels) at offset 0 spans y 134..205.
  EXPECT_EQ(press(ev::left_button, 27, 100), 10);  // below it: a page down
  EXPECT_EQ(repeat(), 10);
  post(ev::left_button, 0, 27, 100);
  EXPECT_EQ(repeat(), 0);
  EXPECT_EQ(sleeps_, (std::vector<int32_t>{200'000, 200'000}));
  EXPECT_EQ(value(), 20);
  EXPECT_EQ(press(ev::left_button, 27, 200), -10);  // above it (now 114..185): a page up
  post(ev::left_button, 0, 27, 200);
  EXPECT_EQ(repeat(), 0);
  // Dragging the thumb down 10 pixels adds 10; the release ends the drag.
  ASSERT_EQ(value(), 10);
  post(ev::pointer_motion, 0, 27, 140);
  EXPECT_EQ(press(ev::left_button, 27, 150), 10);
  EXPECT_EQ(wi_.scroll_repeat.kind, 1);
  post(ev::pointer_motion, 0, 27, 145);
  EXPECT_EQ(repeat(), -5);
  post(ev::left_button, 0, 27, 145);
  EXPECT_EQ(repeat(), 0);
  EXPECT_EQ(wi_.scroll_repeat.kind, 0);
  EXPECT_EQ(value(), 15);
}

TEST_F(ScrollBar, AButton2PressCentresTheThumbOnThePointer) {
  // offset = (217 - 11 - 1) - 71 / 2 - 150 = 19.5
  EXPECT_EQ(press(ev::middle_button, 27, 150), 20);
  EXPECT_EQ(wi_.scroll_repeat.kind, 2);
  post(ev::pointer_motion, 0, 27, 140);
  EXPECT_EQ(repeat(), 10);
  post(ev::middle_button, 0, 27, 140);
  EXPECT_EQ(repeat(), 0);
  EXPECT_EQ(wi_.scroll_repeat.kind, 0);
  // Button 2 on an arrow steps a page.
  EXPECT_EQ(press(ev::middle_button, 27, 210), -10);
  post(ev::middle_button, 0, 27, 210);
  EXPECT_EQ(repeat(), 0);
  EXPECT_EQ(sleeps_, (std::vector<int32_t>{200'000}));
}

TEST_F(ScrollBar, KeysStepOnceAndReleaseTheirArrow) {
  EXPECT_EQ(key(ev::up), 0);  // at 0: ignored
  EXPECT_EQ(wi_.scroll_repeat.kind, 0);
  EXPECT_EQ(key(ev::page_down), 10);
  EXPECT_EQ(lower_base(), black);
  EXPECT_EQ(wi_.scroll_repeat.kind, ev::page_down);
  EXPECT_EQ(repeat(), 0);
  EXPECT_EQ(lower_base(), white);
  EXPECT_EQ(key(ev::up), -2);
  EXPECT_EQ(repeat(), 0);
  EXPECT_EQ(value(), 8);
}

TEST_F(ScrollBar, PressesThatChangeNothingAreConsumedWithTheirRelease) {
  struct press_case {
    int32_t range, x, y;
  };
  const press_case cases[] = {
      {100, 21, 100},  // on the two-pixel frame
      {100, 27, 219},
      {0, 27, 25},     // nothing to scroll: lower arrow, track, upper arrow
      {0, 27, 100},
      {0, 27, 210},
  };
  for (const press_case& c : cases) {
    SCOPED_TRACE(c.range * 1000 + c.y);
    set_scroll_bar(wi_.widgets, bar_, -1, -1, c.range, 0.0f, 0, -1, -1);
    post(ev::left_button, 0, c.x, c.y);
    EXPECT_EQ(press(ev::left_button, c.x, c.y), 0);
    EXPECT_EQ(wi_.scroll_repeat.kind, 0);
    EXPECT_TRUE(pw::test_support::drain().empty());
  }
}

}  // namespace
}  // namespace hf::ui
