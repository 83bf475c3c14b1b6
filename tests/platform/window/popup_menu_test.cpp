/*
 * Builds native popup menus from a packed byte store and shows them on the headless display with
 * scripted choices. The tests lay entries out in a menu_store, then either inspect the result of
 * build_popup_menu or call popup_menu and check its answer. While a menu is shown, its choice
 * travels through the window procedure, which passes it to record_menu_choice and signals the end
 * of the loop. The procedure, the nested hook and the script are shared, so the fixture resets
 * them around each test.
 */
#include "platform/window/popup_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/window/window_record.h"

namespace hf::platform::window {
namespace {

// One entry of the menu store as the event loop's builder lays it out.
struct store_entry {
  int state = 0;
  int kind = 0;
  // Stored as two 7-bit bytes; for kind 4 it is the number of the menu to open as a submenu.
  int value = 0;  // 14 bits
  int ordinal = 0;
  std::string text;
};

// A packed chain of entries: class, state, kind, two value bytes, ordinal, two link bytes, then
// the text with its NUL. "Item" takes 8 + 4 + 1 = 13 bytes, so an entry at position 1 is followed
// by one at 14.
struct menu_store {
  std::array<std::uint8_t, popup_menu_store_bytes + 1> bytes{};  // 1-based
  // Slots 1 to 32 hold the position of each menu's first entry; slot 0 holds the next free
  // position.
  std::array<std::int32_t, 33> starts{};

  void add_menu(int k, const std::vector<store_entry>& entries) {
    starts[static_cast<std::size_t>(k)] = next();
    int previous = 0;
    for (const store_entry& e : entries) {
      const int p = next();
      // The link can be written only now, when the position of the following entry is known. The
      // last entry keeps link 0, which ends the chain.
      if (previous != 0) put_7bit_pair(previous + 6, p);
      put(p, e.kind == 2 ? 7 : 4);
      put(p + 1, e.state);
      put(p + 2, e.kind);
      put_7bit_pair(p + 3, e.value);
      put(p + 5, e.ordinal);
      put_7bit_pair(p + 6, 0);
      int q = p + 8;
      for (const char c : e.text) put(q++, static_cast<std::uint8_t>(c));
      put(q++, 0);
      starts[0] = q;
      previous = p;
    }
  }
  // Position 0 stands for no entry in the links, so an empty store starts at 1.
  int next() const { return starts[0] == 0 ? 1 : starts[0]; }
  void put(int position, int value) { bytes[static_cast<std::size_t>(position)] = static_cast<std::uint8_t>(value); }
  // Writes the high part first: 300 becomes 2 and 44, and 130 becomes 1 and 2. Values up to 16383
  // fit.
  void put_7bit_pair(int position, int value) {
    put(position, value / 128);
    put(position + 1, value % 128);
  }
};

// Stands in for the program's window procedure: reports the choice and the
// end of the menu loop; `nested` lets a test open a menu from inside the pump.
void (*nested)() = nullptr;
// Starts at -1, so that a 0 proves the nested call was made and refused.
int nested_result = -1;

std::intptr_t menu_test_procedure(display::window_handle w, std::uint32_t message,
                                  std::uintptr_t wparam, std::intptr_t lparam) {
  switch (message) {
    case display::msg::command:
      // The high word is 0 for a menu and 1 for an accelerator; larger values are control
      // notifications and record no choice. The identifier is in the low word.
      if ((wparam >> 16) <= 1) record_menu_choice(wparam & 0xFFFF);
      // Runs after the outer choice is recorded and while the outer menu is still in progress.
      if (nested != nullptr) nested();
      return 0;
    case display::msg::enter_menu_loop:
      if (wparam != 0) menu_loop_noop();
      return 0;
    case display::msg::exit_menu_loop:
      if (wparam != 0) end_menu_loop();
      break;
    default:
      break;
  }
  return display::def_window_proc(w, message, wparam, lparam);
}

class PopupMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display::open_display({}));
    reset_window_state();
    nested = nullptr;
    nested_result = -1;
    ASSERT_TRUE(display::register_window_class({"HfMenuTest", 0, menu_test_procedure, 0, 0}));
    window_record& r = windows().table[1];
    r.number = 1;
    r.handle = display::create_window("HfMenuTest", "w", display::ws::overlapped_window, 50, 50,
                                      300, 200, 0, 0);
    ASSERT_NE(r.handle, 0u);
    (void)display::show_window(r.handle, display::sw::show_normal);
    windows().current = &r;
  }
  void TearDown() override {
    destroy_popup_menus();
    nested = nullptr;
    reset_window_state();
    display::script::clear();
  }

  int choose(const std::vector<int>& path, int k = 1) {
    // The path must be scripted before the call, because popup_menu returns only when the menu
    // loop has ended. An empty path cancels the menu.
    display::script::choose_menu_path(path);
    return popup_menu(store.bytes.data(), k, store.starts);
  }

  menu_store store;
};

TEST_F(PopupMenu, TitleIsADisabledLineAndItemsAnswerByKind) {
  store.add_menu(1, {
                        {0, 2, 0, 0, "Window"},          // title
                        {0, 0, 0, 1, "Clone Window"},    // plain: its ordinal
                        {0, 1, 130, 2, "Numbered"},      // value bytes 1 and 2
                        {0, 3, 0, 3, "Marked"},          // separator mark: its ordinal
                        {0, 5, 0, 4, "Own routine"},     // value 0 from the builder
                        {0, 6, 7, 5, "Menu routine"},
                        {0, 9, 0, 6, "Unknown kind"},    // its place in the menu
                    });
  const display::menu_handle menu = build_popup_menu(store.bytes.data(), store.starts, 1);
  ASSERT_NE(menu, 0u);
  const std::vector<display::menu_item_view> items = display::menu_items(menu);
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items[0].text, "Window");
  EXPECT_EQ(items[0].flags, display::mf::disabled);  // not grey
  // Plain and marked items use their ordinal, numbered ones their value, and the unknown kind its
  // place. "Own routine" gets 0 from its value although its ordinal is 4.
  const std::uintptr_t ids[] = {0, 1, 130, 3, 0, 7, 6};
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(items[i].text);
    EXPECT_EQ(items[i].id, ids[i]);
  }
  destroy_popup_menus();

  // Place 4 answers 0 because its identifier is 0, so the result looks the same as a cancelled
  // menu. The title at place 0 is disabled and cannot be chosen.
  const struct {
    int place, result;
  } choices[] = {{1, 1}, {2, 130}, {3, 3}, {4, 0}, {0, 0}};
  for (const auto& c : choices) {
    SCOPED_TRACE(c.place);
    EXPECT_EQ(choose({c.place}), c.result);
  }
  EXPECT_EQ(choose({}), 0);  // cancelled
}

TEST_F(PopupMenu, SubmenuChoiceReturnsTheNestedIdentifier) {
  // Kind 4 takes its value as a menu number, so menu 1 opens 2 and menu 2 opens 3. The path {1, 1,
  // 0} passes through both and returns the 5000 of the innermost item.
  store.add_menu(1, {{0, 0, 0, 1, "Free Child"}, {0, 4, 2, 0, "More"}});
  store.add_menu(2, {{0, 1, 300, 1, "Deep"}, {0, 4, 3, 0, "Deeper"}});
  store.add_menu(3, {{0, 1, 5000, 1, "Deepest"}});
  const display::menu_handle menu = build_popup_menu(store.bytes.data(), store.starts, 1);
  const std::vector<display::menu_item_view> items = display::menu_items(menu);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_NE(items[1].flags & display::mf::popup, 0u);
  ASSERT_NE(items[1].submenu, 0u);
  EXPECT_EQ(display::menu_items(items[1].submenu).size(), 2u);
  destroy_popup_menus();

  EXPECT_EQ(choose({1, 0}), 300);
  EXPECT_EQ(choose({1, 1, 0}), 5000);
}

TEST_F(PopupMenu, CheckedAndGreyStates) {
  // State 4 sets a check mark, state 1 makes the item grey and disabled, and state 7 leaves it
  // normal. A checked item can still be chosen.
  store.add_menu(1, {{4, 0, 0, 1, "Checked"}, {1, 0, 0, 2, "Grey"}, {7, 0, 0, 3, "Normal"}});
  const std::vector<display::menu_item_view> items =
      display::menu_items(build_popup_menu(store.bytes.data(), store.starts, 1));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].flags, display::mf::checked);
  EXPECT_EQ(items[1].flags, display::mf::grayed | display::mf::disabled);
  EXPECT_EQ(items[2].flags, display::mf::string);
  destroy_popup_menus();

  EXPECT_EQ(choose({0}), 1);
  EXPECT_EQ(choose({1}), 0);  // grey cannot be chosen
}

TEST_F(PopupMenu, SecondMenuWhileOneIsShowingReturnsZero) {
  store.add_menu(1, {{0, 0, 0, 1, "One"}, {0, 0, 0, 2, "Two"}});
  nested = [] {
    // Cleared first, so that the hook runs only once and cannot call itself again.
    nested = nullptr;
    display::script::choose_menu_path({0});
    menu_store other;
    other.add_menu(1, {{0, 0, 0, 1, "Inner"}});
    // The outer menu is still busy, so this returns 0 at once and leaves its scripted choice
    // unused. That is the one pending step found later.
    nested_result = popup_menu(other.bytes.data(), 1, other.starts);
  };
  EXPECT_EQ(choose({1}), 2);
  EXPECT_EQ(nested_result, 0);
  EXPECT_EQ(display::script::pending_steps(), 1u);  // the inner menu was never shown
  display::script::clear();
  EXPECT_EQ(choose({0}), 1);  // not busy any more
}

TEST_F(PopupMenu, MalformedStoresStayBounded) {
  // Menu 1 opens itself; menu 2's entry links to itself; menu 3 starts past the store.
  store.add_menu(1, {{0, 0, 0, 1, "Item"}, {0, 4, 1, 0, "Again"}, {0, 4, 2, 0, "Loop"}});
  store.add_menu(2, {{0, 0, 0, 1, "Self"}});
  // Links the entry back to itself, a chain with no end; the builder stops after 20 items.
  store.put_7bit_pair(store.starts[2] + 6, store.starts[2]);
  store.starts[3] = popup_menu_store_bytes - 4;
  // The last text runs to the end of the store without its NUL.
  store.starts[4] = popup_menu_store_bytes - 10;
  for (int p = popup_menu_store_bytes - 10; p <= popup_menu_store_bytes; ++p) store.put(p, 'z');
  // Clears the state and kind bytes, so the entry reads as a plain item. Its 8 header bytes end 3
  // positions before the store does, which leaves room for just the "zzz" found below.
  store.put(popup_menu_store_bytes - 9, 0);
  store.put(popup_menu_store_bytes - 8, 0);

  const std::vector<display::menu_item_view> items =
      display::menu_items(build_popup_menu(store.bytes.data(), store.starts, 1));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].submenu, 0u);  // no menu inside itself
  ASSERT_NE(items[2].submenu, 0u);
  EXPECT_EQ(display::menu_items(items[2].submenu).size(), 20u);  // at most 20 entries
  EXPECT_TRUE(display::menu_items(build_popup_menu(store.bytes.data(), store.starts, 3)).empty());
  const std::vector<display::menu_item_view> tail =
      display::menu_items(build_popup_menu(store.bytes.data(), store.starts, 4));
  ASSERT_EQ(tail.size(), 1u);
  EXPECT_EQ(tail[0].text, "zzz");
  // Valid menu numbers are 1 to 32, so these build nothing. Slot 0 holds the free position and
  // must not be taken for a menu.
  for (const int k : {0, 33, -1}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(build_popup_menu(store.bytes.data(), store.starts, k), 0u);
  }
  EXPECT_EQ(build_popup_menu(nullptr, store.starts, 1), 0u);
  destroy_popup_menus();
  EXPECT_EQ(choose({0}, 33), 0);
}

}  // namespace
}  // namespace hf::platform::window
