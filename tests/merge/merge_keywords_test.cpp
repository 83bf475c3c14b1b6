// The merge-phase keyword ladder: every keyword once, in the order of the
// ladder, and the rows of commands not in this build refuse their keyword.
#include "merge/merge_keywords.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "merge/closing_chain.h"
#include "run/settings/tolerance_commands.h"

namespace hf::merge {
namespace {

TEST(MergeKeywords, NoKeywordIsClaimedTwice) {
  std::set<std::string_view> seen;
  int any_keyword_rows = 0;
  for (const merge_branch& row : merge_keyword_ladder()) {
    SCOPED_TRACE(std::string(row.keyword));
    if (row.keyword.empty()) {
      ++any_keyword_rows;
      continue;
    }
    EXPECT_LE(row.keyword.size(), 8u);
    EXPECT_TRUE(seen.insert(row.keyword).second);
  }
  // The output-format names and the tolerance keywords.
  EXPECT_EQ(any_keyword_rows, 2);
  // The solver keywords of the closing chain and the tolerance keywords are
  // not ladder rows.
  for (const auto& table : {solver_option_keywords(), solver_material_keywords()}) {
    for (const solver_keyword& k : table) EXPECT_EQ(seen.count(k.keyword), 0u) << k.keyword;
  }
  for (const run::tolerance_keyword& t : run::tolerance_keywords()) EXPECT_EQ(seen.count(t.keyword), 0u) << t.keyword;
}

// Keywords whose relative order decides which command a keyword reaches.
TEST(MergeKeywords, LadderKeepsTheOrderThatDecidesBetweenRows) {
  const auto position = [](std::string_view keyword) {
    const std::span<const merge_branch> ladder = merge_keyword_ladder();
    for (std::size_t i = 0; i < ladder.size(); ++i) {
      if (ladder[i].keyword == keyword) return static_cast<int>(i);
    }
    return -1;
  };
  const std::pair<std::string_view, std::string_view> before[] = {
      {";", "cont"},   {"adios", "refp"}, {"mass", "write"}, {"write", "control"}, {"sphere", "angle"},
      {"info", ""},    {"", "ztol"},      {"ztol", "rx"},    {"restore", "postscri"},
      {"rms", "av"},   {"view", "reso"},  {"resoluti", "dap"}, {"dap", "mazt"},    {"frame", "measure"},
      {"elmoff", "ap"}, {"cdinfo", "rp"}, {"rm", "size"},    {"size", "buoy"},
  };
  for (const auto& [first, second] : before) {
    SCOPED_TRACE(std::string(first) + " before " + std::string(second));
    ASSERT_GE(position(first), 0);
    ASSERT_GE(position(second), 0);
    EXPECT_LT(position(first), position(second));
  }
  // The tolerance keywords are tried between "restore" and "postscri".
  const std::span<const merge_branch> ladder = merge_keyword_ladder();
  EXPECT_TRUE(ladder[static_cast<std::size_t>(position("postscri")) - 1].keyword.empty());
  EXPECT_EQ(position("restore"), position("postscri") - 2);
}

TEST(MergeKeywords, FindsRowsByTheWholeKeyword) {
  struct lookup_case {
    std::string_view typed;
    std::string_view row;  // "" no row
    bool available;
  };
  constexpr lookup_case cases[] = {
      {"write   ", "write", true}, {"wri     ", "", false},
      {"ptol    ", "ptol", true}, {"poor    ", "poor", true}, {"lsdyna3d", "", false},
      {"t       ", "", false},  // the tolerance keywords have a row of their own
  };
  for (const lookup_case& c : cases) {
    SCOPED_TRACE(std::string(c.typed));
    const merge_branch* row = find_merge_branch(std::string(c.typed));
    EXPECT_EQ(row != nullptr ? row->keyword : std::string_view{}, c.row);
    if (row != nullptr) {
      EXPECT_EQ(is_available(*row), c.available);
    }
  }
}

}  // namespace
}  // namespace hf::merge
