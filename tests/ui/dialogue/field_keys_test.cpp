// Keys typed into dialogue fields: what each field kind takes, refuses,
// separates or finishes, the deletes at either end, and the long text whose
// edit line becomes a window over its records.
#include "ui/dialogue/field_keys.h"

#include <gtest/gtest.h>

#include "field_editing_fixture.h"

namespace hf::ui {
namespace {

using test_support::backspace;
using test_support::delete_key;
using FieldKeys = test_support::FieldEditingTest;

// Field B stays empty so that finishing field 1 has somewhere to go. With no other field needing a
// value, Enter would close typing and the current field would not change.
TEST_F(FieldKeys, KeysByFieldKind) {
  // Field 1 of the kind, empty; field 2 an empty single number after it.
  struct key_case {
    const char* name;
    field_storage_kind kind;
    const char* keys;
    int32_t current;   // the current field afterwards
    const char* text;  // field 1: its edit line while current, else its stored text
    // Counted per row, so beeps_ has to be back at zero after fresh_dialogue(). A refused key
    // beeps once, but a surplus blank in a list is dropped silently: "1.5" and two blanks keeps
    // one blank with no beep.
    int beeps;
  };
  // The 20-character row types 21 keys: the final 2 is refused with a beep, which leaves the
  // exponent as e-1.
  const key_case cases[] = {
      {"list Enter moves on", field_storage_kind::number_list, "1 3\r", 2, "1 3", 0},
      {"space ends a number", field_storage_kind::slot_number, "12 ", 2, "12", 0},
      {"one blank between numbers", field_storage_kind::number_list, "1.5  ", 1, "1.5 ", 0},
      {"no leading blank", field_storage_kind::number_list, " 1", 1, "1", 0},
      {"bracket turns a number into an expression", field_storage_kind::slot_number, "[2*3]", 2, "[2*3]", 0},
      {"expression item then a number", field_storage_kind::number_list, "[1+2] 4\r", 2, "[1+2] 4", 0},
      {"parameter reference", field_storage_kind::slot_number, "%a \r", 2, "%a", 0},
      {"bad exponent digit refused", field_storage_kind::slot_number, "1e38", 1, "1e3", 1},
      {"letters refused in numbers", field_storage_kind::slot_number, "1x2", 1, "12", 1},
      {"escape and tab do nothing", field_storage_kind::slot_number, "\x1b\t5", 1, "5", 0},
      {"text takes anything", field_storage_kind::text, "a b, c!\r", 2, "a b, c!", 0},
      {"slot of 20 characters", field_storage_kind::slot_number, "-1.23456789012345e-12", 1,
       "-1.23456789012345e-1", 1},
      {"backspace then retype", field_storage_kind::slot_number, "1.5\b\b7\r", 2, "17", 0},
  };
  for (const key_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_dialogue();
    const int32_t f = add_field("A", c.kind);
    add_field("B", field_storage_kind::slot_number);
    open_fields();
    ASSERT_EQ(edit().current_field, f);
    type(c.keys);
    EXPECT_EQ(edit().current_field, c.current);
    EXPECT_EQ(c.current == f ? edit_line() : stored(f), c.text);
    // The length follows each key even while the field is open, before its text is stored.
    EXPECT_EQ(tables().field_value_length(f), static_cast<int32_t>(std::string_view(c.text).size()));
    EXPECT_EQ(beeps_, c.beeps);
    // A field counts as filled once it has been left, so rows that stay in field 1 make no claim
    // about it.
    if (c.current != f) {
      EXPECT_TRUE(filled(f));
    }
  }
}

TEST_F(FieldKeys, BracketFirstKeepsTheNumberInRecords) {
  const int32_t f = add_field("A", field_storage_kind::slot_number);
  add_field("B", field_storage_kind::slot_number);
  open_fields();
  type("[");
  // The bracket alone switches the locator from the number kind to the record kind, before any
  // digit arrives.
  EXPECT_EQ(tables().field_value_locator(f), empty_record_number_locator);
  EXPECT_EQ(edit().entry_mode, 0);
  type("4]");
  EXPECT_EQ(field_kind_of(tables().field_value_locator(f)), field_storage_kind::record_number);
  EXPECT_EQ(locator_first_record(tables().field_value_locator(f)), 1);
  // The closing bracket completes the single value, so the cursor moves on without Enter.
  EXPECT_EQ(edit().current_field, 2);
}

TEST_F(FieldKeys, DeletesAtEitherEndBeepAndChangeNothing) {
  const int32_t f = add_field("A", field_storage_kind::number_list);
  add_field("B", field_storage_kind::slot_number);
  open_fields();
  // The key is one char with no terminator, so the view is given its length. beeps_ is never reset
  // here, and the expected counts run 1, 2, 3.
  type(std::string_view(&backspace, 1));
  EXPECT_EQ(beeps_, 1);
  type("12");
  type(std::string_view(&delete_key, 1));  // after the last character
  EXPECT_EQ(beeps_, 2);
  EXPECT_EQ(edit_line(), "12");
  // Backspace down to position 1, then once more.
  type("\b\b\b");
  // Two backspaces remove "12"; only the third finds nothing and beeps.
  EXPECT_EQ(beeps_, 3);
  EXPECT_EQ(edit().line_length, 0);
  EXPECT_EQ(edit().cursor, 1);
  EXPECT_EQ(tables().field_value_length(f), 0);
}

TEST_F(FieldKeys, LongTextScrollsTheEditWindow) {
  const int32_t f = add_field("Title", field_storage_kind::text);
  add_field("B", field_storage_kind::slot_number);
  open_fields();
  std::string text;
  // The 26-letter cycle does not divide 50 or 100, so text shifted by a record or a window would
  // fail the final comparison.
  for (int k = 0; k < 160; ++k) text += static_cast<char>('a' + k % 26);
  type(text);
  EXPECT_EQ(tables().field_value_length(f), 160);
  EXPECT_GT(edit().window_start, 1);
  EXPECT_LE(edit().line_length, 100);
  // Both values count from 1, hence the minus 1: a window starting at 11 with the cursor at 50
  // means text position 60. Here the cursor stands just after character 160.
  EXPECT_EQ(edit().window_start + edit().cursor - 1, 161);
  // Deleting back across the window start reloads the line around it.
  for (int k = 0; k < 60; ++k) type(std::string_view(&backspace, 1));
  EXPECT_EQ(tables().field_value_length(f), 100);
  EXPECT_EQ(edit().window_start + edit().cursor - 1, 101);
  EXPECT_EQ(beeps_, 0);
  type("\r");
  EXPECT_EQ(edit().current_field, 2);
  EXPECT_EQ(stored(f), text.substr(0, 100));
}

TEST_F(FieldKeys, TypingRoadStopsWhenTypingIsClosed) {
  const int32_t f = add_field("A", field_storage_kind::slot_number);
  open_fields();
  EXPECT_TRUE(type_dialogue_character(wi_, '7'));
  // The Enter that closes typing is itself accepted; refusal starts with the next key.
  EXPECT_TRUE(type_dialogue_character(wi_, '\r'));  // the last field: typing closes
  EXPECT_EQ(edit().typing_closed, 1);
  EXPECT_FALSE(type_dialogue_character(wi_, '8'));
  EXPECT_EQ(tables().field_value_length(f), 1);
  wi_.dialogue_open = 0;
  // Typing is reopened so that the closed dialogue alone accounts for the refusal.
  edit().typing_closed = 0;
  EXPECT_FALSE(type_dialogue_character(wi_, '8'));
}

}  // namespace
}  // namespace hf::ui
