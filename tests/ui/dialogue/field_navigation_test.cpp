// Finishing a field and moving between fields: Enter goes on to the next
// field that needs a value, a wrong field keeps the cursor on its first error
// in the error colour, and a pick moves to the field pressed.
#include "ui/dialogue/field_navigation.h"

#include <gtest/gtest.h>

#include "field_editing_fixture.h"

namespace hf::ui {
namespace {

using FieldNavigation = test_support::FieldEditingTest;

// Picks field f at text position p as a press in the dialogue text does.
void pick_field(window_interface& wi, int32_t f, int32_t p) {
  int32_t end_cell = 0, entry_cell = 0, line = 0, moved = 0;
  ASSERT_TRUE(locate_field_cell(wi, f, end_cell, entry_cell, line, 0, moved));
  int32_t cell = end_cell - wi.dialogue_box.tables.field_value_length(f);
  finish_field_entry(wi, line, f, p, cell);
}

TEST_F(FieldNavigation, EnterVisitsTheFieldsThatNeedAValue) {
  const int32_t a = add_field("A", field_storage_kind::slot_number, "5");
  const int32_t b = add_field("B", field_storage_kind::number_list);
  const int32_t c = add_field("C", field_storage_kind::slot_number);
  open_fields();
  EXPECT_EQ(edit().current_field, b);
  EXPECT_EQ(edit().current_line, 2);
  EXPECT_EQ(edit().typing_closed, 0);
  // Enter in an empty field moves on and leaves it needing a value.
  type("\r");
  EXPECT_EQ(edit().current_field, c);
  EXPECT_FALSE(filled(b));
  // Enter in the last empty field when the rest are filled: the analyst stays.
  EXPECT_TRUE(locator_filled(tables().field_value_locator(a)));
  type("7\r");
  EXPECT_EQ(edit().current_field, b);
  EXPECT_TRUE(filled(c));
  EXPECT_EQ(stored(c), "7");
  // The last field that needed a value: filled, typing closed, a red cursor
  // after its text.
  type("1 2\r");
  EXPECT_EQ(edit().current_field, b);
  EXPECT_TRUE(filled(b));
  EXPECT_EQ(edit().typing_closed, 1);
  EXPECT_EQ(edit().cursor, 4);
  EXPECT_EQ(cell_pixel(cursor_cell()), colour_of(1));
}

TEST_F(FieldNavigation, EmptyLastFieldKeepsTypingOpen) {
  add_field("A", field_storage_kind::slot_number, "5");
  const int32_t b = add_field("B", field_storage_kind::slot_number);
  open_fields();
  type("\r");
  EXPECT_EQ(edit().current_field, b);
  EXPECT_EQ(edit().typing_closed, 0);
  EXPECT_FALSE(filled(b));
}

TEST_F(FieldNavigation, ErrorKeepsTheCursorOnItOnceInBlue) {
  const int32_t f = add_field("TP", field_storage_kind::slot_number);
  add_field("B", field_storage_kind::slot_number);
  open_fields();
  type("1e\r");
  EXPECT_EQ(edit().current_field, f);
  EXPECT_EQ(edit().cursor, 3);
  EXPECT_EQ(edit().setup_pending, 1);
  EXPECT_FALSE(filled(f));
  EXPECT_EQ(cell_pixel(cursor_cell()), colour_of(3));
  type("38");
  EXPECT_EQ(edit_line(), "1e3");
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(cell_pixel(cursor_cell()), colour_of(2));
  // Picking a place before the error in the wrong field moves the cursor there.
  type("\b\r");
  ASSERT_EQ(edit().cursor, 3);
  pick_field(wi_, f, 2);
  EXPECT_EQ(edit().current_field, f);
  EXPECT_EQ(edit().cursor, 2);
  EXPECT_EQ(cell_pixel(cursor_cell()), colour_of(2));
}

TEST_F(FieldNavigation, PickMovesToTheFieldPressed) {
  const int32_t a = add_field("A", field_storage_kind::number_list);
  const int32_t b = add_field("B", field_storage_kind::text, "abc");
  open_fields();
  type("4");
  pick_field(wi_, b, 2);
  EXPECT_EQ(edit().current_field, b);
  EXPECT_EQ(edit().current_line, 2);
  EXPECT_EQ(edit().cursor, 2);
  EXPECT_FALSE(filled(a));  // cleared while it was current
  EXPECT_FALSE(filled(b));
  EXPECT_EQ(stored(a), "4");
  type("X\r");
  EXPECT_EQ(stored(b), "aXbc");
  EXPECT_EQ(edit().current_field, a);
}

}  // namespace
}  // namespace hf::ui
