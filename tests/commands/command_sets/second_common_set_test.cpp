// The frame of the second common command set: every keyword of its table is
// taken, the commands not built yet are refused by name, and the tables of
// the control phase claim no keyword twice.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "../command_context_fixture.h"
#include "commands/command_tables.h"
#include "commands/command_sets/common_commands.h"
#include "commands/command_sets/solver_routing.h"
#include "run/settings/tolerance_commands.h"
#include "solver/output_format.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

TEST(CommonCommandsB, TakesEveryKeywordOfItsTable) {
  // The rows whose command is built; their definers may still be missing,
  // in which case they check their arguments and then refuse by name.
  const std::set<std::string_view> built = {
      "pslv", "pplv", "lev", "gmi", "gsii", "lmi", "lsii", "gct", "lct", "quadrati", "linear", "pinf",
      "pinfo", "cdinfo", "sdinfo", "nsetinfo", "nsetc", "delnset", "sid", "siinfo", "box", "titl", "title",
      "caption", "grid", "triad", "distance", "subang", "inprod", "crprod", "purge", "locate", "tpara",
      "tparamet", "nerl", "orpt", "bind", "sind", "shso", "mns", "tmm", "vigq", "smgap", "fetol",
      "rigbm", "lasd", "lacd", "painfo", "report", "jtinfo", "plinfo", "ldinfo", "lcinfo", "lsysinfo",
      "spinfo", "bsinfo", "delsd", "delsds", "delcd", "delcds", "delld", "dellds", "comment",
      "backplan", "slice", "autodraw", "epsf", "jplcol", "dgrps", "echo", "dopts", "dtime",
      "proe", "catia", "igesfx", "unigraf", "ltrim", "trimming", "npll", "accuracy", "edgefile", "nopl", "noplot",
      "plot", "lcv", "lv", "lvs", "ckl", "lvi",
      "igesfile", "saveiges", "useiges", "dlv", "dgrp", "agrp", "alv", "rgrp", "rlv", "dlvs",
      "nurbsd", "igessd", "igespd", "igescd", "iges"};
  // Arguments a command reads whole, where the default line would leave it
  // reading definitions from the console.
  const std::map<std::string_view, std::string_view> arguments = {{"lev", " 1 ;"}, {"saveiges", " /dev/null"}};
  for (const command_row& row : common_commands_b_table()) {
    SCOPED_TRACE(row.keyword);
    // Each command on a line of its own, typed; what it reads beyond the
    // line is answered by the console's "end".
    const auto a = arguments.find(row.keyword);
    command_text_run r(std::string(row.keyword) + std::string(a == arguments.end() ? " 1 2 3 ;" : a->second) + "\n",
                       text_input::typed);
    captured_output out;
    const std::string keyword = r.next_keyword();
    ASSERT_EQ(keyword, run::pad_right(row.keyword, 8));
    const handled_code handled = run_common_commands_b(r.cc(), keyword);
    EXPECT_TRUE(handled == handled_code::taken || handled == handled_code::picture_changed);
    const std::string message = " error - command " + keyword + " is not available in this version\n";
    if (built.contains(row.keyword)) {
      EXPECT_EQ(out.text().find(" is not available"), std::string::npos) << out.text();
    } else if (!out.text().starts_with(message)) {
      // A command that checks its arguments before it finds its definer missing.
      EXPECT_NE(out.text().find(" error - "), std::string::npos) << out.text();
    }
  }
}

TEST(CommonCommandsB, HoldsTheWholeTableInItsOrder) {
  const auto table = common_commands_b_table();
  ASSERT_EQ(table.size(), 140u);
  EXPECT_EQ(table.front().keyword, "pslv");
  EXPECT_EQ(table[10].keyword, "tpara");
  EXPECT_EQ(table[65].keyword, "crprod");  // the end of the first half
  EXPECT_EQ(table[66].keyword, "locate");
  EXPECT_EQ(table.back().keyword, "dtime");
}

TEST(CommonCommandsB, NotAvailableCommandFromAFileEndsTheRun) {
  command_text_run r("sd 1 sphere 0 0 0 1\n");
  captured_output out;
  EXPECT_EQ(run_common_commands_b(r.cc(), r.next_keyword()), handled_code::taken);
  EXPECT_NE(out.text().find(" error - command sd       is not available in this version\n"), std::string::npos);
  EXPECT_NE(out.text().find(" This error was found on line number        1"), std::string::npos);
  EXPECT_TRUE(r.rc().io.run_ended);
}

struct match_case {
  std::string_view typed;
  int phase;
  handled_code handled;
  bool prints;  // the command writes a message (here: not available)
};

TEST(CommonCommandsB, ComparesTheWholeKeywordAndRefusesPurgeInTheParts) {
  constexpr match_case cases[] = {
      {"tparamet", 1, handled_code::taken, true},
      {"tparameters", 1, handled_code::taken, true},  // known by its first eight
      {"tpar", 1, handled_code::not_taken, false},     // no abbreviation but the rows
      {"purge", 1, handled_code::picture_changed, false},
      {"purge", 3, handled_code::picture_changed, false},
      {"purge", 2, handled_code::not_taken, false},
      {"curd", 1, handled_code::taken, true},  // the 3D curve commands: prompts for the number
      {"bogus", 1, handled_code::not_taken, false},
  };
  for (const match_case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in phase " + std::to_string(c.phase));
    command_text_run r(std::string(c.typed) + "\n", text_input::typed);
    r.rc().io.phase_word = c.phase;
    captured_output out;
    int32_t surface_use = 7;
    EXPECT_EQ(run_common_commands_b(r.cc(), r.next_keyword(), surface_use), c.handled);
    EXPECT_EQ(surface_use, 0);
    EXPECT_EQ(out.text().empty(), !c.prints);
  }
}

// Every keyword the control phase offers its command sets is claimed once:
// the first set's rows, the solver selectors, the format names and the
// second set's rows.
TEST(CommonCommandTables, NoKeywordIsClaimedTwice) {
  std::multiset<std::string> claimed;
  for (const first_set_row& row : common_commands_a_table()) {
    if (!row.keyword.empty()) claimed.insert(std::string(row.keyword));
  }
  for (const run::tolerance_keyword& t : run::tolerance_keywords()) claimed.insert(std::string(t.keyword));
  for (const solver_selector& s : solver_material_selectors()) claimed.insert(std::string(s.keyword));
  for (const solver_selector& s : solver_option_selectors()) claimed.insert(std::string(s.keyword));
  for (const solver::output_format_name& f : solver::output_format_names()) claimed.insert(std::string(f.name));
  for (const command_row& row : common_commands_b_table()) claimed.insert(std::string(row.keyword));
  for (const std::string& k : claimed) {
    EXPECT_EQ(claimed.count(k), 1u) << k;
    EXPECT_LE(k.size(), 8u) << k;
    EXPECT_FALSE(k.empty());
  }
}

TEST(CommonCommandTables, EveryRowHasItsHandler) {
  // The first set's rows without a keyword: the two solver routings and the
  // tolerance keywords.
  int any_keyword_rows = 0;
  for (const first_set_row& row : common_commands_a_table()) {
    SCOPED_TRACE(row.keyword);
    EXPECT_NE(row.handler, nullptr);
    if (row.keyword.empty()) ++any_keyword_rows;
  }
  EXPECT_EQ(any_keyword_rows, 3);
  for (const command_row& row : common_commands_b_table()) {
    SCOPED_TRACE(row.keyword);
    EXPECT_NE(row.handler, nullptr);
    EXPECT_FALSE(row.keyword.empty());
  }
}

}  // namespace
}  // namespace hf::commands
