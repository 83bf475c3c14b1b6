// The list editor panel: its build and layout, loading and showing rows
// through the provider, and the queries on cells and the current line.
#include "ui/widgets/list_editor.h"

#include <gtest/gtest.h>

#include "list_editor_fixture.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/text_field.h"

namespace hf::ui {
namespace {

using test_support::ListEditorTest;

// The grid has 3 columns and 8 rows, and its cell in column 1, row 1 is also the handle that names
// the whole list to the list functions.
TEST_F(ListEditorTest, BuildsRecordCellsBarAndControls) {
  const list_record r = rec();
  widget_toolkit& tk = wi_.widgets;
  const int32_t panel = r.panel();
  // The record sits at a fixed distance of 12 from its panel, so either handle can be worked out
  // from the other.
  EXPECT_EQ(r.handle, panel + 12);
  EXPECT_EQ(widget_type_of(tk, r.handle), widget_type::list_editor);
  EXPECT_NE((widget_record{&tk, panel}.flags() & widget_flag_frames_list), 0);
  EXPECT_EQ(r.first_cell(), list_);
  EXPECT_EQ(r.visible_rows(), 8);
  EXPECT_EQ(r.columns(), 3);
  EXPECT_EQ(r.first_line(), 1);
  // Before a load the list counts one line in use and room for one, not zero, while a current line
  // of 0 means that there is none.
  EXPECT_EQ(r.lines_in_use(), 1);
  EXPECT_EQ(r.max_lines(), 1);
  EXPECT_EQ(r.insert_mode(), 0);
  EXPECT_EQ(r.current_line(), 0);

  // Cells: row 1 at the top, column 1 labelled with the number width.
  const int32_t w1 = text_field_width(wi_, list_), h = text_field_height(wi_, list_);
  const int32_t w2 = text_field_width(wi_, cell(2, 1));
  // Column 1 carries a three-character number label and column 2 has no label, so their widths are
  // measured apart and column 3 starts at w1 + w2.
  EXPECT_EQ(label_of(list_), "   ");
  EXPECT_EQ(text_field_record({&tk, cell(2, 1)}).label_length(), 0);
  // y grows upward, so row 1 at the top lies at 7 * h and row 8 at 0.
  const struct {
    int32_t column, row, x, y;
  } cells[] = {{1, 1, 0, 7 * h}, {2, 1, w1, 7 * h}, {3, 1, w1 + w2, 7 * h}, {1, 8, 0, 0}, {3, 8, w1 + w2, 0}};
  for (const auto& c : cells) {
    SCOPED_TRACE(testing::Message() << "cell " << c.column << "," << c.row);
    const int32_t w = cell(c.column, c.row);
    // The lookup gives 0 where the grid has no cell, so the case stops here before reading a
    // record through handle 0.
    ASSERT_NE(w, 0);
    EXPECT_EQ(widget_record(&tk, w).x(), c.x);
    EXPECT_EQ(widget_record(&tk, w).y(), c.y);
    EXPECT_EQ(list_cell_row(tk, w), c.row);
    EXPECT_EQ(list_cell_column(tk, w), c.column);
    EXPECT_EQ(list_first_field(tk, w), list_);
    EXPECT_EQ(text_field_record({&tk, w}).tab_group(), text_field_record({&tk, list_}).tab_group());
  }
  // One step past the grid in either direction, column 4 of 3 and row 9 of 8, finds no cell.
  EXPECT_EQ(cell(4, 1), 0);
  EXPECT_EQ(cell(1, 9), 0);

  // The bar beside the grid, pointing back at the record.
  const scroll_bar_record bar{{&tk, r.scroll_bar()}};
  EXPECT_EQ(bar.type(), widget_type::scroll_bar);
  // The bar stands 5 to the right of the last column.
  EXPECT_EQ(bar.x(), w1 + 2 * w2 + 5);
  EXPECT_EQ(bar.y(), 0);
  EXPECT_EQ(bar.width(), 15);
  EXPECT_EQ(bar.height(), 8 * h);
  EXPECT_EQ(bar.list_editor(), r.handle);
  // A large step equals the visible rows, so paging moves by one full view.
  EXPECT_EQ(bar.large_step(), 8);

  // The controls: after is out of Tab movement, from and to share a group;
  // none of them is a list cell.
  EXPECT_EQ(text_field_record({&tk, r.after_field()}).tab_group(), -1);
  EXPECT_GT(text_field_record({&tk, r.from_field()}).tab_group(), 0);
  EXPECT_EQ(text_field_record({&tk, r.from_field()}).tab_group(), text_field_record({&tk, r.to_field()}).tab_group());
  EXPECT_EQ(label_of(r.after_field()), "after");
  for (const int32_t w : {r.after_field(), r.from_field(), r.to_field(), r.insert_button(), panel})
    EXPECT_EQ(list_first_field(tk, w), 0);
  const int32_t buttons[] = {r.insert_button(), r.clear_button(), r.append_button(), r.prepend_button(),
                             r.delete_button()};
  for (const int32_t b : buttons) EXPECT_EQ(widget_type_of(tk, b), widget_type::button);
  EXPECT_EQ(widget_type_of(tk, r.insert_mode_box()), widget_type::check_box);

  // Three rows of controls above the grid, all inside the panel.
  const panel_record p{{&tk, panel}};
  // The 20 is the gap of 5 plus the bar's width of 15.
  EXPECT_GE(p.width(), w1 + 2 * w2 + 20);
  for (const int32_t w : {r.insert_button(), r.clear_button(), r.insert_mode_box(), r.delete_button(), r.to_field()}) {
    int32_t width = 0, height = 0;
    get_widget_size(wi_, w, width, height);
    // The grid's upper edge is at 8 * h, and the controls keep at least 5 above it.
    EXPECT_GE(widget_record(&tk, w).y(), 8 * h + 5);
    EXPECT_LE(widget_record(&tk, w).y() + height, p.height());
    EXPECT_GE(widget_record(&tk, w).x(), 0);
    EXPECT_LE(widget_record(&tk, w).x() + width, p.width());
  }
  EXPECT_GT(widget_record(&tk, r.insert_button()).y(), widget_record(&tk, r.append_button()).y());
  EXPECT_GT(widget_record(&tk, r.append_button()).y(), widget_record(&tk, r.delete_button()).y());

  // The panel's child chain holds the 24 cells, the bar and the 9 controls
  // and ends; the record, whose field 1 is F, is not in it.
  int32_t children = 0;
  // The limit of 100 ends the walk even if the chain ran in a circle; the count below would then
  // fail instead of the test hanging.
  for (int32_t w = p.first_child(); w != 0 && children < 100; w = widget_record(&tk, w).next()) {
    EXPECT_NE(w, r.handle);
    ++children;
  }
  EXPECT_EQ(children, 24 + 1 + 9);

  // The enclosing panel is current again.
  const int32_t after_list = create_widget(tk, 2);
  // A new widget goes to the end of the current panel's chain. Had the list panel stayed current,
  // the walk along outer_ would end on another widget.
  int32_t child = panel_record{{&tk, outer_}}.first_child();
  while (child != 0 && widget_record(&tk, child).next() != 0) child = widget_record(&tk, child).next();
  EXPECT_EQ(child, after_list);
}

// With these border arguments each side takes 7: 200 by 100 becomes 214 by 114. The panel keeps
// its own position, and its children move by 7 to make room on the left and below.
TEST_F(ListEditorTest, FramedListPanelGrowsByTheBorderOnEverySide) {
  widget_toolkit& tk = wi_.widgets;
  set_panel_size(tk, list_, 200, 100);
  set_widget_position(tk, list_, 30, 40);
  int32_t x0 = 0, y0 = 0;
  // The cell's position is taken before framing, because the check is on the shift and not on an
  // absolute place.
  get_widget_position(tk, cell(1, 8), x0, y0);
  frame_list_panel(tk, list_, 4, 4, 5, false);

  const panel_record p{{&tk, rec().panel()}};
  EXPECT_EQ(p.width(), 214);
  EXPECT_EQ(p.height(), 114);
  EXPECT_EQ(p.x(), 30);
  EXPECT_EQ(p.y(), 40);
  EXPECT_EQ(widget_record(&tk, cell(1, 8)).x(), x0 + 7);
  EXPECT_EQ(widget_record(&tk, cell(1, 8)).y(), y0 + 7);
}

TEST_F(ListEditorTest, LoadShowsLinesInUseAndDisablesTheRest) {
  const struct {
    const char* name;
    std::vector<std::vector<std::string>> lines;
    int32_t enabled_rows;
  } cases[] = {
      {"empty", {}, 0},
      {"three lines", {{"1", "2", "3"}, {"4", "", "6"}, {"7", "8", "9"}}, 3},
  };
  // Both cases use the same panel, so the second load must also enable again the rows that the
  // empty load disabled.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store_.set_lines(c.lines);
    load_list(wi_, list_, provider_);
    EXPECT_EQ(rec().lines_in_use(), static_cast<int32_t>(c.lines.size()));
    EXPECT_EQ(rec().max_lines(), 2500);
    // The range is the lines in use less one and does not go below 0: three lines give 2, an empty
    // list gives max(0, 1) - 1 = 0.
    EXPECT_EQ(scroll_bar_record({&wi_.widgets, rec().scroll_bar()}).range(), std::max<int32_t>(c.lines.size(), 1) - 1);
    // Loading turns insert mode on, and the record and its check box must agree about it.
    EXPECT_TRUE(is_insert_mode(wi_.widgets, list_));
    EXPECT_TRUE(is_widget_on(wi_.widgets, rec().insert_mode_box()));
    for (int32_t row = 1; row <= 8; ++row) {
      SCOPED_TRACE(row);
      // Rows past the last line are numbered too, although they are disabled and empty.
      EXPECT_EQ(label_of(cell(1, row)), std::string(row < 10 ? "  " : " ") + std::to_string(row));
      EXPECT_EQ(is_widget_disabled(wi_.widgets, cell(3, row)), row > c.enabled_rows);
      if (row <= c.enabled_rows)
        EXPECT_EQ(row_texts(row), c.lines[static_cast<std::size_t>(row - 1)]);
      else
        EXPECT_EQ(row_texts(row), (std::vector<std::string>{"", "", ""}));
    }
  }
}

TEST_F(ListEditorTest, LoadFromALaterFirstLineNumbersRowsAndOverflowsToAsterisks) {
  std::vector<std::vector<std::string>> lines;
  for (int32_t n = 1; n <= 1002; ++n) lines.push_back({std::to_string(n), "0", "0"});
  store_.set_lines(lines);
  // The provider also names the line the view starts at, so this must be set before the load.
  store_.first = 998;
  load_list(wi_, list_, provider_);
  EXPECT_EQ(rec().first_line(), 998);
  EXPECT_EQ(label_of(cell(1, 1)), "998");
  EXPECT_EQ(text_of(cell(1, 1)), "998");
  EXPECT_EQ(label_of(cell(1, 3)), "***");
  EXPECT_EQ(text_of(cell(1, 5)), "1002");
  EXPECT_TRUE(is_widget_disabled(wi_.widgets, cell(1, 6)));
  // The bar counts from 0 and lines from 1, hence 998 - 1.
  EXPECT_EQ(get_scroll_value(wi_.widgets, rec().scroll_bar()), 997);
}

// When the provider refuses, the record keeps the values it was built with: room for one line,
// insert mode off and a blank label.
TEST_F(ListEditorTest, ProviderRefusingTheListLeavesThePanel) {
  store_.available = false;
  load_list(wi_, list_, provider_);
  EXPECT_EQ(rec().max_lines(), 1);
  EXPECT_FALSE(is_insert_mode(wi_.widgets, list_));
  EXPECT_FALSE(is_widget_on(wi_.widgets, rec().insert_mode_box()));
  EXPECT_EQ(label_of(list_), "   ");
}

// The new store contents reach the panel only through the refresh, so row 1 keeps its old texts.
// The end at 40 lies past both the view and the three lines and is cut down without enabling row
// 4.
TEST_F(ListEditorTest, RefreshRefillsOnlyTheVisibleLinesAsked) {
  store_.set_lines({{"1", "1", "1"}, {"2", "2", "2"}, {"3", "3", "3"}});
  load_list(wi_, list_, provider_);
  store_.set_lines({{"7", "7", "7"}, {"8", "8", "8"}, {"9", "9", "9"}});
  refresh_list_lines(wi_, list_, provider_, 2, 40);
  EXPECT_EQ(row_texts(1), (std::vector<std::string>{"1", "1", "1"}));
  EXPECT_EQ(row_texts(2), (std::vector<std::string>{"8", "8", "8"}));
  EXPECT_EQ(row_texts(3), (std::vector<std::string>{"9", "9", "9"}));
  EXPECT_TRUE(is_widget_disabled(wi_.widgets, cell(1, 4)));
}

// The sign tells where the answer comes from: positive for the row with the caret, negative for a
// line that is only remembered or typed in the after field, 0 for no line.
TEST_F(ListEditorTest, CurrentLineIsPositiveOnlyWithACaretCell) {
  std::vector<std::vector<std::string>> lines(6, {"1", "2", "3"});
  store_.set_lines(lines);
  load_list(wi_, list_, provider_);
  EXPECT_EQ(current_list_line(wi_, list_), 0);

  set_current_list_line(wi_, list_, 5);
  EXPECT_EQ(rec().current_line(), 5);
  EXPECT_EQ(text_of(rec().after_field()), "5");
  EXPECT_EQ(current_list_line(wi_, list_), -5);
  set_current_list_line(wi_, list_, 7);  // past the lines in use
  EXPECT_EQ(rec().current_line(), 5);

  // The after field alone names a line.
  rec().current_line() = 0;
  // With the remembered line cleared to 0, the text of the after field is what remains to answer
  // from.
  set_field(rec().after_field(), "4");
  EXPECT_EQ(current_list_line(wi_, list_), -4);
  set_field(rec().after_field(), "");
  EXPECT_EQ(current_list_line(wi_, list_), 0);

  give_caret(cell(2, 3));
  EXPECT_EQ(current_list_line(wi_, list_), 3);
  EXPECT_EQ(text_of(rec().after_field()), "3");
}

// The caret line stands in for both ends when either field cannot be read: "2" with "x" gives 3 to
// 3, not 2 to 3. The status is nonzero even then, so a caller can tell a typed range from a
// substitute.
TEST_F(ListEditorTest, LineRangeFromFieldsOrTheCaretCell) {
  store_.set_lines(std::vector<std::vector<std::string>>(6, {"1", "2", "3"}));
  load_list(wi_, list_, provider_);
  const struct {
    const char* name;
    const char *from, *to;
    bool caret;
    // A value of -1 marks a case whose range is not compared.
    int32_t want_from, want_to;
    bool failed, emptied;
  } cases[] = {
      {"both read", "2", "4", false, 2, 4, false, true},
      {"empty, caret in row 3", "", "", true, 3, 3, true, true},
      {"bad to, caret in row 3", "2", "x", true, 3, 3, true, true},
      {"empty, no caret", "", "", false, -1, -1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    set_field(rec().from_field(), c.from);
    set_field(rec().to_field(), c.to);
    // The caret survives from one case to the next, so a case without one has to take it away.
    if (c.caret)
      give_caret(cell(1, 3));
    else
      edit_text_field(wi_, list_caret_cell(wi_.widgets, list_), false);
    int32_t from = 0, to = 0, status = 0;
    read_line_range(wi_, list_, from, to, status);
    EXPECT_EQ(status != 0, c.failed);
    if (c.want_from >= 0) {
      EXPECT_EQ(from, c.want_from);
      EXPECT_EQ(to, c.want_to);
    }
    // In the last case the from field is empty because it was empty before, which the second half
    // of the condition allows for.
    EXPECT_EQ(text_of(rec().from_field()).empty(), c.emptied || std::string_view(c.from).empty());
  }
}

TEST_F(ListEditorTest, FirstMissingColumnAsksTheProvider) {
  store_.set_lines({{"1", "2", "3"}, {"4", "", "6"}, {"", "", ""}});
  load_list(wi_, list_, provider_);
  EXPECT_EQ(first_missing_column(wi_, list_, provider_, 1), 0);
  EXPECT_EQ(first_missing_column(wi_, list_, provider_, 2), 2);
  EXPECT_EQ(first_missing_column(wi_, list_, provider_, 3), 1);
}

}  // namespace
}  // namespace hf::ui
