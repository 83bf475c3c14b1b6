// Subgrids: announcement, dimensions and labels, the layout of several
// blocks in the global box and the registry records.
#include <gtest/gtest.h>

#include "io/tasclib/library_internals.h"
#include "tasclib_fixture.h"

namespace hf::io::tasclib {
namespace {

using SubgridLayout = tasclib_fixture;

// Goes from block number to label to registry record, since the registry is searched by label. The
// checks don't stop the test, so after a failed fetch the caller still gets a record, which starts
// out as zeros.
subgrid_record record_of(const tasclib& t, int32_t block) {
  std::string label;
  subgrid_record r{};
  EXPECT_EQ(get_subgrid_label(t, block, label), 0);
  EXPECT_EQ(GRDREG_fetch(t, label, r), 0);
  return r;
}

TEST_F(SubgridLayout, ChecksCountsDimensionsAndLabels) {
  init();
  int32_t ierr = 0;
  TWGDIM(t, 10, 10, 1, "", 0, ierr);  // a single two-dimensional grid
  EXPECT_EQ(ierr, 0);
  // The number of blocks must be announced before any dimensions are given. Here a grid has
  // already been dimensioned, so the call fails with 30302, and init() is needed to start again.
  TWNGBL(t, 2, ierr);
  EXPECT_EQ(ierr, 30302);
  init();
  // Too many and too few blocks share code 30304 and differ only in the text. Neither refusal
  // spoils the state, as the announcement of 3 blocks then succeeds.
  TWNGBL(t, 1001, ierr);
  EXPECT_EQ(ierr, 30304);
  EXPECT_EQ(shown().back(), " Maximum number permitted is 1000");
  TWNGBL(t, 0, ierr);
  EXPECT_EQ(ierr, 30304);
  EXPECT_EQ(shown().back(), " Number given was 0");
  TWNGBL(t, 3, ierr);
  ASSERT_EQ(ierr, 0);
  lines.clear();
  // One layer of nodes is accepted for the single grid above, but not for a block of several,
  // where an extent of 1 is refused.
  TWGDIM(t, 3, 2, 1, "", 2, ierr);
  EXPECT_EQ(ierr, 30103);
  EXPECT_EQ(shown(), (std::vector<std::string>{" error - originating in TASCLIB",
                                               " TASCflow Database Interface Error  3 in routine TWGDIM.",
                                               " Invalid grid dimensions for subgrid block #2.",
                                               " Dimensions given: 3 x2 x1"}));
  TWGDIM(t, 3, 2, 2, "x", 1, ierr);
  // MAIN belongs to block 1, which carries it below even though it was given the label x, so block
  // 2 can't take it in any case.
  TWGDIM(t, 3, 2, 2, "main", 2, ierr);
  EXPECT_EQ(ierr, 30105);
  TWGDIM(t, 3, 2, 2, "", 2, ierr);
  TWGDIM(t, 3, 2, 2, "duct", 3, ierr);
  ASSERT_EQ(ierr, 0);
  std::string label;
  ASSERT_EQ(get_subgrid_label(t, 1, label), 0);
  EXPECT_EQ(label.substr(0, 5), "MAIN ");
  ASSERT_EQ(get_subgrid_label(t, 2, label), 0);
  EXPECT_EQ(label.substr(0, 6), "GRID2 ");
  ASSERT_EQ(get_subgrid_label(t, 3, label), 0);
  EXPECT_EQ(label.substr(0, 5), "DUCT ");
}

TEST_F(SubgridLayout, EqualBlocksLieSideBySideAlongI) {
  init();
  int32_t ierr = 0;
  TWNGBL(t, 2, ierr);
  TWGDIM(t, 10, 10, 10, "", 1, ierr);
  TWGDIM(t, 10, 10, 10, "", 2, ierr);
  ASSERT_EQ(ierr, 0);
  // The record holds three groups of five words: the block's extent, then a constant and the
  // factors of IL, JL and KL for one global index. The first group reads I = 10 + IL, so the
  // block's first node lies at I = 11, right after block 1.
  EXPECT_EQ(record_of(t, 2), (subgrid_record{10, 10, 1, 0, 0, 10, 0, 0, 1, 0, 10, 0, 0, 0, 1}));
  int32_t ni = 0, nj = 0, nk = 0;
  std::string label;
  // Block 0 asks for the global box that holds all blocks.
  TRGDIM(t, ni, nj, nk, label, 0, ierr);
  EXPECT_EQ(std::vector<int32_t>({ni, nj, nk}), std::vector<int32_t>({20, 10, 10}));
}

TEST_F(SubgridLayout, AFlatterBlockIsTurnedIntoTheCheapestBox) {
  init();
  int32_t ierr = 0;
  TWNGBL(t, 2, ierr);
  TWGDIM(t, 10, 10, 2, "", 1, ierr);
  TWGDIM(t, 10, 2, 10, "", 2, ierr);
  ASSERT_EQ(ierr, 0);
  // I = 21 - IL, J = 11 - KL, K = 3 - JL.
  EXPECT_EQ(record_of(t, 2), (subgrid_record{10, 21, -1, 0, 0, 2, 11, 0, 0, -1, 10, 3, 0, -1, 0}));
  int32_t ni = 0, nj = 0, nk = 0;
  std::string label;
  // The two blocks have 200 nodes each and the box has 20 x 10 x 2 = 400, so turning the second
  // block wastes no node. Unturned, its 10 layers in K would make the box at least 10 deep.
  TRGDIM(t, ni, nj, nk, label, 0, ierr);
  EXPECT_EQ(std::vector<int32_t>({ni, nj, nk}), std::vector<int32_t>({20, 10, 2}));
}

// Many blocks: the placement must neither leave the global box nor let two
// boxes share a node, whatever order the sizes come in.
TEST_F(SubgridLayout, ManyBlocksNeverOverlap) {
  init();
  int32_t ierr = 0;
  const int n = 40;
  TWNGBL(t, n, ierr);
  // The extents run through cycles of 5, 3 and 7, which repeat together only after 105 blocks, so
  // all 40 blocks differ in shape.
  for (int b = 1; b <= n; ++b) TWGDIM(t, 2 + b % 5, 2 + b % 3, 2 + b % 7, "", b, ierr);
  ASSERT_EQ(ierr, 0);
  int32_t gi = 0, gj = 0, gk = 0;
  std::string label;
  TRGDIM(t, gi, gj, gk, label, 0, ierr);
  // One entry for each node of the global box. 0 means free, which works because block numbers
  // start at 1.
  std::vector<int> owner(static_cast<std::size_t>(gi * gj * gk), 0);
  for (int b = 1; b <= n; ++b) {
    const subgrid_record r = record_of(t, b);
    // Words 0, 5 and 10 are the block's own extents before any turning; global_index applies the
    // turn and the shift.
    for (int k = 1; k <= r[10]; ++k)
      for (int j = 1; j <= r[5]; ++j)
        for (int i = 1; i <= r[0]; ++i) {
          const auto g = global_index(r, i, j, k);
          // Must come before the owner lookup, as an index outside the box would reach outside the
          // vector.
          ASSERT_TRUE(g[0] >= 1 && g[0] <= gi && g[1] >= 1 && g[1] <= gj && g[2] >= 1 && g[2] <= gk);
          int& o = owner[static_cast<std::size_t>(g[0] - 1 + gi * (g[1] - 1 + gj * (g[2] - 1)))];
          ASSERT_EQ(o, 0) << "block " << b;
          o = b;
        }
  }
}

}  // namespace
}  // namespace hf::io::tasclib
