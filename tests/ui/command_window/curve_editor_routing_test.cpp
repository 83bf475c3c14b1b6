// The reader and the line editor's window (kind 10): its generated command
// lines come first while the line source is curve_editor, and the events of
// its window and the keyboard it holds go to its handler.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "command_window/command_window_fixture.h"
#include "platform/display/input_script.h"
#include "platform/window/event_ring.h"

namespace hf::ui {
namespace {

namespace script = platform::display::script;
namespace ev = platform::window::event;

class CurveEditorRouting : public test_support::CommandWindow {
 protected:
  void SetUp() override {
    CommandWindow::SetUp();
    wi_.curve_editor.handle_event = [this](int32_t type, int32_t value, int32_t, int32_t) {
      if (type != ev::pointer_x && type != ev::pointer_y) events_.push_back({type, value});
    };
    wi_.curve_editor.next_command = [this](std::string& line, int32_t& length) {
      length = 0;
      if (lines_.empty()) return 0;
      line = lines_.front();
      line.resize(80, ' ');
      length = static_cast<int32_t>(lines_.front().size());
      lines_.pop_front();
      return 1;
    };
  }
  // Opens the editor's window at x 600 .. 899, y 100 .. 399 from the bottom.
  int32_t open_editor_window() {
    const int32_t id = open_standard_window(wi_.registry, {600, 899, 100, 399}, "Line Editing", 10);
    wi_.curve_editor_focus = 1;
    return id;
  }
  static void point_at(int x, int y_from_bottom) {
    script::move_pointer(x, test_support::screen_height - 1 - y_from_bottom);
  }

  struct seen {
    int32_t type, value;
    bool operator==(const seen&) const = default;
  };
  std::vector<seen> events_;
  std::deque<std::string> lines_;
};

TEST_F(CurveEditorRouting, GeneratedLinesComeFirstThenTheKeyboard) {
  (void)next_line(" control>");
  lines_ = {"MLD   1    2  2.50000E+00  7.00000E+00"};
  wi_.command.source = line_source::curve_editor;
  script::type_text("ldprnt 1\r");
  EXPECT_EQ(next_line(" control>"), "MLD   1    2  2.50000E+00  7.00000E+00");
  EXPECT_EQ(wi_.command.source, line_source::curve_editor);
  EXPECT_EQ(next_line(" control>"), "ldprnt 1");
  EXPECT_NE(wi_.command.source, line_source::curve_editor);
}

// A generated line stands alone at the prompt; text typed there before
// waits and comes back after it.
TEST_F(CurveEditorRouting, AGeneratedLineRunsAloneAndTheTypedTextComesBack) {
  (void)next_line(" control>");
  script::type_text("ldprnt");
  EXPECT_EQ(next_line(" control>"), "<none>");
  lines_ = {"MLD   1    2"};
  wi_.command.source = line_source::curve_editor;
  EXPECT_EQ(next_line(" control>"), "MLD   1    2");
  const console_text_ring& r = wi_.console;
  std::string shown;
  for (int32_t p = r.console_line_end[ring_line_slot(r.console_line_count - 2)];
       p < r.console_line_end[ring_line_slot(r.console_line_count - 1)]; ++p)
    shown.push_back(ring_char_at(r, p));
  EXPECT_EQ(shown, " control>MLD   1    2");
  EXPECT_EQ(next_line(" control>"), "<none>");
  EXPECT_EQ(open_line(), " control>ldprnt");
}

TEST_F(CurveEditorRouting, EditorWindowEventsAndKeyboardGoToTheEditor) {
  (void)next_line(" control>");
  ASSERT_NE(open_editor_window(), 0);
  point_at(700, 250);
  script::press_button(1);
  script::release_button(1);
  script::press_button(3);
  script::release_button(3);
  script::type_text("2.5\r");
  EXPECT_EQ(next_line(" control>"), "<none>");  // nothing reached the command line
  const std::vector<seen> expected = {{ev::left_button, 1},   {ev::left_button, 0},   {ev::middle_button, 1},
                                      {ev::middle_button, 0}, {ev::character, '2'},   {ev::character, '.'},
                                      {ev::character, '5'},   {ev::character, '\r'}};
  EXPECT_EQ(events_, expected);

  // The pointer moves into the command window: the editor hears it leave
  // and the keyboard returns to the command line.
  events_.clear();
  const window_corners& c = wi_.registry.geometry[1];  // the command window's corners
  point_at((c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2);
  script::type_text("ldinfo\r");
  EXPECT_EQ(next_line(" control>"), "ldinfo");
  ASSERT_FALSE(events_.empty());
  EXPECT_EQ(events_.front(), (seen{ev::pointer_entered, 0}));
  EXPECT_EQ(wi_.curve_editor_focus, 0);
}

// Closed from outside (the window's close box), the editor's window takes
// the keyboard and the hover with it: typing goes to the command line again.
TEST_F(CurveEditorRouting, ClosingTheEditorWindowGivesTheKeyboardBack) {
  (void)next_line(" control>");
  int hover_resets = 0;
  wi_.curve_editor.reset_hover = [&] { ++hover_resets; };
  const int32_t id = open_editor_window();
  ASSERT_NE(id, 0);
  close_window_of_kind(wi_.registry, id);
  EXPECT_EQ(wi_.curve_editor_focus, 0);
  EXPECT_EQ(hover_resets, 1);
  script::type_text("ldinfo\r");
  EXPECT_EQ(next_line(" control>"), "ldinfo");
  EXPECT_TRUE(events_.empty());
}

}  // namespace
}  // namespace hf::ui
