// The part start: range and value records of a part, the copies made for the
// active levels and the part's repeat lists, and the kinds it refuses.
#include <gtest/gtest.h>

#include <string>

#include "../command_context_fixture.h"
#include "commands/driver/control_phase.h"
#include "commands/driver/run_setup.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/part_node_arrays.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

struct control_run {
  command_text_run r;
  std::string text;
  int leave = 0;
  explicit control_run(std::string_view commands) : r(commands) {
    captured_output out;
    EXPECT_TRUE(open_scratch_units(r.rc()));
    std::string keyword;
    run_control_phase(r.cc(), keyword, leave);
    text = out.text();
  }
  int32_t range_word(int32_t part, int w) { return r.rc().ws.array(run::ws_slot::part_ranges)[static_cast<std::size_t>(31 * (part - 1) + w - 1)]; }
  float value_word(int32_t part, int w) {
    return std::bit_cast<float>(r.rc().ws.array(run::ws_slot::part_values)[static_cast<std::size_t>(25 * (part - 1) + w - 1)]);
  }
};

TEST(PartStart, CopiesFollowTheLevelsAndTheRepeatLists) {
  struct row {
    const char* setup;
    const char* options;
    int32_t copies;
  };
  const row rows[] = {
      {"", "", 1},
      {"lev 1 levct 3 mx 1 ; my 2 ; mz 3 ; ; pslv 1", "", 3},
      {"lev 1 levct 3 mx 1 ; my 2 ; mz 3 ; ;\nlev 2 levct 2 mx 10 ; mx 20 ; ;\npslv 1 pslv 2", "", 6},
      {"lev 1 levct 3 mx 1 ; my 2 ; mz 3 ; ;\nlev 2 levct 2 mx 10 ; mx 20 ; ;\npslv 1 pslv 2 pplv", "", 3},
      {"gct 2 mx 1 ; my 1 ;", "grep 1 2 0 ;", 3},
      {"gct 2 mx 1 ; my 1 ;\nlct 1 mz 1 ;\nlev 1 levct 2 mx 1 ; my 2 ; ;\npslv 1", "grep 1 2 ; lrep 0 1 ;", 8},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(std::string(c.setup) + " | " + c.options);
    control_run run(std::string(c.setup) + "\nblock 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;\n" + c.options +
                    "\nendpart\nmerge\n");
    EXPECT_EQ(run.text.find("error"), std::string::npos) << run.text;
    EXPECT_EQ(run.r.cc().part->copy.copy_number, c.copies) << run.text;
    EXPECT_EQ(run.r.word(run::state_word::parts_started), 1);
  }
}

TEST(PartStart, RangeAndValueRecordsOpenAndClose) {
  control_run run("block 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;\nendpart\nsphere\nmerge\n");
  EXPECT_EQ(run.r.word(run::state_word::parts_started), 2) << run.text;
  // The block: 27 nodes and 8 bricks, nothing else.
  EXPECT_EQ(run.range_word(1, 1), 1);
  EXPECT_EQ(run.range_word(1, 2), 27);
  EXPECT_EQ(run.range_word(1, 9), 1);
  EXPECT_EQ(run.range_word(1, 10), 27);
  EXPECT_EQ(run.range_word(1, 7), 1);
  EXPECT_EQ(run.range_word(1, 8), 8);
  for (int w : {3, 5, 13, 26, 28, 30}) EXPECT_EQ(run.range_word(1, w), 1) << w;
  for (int w : {4, 6, 14, 27, 29, 31}) EXPECT_EQ(run.range_word(1, w), 0) << w;
  EXPECT_EQ(run.value_word(1, 1), 0.0f);
  EXPECT_EQ(run.value_word(1, 6), 1.0f);
  // The sphere creates nothing: every first number is the count + 1, every last the count.
  for (int w : {1, 9}) EXPECT_EQ(run.range_word(2, w), 28) << w;
  for (int w : {2, 10}) EXPECT_EQ(run.range_word(2, w), 27) << w;
  EXPECT_EQ(run.range_word(2, 7), 9);
  EXPECT_EQ(run.range_word(2, 8), 8);
  EXPECT_EQ(run.value_word(2, 1), 3.16e18f);
  EXPECT_EQ(run.value_word(2, 6), -3.16e18f);
  for (int32_t part : {1, 2}) EXPECT_EQ(run.range_word(part, 15), -1);  // no initial velocity
  // The part's arrays are given back.
  EXPECT_EQ(run.r.rc().ws.get_ws_array_length(run::ws_slot::part_status), 0);
  EXPECT_EQ(run.r.rc().ws.get_ws_array_length(run::ws_slot::region_store), 0);
}

TEST(PartStart, RefusedListsAndKindsGiveThePartNumberBack) {
  struct row {
    const char* commands;
    const char* message;
  };
  const row rows[] = {
      {"block 3 1; 1 2; 1 2; 0 1 0 1 0 1\n", ""},
      {"plate 1 3; 1 3; 0 1; 0 1;\n", " error - part keyword plate    is not available in this version"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.commands);
    control_run run(c.commands);
    EXPECT_EQ(run.r.word(run::state_word::parts_started), 0) << run.text;
    EXPECT_NE(run.text.find(c.message), std::string::npos) << run.text;
  }
}

TEST(PartStart, IncrementsAndTransformationCountsAreStored) {
  control_run run("gmi -5 gsii 2 lmi 3 lsii 4 gct 2 mx 1 ; ; gct 1 my 1 ;\nmerge\n");
  const part::replication_increments& inc = run.r.cc().part->increments;
  EXPECT_EQ(inc.global_material_increment, -5);
  EXPECT_EQ(inc.global_slide_increment, 2);
  EXPECT_EQ(inc.local_material_increment, 3);
  EXPECT_EQ(inc.local_slide_increment, 4);
  EXPECT_EQ(run.r.word(run::state_word::global_transform_count), 2) << run.text;
}

}  // namespace
}  // namespace hf::commands
