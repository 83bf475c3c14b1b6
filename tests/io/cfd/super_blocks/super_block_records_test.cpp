// Super-block records: block lines in their columns, sub-grids found past
// ordinary block lines, patch records packed and read back from unit 8, the
// store's limit and the coverage query of the grid writers.
#include "io/cfd/super_blocks/super_block_records.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../../run/input/command_text_fixture.h"
#include "run/work_space/part_records.h"

namespace hf::io {
namespace {

std::unique_ptr<run::run_context> run_with_unit8() {
  auto rc = std::make_unique<run::run_context>();
  EXPECT_EQ(rc->io.units.open_scratch(8, run::unit_form::unformatted, run::unit_access::direct, 68), run::io_ok);
  return rc;
}

TEST(SuperBlockRecords, BlockLineHoldsFullBoundsInTenColumnFields) {
  const super_block_bounds b{1, 3, 1, 3, 1, 3};
  const std::string text = format_block_record(b);
  ASSERT_EQ(text.size(), 80u);
  EXPECT_EQ(text, std::string(10, ' ') + "         1         3         1         3         1         3" +
                      std::string(10, ' '));
  EXPECT_EQ(parse_block_record(text), b);
  // Wide values fill their fields; a field that is no integer is refused.
  const super_block_bounds wide{1, 1'000'000, -7, 12, 999'999'999, 1'000'000'000};
  EXPECT_EQ(parse_block_record(format_block_record(wide)), wide);
  std::string bad = text;
  bad[25] = 'x';
  EXPECT_FALSE(parse_block_record(bad));
  EXPECT_FALSE(parse_block_record(std::string(80, ' ')));
}

TEST(SuperBlockRecords, CountsNodesAndCellsOfSolidAndFlatBlocks) {
  struct count_case {
    const char* name;
    super_block_bounds b;
    int64_t nodes, hexahedra, shells;
  };
  const count_case cases[] = {
      {"solid 3x2x2", {1, 3, 1, 2, 1, 2}, 12, 2, 0},
      {"flat in k", {1, 3, 1, 4, 2, 2}, 12, 0, 6},
      {"flat in j", {1, 3, 5, 5, 1, 4}, 12, 0, 6},
      {"flat in i", {2, 2, 1, 3, 1, 4}, 12, 0, 6},
      {"a line has no shells", {1, 4, 2, 2, 3, 3}, 4, 0, 0},
  };
  for (const count_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.b.node_count(), c.nodes);
    EXPECT_EQ(c.b.hexahedron_count(), c.hexahedra);
    EXPECT_EQ(c.b.shell_count(), c.shells);
  }
}

// An ordinary block line saved between two parts' super blocks takes a
// block-record number but no sub-grid number.
TEST(SuperBlockRecords, SubGridFoundPastOrdinaryBlockLines) {
  run::run_context rc;
  run::testing_support::captured_output out;
  const super_block_bounds a{1, 3, 1, 3, 1, 3}, b{3, 5, 1, 3, 1, 3}, c{1, 9, 1, 2, 1, 2};
  ASSERT_EQ(save_super_block_record(rc.io, rc.comments, a), 0);
  ++rc.comments.block_comment_number;
  run::save_comment(rc.io, rc.comments, block_record_kind, rc.comments.block_comment_number,
                    format_block_record({1, 2, 1, 2, 1, 2}));
  ASSERT_EQ(save_super_block_record(rc.io, rc.comments, b), 0);
  ASSERT_EQ(save_super_block_record(rc.io, rc.comments, c), 0);
  EXPECT_EQ(super_block_count(rc.comments), 3);
  EXPECT_EQ(find_sub_grid_record(rc.comments, 1), a);
  EXPECT_EQ(find_sub_grid_record(rc.comments, 2), b);
  EXPECT_EQ(find_sub_grid_record(rc.comments, 3), c);
  EXPECT_FALSE(find_sub_grid_record(rc.comments, 0));
  EXPECT_FALSE(find_sub_grid_record(rc.comments, 4));
  // The block-record numbering is shared: record 2 is the ordinary line.
  EXPECT_EQ(find_block_record(rc.comments, 2), (super_block_bounds{1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(find_block_record(rc.comments, 3), b);
  const std::vector<super_block_bounds> all{a, b, c};
  EXPECT_EQ(read_sub_grid_records(rc.comments), all);
  EXPECT_EQ(out.text(), "");
}

TEST(SuperBlockRecords, FullStoreIsAnErrorAndKeepsNothing) {
  run::run_context rc;
  for (int n = 0; n < run::max_saved_comments - 1; ++n) run::save_comment(rc.io, rc.comments, 14, n, "x");
  EXPECT_TRUE(block_records_fit(rc.comments, 1));
  EXPECT_FALSE(block_records_fit(rc.comments, 2));
  run::testing_support::captured_output out;
  ASSERT_EQ(save_super_block_record(rc.io, rc.comments, {1, 2, 1, 2, 1, 2}), 0);
  EXPECT_EQ(save_super_block_record(rc.io, rc.comments, {2, 3, 1, 2, 1, 2}), 1);
  EXPECT_EQ(out.text(), " error - saved comments cannot hold the super block records\n");
  EXPECT_EQ(super_block_count(rc.comments), 1);
  EXPECT_EQ(rc.comments.block_comment_number, 1);
}

TEST(SuperBlockRecords, PatchRecordsPackTheirWordsAndReadBack) {
  const patch_record glue{patch_record_kind::glue, 1, 2, {1, 1, 1, 3, 1, 3}, ""};
  const run::shell_record glue_words{1, 2, 0, 0, -34, 1, 1, 1, 3, 1, 3, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(pack_patch_record(glue), glue_words);

  const patch_record face{patch_record_kind::interface, 5, 3, {2, 2, 1, 4, 1, 4}, ""};
  EXPECT_EQ(pack_patch_record(face)[0], -5);

  // A typed inlet name: the escape byte, then 'I', in the low bytes of word 3.
  const patch_record inlet{patch_record_kind::named, 0, 1, {1, 3, 1, 1, 1, 3}, std::string{typed_patch_escape, 'I'}};
  const run::shell_record inlet_words = pack_patch_record(inlet);
  EXPECT_EQ(inlet_words[2], 27 + 73 * 256);
  for (std::size_t w : {3, 11, 12, 13, 14, 15, 16}) EXPECT_EQ(inlet_words[w], 0);

  // A 32-character name fills all eight name words.
  const patch_record longest{patch_record_kind::named, 0, 4, {1, 2, 1, 2, 3, 3},
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"};
  const run::shell_record long_words = pack_patch_record(longest);
  EXPECT_EQ(long_words[2], 'A' | 'B' << 8 | 'C' << 16 | 'D' << 24);
  EXPECT_EQ(long_words[16], '2' | '3' << 8 | '4' << 16 | '5' << 24);

  auto rc = run_with_unit8();
  const run::shell_record shell{1, 2, 3, 4, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(rc->scratch.shells.append(shell), 0);
  for (const patch_record& p : {glue, face, inlet, longest}) ASSERT_EQ(append_patch_record(*rc, p), 0);
  EXPECT_EQ(rc->counts.shell_record_count, 4);
  std::vector<patch_record> back;
  ASSERT_EQ(read_patch_records(*rc, back), 0);
  const std::vector<patch_record> want{glue, face, inlet, longest};
  EXPECT_EQ(back, want);
  EXPECT_FALSE(unpack_patch_record(shell));
}

TEST(SuperBlockRecords, PartListsJoinRunsOfThreeOrMore) {
  struct list_case {
    std::vector<int32_t> parts;
    std::size_t room;
    const char* text;
  };
  const list_case cases[] = {
      {{1}, 70, "part 1"},
      {{1, 2}, 70, "parts 1 and 2"},  // two following parts are not a run
      {{1, 2, 4, 5}, 70, "parts 1, 2, 4 and 5"},
      {{1, 2, 3, 5}, 70, "parts 1 to 3 and 5"},
      {{1, 2, 3, 5, 7}, 70, "parts 1 to 3, 5 and 7"},
      {{2, 4, 6, 8, 10, 12}, 14, "parts 2, 4, 6, ..."},
  };
  for (const list_case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(part_list_text(c.parts, c.room), c.text);
  }
}

// Records 1-3 are part 1 cut into three grids, record 4 part 2 (one grid
// of its own), records 5-6 part 3 in two grids, record 7 part 4 made whole.
TEST(SuperBlockRecords, GridsOfACutPartAreNamedWithTheirPart) {
  run::saved_comments store;
  store.part_first_sub_grids = {1, 4, 5};
  store.part_last_sub_grids = {3, 4, 6};
  struct label_case {
    int32_t record;
    const char* label;
  };
  const label_case cases[] = {
      {1, "  1 (grid 1)"}, {3, "  1 (grid 3)"}, {4, "  2"}, {5, "  3 (grid 5)"}, {6, "  3 (grid 6)"}, {7, "  4"},
  };
  for (const label_case& c : cases) {
    SCOPED_TRACE(c.record);
    EXPECT_EQ(part_record_label(store, c.record, 3), c.label);
  }
  EXPECT_EQ(user_part_count(store, 7), 4);
  EXPECT_EQ(user_part_count(store, 3), 1);
  EXPECT_EQ(user_part_count(store, 0), 0);
}

TEST(SuperBlockRecords, ModelIsCutOnlyWhenEveryNodeAndElementIsInABlock) {
  run::run_context rc;
  EXPECT_FALSE(model_is_cut_into_super_blocks(rc));
  ASSERT_EQ(save_super_block_record(rc.io, rc.comments, {1, 3, 1, 3, 1, 3}), 0);  // 27 nodes, 8 hexahedra
  ASSERT_EQ(save_super_block_record(rc.io, rc.comments, {1, 3, 1, 2, 4, 4}), 0);  // 6 nodes, 2 shells
  rc.counts.node_count = 33;
  rc.counts.brick_count = 8;
  rc.counts.shell_count = 2;
  EXPECT_TRUE(model_is_cut_into_super_blocks(rc));
  // A part finished before the grid format was chosen adds nodes and bricks.
  rc.counts.node_count = 41;
  rc.counts.brick_count = 9;
  EXPECT_FALSE(model_is_cut_into_super_blocks(rc));
  rc.counts.node_count = 33;
  rc.counts.brick_count = 8;
  rc.counts.beam_count = 1;
  EXPECT_FALSE(model_is_cut_into_super_blocks(rc));
}

}  // namespace
}  // namespace hf::io
