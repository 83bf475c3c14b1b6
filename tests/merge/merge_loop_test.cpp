// The merge-phase loop: its entry (the node table, the numbering of the live
// nodes, re-entry), the keywords that leave the phase, the default picture
// run by the loop, and the refusal of what is not built or not known.
#include "merge/merge_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merge/merge_nodes.h"
#include "merge_run_fixture.h"
#include "run/utilities/bit_fields.h"

namespace hf::merge {
namespace {

using testing::merge_run;

TEST(MergeLoop, LeavesOnWriteControlPartKeywordsContinueAndEnd) {
  struct row {
    const char* text;
    int return_to_control;
    const char* keyword;  // left in the phase keyword
    bool run_ended;
  };
  const row rows[] = {
      {"write\n", 1, "write", false},    {"control\n", 1, "control", false}, {"block 1 2;\n", 1, "block", false},
      {"sphere\n", 1, "sphere", false},  {"continue\n", 0, "continue", false}, {"cont\n", 0, "cont", false},
      {"end\n", 0, "end", true},         {"adios\n", 0, "adios", true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    merge_run m;
    m.add_part({{0, 0, 0}});
    const std::string out = m.enter(r.text);
    EXPECT_EQ(m.return_to_control_flag, r.return_to_control);
    EXPECT_EQ(m.phase_keyword, run::pad_right(r.keyword, 8));
    EXPECT_EQ(m.rc().io.run_ended, r.run_ended);
    EXPECT_EQ(out.find("error"), std::string::npos) << out;
  }
}

TEST(MergeLoop, ControlKeywordsResetThePhaseAndDisplayWords) {
  merge_run m;
  m.phase().display_mode_word = 4;
  (void)m.enter("control\n");
  EXPECT_EQ(m.rc().io.phase_word, 1);
  EXPECT_EQ(m.phase().display_mode_word, 0);
}

TEST(MergeLoop, EntryLoadsEveryPartAndNumbersTheLiveNodes) {
  merge_run m;
  m.add_part({{0, 0, 0}, {1, 2, 3}});
  m.add_part({{-1, 5, 0}, {4, 4, 4}, {2, 0, 9}});
  (void)m.enter("write\n");
  const node_table_view nodes = m.nodes();
  ASSERT_EQ(nodes.node_count, 5);
  EXPECT_EQ(nodes.y(2), 2.0f);
  EXPECT_EQ(nodes.z(5), 9.0f);
  for (int32_t n = 1; n <= 5; ++n) EXPECT_EQ(nodes.merged_number(n), n);
  const run::state_table& s = m.rc().state;
  EXPECT_EQ(s.get_state_word(run::state_word::live_node_count), 5);
  EXPECT_EQ(s.get_state_word(run::state_word::merged_node_count), 5);
  EXPECT_EQ(s.get_state_word(run::state_word::active_node_count), 5);
  // The box of part 2, set at the entry.
  const std::span<const int32_t> box = m.rc().ws.array(run::ws_slot::part_values).subspan(25, 25);
  EXPECT_EQ(run::real_word(box, 1), -1.0f);
  EXPECT_EQ(run::real_word(box, 5), 5.0f);
  EXPECT_EQ(run::real_word(box, 6), 9.0f);
}

TEST(MergeLoop, ModelWithoutNodesNumbersNothing) {
  merge_run m;
  (void)m.enter("write\n");
  EXPECT_EQ(m.rc().ws.get_ws_array_length(run::ws_slot::node_active_bits), 0);
  EXPECT_EQ(m.rc().state.get_state_word(run::state_word::live_node_count), 0);
  EXPECT_EQ(m.rc().state.get_state_word(run::state_word::merged_node_count), 0);
  EXPECT_EQ(m.return_to_control_flag, 1);
}

TEST(MergeLoop, ReEntryAppendsNewNodesAndKeepsEarlierState) {
  merge_run m;
  m.add_part({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
  (void)m.enter("write\n");
  ASSERT_EQ(m.return_to_control_flag, 1);
  EXPECT_NEAR(m.phase().picture.cone_angle, 0.349066f, 1e-5f);
  // Node 2 left the model (as after an element deletion); the views chosen
  // in the first visit must survive the re-entry.
  run::set_packed_bit(m.rc().ws.array(run::ws_slot::node_active_bits), 1, 0);
  m.phase().picture.cone_angle = 0.5f;
  m.phase().picture.saved_view_slots[3].zoom = 7.0f;

  m.add_part({{7, 8, 9}, {10, 11, 12}});
  (void)m.enter("write\n");
  const node_table_view nodes = m.nodes();
  ASSERT_EQ(nodes.node_count, 5);
  const float expected_x[] = {1, 2, 3, 7, 10};
  const int32_t expected_merged[] = {1, 0, 2, 3, 4};
  for (int32_t n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(nodes.x(n), expected_x[n - 1]);
    EXPECT_EQ(nodes.merged_number(n), expected_merged[n - 1]);
  }
  EXPECT_EQ(nodes.z(5), 12.0f);
  EXPECT_EQ(m.rc().state.get_state_word(run::state_word::live_node_count), 4);
  EXPECT_EQ(m.phase().picture.cone_angle, 0.5f);
  EXPECT_EQ(m.phase().picture.saved_view_slots[3].zoom, 7.0f);
}

TEST(MergeLoop, NodePositionsOfPnArePutBackAtEveryEntry) {
  merge_run m;
  m.add_part({{1, 1, 1}, {2, 2, 2}});
  // Two records for node 2 (the last wins) and one naming no node.
  const float records[][7] = {{2, 2, 2, 2, 5, 5, 5}, {2, 5, 5, 5, 6, 7, 8}, {9, 0, 0, 0, 1, 1, 1}};
  ASSERT_TRUE(m.rc().ws.resize_ws_array(run::ws_slot::merge_node_positions, 21));
  std::span<int32_t> slot = m.rc().ws.array(run::ws_slot::merge_node_positions);
  for (int r = 0; r < 3; ++r) {
    slot[static_cast<std::size_t>(7 * r)] = static_cast<int32_t>(records[r][0]);
    for (int w = 1; w < 7; ++w) run::set_real_word(slot, 7 * r + w + 1, records[r][w]);
  }
  (void)m.enter("write\n");
  EXPECT_EQ(m.nodes().x(2), 6.0f);
  EXPECT_EQ(m.nodes().z(2), 8.0f);
  EXPECT_EQ(m.nodes().x(1), 1.0f);
}

// The default picture is run by the loop when a command asked for a redraw
// and the line is used up. Here the default picture word is one the closing
// chain counts, and "redr" is a shared command that answers redraw.
TEST(MergeLoop, DefaultPictureRunsOnceWhenTheLineIsUsedUp) {
  struct row {
    const char* text;
    const char* picture;
    int no_plot;
    int pictures;
  };
  const row rows[] = {
      {"redr; redr\nwrite\n", "pict", 0, 1},   // once, after the last command of the line
      {"redr\nredr\nwrite\n", "pict", 0, 2},   // once a line
      {"redr; redr ;\nwrite\n", "pict", 0, 0}, // a ";" left at the end suppresses it
      {"redr\nwrite\n", "none", 0, 0},         // no default picture
      {"redr\nwrite\n", "pict", 1, 0},         // no-plot
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    merge_run m;
    int pictures = 0;
    m.hooks.closing_chain = [&](const std::string& keyword) {
      if (run::keyword_is(keyword, "redr")) return 2;
      if (run::keyword_is(keyword, "pict")) ++pictures;
      return 1;
    };
    std::copy_n(run::pad_right(r.picture, 8).data(), 8, m.rc().io.default_picture_word.data());
    m.rc().state.set_state_word(run::state_word::no_plot, r.no_plot);
    (void)m.enter(r.text);
    EXPECT_EQ(pictures, r.pictures);
  }
}

TEST(MergeLoop, AutomaticPictureSetsTheModeWithoutTouchingTheLine) {
  merge_run m;
  m.hooks.closing_chain = [](const std::string&) { return 2; };
  (void)m.enter("redr\nwrite\n");
  EXPECT_EQ(m.phase().display_mode_word, 1);
  EXPECT_EQ(m.rc().io.last_picture_mode, 1);
  EXPECT_EQ(m.phase().automatic_picture, 0);
}

TEST(MergeLoop, RefusesWhatIsNotBuiltOrNotKnown) {
  struct row {
    const char* text;
    const char* message;
  };
  const row rows[] = {
      {"frobnicate\n", " error - keyword frobnica is not a recognized command"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    merge_run m;
    const std::string out = m.enter(r.text);
    EXPECT_NE(out.find(r.message), std::string::npos) << out;
    EXPECT_NE(out.find("ERROR TERMINATION"), std::string::npos);
    EXPECT_EQ(m.return_to_control_flag, 0);
  }
}

TEST(MergeLoop, StoredToleranceMergeIsRunAtTheEntry) {
  merge_run m;
  m.add_part({{0, 0, 0}, {0, 0, 0}});
  m.rc().settings.tolerance_mode = run::merge_tolerance_mode::tolerance_parts;
  m.rc().settings.merge_tolerance = 0.01f;
  const std::string out = m.enter("write\n");
  // The two coincident nodes of the part become one, without a prompt.
  EXPECT_EQ(out.find("tolerance:"), std::string::npos) << out;
  EXPECT_FALSE(m.rc().io.run_ended) << out;
  EXPECT_EQ(m.nodes().merged_number(2), 1) << out;
}

// The target masses of the entry are weighed on the mesh as merged: after
// the stored merge has joined the nodes, on a first entry and a re-entry.
TEST(MergeLoop, TargetMassesAreWeighedAfterTheStoredMerge) {
  merge_run m;
  m.add_part({{0, 0, 0}, {0, 0, 0}});
  m.rc().settings.tolerance_mode = run::merge_tolerance_mode::tolerance_parts;
  m.rc().settings.merge_tolerance = 0.01f;
  std::vector<int32_t> merged_when_weighed;
  m.phase().services.report_material_masses = [&](int mode) {
    if (mode == 1) merged_when_weighed.push_back(m.rc().state.get_state_word(run::state_word::merged_node_count));
  };
  for (const char* commands : {"continue\n", "write\n"}) {
    SCOPED_TRACE(commands);
    const std::string out = m.enter(commands);
    EXPECT_FALSE(m.rc().io.run_ended) << out;
    ASSERT_EQ(merged_when_weighed.size(), 1u) << out;
    EXPECT_EQ(merged_when_weighed.front(), 1) << out;
    merged_when_weighed.clear();
  }
}

}  // namespace
}  // namespace hf::merge
