// Tests of the element deletion bookkeeping: part ranges, exposed faces,
// condition records and the active node bits.
#include "merge/element_deletion/deletion_bookkeeping.h"

#include <gtest/gtest.h>

#include "../face_tables/merged_model_fixture.h"
#include "run/utilities/bit_fields.h"

namespace hf::merge {
namespace {

using testing_support::lattice;
using testing_support::merged_model;

// A row of four unit bricks along i in one part (material 3); the face flags
// mark every face but the shared ones outer.
class brick_row : public ::testing::Test {
 protected:
  void SetUp() override {
    model.set_nodes(grid.points());
    model.set_parts(1);
    model.set_materials(3);
    for (int32_t i = 0; i < 4; ++i) {
      const int32_t flags = 0b111100 | (i == 3 ? 1 : 0) | (i == 0 ? 2 : 0);
      model.add_brick(grid.cell(i, 0, 0), 3, flags);
    }
    model.set_part_range(1, 1, 1, grid.ni * grid.nj * grid.nk);
    model.set_part_range(1, 7, 1, 4);
  }
  std::vector<int32_t> exposed() const { return model.slot_words(run::ws_slot::exposed_faces); }
  bool remove(std::vector<int32_t> list) {
    run::run_context& rc = model.rc();
    if (!record_exposed_brick_faces(rc, list) || !delete_listed_bricks(rc, list)) return false;
    shift_element_ranges(rc, deleted_kind::brick, list);
    return renumber_brick_face_records(rc, list) &&
           renumber_element_condition_records(rc, deleted_kind::brick, list);
  }

  lattice grid{5, 2, 2};
  merged_model model;
};

TEST_F(brick_row, InnerFacesBecomeRecordsOfTheNeighbours) {
  ASSERT_TRUE(remove({2}));
  const std::vector<int32_t> f = exposed();
  ASSERT_EQ(f.size(), 12u);
  // In the deleted brick's face order: the face x = 2 owned by brick 3 (now
  // 2), then x = 1 owned by brick 1; material 3 of part 1; smallest corner first.
  EXPECT_EQ(f[5], 2);
  EXPECT_EQ(f[11], 1);
  EXPECT_EQ(f[4], 3 | (1 << 12));
  EXPECT_EQ(f[0], grid.node(2, 0, 0));
  EXPECT_EQ(f[6], grid.node(1, 0, 0));
  EXPECT_EQ(model.rc().counts.brick_count, 3);
  EXPECT_EQ(model.rc().ws.array(run::ws_slot::part_ranges)[7], 3);
}

TEST_F(brick_row, SharedFaceOfTwoDeletedBricksLeavesNoRecord) {
  ASSERT_TRUE(remove({2, 3}));
  const std::vector<int32_t> f = exposed();
  ASSERT_EQ(f.size(), 12u);
  EXPECT_EQ(f[5], 1);
  EXPECT_EQ(f[11], 2);  // the old brick 4
}

TEST_F(brick_row, LaterDeletionClearsTheFaceItsBrickOwned) {
  ASSERT_TRUE(remove({2}));
  ASSERT_TRUE(remove({1}));  // brick 1 owned the face at x = 1
  const std::vector<int32_t> f = exposed();
  ASSERT_EQ(f.size(), 6u);
  EXPECT_EQ(f[0], grid.node(2, 0, 0));
  EXPECT_EQ(f[5], 1);  // old brick 3, now the first
}

TEST_F(brick_row, ConditionRecordsFollowTheirOwnKind) {
  struct row {
    int32_t kind, word1, word9, kind_after, word1_after, word9_after;
  };
  const std::vector<row> rows{
      {14, 1, 0, 14, 1, 0},            // below the first listed: unchanged
      {14, 2, 0, -20000, 0, 0},        // the deleted brick
      {42, 4, 0, 42, 3, 0},            // behind it: moves down
      {21, 4, 4, 21, 3, 3},            // solid vhg
      {21, 4, -4, 21, 4, -4},          // shell vhg: a shell number
      {13, 4, 0, 13, 4, 0},            // shell epb
  };
  for (const row& r : rows) {
    run::boundary_record b{};
    b[0] = r.word1;
    b[6] = r.kind;
    b[8] = r.word9;
    model.add_boundary_record(b);
  }
  ASSERT_TRUE(remove({2}));
  run::record_file<run::boundary_record>& file = model.rc().scratch.boundary_records;
  file.rewind();
  for (const row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "kind " << r.kind << " element " << r.word1);
    run::boundary_record b{};
    ASSERT_EQ(file.read_next(b), run::io_ok);
    EXPECT_EQ(b[6], r.kind_after);
    EXPECT_EQ(b[0], r.word1_after);
    EXPECT_EQ(b[8], r.word9_after);
  }
}

TEST(ElementRanges, TwoPartsCloseUp) {
  merged_model model;
  model.set_parts(2);
  model.set_part_range(1, 7, 1, 6);
  model.set_part_range(2, 7, 7, 10);
  model.rc().counts.brick_count = 10;
  const std::vector<int32_t> list{5, 8};
  shift_element_ranges(model.rc(), deleted_kind::brick, list);
  const std::span<const int32_t> t = std::as_const(model.rc().ws).array(run::ws_slot::part_ranges);
  EXPECT_EQ(t[6], 1);
  EXPECT_EQ(t[7], 5);
  EXPECT_EQ(t[31 + 6], 6);
  EXPECT_EQ(t[31 + 7], 8);
  EXPECT_EQ(model.rc().counts.brick_count, 8);
}

// Three parts in four records: bricks 1-2 of a block part cut into one
// super block (record 1), shells 1-4 of a flat block part cut into two
// (records 2 and 3), shells 5-8 of a plate, never cut (record 4).
TEST(SuperBlockElements, OnlyThoseOfTheCutPartsAreCounted) {
  merged_model model;
  model.set_parts(4);
  model.set_part_range(1, 7, 1, 2);
  model.set_part_range(2, 26, 1, 2);
  model.set_part_range(3, 26, 3, 4);
  model.set_part_range(4, 26, 5, 8);
  model.rc().comments.cut_part_records = {1};
  model.rc().comments.part_first_sub_grids = {2};
  model.rc().comments.part_last_sub_grids = {3};
  struct count_case {
    const char* what;
    deleted_kind kind;
    std::vector<int32_t> list;
    int64_t count;
  };
  const count_case cases[] = {
      {"a brick of the block part", deleted_kind::brick, {2}, 1},
      {"shells of both records of the flat part", deleted_kind::shell, {1, 4}, 2},
      {"a shell of the plate alone", deleted_kind::shell, {6}, 0},
      {"shells of the flat part and the plate", deleted_kind::shell, {2, 3, 5, 8}, 2},
      {"beams are never in super blocks", deleted_kind::beam, {1}, 0},
      {"nothing listed", deleted_kind::shell, {}, 0},
  };
  for (const count_case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(count_super_block_elements(model.rc(), c.kind, c.list), c.count);
  }
}

// Node bits: the nodes of live bricks and point masses; a spring end that
// names a point-mass record which does not exist names no node.
TEST_F(brick_row, NodeBitsKeepPointMassesAndSkipMissingRecords) {
  ASSERT_TRUE(remove({1}));
  model.set_slot(run::ws_slot::point_masses, {grid.node(0, 0, 0), 0, 0, 0, 0, 0, 0, 0});
  // A discrete spring between node (0, 1, 1) and point-mass record 5 (none).
  std::vector<int32_t> spring(14, 0);
  spring[0] = 1;
  spring[1] = grid.node(0, 1, 1);
  spring[3] = 2;
  spring[4] = 5;
  model.set_slot(run::ws_slot::discrete_springs, spring);
  ASSERT_TRUE(rebuild_active_node_bits(model.rc(), {}));
  const std::span<const int32_t> bits = std::as_const(model.rc().ws).array(run::ws_slot::node_active_bits);
  EXPECT_EQ(run::get_packed_bit(bits, grid.node(0, 0, 0) - 1), 1);
  EXPECT_EQ(run::get_packed_bit(bits, grid.node(0, 1, 1) - 1), 1);
  EXPECT_EQ(run::get_packed_bit(bits, grid.node(0, 1, 0) - 1), 0);
  EXPECT_EQ(run::get_packed_bit(bits, grid.node(1, 1, 0) - 1), 1);
  number_active_nodes_by_part(model.rc());
  const std::span<const int32_t> t = std::as_const(model.rc().ws).array(run::ws_slot::part_ranges);
  EXPECT_EQ(t[8], 1);
  EXPECT_EQ(t[9], 20 - 4 + 2);
}

}  // namespace
}  // namespace hf::merge
