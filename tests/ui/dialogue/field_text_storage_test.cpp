// Field text storage: the edit window over a record chain, the chain
// rewritten shorter or longer from the window's first record, the number
// slot and its checks, and the limits that refuse a store.
#include "ui/dialogue/field_text_storage.h"

#include <gtest/gtest.h>

#include "field_editing_fixture.h"

namespace hf::ui {
namespace {

using FieldStorage = test_support::FieldEditingTest;

std::string letters(int32_t n, char from = 'a') {
  std::string s;
  for (int32_t k = 0; k < n; ++k) s += static_cast<char>(from + k % 26);
  return s;
}

TEST_F(FieldStorage, LoadGivesAWindowAroundThePosition) {
  const int32_t f = add_field("L", field_storage_kind::number_list, letters(120));
  edit().current_field = f;
  load_field_text(wi_, f, 60, 1);
  EXPECT_EQ(edit().window_start, 11);
  EXPECT_EQ(edit().window_end, 110);
  EXPECT_EQ(edit().line_length, 100);
  EXPECT_EQ(edit().cursor, 50);
  EXPECT_EQ(edit().window_first_record, 1);
  EXPECT_EQ(edit().window_last_record, 3);
  EXPECT_EQ(edit_line(), letters(120).substr(10, 100));
}

TEST_F(FieldStorage, ChainsRewrittenFromTheWindow) {
  // The field's text is `initial` in records 1 on (a second field's one record
  // follows); it is loaded at `load_at`, its line made `line`, and stored.
  struct chain_case {
    const char* name;
    int32_t initial;
    int32_t load_at;
    std::string line;
    std::string text;  // the field's whole text afterwards
    std::vector<std::array<int32_t, 3>> chain;  // (record, next, used) from the first
  };
  const std::string a150 = letters(150);
  const std::string a120 = letters(120);
  const chain_case cases[] = {
      // The text ends on a record boundary before the window: nothing is
      // written, the chain leads on and the length ends the text.
      {"three records to 50", 150, 100, "", a150.substr(0, 50), {{1, 2, 50}, {2, 3, 50}, {3, 0, 50}}},
      {"three records to 51", 150, 100, "Z", a150.substr(0, 50) + "Z", {{1, 2, 50}, {2, 0, 1}}},
      {"three records to 60", 150, 100, letters(10, 'A'), a150.substr(0, 50) + letters(10, 'A'),
       {{1, 2, 50}, {2, 0, 10}}},
      {"one record to 120", 50, 51, letters(50).substr(1) + letters(70, 'A'), letters(50) + letters(70, 'A'),
       {{1, 3, 50}, {3, 4, 50}, {4, 0, 20}}},
      {"120 grown in the middle", 120, 60, a120.substr(10, 49) + letters(40, 'A') + a120.substr(59, 51),
       a120.substr(0, 59) + letters(40, 'A') + a120.substr(59), {{1, 2, 50}, {2, 3, 50}, {3, 5, 50}, {5, 0, 10}}},
  };
  for (const chain_case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_dialogue();
    const int32_t f = add_field("T", field_storage_kind::text, letters(c.initial));
    add_field("U", field_storage_kind::text, "other");
    const int32_t free_before = tables().next_free_record;
    edit().current_field = f;
    load_field_text(wi_, f, c.load_at, 1);
    const int32_t loaded = edit().line_length;
    for (int32_t k = 1; k <= field_edit_line_chars; ++k) tables().edit_line(k) = ' ';
    for (std::size_t k = 0; k < c.line.size(); ++k) tables().edit_line(static_cast<int32_t>(k) + 1) = c.line[k];
    edit().line_length = static_cast<int32_t>(c.line.size());
    edit().cursor = edit().line_length + 1;
    tables().field_value_length(f) += edit().line_length - loaded;
    EXPECT_EQ(store_field_text(wi_, 1), 0);
    EXPECT_EQ(tables().field_value_length(f), static_cast<int32_t>(c.text.size()));
    EXPECT_EQ(stored(f), c.text);
    EXPECT_EQ(chain_of(locator_first_record(tables().field_value_locator(f))), c.chain);
    EXPECT_EQ(stored(2), "other");
    // New records only where the text passed its old chain.
    const int32_t grown = static_cast<int32_t>(c.chain.back()[0]) >= free_before ? 1 : 0;
    EXPECT_EQ(tables().next_free_record > free_before, grown == 1);
  }
}

TEST_F(FieldStorage, ChainLeadingPastItsTextIsReadToItsLength) {
  // Emptying the window of a 150-character text at its last two records
  // leaves the chain 1 -> 2 -> 3 behind a 50-character text.
  const int32_t f = add_field("T", field_storage_kind::text, letters(150));
  edit().current_field = f;
  load_field_text(wi_, f, 100, 1);
  edit().line_length = 0;
  edit().cursor = 1;
  tables().field_value_length(f) = 50;
  ASSERT_EQ(store_field_text(wi_, 1), 0);
  // Loaded at its end, only the 50 characters come back; text typed there
  // reuses the next record of the old chain and ends the chain after it.
  load_field_text(wi_, f, 51, 1);
  EXPECT_EQ(edit_line(), letters(50).substr(1));
  for (char c : std::string_view("xyz")) tables().edit_line(++edit().line_length) = c;
  edit().cursor = edit().line_length + 1;
  tables().field_value_length(f) = 53;
  EXPECT_EQ(store_field_text(wi_, 1), 0);
  EXPECT_EQ(stored(f), letters(50) + "xyz");
  EXPECT_EQ(chain_of(1), (std::vector<std::array<int32_t, 3>>{{1, 2, 50}, {2, 0, 3}}));
  EXPECT_EQ(tables().next_free_record, 4);
}

TEST_F(FieldStorage, NumberSlotKeepsWhatTheCheckerTakes) {
  const int32_t empty = add_field("E", field_storage_kind::slot_number);
  const int32_t f = add_field("N", field_storage_kind::slot_number, "12");
  // An empty field left empty gets no slot.
  edit().current_field = empty;
  load_field_text(wi_, empty, 1, 1);
  const int32_t free_slot = tables().free_slot;
  EXPECT_EQ(store_field_text(wi_, 1), 0);
  EXPECT_EQ(tables().field_value_locator(empty), empty_number_locator);
  EXPECT_EQ(tables().free_slot, free_slot);
  // Characters after the cursor that the number checker refuses are dropped.
  edit().current_field = f;
  load_field_text(wi_, f, 3, 1);
  const std::string line = "12x4";
  for (std::size_t k = 0; k < line.size(); ++k) tables().edit_line(static_cast<int32_t>(k) + 1) = line[k];
  edit().line_length = 4;
  tables().field_value_length(f) = 4;
  EXPECT_EQ(store_field_text(wi_, 1), 0);
  EXPECT_EQ(tables().field_value_length(f), 3);
  EXPECT_EQ(stored(f), "124");
}

TEST_F(FieldStorage, ReloadAtAPositionRechecksTheNumber) {
  const int32_t f = add_field("N", field_storage_kind::slot_number, "1-2");
  edit().current_field = f;
  load_field_text(wi_, f, 4, 1);
  edit().entry_mode = 1;
  testing::internal::CaptureStdout();
  load_field_text(wi_, f, 4, 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Number is not correct\n"), std::string::npos);
  EXPECT_NE(out.find("No further checking will occur\n"), std::string::npos);
  EXPECT_EQ(edit_line(), "1-2");  // only reported
  testing::internal::CaptureStdout();
  load_field_text(wi_, f, 2, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(FieldStorage, StoresPastTheLimitsAreRefused) {
  // No record left for a first chain.
  const int32_t f = add_field("T", field_storage_kind::text);
  edit().current_field = f;
  load_field_text(wi_, f, 1, 1);
  const std::string text = letters(120);
  for (std::size_t k = 0; k < text.size(); ++k) tables().edit_line(static_cast<int32_t>(k) + 1) = text[k];
  edit().line_length = 120;
  tables().field_value_length(f) = 120;
  tables().next_free_record = max_dialogue_records - 1;
  EXPECT_EQ(store_field_text(wi_, 1), 1);
  EXPECT_EQ(tables().field_value_locator(f), empty_text_locator);
  EXPECT_EQ(beeps_, 1);

  // No slot left above the template.
  const int32_t n = add_field("N", field_storage_kind::slot_number);
  edit().current_field = n;
  load_field_text(wi_, n, 1, 1);
  tables().edit_line(1) = '5';
  edit().line_length = 1;
  tables().field_value_length(n) = 1;
  tables().free_slot = tables().template_fill - 1;
  EXPECT_EQ(store_field_text(wi_, 1), 1);
  EXPECT_EQ(tables().field_value_locator(n), empty_number_locator);
  EXPECT_EQ(beeps_, 2);
}

}  // namespace
}  // namespace hf::ui
