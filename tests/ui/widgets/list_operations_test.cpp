// The list editor's operations: the requests of the panel loop on a loaded
// list, the caret moves after Enter, and pasted values one per cell.
#include "ui/widgets/list_operations.h"

#include <gtest/gtest.h>

#include <random>

#include "list_editor_fixture.h"
#include "ui/widgets/scroll_bar.h"

namespace hf::ui {
namespace {

using test_support::ListEditorTest;
using list_op_lines = std::vector<std::vector<std::string>>;

// Column 1 holds the line's original number, which shows after an operation which lines moved or
// went. The zeros make each line complete, so that a gap does not block an insertion.
list_op_lines numbered_list_lines(int32_t n) {
  list_op_lines lines;
  for (int32_t i = 1; i <= n; ++i) lines.push_back({std::to_string(i), "0", "0"});
  return lines;
}

// The helpers work on list_, so a test that points it at another panel can go on using them.
class ListOperations : public ListEditorTest {
 protected:
  // The store is filled first because the load reads the lines through the provider.
  void load(const list_op_lines& lines) {
    store_.set_lines(lines);
    load_list(wi_, list_, provider_);
  }
  void type_into(int32_t w, std::string_view text) { set_field(w, text); }
  // Cases that share a panel call this first, since a caret left in a cell would choose the line
  // for the next operation.
  void drop_caret() { edit_text_field(wi_, list_caret_cell(wi_.widgets, list_), false); }
};

TEST_F(ListOperations, ClearLeavesOneEmptyLineWithTheCaretOnRowOne) {
  load(numbered_list_lines(5));
  give_caret(cell(2, 4));
  // The first argument of a remove chooses its reach: -3 clears the list, -1 takes the range or
  // else the caret line, and -2 takes a typed range only.
  request(list_request_code::remove, -3, 1);
  EXPECT_EQ(rec().lines_in_use(), 1);
  // Clearing does not go down to zero lines; one empty line stays for the caret to stand in.
  EXPECT_EQ(store_.lines(), 1);
  EXPECT_EQ(store_.line(1), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(label_of(cell(1, 1)), "  1");
  EXPECT_EQ(row_texts(1), (std::vector<std::string>{"", "", ""}));
  EXPECT_TRUE(is_widget_disabled(wi_.widgets, cell(1, 2)));
  // The caret keeps its column 2 and moves from row 4 to the one row left.
  EXPECT_EQ(caret_at(), (std::pair<int32_t, int32_t>{2, 1}));
  EXPECT_EQ(rec().current_line(), 1);
  EXPECT_EQ(scroll_bar_record({&wi_.widgets, rec().scroll_bar()}).range(), 0);
  // The provider heard of the new current line.
  ASSERT_FALSE(store_.notices.empty());
  EXPECT_EQ(store_.notices.back(), 1);
}

// The owner's loop: run_panel leaves the request, run_list_operation carries
// it out on the list that run_panel names.
TEST_F(ListOperations, ClickOnClearThroughThePanelLoop) {
  widget_toolkit& tk = wi_.widgets;
  const int32_t small = build_list_panel(wi_, 4, 1, 3, 3, 3, 8, 12);
  ASSERT_NE(small, 0);
  // The new panel joins the outer one because the events below are run on outer_.
  append_to_panel(tk, outer_, small);
  // From here load and the other helpers work on the small list.
  list_ = small;
  load(numbered_list_lines(5));
  give_caret(cell(3, 2));
  const int32_t clear = rec().clear_button();
  click_at(widget_record(&tk, clear).x() + 4, widget_record(&tk, clear).y() + 4);
  const auto results = run_events(outer_);
  ASSERT_EQ(results.size(), 1u);
  // The result names the list by its first cell, which is the handle run_list_operation takes
  // below, and adds the list mark to the ordinary click code.
  EXPECT_EQ(results[0], (panel_event_result{small, clear, panel_list_request + panel_button_clicked}));
  run_list_operation(wi_, results[0].panel, provider_);
  EXPECT_EQ(store_.lines(), 1);
  EXPECT_EQ(row_texts(1), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(caret_at(), (std::pair<int32_t, int32_t>{3, 1}));
}

TEST_F(ListOperations, DeleteTakesTheRangeOrTheCaretLineAndRefusesABadRange) {
  // A range that reaches past the end is refused whole: 4 to 9 of 5 lines removes nothing, not
  // even 4 and 5. Enter in the to field without a range also removes nothing, but makes no beep.
  const struct {
    const char* name;
    const char *from, *to;
    int32_t caret_row;  // 0: no cell holds the caret
    int32_t a1;
    std::vector<std::string> first_values;  // column 1 of the lines left
    int32_t beeps;
  } cases[] = {
      {"range 2 to 3", "2", "3", 0, -1, {"1", "4", "5"}, 0},
      {"caret line", "", "", 4, -1, {"1", "2", "3", "5"}, 0},
      {"Enter in to without a range", "", "", 4, -2, {"1", "2", "3", "4", "5"}, 0},
      {"nothing to delete", "", "", 0, -1, {"1", "2", "3", "4", "5"}, 1},
      {"past the end", "4", "9", 0, -1, {"1", "2", "3", "4", "5"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drop_caret();
    load(numbered_list_lines(5));
    if (c.caret_row != 0) give_caret(cell(1, c.caret_row));
    type_into(rec().from_field(), c.from);
    type_into(rec().to_field(), c.to);
    beeps_ = 0;
    request(list_request_code::remove, c.a1, 1);
    std::vector<std::string> firsts;
    for (int32_t n = 1; n <= store_.lines(); ++n) firsts.push_back(store_.item((n - 1) * 3 + 1));
    EXPECT_EQ(firsts, c.first_values);
    EXPECT_EQ(rec().lines_in_use(), store_.lines());
    EXPECT_EQ(beeps_, c.beeps);
    // The cells must show the lines that moved up and not only the store hold them.
    for (int32_t n = 1; n <= store_.lines(); ++n) EXPECT_EQ(text_of(cell(1, n)), c.first_values[n - 1u]);
  }
}

TEST_F(ListOperations, InsertAfterTheCaretLineWhenAfterIsEmpty) {
  load(numbered_list_lines(20));
  scroll_list(wi_, list_, provider_, 10, 0, 0);
  ASSERT_EQ(rec().first_line(), 10);
  give_caret(cell(1, 3));
  type_into(rec().after_field(), "");
  request(list_request_code::insert, -1, 1);
  EXPECT_EQ(store_.lines(), 21);
  EXPECT_EQ(store_.line(13), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(store_.item(13 * 3 + 1), "13");
  EXPECT_EQ(caret_at(), (std::pair<int32_t, int32_t>{1, 4}));
  EXPECT_EQ(rec().current_line(), 13);
  EXPECT_EQ(row_texts(5), (std::vector<std::string>{"13", "0", "0"}));
  EXPECT_EQ(store_.notices.back(), 13);
}

TEST_F(ListOperations, AppendPrependAndInsertBringTheNewLineIntoView) {
  const struct {
    const char* name;
    int32_t code;
    int32_t lines_before, expected_line, expected_first;
  } cases[] = {
      {"append to 12 lines", list_request_code::append, 12, 13, 6},
      {"prepend", list_request_code::prepend, 12, 1, 1},
      {"append to 3 lines", list_request_code::append, 3, 4, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load(numbered_list_lines(c.lines_before));
    request(c.code, -1, 1);
    EXPECT_EQ(store_.lines(), c.lines_before + 1);
    EXPECT_EQ(store_.line(c.expected_line), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(rec().first_line(), c.expected_first);
    EXPECT_EQ(get_scroll_value(wi_.widgets, rec().scroll_bar()), c.expected_first - 1);
    EXPECT_EQ(caret_at(), (std::pair<int32_t, int32_t>{1, c.expected_line - c.expected_first + 1}));
    EXPECT_EQ(rec().current_line(), c.expected_line);
    EXPECT_TRUE(is_insert_mode(wi_.widgets, list_));
  }
}

TEST_F(ListOperations, IncompleteNeighbourOrFullListBlocksInsertion) {
  load({{"1", "", "3"}, {"4", "5", "6"}});
  beeps_ = 0;
  insert_list_lines(wi_, list_, provider_, 1, 1);
  EXPECT_EQ(beeps_, 1);
  EXPECT_EQ(store_.lines(), 2);
  EXPECT_EQ(caret_at(), (std::pair<int32_t, int32_t>{2, 1}));

  // The list is full once these two lines are loaded, so here complete lines do not help.
  store_.maximum = 2;
  load({{"1", "2", "3"}, {"4", "5", "6"}});
  insert_list_lines(wi_, list_, provider_, 2, 1);
  // The counter was not reset, so this is one beep for each of the two refusals.
  EXPECT_EQ(beeps_, 2);
  EXPECT_EQ(store_.lines(), 2);
}

TEST_F(ListOperations, EnterInACellStoresAndAdvances) {
  // After storing, a gap in the same line comes first: Enter in column 3 with column 2 empty goes
  // back to column 2. A complete line leads to the next one; at the last line insert mode adds a
  // line, and without it the caret stays.
  const struct {
    const char* name;
    list_op_lines lines;
    int32_t column, row;
    const char* text;
    bool insert_mode;
    std::pair<int32_t, int32_t> caret;
    int32_t lines_after;
    int32_t beeps;
  } cases[] = {
      {"to the next column", {{"", "", ""}}, 1, 1, "2.5", true, {2, 1}, 1, 0},
      {"last cell of last line, insert off", {{"1", "2", ""}}, 3, 1, "3", false, {3, 1}, 1, 0},
      {"last cell of last line, insert on", {{"1", "2", ""}}, 3, 1, "3", true, {1, 2}, 2, 0},
      {"line still lacks column 2", {{"1", "", ""}}, 3, 1, "3", true, {2, 1}, 1, 0},
      {"last cell, next line, insert off", {{"1", "2", ""}, {"4", "5", "6"}}, 3, 1, "3", false, {1, 2}, 2, 0},
      {"not a number", {{"", "", ""}}, 1, 1, "x", true, {1, 1}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drop_caret();
    load(c.lines);
    // The load turned insert mode on, so one request switches it off. It comes before the caret is
    // placed, because switching off with the caret in an empty line deletes that line.
    if (!c.insert_mode) request(list_request_code::insert_mode, -1, -1);
    give_caret(cell(c.column, c.row));
    type_into(cell(c.column, c.row), c.text);
    beeps_ = 0;
    request(list_request_code::cell_enter, c.column, c.row);
    EXPECT_EQ(caret_at(), c.caret);
    EXPECT_EQ(store_.lines(), c.lines_after);
    EXPECT_EQ(rec().lines_in_use(), c.lines_after);
    EXPECT_EQ(beeps_, c.beeps);
    // A refused text is not stored, so only accepted ones are compared.
    if (c.beeps == 0) {
      EXPECT_EQ(store_.item((c.row - 1) * 3 + c.column), c.text);
    }
  }
}

TEST_F(ListOperations, UntickingInsertModeInAnEmptyLineDeletesIt) {
  load({{"1", "2", "3"}, {"", "", ""}});
  give_caret(cell(1, 2));
  request(list_request_code::insert_mode, -1, -1);
  EXPECT_FALSE(is_insert_mode(wi_.widgets, list_));
  EXPECT_EQ(store_.lines(), 1);
  EXPECT_EQ(rec().lines_in_use(), 1);
  EXPECT_TRUE(is_widget_disabled(wi_.widgets, cell(1, 2)));
  EXPECT_EQ(caret_at(), (std::pair<int32_t, int32_t>{1, 1}));
}

TEST_F(ListOperations, ScrollingKeepsTheCaretRowAndTheBarFollows) {
  load(numbered_list_lines(30));
  give_caret(cell(2, 8));
  // The caret stays in row 8 while the lines move under it, so the current line becomes 2 + 8 - 1
  // = 9.
  request(list_request_code::scroll_lines, 1, 0);
  EXPECT_EQ(rec().first_line(), 2);
  EXPECT_EQ(get_scroll_value(wi_.widgets, rec().scroll_bar()), 1);
  EXPECT_EQ(caret_at(), (std::pair<int32_t, int32_t>{2, 8}));
  EXPECT_EQ(rec().current_line(), 9);
  EXPECT_EQ(text_of(cell(1, 8)), "9");
  EXPECT_EQ(store_.notices.back(), 9);

  request(list_request_code::scroll_lines, 40, 0);  // limited to C
  EXPECT_EQ(rec().first_line(), 30);
  EXPECT_EQ(caret_at(), (std::pair<int32_t, int32_t>{2, 1}));
  EXPECT_TRUE(is_widget_disabled(wi_.widgets, cell(1, 2)));

  go_to_list_line(wi_, list_, provider_, 12);
  EXPECT_EQ(rec().first_line(), 9);
  EXPECT_EQ(caret_at(), (std::pair<int32_t, int32_t>{1, 4}));
  EXPECT_EQ(rec().current_line(), 12);
  EXPECT_EQ(get_scroll_value(wi_.widgets, rec().scroll_bar()), 8);

  // A press on the bar that moved it by 3; released at once.
  request(list_request_code::scroll_bar, 3, 0);
  // The view goes from 9 to 12 and the caret keeps row 4, so the current line is 12 + 4 - 1 = 15.
  EXPECT_EQ(rec().first_line(), 12);
  EXPECT_EQ(caret_at(), (std::pair<int32_t, int32_t>{1, 4}));
  EXPECT_EQ(rec().current_line(), 15);
  EXPECT_EQ(store_.notices.back(), 15);
}

TEST_F(ListOperations, AdvanceAfterAPickedValue) {
  const struct {
    const char* name;
    list_op_lines lines;
    bool insert_mode;
    int32_t caret_row;
    int32_t lines_after, current;
  } cases[] = {
      {"complete line, insert on", numbered_list_lines(3), true, 2, 4, 3},
      {"complete line, insert off", numbered_list_lines(3), false, 2, 3, 3},
      {"incomplete line", {{"1", "", ""}}, true, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drop_caret();
    load(c.lines);
    if (!c.insert_mode) rec().insert_mode() = 0;
    give_caret(cell(1, c.caret_row));
    advance_list_entry(wi_, list_, provider_);
    EXPECT_EQ(store_.lines(), c.lines_after);
    EXPECT_EQ(rec().current_line(), c.current);
  }
}

// Pasted blocks of numbers fill the cells one value after the other.
TEST_F(ListOperations, PastedValuesFillCellsLineByLine) {
  const struct {
    const char* name;
    const char* text;
    bool insert_mode;
    list_op_lines lines;  // the lines after the paste, from line 2
    std::pair<int32_t, int32_t> caret;
  } cases[] = {
      {"1 to 6, insert on", "1 2 3 4 5 6\r\n", true, {{"1", "2", "3"}, {"4", "5", "6"}, {"", "", ""}}, {1, 4}},
      {"1 to 6, insert off", "1 2 3 4 5 6\r\n", false, {{"1", "", ""}}, {2, 2}},
      {"tabs, blanks and line ends", "  1\t\t2\r\n\r\n   \r\n3 \r\n4", true, {{"1", "2", "3"}, {"4", "", ""}},
       {2, 3}},
      {"a semicolon ends the values", "1 2;3 4 5\r\n", true, {{"1", "2", ""}}, {3, 2}},
      {"a refused value ends the paste", "1 x 3\r\n", true, {{"1", "x", ""}}, {2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    drop_caret();
    load({{"7", "8", "9"}, {"", "", ""}});
    if (!c.insert_mode) rec().insert_mode() = 0;
    give_caret(cell(1, 2));
    paste_text(c.text);
    request(list_request_code::paste, 1, 2);
    ASSERT_EQ(store_.lines(), static_cast<int32_t>(c.lines.size()) + 1);
    EXPECT_EQ(store_.line(1), (std::vector<std::string>{"7", "8", "9"}));
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      SCOPED_TRACE(i + 2);
      std::vector<std::string> want = c.lines[i];
      // A refused text stays in its cell but not in the store.
      std::vector<std::string> stored = want;
      // The cell and the store differ only for the refused "x": the cell keeps it for correction,
      // the store has an empty item.
      for (auto& s : stored)
        if (s == "x") s.clear();
      EXPECT_EQ(store_.line(static_cast<int32_t>(i) + 2), stored);
      EXPECT_EQ(row_texts(static_cast<int32_t>(i) + 2), want);
    }
    EXPECT_EQ(caret_at(), c.caret);
  }
}

TEST_F(ListOperations, ACutPastedLineKeepsItsItemsWhole) {
  // 40 values of four characters: 200 characters on one line, cut into
  // segments of the line buffer.
  std::string text;
  std::vector<std::string> want;
  for (int32_t i = 0; i < 40; ++i) {
    // The values run from 1000 to 1273, each different and four characters long, so an item that
    // was split, joined or lost shows in the comparison.
    want.push_back(std::to_string(1000 + i * 7));
    // A double blank after every third value shifts the items, so that cuts do not keep falling at
    // the same place in an item.
    text += want.back() + (i % 3 == 0 ? "  " : " ");
  }
  text += "\r\n";
  paste_text(text);
  char item[pasted_line_capacity] = {};
  // A room of 0 only asks whether an item is waiting. It takes nothing, since the loop below still
  // gets the first value.
  ASSERT_EQ(next_pasted_item(wi_.list_paste, item, 0), 1);
  std::vector<std::string> got;
  // The returned length bounds the copied text; 0 ends the loop.
  for (int32_t n; (n = next_pasted_item(wi_.list_paste, item, pasted_line_capacity)) > 0;)
    got.emplace_back(item, static_cast<std::size_t>(n));
  EXPECT_EQ(got, want);
  EXPECT_EQ(wi_.list_paste.length, 0);
  EXPECT_EQ(next_pasted_item(wi_.list_paste, item, 0), 0);
}

// Random requests with odd arguments and odd "after", "from" and "to"
// texts: the list and its owner's store stay in step and inside their
// bounds.
TEST_F(ListOperations, RandomRequestsKeepTheListInItsBounds) {
  // The low maximum lets the random insertions and pastes run into the full list.
  store_.maximum = 40;
  load(numbered_list_lines(12));
  // The fixed seed repeats the same requests on each run, so a failure can be followed by its
  // round number.
  std::mt19937 rng(17);
  // The arguments the panel loop can leave: the button codes, a cell's
  // column and row (8-bit fields of its flag word), scroll steps of a line
  // or a page.
  const int32_t codes[] = {1, 2, 4, 8, 16, 32, 64, 128, 512, 1024, 0, 3, -1};
  const int32_t args[] = {-3, -2, -1, 0, 1, 2, 3, 4, 8, 9, -8, 255};
  // Besides ordinary lines these hold the maximum and one more, the largest 32-bit number, one too
  // large for 32 bits, and texts that are no single number.
  const std::string texts[] = {"", "0", "1", "-1", "-5", "13", "40", "41", "2147483647", "99999999999", "x", "3 4"};
  for (int32_t round = 0; round < 500; ++round) {
    // In the other rounds the fields keep what was left in them, so old texts meet new requests.
    if (rng() % 4 == 0) set_field(rec().after_field(), texts[rng() % std::size(texts)]);
    if (rng() % 4 == 0) set_field(rec().from_field(), texts[rng() % std::size(texts)]);
    if (rng() % 4 == 0) set_field(rec().to_field(), texts[rng() % std::size(texts)]);
    if (rng() % 5 == 0) {
      const int32_t c = cell(1 + static_cast<int32_t>(rng() % 3), 1 + static_cast<int32_t>(rng() % 8));
      // A disabled cell is passed over, and the caret then stays where it was.
      if (c != 0 && !is_widget_disabled(wi_.widgets, c)) give_caret(c);
    }
    const int32_t code = codes[rng() % std::size(codes)];
    // Five times the argument gives moves from -40 to 1275, well past both ends of a list of at
    // most 40 lines.
    if (code == list_request_code::scroll_bar) {
      // The bar's own change stays within its range; the request only says
      // how far the view goes.
      request(code, args[rng() % std::size(args)] * 5, 0);
    } else if (code == list_request_code::paste) {
      // The second text is a run of 300 digits without a blank to divide it.
      paste_text(rng() % 2 == 0 ? "1 2 3 4 5 6\r\n7 8\r\n" : std::string(300, '9'));
      request(code, 1 + static_cast<int32_t>(rng() % 3), 1 + static_cast<int32_t>(rng() % 8));
    } else {
      request(code, args[rng() % std::size(args)], args[rng() % std::size(args)]);
    }
    SCOPED_TRACE(round);
    // These are assertions because a list that has left its bounds would make the later rounds
    // meaningless. The lower limit of 1 holds even after a clear, which leaves an empty line.
    ASSERT_GE(rec().lines_in_use(), 1);
    ASSERT_LE(rec().lines_in_use(), rec().max_lines());
    ASSERT_EQ(store_.lines(), rec().lines_in_use());
    ASSERT_GE(rec().first_line(), 1);
    ASSERT_LE(rec().first_line(), rec().lines_in_use());
  }
}

// A pasted text of 8192 characters without a line end is spread in items of
// at most the cell's room and ends.
TEST_F(ListOperations, AnOversizedPasteWithoutLineEndsEnds) {
  // The text has far more values than 30 lines can hold, so the paste also has to end at a full
  // list.
  store_.maximum = 30;
  load(numbered_list_lines(2));
  std::string text;
  while (text.size() < 8192) text += std::to_string(text.size() % 997) + (text.size() % 5 == 0 ? "  " : " ");
  // The last number added may run past 8192 characters, so the text is cut to the exact size.
  text.resize(8192);
  // Three shapes are tried: separate values, one unbroken run of digits, and blanks without a
  // value.
  for (const std::string& t : {text, std::string(8192, '7'), std::string(8192, ' ')}) {
    paste_text(t);
    char item[pasted_line_capacity] = {};
    ASSERT_LE(next_pasted_item(wi_.list_paste, item, 0), 1);
    int32_t items = 0;
    for (int32_t n; (n = next_pasted_item(wi_.list_paste, item, pasted_line_capacity)) > 0; ++items)
      ASSERT_LE(n, pasted_line_capacity);
    // An item has at least one character, so 8192 characters cannot give more than 8192 items; a
    // higher count would mean that text is handed out twice.
    ASSERT_LE(items, 8192);
    // The loop above used up the text, so it is pasted again for the request.
    paste_text(t);
    give_caret(cell(1, 2));
    request(list_request_code::paste, 1, 2);
    ASSERT_EQ(store_.lines(), rec().lines_in_use());
  }
}

}  // namespace
}  // namespace hf::ui
