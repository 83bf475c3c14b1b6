// Tests of the faces deleted twenty-node bricks leave exposed: records of
// the surviving neighbours, shared faces cleared, owners renumbered.
#include <gtest/gtest.h>

#include "../face_tables/merged_model_fixture.h"
#include "merge/element_deletion/deletion_bookkeeping.h"
#include "merge/face_tables/face_tables.h"

namespace hf::merge {
namespace {

using testing_support::lattice;
using testing_support::merged_model;

// A row of three twenty-node bricks along i in one part (material 4); the
// flags mark every face but the shared ones outer.
class QuadraticBrickRow : public ::testing::Test {
 protected:
  void SetUp() override {
    model.set_nodes(grid.points());
    model.set_parts(1);
    model.set_materials(4);
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t flags = 0b111100 | (i == 2 ? 1 : 0) | (i == 0 ? 2 : 0);
      model.add_quadratic_brick(grid.quadratic_cell(i, 0, 0), 4, flags);
    }
    model.set_part_range(1, 1, 1, grid.ni * grid.nj * grid.nk);
    model.set_part_range(1, 28, 1, 3);
  }
  std::vector<int32_t> exposed() const { return model.slot_words(run::ws_slot::exposed_quadratic_faces); }
  bool remove(std::vector<int32_t> list) {
    run::run_context& rc = model.rc();
    if (!record_exposed_quadratic_brick_faces(rc, list) || !delete_listed_quadratic_bricks(rc, list)) return false;
    shift_element_ranges(rc, deleted_kind::quadratic_brick, list);
    return true;
  }

  lattice grid{7, 3, 3};
  merged_model model;
};

TEST_F(QuadraticBrickRow, InnerFacesBecomeRecordsOfTheNeighbours) {
  ASSERT_TRUE(remove({2}));
  const std::vector<int32_t> f = exposed();
  ASSERT_EQ(f.size(), 20u);
  // Face 1 of the deleted brick (x = 4) owned by brick 3, now 2; then face 2
  // (x = 2) owned by brick 1. Smallest corner first, then against the face's
  // direction, each mid-side node between its corners.
  EXPECT_EQ(f[9], 2);
  EXPECT_EQ(f[19], 1);
  EXPECT_EQ(f[8], 4 | (1 << 12));
  const std::vector<int32_t> face_x4{grid.node(4, 0, 0), grid.node(4, 0, 1), grid.node(4, 0, 2),
                                     grid.node(4, 1, 2), grid.node(4, 2, 2), grid.node(4, 2, 1),
                                     grid.node(4, 2, 0), grid.node(4, 1, 0)};
  EXPECT_EQ(std::vector<int32_t>(f.begin(), f.begin() + 8), face_x4);
  EXPECT_EQ(f[10], grid.node(2, 0, 0));
  EXPECT_EQ(model.rc().counts.quadratic_brick_count, 2);
  EXPECT_EQ(model.rc().ws.array(run::ws_slot::part_ranges)[28], 2);
}

TEST_F(QuadraticBrickRow, SharedFaceOfTwoDeletedBricksLeavesNoRecord) {
  ASSERT_TRUE(remove({2, 3}));
  const std::vector<int32_t> f = exposed();
  ASSERT_EQ(f.size(), 10u);
  EXPECT_EQ(f[0], grid.node(2, 0, 0));
  EXPECT_EQ(f[9], 1);
}

TEST_F(QuadraticBrickRow, LaterDeletionClearsTheFaceItsBrickOwned) {
  ASSERT_TRUE(remove({1}));
  ASSERT_TRUE(remove({1}));  // the old brick 2, owner of the face at x = 2
  const std::vector<int32_t> f = exposed();
  ASSERT_EQ(f.size(), 10u);
  EXPECT_EQ(f[0], grid.node(4, 0, 0));
  EXPECT_EQ(f[9], 1);  // the old brick 3
}

TEST_F(QuadraticBrickRow, EmptyListChangesNothing) {
  ASSERT_TRUE(remove({}));
  EXPECT_TRUE(exposed().empty());
  EXPECT_EQ(model.rc().counts.quadratic_brick_count, 3);
}

}  // namespace
}  // namespace hf::merge
