#include "ui/command_window/pending_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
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

// One piece of the range: its text, the column of its line it was cut
// after (0: not cut), and whether the rest of that line was then dropped.
struct piece {
  std::string text;
  int32_t cut_after = 0;
};

// The pieces of text delivered in turn; the rest of a line is dropped after
// the piece whose number (from 1) is in drop_after, as a refusal drops it.
std::vector<piece> pieces_of(const std::string& text, std::vector<int> drop_after = {}) {
  console_text_ring ring;
  for (std::size_t k = 0; k < text.size(); ++k) ring.console_text[k + 1] = text[k];
  command_line_state st;
  set_pending_range(st, 1, static_cast<int32_t>(text.size()));
  std::vector<piece> out;
  command_line_text line;
  for (int guard = 0; guard < 20; ++guard) {
    st.cut_after_column = 0;
    const int32_t n = next_pending_line(ring, st, line);
    if (n == 0) break;
    out.push_back({std::string(line_text(line, n)), st.cut_after_column});
    if (std::find(drop_after.begin(), drop_after.end(), static_cast<int>(out.size())) != drop_after.end())
      drop_rest_of_pending_line(ring, st);
  }
  return out;
}

bool operator==(const piece& a, const piece& b) { return a.text == b.text && a.cut_after == b.cut_after; }
void PrintTo(const piece& p, std::ostream* os) { *os << '"' << p.text << "\" cut after " << p.cut_after; }

// The refused line of a block: 101 characters, cut after its blank in column 80.
const std::string refused_line =
    "res 1 1 1 2 2 2 q 1.2 ; res 1 1 1 2 2 2 j 1.15000 ; res 1 1 1 2 2 2 k 0.95000 ; de 1 1 1 2 2 2 ; draw";

TEST(PendingInput, SaysWhereALineIsCutAndDropsItsRestOnRequest) {
  const std::string first = refused_line.substr(0, 80), second = refused_line.substr(80);
  const std::string three = blanks_at(70, 80) + blanks_at(60, 80) + "zz";  // 162: cut after 70, then 140
  struct row {
    const char* what;
    std::string text;
    std::vector<int> drop_after;
    std::vector<piece> expected;
  };
  const row rows[] = {
      {"cut, nothing dropped", refused_line, {}, {{first, 80}, {second, 0}}},
      {"refused first piece", refused_line, {1}, {{first, 80}}},
      {"the next pasted line stays", refused_line + "\nnext", {1}, {{first, 80}, {"next", 0}}},
      {"columns counted along the line", three, {}, {{three.substr(0, 70), 70}, {three.substr(70, 70), 140},
                                                     {three.substr(140), 0}}},
      {"refused second piece", three, {2}, {{three.substr(0, 70), 70}, {three.substr(70, 70), 140}}},
      {"a second long line counts from its start", "ab\n" + refused_line, {},
       {{"ab", 0}, {first, 80}, {second, 0}}},
      // A refusal in the last piece of a line leaves the next line alone.
      {"refused last piece", refused_line + "\nnext", {2}, {{first, 80}, {second, 0}, {"next", 0}}},
      {"a short line is no cut", "abc\ndef", {1}, {{"abc", 0}, {"def", 0}}},
      // Only blanks past the cut: nothing is said and no blank line follows.
      {"blanks past the cut", std::string(79, 'x') + "      \nnext", {}, {{std::string(79, 'x') + " ", 0}, {"next", 0}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(pieces_of(r.text, r.drop_after), r.expected);
  }
}

// A typed line runs as one in its pieces: a comment opened in a piece takes
// the rest of the line with it (no cut is said, the next line stays), and a
// quoted item that would pass column 80 begins the next piece whole.
TEST(PendingInput, KeepsACommentAndAQuotedItemAcrossTheCut) {
  const std::string res = "res 1 1 1 2 2 2 i 1.2 $ a long comment typed on and on to pass the eighty columns of a line";
  const std::string c_line = "res 1 1 1 2 2 2 i 1.2 c " + std::string(40, 'w') + " columns of a line";
  const std::string quoted = std::string(60, 'p') + " include \"inc/typed part.hf\"";
  struct row {
    const char* what;
    std::string text;
    std::vector<piece> expected;
  };
  const row rows[] = {
      {"dollar comment", res + "\nnext", {{res.substr(0, 80), 0}, {"next", 0}}},
      {"c comment", c_line, {{c_line.substr(0, 80), 0}}},
      {"quoted item", quoted, {{quoted.substr(0, 69), 69}, {quoted.substr(69), 0}}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(pieces_of(r.text), r.expected);
  }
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
