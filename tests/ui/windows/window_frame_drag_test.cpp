// Placing the frame of a new picture window with the pointer: the frame
// follows the pointer, its far corner follows it after the press, and the
// release gives the square client area; with no events nothing changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "command_window/command_window_fixture.h"
#include "headless_screen.h"
#include "platform/window/event_ring.h"
#include "platform/window/overlay.h"
#include "platform/window/window_record.h"
#include "ui/phase/window_startup.h"
#include "ui/windows/picture_window_switching.h"

namespace hf::ui {
namespace {

namespace pw = platform::window;
namespace ev = platform::window::event;

class WindowFrameDrag : public test_support::CommandWindow {
 protected:
  // y counted up from the bottom of the main window, as the ring reports it.
  static void post(int32_t type, int32_t value, int32_t x, int32_t y) {
    pw::post_event(pw::windows().table[0], type, value, x, test_support::screen_height - 1 - y);
  }
};

// The frame's loop lays the windows out again when the main window's client
// area changes in either side, not only in both.
TEST(MainAreaChanged, EitherSideCounts) {
  const struct {
    int width, height;
    bool changed;
  } cases[] = {{1024, 748, false}, {700, 748, true}, {1024, 500, true}, {700, 500, true}, {1100, 748, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(main_area_changed(c.width, c.height, 1024, 748), c.changed);
  }
}

TEST_F(WindowFrameDrag, NothingToReadLeavesTheProposedFrame) {
  int32_t x = 7, y = 9, size = 300;
  drag_window_frame(wi_, x, y, size, 50);  // no physical window yet
  EXPECT_EQ((std::array{x, y, size}), (std::array{7, 9, 300}));
  ASSERT_EQ(activate_window_kind(wi_, 9), 1);
  drag_window_frame(wi_, x, y, size, 50);
  EXPECT_EQ((std::array{x, y, size}), (std::array{7, 9, 300}));
}

struct drag_case {
  const char* name;
  int32_t press_x, press_y, release_x, release_y;
  int32_t dx, dy;  // pixels covered from the press to the release, signed
};
constexpr drag_case drag_cases[] = {
    {"within the dead zone", 100, 500, 103, 497, 0, 0},
    {"down and right", 100, 500, 300, 200, 201, 301},
    {"up and left", 400, 300, 250, 450, -149, -149},
    {"smaller than the minimum", 100, 500, 110, 490, 11, 11},
};

TEST_F(WindowFrameDrag, TheReleaseGivesTheSquareClientArea) {
  ASSERT_EQ(activate_window_kind(wi_, 9), 1);
  int fw = 0, fh = 0;
  pw::get_window_frame_size(fw, fh);
  for (const drag_case& c : drag_cases) {
    SCOPED_TRACE(c.name);
    post(ev::pointer_motion, 0, c.press_x - 40, c.press_y + 30);  // the frame follows before the press
    post(ev::left_button, 1, c.press_x, c.press_y);
    post(ev::character, 'a', 0, 0);  // dropped while dragging
    post(ev::pointer_motion, 0, c.release_x, c.release_y);
    post(ev::left_button, 0, c.release_x, c.release_y);
    int32_t x = 0, y = 0, size = 300;
    drag_window_frame(wi_, x, y, size, 50);
    const int32_t side = c.dx == 0 ? 300 : std::max({std::abs(c.dx) - 2 * fw, std::abs(c.dy) - 2 * fw - fh, 50});
    const int32_t width = side + 2 * fw, height = side + 2 * fw + fh;
    const int32_t left = c.dx < 0 ? c.press_x - width + 1 : c.press_x;
    const int32_t bottom = c.dy < 0 ? c.press_y : c.press_y - height + 1;
    EXPECT_EQ(size, side);
    EXPECT_EQ(x, left + fw);
    EXPECT_EQ(y, bottom + fw);
    EXPECT_EQ(pw::test_event(), 0);  // every event was read
  }
}

// A key before the press gives the placement up: the frame is erased, the
// proposed frame kept, and the key and everything after it stay in the ring
// for the command line.
TEST_F(WindowFrameDrag, AKeyBeforeThePressLeavesItForTheCommandLine) {
  ASSERT_EQ(activate_window_kind(wi_, 9), 1);
  const struct {
    const char* name;
    int32_t type, value;
  } keys[] = {{"a character", ev::character, 'e'}, {"F4", ev::f1 << 3, 0}, {"a cursor key", ev::up, 0}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    post(ev::pointer_motion, 0, 100, 500);
    post(k.type, k.value, 0, 0);
    post(ev::left_button, 1, 120, 480);
    post(ev::left_button, 0, 300, 200);
    int32_t x = 7, y = 9, size = 300;
    EXPECT_FALSE(drag_window_frame(wi_, x, y, size, 50));
    EXPECT_EQ((std::array{x, y, size}), (std::array{7, 9, 300}));
    int16_t value = 0;
    int32_t px = 0, py = 0;
    ASSERT_EQ(pw::test_event(), k.type);
    EXPECT_EQ(pw::read_event(value, px, py), k.type);
    EXPECT_EQ(value, k.value);
    int buttons = 0;
    while (pw::test_event() != 0) buttons += pw::read_event(value, px, py) == ev::left_button ? 1 : 0;
    EXPECT_EQ(buttons, 2);
  }
}

}  // namespace
}  // namespace hf::ui
