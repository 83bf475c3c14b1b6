// Pressing list choices: exclusive lists hide and show their other choices
// with the page kept in place, suboption items are read from the definition
// file once and inserted under their choice, a missing file costs only the
// items.
#include "ui/dialogue/list_choices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "definition_folder.h"
#include "ui/dialogue/dialogue_opening.h"
#include "ui/windows/dialogue_session.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace {

using test_support::definition_folder;

class ListChoices : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("box.data1", {"CH a b", "a $(Pick)[A]one[B]two[C]three", "a.2 X Y", "b %[m]many[n]none",
                             "TEN a", "a %[1]c1[2]c2[3]c3[4]c4[5]c5[6]c6[7]c7[8]c8[9]c9", "  [10]c10",
                             "a.1 P", "a.10 Q", "X #(x)x1|x2|", "Y !lit!", "P !p!", "Q #q|"});
    wi_.program_folder = dir_.prefix();
    wi_.services.beep = [this] { ++beeps_; };
  }
  void open(std::string_view name) {
    int32_t status = 1;
    read_dialogue_definition(wi_, name, static_cast<int32_t>(name.size()), status);
    ASSERT_EQ(status, 0);
  }
  void press(int32_t choice, int32_t line, int32_t first, int32_t last) {
    dialogue_item_tables& t = wi_.dialogue_box.tables;
    int32_t action = t.choice_kind(choice) % 2 + 2 * t.field_value_length(choice);
    toggle_list_choice(wi_, choice, line, action, first, last);
  }
  // Per line: its first entry (depth marked by a "+" each level below the
  // top) and "-" when hidden.
  std::string lines() {
    dialogue_item_tables& t = wi_.dialogue_box.tables;
    std::string out;
    for (int32_t l = 1; l <= t.line_count; ++l) {
      out += std::string(static_cast<std::size_t>(t.line_depth(l) - 1), '+');
      out += std::to_string(t.line_entry(l)) + (t.line_hidden(l) ? "- " : " ");
    }
    return out;
  }

  definition_folder dir_;
  window_interface wi_;
  int32_t beeps_ = 0;
};

TEST_F(ListChoices, ExclusiveChoiceHidesTheOthersAndBringsItsItemsOnce) {
  open("CH");
  dialogue_item_tables& t = wi_.dialogue_box.tables;
  EXPECT_EQ(lines(), "1 2 3 4 5 6 ");
  t.scroll_offset = 2;
  press(3, 3, 2, 4);
  EXPECT_EQ(t.field_value_length(3), 1);
  // X (title, two fields) and the literal Y follow the choice one level down.
  EXPECT_EQ(lines(), "1 2- 3 +7 +8 +10 4- 5 6 ");
  EXPECT_EQ(t.entry_count, 10);
  EXPECT_EQ(t.field_value_locator(8), 1);
  EXPECT_EQ(t.scroll_offset, 1);

  press(3, 3, 2, 4);
  EXPECT_EQ(t.field_value_length(3), 0);
  EXPECT_EQ(lines(), "1 2 3 +7- +8- +10- 4 5 6 ");
  EXPECT_EQ(t.scroll_offset, 2);

  const int32_t fill = t.template_fill;
  press(3, 3, 2, 4);
  EXPECT_EQ(lines(), "1 2- 3 +7 +8 +10 4- 5 6 ");
  EXPECT_EQ(t.entry_count, 10);
  EXPECT_EQ(t.template_fill, fill);

  // A choice of a list without blocks changes only its state.
  press(5, 8, 5, 6);
  EXPECT_EQ(t.field_value_length(5), 1);
  EXPECT_EQ(lines(), "1 2- 3 +7 +8 +10 4- 5 6 ");
  EXPECT_EQ(t.entry_count, 10);
  EXPECT_EQ(beeps_, 0);
}

TEST_F(ListChoices, TwoDigitOrdinalFindsItsOwnBlock) {
  open("TEN");
  dialogue_item_tables& t = wi_.dialogue_box.tables;
  ASSERT_EQ(t.entry_count, 10);
  press(10, 10, 1, 10);
  ASSERT_EQ(t.entry_count, 11);
  EXPECT_EQ(t.field_value_locator(11), 1);  // Q's field, not P's literal
  EXPECT_EQ(lines(), "1 2 3 4 5 6 7 8 9 10 +11 ");
  press(1, 1, 1, 10);
  EXPECT_EQ(t.field_value_locator(12), 0);
  EXPECT_EQ(lines(), "1 +12 2 3 4 5 6 7 8 9 10 +11 ");
}

TEST_F(ListChoices, DeselectHidesEveryDeeperLine) {
  open("TEN");
  dialogue_item_tables& t = wi_.dialogue_box.tables;
  press(1, 1, 1, 10);
  // A deeper level under the new line, as a choice of its own list brings.
  t.line_first_entry(2) += line_depth_step;
  press(1, 1, 1, 10);
  EXPECT_EQ(lines(), "1 ++11- 2 3 4 5 6 7 8 9 10 ");
}

TEST_F(ListChoices, MissingDefinitionFileKeepsTheRunGoing) {
  open("CH");
  std::filesystem::remove(dir_.file("box.data1"));
  dialogue_item_tables& t = wi_.dialogue_box.tables;
  testing::internal::CaptureStdout();
  press(3, 3, 2, 4);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Permission denied for dialogue file"), std::string::npos);
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(t.field_value_length(3), 1);
  EXPECT_EQ(lines(), "1 2- 3 4- 5 6 ");
  EXPECT_EQ(t.entry_count, 6);
}

}  // namespace
}  // namespace hf::ui
