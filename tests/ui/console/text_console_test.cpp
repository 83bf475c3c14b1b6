/*
 * Checks the console's text ring in both of its modes: with windows off, text leaves as records on
 * the output stream, and with a command window open it stays in the ring and moves a cursor. Each
 * test starts from a freshly reset ring whose stream is a temporary file. Tests without windows
 * compare that file through printed(), while tests with windows first call open_window() and then
 * read lines back through line_text() and the cursor fields. The two trailing flags passed to the
 * write calls say whether the text starts a line and whether it ends it.
 */
#include "ui/console/text_console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace hf::ui {
namespace {

// A console whose output without windows goes to a temporary file.
class Console : public ::testing::Test {
 protected:
  void SetUp() override {
    ring_ = std::make_unique<console_text_ring>();
    ring_->output = std::tmpfile();
    ASSERT_NE(ring_->output, nullptr);
    reset_console_text_ring(*ring_);
  }
  void TearDown() override { std::fclose(ring_->output); }

  // Returns everything written since the test began, not just the latest output, so expected
  // strings grow from check to check. The flush brings buffered text into the file before the
  // rewind. Reading up to the end of the file leaves the position there, so later writes append.
  std::string printed() {
    std::fflush(ring_->output);
    std::rewind(ring_->output);
    std::string text;
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, ring_->output)) > 0)
      text.append(chunk, n);
    return text;
  }

  // With windows and a command window of the given text width in columns.
  void open_window(int continuation_columns) {
    // A cell width of 1 makes coordinates equal to columns. With 10 continuation columns the right
    // edge is 12: a continuation starting at 1 holds 12 - 1 - 1 = 10 characters, and a first
    // segment starting at 2 holds 9.
    ring_->windows_enabled = true;
    ring_->has_command_window = true;
    ring_->text_cell_width = 1;
    ring_->console_continuation_left = 1;
    ring_->console_first_left = 2;
    ring_->console_right = static_cast<float>(continuation_columns + 2);
    ring_->console_rows = 3;
    // The reset comes after the geometry, so the cursor and the segment width start out from the
    // new window.
    reset_console_text_ring(*ring_);
  }

  // The text of line k of the store.
  std::string line_text(int32_t k) const {
    // Lines count from 1, and line k begins at the position kept in slot k - 1. Its end is the
    // start of line k + 1, except for the newest line, which has no successor yet and ends at the
    // fill. Positions keep growing and are reduced only when the ring is indexed, so begin < end
    // holds even across the wrap.
    const int32_t begin = ring_->console_line_end[static_cast<std::size_t>((k - 1) % console_line_entries)];
    const int32_t end = k == ring_->console_line_count
                            ? ring_->console_fill
                            : ring_->console_line_end[static_cast<std::size_t>(k % console_line_entries)];
    std::string text;
    for (int32_t p = begin; p < end; ++p)
      text.push_back(ring_->console_text[static_cast<std::size_t>(p % console_ring_chars)]);
    return text;
  }

  std::unique_ptr<console_text_ring> ring_;
};

TEST_F(Console, WithoutWindowsALineWrittenInTwoCallsPrintsAsOneRecord) {
  console_write_line(*ring_, "PRODUCT: ", 1, 0);
  // An unfinished line is held back: nothing is printed until a call ends it.
  EXPECT_EQ(printed(), "");
  console_write_line(*ring_, "12.5", 0, 1);
  console_write_line(*ring_, " error - second", 1, 1);
  EXPECT_EQ(printed(), "PRODUCT: 12.5\n error - second\n");
  // The explicit count limits the text to its first 3 characters.
  console_write(*ring_, "abcdef", 3, 1, 1);
  EXPECT_EQ(printed(), "PRODUCT: 12.5\n error - second\nabc\n");
}

TEST_F(Console, WithoutWindowsLongLinesSplitIntoRecords) {
  const struct {
    std::size_t length;
    // A record holds at most 256 characters, so 600 gives 256 + 256 + 88. An empty line still
    // gives one empty record, and exactly 256 adds no empty one after it.
    std::vector<std::size_t> records;
  } cases[] = {{0, {0}}, {256, {256}}, {257, {256, 1}}, {600, {256, 256, 88}}};
  std::string expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    console_write_line(*ring_, std::string(c.length, 'x'), 1, 1);
    for (std::size_t n : c.records)
      expected += std::string(n, 'x') + "\n";
    EXPECT_EQ(printed(), expected);
  }
}

TEST_F(Console, WithoutWindowsAnOverlongPendingLineLosesNothing) {
  // The two parts together are 20 characters longer than the ring, so the pending text cannot wait
  // there whole until the line ends.
  const std::string first(console_ring_chars - 10, 'a');
  console_write_line(*ring_, first, 1, 0);
  console_write_line(*ring_, std::string(30, 'b'), 0, 1);
  const std::string all = first + std::string(30, 'b');
  std::string out = printed();
  // Line feeds are dropped because only the characters and their order matter here, not where the
  // records were split.
  std::string joined;
  for (char ch : out)
    if (ch != '\n') joined.push_back(ch);
  EXPECT_EQ(joined, all);
}

TEST_F(Console, WithoutWindowsListingLinesPrint80ToARecord) {
  console_begin_listing(*ring_);
  console_append_text(*ring_, std::string(100, 'h'));
  console_append_text(*ring_, "");
  // Static, so that the lambda can reach it without a capture. It is cleared because a static
  // keeps its contents if the test is repeated in the same process.
  static std::vector<int> posted;
  posted.clear();
  ring_->post_notification = [](int code) { posted.push_back(code); };
  console_end_listing(*ring_);
  EXPECT_EQ(posted, (std::vector<int>{6, 1}));
  EXPECT_EQ(printed(), std::string(80, 'h') + "\n" + std::string(20, 'h') + "\n\n");
  // The other operations print nothing without windows.
  console_write_prompt(*ring_, " control>");
  console_new_line(*ring_, 1);
  show_progress_dots(*ring_, 0);
  console_erase_back(*ring_, 0, 1);
  EXPECT_EQ(printed(), std::string(80, 'h') + "\n" + std::string(20, 'h') + "\n\n");
}

TEST_F(Console, WithWindowsLinesAndPromptsAreKept) {
  open_window(10);
  console_write_prompt(*ring_, " control>");
  console_write_line(*ring_, "sd 1", 0, 1);
  EXPECT_EQ(ring_->console_line_count, 2);
  EXPECT_EQ(line_text(1), " control>sd 1");
  // Prompt lengths are indexed by the line number itself, unlike the line starts, which sit one
  // slot lower.
  EXPECT_EQ(ring_->console_prompt_length[1], 9);
  console_write_prompt(*ring_, " ");  // the saved prompt again
  EXPECT_EQ(line_text(2), " control>");
  EXPECT_EQ(ring_->console_prompt_length[2], 9);
  // The cursor column counts from 1, so after the 9 characters of the prompt it is 10.
  EXPECT_EQ(ring_->console_column, 10);
  EXPECT_EQ(printed(), "");
}

TEST_F(Console, WithWindowsAFullSegmentWrapsBeforeMoreText) {
  open_window(10);  // first segment 9 columns, continuations 10
  EXPECT_EQ(ring_->console_segment_width, 9);
  console_write_line(*ring_, "123456789", 1, 0);
  EXPECT_EQ(ring_->console_column, 10);  // the cursor after the last column
  EXPECT_EQ(ring_->console_row, 1);
  console_write_line(*ring_, "abc", 0, 0);
  EXPECT_EQ(ring_->console_row, 2);
  EXPECT_EQ(ring_->console_segment_width, 10);
  // The wrap happens only when "abc" arrives; its 3 characters open row 2 and leave the cursor at
  // column 4. The stored line contains no sign of the wrap.
  EXPECT_EQ(ring_->console_column, 4);
  EXPECT_EQ(line_text(1), "123456789abc");
  // Rows past the bottom stay on the bottom row.
  console_write_line(*ring_, std::string(25, 'z'), 0, 1);
  // Row 2 has 7 columns left, so 25 characters need two further rows, 10 and 8 long. Both land on
  // row 3, the last one, and ending the line returns the cursor to column 1.
  EXPECT_EQ(ring_->console_row, 3);
  EXPECT_EQ(ring_->console_column, 1);
}

TEST_F(Console, WithWindowsEraseBackStopsAtThePrompt) {
  open_window(10);
  console_write_prompt(*ring_, "> ");
  console_write_line(*ring_, "abcdefghijk", 0, -1);  // wraps after 7 characters
  EXPECT_EQ(ring_->console_row, 2);
  // The line holds 2 + 11 = 13 characters, 4 of them on row 2. Erasing 5 leaves 8, so the cursor
  // must return to row 1 at column 9 and the width to that of the first segment.
  console_erase_back(*ring_, 5, 1);  // back across the wrap
  EXPECT_EQ(line_text(1), "> abcdef");
  EXPECT_EQ(ring_->console_row, 1);
  EXPECT_EQ(ring_->console_segment_width, 9);
  EXPECT_EQ(ring_->console_column, 9);
  // A count of 0 erases everything typed after the prompt.
  console_erase_back(*ring_, 0, 1);
  EXPECT_EQ(line_text(1), "> ");
  const int32_t fill = ring_->console_fill;
  console_erase_back(*ring_, 3, 1);  // only the prompt is left: refused
  EXPECT_EQ(ring_->console_fill, fill);
  EXPECT_EQ(ring_->console_column, 3);
}

// Each call replaces the same five columns: 0 shows dots, a count is right-aligned, and one too
// wide for the field, such as 123456, becomes asterisks. A count of -1 keeps the field, adds a
// blank and ends the line.
TEST_F(Console, WithWindowsProgressCountStaysInItsField) {
  open_window(40);
  show_progress_dots(*ring_, 0);
  EXPECT_EQ(line_text(1), ".....");
  show_progress_dots(*ring_, 7);
  EXPECT_EQ(line_text(1), "    7");
  show_progress_dots(*ring_, 12);
  EXPECT_EQ(line_text(1), "   12");
  show_progress_dots(*ring_, 123456);
  EXPECT_EQ(line_text(1), "*****");
  show_progress_dots(*ring_, -1);
  EXPECT_EQ(line_text(1), "***** ");
  EXPECT_EQ(ring_->console_line_count, 2);
}

TEST_F(Console, WithWindowsRingAndLineTableWrapAround) {
  open_window(78);
  const std::string line(99, 'q');
  for (int k = 0; k < 1000; ++k)
    console_append_text(*ring_, line);
  EXPECT_EQ(ring_->console_line_count, 1001);
  EXPECT_EQ(ring_->console_fill, 1 + 1000 * 99);
  EXPECT_EQ(line_text(1000), line);  // older than 80,000 characters, yet the newest lines hold
  console_write_line(*ring_, "tail", 1, 0);
  EXPECT_EQ(line_text(1001), "tail");
}

TEST_F(Console, WithWindowsButNoCommandWindowNothingIsWritten) {
  ring_->windows_enabled = true;
  reset_console_text_ring(*ring_);
  console_write_line(*ring_, "lost", 1, 1);
  console_write_prompt(*ring_, "x>");
  // A fill of 1 and a line count of 1 are the values of an empty ring, so neither call stored
  // anything.
  EXPECT_EQ(ring_->console_fill, 1);
  EXPECT_EQ(ring_->console_line_count, 1);
  EXPECT_EQ(printed(), "");
}

}  // namespace
}  // namespace hf::ui
