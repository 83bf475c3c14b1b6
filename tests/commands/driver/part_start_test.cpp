// The part start: range and value records of a part, the copies made for the
// active levels and the part's repeat lists, and the kinds it refuses.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../command_context_fixture.h"
#include "commands/driver/control_phase.h"
#include "commands/driver/run_setup.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/scratch/point_buffer.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

struct control_run {
  command_text_run r;
  std::string text;
  int leave = 0;
  explicit control_run(std::string_view commands) : r(commands) {
    captured_output out;
    // The transition units, as the run's files open them.
    for (int32_t unit : {87, 88, 89}) {
      EXPECT_EQ(r.rc().io.units.open_scratch(unit, run::unit_form::unformatted, run::unit_access::sequential),
                run::io_ok);
    }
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
      {"plate 3 1; 1 3; 0 1; 0 1;\n", ""},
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


// Every brick of a model whose parts carry "or <r> <s>": node 2 lies one step
// from node 1 along axis r, node 4 along s, node 5 along the third axis, and
// nodes 3, 6, 8, 7 complete the hexahedron. A transition layer joins a fine
// face to a coarse master face, so its bricks sit between regular ones; each
// node must lie on the side of the brick's centre that its offsets name.
TEST(PartStart, TransitionBricksAreNumberedLikeTheirRegularNeighbours) {
  struct row {
    const char* what;
    const char* master;  // part 1 with its bb face
    const char* fine;    // part 2 with its trbb face
    int64_t bricks;      // of both parts, the transition bricks included
  };
  const row rows[] = {
      {"ratio 2 on an i-min face",
       "block 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;\nbb 2 1 1 2 2 2 1 ;",
       "block 1 3; 1 5; 1 3; 1 2; 0 1; 0 1;\ntrbb 1 1 1 1 2 2 1 ;", 28},
      {"ratio 2 on an i-max face",
       "block 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;\nbb 1 1 1 1 2 2 1 ;",
       "block 1 3; 1 5; 1 3; -1 0; 0 1; 0 1;\ntrbb 2 1 1 2 2 2 1 ;", 28},
      {"ratio 2 to a finer master",
       "block 1 3; 1 5; 1 3; 0 1; 0 1; 0 1;\nbb 2 1 1 2 2 2 1 ;",
       "block 1 3; 1 3; 1 3; 1 2; 0 1; 0 1;\ntrbb 1 1 1 1 2 2 1 ;", 32},
      {"ratio 3 on an i-min face",
       "block 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;\nbb 2 1 1 2 2 2 1 ;",
       "block 1 3; 1 7; 1 3; 1 2; 0 1; 0 1;\ntrbb 1 1 1 1 2 2 1 ;", 36},
      {"ratio 2 on a j-min face",
       "block 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;\nbb 1 2 1 2 2 2 1 ;",
       "block 1 5; 1 3; 1 3; 0 1; 1 2; 0 1;\ntrbb 1 1 1 2 1 2 1 ;", 28},
      {"ratio 2 on a k-min face along its second direction",
       "block 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;\nbb 1 1 2 2 2 2 1 ;",
       "block 1 3; 1 5; 1 3; 0 1; 0 1; 1 2;\ntrbb 1 1 1 2 2 1 1 ;", 28},
      {"ratio 3 on a k-min face along its second direction",
       "block 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;\nbb 1 1 2 2 2 2 1 ;",
       "block 1 3; 1 7; 1 3; 0 1; 0 1; 1 2;\ntrbb 1 1 1 2 2 1 1 ;", 36},
  };
  // (r, s) of the or record, as typed and as axes 0 i, 1 j, 2 k.
  struct axes {
    const char* typed;
    int r, s;
  };
  const axes orientations[] = {{"k i", 2, 0}, {"j k", 1, 2}, {"i k", 0, 2}, {"i j", 0, 1}};
  for (const row& c : rows) {
    for (const axes& o : orientations) {
      SCOPED_TRACE(std::string(c.what) + ", or " + o.typed);
      const std::string orient = std::string("or 1 1 1 2 2 2 ") + o.typed + "\nendpart\n";
      control_run run(std::string(c.master) + "\n" + orient + c.fine + "\n" + orient + "merge\n");
      ASSERT_EQ(run.text.find("warning"), std::string::npos) << run.text;
      ASSERT_EQ(run.text.find("error"), std::string::npos) << run.text;
      run::run_context& rc = run.r.rc();
      ASSERT_EQ(run::flush_point_buffer(rc), 0);
      std::vector<float> x(1000), y(1000), z(1000);
      std::vector<int32_t> tags(1000);
      int32_t count = 0;
      ASSERT_EQ(run::read_point_records(rc, x, y, z, tags, 1, count), run::io_ok);
      ASSERT_EQ(count, rc.counts.node_count);

      // The offsets of node n along i, j, k.
      const int t = 3 - o.r - o.s;
      std::array<std::array<int, 3>, 8> offsets{};
      const auto step = [&offsets](std::size_t n, std::initializer_list<int> along) {
        for (int a : along) offsets[n][static_cast<std::size_t>(a)] = 1;
      };
      step(1, {o.r});
      step(2, {o.r, o.s});
      step(3, {o.s});
      step(4, {t});
      step(5, {o.r, t});
      step(6, {o.r, o.s, t});
      step(7, {o.s, t});

      rc.scratch.bricks.rewind();
      const int64_t bricks = rc.scratch.bricks.size();
      ASSERT_EQ(bricks, c.bricks);
      for (int64_t b = 0; b < bricks; ++b) {
        run::element_record e{};
        ASSERT_EQ(rc.scratch.bricks.read_next(e), 0);
        std::array<float, 3> centre{};
        std::array<std::array<float, 3>, 8> p{};
        for (std::size_t n = 0; n < 8; ++n) {
          ASSERT_GE(e[n], 1);
          ASSERT_LE(e[n], count);
          const auto at = static_cast<std::size_t>(e[n] - 1);
          p[n] = {x[at], y[at], z[at]};
          for (std::size_t d = 0; d < 3; ++d) centre[d] += 0.125f * p[n][d];
        }
        for (std::size_t n = 0; n < 8; ++n) {
          for (std::size_t d = 0; d < 3; ++d) {
            const bool above = p[n][d] > centre[d];
            EXPECT_EQ(above, offsets[n][d] == 1) << "brick " << b + 1 << " node " << n + 1 << " axis " << d;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace hf::commands
