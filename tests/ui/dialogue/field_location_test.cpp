// Locating fields and picking in the dialogue text: the search for the next
// field that needs a value, and what a press at a page cell hits.
#include "ui/dialogue/field_location.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "page_fixture.h"

namespace hf::ui {
namespace {

using test_support::DialoguePageTest;
using fk = field_storage_kind;

class FieldLocationTest : public DialoguePageTest {
 protected:
  // The middle of page cell (column, row) in dialogue units.
  std::pair<int32_t, int32_t> point_of(float column, int32_t row) {
    const dialogue_window_state& w = wi_.dialogue_box.window;
    return {static_cast<int32_t>(tables().left + w.cw * (column + 0.5f)),
            static_cast<int32_t>(tables().top - w.ch * (static_cast<float>(row) - 0.25f))};
  }
  int32_t press(float column, int32_t row) {
    const auto [x, y] = point_of(column, row);
    int32_t answer = -1;
    pick_in_dialogue_text(wi_, 1, x, y, answer);
    return answer;
  }
};

TEST_F(FieldLocationTest, NextUnfilledFieldSkipsFilledHiddenAndOpenFields) {
  struct search_case {
    const char* name;
    const char* values[4];  // "" leaves the field empty
    int32_t hidden_line;    // 0 none
    int32_t current;        // the open field, 0 none (typing closed)
    int32_t found;
  };
  const search_case cases[] = {
      {"every field filled", {"1", "2", "3", "4"}, 0, 0, 0},
      {"the first empty one", {"1", "", "", "4"}, 0, 0, 2},
      {"a hidden line is passed over", {"1", "", "", "4"}, 2, 0, 3},
      {"the open field does not count", {"1", "", "3", "4"}, 0, 2, 0},
      {"after the open field, wrapping", {"", "2", "", "4"}, 0, 3, 1},
      {"from the entry after the open one", {"1", "", "", "4"}, 0, 2, 3},
  };
  for (const search_case& c : cases) {
    SCOPED_TRACE(c.name);
    tables() = dialogue_item_tables{};
    for (const char* v : c.values) add_field("F", fk::slot_number, v);
    if (c.hidden_line != 0) hide_line(c.hidden_line);
    if (c.current != 0) {
      edit().current_field = c.current;
      edit().current_line = c.current;
      edit().typing_closed = 0;
    }
    const int32_t kept = tables().field_value_locator(std::max(c.current, 1));
    int32_t line = -1;
    EXPECT_EQ(find_next_unfilled_field(wi_, line), c.found);
    if (c.found != 0) {
      EXPECT_EQ(line, c.found);
    }
    EXPECT_EQ(tables().field_value_locator(std::max(c.current, 1)), kept);  // put back
  }
}

TEST_F(FieldLocationTest, PressesOnTheTextHitPromptsValuesAndNothing) {
  add_field("Name", fk::text, "abc");  // prompt 0-3, value 4-6
  add_field("Size", fk::slot_number);
  open_fields();
  ASSERT_EQ(edit().current_field, 2);
  struct press_case {
    const char* name;
    float column;
    int32_t row;
    int32_t answer;
    int32_t position;  // of the selection start when a field was hit
  };
  const press_case cases[] = {
      {"just after the value", 7, 1, 3, 4},
      {"on the value's second character", 5, 1, 3, 2},
      {"on the prompt", 1, 1, 2, 4},
      {"left of the first column within a cell", -0.9f, 1, 2, 4},
      {"the blank rest of the row", 20, 1, 0, 0},
      {"beyond the last column", 48.2f, 1, 0, 0},
      {"below the text", 3, 6, 0, 0},
  };
  for (const press_case& c : cases) {
    SCOPED_TRACE(c.name);
    wi_.dialogue_box.selection = {};
    EXPECT_EQ(press(c.column, c.row), c.answer);
    if (c.answer >= 2) {
      EXPECT_EQ(wi_.dialogue_box.selection.active, 1);
      EXPECT_EQ(wi_.dialogue_box.selection.start_entry, 1);
      EXPECT_EQ(wi_.dialogue_box.selection.start_position, c.position);
      EXPECT_EQ(wi_.dialogue_box.selection.start_cell, 4);
      EXPECT_EQ(edit().current_field, 1);  // the pressed field became current
    } else {
      EXPECT_EQ(wi_.dialogue_box.selection.active, 0);
    }
  }
}

// Fields on one row as a definition lays them out: an empty field's box is
// drawn on the blank that starts the next prompt. A press on any letter of a
// prompt goes to that prompt's field, one on the box or on the cell just
// after a value to that value, unless a prompt's letter stands there.
TEST_F(FieldLocationTest, PressOnAPromptsWordsGoesToItsField) {
  add_field("i indices ", fk::slot_number);
  append_field(" j indices ", fk::slot_number);
  append_field(" k ", fk::slot_number, "7");
  append_field("z ", fk::slot_number);
  open_fields();
  const int32_t i_end = where(1)[1], k_end = where(3)[1];
  ASSERT_EQ(where(1)[2], where(4)[2]);
  ASSERT_EQ(where(2)[0], i_end);  // " j indices" starts on the box's cell
  struct press_case {
    const char* name;
    int32_t cell;
    int32_t answer, field;
  };
  const press_case cases[] = {
      {"the \"j\" of \"j indices\"", i_end + 1, 2, 2},
      {"its \"ind\"", i_end + 3, 2, 2},
      {"the empty box of \"i indices\"", i_end, 3, 1},
      {"the value of \"k\"", k_end - 1, 3, 3},
      {"the \"z\" just after that value", k_end, 2, 4},
  };
  for (const press_case& c : cases) {
    SCOPED_TRACE(c.name);
    wi_.dialogue_box.selection = {};
    EXPECT_EQ(press(static_cast<float>(c.cell), 1), c.answer);
    EXPECT_EQ(edit().current_field, c.field);
  }
}

TEST_F(FieldLocationTest, ScrolledPageRowOneAddressesALaterRow) {
  for (const char* p : {"A", "B", "C", "D"}) add_field(p, fk::slot_number, "5");
  open_fields();
  tables().scroll_offset = 2;
  EXPECT_EQ(press(0, 1), 2);
  EXPECT_EQ(wi_.dialogue_box.selection.active, 3);
  EXPECT_EQ(wi_.dialogue_box.selection.start_cell, 2 * 48 + 1);
}

TEST_F(FieldLocationTest, PressOnAChoiceTogglesIt) {
  const std::vector<int32_t> list = add_list(1, {"[a]Alpha", "[b]Beta"});
  draw_dialogue_text(wi_, 0, 1);
  EXPECT_EQ(press(3, 2), 1);  // Beta
  EXPECT_EQ(tables().field_value_length(list[1]), 1);
  EXPECT_EQ(tables().field_value_length(list[0]), 0);
  EXPECT_EQ(wi_.dialogue_box.selection.active, 0);
}

}  // namespace
}  // namespace hf::ui
