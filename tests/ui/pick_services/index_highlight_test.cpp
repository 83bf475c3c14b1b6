#include "ui/pick_services/index_highlight.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "command_window/command_window_fixture.h"
#include "ui/command_window/window_command_actions.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace {

using test_support::CommandWindow;

// The flags of a part with C reduced indices in each direction, as text:
// per direction the highlighted nodes "n2" and intervals "i1-3".
struct flag_table {
  std::array<std::array<int32_t, 103>, 3> node{};
  std::array<std::array<int32_t, 102>, 3> interval{};
  index_highlight_view view(std::array<int32_t, 3> counts) {
    index_highlight_view v;
    for (std::size_t d = 0; d < 3; ++d) {
      v.node[d] = node[d];
      v.interval[d] = interval[d];
    }
    v.counts = counts;
    return v;
  }
  void fill(int32_t value) {
    for (auto& a : node) a.fill(value);
    for (auto& a : interval) a.fill(value);
  }
  // "n2 i1-3" style: nodes and interval runs set among the first C flags.
  std::string direction(std::size_t d, int32_t c) const {
    std::string s;
    for (int32_t m = 1; m <= c; ++m)
      if (node[d][static_cast<std::size_t>(m - 1)] != 0) s += "n" + std::to_string(m) + " ";
    for (int32_t m = 1; m < c; ++m) {
      if (interval[d][static_cast<std::size_t>(m - 1)] == 0) continue;
      int32_t e = m;
      while (e + 1 < c && interval[d][static_cast<std::size_t>(e)] != 0) ++e;
      s += "i" + std::to_string(m) + (e > m ? "-" + std::to_string(e) : "") + " ";
      m = e;
    }
    if (!s.empty()) s.pop_back();
    return s;
  }
};

struct listing_case {
  const char* line;
  int32_t status;
  bool drawn;
  const char* i;
  const char* j;
  const char* k;
};

TEST(IndexHighlight, ListingLinesOfATenByTenPart) {
  // Every flag starts at 1, so each row also shows what the line clears.
  const listing_case cases[] = {
      {"progression 1 4; 2 2; 1 10;", 0, true, "i1-3", "n2", "i1-9"},
      {"progression 1 -3 5;;;", 0, true, "n3 i1-4", "", ""},
      {"progression 1 0 4 6;;;", 0, true, "i4-5", "", ""},
      {"progression 3 3 5; 2 -2; 10 10; trailing text", 0, true, "n3 i3-4", "n2", "n10"},
      {"region 2 1 1 2 5 5", 0, true, "n2", "i1-4", "i1-4"},
      {"region 0 0 0 0 0 0", 0, true, "i1-9", "i1-9", "i1-9"},
      {"region   3  4  5   3  4  5  extra", 0, true, "n3", "n4", "n5"},
  };
  for (const listing_case& c : cases) {
    SCOPED_TRACE(c.line);
    flag_table t;
    t.fill(1);
    index_highlight_view v = t.view({10, 10, 10});
    bool drawn = false;
    EXPECT_EQ(apply_listing_line(v, c.line, drawn), c.status);
    EXPECT_EQ(drawn, c.drawn);
    EXPECT_EQ(t.direction(0, 10), c.i);
    EXPECT_EQ(t.direction(1, 10), c.j);
    EXPECT_EQ(t.direction(2, 10), c.k);
    // Nothing is written beyond the part's counts.
    EXPECT_EQ(t.node[0][10], 1);
    EXPECT_EQ(t.interval[0][9], 1);
  }
}

TEST(IndexHighlight, RefusedAndMalformedLinesStopWhereTheFaultIs) {
  struct bad_case {
    const char* line;
    int32_t status;
    const char* i;  // the i flags after the line (all started at 1 but node 10)
  };
  const bad_case cases[] = {
      {"progression 5 3;;;", 2, "n1 n2 i1-2"},
      {"progression 1 x;;;", 2, "n1 n2 n3 n4 n5 n6 n7 n8 n9 i1-9"},
      {"progression 1 4-;;;", 2, "n1 n2 n3 n4 n5 n6 n7 n8 n9 i1-9"},
      {"progression 1 4; 2 2;", 1, "n1 n2 n3 n4 n5 n6 n7 n8 n9 n10 i1-9"},
      {"progression;1;2;3;", 1, "n1 n2 n3 n4 n5 n6 n7 n8 n9 n10 i1-9"},
      {"region 1 1 1 12 5 5", 1, "i1-9"},
      {"region 1 1 -1 2 5 5", 1, "n1 n2 n3 n4 n5 n6 n7 n8 n9 n10 i1-9"},
      {"region 1 1 1 2 5", 1, "n1 n2 n3 n4 n5 n6 n7 n8 n9 n10 i1-9"},
      {"listing 1 2 3", 1, "n1 n2 n3 n4 n5 n6 n7 n8 n9 n10 i1-9"},
      {"Region 1 1 1 2 5 5", 1, "n1 n2 n3 n4 n5 n6 n7 n8 n9 n10 i1-9"},
  };
  for (const bad_case& c : cases) {
    SCOPED_TRACE(c.line);
    flag_table t;
    t.fill(1);
    index_highlight_view v = t.view({10, 10, 10});
    bool drawn = true;
    EXPECT_EQ(apply_listing_line(v, c.line, drawn), c.status);
    EXPECT_FALSE(drawn);
    EXPECT_EQ(t.direction(0, 10), c.i);
  }
  // A region word that is not a number: nothing is done and nothing drawn.
  flag_table t;
  t.fill(1);
  index_highlight_view v = t.view({10, 10, 10});
  bool drawn = true;
  EXPECT_EQ(apply_listing_line(v, "region 1 1 1 2 5 k", drawn), 0);
  EXPECT_FALSE(drawn);
  EXPECT_EQ(t.direction(2, 10), "n1 n2 n3 n4 n5 n6 n7 n8 n9 n10 i1-9");
}

TEST(IndexHighlight, LargestPartUsesEveryFlagAndTheCurrentPartIsDrawn) {
  window_interface wi;
  flag_table t;
  int32_t draws = 0;
  std::array<int32_t, 3> drawn_with{-1, -1, -1};
  wi.mouse_actions.draw_current_part = [&](int32_t i, int32_t j, int32_t k) {
    ++draws;
    drawn_with = {i, j, k};
  };
  int32_t status = -1;
  highlight_from_listing_line(wi, "region 0 0 0 0 0 0", status);
  EXPECT_EQ(status, 1);  // no part open
  EXPECT_EQ(draws, 0);

  wi.index_highlight.current_part_flags = [&t](index_highlight_view& v) {
    v = t.view({103, 102, 2});
    return true;
  };
  highlight_from_listing_line(wi, "progression 1 103; -102; 1 2;", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(drawn_with, (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_EQ(t.direction(0, 103), "i1-102");
  EXPECT_EQ(t.direction(1, 102), "n102");
  EXPECT_EQ(t.direction(2, 2), "i1");
  highlight_from_listing_line(wi, "progression 1 104;;;", status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(draws, 1);
}

// A listing line clicked in the command window's transcript.
TEST_F(CommandWindow, ClickedListingLinesHighlightTheirIndexSpace) {
  flag_table t;
  int32_t beeps = 0, draws = 0;
  wi_.services.beep = [&beeps] { ++beeps; };
  wi_.mouse_actions.draw_current_part = [&draws](int32_t, int32_t, int32_t) { ++draws; };
  wi_.index_highlight.current_part_flags = [&t](index_highlight_view& v) {
    v = t.view({10, 10, 10});
    return true;
  };
  struct click_case {
    const char* line;
    int32_t beeps, draws;
    const char* j;
  };
  const click_case cases[] = {
      {"region 1 2 1 10 6 10", 0, 1, "i2-5"},
      {"progression 1 4; 2 -9 10; 1 10;", 0, 1, "n9 i2-9"},
      {"progression 1 4; 5 3; 1 10;", 1, 1, ""},  // malformed: beep, part drawn as left
      {"region 1 2 1 10", 1, 1, "n5 n6 n7 n8 n9"},
      {"region 1 2 x 4 5 6", 0, 0, "n5 n6 n7 n8 n9"},  // not a number: ignored
  };
  for (const click_case& c : cases) {
    SCOPED_TRACE(c.line);
    beeps = draws = 0;
    t.fill(0);
    for (int32_t m = 5; m <= 9; ++m) t.node[1][static_cast<std::size_t>(m - 1)] = 1;
    console_show_line(wi_.console, c.line);
    const int32_t line = wi_.console.console_line_count - 1;
    console_write_prompt(wi_.console, " block>");
    act_on_history_line(wi_, line, wi_.console.console_line_end[ring_line_slot(line - 1)] + 2);
    EXPECT_EQ(beeps, c.beeps);
    EXPECT_EQ(draws, c.draws);
    EXPECT_EQ(t.direction(1, 10), c.j);
  }
}

// Random, truncated and oversized listing lines on flag tables of exactly
// the part's size: every status is one of the three and nothing outside the
// flags is touched (the sanitizers see the vectors' ends).
TEST(IndexHighlight, RandomListingLinesStayInsideTheFlags) {
  std::mt19937 rng(20261217);
  const std::string pieces[] = {" ", " ", "0", "1", "7", "-", ";", "103", "104", "99999999999999999999",
                                "2147483648", "10", " -", "x"};
  for (int32_t round = 0; round < 20000; ++round) {
    std::array<std::vector<int32_t>, 3> node, interval;
    index_highlight_view v;
    for (std::size_t d = 0; d < 3; ++d) {
      const int32_t c = std::uniform_int_distribution<int32_t>(round % 50 == 0 ? 0 : 1, 103)(rng);
      node[d].assign(static_cast<std::size_t>(c), 7);
      interval[d].assign(static_cast<std::size_t>(std::max(c - 1, 0)), 7);
      v.node[d] = node[d];
      v.interval[d] = interval[d];
      v.counts[d] = c;
    }
    std::string line = rng() % 2 == 0 ? "progression" : "region";
    const int32_t n = std::uniform_int_distribution<int32_t>(0, 24)(rng);
    for (int32_t i = 0; i < n; ++i) line += pieces[rng() % std::size(pieces)];
    line.resize(std::uniform_int_distribution<std::size_t>(0, line.size())(rng));
    bool drawn = false;
    const int32_t status = apply_listing_line(v, line, drawn);
    ASSERT_TRUE(status >= 0 && status <= 2) << line;
    if (drawn) {
      ASSERT_EQ(status, listing_status::taken) << line;
    }
  }
}

}  // namespace
}  // namespace hf::ui
