// Scripted input on the headless display: pointer routing to the window under
// the pointer and to the capture, button flags, key messages and their
// characters, close, frame and caption drags, the session end, and the quit
// message when the script is used up.
#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "message_log.h"

namespace hf::platform::display {
namespace {

using testing::display_fixture;
using testing::double_click_class;
using testing::hook;
using testing::message_log;
using testing::recording_class;

// A frameless top-level window at (100, 100), 300 x 200, with two overlapping
// bordered children: left at (10, 10) 100 x 80, right at (60, 30) 100 x 80,
// created last and so on top.
class HeadlessScript : public display_fixture {
 protected:
  // Creation order fixes the stacking the cases rely on, and the positions fix their numbers: a
  // child's client area starts one border pixel inside it, so left's client origin is (111, 111)
  // on the screen and right's is (161, 131).
  void SetUp() override {
    display_fixture::SetUp();
    top = create_window(recording_class, "top", ws::popup | ws::visible, 100, 100, 300, 200, 0,
                        0);
    left = create_window(recording_class, "", ws::child | ws::border | ws::visible, 10, 10, 100,
                         80, top, 1);
    right = create_window(double_click_class, "", ws::child | ws::border | ws::visible, 60, 30,
                          100, 80, top, 2);
    // Messages left over from creating and showing the windows are drained here and the log is
    // emptied, so a test sees just what its own steps cause.
    pump_all();
    message_log().clear();
  }
  // Pumps the script and returns the non-paint messages taken.
  std::vector<message_record> run() {
    // Paint messages are dropped because they depend on what happens to need redrawing; without
    // them the tests can check exact counts and sequences.
    std::vector<message_record> out;
    for (const message_record& m : pump_all())
      if (m.message != msg::paint) out.push_back(m);
    return out;
  }
  window_handle top = 0, left = 0, right = 0;
};

TEST_F(HeadlessScript, PointerGoesToTheTopmostWindowUnderIt) {
  struct pointer_case {
    const char* name;
    point screen;
    std::uint32_t message;
    int window;  // 0 top, 1 left, 2 right, -1 none
    point client;
  };
  // A client message carries coordinates relative to the window's client origin: (165, 135) less
  // (161, 131) gives (4, 4). The border case expects a non-client message, whose coordinates stay
  // in screen terms, so its point is (160, 150) unchanged. That point also lies within the left
  // child, which must not receive it.
  const pointer_case cases[] = {
      {"in both children: the upper one", {165, 135}, msg::mouse_move, 2, {4, 4}},
      {"left child only", {115, 115}, msg::mouse_move, 1, {4, 4}},
      {"parent only", {390, 290}, msg::mouse_move, 0, {290, 190}},
      {"border of the right child", {160, 150}, msg::nc_mouse_move, 2, {160, 150}},
      {"the desktop", {50, 50}, 0, -1, {}},
  };
  for (const pointer_case& c : cases) {
    SCOPED_TRACE(c.name);
    script::move_pointer(c.screen.x, c.screen.y);
    const std::vector<message_record> taken = run();
    // No window lies under the desktop point, so the step is used up without yielding a message,
    // and there is no record to look at below.
    if (c.window < 0) {
      EXPECT_TRUE(taken.empty());
      continue;
    }
    ASSERT_EQ(taken.size(), 1u);
    // The order here must match the window numbers used in the cases.
    const window_handle windows[] = {top, left, right};
    EXPECT_EQ(taken[0].window, windows[c.window]);
    EXPECT_EQ(taken[0].message, c.message);
    EXPECT_EQ(signed_low(taken[0].lparam), c.client.x);
    EXPECT_EQ(signed_high(taken[0].lparam), c.client.y);
  }
}

TEST_F(HeadlessScript, CaptureTakesEveryPointerMessage) {
  // The result is the previous holder of the capture; 0 means there was none.
  EXPECT_EQ(set_capture(left), 0u);
  script::move_pointer(390, 290);  // over the parent, far right of the left child
  script::press_button(1);
  std::vector<message_record> taken = run();
  ASSERT_EQ(taken.size(), 2u);
  for (const message_record& m : taken) EXPECT_EQ(m.window, left);
  EXPECT_EQ(taken[1].message, msg::left_button_down);
  // The coordinates stay relative to the capturing child even though the pointer is far outside
  // it: 390 - 111 = 279 and 290 - 111 = 179.
  EXPECT_EQ(signed_low(taken[1].lparam), 390 - 111);
  EXPECT_EQ(signed_high(taken[1].lparam), 290 - 111);

  // With the capture gone, the release is routed by position again. The pointer still rests at
  // (390, 290), where only the parent lies, so the parent gets the release of a press that went to
  // the child.
  ASSERT_TRUE(release_capture());
  script::release_button(1);
  taken = run();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].window, top);
}

TEST_F(HeadlessScript, ButtonMessagesCarryButtonsAndModifiers) {
  script::move_pointer(165, 135);
  script::hold_key(vk::shift);
  script::press_button(1);
  // The extra modifier belongs to this one press: the left release that follows is expected with
  // shift but without control.
  script::press_button(3, mk_control);
  script::release_button(1);
  script::release_key(vk::shift);
  script::double_click(1);
  std::vector<std::pair<std::uint32_t, std::uintptr_t>> got;
  for (const message_record& m : run()) {
    // The range keeps the pointer messages and leaves out the key messages that holding and
    // releasing shift produce.
    const bool pointer = m.message >= msg::mouse_move && m.message <= msg::middle_button_double;
    if (m.window == right && pointer) got.emplace_back(m.message, m.wparam);
  }
  // A press counts its own button among the flags and a release no longer does, so the left
  // release shows just the right button and shift.
  const std::vector<std::pair<std::uint32_t, std::uintptr_t>> expected = {
      {msg::mouse_move, 0},
      {msg::left_button_down, mk_left | mk_shift},
      {msg::right_button_down, mk_left | mk_right | mk_shift | mk_control},
      {msg::left_button_up, mk_right | mk_shift},
      // The double click: press, release, the double message (the class asks
      // for it), release; the right button is still down.
      {msg::left_button_down, mk_left | mk_right},
      {msg::left_button_up, mk_right},
      {msg::left_button_double, mk_left | mk_right},
      {msg::left_button_up, mk_right},
  };
  EXPECT_EQ(got, expected);

  // A class without double clicks gets a second press instead.
  script::move_pointer(115, 115);
  script::double_click(1);
  std::vector<std::uint32_t> codes;
  for (const message_record& m : run())
    if (m.window == left && m.message != msg::mouse_move) codes.push_back(m.message);
  EXPECT_EQ(codes, (std::vector<std::uint32_t>{msg::left_button_down, msg::left_button_up,
                                               msg::left_button_down, msg::left_button_up}));
}

TEST_F(HeadlessScript, KeysGoToTheClickedWindowAndTranslateToCharacters) {
  // The step is a plain function pointer, so the lambdas in the cases cannot capture anything,
  // including members of the fixture.
  struct key_case {
    const char* name;
    void (*step)();
    std::vector<std::pair<std::uint32_t, std::uintptr_t>> expected;
  };
  // Key messages carry the key code, which for a letter is the capital, while the character
  // message carries what was typed: 'A' without shift gives 'a'. Typing "Q" gives the capital
  // without any shift messages around it.
  const key_case cases[] = {
      {"letter",
       [] { script::press_key('A'); },
       {{msg::key_down, 'A'}, {msg::character, 'a'}, {msg::key_up, 'A'}}},
      {"typed capital",
       [] { script::type_text("Q"); },
       {{msg::key_down, 'Q'}, {msg::character, 'Q'}, {msg::key_up, 'Q'}}},
      {"shifted letter",
       [] {
         script::hold_key(vk::shift);
         script::press_key('B');
         script::release_key(vk::shift);
       },
       {{msg::key_down, vk::shift},
        {msg::key_down, 'B'},
        {msg::character, 'B'},
        {msg::key_up, 'B'},
        {msg::key_up, vk::shift}}},
      {"Enter typed as a line end",
       [] { script::type_text("\r"); },
       {{msg::key_down, vk::enter}, {msg::character, 13}, {msg::key_up, vk::enter}}},
      {"Delete has no character",
       [] { script::press_key(vk::del); },
       {{msg::key_down, vk::del}, {msg::key_up, vk::del}}},
      {"F1 has no character",
       [] { script::press_key(vk::f1); },
       {{msg::key_down, vk::f1}, {msg::key_up, vk::f1}}},
      {"Alt gives system keys",
       [] { script::press_key('X', true); },
       {{msg::sys_key_down, 'X'}, {msg::sys_char, 'x'}, {msg::sys_key_up, 'X'}}},
      {"F10 is a system key",
       [] { script::press_key(vk::f10); },
       {{msg::sys_key_down, vk::f10}, {msg::sys_key_up, vk::f10}}},
  };
  // The click directs the keys that follow to the left child; its own messages are discarded by
  // the run, so the first case starts with an empty queue.
  script::move_pointer(115, 115);
  script::press_button(1);
  script::release_button(1);
  run();
  for (const key_case& c : cases) {
    SCOPED_TRACE(c.name);
    c.step();
    std::vector<std::pair<std::uint32_t, std::uintptr_t>> got;
    for (const message_record& m : run()) {
      EXPECT_EQ(m.window, left);
      got.emplace_back(m.message, m.wparam);
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(HeadlessScript, HeldKeysShowInTheAsyncState) {
  script::hold_key(vk::control);
  script::move_pointer(115, 115);
  script::press_button(3);
  message_record m;
  // Each call runs just the next step, so the key state can be checked between steps: control is
  // already down here, while the right button, two steps further on, is not.
  ASSERT_EQ(get_message(m), 1);  // the control key
  EXPECT_NE(get_async_key_state(vk::control) & 0x8000, 0);
  EXPECT_EQ(get_async_key_state(vk::right_button), 0);
  ASSERT_EQ(get_message(m), 1);  // the move
  ASSERT_EQ(get_message(m), 1);  // the press
  EXPECT_EQ(m.wparam, mk_right | mk_control);
  EXPECT_NE(get_async_key_state(vk::right_button) & 0x8000, 0);
  script::release_key(vk::control);
  run();
  EXPECT_EQ(get_async_key_state(vk::control), 0);
}

TEST_F(HeadlessScript, QuitComesAfterPostedMessagesAndWhenTheScriptEnds) {
  message_record m;
  // With nothing queued and no steps left, polling reports no message, whereas the blocking call
  // at the end of this test gets a quit with code 0.
  EXPECT_FALSE(peek_message(m, pm::remove));
  // The quit is requested before the timer message is posted, yet the timer is delivered first. A
  // return of 0 marks the quit, with its exit code in wparam.
  post_quit_message(3);
  ASSERT_TRUE(post_message(top, msg::timer, 0, 0));
  ASSERT_EQ(get_message(m), 1);
  EXPECT_EQ(m.message, msg::timer);
  ASSERT_EQ(get_message(m), 0);
  EXPECT_EQ(m.wparam, 3u);
  // The scripted quit (log-off) and then the end of the script.
  script::quit(5);
  ASSERT_EQ(get_message(m), 0);
  EXPECT_EQ(m.wparam, 5u);
  ASSERT_EQ(get_message(m), 0);
  EXPECT_EQ(m.wparam, 0u);
}

TEST_F(HeadlessScript, EachEmptyQueueRunsOneStepAndPeekKeepsTheMessage) {
  script::move_pointer(115, 115);
  script::move_pointer(116, 115);
  message_record m;
  // Peeking without removal runs the first move and leaves its message queued. The next peek
  // returns that same message, x = 115 - 111 = 4, and runs no step; only the third, finding the
  // queue empty, runs the second move.
  ASSERT_TRUE(peek_message(m, pm::no_remove));
  EXPECT_EQ(script::pending_steps(), 1u);
  ASSERT_TRUE(peek_message(m, pm::remove));
  EXPECT_EQ(signed_low(m.lparam), 4);
  EXPECT_EQ(script::pending_steps(), 1u);
  ASSERT_TRUE(peek_message(m, pm::remove));
  EXPECT_EQ(signed_low(m.lparam), 5);
  EXPECT_FALSE(peek_message(m, pm::remove));

  // A modal answer at the front is left for its modal call when polling.
  script::answer_message_box(id::cancel);
  EXPECT_FALSE(peek_message(m, pm::remove));
  EXPECT_EQ(script::pending_steps(), 1u);
  // Cancel is not what this box answers by default, so getting it shows that the scripted answer
  // survived the polling.
  EXPECT_EQ(message_box(top, "text", "caption", mb::ok_cancel), id::cancel);
  EXPECT_EQ(script::pending_steps(), 0u);
}

TEST_F(HeadlessScript, CloseAndDragsReachTheProcedure) {
  // The close box posts close; the default procedure destroys the window.
  script::close_window(left);
  std::vector<message_record> taken = run();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].message, msg::close);
  EXPECT_TRUE(is_window(left));
  EXPECT_EQ(def_window_proc(left, msg::close, 0, 0), 0);
  EXPECT_FALSE(is_window(left));

  // The procedure narrows the dragged frame; the window takes its answer.
  hook() = [](window_handle, std::uint32_t message, std::uintptr_t, std::intptr_t lparam,
              std::intptr_t&) {
    // The parameter points at the proposed rectangle, and changing it in place is how the
    // procedure alters the drag: the right edge goes from 360 to 350.
    if (message == msg::sizing) reinterpret_cast<rect*>(lparam)->right -= 10;
    return false;
  };
  message_log().clear();
  script::drag_frame(right, wmsz_right, rect{160, 130, 360, 230});
  run();
  // Sizing comes before the position messages, so the narrowed rectangle is the one applied. The
  // top left corner stays at (160, 130), and no move message is expected.
  EXPECT_EQ(take_codes({msg::paint, msg::erase_background}),
            (std::vector<std::uint32_t>{msg::sizing, msg::window_pos_changing,
                                        msg::window_pos_changed, msg::size}));
  rect outer;
  ASSERT_TRUE(get_window_rect(right, outer));
  EXPECT_EQ(outer.left, 160);
  EXPECT_EQ(outer.right, 350);
  EXPECT_EQ(outer.bottom, 230);

  // The two numbers are the new screen position of the window, not a distance. The right child
  // sits at (60, 30) in its parent, so it ends at (80, 60).
  script::drag_caption(top, 20, 30);
  run();
  ASSERT_TRUE(get_window_rect(right, outer));
  EXPECT_EQ(outer.left, 80);  // the child moves with its parent
  EXPECT_EQ(outer.top, 60);
}

TEST_F(HeadlessScript, SessionEndAsksEveryTopLevelWindow) {
  // This window is created without the visible style and is still asked. It comes before the older
  // top-level window in the expected order, and the two children are not asked at all.
  const window_handle other =
      create_window(recording_class, "", ws::popup, 0, 0, 10, 10, 0, 0);
  message_log().clear();
  script::end_session();
  run();
  std::vector<window_handle> asked;
  // The questions are looked up in the log of what the window procedures received, not among the
  // messages taken from the queue.
  for (const auto& m : message_log())
    if (m.message == msg::query_end_session) asked.push_back(m.window);
  EXPECT_EQ(asked, (std::vector<window_handle>{other, top}));
}

}  // namespace
}  // namespace hf::platform::display
