// Generated lines through the command-line reader: a window action's group
// is not echoed but goes through the echo routine, its prompt may go to the
// computational window, its prefix reaches the reader as blanks and the
// picture targets follow the panel again afterwards in the part phase; the
// picked region as command text; Control+R and Control+S in the command
// window.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "command_window/command_window_fixture.h"
#include "platform/display/input_script.h"
#include "ruler_table_fixture.h"
#include "ui/command_window/command_text_queue.h"
#include "ui/graphics_panel/panel_actions.h"

namespace hf::ui {
namespace {

using namespace std::string_literals;

class QueuedActionLines : public test_support::CommandWindow {
 protected:
  void SetUp() override {
    CommandWindow::SetUp();
    queue_group_hooks& h = wi_.queue.group_hooks;
    h.echo_group = [this](int32_t mode, int32_t value) { echoes_.emplace_back(mode, value); };
    h.shows_window_kind = [this](int32_t kind) { return kind == 8 && prompt_to_index_window_; };
    h.index_window_prompt = [this](std::string_view p) { index_prompts_.emplace_back(p); };
    wi_.mouse_actions.query_graphics_option = [](int32_t code) { return code == 4 ? 5 : 0; };  // Phys
    (void)next_line(" block>");
  }
  std::vector<std::pair<int32_t, int32_t>> echoes_;
  std::vector<std::string> index_prompts_;
  bool prompt_to_index_window_ = false;
};

TEST_F(QueuedActionLines, AGroupIsEchoedOnlyThroughTheEchoRoutine) {
  wi_.interface_phase_word = 3;
  const int32_t lines = wi_.console.console_line_count;
  append_history_text(wi_, "\x01" "10POOR "s, 1, 1, 1);
  EXPECT_EQ(next_line(" block>"), "   POOR ");
  EXPECT_EQ(wi_.computational_window_on, 1);  // the marker's targets for this line
  EXPECT_EQ(wi_.physical_window_on, 0);
  EXPECT_EQ(next_line(" block>"), "<none>");
  EXPECT_EQ(echoes_, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {2, -1}}));
  EXPECT_EQ(wi_.console.console_line_count, lines);  // no text echoed
  // The part phase puts the targets back to the chosen window button.
  EXPECT_EQ(wi_.computational_window_on, 0);
  EXPECT_EQ(wi_.physical_window_on, 1);
}

TEST_F(QueuedActionLines, AGroupsPromptMayGoToTheComputationalWindow) {
  prompt_to_index_window_ = true;
  append_history_text(wi_, "\x01" "11DISP "s, 1, 1, 1);
  EXPECT_EQ(next_line(" block>"), "   DISP ");
  EXPECT_EQ(next_line(" block>"), "<none>");
  EXPECT_EQ(index_prompts_, (std::vector<std::string>{" block>"}));
  EXPECT_EQ(echoes_, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}}));  // no echo after it
}

TEST_F(QueuedActionLines, OutsideThePartPhaseTheMarkersTargetsStay) {
  wi_.interface_phase_word = 4;
  append_history_text(wi_, "\x01" "10POOR "s, 1, 1, 1);
  EXPECT_EQ(next_line(" merge>"), "   POOR ");
  EXPECT_EQ(next_line(" merge>"), "<none>");
  EXPECT_EQ(wi_.computational_window_on, 1);
  EXPECT_EQ(wi_.physical_window_on, 0);
}

TEST_F(QueuedActionLines, ThePickedRegionIsAppendedInProgressionForm) {
  wi_.mouse_actions.part_index_counts = [] { return ruler_triple{4, 5, 6}; };
  test_support::ruler_table table;  // the part's highlight, nothing marked
  table.attach(wi_);
  append_history_text(wi_, "RGI", 1, 0, 1);
  append_history_item(wi_, 0, 1, 0);
  EXPECT_EQ(wi_.queue.text.substr(0, static_cast<std::size_t>(wi_.queue.text_end)), "\0RGI ;;;\n"s);
  wi_.index_highlight.current_part_flags = {};
}

TEST_F(QueuedActionLines, ControlRAndControlSReportWhatIsMissing) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  wi_.console.output = out;
  platform::display::script::type_text("\x12\x13");
  EXPECT_EQ(next_line(" block>"), "<none>");
  std::fflush(out);
  std::rewind(out);
  std::string printed;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) printed.push_back(static_cast<char>(c));
  wi_.console.output = nullptr;
  std::fclose(out);
  EXPECT_NE(printed.find("Error : No highlighted objects to remove\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Error : No highlighted object to isolate\n"), std::string::npos) << printed;
  EXPECT_EQ(wi_.queue.text_end, 0);
}

}  // namespace
}  // namespace hf::ui
