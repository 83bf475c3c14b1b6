/*
 * Checks what a change of phase does to the windows, the titles, the menu file and the panel, and
 * how the help index of a menu file is searched. The phase tests share a fixture that posts a
 * phase code to the notifications and lets the command line reader take it, so the switch runs
 * along the reader's own path. Child windows need one more reader step after the switch, which the
 * test calls itself. The help test works without the fixture, on a small menu file that it writes.
 */
#include "ui/phase/phase_interface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "command_window/command_window_fixture.h"
#include "platform/window/window_record.h"
#include "ui/command_window/menu_help_lookup.h"
#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_drawing.h"
#include "ui/windows/notification_queue.h"
#include "ui/windows/picture_window_switching.h"
#include "ui/windows/window_control_menu.h"
#include "ui/windows/window_layout_file.h"

namespace hf::ui {
namespace {

// Command window fixture with the widget pool, button style and panel steps prepared, which a part
// phase needs to open the graphics panel. Codes used here are 2 for control, 3 and 10 for part and
// 4 for merge.
class PhaseSwitch : public test_support::CommandWindow {
 protected:
  void SetUp() override {
    CommandWindow::SetUp();
    // Fixed metrics take the place of measuring a font, so widget sizes do not depend on the fonts
    // of the machine.
    wi_.widgets.measure_font = [] { return widget_font_metrics{8, 16, 3}; };
    ensure_widget_pool(wi_.widgets);
    init_button_style(wi_.widgets);
    set_panel_scale_steps(wi_.widgets, 5, 4);
    set_field_steps(wi_, 5, 4);
    // Installed after the base SetUp, so the count covers only the phase changes that a test makes
    // itself.
    wi_.phase_hooks.clear_physical_labels = [this] { ++labels_cleared_; };
  }
  // The phase code posted as a phase loop posts it, taken by the reader.
  void enter(int32_t code) {
    // This only posts the code; the windows change when the reader takes it in the call that
    // follows.
    set_output_state(wi_.notifications, code);
    (void)next_line(" ");
  }
  // Gives 0 for a kind that has no open window.
  int32_t window(int32_t kind) { return get_window_handle(wi_.registry, kind); }
  // A missing window yields a text that no phase uses as its title, so a comparison fails readably
  // and no null record is followed.
  std::string command_window_title() {
    const platform::window::window_record* r = platform::window::find_window_record(window(1));
    return r != nullptr ? platform::display::get_window_text(r->handle) : "<none>";
  }
  int labels_cleared_ = 0;
};

// No phase is entered here: the values are those the fixture starts with.
TEST_F(PhaseSwitch, TheRunStartsWithTheControlPhaseTitle) {
  EXPECT_EQ(wi_.interface_phase_word, 2);
  EXPECT_EQ(command_window_title(), "Control Phase");
}

TEST_F(PhaseSwitch, WindowsFollowThePhase) {
  enter(3);
  EXPECT_EQ(wi_.interface_phase_word, 3);
  EXPECT_EQ(command_window_title(), "Part Phase");
  EXPECT_EQ(wi_.menu_file_name, "menu.data2");
  EXPECT_EQ(wi_.dialogue_box.stow.phase_digit, 2);
  EXPECT_EQ(labels_cleared_, 1);
  EXPECT_NE(window(8), 0);
  EXPECT_NE(window(9), 0);
  // The handles are kept so that the merge phase can be shown to leave the same windows open, not
  // to close and reopen them. Were the panel's handle 0, that later comparison would pass without
  // a panel, hence the assertion.
  const int32_t panel = window(5);
  const int32_t physical = window(9);
  ASSERT_NE(panel, 0);

  // Merge: the computational window goes; the physical window and the
  // panel stay (the panel only takes its merge states).
  enter(4);
  EXPECT_EQ(command_window_title(), "Merge Phase");
  EXPECT_EQ(wi_.menu_file_name, "menu.data3");
  EXPECT_EQ(wi_.dialogue_box.stow.phase_digit, 3);
  EXPECT_EQ(window(8), 0);
  EXPECT_EQ(window(9), physical);
  EXPECT_EQ(window(5), panel);

  // Control: only the command window is left.
  enter(2);
  EXPECT_EQ(command_window_title(), "Control Phase");
  EXPECT_EQ(wi_.menu_file_name, "menu.data1");
  EXPECT_EQ(wi_.dialogue_box.stow.phase_digit, 1);
  for (int32_t kind : {3, 4, 5, 8, 9, 11}) EXPECT_EQ(window(kind), 0) << "kind " << kind;
  EXPECT_NE(window(1), 0);

  // The second part-phase code opens the part windows again.
  enter(10);
  EXPECT_EQ(command_window_title(), "Part Phase");
  EXPECT_NE(window(8), 0);
  EXPECT_NE(window(9), 0);
  EXPECT_NE(window(5), 0);
}

// A child window that the layout file stored opens with the physical window
// of every phase, where it was left; a clone made in a phase closes with it
// for good. Closing them frees their dynamic kinds.
TEST_F(PhaseSwitch, StoredChildWindowsOpenInEveryPhaseAndClonesCloseForGood) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // The name selects record 2, and the first four numbers are its corners: x 640 to 839 and y 300
  // to 499, both ends counted, a square of 200 pixels.
  std::fputs("Physical2     =   640   839   300   499   180   180 00000010110\n", file);
  window_layout layout = wi_.layout();
  read_window_layout(layout, file);
  std::fclose(file);
  // Both are references into the records, so each check below sees the current state. Record 2 is
  // taken by the stored window, which leaves record 3 for the clone.
  picture_window_record& stored = wi_.pictures.records[2];
  picture_window_record& clone = wi_.pictures.records[3];
  // Counts the dynamic kinds in use, both ends of the range included; a kind that was not freed on
  // closing would show up here.
  const auto open_children = [this] {
    int32_t n = 0;
    for (int32_t kind = first_dynamic_kind; kind <= max_window_kind; ++kind)
      n += wi_.registry.kind_window_id[static_cast<std::size_t>(kind)] != 0 ? 1 : 0;
    return n;
  };
  enter(3);
  (void)serve_child_window_reopening(wi_);
  ASSERT_NE(stored.window_id, 0);
  int32_t status = 0;
  ASSERT_NE(create_child_window(wi_, 300, 300, 200, 200, 0, status), 0);
  ASSERT_NE(clone.window_id, 0);
  EXPECT_EQ(open_children(), 2);
  enter(2);
  EXPECT_EQ(stored.window_id, 0);
  // The stored record stays defined with its corners and loses only its window, which lets a later
  // phase reopen it. The clone's record is given up altogether.
  EXPECT_EQ(stored.defined, 1);
  EXPECT_EQ(stored.corners, (window_corners{640, 839, 300, 499}));
  EXPECT_EQ(clone.defined, 0);
  EXPECT_EQ(open_children(), 0);
  // Starting from control, the physical window opens with merge, goes with control and opens again
  // with the second part code, and the stored child has to follow each time.
  for (int32_t phase : {4, 2, 10}) {
    SCOPED_TRACE(phase);
    enter(phase);
    (void)serve_child_window_reopening(wi_);  // the reader's next step
    const bool with_physical = phase != 2;
    EXPECT_EQ(stored.window_id != 0, with_physical);
    EXPECT_EQ(clone.window_id, 0);
    EXPECT_EQ(open_children(), with_physical ? 1 : 0);
  }
}

TEST_F(PhaseSwitch, AnOpenDialogueClosesAndTheKeysReturnToTheCommandLine) {
  enter(3);
  int32_t kind = 4;
  ASSERT_NE(open_standard_window(wi_.registry, {100, 400, 100, 400}, "Dialogue", kind), 0);
  // Raised by hand so that the zeros checked below show a reset and not merely the starting
  // values.
  wi_.dialogue_open = 1;
  wi_.dialogue_has_focus = 1;
  enter(4);
  EXPECT_EQ(window(4), 0);
  EXPECT_EQ(wi_.dialogue_open, 0);
  EXPECT_EQ(wi_.dialogue_has_focus, 0);
}

TEST_F(PhaseSwitch, AnUnknownPhaseWordChangesNoWindow) {
  enter(3);
  const int32_t physical = window(9);
  // The word is set and the switch called directly, without the reader, so that a value which is
  // no phase reaches the switch itself.
  wi_.interface_phase_word = 7;
  switch_phase_interface(wi_);
  EXPECT_EQ(window(9), physical);
  EXPECT_EQ(wi_.menu_file_name, "menu.data2");
  // Starts at a value other than the expected one, so a query that writes nothing fails. The 3 is
  // the arrangement left from the part phase.
  int32_t arrangement = -1;
  query_panel_arrangement(arrangement);
  EXPECT_EQ(arrangement, 3);
}

// The help index of a phase menu file.
TEST(PhaseMenuFile, HelpLinesAnswerAsTheKeywordColumnsSay) {
  const std::string path = ::testing::TempDir() + "phase_menu_test.data2";
  {
    std::ofstream f(path);
    // Each line serves one rule. NOCOLONLATER is well formed and would answer NOCOLON if the
    // search went on after the failed line above it, and HIDDEN would be found if the PART line
    // did not end the index.
    f << "  BLOCK    :PARTS\n"
         "  SFI:PARTS\n"
         "  NOCOLONKEYWORDLONGER\n"
         "  NOCOLONLATER:PARTS\n"
         "  EMPTY: after\n"
         "PART ends the index\n"
         "  HIDDEN:PARTS\n";
  }
  struct help_case {
    const char* word;
    menu_help_status status;
    const char* name;
  };
  // A word matches as the beginning of a keyword, so BL finds BLOCK, while BLOCKS is longer than
  // the keyword and finds nothing.
  const help_case cases[] = {
      {"BL", menu_help_status::found, "BLOCK"},  // the blanks before the colon are dropped
      {"BLOCK", menu_help_status::found, "BLOCK"},
      {"BLOCKS", menu_help_status::not_found, ""},
      {"SFI", menu_help_status::found, "SFI"},
      {"NOCOLON", menu_help_status::not_found, ""},  // fails at column 18, no later line
      {"EMPTY", menu_help_status::not_found, ""},    // a blank after the colon
      {"HIDDEN", menu_help_status::not_found, ""},   // after the PART line
  };
  for (const help_case& c : cases) {
    SCOPED_TRACE(c.word);
    // A fresh entry for each word keeps a name found earlier from passing for this one's.
    menu_help_entry entry;
    EXPECT_EQ(lookup_menu_help(path, c.word, entry), c.status);
    if (c.status == menu_help_status::found) {
      EXPECT_EQ(entry.name, c.name);
    }
  }
  menu_help_entry entry;
  EXPECT_EQ(lookup_menu_help(path + ".missing", "BLOCK", entry), menu_help_status::no_menu_file);
  // Reached even when a check above fails, since EXPECT does not end the test.
  std::remove(path.c_str());
  EXPECT_EQ(phase_menu_file(4), "menu.data3");
  // "Control Phase" has 13 characters, so the title carries no padding.
  EXPECT_EQ(phase_window_title(2).size(), 13u);
  EXPECT_EQ(phase_window_title(5), "");
}

}  // namespace
}  // namespace hf::ui
