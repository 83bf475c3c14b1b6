// The Window Control menu: its item states, its four commands chosen from
// the shown menu, the links made by the next click, the children placed with
// the pointer, and the reopening of stored child windows.
#include "ui/windows/window_control_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "command_window/command_window_fixture.h"
#include "platform/display/input_script.h"
#include "platform/window/popup_menu_definitions.h"
#include "platform/window/window_table.h"
#include "ui/phase/window_startup.h"
#include "ui/windows/picture_window_switching.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace {

namespace pw = platform::window;
namespace script = platform::display::script;

struct menu_item {
  std::string label;
  int state, number;
};

// The items of a menu as the store holds them.
std::vector<menu_item> items_of(int32_t handle) {
  const pw::popup_menu_store& s = pw::popup_menus();
  std::vector<menu_item> items;
  if (handle < 1 || handle > pw::popup_menu_count || !s.has_entries[static_cast<std::size_t>(handle)]) return items;
  int p = s.first[static_cast<std::size_t>(handle)];
  for (int step = 0; p != 0 && step < 64; ++step) {
    auto at = [&s](int q) { return static_cast<int>(s.bytes[static_cast<std::size_t>(q)]); };
    menu_item it{"", at(p + 1), at(p + 3) * 128 + at(p + 4)};
    for (int q = p + 8; at(q) != 0; ++q) it.label.push_back(static_cast<char>(at(q)));
    items.push_back(it);
    p = at(p + 6) * 128 + at(p + 7);
  }
  return items;
}

class WindowControlMenu : public test_support::CommandWindow {
 protected:
  void SetUp() override {
    CommandWindow::SetUp();
    pw::mark_popup_menus_uninitialised();
    ASSERT_EQ(activate_window_kind(wi_, 9), 1);
    ASSERT_EQ(wi_.pictures.current_picture_window, 1);
  }
  picture_window_record& rec(int32_t n) { return wi_.pictures.records[static_cast<std::size_t>(n)]; }
  int32_t open_windows() {
    int32_t n = 0;
    for (int32_t w = 1; w <= picture_window_count; ++w) n += rec(w).window_id != 0 ? 1 : 0;
    return n;
  }
  // The user places a new window's frame: a press, a drag, a release.
  static void place_frame(int x, int y, int dx, int dy) {
    script::move_pointer(x, y);
    script::press_button(1);
    script::move_pointer(x + dx, y + dy);
    script::release_button(1);
  }
  std::string queued() const { return wi_.queue.text; }
};

TEST_F(WindowControlMenu, ItemStatesFollowTheCurrentWindowsFollower) {
  const int32_t list = build_window_control_submenu(wi_);
  ASSERT_NE(list, 0);
  std::vector<menu_item> items = items_of(list);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].label, "Clone Window");
  EXPECT_EQ(items[3].label, "Link Child");
  EXPECT_EQ((std::array{items[0].number, items[1].number, items[2].number, items[3].number}),
            (std::array{81, 82, 83, 84}));
  EXPECT_EQ((std::array{items[1].state, items[2].state, items[3].state}), (std::array{0, 1, 0}));

  rec(1).linked_window = 2;
  EXPECT_EQ(build_window_control_submenu(wi_), list);  // made once a run
  items = items_of(list);
  EXPECT_EQ((std::array{items[0].state, items[1].state, items[2].state, items[3].state}), (std::array{0, 1, 0, 1}));

  // A new run empties the store: the list is made again.
  pw::mark_popup_menus_uninitialised();
  EXPECT_EQ(pw::new_popup_menu(), 1);  // another owner's menu takes the first handle
  const int32_t again = build_window_control_submenu(wi_);
  EXPECT_EQ(again, 2);
  EXPECT_EQ(items_of(again).size(), 4u);
}

TEST_F(WindowControlMenu, ChoicesSetTheCurrentWindowsPendingAction) {
  script::choose_menu_path({0, 3});  // Link Child
  show_window_control_menu(wi_);
  EXPECT_EQ(rec(1).waiting_link, 2);
  ASSERT_NE(wi_.window_control.menu, 0);
  const std::vector<menu_item> top = items_of(wi_.window_control.menu);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].label, "Window Control");
  EXPECT_EQ(top[0].number, wi_.window_control.item_list);

  // A click in the waiting window itself links nothing.
  link_waiting_windows(wi_);
  EXPECT_EQ(rec(1).waiting_link, 0);
  EXPECT_EQ(rec(1).linked_window, 0);

  script::choose_menu_path({0, 1});  // Create by Frame replaces a pending link
  window_control_action(wi_, link_child_choice);
  show_window_control_menu(wi_);
  EXPECT_EQ(rec(1).waiting_link, 1);

  rec(1).linked_window = 3;
  script::choose_menu_path({0, 2});  // Free Child
  show_window_control_menu(wi_);
  EXPECT_EQ(rec(1).linked_window, 0);

  script::choose_menu_path({});  // nothing chosen
  show_window_control_menu(wi_);
  window_control_action(wi_, 0);
  EXPECT_EQ(rec(1).waiting_link, 1);
  EXPECT_EQ(open_windows(), 1);
}

TEST_F(WindowControlMenu, TwoWaitingWindowsFollowTheWindowClickedNext) {
  rec(2).waiting_link = 2;
  rec(3).waiting_link = 2;
  rec(4).waiting_link = 1;  // a pending create stays
  link_waiting_windows(wi_);
  EXPECT_EQ((std::array{rec(2).linked_window, rec(3).linked_window, rec(4).linked_window}), (std::array{1, 1, 0}));
  EXPECT_EQ((std::array{rec(2).waiting_link, rec(3).waiting_link, rec(4).waiting_link}), (std::array{0, 0, 1}));
}

TEST_F(WindowControlMenu, ACloneIsSquareAndDrawnWithTheSameView) {
  std::vector<std::string> calls;
  wi_.save_live_view_into = [&](int32_t n, const view_rotation* keep) {
    calls.push_back("view " + std::to_string(n) + (keep ? " keep" : ""));
  };
  wi_.copy_window_data_from = [&](int32_t source) { calls.push_back("data from " + std::to_string(source)); };
  script::choose_menu_path({0, 0});  // Clone Window
  place_frame(100, 200, 260, 120);
  show_window_control_menu(wi_);
  ASSERT_EQ(open_windows(), 2);
  ASSERT_NE(rec(2).window_id, 0);
  EXPECT_EQ(wi_.pictures.current_picture_window, 2);
  EXPECT_EQ(rec(1).linked_window, 0);  // a clone follows nothing
  int w = 0, h = 0;
  (void)get_window_handle(wi_.registry, -9);
  pw::get_window_size(w, h);
  EXPECT_EQ(w, h);
  EXPECT_GE(w, smallest_child_side);
  EXPECT_NE(queued().find("rx 0"), std::string::npos);
  // The clone starts with the live view and the parent's picture data.
  EXPECT_EQ(calls, (std::vector<std::string>{"view 2", "data from 1"}));
}

TEST_F(WindowControlMenu, CreateByFrameWaitsForTheFrameDrag) {
  window_control_action(wi_, create_by_frame_choice);
  EXPECT_EQ(open_windows(), 1);
  place_frame(300, 300, 150, 150);
  EXPECT_EQ(finish_create_by_frame(wi_), frame_create::created);
  ASSERT_EQ(open_windows(), 2);
  EXPECT_EQ(rec(1).linked_window, 2);  // the new child follows the window it came from
  EXPECT_EQ(rec(1).waiting_link, 0);
  EXPECT_EQ(finish_create_by_frame(wi_), frame_create::none_pending);
  EXPECT_EQ(open_windows(), 2);
}

// A key typed while the new window's frame follows the pointer gives the
// placement up: no window, nothing queued, and the window waits no more.
TEST_F(WindowControlMenu, AKeyGivesTheFramePlacementUp) {
  window_control_action(wi_, create_by_frame_choice);
  script::move_pointer(300, 300);
  script::type_text("d");
  EXPECT_EQ(finish_create_by_frame(wi_), frame_create::given_up);
  EXPECT_EQ(open_windows(), 1);
  EXPECT_EQ(rec(1).waiting_link, 0);
  EXPECT_EQ(queued(), "");
}

TEST_F(WindowControlMenu, APlacementThatNeverEndsCreatesNothing) {
  script::move_pointer(100, 100);
  script::press_button(1);  // the events end with the button held
  window_control_action(wi_, clone_window_choice);
  EXPECT_EQ(open_windows(), 1);
  EXPECT_EQ(queued().find("rx 0"), std::string::npos);
}

TEST_F(WindowControlMenu, StoredChildWindowsReopenAndCentreWithAnExtent) {
  rec(2).defined = 1;
  rec(2).corners = {600, 799, 100, 299};
  rec(3).defined = 0;  // no description: stays closed
  rec(2).rotation = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  view_rotation kept{};
  int32_t copied_from = 0;
  wi_.save_live_view_into = [&](int32_t n, const view_rotation* keep) {
    if (n == 2 && keep != nullptr) kept = *keep;
  };
  wi_.copy_window_data_from = [&](int32_t source) { copied_from = source; };
  open_defined_child_windows(wi_);
  ASSERT_NE(rec(2).window_id, 0);
  EXPECT_EQ(kept, rec(2).rotation);  // the stored rotation survives the live view
  EXPECT_EQ(copied_from, 1);
  EXPECT_EQ(rec(3).window_id, 0);
  EXPECT_EQ(wi_.pictures.current_picture_window, 1);  // the window current before
  EXPECT_EQ(queued().find("r 0 center"), std::string::npos);  // no model extent yet

  std::array<float, 6> extent{0, 0, 0, 1, 1, 1};
  float scale = 1;
  wi_.window_view_extent = [&](int32_t) { return view_extent_words{&extent, &scale}; };
  rec(4).defined = 1;
  rec(4).corners = {300, 499, 100, 299};
  wi_.window_control.reopen_children_pending = 1;
  EXPECT_EQ(serve_child_window_reopening(wi_), 1);
  EXPECT_EQ(serve_child_window_reopening(wi_), 0);  // once
  ASSERT_NE(rec(4).window_id, 0);
  EXPECT_NE(queued().find("r 0 center"), std::string::npos);
  EXPECT_EQ(open_windows(), 3);
  // The command runs with the reopened window current and is not echoed, as
  // nobody typed it; the window current before is current again afterwards.
  const int32_t lines_before = wi_.console.console_line_count;
  EXPECT_EQ(next_line(" block>"), "   r 0 center");
  EXPECT_EQ(wi_.pictures.current_picture_window, 4);
  EXPECT_EQ(next_line(" block>").find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(wi_.pictures.current_picture_window, 1);
  EXPECT_EQ(next_line(" block>"), "<none>");
  EXPECT_EQ(wi_.console.console_line_count, lines_before);
  EXPECT_EQ(open_line().find("center"), std::string::npos);
}

}  // namespace
}  // namespace hf::ui
