// Drawing fields: stored texts wrapped over rows with their rows cleared,
// read up to the field's length and never further along the chain, the
// end-of-field box, the current field's text around its edit window and
// the cursor colours.
#include "ui/dialogue/field_drawing.h"

#include <gtest/gtest.h>

#include <string>

#include "page_fixture.h"

namespace hf::ui {
namespace {

using test_support::DialoguePageTest;
using fk = field_storage_kind;

class FieldDrawingTest : public DialoguePageTest {
 protected:
  void SetUp() override {
    DialoguePageTest::SetUp();
    draw_dialogue_text(wi_, 0, 1);  // the page geometry
    paint_page_white();
  }
};

TEST_F(FieldDrawingTest, StoredTextWrapsAndClearsTheRowsItStarts) {
  struct wrap_case {
    const char* name;
    int32_t length;
    int32_t cell;
  };
  const wrap_case cases[] = {
      {"over the row end", 30, 40},          // 40..47, then 48..69
      {"ending exactly at the row end", 8, 40},
      {"a long chain of three records", 120, 0},
      {"one record and one character", 51, 0},
  };
  for (const wrap_case& c : cases) {
    SCOPED_TRACE(c.name);
    tables() = dialogue_item_tables{};
    draw_dialogue_text(wi_, 0, 1);
    paint_page_white();
    const int32_t f = add_field("", fk::text, std::string(static_cast<std::size_t>(c.length), 'x'));
    const int32_t end = draw_stored_field_text(wi_, f, c.cell);
    EXPECT_EQ(end, c.cell + c.length);
    EXPECT_TRUE(cell_has(c.cell, 4));             // the background behind the text
    EXPECT_TRUE(cell_has(end - 1, 7));            // its last character
    EXPECT_TRUE(cell_has(end, 1));                // the box of a filled field
    EXPECT_FALSE(cell_has((end / 48) * 48 + 47, 7));  // the row holding the box was cleared
  }
}

TEST_F(FieldDrawingTest, StoredTextStopsAtTheFieldLength) {
  const int32_t f = add_field("", fk::number_list, std::string(60, '9'));
  tables().field_value_length(f) = 55;  // the chain goes on past the text
  tables().field_value_locator(f) = locator_with_filled(tables().field_value_locator(f), false);
  const int32_t end = draw_stored_field_text(wi_, f, 0);
  EXPECT_EQ(end, 55);
  EXPECT_TRUE(cell_has(54, 7));
  EXPECT_TRUE(cell_has(55, 2));   // the box of a field that needs a value
  EXPECT_FALSE(cell_has(56, 7));  // nothing of the rest of the chain
  EXPECT_FALSE(cell_has(59, 7));
}

TEST_F(FieldDrawingTest, CellsAboveThePageAreSkippedButCounted) {
  const int32_t f = add_field("", fk::slot_number, "12345");
  EXPECT_EQ(draw_stored_field_text(wi_, f, -3), 2);
  EXPECT_TRUE(cell_has(0, 7));   // the fourth and fifth characters
  EXPECT_TRUE(cell_has(1, 7));
  EXPECT_TRUE(cell_has(2, 1));
  EXPECT_EQ(draw_stored_field_text(wi_, f, -48), -43);  // wholly above: nothing
}

TEST_F(FieldDrawingTest, CurrentFieldTextJoinsTheRecordsAroundTheWindow) {
  std::string text;
  for (int k = 0; k < 120; ++k) text += static_cast<char>('a' + k % 26);
  add_field("", fk::text, text);
  edit().current_field = 1;
  edit().current_line = 1;
  edit().first_cell = 0;
  load_field_text(wi_, 1, 60, 1);
  ASSERT_EQ(edit().window_start, 11);
  ASSERT_EQ(edit().line_length, 100);
  draw_current_field_text(wi_, 1);
  for (int32_t cell : {0, 9, 10, 109, 110, 119}) {
    SCOPED_TRACE(cell);
    EXPECT_TRUE(cell_has(cell, 7));
  }
  EXPECT_FALSE(cell_has(120, 7));
}

TEST_F(FieldDrawingTest, CursorColoursShowTheFieldState) {
  add_field("", fk::slot_number, "42");
  edit().current_field = 1;
  edit().current_line = 1;
  edit().first_cell = 5;
  load_field_text(wi_, 1, 1, 1);  // the cursor on the "4"
  struct cursor_case {
    const char* name;
    bool filled;
    int32_t setup_pending;
    int32_t block, character, pending_after;
  };
  const cursor_case cases[] = {
      {"needs a value", false, 0, 2, 4, 0},
      {"filled", true, 0, 1, 4, 0},
      {"after a failed check", false, 2, 3, 7, 1},
  };
  for (const cursor_case& c : cases) {
    SCOPED_TRACE(c.name);
    tables().field_value_locator(1) = locator_with_filled(tables().field_value_locator(1), c.filled);
    edit().setup_pending = c.setup_pending;
    draw_field_cursor(wi_, 0, 0);
    EXPECT_TRUE(cell_has(5, c.block));
    EXPECT_TRUE(cell_has(5, c.character));
    EXPECT_EQ(edit().setup_pending, c.pending_after);
  }
  // After the text only the block is drawn; mode 4 draws the character too.
  edit().cursor = 3;
  edit().setup_pending = 0;
  tables().edit_line(3) = 'z';
  draw_field_cursor(wi_, 0, 0);
  EXPECT_EQ(cell_colours(7), std::set<uint32_t>{colour_of(2)});
  draw_field_cursor(wi_, 0, 4);
  EXPECT_TRUE(cell_has(7, 4));
}

}  // namespace
}  // namespace hf::ui
