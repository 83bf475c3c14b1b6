// Tests of the node-set commands: the listing with its descriptions, the
// description command and the deletion command.
#include <gtest/gtest.h>

#include <string>

#include "../interfaces/run_text_fixture.h"
#include "merge/node_sets/node_set_commands.h"
#include "merge/node_sets/node_set_store.h"

namespace hf::merge {
namespace {

using testing::text_run;

int32_t add_set(run::work_space& ws, std::string_view name, std::initializer_list<int32_t> list) {
  int32_t set = 0;
  int32_t first = 0;
  EXPECT_TRUE(find_or_add_node_set(ws, name, set, first));
  // Puts the cursor on this set before the appends, which go through it.
  rewind_node_set(ws, set);
  for (int32_t n : list) EXPECT_TRUE(append_node_to_set(ws, set, n));
  return set;
}

TEST(NodeSetCommands, ListsNamedSetsWithTheirDescriptions) {
  text_run run;
  run::work_space& ws = run.rc().ws;
  add_set(ws, "inlet", {1, 2, 3});
  // A set with a blank name holds a node but does not appear in the listing expected below.
  add_set(ws, "        ", {4});
  add_set(ws, "outlet", {});
  run.feed("outlet   The Outlet Face, keep Case\n"
           "nobody described here\n");
  // Each call reads one of the fed lines: the first word is the set name, the rest the description
  // with its case and comma kept.
  ASSERT_EQ(describe_node_set(run.rc()), 0);
  ASSERT_EQ(describe_node_set(run.rc()), 0);  // a name without a set
  const std::string text = run.transcript([&] { list_node_sets(run.rc()); });
  EXPECT_EQ(text,
            " Node Set inlet    Has        3 Nodes\n"
            " Node Set outlet   Has        0 Nodes\n"
            "The Outlet Face, keep Case\n");
}

TEST(NodeSetCommands, ReplacesADescriptionAndKeepsEightyCharacters) {
  text_run run;
  run::work_space& ws = run.rc().ws;
  add_set(ws, "s", {7});
  // With the name and a blank the line has 87 columns; cut to 80, it leaves 80 - 2 = 78 characters
  // of description.
  const std::string long_text(85, 'x');
  run.feed("s first text\ns " + long_text + "\ns\n");
  ASSERT_EQ(describe_node_set(run.rc()), 0);
  ASSERT_EQ(describe_node_set(run.rc()), 0);
  // Two descriptions were given, yet the array has the length of one: the second took the place of
  // the first.
  EXPECT_EQ(ws.get_ws_array_length(run::ws_slot::node_set_descriptions), node_set_description_words);
  std::string text = run.transcript([&] { list_node_sets(run.rc()); });
  // The input line holds 80 columns; what is left after the name is kept.
  EXPECT_EQ(text, " Node Set s        Has        1 Nodes\n" + std::string(78, 'x') + "\n");
  ASSERT_EQ(describe_node_set(run.rc()), 0);  // nothing after the name: a blank description
  text = run.transcript([&] { list_node_sets(run.rc()); });
  EXPECT_EQ(text, " Node Set s        Has        1 Nodes\n \n");
}

TEST(NodeSetCommands, DeletesSilentlyAndListsNothingWithoutNamedSets) {
  text_run run;
  run::work_space& ws = run.rc().ws;
  // Seven blanks and a digit do not count as a name, so this set still exists at the end while the
  // listing reports no sets.
  add_set(ws, "       1", {1});
  add_set(ws, "gone", {2});
  // Both names stand on one line; the first deletion takes "gone" and the second goes on to
  // "absent".
  run.feed("gone absent\n");
  ASSERT_EQ(delete_node_set_command(run.rc()), 0);
  // Deleting a set that does not exist returns 0 and prints nothing.
  const std::string quiet = run.transcript([&] { EXPECT_EQ(delete_node_set_command(run.rc()), 0); });
  EXPECT_EQ(quiet, "");
  EXPECT_EQ(run.transcript([&] { list_node_sets(run.rc()); }), " There Are No Node Sets\n");
}

}  // namespace
}  // namespace hf::merge
