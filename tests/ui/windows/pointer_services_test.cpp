#include "ui/windows/pointer_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_window/command_window_fixture.h"
#include "headless_screen.h"
#include "ui/event_loop/dynamic_window_events.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace {

namespace ev = platform::window::event;

class PointerServices : public test_support::HeadlessScreen {
 protected:
  void open_kind(int32_t kind, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
    wi_.registry.kind_window_id[static_cast<std::size_t>(kind)] = id;
    if (kind <= standard_window_kinds) wi_.registry.placement[static_cast<std::size_t>(kind)] = {x, y, w, h, w, h};
  }
  // The pointer at (x, y) of the main window, y up from its bottom: the
  // screen cursor is placed, then moved by what the main window's frame
  // offsets make of it.
  static void point_at(int x, int y) {
    namespace pw = platform::window;
    const int sy = test_support::screen_height - 1 - y;
    ASSERT_TRUE(platform::display::set_cursor_pos(x, sy));
    const int dx = x - pw::get_pointer_value(ev::pointer_x), dy = y - pw::get_pointer_value(ev::pointer_y);
    ASSERT_TRUE(platform::display::set_cursor_pos(x + dx, sy - dy));
    ASSERT_EQ(pw::get_pointer_value(ev::pointer_x), x);
    ASSERT_EQ(pw::get_pointer_value(ev::pointer_y), y);
  }
  window_interface wi_;
};

TEST_F(PointerServices, OutsideOtherWindowsCountsTheEdgesAsInside) {
  open_kind(4, 5, 100, 200, 300, 150);  // dialogue: x 100 to 400, y 200 to 350
  open_kind(9, 6, 500, 100, 200, 200);
  struct pointer_case {
    int x, y, excluded, outside;
  };
  const pointer_case cases[] = {
      {400, 250, 0, 0},  // on the dialogue's right edge
      {401, 250, 0, 1}, {100, 350, 0, 0},
      {99, 350, 0, 1},  {250, 250, 5, 1},  // inside the dialogue, which is the window asked about
      {600, 150, 5, 0},                    // inside the physical window
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " without " << c.excluded);
    point_at(c.x, c.y);
    EXPECT_EQ(pointer_outside_other_windows(wi_.registry, c.excluded), c.outside);
  }
  // A kind without a window does not count, whatever its placement says.
  wi_.registry.kind_window_id[4] = 0;
  point_at(250, 250);
  EXPECT_EQ(pointer_outside_other_windows(wi_.registry, 0), 1);
}

TEST_F(PointerServices, CentreOfTheKindsThatHaveOne) {
  open_kind(9, 6, 10, 20, 501, 400);
  open_kind(5, 7, 0, 0, 100, 100);
  open_kind(3, 8, 1000, 700, 100, 200);
  int32_t x = -1, y = -1;
  ASSERT_TRUE(centre_pointer_in_window(wi_.registry, 9, 1024, 768, x, y));
  EXPECT_EQ(x, 260);
  EXPECT_EQ(y, 220);
  ASSERT_TRUE(centre_pointer_in_window(wi_.registry, 3, 1024, 768, x, y));  // kept on the screen
  EXPECT_EQ(x, 1023);
  EXPECT_EQ(y, 767);
  x = y = -1;
  for (const int32_t kind : {1, 2, 5, 14, 0, -9})
    EXPECT_FALSE(centre_pointer_in_window(wi_.registry, kind, 1024, 768, x, y));
  EXPECT_EQ(x, -1);
}

TEST_F(PointerServices, PointerWindowKindAndHoverReset) {
  open_kind(9, 6, 0, 0, 10, 10);
  open_kind(16, 6, 0, 0, 0, 0);
  EXPECT_EQ(get_pointer_window_kind(wi_.registry), 0);
  (void)set_pointer_window(wi_.registry, 6);
  EXPECT_EQ(get_pointer_window(wi_.registry), 6);
  EXPECT_EQ(get_pointer_window_kind(wi_.registry), 9);  // the lowest kind holding it
  (void)set_pointer_window(wi_.registry, 33);
  EXPECT_EQ(get_pointer_window_kind(wi_.registry), 0);

  wi_.command.hovered_part = 3;
  wi_.last_pointer_window_kind = 8;
  reset_window_kind_state(wi_, 9);
  EXPECT_EQ(wi_.command.hovered_part, 3);
  reset_window_kind_state(wi_, 1);
  reset_window_kind_state(wi_, 8);
  EXPECT_EQ(wi_.command.hovered_part, 0);
  EXPECT_EQ(wi_.last_pointer_window_kind, 0);
}

class DynamicDispatch : public PointerServices {
 protected:
  void SetUp() override {
    PointerServices::SetUp();
    open_kind(9, 2, 0, 0, 500, 500);
    open_kind(14, 21, 0, 0, 0, 0);  // pick menu
    open_kind(15, 22, 0, 0, 0, 0);  // set-editing panel
    open_kind(16, 23, 0, 0, 0, 0);  // point-set panel
    open_kind(17, 24, 0, 0, 0, 0);  // slice window
    open_kind(18, 25, 0, 0, 0, 0);  // an unowned dynamic window
    mouse_action_services& m = wi_.mouse_actions;
    m.build_pick_menu = [] { return 14; };
    m.point_set_panel = [] { return 16; };
    dynamic_window_owners& o = wi_.dynamic_owners;
    o.run_point_list_panel = [this](int32_t type, int32_t, int32_t, int32_t) { served("pick menu", type); };
    o.set_panel_kind = [] { return 15; };
    o.handle_set_panel_event = [this](int32_t type, int32_t, int32_t, int32_t) { served("set panel", type); };
    o.open_point_set_panel = [this](int32_t type, int32_t, int32_t, int32_t) { served("point set", type); };
    o.slice_window_kind = [this] { return slice_kind_; };
    o.handle_slice_window_event = [this](int32_t type, int32_t, int32_t, int32_t) {
      served("slice", type);
      return slice_answer_;
    };
  }
  void served(const char* owner, int32_t type) { log_.push_back(std::string(owner) + " " + std::to_string(type)); }
  int32_t slice_kind_ = 17, slice_answer_ = 1;
  std::vector<std::string> log_;
};

TEST_F(DynamicDispatch, EachOwnerTakesTheEventsOfItsKind) {
  struct dispatch_case {
    int32_t kind_or_id, type, result;
    const char* served;  // "" none
  };
  const dispatch_case cases[] = {
      {14, ev::left_button, 1, "pick menu 1"},
      {15, ev::character, 1, "set panel 8"},
      {16, ev::control_button, 1, "point set 4"},
      {17, ev::left_button, 1, "slice 1"},
      {18, ev::left_button, 0, ""},
      {22, ev::window_moved, 1, "set panel 3"},  // window events name the window
      {24, ev::close_requested, 1, "slice 524288"},
      {2, ev::window_moved, 0, ""},     // the physical window is no dynamic kind
      {15, ev::selection_lost, 0, ""},  // 15 is no window id
      {9, ev::up, 1, "slice 4194304"},  // the physical window's cursor keys
      {9, ev::right, 1, "slice 16777216"},
      {9, ev::page_up, 0, ""},
      {9, ev::left_button, 0, ""},
      {4, ev::up, 0, ""},
      {0, ev::left_button, 0, ""},
      {40, ev::left_button, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind_or_id << " type " << c.type);
    log_.clear();
    EXPECT_EQ(dispatch_dynamic_window_event(wi_, c.kind_or_id, c.type, 1, 5, 6), c.result);
    EXPECT_EQ(log_.empty() ? std::string() : log_[0], c.served);
  }
  // A closed slice window takes no cursor keys. A key or button that its
  // handler has no use for is still taken: it does nothing, rather than
  // going on to the command line; for window events its answer is passed on.
  slice_kind_ = 0;
  EXPECT_EQ(dispatch_dynamic_window_event(wi_, 9, ev::up, 1, 0, 0), 0);
  slice_kind_ = 17;
  slice_answer_ = 0;
  EXPECT_EQ(dispatch_dynamic_window_event(wi_, 17, ev::character, 27, 0, 0), 1);
  EXPECT_EQ(dispatch_dynamic_window_event(wi_, 17, ev::middle_button, 1, 0, 0), 1);
  EXPECT_EQ(dispatch_dynamic_window_event(wi_, 24, ev::selection_lost, 0, 0, 0), 0);
}

TEST_F(DynamicDispatch, ReaderOffersPressesKeysAndWindowEvents) {
  (void)set_pointer_window(wi_.registry, 21);  // over the pick menu
  EXPECT_TRUE(offer_event_to_dynamic_windows(wi_, ev::left_button, 1, 0, 0));
  EXPECT_FALSE(offer_event_to_dynamic_windows(wi_, ev::left_button, 0, 0, 0));  // releases are the reader's
  EXPECT_FALSE(offer_event_to_dynamic_windows(wi_, ev::pointer_x, 0, 0, 0));
  EXPECT_TRUE(offer_event_to_dynamic_windows(wi_, ev::character, 'x', 0, 0));
  EXPECT_TRUE(offer_event_to_dynamic_windows(wi_, ev::down, 1, 0, 0));
  EXPECT_TRUE(offer_event_to_dynamic_windows(wi_, ev::clipboard_pasted, 23, 0, 0));  // the point-set panel's window
  EXPECT_FALSE(offer_event_to_dynamic_windows(wi_, ev::expose, 21, 0, 0));           // the reader serves exposes
  (void)set_pointer_window(wi_.registry, 2);                                         // over the physical window
  EXPECT_FALSE(offer_event_to_dynamic_windows(wi_, ev::left_button, 1, 0, 0));
  EXPECT_TRUE(offer_event_to_dynamic_windows(wi_, ev::left, 1, 0, 0));
  EXPECT_EQ(log_.back(), "slice 33554432");
}

TEST_F(DynamicDispatch, DemonstrationPanelAnswersForItself) {
  wi_.demo.kind = 18;
  wi_.demo.window = 25;
  wi_.demo.choice = 0;
  // A press over the panel is its own; a key typed over it goes on.
  (void)set_pointer_window(wi_.registry, 25);
  EXPECT_EQ(dispatch_dynamic_window_event(wi_, 18, ev::left_button, 1, 0, 0), 1);
  EXPECT_EQ(dispatch_dynamic_window_event(wi_, 18, ev::character, 'q', 0, 0), 0);
  EXPECT_EQ(dispatch_dynamic_window_event(wi_, 25, ev::close_requested, 25, 0, 0), 1);
  EXPECT_EQ(wi_.demo.choice, 100);
}

// The command-line reader hands a press over a panel of a dynamic kind to
// the panel's owner and keeps the release for itself.
class DynamicWindowReader : public test_support::CommandWindow {};

TEST_F(DynamicWindowReader, PressOverAPanelGoesToItsOwner) {
  namespace pw = platform::window;
  namespace script = platform::display::script;
  const int32_t id = pw::claim_window_record("Panel");
  ASSERT_NE(id, 0);
  pw::set_window_corners(600, 799, 100, 299);
  pw::open_window();
  int32_t kind = 0;
  assign_window_kind(wi_.registry, kind, id);
  ASSERT_GE(kind, first_dynamic_kind);
  std::vector<int32_t> served;
  wi_.dynamic_owners.set_panel_kind = [kind] { return kind; };
  wi_.dynamic_owners.handle_set_panel_event = [&served](int32_t type, int32_t value, int32_t, int32_t) {
    served.push_back(type * 10 + value);
  };
  EXPECT_EQ(next_line(" control>"), "<none>");
  script::move_pointer(700, test_support::screen_height - 1 - 200);
  script::press_button(1);
  script::release_button(1);
  EXPECT_EQ(next_line(" control>"), "<none>");
  EXPECT_EQ(wi_.registry.pointer_window_id, id);
  // The window's move as it opened, then the press; the release stays with the reader.
  EXPECT_EQ(served, (std::vector<int32_t>{10 * ev::window_moved + id, 11}));
}

}  // namespace
}  // namespace hf::ui
