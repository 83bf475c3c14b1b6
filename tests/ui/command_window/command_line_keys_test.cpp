// Keys at the command line that no binding takes: a control character is
// stored and drawn like any other and begins the next line, Backspace takes
// it away; the keys that no part of the reader names change nothing. Control+D
// and F2 redraw the part in the part phase only; F3 runs "history" there.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "command_window/command_window_fixture.h"
#include "platform/display/display.h"
#include "platform/display/input_script.h"

namespace hf::ui {
namespace {

namespace script = platform::display::script;
namespace vk = platform::display::vk;
using test_support::CommandWindow;

void control_key(int key) {
  script::hold_key(vk::control);
  script::press_key(key);
  script::release_key(vk::control);
}

TEST_F(CommandWindow, AnUnboundControlKeyIsTypedAndKeysWithoutAnEventAreNot) {
  (void)next_line(" control>");
  // Control+Q, E and T belong to an open dialogue; W and Y to nothing.
  for (const char letter : {'Q', 'E', 'T', 'W', 'Y'}) {
    SCOPED_TRACE(letter);
    control_key(letter);
    EXPECT_EQ(next_line(" control>"), "<none>");
    EXPECT_EQ(open_line(), std::string(" control>") + static_cast<char>(letter - 'A' + 1));
    script::press_key(vk::back);
    (void)next_line(" control>");
    EXPECT_EQ(open_line(), " control>");
  }
  // Delete types character 127, stored as typed.
  script::press_key(vk::del);
  (void)next_line(" control>");
  EXPECT_EQ(open_line(), " control>\x7f");
  script::press_key(vk::back);
  for (const int key : {vk::f11, vk::f12, vk::home, vk::end, vk::insert, vk::left, vk::right}) {
    SCOPED_TRACE(key);
    script::press_key(key);
    EXPECT_EQ(next_line(" control>"), "<none>");
    EXPECT_EQ(open_line(), " control>");
  }
  EXPECT_EQ(wi_.beep_count, 0);
  control_key('Q');
  script::type_text("dc 5\r");
  EXPECT_EQ(next_line(" control>"), "\x11" "dc 5");
}

TEST_F(CommandWindow, ControlDAndF2RedrawThePartUnmarkedInThePartPhaseOnly) {
  std::vector<std::array<int32_t, 3>> drawn;
  wi_.mouse_actions.draw_current_part = [&drawn](int32_t i, int32_t j, int32_t k) { drawn.push_back({i, j, k}); };
  (void)next_line(" control>");
  control_key('D');
  script::press_key(vk::f1 + 1);
  EXPECT_EQ(next_line(" control>"), "<none>");
  EXPECT_TRUE(drawn.empty());
  EXPECT_EQ(open_line(), " control>");
  wi_.interface_phase_word = 3;
  control_key('D');
  EXPECT_EQ(next_line(" block>"), "<none>");
  script::press_key(vk::f1 + 1);
  EXPECT_EQ(next_line(" block>"), "<none>");
  EXPECT_EQ(drawn, (std::vector<std::array<int32_t, 3>>{{0, 0, 0}, {0, 0, 0}}));
}

// F3 in the part phase runs "history" alone at its prompt, as standard
// output shows it; text typed there and not entered comes back at the next
// prompt, where Return runs it.
TEST_F(CommandWindow, F3RunsHistoryAloneAndTheTypedTextComesBack) {
  wi_.interface_phase_word = 3;
  (void)next_line(" block>");
  script::type_text("endpart");
  script::press_key(vk::f1 + 2);
  EXPECT_EQ(next_line(" block>"), "history");
  const console_text_ring& r = wi_.console;
  std::string shown;
  for (int32_t p = r.console_line_end[ring_line_slot(r.console_line_count - 2)];
       p < r.console_line_end[ring_line_slot(r.console_line_count - 1)]; ++p)
    shown.push_back(ring_char_at(r, p));
  EXPECT_EQ(shown, " block>history");
  EXPECT_EQ(next_line(" block>"), "<none>");
  EXPECT_EQ(open_line(), " block>endpart");
  script::type_text("\r");
  EXPECT_EQ(next_line(" block>"), "endpart");
}

}  // namespace
}  // namespace hf::ui
