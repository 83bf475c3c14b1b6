// The demonstration menu: reading menus and sub-menus with the limits of the
// format, and walking the tree with scripted presses on the headless screen.
#include "ui/demo/demo_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "headless_screen.h"
#include "platform/display/input_script.h"
#include "platform/window/window_record.h"
#include "ui/widgets/widget_pool.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace {

namespace script = platform::display::script;
namespace pw = platform::window;

// The store's menu file as a temporary file the state removes at its close.
void serve_menu_text(demo_menu_state& s, const std::string& text) {
  s.extract_menu_file = [text](std::string& path) -> int64_t {
    path = (std::filesystem::temp_directory_path() / ("hf_demo_menu_" + std::to_string(::getpid()))).string();
    std::ofstream(path, std::ios::binary) << text;
    return static_cast<int64_t>(text.size());
  };
}

std::vector<std::string> titles(const demo_menu& m) {
  std::vector<std::string> t;
  for (const demo_menu_entry& e : m.entries) t.push_back(e.title);
  return t;
}

// A main menu of three entries; the second opens a sub-menu with a titled
// sub-sub-menu under its first entry.
const std::string tree_menu =
    "0Choose a Problem\n"
    "1|Springs|A spring model|lspring\n"
    "2|Shells|Shell examples|\n"
    "\t0Shell Problems\n"
    "\t1|Plates||\n"
    "\t\t0Plate Problems\n"
    "\t\t1|Thin plate|one layer|thinplate\n"
    "\t2|Cylinder|a shell cylinder|cylshell\n"
    "3|Beams|Beam examples|beams\n";

TEST(DemoMenuFile, MainMenuSubMenusAndTheirTitles) {
  demo_menu_state s;
  serve_menu_text(s, tree_menu);
  demo_menu m;
  ASSERT_EQ(read_demo_menu(s, "", m), demo_menu_status::ok);
  EXPECT_EQ(m.title, "Choose a Problem");
  EXPECT_EQ(titles(m), (std::vector<std::string>{"Springs", "Shells", "Beams"}));
  EXPECT_EQ(m.entries[0].description, "A spring model");
  EXPECT_EQ(m.entries[0].file, "lspring");
  EXPECT_EQ(m.entries[1].file, "");  // nothing after its third "|": a sub-menu
  ASSERT_EQ(read_demo_menu(s, "2", m), demo_menu_status::ok);
  EXPECT_EQ(m.title, "Shell Problems");  // the "0" line at depth 1 titles the sub-menu
  EXPECT_EQ(titles(m), (std::vector<std::string>{"Plates", "Cylinder"}));
  ASSERT_EQ(read_demo_menu(s, "21", m), demo_menu_status::ok);
  EXPECT_EQ(m.title, "Plate Problems");
  EXPECT_EQ(titles(m), (std::vector<std::string>{"Thin plate"}));
  EXPECT_EQ(m.entries[0].file, "thinplate");
  ASSERT_EQ(read_demo_menu(s, "7", m), demo_menu_status::ok);  // no such entry line
  EXPECT_TRUE(m.entries.empty());
  close_demo_menu(s);
}

TEST(DemoMenuFile, FieldsEntriesAndLinesAreCutAtTheirLimits) {
  std::string text = "0" + std::string(70, 'T') + "\n";
  text += "1|" + std::string(40, 'a') + "|" + std::string(70, 'd') + "|f\n";
  text += "1||d|" + std::string(40, 'f') + "\n";
  text += "2 digit line without bars\n";  // title from the third character on
  for (int k = 0; k < 20; ++k) text += "3|More " + std::to_string(k) + "|x|more\n";
  text += "4|" + std::string(200, 'L') + "\n";  // cut at 128 characters
  demo_menu_state s;
  serve_menu_text(s, text);
  demo_menu m;
  ASSERT_EQ(read_demo_menu(s, "", m), demo_menu_status::ok);
  EXPECT_EQ(m.title, std::string(64, 'T'));
  ASSERT_EQ(m.entries.size(), demo_menu_max_entries - 1);  // room is kept for "Quit"
  EXPECT_EQ(m.entries[0].title, std::string(32, 'a'));
  EXPECT_EQ(m.entries[0].description, std::string(64, 'd'));
  EXPECT_EQ(m.entries[1].file, std::string(32, 'f'));
  EXPECT_EQ(m.entries[2].title, "digit line without bars");
  EXPECT_EQ(m.entries[2].file, "");
  EXPECT_EQ(m.entries.back().title, "More 10");
  EXPECT_EQ(s.lines.back().size(), demo_menu_line_chars);
  EXPECT_EQ(menu_line_length("ab  "), 2u);
  EXPECT_EQ(menu_line_length("   "), 0u);
  close_demo_menu(s);
}

class DemoMenuWindow : public test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    wi_ = std::make_unique<window_interface>();
  }
  void TearDown() override {
    close_demo_menu(s_);
    HeadlessScreen::TearDown();
  }
  // A press on the button of entry n of the menu now shown.
  void press_entry(std::size_t n) {
    const demo_menu_button& b = s_.buttons.at(n - 1);
    const pw::window_record& r = pw::windows().table[static_cast<std::size_t>(s_.window)];
    const int px = (b.x1 + b.x2) / 2, py = (b.y1 + b.y2) / 2;
    script::move_pointer(r.x + 1 + px, test_support::screen_height - 1 - (r.y_bottom + 1 + py));
    script::press_button(1);
    script::release_button(1);
  }
  // Each menu shown is recorded and answered by the next press of the list
  // (0: close the window).
  void answer_with(std::vector<std::size_t> presses) {
    presses_ = std::move(presses);
    s_.on_shown = [this](const demo_menu& m) {
      shown_.push_back(m);
      // The headless display ends its session when its script runs dry, as
      // it did while the new window waited for its first expose: the ring
      // starts afresh before the press is scripted.
      pw::reset_event_ring();
      if (next_ >= presses_.size()) return;
      const std::size_t n = presses_[next_++];
      if (n == 0) {
        script::close_window(pw::windows().table[static_cast<std::size_t>(s_.window)].handle);
      } else {
        press_entry(n);
      }
    };
  }
  std::unique_ptr<window_interface> wi_;
  demo_menu_state s_;
  std::vector<demo_menu> shown_;
  std::vector<std::size_t> presses_;
  std::size_t next_ = 0;
};

TEST_F(DemoMenuWindow, SubMenusGoBackAndReturnTheChosenFile) {
  serve_menu_text(s_, tree_menu);
  // Shells, Plates, "..", "..", Shells, Cylinder.
  answer_with({2, 2, 1, 1, 2, 3});
  std::string problem = "old";
  ASSERT_EQ(run_demo_menu(*wi_, s_, problem), demo_menu_choice::problem);
  EXPECT_EQ(problem, "cylshell");
  ASSERT_EQ(shown_.size(), 6u);
  EXPECT_EQ(titles(shown_[0]), (std::vector<std::string>{"Springs", "Shells", "Beams", "Quit"}));
  EXPECT_EQ(shown_[0].entries.back().description, "End This Demonstration");
  EXPECT_EQ(titles(shown_[1]), (std::vector<std::string>{"..", "Plates", "Cylinder", "Quit"}));
  EXPECT_EQ(shown_[1].entries[0].description, "Previous Menu");
  EXPECT_EQ(titles(shown_[2]), (std::vector<std::string>{"..", "Thin plate", "Quit"}));
  EXPECT_EQ(titles(shown_[3]), titles(shown_[1]));  // ".." from depth 2: the same numbering
  EXPECT_EQ(titles(shown_[4]), titles(shown_[0]));  // the main menu read afresh
  EXPECT_EQ(shown_[4].title, "Choose a Problem");
  // The window sits 50 pixels from the screen's left and top edges and holds
  // the panel; the last entry's button is lowest.
  const pw::window_record& r = pw::windows().table[static_cast<std::size_t>(s_.window)];
  EXPECT_GE(r.x, 50);
  EXPECT_LT(s_.buttons.back().y1, s_.buttons.front().y1);
  EXPECT_GT(s_.title_box.y1, s_.buttons.front().y2);
}

TEST_F(DemoMenuWindow, QuitAndClosingEndTheDemonstration) {
  serve_menu_text(s_, tree_menu);
  answer_with({4});  // "Quit"
  std::string problem = "old";
  EXPECT_EQ(run_demo_menu(*wi_, s_, problem), demo_menu_choice::end_demonstration);
  EXPECT_EQ(problem, "");
  answer_with({2, 0});  // a sub-menu, then the window's close box
  next_ = 0;
  EXPECT_EQ(run_demo_menu(*wi_, s_, problem), demo_menu_choice::end_demonstration);
  answer_with({2, 4});  // "Quit" of the sub-menu
  next_ = 0;
  EXPECT_EQ(run_demo_menu(*wi_, s_, problem), demo_menu_choice::end_demonstration);
  answer_with({1});
  next_ = 0;
  EXPECT_EQ(run_demo_menu(*wi_, s_, problem), demo_menu_choice::problem);
  EXPECT_EQ(problem, "lspring");
}

TEST_F(DemoMenuWindow, ScratchButtonsFollowThePressAndLeaveThePoolAsItWas) {
  widget_toolkit& tk = wi_->widgets;
  const int32_t kept = create_widget(tk, static_cast<int32_t>(widget_type::panel));
  ASSERT_EQ(kept, widget_first_permanent_word + 1);
  set_panel_size(tk, kept, 40, 30);
  const int32_t top = tk.pool_top, fill = tk.text_fill;
  serve_menu_text(s_, tree_menu);
  // "Springs" pressed but released beside its button chooses nothing; then
  // "Beams" is clicked.
  s_.on_shown = [this](const demo_menu& m) {
    shown_.push_back(m);
    pw::reset_event_ring();
    const demo_menu_button& b = s_.buttons.at(0);
    const pw::window_record& r = pw::windows().table[static_cast<std::size_t>(s_.window)];
    const int sx = r.x + 1 + (b.x1 + b.x2) / 2, sy = test_support::screen_height - 1 - (r.y_bottom + 1 + b.y1 + 3);
    script::move_pointer(sx, sy);
    script::press_button(1);
    script::move_pointer(sx + (b.x2 - b.x1) + 40, sy);
    script::release_button(1);
    press_entry(3);
  };
  std::string problem;
  ASSERT_EQ(run_demo_menu(*wi_, s_, problem), demo_menu_choice::problem);
  EXPECT_EQ(problem, "beams");
  EXPECT_EQ(shown_.size(), 1u);
  // The menu was built at the start of the pool; the permanent panel, the
  // top, the fill and the current panel are as before.
  EXPECT_EQ(widget_type_of(tk, 2), widget_type::panel);
  EXPECT_EQ(tk.word(2 + 5), s_.panel_width);
  EXPECT_EQ(tk.pool_top, top);
  EXPECT_EQ(tk.text_fill, fill);
  EXPECT_EQ(tk.current_panel, kept);
  EXPECT_EQ(tk.word(kept + 5), 40);
  // Toolkit sizes at the steps of a 1024-pixel screen, (5, 2): the buttons
  // are one cell wider than "Springs"; the text fields' steps are (5, 4).
  const int32_t cw = tk.button_style.char_width, ch = tk.button_style.char_height;
  EXPECT_EQ(s_.buttons[0].x2 - s_.buttons[0].x1 + 1, 8 * cw + 14);
  EXPECT_EQ(s_.buttons[0].y2 - s_.buttons[0].y1 + 1, ch + 8);
  EXPECT_EQ(wi_->text_fields.step_x, 5);
  EXPECT_EQ(wi_->text_fields.step_y, 4);
}

TEST_F(DemoMenuWindow, SubMenusBeyondFiveLevelsDoNotOpen) {
  serve_menu_text(s_,
                  "0Top\n1|A||\n\t1|B||\n\t\t1|C||\n\t\t\t1|D||\n\t\t\t\t1|E||\n"
                  "\t\t\t\t\t1|F||\n\t\t\t\t\t\t1|G|six levels down|gfile\n");
  // A, B, C, D, E, then F at the fifth level (ignored), then "Quit".
  answer_with({1, 2, 2, 2, 2, 2, 3});
  std::string problem;
  EXPECT_EQ(run_demo_menu(*wi_, s_, problem), demo_menu_choice::end_demonstration);
  ASSERT_EQ(shown_.size(), 7u);
  EXPECT_EQ(titles(shown_[5]), (std::vector<std::string>{"..", "F", "Quit"}));
  EXPECT_EQ(titles(shown_[6]), titles(shown_[5]));
  EXPECT_EQ(s_.depth, demo_menu_max_depth);
}

TEST_F(DemoMenuWindow, AStoreWithoutAMenuShowsNothing) {
  s_.extract_menu_file = [](std::string&) -> int64_t { return 0; };
  std::string problem;
  EXPECT_EQ(run_demo_menu(*wi_, s_, problem), demo_menu_choice::no_menu);
  EXPECT_EQ(s_.window, 0);
}

}  // namespace
}  // namespace hf::ui
