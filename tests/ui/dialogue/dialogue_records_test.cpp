// The dialogue record file: the 58-character record form, chains written,
// reused and grown by set_field_text, the slot and record limits, emptying a
// field, and a failed write reported.
#include "ui/dialogue/dialogue_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogue/dialogue_window_fixture.h"
#include "run/command_io.h"
#include "ui/dialogue/field_text_storage.h"

namespace hf::ui {
namespace {

// Checks how field values are kept outside the dialogue tables: longer texts as chains of records
// in a file, numbers in slots inside the table text. The first test needs no window and covers
// only the character form of one record. The others share a fixture that opens a window with its
// record file and gives six fields empty locators. They store values through set_field_text, then
// look at the raw records, the locators and the value read back. Expected record numbers count
// from 1 in writing order, so the order of calls within a test matters.
TEST(DialogueRecordForm, FormatsAndParses) {
  dialogue_text_record r;
  r.next = 12;
  r.used = 3;
  std::copy_n("abc", 3, r.text.begin());
  std::array<char, dialogue_record_chars> chars{};
  format_dialogue_record(r, chars);
  EXPECT_EQ(std::string(chars.data(), 11), "  12   3abc");
  dialogue_text_record back;
  ASSERT_TRUE(parse_dialogue_record(chars, back));
  EXPECT_EQ(back.next, 12);
  EXPECT_EQ(back.used, 3);
  EXPECT_EQ(back.text, r.text);

  // In turn: a letter inside a number, a used count above the 50 text characters, blank number
  // columns, and a negative next record. A rejected record must leave the output argument as it
  // was.
  const char* bad[] = {"  1x  3", "   1  51", "        ", "  -1   3"};
  for (const char* b : bad) {
    SCOPED_TRACE(b);
    std::array<char, dialogue_record_chars> c{};
    c.fill(' ');
    std::copy_n(b, std::strlen(b), c.begin());
    dialogue_text_record untouched;
    EXPECT_FALSE(parse_dialogue_record(c, untouched));
    EXPECT_EQ(untouched.next, 0);
  }
}

class DialogueRecords : public test_support::DialogueWindowTest {
 protected:
  void SetUp() override {
    DialogueWindowTest::SetUp();
    open_dialogue_with_records();
    // The kind of empty locator decides where a value goes: fields 1 to 4 start record chains,
    // while 5 and 6 take number slots.
    for (int32_t f = 1; f <= 4; ++f) t().field_value_locator(f) = empty_list_locator;
    t().field_value_locator(5) = empty_number_locator;
    t().field_value_locator(6) = empty_number_locator;
    // Slots are taken downward towards the template text, so this fill mark is the floor they may
    // not cross.
    t().template_fill = 100;
    t().edit.current_field = 0;
  }
  dialogue_session& s() { return wi_.dialogue_box; }
  dialogue_item_tables& t() { return wi_.dialogue_box.tables; }
  dialogue_text_record record(int32_t n) {
    dialogue_text_record r;
    EXPECT_EQ(read_dialogue_record(s(), n, r), 0);
    return r;
  }
  std::string value(int32_t f) {
    std::string text;
    EXPECT_EQ(read_field_value(s(), f, text), 0);
    return text;
  }
  // Cycles through ten successive characters from first, so a start above '0' runs past '9'.
  // Different starts make a mix-up between two chains visible.
  static std::string digits(std::size_t n, char first = '0') {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(first + i % 10));
    return s;
  }
};

TEST_F(DialogueRecords, ChainsOfFiftyAndFiftyOne) {
  ASSERT_EQ(set_field_text(wi_, digits(50), 1), 0);
  ASSERT_EQ(set_field_text(wi_, digits(51, '1'), 2), 0);
  // A chain locator is negative and holds the first record number plus one: record 1 gives 2, with
  // the filled step added while the field has a value.
  EXPECT_EQ(t().field_value_locator(1), -(locator_filled_step + 2));
  EXPECT_EQ(t().field_value_length(1), 50);
  EXPECT_EQ(record(1).next, 0);
  EXPECT_EQ(record(1).used, 50);
  EXPECT_EQ(record(2).next, 3);
  EXPECT_EQ(record(2).used, 50);
  EXPECT_EQ(record(3).next, 0);
  EXPECT_EQ(record(3).used, 1);
  EXPECT_EQ(t().next_free_record, 4);
  EXPECT_EQ(value(1), digits(50));
  EXPECT_EQ(value(2), digits(51, '1'));
}

TEST_F(DialogueRecords, RewritesReuseTheChainAndGrowAtTheEnd) {
  ASSERT_EQ(set_field_text(wi_, digits(150), 1), 0);  // records 1 2 3
  ASSERT_EQ(set_field_text(wi_, "7", 2), 0);          // record 4
  // 60 characters need two of the three records, so record 2 becomes the end with 10 used. Record
  // 3 is not handed out again: the next free number stays 5.
  ASSERT_EQ(set_field_text(wi_, digits(60, '5'), 1), 0);
  EXPECT_EQ(record(1).next, 2);
  EXPECT_EQ(record(2).next, 0);
  EXPECT_EQ(record(2).used, 10);
  EXPECT_EQ(record(3).used, 50);  // outside every chain now
  EXPECT_EQ(t().next_free_record, 5);
  EXPECT_EQ(value(1), digits(60, '5'));

  // Field 2 keeps record 4 and takes 5 and 6 for the rest, 50 + 50 + 20 characters.
  ASSERT_EQ(set_field_text(wi_, digits(120, '2'), 2), 0);
  EXPECT_EQ(record(4).next, 5);
  EXPECT_EQ(record(5).next, 6);
  EXPECT_EQ(record(6).next, 0);
  EXPECT_EQ(record(6).used, 20);
  EXPECT_EQ(t().next_free_record, 7);
  EXPECT_EQ(value(2), digits(120, '2'));
  EXPECT_EQ(value(1), digits(60, '5'));  // untouched by the growth
}

TEST_F(DialogueRecords, SlotsAreHandedOutDownward) {
  ASSERT_EQ(set_field_text(wi_, "1.5", 5), 0);
  ASSERT_EQ(set_field_text(wi_, "-2e3", 6), 0);
  EXPECT_EQ(t().field_value_locator(5), first_number_slot + locator_filled_step);
  EXPECT_EQ(t().field_value_locator(6), first_number_slot - number_slot_chars + locator_filled_step);
  EXPECT_EQ(t().free_slot, first_number_slot - 2 * number_slot_chars);
  EXPECT_EQ(value(6), "-2e3");
  ASSERT_EQ(set_field_text(wi_, "7", 5), 0);  // the slot stays with its field
  EXPECT_EQ(value(5), "7");
  EXPECT_EQ(t().free_slot, first_number_slot - 2 * number_slot_chars);
}

TEST_F(DialogueRecords, LimitsAreRefusedAndChangeNothing) {
  struct row {
    const char* name;
    int32_t field;
    std::string text;
    int32_t next_free_record;
    int32_t free_slot;
  };
  // Each row sets its own counters, and a refusal leaves the field empty, so rows can reuse fields
  // 1 and 5. In the third row record 9999 is free but 51 characters need two, and the whole text
  // is refused rather than cut.
  const row rows[] = {
      {"21 characters into a slot", 5, digits(21), 1, first_number_slot},
      {"no slot left above the template", 5, "1", 1, 99},
      {"a new chain past record 9999", 1, digits(51), 9'999, first_number_slot},
      {"a first record past 9999", 1, "1", 10'000, first_number_slot},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    t().next_free_record = r.next_free_record;
    t().free_slot = r.free_slot;
    const int32_t locator = t().field_value_locator(r.field);
    const int beeps = beeps_;
    EXPECT_EQ(set_field_text(wi_, r.text, r.field), 1);
    EXPECT_EQ(beeps_, beeps + 1);
    EXPECT_EQ(t().field_value_locator(r.field), locator);
    EXPECT_EQ(t().field_value_length(r.field), 0);
    EXPECT_EQ(t().next_free_record, r.next_free_record);
  }
  // Record numbers have four columns in the file, so 9999 is the largest that can be linked.
  // Rewriting within the existing chain still works there, and a refused growth keeps the old
  // value.
  t().next_free_record = 9'999;
  ASSERT_EQ(set_field_text(wi_, digits(50), 1), 0);      // record 9999, the last
  EXPECT_EQ(set_field_text(wi_, digits(50, '3'), 1), 0); // rewritten in place
  EXPECT_EQ(set_field_text(wi_, digits(51), 1), 1);      // would need record 10000
  EXPECT_EQ(value(1), digits(50, '3'));
  int32_t first = 0;
  EXPECT_EQ(write_new_text_chain(s(), "x", first), record_refused);
  EXPECT_EQ(first, 0);
}

// Storing into the field being edited must refresh the edit line too, or it would show the old
// text. The cursor lands one past the five characters, and typing is closed.
TEST_F(DialogueRecords, CurrentFieldIsLoadedAgain) {
  t().edit.current_field = 1;
  t().edit.typing_closed = 0;
  ASSERT_EQ(set_field_text(wi_, "1 2 3", 1), 0);
  EXPECT_EQ(t().edit.line_length, 5);
  EXPECT_EQ(t().edit.cursor, 6);
  EXPECT_EQ(t().edit_line(5), '3');
  EXPECT_EQ(t().edit.typing_closed, 1);
  EXPECT_EQ(t().edit.setup_pending, 1);
}

// The answer -1 sets a missing window apart from 1, a refused value.
TEST_F(DialogueRecords, NothingWithoutTheDialogueWindow) {
  wi_.registry.kind_window_id[4] = 0;
  EXPECT_EQ(set_field_text(wi_, "1", 1), -1);
  EXPECT_EQ(t().field_value_locator(1), empty_list_locator);
}

// Only the first record is rewritten, with a used count of 0 and its link kept. Record 2 still
// holds its 20 characters, so a later value can reuse the chain. Both locators lose just the
// filled step.
TEST_F(DialogueRecords, ClearingKeepsPlaceAndDropsFilled) {
  ASSERT_EQ(set_field_text(wi_, digits(70), 1), 0);
  ASSERT_EQ(set_field_text(wi_, "4", 5), 0);
  clear_field_value(s(), 1);
  clear_field_value(s(), 5);
  clear_field_value(s(), 7);  // no value: nothing
  EXPECT_EQ(t().field_value_locator(1), -2);
  EXPECT_EQ(t().field_value_length(1), 0);
  EXPECT_EQ(record(1).used, 0);
  EXPECT_EQ(record(1).next, 2);
  EXPECT_EQ(record(2).used, 20);
  EXPECT_EQ(t().field_value_locator(5), first_number_slot);
  EXPECT_EQ(t().field_value_length(7), 0);
  EXPECT_EQ(value(1), "");
}

TEST_F(DialogueRecords, ChainReadStopsAtTheFieldLength) {
  int32_t first = 0;
  ASSERT_EQ(write_new_text_chain(s(), digits(120), first), 0);
  EXPECT_EQ(first, 1);
  std::string text;
  // 55 characters take the first record whole and 5 from the second.
  ASSERT_EQ(read_text_chain(s(), first, 55, text), 0);
  EXPECT_EQ(text, digits(55));
  ASSERT_EQ(read_text_chain(s(), first, 500, text), 0);  // the chain ends first
  EXPECT_EQ(text, digits(120));
}

TEST_F(DialogueRecords, FailedWriteIsReportedAndEndsTheRun) {
  // With the unit closed beforehand, the write has nowhere to go and must fail.
  ASSERT_EQ(io_.units.close(unit_number(run::run_unit::dialogue_text)), 0);
  testing::internal::CaptureStdout();
  int32_t first = 0;
  EXPECT_NE(write_new_text_chain(s(), "12", first), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Write error on unit number"), std::string::npos);
  EXPECT_TRUE(io_.run_ended);
}

}  // namespace
}  // namespace hf::ui
