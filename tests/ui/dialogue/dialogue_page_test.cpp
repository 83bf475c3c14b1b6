// The dialogue page: the layout rules shared by drawing and location (wrap,
// hard cut, indent, hidden and literal lines, "$" brackets), the page height
// and scroll offset, the flagged marker and prompt, the opening of the next
// unfilled field and the partial redraw after a field changed length.
#include "ui/dialogue/dialogue_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "page_fixture.h"

namespace hf::ui {
namespace {

using test_support::DialoguePageTest;
using fk = field_storage_kind;

TEST_F(DialoguePageTest, PageGeometryFollowsTheFrame) {
  draw_dialogue_text(wi_, 0, 1);
  EXPECT_EQ(tables().cols, 48);
  EXPECT_EQ(tables().rows, 14);
  EXPECT_EQ(wi_.dialogue_box.window.more_below, 0);  // an empty dialogue fits
  EXPECT_EQ(pixel(200, 290), colour_of(3));          // the title band
}

TEST_F(DialoguePageTest, LayoutRulesPlaceEntriesOnTheCellGrid) {
  struct layout_case {
    const char* name;
    std::function<void()> build;  // the field to find is the last entry
    int32_t bracket_display;
    int32_t entry_cell;
  };
  const std::string forty(40, 'x');
  const layout_case cases[] = {
      {"prompt then value", [] {}, 0, 0},
      {"hidden line takes no row",
       [this] {
         add_text("Hidden");
         hide_line(1);
       },
       0, 0},
      {"literal line takes no row", [this] { add_literal("$lit"); }, 0, 0},
      {"wrap after the last blank",
       [&, this] { add_text(forty + " " + std::string(15, 'y')); }, 0, 96},
      {"hard cut without a blank", [this] { add_text(std::string(60, 'x')); }, 0, 96},
      {"text that fits one row", [this] { add_text(std::string(48, 'x')); }, 0, 48},
      {"dollar bracket never shown",
       [this] { add_list(1, {"[$" + std::string(45, 'w') + "]Pick"}); }, 1, 48},
      {"bracket shown when asked",
       [this] { add_list(1, {"[" + std::string(45, 'w') + "]Pick"}); }, 1, 96},
      {"field ending at a row end keeps a row for its box",
       [this] { add_field("P", fk::slot_number, std::string(47, '1')); }, 0, 96},
  };
  for (const layout_case& c : cases) {
    SCOPED_TRACE(c.name);
    tables() = dialogue_item_tables{};
    draw_dialogue_text(wi_, 0, 0);  // the geometry
    wi_.dialogue_box.window.bracket_display = c.bracket_display;
    c.build();
    const int32_t f = add_field("Size", fk::slot_number, "12");
    const auto [entry, end, line] = where(f);
    EXPECT_EQ(entry, c.entry_cell);
    EXPECT_EQ(end, c.entry_cell + 6);
    EXPECT_EQ(line, tables().line_count);
  }
}

TEST_F(DialoguePageTest, IndentIsTheDepthAtMostTen) {
  draw_dialogue_text(wi_, 0, 0);
  const int32_t a = add_field("A", fk::slot_number, "1");
  tables().line_first_entry(1) += 2 * line_depth_step;
  const int32_t b = add_field("B", fk::slot_number, "1");
  tables().line_first_entry(2) += 14 * line_depth_step;
  EXPECT_EQ(where(a)[0], 2);
  EXPECT_EQ(where(b)[0], 48 + 10);
}

TEST_F(DialoguePageTest, APromptAfterAFieldKeepsTheFieldsBox) {
  add_field("A", fk::slot_number, "1");
  append_field(" B", fk::text);
  draw_dialogue_text(wi_, 0, 1);
  ASSERT_EQ(edit().current_field, 2);  // the empty text field was opened
  draw_dialogue_text(wi_, 0, 1);
  EXPECT_TRUE(cell_has(2, 1));             // A's box under the blank of " B"
  EXPECT_TRUE(cell_has(3, 5));             // the prompt
  EXPECT_TRUE(cell_has(cursor_cell(), 2)); // the cursor after it
}

TEST_F(DialoguePageTest, PageTooShortForARowDrawsOnlyTheTitle) {
  add_field("Size", fk::slot_number);
  dialogue_window_state& w = wi_.dialogue_box.window;
  w.y1 = w.yb + w.by + 1.5f * w.ch;
  draw_dialogue_text(wi_, 0, 1);
  EXPECT_LT(tables().rows, 1);
  EXPECT_EQ(w.more_below, 1);
  EXPECT_EQ(edit().typing_closed, 1);  // no field was opened
  EXPECT_EQ(edit().current_field, 0);
}

TEST_F(DialoguePageTest, ScrolledRowsAreLaidOutButNotDrawn) {
  for (const char* p : {"A", "B", "C", "D", "E"}) add_field(p, fk::slot_number, "7");
  edit().current_field = 1;
  edit().current_line = 1;
  edit().typing_closed = 0;
  load_field_text(wi_, 1, 2, 1);
  tables().scroll_offset = 3;
  paint_page_white();
  draw_dialogue_text(wi_, 0, 1);
  EXPECT_EQ(edit().first_cell, 1 - 3 * 48);  // line 1 is three rows above the page
  EXPECT_EQ(where(2)[1], 2 - 2 * 48);
  EXPECT_TRUE(cell_has(0, 5));   // page row 1 shows the prompt "D"
  EXPECT_TRUE(cell_has(1, 7));   // and its value
  EXPECT_TRUE(cell_has(48, 5));  // row 2 the prompt "E"
  EXPECT_FALSE(cell_has(96 + 5, 7));  // the rest of the page was cleared
  EXPECT_EQ(wi_.dialogue_box.window.more_below, 0);
}

TEST_F(DialoguePageTest, LongTextStopsAtThePageBottom) {
  for (int k = 0; k < 20; ++k) add_text("Line");
  draw_dialogue_text(wi_, 0, 1);
  EXPECT_EQ(wi_.dialogue_box.window.more_below, 1);
  EXPECT_TRUE(cell_has(13 * 48, 7));  // row 14, the last
  tables().scroll_offset = 6;
  draw_dialogue_text(wi_, 1, 1);
  EXPECT_EQ(wi_.dialogue_box.window.more_below, 0);
  EXPECT_TRUE(cell_has(13 * 48, 7));  // line 20
}

TEST_F(DialoguePageTest, FlaggedListMarkerIsShownOnceInColourThree) {
  const std::vector<int32_t> one_of = add_list(1, {"[a]Alpha", "[b]Beta"});
  const std::vector<int32_t> any_of = add_list(2, {"[c]Gamma"});
  tables().field_value_length(one_of[1]) = 1;  // Beta is chosen
  tables().list_to_flag = tables().entry_text_end(one_of[0]) / choice_list_factor;
  draw_dialogue_text(wi_, 0, 1);
  EXPECT_TRUE(cell_has(0, 3));                           // Alpha's marker, flagged
  EXPECT_TRUE(cell_has(48, 1) && !cell_has(48, 3));      // Beta's marker, plain
  EXPECT_TRUE(cell_has(96, 1));                          // the "0" marker of the other list
  EXPECT_TRUE(cell_has(1, 5));                           // Alpha not chosen
  EXPECT_TRUE(cell_has(48 + 1, 6));                      // Beta chosen
  EXPECT_EQ(tables().list_to_flag, 0);
  draw_dialogue_text(wi_, 0, 1);
  EXPECT_TRUE(cell_has(0, 1) && !cell_has(0, 3));
  (void)any_of;
}

TEST_F(DialoguePageTest, FlaggedPromptIsShownOnceInColourThree) {
  const int32_t f = add_field("Size", fk::slot_number, "3");
  tables().field_to_flag = f;
  draw_dialogue_text(wi_, 0, 1);
  EXPECT_TRUE(cell_has(0, 3));
  EXPECT_EQ(tables().field_to_flag, 0);
  draw_dialogue_text(wi_, 0, 1);
  EXPECT_TRUE(cell_has(0, 5) && !cell_has(0, 3));
}

TEST_F(DialoguePageTest, DrawingWithTypingClosedOpensTheNextUnfilledField) {
  add_field("A", fk::slot_number, "1");
  add_text("Title");
  add_field("B", fk::slot_number);
  add_field("C", fk::slot_number);
  open_fields();
  EXPECT_EQ(edit().current_field, 3);
  EXPECT_EQ(edit().current_line, 3);
  EXPECT_EQ(edit().typing_closed, 0);
  EXPECT_EQ(edit().setup_pending, 1);
  EXPECT_EQ(edit().first_cell, 2 * 48 + 1);
  EXPECT_TRUE(cell_has(cursor_cell(), 2));  // a green cursor: the field needs a value
  EXPECT_TRUE(cell_has(2, 1));              // A's end-of-field box, filled
}

TEST_F(DialoguePageTest, MovedWhenTheLineEndChangesRow) {
  struct moved_case {
    const char* name;
    int32_t length;       // the field's length now
    const char* after;    // a prompt after the field on its line, or none
    int32_t change;
    int32_t moved;
  };
  const moved_case cases[] = {
      {"room left on the row", 10, "Q", -1, 0},
      {"a final field reaches the last column", 47, nullptr, -1, 1},
      {"a final field leaves the last column", 46, nullptr, 1, 1},
      {"a prompt pushed past the row end", 40, "abcdefg", -1, 1},
      {"no change", 47, nullptr, 0, 0},
  };
  for (const moved_case& c : cases) {
    SCOPED_TRACE(c.name);
    tables() = dialogue_item_tables{};
    draw_dialogue_text(wi_, 0, 0);
    const int32_t f = add_field("P", fk::slot_number, std::string(static_cast<std::size_t>(c.length), '1'));
    if (c.after != nullptr) append_field(c.after, fk::text);
    int32_t end = 0, entry = 0, line = 0, moved = -1;
    ASSERT_TRUE(locate_field_cell(wi_, f, end, entry, line, c.change, moved));
    EXPECT_EQ(end, 1 + c.length);
    EXPECT_EQ(moved, c.moved);
  }
}

TEST_F(DialoguePageTest, RelayoutMovesWhatFollowsTheField) {
  add_field("P", fk::slot_number, "12");
  append_field("Q", fk::slot_number, "7");
  open_fields();  // both filled: the first stays current, typing closed
  edit().current_field = 1;
  edit().typing_closed = 0;
  load_field_text(wi_, 1, 3, 1);
  draw_dialogue_text(wi_, 0, 1);
  ASSERT_TRUE(cell_has(3, 5));  // Q
  ASSERT_TRUE(cell_has(5, 1));  // Q's box

  // One character typed at the end of the first field.
  edit_last_character(3, '3');
  EXPECT_TRUE(cell_has(4, 5));
  EXPECT_TRUE(cell_has(5, 7));
  EXPECT_TRUE(cell_has(6, 1));

  // And deleted again: the old box is cleared.
  edit_last_character(2, ' ');
  EXPECT_TRUE(cell_has(3, 5));
  EXPECT_TRUE(cell_has(5, 1));
  EXPECT_FALSE(cell_has(6, 1));
}

TEST_F(DialoguePageTest, RelayoutCarriesTheFollowingLinesWhenTheRowChanges) {
  add_field("P", fk::text, std::string(46, 'x'));
  add_text("Next");
  edit().current_field = 1;
  edit().current_line = 1;
  edit().typing_closed = 0;
  load_field_text(wi_, 1, 47, 1);
  draw_dialogue_text(wi_, 0, 1);
  ASSERT_TRUE(cell_has(48, 7));

  edit_last_character(47, 'x');
  EXPECT_TRUE(cell_has(96, 7));  // "Next" one row down

  edit_last_character(46, ' ');
  EXPECT_TRUE(cell_has(48, 7));
  EXPECT_FALSE(cell_has(96, 7));  // the page below was cleared
  EXPECT_EQ(wi_.dialogue_box.window.more_below, 0);
}

}  // namespace
}  // namespace hf::ui
