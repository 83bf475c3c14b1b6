// Popup menus, message boxes and the font chooser on the headless display:
// answers from the front of the script, defaults otherwise.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/core_access.h"
#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "message_log.h"

namespace hf::platform::display {
namespace {

using testing::display_fixture;
using testing::message_log;
using testing::recording_class;

// Menu: 0 "Title" (grayed), 1 "Plain" id 11, 2 "More" -> {0 "Inner" id 21,
// 1 "Off" id 22 disabled}, 3 "Checked" id 0x10031 (checked).
class DisplayMenu : public display_fixture {
 protected:
  void SetUp() override {
    display_fixture::SetUp();
    owner = create_window(recording_class, "owner", ws::popup, 0, 0, 10, 10, 0, 0);
    menu = create_popup_menu();
    const menu_handle sub = create_popup_menu();
    ASSERT_TRUE(append_menu(sub, mf::string, 21, "Inner"));
    ASSERT_TRUE(append_menu(sub, mf::disabled, 22, "Off"));
    ASSERT_TRUE(append_menu(menu, mf::grayed, 0, "Title"));
    ASSERT_TRUE(append_menu(menu, mf::string, 11, "Plain"));
    ASSERT_TRUE(append_menu(menu, mf::popup, sub, "More"));
    ASSERT_TRUE(append_menu(menu, mf::checked, 0x10031, "Checked"));
    message_log().clear();
  }
  window_handle owner = 0;
  menu_handle menu = 0;
};

TEST_F(DisplayMenu, ChoosesByPathAndPostsTheCommand) {
  struct path_case {
    const char* name;
    std::vector<int> path;
    std::optional<std::uintptr_t> command;  // wparam of msg::command, none: cancelled
  };
  const path_case cases[] = {
      {"plain item", {1}, 11},
      {"item of a submenu", {2, 0}, 21},
      {"identifier keeps its low half", {3}, 0x31},
      {"empty path cancels", {}, std::nullopt},
      {"grayed item", {0}, std::nullopt},
      {"disabled item of a submenu", {2, 1}, std::nullopt},
      {"a submenu itself", {2}, std::nullopt},
      {"past the end", {4}, std::nullopt},
      {"negative place", {-1}, std::nullopt},
      {"through a plain item", {1, 0}, std::nullopt},
  };
  for (const path_case& c : cases) {
    SCOPED_TRACE(c.name);
    script::choose_menu_path(c.path);
    ASSERT_TRUE(track_popup_menu(menu, tpm::left_align | tpm::right_button, 5, 5, owner));
    EXPECT_EQ(script::pending_steps(), 0u);
    // The loop's notices are sent during the call; the command is posted.
    ASSERT_EQ(message_log().size(), 2u);
    EXPECT_EQ(message_log()[0].message, msg::enter_menu_loop);
    EXPECT_EQ(message_log()[0].wparam, 1u);
    EXPECT_EQ(message_log()[1].message, msg::exit_menu_loop);
    EXPECT_EQ(message_log()[1].wparam, 1u);
    message_log().clear();
    message_record m;
    if (c.command) {
      ASSERT_TRUE(peek_message(m, pm::remove));
      EXPECT_EQ(m.window, owner);
      EXPECT_EQ(m.message, msg::command);
      EXPECT_EQ(m.wparam, *c.command);
    }
    EXPECT_FALSE(peek_message(m, pm::remove));
  }
}

TEST_F(DisplayMenu, WithoutAScriptedChoiceTheMenuIsCancelled) {
  show_window(owner, sw::show);  // the key goes to it
  script::press_key('A');        // not an answer: stays for the message loop
  ASSERT_TRUE(track_popup_menu(menu, 0, 0, 0, owner));
  EXPECT_EQ(script::pending_steps(), 1u);
  message_record m;
  ASSERT_EQ(get_message(m), 1);
  if (m.message == msg::paint) {
    dispatch_message(m);
    ASSERT_EQ(get_message(m), 1);
  }
  EXPECT_EQ(m.message, msg::key_down);
}

TEST_F(DisplayMenu, MenuObjectsAndBadHandles) {
  const std::vector<menu_item_view> items = menu_items(menu);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[2].text, "More");
  EXPECT_NE(items[2].submenu, 0u);
  EXPECT_EQ(items[1].id, 11u);
  EXPECT_FALSE(append_menu(menu, mf::popup, 0xBAD0, "no submenu"));
  EXPECT_FALSE(append_menu(0xBAD0, 0, 1, "x"));
  EXPECT_FALSE(track_popup_menu(0xBAD0, 0, 0, 0, owner));
  // Destroying a menu destroys its submenus.
  const menu_handle sub = items[2].submenu;
  EXPECT_TRUE(destroy_menu(menu));
  EXPECT_FALSE(destroy_menu(sub));
  EXPECT_TRUE(menu_items(menu).empty());
}

TEST_F(DisplayMenu, MessageBoxAnswers) {
  struct box_case {
    const char* name;
    std::uint32_t type;
    std::optional<int> scripted;
    int answer;
  };
  const box_case cases[] = {
      {"ok by default", mb::ok | mb::icon_hand, std::nullopt, id::ok},
      {"ok-cancel default", mb::ok_cancel, std::nullopt, id::ok},
      {"yes-no default", mb::yes_no | mb::icon_question, std::nullopt, id::yes},
      {"yes-no-cancel default", mb::yes_no_cancel, std::nullopt, id::yes},
      {"scripted no", mb::yes_no, id::no, id::no},
      {"scripted cancel", mb::yes_no_cancel, id::cancel, id::cancel},
      {"an answer the box lacks", mb::ok, id::no, id::ok},
  };
  for (const box_case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.scripted) script::answer_message_box(*c.scripted);
    EXPECT_EQ(message_box(owner, "Consult the Console Window", "Hexforge Error", c.type),
              c.answer);
    EXPECT_EQ(script::pending_steps(), 0u);
  }
  // A box does not take another kind of step.
  script::choose_menu_path({1});
  EXPECT_EQ(message_box(0, "text", "caption", mb::yes_no), id::yes);
  EXPECT_EQ(script::pending_steps(), 1u);
}

TEST_F(DisplayMenu, FontChooserAnswers) {
  logical_font font;
  font.height = -13;
  font.face_name = "Courier";
  int tenths = 0;
  EXPECT_FALSE(choose_font(owner, font, tenths, cf::screen_fonts));  // nothing scripted
  script::cancel_font_chooser();
  EXPECT_FALSE(choose_font(owner, font, tenths, cf::screen_fonts));
  EXPECT_EQ(font.height, -13);

  logical_font chosen;
  chosen.height = -16;
  chosen.face_name = "Lucida Console";
  script::choose_font_answer(chosen);
  ASSERT_TRUE(choose_font(owner, font, tenths, cf::screen_fonts | cf::init_to_logfont));
  EXPECT_EQ(font.height, -16);
  EXPECT_EQ(font.face_name, "Lucida Console");
  EXPECT_EQ(tenths, 120);  // 16 pixels at 96 per inch
  EXPECT_EQ(script::pending_steps(), 0u);
}

// Rows of a box line, in a font whose characters are all one width: the
// width of n characters is n * w.
TEST(BoxLineWrap, BreaksAfterSlashesAndAtBlanksElseWhereTheRowIsFull) {
  const int w = internal::builtin_text_width("x", 13);
  struct wrap_case {
    std::string_view line;
    int columns;
    std::vector<std::string> rows;
  };
  const wrap_case cases[] = {
      {"fits", 4, {"fits"}},
      {"", 4, {""}},
      {"line 3 of c.hf: nosuch", 11, {"line 3 of", "c.hf:", "nosuch"}},
      {"/a/bb/ccc/d.hf", 7, {"/a/bb/", "ccc/", "d.hf"}},   // after a folder
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},            // no break: full rows
      {"ab cd", 2, {"ab", "cd"}},                           // the blank after a full row
      {"    indented", 6, {"    in", "dented"}},            // leading blanks are no break
      {"x", 0, {"x"}},                                      // one character a row at least
  };
  for (const wrap_case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(internal::wrap_box_line(c.line, c.columns * w, 13), c.rows);
  }
}

// A menu or box over a window that another program sized or moved: it moves
// the least that puts it inside the window's client area (here 700 x 500 at
// (0, 19)), its top left corner kept inside where it is the larger.
TEST(PanelKeptInside, MovesTheLeastIntoTheAreaItsTopLeftFirst) {
  const rect area{0, 19, 700, 519};
  struct kept_case {
    const char* name;
    rect panel, kept;
  };
  const kept_case cases[] = {
      {"inside stays", {100, 100, 248, 120}, {100, 100, 248, 120}},
      {"past the right and bottom", {468, 456, 812, 568}, {356, 407, 700, 519}},
      {"past the left and top", {-30, 5, 118, 25}, {0, 19, 148, 39}},
      {"below only", {379, 635, 535, 709}, {379, 445, 535, 519}},
      {"wider and taller", {300, 300, 1060, 860}, {0, 19, 760, 579}},
  };
  for (const kept_case& c : cases) {
    SCOPED_TRACE(c.name);
    const rect r = internal::panel_kept_inside(c.panel, area);
    EXPECT_EQ((std::array{r.left, r.top, r.right, r.bottom}),
              (std::array{c.kept.left, c.kept.top, c.kept.right, c.kept.bottom}));
  }
}

}  // namespace
}  // namespace hf::platform::display
