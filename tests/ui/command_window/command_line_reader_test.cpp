#include "ui/event_loop/command_line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "command_window/command_window_fixture.h"
#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/window/clipboard.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_record.h"

namespace hf::ui {
namespace {

namespace script = platform::display::script;
namespace vk = platform::display::vk;
using test_support::CommandWindow;

TEST_F(CommandWindow, TypedLineIsDeliveredAndTheNextPromptShown) {
  EXPECT_EQ(next_line(" control>"), "<none>");
  EXPECT_EQ(open_line(), " control>");
  script::type_text("block 1 3;1 3;1 3;0 1;0 1;0 1;\r");
  EXPECT_EQ(next_line(" control>"), "block 1 3;1 3;1 3;0 1;0 1;0 1;");
  EXPECT_EQ(next_line(" block>"), "<none>");
  EXPECT_EQ(open_line(), " block>");
}

TEST_F(CommandWindow, BackspaceOnABarePromptBeepsAndControlUKeepsThePrompt) {
  (void)next_line(" control>");
  script::press_key(vk::back);
  EXPECT_EQ(next_line(" control>"), "<none>");
  EXPECT_EQ(wi_.beep_count, 1);
  EXPECT_EQ(open_line(), " control>");
  script::type_text("merge");
  script::press_key(vk::back);
  (void)next_line(" control>");
  EXPECT_EQ(open_line(), " control>merg");
  script::hold_key(vk::control);
  script::press_key('U');
  script::release_key(vk::control);
  (void)next_line(" control>");
  EXPECT_EQ(open_line(), " control>");
  EXPECT_EQ(wi_.beep_count, 1);
  script::type_text("end");
  script::press_key(vk::escape);
  EXPECT_EQ(next_line(" control>"), "end\x1b");
}

TEST_F(CommandWindow, PastedLinesAreDeliveredOneByOneAndTheLastPieceStaysTyped) {
  (void)next_line(" control>");
  script::clipboard_from_other_program("para a 1 ;\r\npara b 2 ;\r\npara c");
  script::hold_key(vk::control);
  script::press_key('Z');
  script::release_key(vk::control);
  EXPECT_EQ(next_line(" control>"), "para a 1 ;");
  EXPECT_EQ(next_line(" control>"), "para b 2 ;");
  EXPECT_EQ(next_line(" control>"), "<none>");
  EXPECT_EQ(open_line(), " control>para c");
  script::type_text("\r");
  EXPECT_EQ(next_line(" control>"), "para c");
}

TEST_F(CommandWindow, ShellEscapeRunsNothingAndHelpLooksInTheMenuFile) {
  (void)next_line(" control>");
  script::type_text("sh ls\r");
  EXPECT_EQ(next_line(" control>"), "<none>");
  EXPECT_EQ(shell_, (std::vector<std::string>{"ls"}));
  EXPECT_EQ(open_line(), " control>");

  // Without a menu file the lookup says so and the run goes on.
  script::type_text("help frobnic\r");
  EXPECT_EQ(next_line(" control>"), "<none>");
  std::ofstream(folder_ / "bin" / "menu.data1") << "  BLOCK:PARTS\n  MERGE:MERGING\nPART TWO\n  FROBNIC:LATE\n";
  script::type_text("help frobnic\r");
  EXPECT_EQ(next_line(" control>"), "<none>");
  script::type_text("help mer tol 0.1\r");
  EXPECT_EQ(next_line(" control>"), " tol 0.1");  // the rest of the line runs next
  EXPECT_EQ(wi_.request_name, "MERGE");
  EXPECT_EQ(wi_.category_name, "MERGING");
  EXPECT_EQ(wi_.help_mode_word, 2);

  std::vector<std::string> lines;
  for (int32_t k = 1; k < wi_.console.console_line_count; ++k) {
    const int32_t s = wi_.console.console_line_end[static_cast<std::size_t>((k - 1) % console_line_entries)];
    const int32_t e = wi_.console.console_line_end[static_cast<std::size_t>(k % console_line_entries)];
    lines.emplace_back(wi_.console.console_text.data() + s, static_cast<std::size_t>(e - s));
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), "* MENU FILE NOT FOUND"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "* COMMAND/CATEGORY NOT FOUND"), lines.end());
}

// The lines the window answers itself, and the typed lines it takes, reach
// the output as every other transcript line does.
TEST_F(CommandWindow, WindowLinesAndTheTypedLinesItTakesReachTheOutput) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  wi_.console.output = out;
  (void)next_line(" control>");
  for (const char* typed : {"sh ls\r", "help frobnic\r", "dial abc\r"}) {
    script::type_text(typed);
    EXPECT_EQ(next_line(" control>"), "<none>");
  }
  std::rewind(out);
  std::vector<std::string> lines;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  std::fclose(out);
  wi_.console.output = nullptr;
  EXPECT_EQ(lines, (std::vector<std::string>{" control>sh ls", " control>help frobnic", "* MENU FILE NOT FOUND",
                                             " control>dial abc", "* COMMAND NAME NOT FOUND - CHECK SPELLING"}));
}

TEST_F(CommandWindow, DialogueNamesAreCutTo15AndTheRestRuns) {
  (void)next_line(" control>");
  script::type_text("dialogue verylongdialoguename2 tol 1\r");
  EXPECT_EQ(next_line(" control>"), " tol 1");
  EXPECT_EQ(wi_.request_name, "VERYLONGDIALOGU");
  EXPECT_EQ(wi_.dialogue_has_focus, 0);
  script::type_text("shape 1\r");  // not a shell escape
  EXPECT_EQ(next_line(" control>"), "shape 1");
  EXPECT_TRUE(shell_.empty());
}

TEST_F(CommandWindow, ClosingTheCommandWindowAsksFirst) {
  (void)next_line(" control>");
  const auto handle = platform::window::windows().table[static_cast<std::size_t>(wi_.registry.kind_window_id[1])].handle;
  answer_ = 0;
  script::close_window(handle);
  EXPECT_EQ(next_line(" control>"), "<none>");
  EXPECT_NE(wi_.registry.kind_window_id[1], 0);
  answer_ = 1;
  script::close_window(handle);
  EXPECT_EQ(next_line(" control>"), std::string(quit_line));
}

TEST_F(CommandWindow, MovingTheCommandWindowKeepsItsNewPlace) {
  (void)next_line(" control>");
  const int32_t id = wi_.registry.kind_window_id[1];
  platform::window::select_window(id);
  platform::window::move_resize_window(104, 428, 724, 544);  // right and top exclusive
  record_window_resize(wi_.registry, id);
  const window_corners moved{104, 723, 428, 543};
  EXPECT_EQ(wi_.registry.geometry[1], moved);
  EXPECT_EQ(wi_.registry.geometry[2], moved);
  EXPECT_EQ(wi_.registry.placement[1].origin_x, 104);
  EXPECT_EQ(wi_.registry.placement[1].origin_y, 428);
  EXPECT_EQ(window_layout_lines(wi_.layout())[2], "Command       =   104   723   428   543   578   108");
  // A resize of a window that no kind holds changes nothing.
  record_window_resize(wi_.registry, 40);
  EXPECT_EQ(wi_.registry.geometry[1], moved);
}

TEST_F(CommandWindow, F4SavesTheLayoutAndTheFileIsReadBack) {
  (void)next_line(" control>");
  script::press_key(vk::f1 + 3);
  EXPECT_EQ(next_line(" control>"), "<none>");
  std::ifstream in(folder_ / ".hfwindowsizes");
  std::string first, second, third;
  std::getline(in, first);
  std::getline(in, second);
  std::getline(in, third);
  EXPECT_EQ(first, "Physical      =     4   612     4   612   180   180 00000010110");
  EXPECT_EQ(second, "Computational =   628  1018   353   743   180   180");
  EXPECT_EQ(third, "Command       =     4   623   636   743   578   108");
}

// A save that fails says why on a line of its own while the user types:
// the prompt follows with the text typed there and not entered.
TEST_F(CommandWindow, F4sRefusalKeepsTheTypedTextAtThePrompt) {
  std::filesystem::create_directories(folder_ / ".hfwindowsizes");
  (void)next_line(" control>");
  script::type_text("dc 5");
  script::press_key(vk::f1 + 3);
  EXPECT_EQ(next_line(" control>"), "<none>");
  EXPECT_GT(wi_.console.console_line_count, 3);
  EXPECT_EQ(open_line(), " control>dc 5");
  script::type_text("\r");
  EXPECT_EQ(next_line(" control>"), "dc 5");
}

TEST_F(CommandWindow, AnExposedPictureWindowIsDrawnAgain) {
  std::vector<int32_t> redrawn;
  wi_.redraw_picture_window = [&](int32_t kind) { redrawn.push_back(kind); };
  ASSERT_EQ(activate_window_kind(wi_, 9), 1);
  (void)next_line(" control>");
  redrawn.clear();
  const int32_t id = wi_.registry.kind_window_id[9];
  ASSERT_NE(id, 0);
  // The expose may wait behind a superseded event: the reader steps over it.
  const auto expose = [this](int32_t window) {
    platform::window::post_event(*platform::window::find_window_record(window), platform::window::event::expose,
                                 window, 0, 0);
    for (int step = 0; step < 4; ++step) {
      command_line_text line;
      int32_t length = 0;
      (void)read_command_line(wi_, line, length, 1, " control>");
    }
  };
  expose(id);
  ASSERT_FALSE(redrawn.empty());
  EXPECT_EQ(redrawn.back(), 9);
  // The command window's own expose draws no picture.
  redrawn.clear();
  expose(wi_.registry.kind_window_id[1]);
  EXPECT_TRUE(redrawn.empty());
}

}  // namespace
}  // namespace hf::ui
