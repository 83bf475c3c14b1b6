// The part start under a grid format: every super block of a part becomes a
// part of its own, with node and brick ranges of its block; a part made
// before the format was chosen keeps its number and the model is refused.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "../command_context_fixture.h"
#include "commands/driver/control_phase.h"
#include "commands/driver/run_setup.h"
#include "io/cfd/super_blocks/super_block_output.h"
#include "io/cfd/super_blocks/super_block_records.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

struct grid_run {
  command_text_run r;
  std::string text;
  explicit grid_run(std::string_view commands) : r(commands) {
    captured_output out;
    r.cc().part->end_of_part.write_super_blocks = [](const part::end_of_part_pass_context& ctx) {
      return io::write_super_blocks(ctx);
    };
    for (int32_t unit : {87, 88, 89}) {
      EXPECT_EQ(r.rc().io.units.open_scratch(unit, run::unit_form::unformatted, run::unit_access::sequential),
                run::io_ok);
    }
    EXPECT_TRUE(open_scratch_units(r.rc()));
    std::string keyword;
    int leave = 0;
    run_control_phase(r.cc(), keyword, leave);
    text = out.text();
  }
  int32_t range_word(int32_t part, int w) {
    return r.rc().ws.array(run::ws_slot::part_ranges)[static_cast<std::size_t>(31 * (part - 1) + w - 1)];
  }
};

TEST(PartGridSplit, EverySuperBlockBecomesAPart) {
  grid_run run(
      "cfx4\n"
      "block 1 3 5; 1 3; 1 3; 0 1 2; 0 1; 0 1;\nsupblk 1 1 1 2 2 2\nendpart\n"
      "block 1 3; 1 3; 1 3; 0 1; 0 1; 3 4;\nendpart\nmerge\n");
  EXPECT_EQ(run.r.word(run::state_word::parts_started), 3) << run.text;
  EXPECT_EQ(io::super_block_count(run.r.rc().comments), 3);
  struct range_case {
    int32_t part, first_node, last_node, first_brick, last_brick;
  };
  for (const range_case& c : {range_case{1, 1, 27, 1, 8}, {2, 28, 54, 9, 16}, {3, 55, 81, 17, 24}}) {
    SCOPED_TRACE(c.part);
    EXPECT_EQ(run.range_word(c.part, 1), c.first_node);
    EXPECT_EQ(run.range_word(c.part, 2), c.last_node);
    EXPECT_EQ(run.range_word(c.part, 9), c.first_node);
    EXPECT_EQ(run.range_word(c.part, 10), c.last_node);
    EXPECT_EQ(run.range_word(c.part, 7), c.first_brick);
    EXPECT_EQ(run.range_word(c.part, 8), c.last_brick);
  }
  EXPECT_TRUE(io::model_is_cut_into_super_blocks(run.r.rc()));
  EXPECT_TRUE(io::parts_not_cut(run.r.rc()).empty());
}

TEST(PartGridSplit, PartMadeBeforeTheFormatKeepsItsNumber) {
  grid_run run(
      "block 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;\nendpart\n"
      "cfx4\n"
      "block 1 3 5; 1 3; 1 3; 0 1 2; 0 1; 0 1;\nsupblk 1 1 1 2 2 2\nendpart\nmerge\n");
  EXPECT_EQ(run.r.word(run::state_word::parts_started), 2) << run.text;
  EXPECT_EQ(io::super_block_count(run.r.rc().comments), 2);
  EXPECT_EQ(run.range_word(2, 1), 28);
  EXPECT_EQ(run.range_word(2, 2), 81);
  // The sub-grids are found by their own table; the first part's nodes lie
  // outside every super block, so the model is refused as a grid model.
  EXPECT_EQ(io::find_sub_grid_record(run.r.rc().comments, 1), (io::super_block_bounds{1, 3, 1, 3, 1, 3}));
  EXPECT_FALSE(io::model_is_cut_into_super_blocks(run.r.rc()));
  EXPECT_EQ(io::parts_not_cut(run.r.rc()), std::vector<int32_t>{1});
}

// The parts not cut are read from the record of the parts cut, not guessed
// from node counts: a part under another format after a cut part of the
// same size is the one named.
TEST(PartGridSplit, PartsNotCutAreThoseMadeUnderAnotherFormat) {
  struct uncut_case {
    const char* what;
    std::string_view commands;
    std::vector<int32_t> parts;
  };
  const std::string_view cube = "block 1 2; 1 2; 1 2; 0 1; 0 1; 0 1;\nendpart\n";
  const std::string split = "cfx4\nblock 1 3 5; 1 3; 1 3; 0 1 2; 0 1; 0 1;\nsupblk 1 1 1 2 2 2\nendpart\n";
  const std::string cases_text[] = {
      std::string(cube) + "cfx4\n" + std::string(cube) + "merge\n",
      "cfx4\n" + std::string(cube) + "nike3d\n" + std::string(cube) + "merge\n",
      split + "nike3d\n" + std::string(cube) + "cfx4\n" + std::string(cube) + "merge\n",
      split + std::string(cube) + "merge\n",
  };
  const uncut_case cases[] = {
      {"a part before the format", cases_text[0], {1}},
      {"a part of the same size after a cut one", cases_text[1], {2}},
      {"a part between a split part and a cut one", cases_text[2], {2}},
      {"every part cut", cases_text[3], {}},
  };
  for (const uncut_case& c : cases) {
    SCOPED_TRACE(c.what);
    grid_run run(c.commands);
    EXPECT_EQ(io::parts_not_cut(run.r.rc()), c.parts) << run.text;
  }
}

// A quadratic part under a grid format is not cut: a super block's cells
// are linear. Its elements are its quadratic ones, each counted once (not
// also the linear cells of its doubled index space), a linear part after
// it is cut, and the model is refused for the quadratic part alone.
TEST(PartGridSplit, AQuadraticPartIsNotCut) {
  for (const char* format : {"cfx4", "tascflow"}) {
    SCOPED_TRACE(format);
    grid_run run(std::string(format) +
                 "\nquadrati\nblock 1 3; 1 3; 1 2; 0 1; 0 1; 0 1;\nendpart\n"
                 "linear\nblock 1 2; 1 2; 1 2; 2 3; 0 1; 0 1;\nendpart\nmerge\n");
    const run::mesh_counts& m = run.r.rc().counts;
    EXPECT_EQ(m.quadratic_brick_count, 4) << run.text;
    EXPECT_EQ(m.brick_count, 1);
    EXPECT_EQ(io::super_block_count(run.r.rc().comments), 1);
    EXPECT_EQ(io::parts_not_cut(run.r.rc()), std::vector<int32_t>{1});
    EXPECT_EQ(io::parts_with_quadratic_elements(run.r.rc()), std::vector<int32_t>{1});
    EXPECT_FALSE(io::model_is_cut_into_super_blocks(run.r.rc()));
  }
}

}  // namespace
}  // namespace hf::commands
