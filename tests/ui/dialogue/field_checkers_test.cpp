// The number and expression checkers: key sequences with the result of each
// key, expressions with the place where they are refused, and the separators
// that end an item.
#include "ui/dialogue/field_checkers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/dialogue/field_text_storage.h"
#include "ui/windows/dialogue_session.h"

namespace hf::ui {
namespace {

// "\r" stands for Enter; results holds one digit per key.
struct number_case {
  const char* keys;
  // The digits are the checker's return values: 0 accepted, 1 refused, 2 complete. A first "["
  // gives 3 and a first "%" gives 4, since the item is then no plain number.
  const char* results;
  const char* text;  // the number text kept, or nullptr
};

// A refused key is dropped and checking goes on from the state before it. In "1.2.3" the second
// point gives 1, the 3 after it gives 0, and 1.23 is kept. The exponent is limited by its value
// and not just by its two digits: 1e38 loses its 8, while 1e07 passes.
TEST(NumberChecker, KeySequences) {
  const number_case cases[] = {
      {"-1.5e-37\r", "000000002", "-1.5e-37"},
      {"1e38", "0001", "1e3"},
      {"1e40", "0001", "1e4"},
      {"1234567890123456", "0000000000000001", "123456789012345"},
      {"1.2.3", "00010", "1.23"},
      {".\r", "01", nullptr},
      {"-\r", "01", nullptr},
      {"1e\r", "001", nullptr},
      {"\r", "2", ""},
      {"[", "3", ""},
      {"%", "4", ""},
      {"1[%", "011", "1"},
      {"1E+5\r", "00002", "1e+5"},
      {"1-", "01", "1"},
      {"e1", "10", "1"},
      {"1e-+3", "00010", "1e-3"},
      {"1e07", "0000", "1e07"},
      // sign, 15 digits, point, exponent and its sign and two digits: 21 keys, 20 kept
      {"-123456789012345.e-37", "000000000000000000001", "-123456789012345.e-3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    number_checker_state st;
    restart_number_checker(st);
    std::string got;
    // Results are appended as one character per key, which holds as long as they stay below 10.
    for (const char* k = c.keys; *k != 0; ++k) got += static_cast<char>('0' + test_number_key(st, *k == '\r' ? 13 : *k));
    EXPECT_EQ(got, c.results);
    if (c.text != nullptr) {
      // next_position counts from 1 and stands behind the last kept character, so the length is
      // one less.
      EXPECT_EQ(std::string(st.text.data(), static_cast<std::size_t>(st.next_position - 1)), c.text);
    }
  }
}

// Just the text is filled in; the flags and counts must come from reading it again. In "-1.5e" the
// e is at position 5, counted from 1, and the mantissa digits are the 1 and the 5, without sign or
// point. Later keys are then judged as if the number had been typed: a second point is refused, a
// sign right after the e is accepted.
TEST(NumberChecker, RederivesStateFromStoredText) {
  number_checker_state st;
  const std::string stored = "-1.5e";
  std::copy(stored.begin(), stored.end(), st.text.begin());
  int32_t result = 6;
  check_number_key(st, 0, result, -1);
  EXPECT_EQ(st.point_seen, 1);
  EXPECT_EQ(st.exponent_seen, 1);
  EXPECT_EQ(st.exponent_position, 5);
  EXPECT_EQ(st.mantissa_digits, 2);
  EXPECT_EQ(test_number_key(st, '.'), number_key_refused);
  EXPECT_EQ(test_number_key(st, 13), number_key_refused);  // no exponent digit yet
  EXPECT_EQ(test_number_key(st, '-'), number_key_accepted);
  EXPECT_EQ(test_number_key(st, '3'), number_key_accepted);
  EXPECT_EQ(test_number_key(st, 13), number_complete);
}

// Gives each test a fresh session with field 1 current. The locator of that field tells a list
// from a single number, and this decides what a blank after a finished item does.
class ExpressionChecker : public ::testing::Test {
 protected:
  void SetUp() override {
    s_ = std::make_unique<dialogue_session>();
    s_->tables.edit.current_field = 1;
    as_list();
  }
  void as_list() { s_->tables.field_value_locator(1) = empty_list_locator; }
  void as_record_number() { s_->tables.field_value_locator(1) = empty_record_number_locator; }
  // Text mode from a new item: the status, and the refused position (0 none).
  std::pair<int32_t, int32_t> feed(const std::string& text) {
    int32_t key = 0, status = 0;
    // count goes in as the length of the text and comes back as the position of a refused
    // character, so it has to be read after the call.
    auto count = static_cast<int32_t>(text.size());
    check_expression_key(*s_, key, 0, status, text, count);
    const int32_t refused = status == expression_refused ? count : 0;
    return {status, refused};
  }
  std::unique_ptr<dialogue_session> s_;
};

// The refused position, counted from 1, is the first character that cannot be right. "[max(1)]"
// fails at 7, where the bracket closes with one argument, and "[abs(1,2)]" at 7, where the comma
// starts a second. "[1e38]" fails at the 8, under the same limit as a plain number.
TEST_F(ExpressionChecker, AcceptsAndRefusesAtTheRightCharacter) {
  struct row {
    std::string text;
    int32_t refused_at;  // 0: accepted with status 2
  };
  std::string ten_deep = "[";
  for (int i = 0; i < 10; ++i) ten_deep += "sin(";
  // Copied while ten_deep still ends in an open bracket, so it must come before the closing below.
  // Ten levels pass; the eleventh "(" is refused at 1 + 11 * 4 = 45.
  std::string eleven_deep = ten_deep + "sin(";
  ten_deep += "1" + std::string(10, ')') + "]";
  const row rows[] = {
      {"[1+2]", 0},        {"[2**3]", 0},        {"[-(1)]", 0},         {"[sin(1)]", 0},
      {"[max(1,2,3)]", 0}, {"[atan2(1,2)]", 0},  {"[rand(1)]", 0},      {"[rand(1,2)]", 0},
      {"[%a*2]", 0},       {"[1e+5]", 0},        {"[log10(2)-4/2^3]", 0}, {"%a]", 0},
      {"[2*-3]", 0},       {"[min(1,max(2,3))]", 0}, {ten_deep, 0},
      {"[sin 1]", 5},      {"[max(1)]", 7},      {"[abs(1,2)]", 7},     {"[sin]", 5},
      {"[(1,2)]", 4},      {"[1+]", 4},          {"[1e38]", 5},         {"[Sin(1)]", 2},
      {"[]", 2},           {"[1)]", 3},          {"[si(1)]", 4},        {"[log1(2)]", 6},
      {"[sinhx(1)]", 6},   {"[%a(1)]", 4},       {"x", 1},              {"%a+1", 3},
      {eleven_deep, static_cast<int32_t>(eleven_deep.size())},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    const auto [status, refused] = feed(r.text);
    if (r.refused_at == 0) {
      EXPECT_EQ(status, expression_complete);
    } else {
      EXPECT_EQ(status, expression_refused);
      EXPECT_EQ(refused, r.refused_at);
    }
  }
}

// After "[2*" an operand is due, so both closing keys are refused. That the 3 and then "]" still
// succeed shows that the refusals kept the open bracket and the waiting operator.
TEST_F(ExpressionChecker, RefusedKeyLeavesStateForTypingOn) {
  EXPECT_EQ(test_expression_key(*s_, '[', 0), expression_accepted);
  EXPECT_EQ(test_expression_key(*s_, '2', 1), expression_accepted);
  EXPECT_EQ(test_expression_key(*s_, '*', 1), expression_accepted);
  EXPECT_EQ(test_expression_key(*s_, ']', 1), expression_refused);
  EXPECT_EQ(test_expression_key(*s_, ')', 1), expression_refused);
  EXPECT_EQ(test_expression_key(*s_, '3', 1), expression_accepted);
  EXPECT_EQ(test_expression_key(*s_, ']', 1), expression_complete);
}

// In a list the blank is accepted and entry mode 1 passes the next item to the number checker. A
// single number has no next item, so the blank finishes the field and the mode stays 0.
TEST_F(ExpressionChecker, BlankAfterItemSeparatesListItemsOrFinishesSingleNumber) {
  struct row {
    const char* item;
    bool record_number;
    int32_t blank_status;
    int32_t entry_mode;
  };
  const row rows[] = {
      {"[1]", false, expression_accepted, 1},
      {"%a", false, expression_accepted, 1},
      {"[1]", true, expression_finish_field, 0},
      {"%a", true, expression_finish_field, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.item) + (r.record_number ? " single" : " list"));
    if (r.record_number) as_record_number(); else as_list();
    // Reset for each row, so that a 1 left by an earlier row cannot satisfy the check.
    s_->tables.edit.entry_mode = 0;
    (void)feed(r.item);
    EXPECT_EQ(test_expression_key(*s_, ' ', 1), r.blank_status);
    EXPECT_EQ(s_->tables.edit.entry_mode, r.entry_mode);
  }
  // After "]" only a blank: in a list the next item is a plain number.
  as_list();
  (void)feed("[1]");
  EXPECT_EQ(test_expression_key(*s_, '2', 1), expression_refused);
  int32_t key = 0, status = 0, count = 2;
  check_expression_key(*s_, key, 1, status, " 5", count);
  EXPECT_EQ(status, expression_accepted);
  EXPECT_EQ(count, 2);
  // Position 1 means the number checker holds no character: the 5 was not handed on, although
  // count still covers both.
  EXPECT_EQ(s_->checkers.number.next_position, 1);  // the text call ended at the blank
}

// last_status belongs to the last letter, complete_status to the whole name. "log1" can still
// become log10, so its last letter passes while the name is incomplete. In "log10x" the x is
// refused, and the name stays log10 with its rule.
TEST(FunctionNames, FollowsLettersAndTellsRules) {
  struct row {
    const char* letters;
    int32_t last_status;
    int32_t complete_status;  // function_argument_rule's status
    int32_t rule;
  };
  const row rows[] = {
      {"sin", 0, 0, rule_one_argument}, {"sinh", 0, 0, rule_one_argument}, {"log1", 0, 1, 0},
      {"log10", 0, 0, rule_one_argument}, {"sig", 0, 1, 0}, {"sign", 0, 0, rule_second_argument},
      {"max", 0, 0, rule_at_least_two}, {"rand", 0, 0, rule_one_or_two}, {"atan2", 0, 0, rule_second_argument},
      {"log10x", 1, 0, rule_one_argument}, {"sx", 1, 1, 0}, {"S", 1, 1, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.letters);
    function_name_state st;
    int32_t status = 0;
    // The 0 passed with the first letter starts a new name; 1 continues it.
    for (const char* k = r.letters; *k != 0; ++k) match_function_name(st, *k, k == r.letters ? 0 : 1, status);
    EXPECT_EQ(status, r.last_status);
    int32_t complete = -1;
    EXPECT_EQ(function_argument_rule(st, complete), r.rule);
    EXPECT_EQ(complete, r.complete_status);
  }
  function_name_state st;
  int32_t status = 0;
  match_function_name(st, 's', 0, status);
  match_function_name(st, 'i', 1, status);
  match_function_name(st, 'n', 1, status);
  // Key 8 takes back one letter: "sin" becomes "si", which is a valid beginning but no longer a
  // complete name.
  match_function_name(st, 8, 1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(st.letters, 2);
  EXPECT_EQ(st.complete, 0);
  // Two letters are left, so the third of these keys goes past the beginning of the name, which is
  // reported as -1.
  match_function_name(st, 8, 1, status);
  match_function_name(st, 8, 1, status);
  match_function_name(st, 8, 1, status);
  EXPECT_EQ(status, -1);
}

}  // namespace
}  // namespace hf::ui
