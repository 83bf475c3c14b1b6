// The popup menu definitions: parsing into the packed store, chaining over
// several definitions, item states, the store's bounds and showing a menu on
// the headless display with scripted choices.
#include "platform/window/popup_menu_definitions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/window/window_record.h"

namespace hf::platform::window::popup_menu_definitions_test {

struct entry_view {
  int class_byte = 0, state = 0, kind = 0, number = 0, ordinal = 0, position = 0;
  std::string label;
};

// The entries of menu `handle`, walked through the links as the native
// builder walks them.
std::vector<entry_view> menu_entries(int handle) {
  const popup_menu_store& s = popup_menus();
  std::vector<entry_view> out;
  int p = popup_menu_starts()[static_cast<std::size_t>(handle)];
  auto byte = [&s](int q) { return static_cast<int>(s.bytes[static_cast<std::size_t>(q)]); };
  while (p != 0 && byte(p) != 0 && out.size() < 300) {
    entry_view e{byte(p), byte(p + 1), byte(p + 2), byte(p + 3) * 128 + byte(p + 4), byte(p + 5), p, {}};
    for (int q = p + 8; byte(q) != 0; ++q) e.label.push_back(static_cast<char>(byte(q)));
    out.push_back(e);
    p = byte(p + 6) * 128 + byte(p + 7);
  }
  return out;
}

int new_menu_with(std::string_view definition, int submenu = 0) {
  const int h = new_popup_menu();
  add_to_popup_menu(h, definition, static_cast<int>(definition.size()), submenu);
  return h;
}

class PopupMenuDefinitions : public ::testing::Test {
 protected:
  void SetUp() override { mark_popup_menus_uninitialised(); }
};

TEST_F(PopupMenuDefinitions, ParsesItemsByTheirCodes) {
  struct item {
    int kind, number, ordinal;
    std::string label;
  };
  const struct {
    std::string_view definition;
    int submenu;
    std::vector<item> items;
  } cases[] = {
      {"Enable%x21|Disable%x22", 0, {{1, 21, 1, "Enable"}, {1, 22, 2, "Disable"}}},
      {" 2%x71| 4%x72| 8%x73|16%x74|32%x75|64%x76|", 0,
       {{1, 71, 1, " 2"}, {1, 72, 2, " 4"}, {1, 73, 3, " 8"}, {1, 74, 4, "16"}, {1, 75, 5, "32"}, {1, 76, 6, "64"}}},
      {"Window Control%m", 5, {{4, 5, 1, "Window Control"}}},
      {"Big%x130", 0, {{1, 130, 1, "Big"}}},
      {"Resolution%t| 512 x  512%x61|1024 x 1024%x62", 0,
       {{2, 0, 0, "Resolution"}, {1, 61, 1, " 512 x  512"}, {1, 62, 2, "1024 x 1024"}}},
      // Codes that are no number, unknown letters, a lone "%" and the other kinds.
      {"A%x12a|B%q|C%|D|E%l|F%f|G%F|H%x 40 ", 0,
       {{0, 0, 1, "A"}, {0, 0, 2, "B"}, {0, 0, 3, "C"}, {0, 0, 4, "D"}, {3, 0, 5, "E"}, {5, 0, 6, "F"},
        {6, 0, 7, "G"}, {1, 40, 8, "H"}}},
      // Values that two 7-bit bytes cannot hold stay plain.
      {"Neg%x-3|Huge%x16384|Top%x16383", 0, {{0, 0, 1, "Neg"}, {0, 0, 2, "Huge"}, {1, 16383, 3, "Top"}}},
      {"Disable Source Rotations%x25", 0, {{1, 25, 1, "Disable Source Rota"}}},  // 19 characters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.definition);
    mark_popup_menus_uninitialised();
    const int h = new_menu_with(c.definition, c.submenu);
    ASSERT_EQ(h, 1);
    const std::vector<entry_view> got = menu_entries(h);
    ASSERT_EQ(got.size(), c.items.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[i].kind, c.items[i].kind);
      EXPECT_EQ(got[i].number, c.items[i].number);
      EXPECT_EQ(got[i].ordinal, c.items[i].ordinal);
      EXPECT_EQ(got[i].label, c.items[i].label);
      EXPECT_EQ(got[i].class_byte, c.items[i].kind == 2 ? 7 : 4);
      EXPECT_EQ(got[i].state, 0);
    }
  }
  const popup_menu_store& s = popup_menus();
  EXPECT_EQ(s.bytes[static_cast<std::size_t>(menu_entries(1)[0].position) + 3], 0);  // 25: high byte 0
}

TEST_F(PopupMenuDefinitions, LaterDefinitionsContinueTheChain) {
  const int h = new_menu_with("One%x1|Two%x2");
  add_to_popup_menu(h, "Three%x3|ignored", 8, 0);  // only the first 8 characters
  const std::vector<entry_view> got = menu_entries(h);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[2].label, "Three");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)].ordinal, i + 1);
  EXPECT_LT(got[0].position, got[1].position);
  EXPECT_LT(got[1].position, got[2].position);
  int ordinal = -1, position = -1;
  find_last_popup_entry(h, ordinal, position);
  EXPECT_EQ(ordinal, 3);
  EXPECT_EQ(position, got[2].position);

  // A title restarts the count.
  add_to_popup_menu(h, "Head%t|Four", 11, 0);
  find_last_popup_entry(h, ordinal, position);
  EXPECT_EQ(ordinal, 1);
  EXPECT_EQ(menu_entries(h).size(), 5u);
}

TEST_F(PopupMenuDefinitions, ItemStatesChangeOneEntry) {
  const int h = new_menu_with("Head%t|A|B|C");
  struct step {
    int ordinal, state, class_byte, state_byte;
  };
  // Each row acts on the entry it names; the others keep what they had.
  const step steps[] = {
      {2, 4, 4, 4},   // check mark on B
      {3, 1, 8, 1},   // C greyed
      {3, 2, 4, 2},   // C shown normal again
      {2, 7, 1, 4},   // class only: B keeps its mark
      {2, 3, 1, 4},   // 3 is no state: nothing
      {2, 11, 1, 4},  // nor is 11
      {0, 1, 8, 1},   // the title has ordinal 0
  };
  for (const step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.ordinal << " " << s.state);
    set_popup_item_state(h, s.ordinal, s.state);
    const entry_view e = menu_entries(h)[static_cast<std::size_t>(s.ordinal)];
    EXPECT_EQ(e.class_byte, s.class_byte);
    EXPECT_EQ(e.state, s.state_byte);
  }
  EXPECT_EQ(menu_entries(h)[1].state, 0);  // A never touched
  const std::vector<entry_view> before = menu_entries(h);
  set_popup_item_state(h, 9, 4);  // no such ordinal
  set_popup_item_state(0, 1, 4);
  set_popup_item_state(33, 1, 4);
  set_popup_item_state(new_popup_menu(), 1, 4);  // empty menu
  const std::vector<entry_view> after = menu_entries(h);
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].state, before[i].state);
}

TEST_F(PopupMenuDefinitions, HandlesAndStoreStayWithinTheirBounds) {
  for (int i = 1; i <= popup_menu_count; ++i) EXPECT_EQ(new_popup_menu(), i);
  EXPECT_EQ(new_popup_menu(), 0);
  add_to_popup_menu(0, "X", 1, 0);
  add_to_popup_menu(33, "X", 1, 0);

  // Two menus made before either has items: each keeps its own entries.
  add_to_popup_menu(2, "Second", 6, 0);
  add_to_popup_menu(1, "First", 5, 0);
  EXPECT_EQ(menu_entries(1).size(), 1u);
  EXPECT_EQ(menu_entries(1)[0].label, "First");
  ASSERT_EQ(menu_entries(2).size(), 1u);
  EXPECT_EQ(menu_entries(2)[0].label, "Second");
  EXPECT_TRUE(menu_entries(3).empty());

  // More than 20 items: the first 20. Then fill the store to its end.
  std::string many;
  for (int i = 0; i < 25; ++i) many += "Item%x" + std::to_string(i) + "|";
  add_to_popup_menu(3, many, static_cast<int>(many.size()), 0);
  EXPECT_EQ(menu_entries(3).size(), 20u);
  const std::string long_items = "abcdefghijklmnopqrs|abcdefghijklmnopqrs|abcdefghijklmnopqrs";
  for (int round = 0; round < 60; ++round) add_to_popup_menu(4, long_items, static_cast<int>(long_items.size()), 0);
  const popup_menu_store& s = popup_menus();
  EXPECT_LE(s.fill_position, popup_definition_bytes + 1);
  for (int p = popup_definition_bytes + 1; p <= popup_menu_store_bytes; ++p) EXPECT_EQ(s.bytes[static_cast<std::size_t>(p)], 0);
  const std::vector<entry_view> four = menu_entries(4);
  EXPECT_GT(four.size(), 60u);
  EXPECT_EQ(four.back().label, "abcdefghijklmnopqrs");  // whole entries only
  EXPECT_EQ(static_cast<int>(four.size()), four.back().ordinal);

  // The next run empties the store; its handles start again at 1.
  const std::uint32_t generation = popup_menu_generation();
  mark_popup_menus_uninitialised();
  EXPECT_EQ(menu_entries(1).size(), 1u);  // the old store until a new menu
  EXPECT_EQ(new_popup_menu(), 1);
  EXPECT_EQ(popup_menu_generation(), generation + 1);
  EXPECT_TRUE(menu_entries(1).empty());
  add_to_popup_menu(2, "Freed", 5, 0);  // free in the new store
  EXPECT_EQ(popup_menus().fill_position, 1);
}

// Stands in for the program's window procedure: reports the choice and the
// end of the menu loop.
std::intptr_t definitions_test_procedure(display::window_handle w, std::uint32_t message,
                                         std::uintptr_t wparam, std::intptr_t lparam) {
  if (message == display::msg::command && (wparam >> 16) <= 1) record_menu_choice(wparam & 0xFFFF);
  if (message == display::msg::exit_menu_loop && wparam != 0) end_menu_loop();
  return display::def_window_proc(w, message, wparam, lparam);
}

TEST_F(PopupMenuDefinitions, ShownMenusAnswerByValueOrdinalAndSubmenu) {
  ASSERT_TRUE(display::open_display({}));
  reset_window_state();
  ASSERT_TRUE(display::register_window_class({"HfDefinitionsTest", 0, definitions_test_procedure, 0, 0}));
  window_record& r = windows().table[1];
  r.number = 1;
  r.handle = display::create_window("HfDefinitionsTest", "w", display::ws::overlapped_window, 50, 50, 300, 200, 0, 0);
  ASSERT_NE(r.handle, 0u);
  (void)display::show_window(r.handle, display::sw::show_normal);
  windows().current = &r;

  const int sub = new_menu_with("Deep%x300");
  const int top = new_menu_with("Menu%t|Plain|Valued%x130|More%m", sub);
  set_popup_item_state(top, 1, 1);  // "Plain" greyed
  const struct {
    std::vector<int> path;
    int result;
  } choices[] = {{{2}, 130}, {{3, 0}, 300}, {{1}, 0}, {{}, 0}};
  for (const auto& c : choices) {
    SCOPED_TRACE(c.result);
    display::script::choose_menu_path(c.path);
    EXPECT_EQ(show_popup_menu(top), c.result);
  }
  set_popup_item_state(top, 1, 0);
  display::script::choose_menu_path({1});
  EXPECT_EQ(show_popup_menu(top), 1);  // a plain item answers its ordinal
  EXPECT_EQ(show_popup_menu(0), 0);
  EXPECT_EQ(show_popup_menu(9), 0);  // free

  display::script::clear();
  reset_window_state();
}

}  // namespace hf::platform::window::popup_menu_definitions_test
