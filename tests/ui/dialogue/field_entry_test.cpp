// Field entry set-up and the check before leaving: the item under the
// cursor, the checker it is given to, and the error position returned, for
// texts wholly in the edit line and texts reaching past the edit window.
#include "ui/dialogue/field_entry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "run/command_io.h"
#include "ui/dialogue/dialogue_records.h"
#include "ui/dialogue/field_checkers.h"
#include "ui/dialogue/field_text_storage.h"
#include "ui/windows/dialogue_session.h"

namespace hf::ui {
namespace {

// Tests put a text into field 1 with hold, let set_field_entry_mode find the item under the
// cursor, and then ask leave for the error position. No window is opened; the session and its
// record file are enough.
class FieldEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    s_ = std::make_unique<dialogue_session>();
    // Opening the record file receives nothing but the session, so io has to be attached first.
    s_->io = &io_;
    ASSERT_EQ(open_dialogue_record_file(*s_), 0);
  }
  // Field 1 holds text wholly in the edit line, cursor at `cursor`.
  void hold(int32_t locator, const std::string& text, int32_t cursor) {
    auto& t = s_->tables;
    t.field_value_locator(1) = locator;
    t.field_value_length(1) = static_cast<int32_t>(text.size());
    t.edit.current_field = 1;
    t.edit.line_length = static_cast<int32_t>(text.size());
    // The rest of the line is blanked, so no characters of an earlier, longer text stay behind the
    // new one.
    for (int32_t p = 1; p <= field_edit_line_chars; ++p)
      t.edit_line(p) = p <= t.edit.line_length ? text[static_cast<std::size_t>(p - 1)] : ' ';
    t.edit.cursor = cursor;
    t.edit.window_start = 1;
    t.edit.window_end = t.edit.line_length;
    t.edit.window_first_record = t.edit.window_last_record = 0;
  }
  int32_t leave() {
    // Starting from -1 shows that a result of 0 was written by the check.
    int32_t error = -1;
    check_field_before_leaving(*s_, error);
    return error;
  }
  std::string number_text() const {
    const auto& n = s_->checkers.number;
    return std::string(n.text.data(), static_cast<std::size_t>(n.next_position - 1));
  }

  // Declared before s_ and therefore destroyed after it, since the session keeps this object's
  // address.
  run::command_io io_;
  std::unique_ptr<dialogue_session> s_;
};

// A positive locator points at a number slot. A negative one combines the form (0 list, 1 number
// in records, 2 text), the filled mark and the first record plus 1; that record is 0 here because
// the text lies in the edit line.
constexpr int32_t slot_locator = 79'980 + locator_filled_step;
constexpr int32_t list_locator = -(locator_filled_step + 1);
constexpr int32_t record_number_locator = -(locator_form_step + locator_filled_step + 1);
constexpr int32_t text_locator = -(2 * locator_form_step + locator_filled_step + 1);

// The checker is given the part of the item before the cursor: at 5 it holds "2." and not the 5.
// For an expression item_start is one past the opening bracket, so the bracket at 7 gives 8.
TEST_F(FieldEntry, ListItemUnderCursorPicksChecker) {
  struct row {
    int32_t cursor;
    int32_t entry_mode;
    int32_t item_start;
    const char* number;  // the number checker's text when entry_mode is 1
  };
  // "1 2.5 [3*4]": the 3 is at 8.
  const row rows[] = {
      {9, 0, 8, nullptr},  // inside the brackets, after the 3
      {7, 1, 6, ""},       // after the blank that follows 2.5: a new item
      {5, 1, 3, "2."},     // in 2.5, before the 5
      {1, 1, 1, ""},
      {12, 0, 8, nullptr},  // after the closing bracket
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.cursor);
    hold(list_locator, "1 2.5 [3*4]", r.cursor);
    set_field_entry_mode(*s_);
    EXPECT_EQ(s_->tables.edit.entry_mode, r.entry_mode);
    EXPECT_EQ(s_->tables.edit.item_start, r.item_start);
    if (r.number != nullptr) {
      EXPECT_EQ(number_text(), r.number);
    }
  }
  hold(list_locator, "1 2.5 [3*4]", 9);
  set_field_entry_mode(*s_);
  EXPECT_EQ(s_->checkers.expression.depth, 0);
  // The 3 before the cursor has been replayed, so a number is in progress. An operator may follow
  // it, but "]" right after that operator is refused.
  EXPECT_EQ(s_->checkers.expression.in_number, 1);
  EXPECT_EQ(test_expression_key(*s_, '*', 1), expression_accepted);
  EXPECT_EQ(test_expression_key(*s_, ']', 1), expression_refused);
}

TEST_F(FieldEntry, BeforeAnExpressionOnlyABlankFinishesTheField) {
  hold(record_number_locator, "[2*3]", 1);
  set_field_entry_mode(*s_);
  EXPECT_EQ(s_->tables.edit.entry_mode, 0);
  EXPECT_EQ(s_->tables.edit.item_start, 2);
  EXPECT_EQ(test_expression_key(*s_, '5', 1), expression_refused);
  EXPECT_EQ(test_expression_key(*s_, '[', 1), expression_refused);
  EXPECT_EQ(test_expression_key(*s_, ' ', 1), expression_finish_field);
}

// Positions count from 1. A number that breaks off is reported behind its end: "1 2e 3" gives 5,
// the blank after the e. A slot with the cursor on the 5 of "1.5e" gives 4 instead, while the same
// text in records gives 5. Text fields return 0 whatever they hold.
TEST_F(FieldEntry, ErrorPositionBeforeLeaving) {
  struct row {
    const char* name;
    int32_t locator;
    const char* text;
    int32_t cursor;
    int32_t error;
  };
  const row rows[] = {
      {"slot, after the text", slot_locator, "1.5e", 5, 5},
      {"slot, on the 5", slot_locator, "1.5e", 3, 4},
      {"slot, complete", slot_locator, "1.5e3", 6, 0},
      {"slot, refused after the cursor", slot_locator, "1.5.3", 3, 4},
      {"records, after the text", record_number_locator, "1.5e", 5, 5},
      {"records, on the 5", record_number_locator, "1.5e", 3, 5},
      {"unclosed expression", record_number_locator, "[2*(3", 6, 6},
      {"closed expression", record_number_locator, "[2*(3)]", 8, 0},
      {"expression from the start", record_number_locator, "[2*]", 1, 4},
      {"parameter reference", record_number_locator, "%abc", 3, 0},
      {"list, number item", list_locator, "1 2e 3", 3, 5},
      {"list, good number item", list_locator, "1 2e5 3", 3, 0},
      {"list, expression item", list_locator, "1 [2*(3 4", 5, 8},
      {"list, last item", list_locator, "1 2e", 5, 5},
      {"text", text_locator, "1.5e", 5, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    hold(r.locator, r.text, r.cursor);
    // Must come before leave, which continues from the entry mode, item start and checker state
    // set here.
    set_field_entry_mode(*s_);
    EXPECT_EQ(leave(), r.error);
  }
}

// A 120-character number list of three records, with the window on the
// text positions 51 to 100 (the second record).
class LongListEntry : public FieldEntry {
 protected:
  // Two items are placed across the window's ends: the number at 45 to 53 begins before position
  // 51, and the expression at 95 to 105 ends after position 100.
  void SetUp() override {
    FieldEntry::SetUp();
    text_.clear();
    while (text_.size() < 44) text_ += "1 ";
    text_ += "123456789 ";  // 45 .. 53, blank at 54
    while (text_.size() < 94) text_ += "2 ";
    text_ += "[1+2+3+4+5] ";  // 95 .. 105
    while (text_.size() < 120) text_ += "3 ";
    ASSERT_EQ(text_.size(), 120u);
  }
  void load_window(const std::string& text, int32_t cursor) {
    int32_t first = 0;
    ASSERT_EQ(write_new_text_chain(*s_, text, first), 0);
    // hold describes a text that lies wholly in the edit line, so the full length, the window
    // limits and the records have to be set after it. A cursor in the window is 50 less than its
    // text position.
    hold(-(locator_filled_step + first + 1), text.substr(50, 50), cursor);
    auto& e = s_->tables.edit;
    s_->tables.field_value_length(1) = static_cast<int32_t>(text.size());
    e.window_start = 51;
    e.window_end = 100;
    e.window_first_record = e.window_last_record = first + 1;
  }
  std::string text_;
};

// The number starts in the first record, outside the edit line. The checker receives positions 45
// to 52, and the 9 under the cursor is left out.
TEST_F(LongListEntry, ItemBeginningBeforeTheWindowIsFoundInRecords) {
  load_window(text_, 3);  // text position 53, the 9
  set_field_entry_mode(*s_);
  EXPECT_EQ(s_->tables.edit.entry_mode, 1);
  EXPECT_EQ(s_->tables.edit.item_start, 45);
  EXPECT_EQ(number_text(), "12345678");
}

// The bracket is at 95, so the item starts at 96. The window ends after "[1+2+3", and the check on
// leaving has to read the remainder from the third record.
TEST_F(LongListEntry, ExpressionGoingPastTheWindowIsCheckedInRecords) {
  load_window(text_, 47);  // text position 97, after "[1"
  set_field_entry_mode(*s_);
  EXPECT_EQ(s_->tables.edit.entry_mode, 0);
  EXPECT_EQ(s_->tables.edit.item_start, 96);
  EXPECT_EQ(leave(), 0);

  std::string bad = text_;
  // Index 103 is position 104, where the 5 stood.
  bad[103] = '+';  // "[1+2+3+4++]": the second "+" at 104 is the error
  load_window(bad, 47);
  set_field_entry_mode(*s_);
  EXPECT_EQ(leave(), 104);
}

}  // namespace
}  // namespace hf::ui
