// EDIT: a command reopened in its dialogue on the headless screen, with the
// command's values in its fields; failures show nothing and keep the open
// dialogue; only the demonstration store's copy of a file is ever removed.
// Pasted commands reach the same dialogue.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../platform/window/ring_events.h"
#include "definition_folder.h"
#include "field_editing_fixture.h"
#include "platform/display/input_script.h"
#include "platform/window/clipboard.h"
#include "ui/command_window/dialogue_clipboard.h"
#include "ui/dialogue/definitions/edit_dialogue.h"
#include "ui/dialogue/quit_label_actions.h"

namespace hf::ui {
namespace {

class EditDialogue : public test_support::FieldEditingTest {
 protected:
  void SetUp() override {
    FieldEditingTest::SetUp();
    dir_.write("box.data3", {"TP 1", "1 #(Tolerance)tol|", "SD a b", "a ##(Indices)i|", "b #%(Name)n|"});
    dir_.write("box.data2", {"TP 1", "1 !part phase!"});
    wi_.program_folder = dir_.prefix();
    wi_.interface_phase_word = 4;
    wi_.registry.geometry[4] = window_corners{100, 499, 100, 399};
  }
  std::string window_title() {
    const int32_t id = get_window_handle(wi_.registry, 4);
    const platform::window::window_record* r = platform::window::find_window_record(id);
    return r ? std::string(r->name.data()) : std::string();
  }
  test_support::definition_folder dir_;
};

TEST_F(EditDialogue, ShowsTheCommandsValueInEditDialogue) {
  const int32_t open_window = get_window_handle(wi_.registry, 4);  // the fixture's "TP Dialogue"
  ASSERT_NE(open_window, 0);
  ASSERT_EQ(edit_command_in_dialogue(wi_, "tp 0.5"), 0);
  EXPECT_EQ(get_window_handle(wi_.registry, 4), open_window);  // renamed and reused
  EXPECT_EQ(window_title(), "EDIT Dialogue");
  EXPECT_EQ(wi_.dialogue_open, 1);
  EXPECT_EQ(wi_.dialogue_has_focus, 0);
  EXPECT_EQ(tables().keyword(), "TP");
  EXPECT_EQ(edit().current_field, 2);
  EXPECT_EQ(stored(2), "0.5");
  EXPECT_EQ(edit_line(), "0.5");
  EXPECT_TRUE(filled(2));
  EXPECT_EQ(tables().marker_one_entry, 2);
  EXPECT_TRUE(std::filesystem::exists(dir_.file("box.data3")));  // a file beside the program stays
}

TEST_F(EditDialogue, OpensAWindowWhenNoneIsOpen) {
  close_window_of_kind(wi_.registry, get_window_handle(wi_.registry, 4));
  ASSERT_EQ(get_window_handle(wi_.registry, 4), 0);
  ASSERT_EQ(edit_command_in_dialogue(wi_, "tp 2"), 0);
  EXPECT_NE(get_window_handle(wi_.registry, 4), 0);
  EXPECT_EQ(window_title(), "EDIT Dialogue");
  EXPECT_EQ(edit_line(), "2");
}

TEST_F(EditDialogue, ListAndTextValuesGoToRecords) {
  ASSERT_EQ(edit_command_in_dialogue(wi_, "sd 1 2 3; Wing"), 0);
  EXPECT_EQ(stored(2), "1 2 3");
  EXPECT_EQ(stored(4), "Wing");
  EXPECT_TRUE(locator_in_records(tables().field_value_locator(2)));
  EXPECT_EQ(locator_form(tables().field_value_locator(4)), 2);
}

// Text from another program pasted for the dialogue window: its lines are
// one command with the comments cut, opened as "EDIT".
TEST_F(EditDialogue, PastedCommandsOpenInTheirDialogue) {
  namespace pw = platform::window;
  const auto paste = [this](const std::string& text) {
    platform::display::script::clipboard_from_other_program(text);
    (void)pw::test_support::drain();  // the other program takes the clipboard
    pw::set_paste_window(get_window_handle(wi_.registry, 4));
    pw::paste_from_clipboard(14);
    (void)pw::test_support::drain();  // the paste event
    return paste_commands_into_dialogue(wi_);
  };
  ASSERT_EQ(paste("c the list of indices and the name\r\nsd 1 2 c the first two\r\n3; Wing\r\n"), 0);
  EXPECT_EQ(window_title(), "EDIT Dialogue");
  EXPECT_EQ(tables().keyword(), "SD");
  EXPECT_EQ(stored(2), "1 2 3");
  EXPECT_EQ(stored(4), "Wing");
  // Lines ended by line feeds alone, as other programs copy them.
  ASSERT_EQ(paste("tp\n0.25\n"), 0);
  EXPECT_EQ(tables().keyword(), "TP");
  EXPECT_EQ(edit_line(), "0.25");
  // A paste of comments only opens nothing and keeps the dialogue.
  EXPECT_EQ(paste("c nothing\r\n"), 101);
  EXPECT_EQ(tables().keyword(), "TP");
}

TEST_F(EditDialogue, FailuresShowNothingAndKeepTheOpenDialogue) {
  ASSERT_EQ(edit_command_in_dialogue(wi_, "tp 0.5"), 0);
  const struct {
    const char* command;
    int32_t phase, status;
  } cases[] = {
      {"tp x", 4, 102},
      {"   ", 4, 101},
      {"nosuch 1", 4, -1},
      {"abcdefghijklmno 1", 4, -1},  // a keyword over 14 characters
      {"tp 1", 2, -1},               // no box.data1
      {"tp 1", 7, -1},               // no phase digit: "box.data"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    wi_.interface_phase_word = c.phase;
    EXPECT_EQ(edit_command_in_dialogue(wi_, c.command), c.status);
    EXPECT_EQ(tables().keyword(), "TP");
    EXPECT_EQ(stored(2), "0.5");
  }
  // The part phase reads its own file.
  wi_.interface_phase_word = 3;
  EXPECT_EQ(edit_command_in_dialogue(wi_, "tp part phase"), 0);
  EXPECT_EQ(tables().entry_count, 1);
  EXPECT_EQ(tables().edit.current_field, 0);
}

TEST_F(EditDialogue, BadNumberIsReportedWhenTheCursorMovesIntoIt) {
  ASSERT_EQ(edit_command_in_dialogue(wi_, "tp 1-2"), 0);
  EXPECT_EQ(stored(2), "1-2");
  // A press on the cell just after the value: the field is loaded again
  // there and the number checker reads what comes before it.
  int32_t end_cell = 0, entry_cell = 0, line = 0, moved = 0;
  ASSERT_TRUE(locate_field_cell(wi_, 2, end_cell, entry_cell, line, 0, moved));
  const dialogue_item_tables& t = tables();
  const dialogue_window_state& w = wi_.dialogue_box.window;
  const float column = static_cast<float>(end_cell % t.cols), row = static_cast<float>(end_cell / t.cols + 1);
  int32_t answer = -1;
  testing::internal::CaptureStdout();
  pick_in_dialogue_text(wi_, 1, static_cast<int32_t>(t.left + w.cw * (column + 0.5f)),
                        static_cast<int32_t>(t.top - w.ch * (row - 0.25f)), answer);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(edit().cursor, 4);
  EXPECT_NE(out.find("Number is not correct"), std::string::npos);
  EXPECT_NE(out.find("No further checking will occur"), std::string::npos);
}

#ifdef HF_DIALOGUE_DATA_DIR
// The installed dialogues: a command given with the documented sample values,
// reopened in EDIT, builds the same command line again on EXEC.
TEST_F(EditDialogue, InstalledSampleCommandsRebuildThemselves) {
  const struct {
    int32_t phase;
    const char* command;
  } samples[] = {
      {2, "BLOCK 1 2 3;1 2 3;1 2 3;0 1 2;0 1 2;0 1 2;"},
      {2, "PARA a 1;"},
      {2, "SD 1 plan 0 0 0 1 0 0"},
      {2, "SD 3 cy 0 0 0 0 0 1 2"},
      {2, "TP 1e3"},
      {3, "SD 7 sp 0 0 0 [%a*4]"},
      {3, "SF 1 1 3 3 3 3 sd 6"},
      {3, "SFI 1 3;1 3;-3;sd 6"},
      {3, "MB 1 1 1 3 3 3 xyz 0.1 0 0"},
      {3, "DEI 1 2;1 2;1 2;"},
      {3, "ENDPART"},
      {4, "STP 0.001"},
      {4, "POSTSCRI fam"},
      {4, "POSTSCRI off"},
  };
  wi_.program_folder = HF_DIALOGUE_DATA_DIR;
  for (const auto& c : samples) {
    SCOPED_TRACE(c.command);
    wi_.interface_phase_word = c.phase;
    ASSERT_EQ(edit_command_in_dialogue(wi_, c.command), 0);
    EXPECT_EQ(build_dialogue_command(wi_, 5), c.command);
  }
}
#endif

}  // namespace
}  // namespace hf::ui
