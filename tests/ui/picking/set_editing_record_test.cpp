// The set-editing record: its word count, growth with the model, the merged
// set of the members and its runs; the "nset" text of Save As in chunks and
// Load Set by merged groups.
#include <gtest/gtest.h>

#include "merge/node_sets/node_set_store.h"
#include "set_editing_fixture.h"
#include "ui/picking/node_set_save_load.h"
#include "ui/picking/set_editing_record.h"
#include "ui/windows/pending_refresh.h"

namespace hf::ui {
namespace {

using test_support::SetEditingTest;

// Bits 0 to n make n + 1 bits, so the count is n / 32 + 1. With 31 nodes, 32 bits just fill one
// word; node 32 needs a 33rd bit and so a second word.
TEST_F(SetEditingTest, WordCountCoversBitsZeroToN) {
  for (const auto& [n, w] : std::vector<std::pair<int32_t, int32_t>>{{31, 1}, {32, 2}, {63, 2}, {64, 3}}) {
    SCOPED_TRACE(n);
    make_distinct_nodes(n);
    open_record();
    EXPECT_EQ(set_item_word_count(pc_), w);
    EXPECT_EQ(set_editing_record_word(pc_, set_editing_word::member_word_count), w);
    EXPECT_GE(cc_->run.ws.get_ws_array_length(run::ws_slot::set_editing), set_editing_min_scratch + w + 6);
  }
}

TEST_F(SetEditingTest, GrowthKeepsMembersAndClearsTheNewWords) {
  make_distinct_nodes(31);
  open_record();
  add_members({3, 30});
  // Scratch words behind the set, left by an earlier operation.
  set_set_editing_record_word(pc_, set_editing_word::first_member_word + 1, -1);
  // 70 nodes need 71 bits, so three words. The second word, which would hold nodes 32 to 63, was
  // just filled with ones: were it not cleared on growth, those nodes would turn up as members
  // below.
  make_distinct_nodes(70);
  ASSERT_TRUE(fit_set_to_model(pc_));
  EXPECT_EQ(set_editing_record_word(pc_, set_editing_word::member_word_count), 3);
  EXPECT_EQ(members(), (std::vector<int32_t>{3, 30}));
}

TEST_F(SetEditingTest, FitDoesNothingWhileThePanelIsClosed) {
  make_distinct_nodes(31);
  open_record();
  pc_.picks.sets.panel_window_kind = 0;
  make_distinct_nodes(70);
  // The call still reports success with the panel closed, but the count stays at the one word
  // sized for 31 nodes instead of growing to three.
  ASSERT_TRUE(fit_set_to_model(pc_));
  EXPECT_EQ(set_editing_record_word(pc_, set_editing_word::member_word_count), 1);
}

TEST_F(SetEditingTest, MemberRunsAreMergedNumbers) {
  // Nodes 1..10; node 10 shares merged number 3 with node 3.
  make_nodes({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}, {7, 0, 0}, {8, 0, 0}, {2, 0, 0}},
             {1, 2, 3, 4, 5, 6, 7, 8, 9, 3});
  open_record();
  int32_t f = 0, l = 0;
  ASSERT_TRUE(collect_merged_members(pc_));
  // An empty set has no run, so even the first request returns 0.
  EXPECT_EQ(next_member_run(pc_, 1, f, l), 0);
  // Nodes 4, 5, 9 and 10 have merged numbers 4, 5, 9 and 3. In merged order these form the runs 3
  // to 5 and 9 alone.
  add_members({4, 5, 9, 10});
  ASSERT_TRUE(collect_merged_members(pc_));
  // The argument 1 starts at the first run and 0 goes on after the previous one. The result is the
  // length of the run, 3 for 3 to 5, and 0 once there are no more.
  ASSERT_EQ(next_member_run(pc_, 1, f, l), 3);
  EXPECT_EQ(f, 3);
  EXPECT_EQ(l, 5);
  ASSERT_EQ(next_member_run(pc_, 0, f, l), 1);
  EXPECT_EQ(f, 9);
  EXPECT_EQ(next_member_run(pc_, 0, f, l), 0);
}

TEST(NsetRunText, PairsStayTwoNumbersLongerRunsJoinByColon) {
  EXPECT_EQ(nset_run_text(5, 5), " 5");
  EXPECT_EQ(nset_run_text(7, 8), " 7 8");
  EXPECT_EQ(nset_run_text(1, 3), " 1:3");
  EXPECT_EQ(nset_run_text(999999999, 1000000001), " 999999999:1000000001");
}

TEST_F(SetEditingTest, SaveWritesTheHeaderThenTheRunsAndTheSemicolon) {
  make_distinct_nodes(8);
  open_record();
  add_members({1, 2, 3, 5, 7, 8});
  // The first call queues just the header, with the name cut to eight characters, and requests a
  // refresh to get the rest written.
  write_nset_command(pc_, "corner12345");
  EXPECT_EQ(queued_text(), "NSET corner12 = L \n");
  ASSERT_NE(pending_refresh_word(wi_) & refresh_request::set_command, 0);
  // Cleared by hand so that the check after the next call shows whether that call asked for
  // another round.
  pending_refresh_word(wi_) = 0;
  // While a save is in progress, a blank name continues it.
  write_nset_command(pc_, "        ");
  EXPECT_EQ(queued_text(), " 1:3 5 7 8;\n");
  EXPECT_EQ(pending_refresh_word(wi_), 0);
  EXPECT_EQ(pc_.picks.sets.save.in_progress, 0);
}

TEST_F(SetEditingTest, HundredFiftyNumbersComeInTwoChunks) {
  make_distinct_nodes(300);
  open_record();
  // Even numbers have no neighbours, so no runs form and all 150 are written singly: 100 in the
  // first chunk, up to 200, and 50 in the second. The semicolon comes only with the last chunk.
  for (int32_t n = 2; n <= 300; n += 2) set_node_membership(pc_, n, true);
  write_nset_command(pc_, "even");
  pending_refresh_word(wi_) = 0;
  write_nset_command(pc_, "        ");
  std::string first;
  for (int32_t n = 2; n <= 200; n += 2) first += " " + std::to_string(n);
  EXPECT_EQ(queued_text(), first + "\n");
  ASSERT_NE(pending_refresh_word(wi_) & refresh_request::set_command, 0);
  pending_refresh_word(wi_) = 0;
  write_nset_command(pc_, "        ");
  std::string second;
  for (int32_t n = 202; n <= 300; n += 2) second += " " + std::to_string(n);
  EXPECT_EQ(queued_text(), second + ";\n");
  EXPECT_EQ(pending_refresh_word(wi_), 0);
}

TEST_F(SetEditingTest, EmptySetOrBlankNameWritesNothing) {
  make_distinct_nodes(8);
  open_record();
  // With no save in progress a blank name is ignored silently, whereas a real name with an empty
  // set beeps.
  write_nset_command(pc_, "        ");
  EXPECT_EQ(beeps_, 0);
  write_nset_command(pc_, "empty");
  EXPECT_EQ(queued_text(), "");
  EXPECT_EQ(pending_refresh_word(wi_), 0);
  EXPECT_EQ(beeps_, 1);
}

TEST_F(SetEditingTest, LoadMarksEveryEntryOfEachMergedNumber) {
  // Entries 2 and 4 share merged number 2; the set holds entry 2 only.
  make_nodes({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}}, {1, 2, 3, 2, 4});
  open_record();
  // Node 5 is outside the stored set, so its absence after the load shows that loading replaces
  // the old members.
  add_members({5});
  run::work_space& ws = cc_->run.ws;
  int32_t set = 0, first = 0;
  ASSERT_TRUE(merge::find_or_add_node_set(ws, "other", set, first));
  ASSERT_TRUE(merge::find_or_add_node_set(ws, "corner", set, first));
  merge::rewind_node_set(ws, set);
  ASSERT_TRUE(merge::append_node_to_set(ws, set, 2));
  ASSERT_TRUE(merge::append_node_to_set(ws, set, 3));
  EXPECT_EQ(load_node_set_into_panel(pc_, "CORNER"), set);
  // Stored entries 2 and 3 have merged numbers 2 and 3, and entry 4 joins because it shares number
  // 2.
  EXPECT_EQ(members(), (std::vector<int32_t>{2, 3, 4}));
  // An unknown name returns 0 and leaves the members as they were.
  EXPECT_EQ(load_node_set_into_panel(pc_, "none"), 0);
  EXPECT_EQ(members(), (std::vector<int32_t>{2, 3, 4}));
}

}  // namespace
}  // namespace hf::ui
