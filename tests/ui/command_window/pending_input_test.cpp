#include "ui/command_window/pending_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/command_window/command_window_layout.h"

namespace hf::ui {
namespace {

// The range holds text, written into the store from position `at`.
std::vector<std::string> lines_of(const std::string& text, int32_t at = 1) {
  console_text_ring ring;
  for (std::size_t k = 0; k < text.size(); ++k)
    ring.console_text[static_cast<std::size_t>((at + static_cast<int32_t>(k)) % console_ring_chars)] = text[k];
  command_line_state st;
  set_pending_range(st, at, at + static_cast<int32_t>(text.size()) - 1);
  std::vector<std::string> out;
  command_line_text line;
  line.fill('#');
  for (int guard = 0; guard < 20; ++guard) {
    const int32_t n = next_pending_line(ring, st, line);
    if (n == 0) break;
    EXPECT_EQ(std::string(line.begin() + n, line.end()), std::string(static_cast<std::size_t>(80 - n), ' '));
    out.emplace_back(line_text(line, n));
  }
  return out;
}

std::string blanks_at(int column, int length, char fill = 'x') {
  std::string s(static_cast<std::size_t>(length), fill);
  s[static_cast<std::size_t>(column - 1)] = ' ';
  return s;
}

TEST(PendingInput, CutsTheRangeIntoLines) {
  EXPECT_EQ(lines_of("abc\ndef"), (std::vector<std::string>{"abc", "def"}));
  EXPECT_EQ(lines_of("abc\n\n\ndef\n"), (std::vector<std::string>{"abc", "def"}));
  EXPECT_EQ(lines_of("\n\n"), std::vector<std::string>{});
  // 100 characters with the last blank of the first 80 in column 75.
  const std::string long_line = blanks_at(75, 100);
  EXPECT_EQ(lines_of(long_line), (std::vector<std::string>{long_line.substr(0, 75), long_line.substr(75)}));
  // No blank at all: cut at 80 and continued.
  const std::string solid(90, 'y');
  EXPECT_EQ(lines_of(solid), (std::vector<std::string>{solid.substr(0, 80), solid.substr(80)}));
  // The range wraps round the end of the ring.
  EXPECT_EQ(lines_of("para a 1 ;\npara b", console_ring_chars - 4),
            (std::vector<std::string>{"para a 1 ;", "para b"}));
}

TEST(PendingInput, EightyCharactersThatEndTheRangeOrTheirLineStayWhole) {
  const std::string eighty = blanks_at(40, 80);
  EXPECT_EQ(lines_of(eighty), (std::vector<std::string>{eighty}));
  EXPECT_EQ(lines_of(eighty + "\nnext"), (std::vector<std::string>{eighty, "next"}));
  EXPECT_EQ(lines_of(eighty + "z"), (std::vector<std::string>{eighty.substr(0, 40), eighty.substr(40) + "z"}));
}

TEST(ConsoleLines, OldestWholeLineStopsAtOverwrittenText) {
  console_text_ring ring;
  ring.windows_enabled = true;
  reset_console_text_ring(ring);
  // 10 lines of 1,000 characters then 600 short lines: 498 lines back reach
  // into the long ones, all still whole.
  auto add_line = [&ring](int32_t n) {
    ring.console_fill += n;
    ring.console_line_end[static_cast<std::size_t>(ring.console_line_count % console_line_entries)] = ring.console_fill;
    ring.console_line_count += 1;
  };
  for (int k = 0; k < 600; ++k) add_line(5);
  EXPECT_EQ(oldest_whole_line(ring), ring.console_line_count - 498);
  // Now 100 lines of 1,000 characters: the newest 80 are all that the ring holds.
  for (int k = 0; k < 100; ++k) add_line(1000);
  const int32_t oldest = oldest_whole_line(ring);
  EXPECT_EQ(oldest, ring.console_line_count - 80);
  EXPECT_EQ(rows_of_line(10, 10, 11), 1);  // exactly the first row's width
  EXPECT_EQ(rows_of_line(11, 10, 11), 2);
  EXPECT_EQ(rows_of_line(21, 10, 11), 2);
  EXPECT_EQ(rows_of_line(22, 10, 11), 3);
}

}  // namespace
}  // namespace hf::ui
