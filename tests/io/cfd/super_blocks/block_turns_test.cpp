// The write-time vote of a grid file's blocks on the coordinates as merged,
// and the mirroring of a turned block's vertices and patch records.
#include "io/cfd/super_blocks/block_turns.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <map>
#include <string>
#include <vector>

namespace hf::io {
namespace {

// Two thin inside-out cells (x falls from 1.0009 to 1) and a sound unit
// cell, sheared, as the end of the part writes them: turned (j falling),
// the thin cells right-handed and the sound one left-handed. The merge
// joins the first three i layers into one node each.
struct thin_cells_block {
  block_size size{4, 2, 2};
  std::vector<float> x, y, z;
  std::vector<int32_t> merged;

  thin_cells_block() {
    const std::array<double, 4> xs{1.0009, 1.0004, 1.0, 2.0};
    int32_t next = 0;
    std::vector<int32_t> layer_node(4 * 4, 0);
    for (int k = 0; k < 2; ++k) {
      for (int jw = 0; jw < 2; ++jw) {
        const int j = 1 - jw;  // written j falling
        for (int i = 0; i < 4; ++i) {
          x.push_back(static_cast<float>(xs[static_cast<std::size_t>(i)] + 0.25 * j + 0.125 * k));
          y.push_back(static_cast<float>(j + 0.375 * k));
          z.push_back(static_cast<float>(k + 0.0625 * xs[static_cast<std::size_t>(i)]));
          int32_t& n = layer_node[static_cast<std::size_t>((i < 3 ? 0 : 1) + 2 * (j + 2 * k))];
          if (n == 0) n = ++next;
          merged.push_back(n);
        }
      }
    }
  }
  int32_t merged_count() const { return 8; }
  // The coordinates as merged: each of the first three i layers at its first.
  void take_merged_coordinates() {
    for (std::size_t v = 0; v < x.size(); ++v) {
      const std::size_t i = v % 4;
      if (i == 0 || i == 3) continue;
      x[v] = x[v - i];
      y[v] = y[v - i];
      z[v] = z[v - i];
    }
  }
};

TEST(BlockTurns, MergedCoordinatesDecideTheTurn) {
  thin_cells_block b;
  // As written by the part: the two thin cells outvote the sound one.
  const block_vote as_part = vote_block_cells(4, 2, 2, b.x, b.y, b.z, 1);
  EXPECT_EQ(as_part.right_handed, 2);
  EXPECT_EQ(as_part.left_handed, 1);
  EXPECT_FALSE(block_votes_turned(as_part));
  // As merged: the thin cells are flat and do not vote; the sound cell turns the block.
  b.take_merged_coordinates();
  const block_vote as_merged = vote_block_cells(4, 2, 2, b.x, b.y, b.z, 2);
  EXPECT_EQ(as_merged.right_handed, 0);
  EXPECT_EQ(as_merged.left_handed, 1);
  const block_layout blocks = block_layout::of(std::vector<block_size>{b.size});
  const std::vector<bool> turned = blocks_voting_turned(blocks, b.x, b.y, b.z, 1);
  EXPECT_EQ(turned, std::vector<bool>{true});
  // Turned, the block votes right-handed and stays.
  for (std::vector<float>* v : {&b.x, &b.y, &b.z}) turn_block_vertices(blocks, turned, *v);
  const block_vote after = vote_block_cells(4, 2, 2, b.x, b.y, b.z, 1);
  EXPECT_EQ(after.right_handed, 1);
  EXPECT_EQ(after.left_handed, 0);
}

TEST(BlockTurns, TiesAndBlocksWithoutVotesKeepTheirOrder) {
  struct vote_case {
    block_vote vote;
    bool turned;
  };
  for (const vote_case& c : {vote_case{{0, 0}, false}, vote_case{{3, 3}, false}, vote_case{{2, 3}, true},
                             vote_case{{3, 2}, false}}) {
    EXPECT_EQ(block_votes_turned(c.vote), c.turned) << c.vote.right_handed << " " << c.vote.left_handed;
  }
  // A block flat in k has no cells that vote, whatever its coordinates.
  const std::vector<float> x{1, 0, 1, 0}, y{0, 0, 1, 1}, z(4, 0.0f);
  const block_vote flat = vote_block_cells(2, 2, 1, x, y, z, 1);
  EXPECT_EQ(flat.right_handed + flat.left_handed, 0);
}

TEST(BlockTurns, TurnMirrorsOnlyTheTurnedBlocksVerticesAndRecords) {
  // Block 1: 2 x 3 x 2 vertices, turned; block 2: 2 x 2 x 2, kept.
  const block_layout blocks = block_layout::of(std::vector<block_size>{{2, 3, 2}, {2, 2, 2}});
  const std::vector<bool> turned{true, false};
  std::vector<int32_t> v(12 + 8);
  for (std::size_t n = 0; n < v.size(); ++n) v[n] = static_cast<int32_t>(n);
  turn_block_vertices(blocks, turned, v);
  // (i, j, k) now holds what (i, 4 - j, k) held; block 2 as it was.
  EXPECT_EQ(v, (std::vector<int32_t>{4, 5, 2, 3, 0, 1, 10, 11, 8, 9, 6, 7, 12, 13, 14, 15, 16, 17, 18, 19}));

  const std::string side_1{typed_patch_escape, 'W', 1, 'w', 'a', 'l', 'l'};
  const std::string side_2{typed_patch_escape, 'W', 2, 'w', 'a', 'l', 'l'};
  std::vector<patch_record> records{
      {patch_record_kind::glue, 4, 1, {1, 2, 1, 2, 2, 2}, ""},       // k face, j 1..2
      {patch_record_kind::named, 0, 1, {1, 2, 1, 1, 1, 2}, side_1},  // the j = 1 face, its side named
      {patch_record_kind::named, 0, 1, {2, 2, 1, 3, 1, 2}, side_2},  // an i face: the side stays
      {patch_record_kind::glue, 4, 2, {1, 2, 1, 2, 1, 1}, ""},       // block 2: kept
  };
  turn_patch_records(blocks.blocks, turned, records);
  EXPECT_EQ(records[0].range, (local_range{1, 2, 2, 3, 2, 2}));
  EXPECT_EQ(records[1].range, (local_range{1, 2, 3, 3, 1, 2}));
  EXPECT_EQ(records[1].name, side_2);
  EXPECT_EQ(records[2].range, (local_range{2, 2, 1, 3, 1, 2}));
  EXPECT_EQ(records[2].name, side_2);
  EXPECT_EQ(records[3].range, (local_range{1, 2, 1, 2, 1, 1}));
}

// Two blocks of 2 x 3 x 2 vertices side by side along x, sheared; the
// second written j falling (y from 2 down to 0), as a block left-handed on
// the merged coordinates is. Its low I face holds the merged nodes of the
// first block's high I face, and a glue record on its j = 1..2 side (y from
// 2 down to 1).
struct side_by_side_blocks {
  std::vector<block_size> sizes{{2, 3, 2}, {2, 3, 2}};
  std::vector<float> x, y, z;
  std::vector<int32_t> merged;

  side_by_side_blocks() {
    std::map<std::array<int, 3>, int32_t> nodes;
    for (int b = 0; b < 2; ++b) {
      for (int k = 0; k < 2; ++k) {
        for (int jw = 0; jw < 3; ++jw) {
          const int j = b == 0 ? jw : 2 - jw;
          for (int i = 0; i < 2; ++i) {
            const float px = static_cast<float>(b + i), py = static_cast<float>(j), pz = static_cast<float>(k);
            x.push_back(px + 0.25f * py + 0.125f * pz);
            y.push_back(py + 0.375f * pz);
            z.push_back(pz + 0.0625f * px);
            merged.push_back(nodes.try_emplace({b + i, j, k}, static_cast<int32_t>(nodes.size()) + 1).first->second);
          }
        }
      }
    }
  }
  static std::size_t at(int b, int i, int j, int k) {
    return static_cast<std::size_t>(12 * (b - 1) + (i - 1) + 2 * (j - 1) + 6 * (k - 1));
  }
};

// The turn as the grid files make it: the second block is turned, its merged
// numbers, cells and glue record with it, so that it lies as the first does
// and the two are glued forward; the first is left as it was.
TEST(BlockTurns, MergedNumbersCellsAndPatchesFollowTheTurn) {
  side_by_side_blocks m;
  const std::vector<float> first_x(m.x.begin(), m.x.begin() + 12);
  const std::vector<int32_t> first_numbers(m.merged.begin(), m.merged.begin() + 12);
  // Before the turn the shared nodes give a glue that runs against j.
  ASSERT_EQ(find_shared_node_glues(m.sizes, m.merged, 18).size(), 1u);
  EXPECT_EQ(find_shared_node_glues(m.sizes, m.merged, 18)[0].axes(), (std::array<int32_t, 3>{1, 5, 3}));

  // Its shared vertices coincide already: no merge rule is needed.
  const std::vector<bool> turned =
      turn_blocks_to_merged_coordinates(block_layout::of(m.sizes), m.x, m.y, m.z, m.merged, 18, 2, nullptr);
  EXPECT_EQ(turned, (std::vector<bool>{false, true}));
  EXPECT_EQ(std::vector<float>(m.x.begin(), m.x.begin() + 12), first_x);
  EXPECT_EQ(std::vector<int32_t>(m.merged.begin(), m.merged.begin() + 12), first_numbers);
  for (int k = 1; k <= 2; ++k) {
    for (int j = 1; j <= 3; ++j) {
      SCOPED_TRACE(::testing::Message() << "j " << j << " k " << k);
      // The low I face holds the first block's high I face point by point.
      EXPECT_EQ(m.merged[side_by_side_blocks::at(2, 1, j, k)], m.merged[side_by_side_blocks::at(1, 2, j, k)]);
      EXPECT_EQ(m.y[side_by_side_blocks::at(2, 1, j, k)], m.y[side_by_side_blocks::at(1, 2, j, k)]);
    }
  }
  const block_vote second =
      vote_block_cells(2, 3, 2, std::span(m.x).subspan(12), std::span(m.y).subspan(12), std::span(m.z).subspan(12), 1);
  EXPECT_EQ(second.right_handed, 2);
  EXPECT_EQ(second.left_handed, 0);

  std::vector<patch_record> records{{patch_record_kind::glue, 3, 2, {1, 1, 1, 2, 1, 2}, ""},
                                    {patch_record_kind::glue, 3, 1, {2, 2, 1, 2, 1, 2}, ""}};
  turn_patch_records(m.sizes, turned, records);
  EXPECT_EQ(records[0].range, (local_range{1, 1, 2, 3, 1, 2}));  // still y from 1 to 2
  EXPECT_EQ(records[1].range, (local_range{2, 2, 1, 2, 1, 2}));
  const auto pairs = find_shared_node_glues(m.sizes, m.merged, 18);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].axes(), (std::array<int32_t, 3>{1, 2, 3}));
  EXPECT_EQ((std::array{pairs[0].second_low(1), pairs[0].second_high(1)}), (std::array<int32_t, 2>{1, 3}));
}

// The coordinates each vertex holds, found by the grid file's numbering: a
// block of 2 x 3 x 2 vertices, then one turned, whose vertex (i, j, k) is the
// held vertex (i, 4 - j, k); past the blocks, the origin.
TEST(BlockTurns, HeldPointsFollowTheTurn) {
  std::vector<int32_t> x, y, z;
  for (int b = 0; b < 2; ++b) {
    for (int k = 1; k <= 2; ++k) {
      for (int j = 1; j <= 3; ++j) {
        for (int i = 1; i <= 2; ++i) {
          x.push_back(std::bit_cast<int32_t>(static_cast<float>(i + 10 * b)));
          y.push_back(std::bit_cast<int32_t>(static_cast<float>(j)));
          z.push_back(std::bit_cast<int32_t>(static_cast<float>(k)));
        }
      }
    }
  }
  const cfd_model_nodes nodes{x, y, z, {}, nullptr};
  const held_point_lookup held = held_points_as_turned(nodes, block_layout::of(std::vector<block_size>{{2, 3, 2}, {2, 3, 2}}), {false, true});
  EXPECT_EQ(held(1, 2, 1, 2), (std::array<float, 3>{2, 1, 2}));
  EXPECT_EQ(held(2, 1, 1, 2), (std::array<float, 3>{11, 3, 2}));
  EXPECT_EQ(held(2, 2, 3, 1), (std::array<float, 3>{12, 1, 1}));
  EXPECT_EQ(held(3, 1, 1, 1), (std::array<float, 3>{}));
  EXPECT_EQ(held(2, 1, 4, 1), (std::array<float, 3>{}));
}

}  // namespace
}  // namespace hf::io
