// Opening a dialogue window by name: a found dialogue is laid out, drawn and
// given the keyboard; a name not found opens and changes nothing; a point
// panel name outside the control phase opens no dialogue window.
#include "ui/dialogue/dialogue_opening.h"

#include <gtest/gtest.h>

#include <string_view>

#include "definition_folder.h"
#include "dialogue_window_fixture.h"
#include "ui/window_system/window_registry.h"

namespace hf::ui {
namespace {

class DialogueOpening : public test_support::DialogueWindowTest {
 protected:
  void SetUp() override {
    DialogueWindowTest::SetUp();
    dir_.write("box.data1", {"TP 1", "1 #(Tolerance)tol|", "SD a", "a $[x]one[y]two"});
    dir_.write("box.data2", {"SD a", "a !x!"});
    wi_.program_folder = dir_.prefix();
  }
  int32_t open(std::string_view typed, int32_t phase = 2) {
    wi_.interface_phase_word = phase;
    set_dialogue_name(wi_, typed);
    const float half = static_cast<float>(wi_.panel_margin) / 2;
    const int32_t new_window = get_window_handle(wi_.registry, 4) == 0 ? 1 : 0;
    int32_t status = 7;
    open_dialogue_window(wi_, half, 399 - half, half, 299 - half, 100, 499, 100, 399, new_window, status);
    return status;
  }
  test_support::definition_folder dir_;
};

TEST_F(DialogueOpening, FoundDialogueOpensWithTheKeyboardAndAnOpenField) {
  ASSERT_EQ(open("tp"), 0);
  EXPECT_NE(get_window_handle(wi_.registry, 4), 0);
  EXPECT_EQ(wi_.dialogue_open, 1);
  EXPECT_EQ(wi_.dialogue_has_focus, 1);
  const dialogue_item_tables& t = wi_.dialogue_box.tables;
  EXPECT_EQ(t.keyword(), "TP");
  EXPECT_EQ(t.edit.current_field, 2);
  EXPECT_EQ(t.marker_one_entry, 2);
  // A second dialogue re-uses the window.
  const int32_t id = wi_.registry.kind_window_id[4];
  ASSERT_EQ(open("sd"), 0);
  EXPECT_EQ(wi_.registry.kind_window_id[4], id);
  EXPECT_EQ(wi_.dialogue_box.tables.keyword(), "SD");
  EXPECT_EQ(wi_.dialogue_box.tables.entry_count, 2);
}

TEST_F(DialogueOpening, NotFoundOrPanelNameOpensNoWindow) {
  EXPECT_EQ(open("nosuch"), 1);
  EXPECT_EQ(open("tp", 4), 1);  // no box.data3
  int32_t panels = 0;
  wi_.dialogue_box.services.open_point_set_panel = [&](int32_t) { ++panels; };
  EXPECT_EQ(open("fit", 3), 0);
  EXPECT_EQ(panels, 1);
  EXPECT_EQ(get_window_handle(wi_.registry, 4), 0);
  EXPECT_EQ(wi_.dialogue_open, 0);
  EXPECT_EQ(wi_.dialogue_has_focus, 0);
  // FIT in the control phase is an ordinary name: not in this file.
  EXPECT_EQ(open("fit", 2), 1);
  EXPECT_EQ(panels, 1);
}

}  // namespace
}  // namespace hf::ui
