/*
 * Posts mouse events ahead of time, runs rotate_view_by_drag over them and checks the rotation,
 * the drawing and the command text that result. The fixture gives a window_interface lambdas that
 * add up the angles and log the saves, restores and draws, so no real picture is needed. Each drag
 * test opens a window kind, posts its events in order and only then calls the drag, which works
 * through them until the button's release or the end of the input. Plain tests cover the angle
 * that one full viewport stands for and the graphics mode text.
 */
#include "ui/mouse/view_rotation_drag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "headless_screen.h"
#include "../../platform/window/ring_events.h"
#include "ui/command_window/command_text_queue.h"
#include "ui/command_window/graphics_mode_text.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace {

namespace pw = platform::window;
namespace ev = platform::window::event;

// The expected values fit 720/pi * atan(1/zoom) degrees, cut off at 180. Zoom 1 gives 720/pi *
// pi/4 = 180, zoom 10 gives 229.18 * 0.0997 = 22.8, and zoom 0.5 would give about 254 and is held
// at 180. With the second argument true the span is 180 even at zoom 10.
TEST(RotationSpan, FollowsTheZoom) {
  EXPECT_FLOAT_EQ(rotation_span_degrees(1.0f, false, ev::middle_button), 180.0f);
  EXPECT_NEAR(rotation_span_degrees(10.0f, false, ev::middle_button), 22.8f, 0.05f);
  EXPECT_FLOAT_EQ(rotation_span_degrees(0.5f, false, ev::middle_button), 180.0f);
  EXPECT_FLOAT_EQ(rotation_span_degrees(10.0f, true, ev::middle_button), 180.0f);
  // For so small an argument atan(x) is x, which leaves about 0.00023 degrees. The tolerance is
  // far below that, so a span rounded to zero fails.
  EXPECT_NEAR(rotation_span_degrees(1.0e6f, false, ev::middle_button), 720.0 / (M_PI * 1.0e6), 1e-7);
  // The shifted button turns ten times as far, at most half a turn.
  EXPECT_NEAR(rotation_span_degrees(10.0f, false, ev::shift_middle_button), 180.0f, 1e-4);
  // Ten times 2.29 is 22.9 degrees, below the limit, so the factor itself is visible here; at zoom
  // 10 the limit hides it, 228 becoming 180.
  EXPECT_NEAR(rotation_span_degrees(100.0f, false, ev::shift_middle_button), 10 * 720.0 / M_PI * std::atan(0.01), 1e-3);
}

// The physical window (kind 9) with a pane of 600 x 400 pixels at one
// drawing unit per two pixels; the view hooks record what the drag does.
class ViewRotationDrag : public test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    (void)pw::test_support::drain();
    wi_.registry.gui_flag = 1;
    wi_.registry.kind_window_id[9] = 0;  // the main window's slot stands in for it
    wi_.registry.kind_window_id[8] = 0;
    wi_.interface_phase_word = 3;
    wi_.picture_layout.physical = {.scale_y = 0.5f, .scale_x = 0.5f};
    // In drawing units, low and high x and then low and high y: (310 - 10) / 0.5 = 600 pixels
    // across and (220 - 20) / 0.5 = 400 pixels up.
    wi_.picture_layout.physical_pane = {10, 310, 20, 220};
    wi_.picture_layout.computational = {.scale_y = 1.0f, .scale_x = 1.0f};
    wi_.picture_layout.computational_pane = {0, 300, 0, 300};
    mouse_action_services& s = wi_.mouse_actions;
    // Reads the member at the time of the call, so a test may set zoom_ after SetUp.
    s.view_zoom = [this](int32_t) { return zoom_; };
    s.save_window_view = [this](int32_t v) { log("save " + std::to_string(v)); };
    s.restore_window_view = [this](int32_t v) { log("restore " + std::to_string(v)); };
    // Angles are summed per axis and not logged, so the comparisons of log_ do not depend on how
    // many steps a rotation is split into.
    s.rotate_window_view = [this](char axis, float degrees, int32_t) {
      (axis == 'X' ? about_x_ : about_y_) += degrees;
    };
    // Only the view and the width reach the log. The width is in drawing units: 300 for either
    // pane, although the physical one is 600 pixels wide.
    s.draw_computational_window = [this](int32_t v, float, float, float w, float) {
      log("draw " + std::to_string(v) + " " + std::to_string(static_cast<int>(w)));
    };
    s.query_graphics_option = [](int32_t code) { return code == 7 ? 7 : 0; };
    s.draw_comp_window_frame = [this] { log("frame"); };
    s.draw_index_rulers = [this](int32_t mode) { log("rulers " + std::to_string(mode)); };
  }
  void log(std::string s) { log_.push_back(std::move(s)); }
  // Tests give y upward from the bottom row, while the event carries it downward from the top: y =
  // 0 is posted as screen_height - 1.
  static void post(int32_t type, int32_t value, int32_t x, int32_t y) {
    pw::post_event(pw::windows().table[0], type, value, x, test_support::screen_height - 1 - y);
  }
  // View 1 of the drag belongs to kind 9 and view 2 to kind 8. SetUp leaves both ids at 0, which
  // means closed.
  void open_window(int32_t kind) { wi_.registry.kind_window_id[static_cast<std::size_t>(kind)] = 1; }
  std::string queued() const { return wi_.queue.text.substr(0, static_cast<std::size_t>(wi_.queue.text_end)); }

  window_interface wi_;
  float zoom_ = 1.0f, about_x_ = 0, about_y_ = 0;
  std::vector<std::string> log_;
};

TEST_F(ViewRotationDrag, AcrossTheViewportTurnsHalfATurnAndQueuesTheRedraw) {
  open_window(9);
  post(ev::pointer_motion, 0, 700, 100);  // 600 pixels = the whole pane width
  post(ev::middle_button, 0, 700, 100);
  rotate_view_by_drag(wi_, 1, 100, 100, ev::middle_button);
  EXPECT_NEAR(about_y_, 180.0f, 1e-3);
  EXPECT_FLOAT_EQ(about_x_, 0.0f);
  EXPECT_EQ(log_, (std::vector<std::string>{"save 1", "draw 1 300"}));
  // The literals are split after \x01 because a hex escape would otherwise take in the digits that
  // follow. The zero byte is appended as a char, since a conversion from a literal would stop at
  // it.
  EXPECT_EQ(queued(), std::string("\x01" "01\n") + '\0' + "\x01" "01poor\n");
}

TEST_F(ViewRotationDrag, WithoutAPhasePictureAreaThePaneIsTheViewport) {
  open_window(9);
  wi_.interface_phase_word = 2;
  post(ev::pointer_motion, 0, 400, 100);
  post(ev::middle_button, 0, 400, 100);
  rotate_view_by_drag(wi_, 1, 100, 100, ev::middle_button);
  EXPECT_NEAR(about_y_, 90.0f, 1e-3);
}

TEST_F(ViewRotationDrag, AtZoomTenTurnsAboutTwentyThreeDegreesUpward) {
  open_window(9);
  zoom_ = 10.0f;
  post(ev::pointer_motion, 0, 100, 500);  // 400 pixels up = the whole pane height
  post(ev::middle_button, 0, 100, 500);
  rotate_view_by_drag(wi_, 1, 100, 100, ev::middle_button);
  // A whole pane height turns by the same span as a whole width, here 22.8 degrees at zoom 10, and
  // an upward drag counts negative about X.
  EXPECT_NEAR(about_x_, -22.8f, 0.05f);
  EXPECT_FLOAT_EQ(about_y_, 0.0f);
}

TEST_F(ViewRotationDrag, QueuedMotionIsDrawnOnceTheQueueIsEmpty) {
  open_window(9);
  post(ev::pointer_motion, 0, 110, 100);
  post(ev::pointer_motion, 0, 110, 110);  // the same motion's second half
  post(ev::pointer_motion, 0, 130, 110);
  post(ev::character, 'a', 0, 0);    // not the drag's: dropped
  post(ev::pointer_motion, 0, 160, 110);
  post(ev::middle_button, 0, 160, 110);
  rotate_view_by_drag(wi_, 1, 100, 100, ev::middle_button);
  // 60 pixels right and 10 up, drawn once: after the last motion.
  EXPECT_NEAR(about_y_, 60 * 180.0f / 600, 1e-3);
  // 10 of 400 pixels give 4.5 degrees, and 60 of 600 give 18 about Y. Each axis is divided by its
  // own pane size.
  EXPECT_NEAR(about_x_, -10 * 180.0f / 400, 1e-3);
  EXPECT_EQ(log_, (std::vector<std::string>{"save 1", "draw 1 300"}));
}

TEST_F(ViewRotationDrag, BackToThePressQueuesOnlyTheGraphicsModeLine) {
  open_window(8);
  post(ev::pointer_motion, 0, 150, 100);
  post(ev::character, 'a', 0, 0);  // keeps the two motions apart
  post(ev::pointer_motion, 0, 100, 100);
  post(ev::middle_button, 0, 100, 100);
  rotate_view_by_drag(wi_, 2, 100, 100, ev::middle_button);
  EXPECT_NEAR(about_y_, 0.0f, 1e-4);
  // The line "\x01" "01\n" that heads the text after a real turn has no counterpart here, because
  // the net rotation is zero. The digits are 10 and not 01, as the computational window is the one
  // dragged.
  EXPECT_EQ(queued(), std::string(1, '\0') + "\x01" "10poor\n");
  // Must be fatal: back() on an empty vector is undefined.
  ASSERT_FALSE(log_.empty());
  EXPECT_EQ(log_.back(), "rulers 2");
}

TEST_F(ViewRotationDrag, WithoutMotionOrWindowNothingHappens) {
  open_window(9);
  post(ev::pointer_motion, 0, 100, 100);  // where the press was
  post(ev::middle_button, 0, 100, 100);
  rotate_view_by_drag(wi_, 1, 100, 100, ev::middle_button);
  rotate_view_by_drag(wi_, 2, 100, 100, ev::middle_button);  // no computational window
  rotate_view_by_drag(wi_, 3, 100, 100, ev::middle_button);
  // Not even a save is logged, so the view is saved no earlier than the first motion that leaves
  // the press point.
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(wi_.queue.text_end, 0);
}

TEST_F(ViewRotationDrag, EventsEndingBeforeTheReleaseCancelTheDrag) {
  open_window(9);
  post(ev::pointer_motion, 0, 400, 100);
  // No release follows: the display runs out of input.
  rotate_view_by_drag(wi_, 1, 100, 100, ev::middle_button);
  // Cancelling restores the saved view and draws it again, so that the screen matches the view; no
  // command text is queued.
  EXPECT_EQ(log_, (std::vector<std::string>{"save 1", "draw 1 300", "restore 1", "draw 1 300"}));
  EXPECT_EQ(wi_.queue.text_end, 0);
}

TEST(GraphicsModeText, CarriesTheSwitchesAndTheDisplayKeyword) {
  window_interface wi;
  int32_t mode = 7, hardware = 0, disabled = 0;
  // The lambdas capture by reference, so each pass of the loop below changes the answers by
  // assigning the three variables.
  wi.mouse_actions.query_graphics_option = [&](int32_t code) { return code == 7 ? mode : code == 10 ? hardware : 0; };
  wi.mouse_actions.is_widget_disabled = [&](int32_t code) { return code == 4 ? disabled : 0; };
  // The text is \x01, one character for comp, one for phys, then the keyword. A switch of 0 or 1
  // shows as its digit and 2 as a blank, while a nonzero disabled blanks both. Modes 7, 8 and 9
  // give poor, disp and tvv; hardware 10 turns 7 into zzzz and 9 into zzz; mode 0 adds no keyword.
  const struct {
    int32_t mode, hardware, disabled, comp, phys;
    std::string text;
  } cases[] = {
      {7, 0, 0, 0, 1, "\x01" "01poor"}, {8, 0, 0, 1, 0, "\x01" "10disp"}, {9, 0, 0, 1, 1, "\x01" "11tvv"},
      {7, 10, 0, 0, 1, "\x01" "01zzzz"}, {9, 10, 0, 0, 1, "\x01" "01zzz"}, {7, 0, 1, 0, 1, "\x01" "  poor"},
      {7, 0, 0, 2, 1, "\x01" " 1poor"}, {0, 0, 0, 0, 1, "\x01" "01"},
  };
  for (const auto& c : cases) {
    mode = c.mode;
    hardware = c.hardware;
    disabled = c.disabled;
    EXPECT_EQ(graphics_mode_text(wi, c.comp, c.phys), c.text) << c.mode << " " << c.hardware;
  }
}

}  // namespace
}  // namespace hf::ui
