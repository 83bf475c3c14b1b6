// The super-block path of the end of a part, read back: block records, node
// order and element volumes, glue and patch records, seed warnings, and the
// numbering that carries on into a second part.
#include "io/cfd/super_blocks/super_block_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../../part/completion/part_end_fixture.h"
#include "io/cfd/super_blocks/super_block_patches.h"
#include "io/cfd/super_blocks/super_block_records.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::io {
namespace {

constexpr int32_t cfx4_format = 29;

// A block part ended under the cfx4 format with the super-block pass hooked in.
class super_block_part : public part::testing::block_part_run {
 public:
  explicit super_block_part(std::string_view text) : block_part_run(text) {
    rc().state.set_state_word(run::state_word::output_format, cfx4_format);
    st().end_of_part.write_super_blocks = [](const part::end_of_part_pass_context& ctx) {
      return io::write_super_blocks(ctx);
    };
  }
  bool end() { return read_part() && end_copy(0); }
  std::vector<patch_record> patches() {
    std::vector<patch_record> out;
    EXPECT_EQ(read_patch_records(rc(), out), 0);
    return out;
  }
  // The signed volume of every brick from the written points.
  std::vector<float> brick_volumes() {
    const std::vector<part::testing::read_point> p = points();
    std::vector<float> volumes;
    for (const run::element_record& e : elements()) {
      std::array<float, 8> x{}, y{}, z{};
      for (std::size_t c = 0; c < 8; ++c) {
        const part::testing::read_point& q = p.at(static_cast<std::size_t>(e[c] - 1));
        x[c] = q.x;
        y[c] = q.y;
        z[c] = q.z;
      }
      volumes.push_back(run::hexahedron_centre_signed_volume(x, y, z));
    }
    return volumes;
  }
};

TEST(SuperBlockOutput, BadSeedIsDroppedAndTwoBlocksShareOneGlue) {
  super_block_part part(
      "1 3 5; 1 3; 1 3; 0 1 2; 0 1; 0 1;\n"
      "supblk 1 1 1 2 2 2\n"
      "supblk 1 1 1 3 2 2\n"
      "endpart\n");
  ASSERT_TRUE(part.end());
  EXPECT_NE(part.transcript().find(" warning - bad superblock seed:    1   1   1   3   2   2\n"
                                   "         - part of block already used (or deleted)\n"),
            std::string::npos)
      << part.transcript();
  const std::vector<super_block_bounds> blocks{{1, 3, 1, 3, 1, 3}, {3, 5, 1, 3, 1, 3}};
  EXPECT_EQ(read_sub_grid_records(part.rc().comments), blocks);
  EXPECT_EQ(part.rc().counts.node_count, 54);
  EXPECT_EQ(part.rc().counts.brick_count, 16);
  EXPECT_TRUE(model_is_cut_into_super_blocks(part.rc()));
  const std::vector<patch_record> want{
      {patch_record_kind::glue, 1, 1, {3, 3, 1, 3, 1, 3}, ""},
      {patch_record_kind::glue, 1, 2, {1, 1, 1, 3, 1, 3}, ""},
  };
  EXPECT_EQ(part.patches(), want);
  // The shared face's nodes are written once for each block.
  EXPECT_NE(part.node_word(3, 2, 2), 0);
  const std::vector<part::testing::read_point> p = part.points();
  ASSERT_EQ(p.size(), 54u);
  EXPECT_EQ(p[2].x, 1.0f);   // block 1's last i
  EXPECT_EQ(p[27].x, 1.0f);  // block 2's first node, on the same face
  for (float v : part.brick_volumes()) EXPECT_GT(v, 0.0f);
}

// x falls with i: the cells are left-handed, so the block is written with j
// descending and its elements come out right-handed; its glue range is
// mirrored in j.
TEST(SuperBlockOutput, LeftHandedPartIsWrittenJDescending) {
  super_block_part part(
      "1 3 5; 1 2 3; 1 3; 2 1 0; 0 0.5 1; 0 1;\n"
      "supblk 1 1 1 2 2 2\n"
      "supblk 2 1 1 3 2 2\n"
      "supblk 1 2 1 3 3 2\n"
      "endpart\n");
  ASSERT_TRUE(part.end());
  const std::vector<float> volumes = part.brick_volumes();
  ASSERT_EQ(volumes.size(), 16u);
  for (float v : volumes) EXPECT_GT(v, 0.0f);
  const std::vector<part::testing::read_point> p = part.points();
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p[0].y, 0.5f);  // block 1 begins at its highest j
  const std::vector<patch_record> glues = part.patches();
  // Blocks 1 and 2 share i = 3 (j 1..2); blocks 1 and 3 share j = 2 (i 1..3 of block 1);
  // blocks 2 and 3 share j = 2 (i 3..5).
  const std::vector<patch_record> want{
      {patch_record_kind::glue, 1, 1, {3, 3, 1, 2, 1, 3}, ""}, {patch_record_kind::glue, 1, 2, {1, 1, 1, 2, 1, 3}, ""},
      {patch_record_kind::glue, 2, 1, {1, 3, 1, 1, 1, 3}, ""}, {patch_record_kind::glue, 2, 3, {1, 3, 2, 2, 1, 3}, ""},
      {patch_record_kind::glue, 3, 2, {1, 3, 1, 1, 1, 3}, ""}, {patch_record_kind::glue, 3, 3, {3, 5, 2, 2, 1, 3}, ""},
  };
  EXPECT_EQ(glues, want);
}

// A block turns (j descending) only when its left-handed cells outnumber its
// right-handed ones: one of each keeps the order, two against one turns.
TEST(SuperBlockOutput, ATieOfLeftAndRightHandedCellsKeepsTheOrder) {
  struct vote_case {
    const char* part;
    float first_y;  // of the block's first node: 0 ascending, 1 descending
    int left_handed;  // cells of negative volume as written
  };
  const vote_case cases[] = {
      {"1 2 3; 1 2; 1 2; 0 1 0.5; 0 1; 0 1;\nendpart\n", 0.0f, 1},
      {"1 2 3 4; 1 2; 1 2; 0 1 0.5 0; 0 1; 0 1;\nendpart\n", 1.0f, 1},
  };
  for (const vote_case& c : cases) {
    SCOPED_TRACE(c.part);
    super_block_part part(c.part);
    ASSERT_TRUE(part.end());
    const std::vector<part::testing::read_point> p = part.points();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p[0].y, c.first_y);
    const std::vector<float> volumes = part.brick_volumes();
    EXPECT_EQ(std::count_if(volumes.begin(), volumes.end(), [](float v) { return v < 0.0f; }), c.left_handed);
  }
}

TEST(SuperBlockOutput, WholePartIsOneBlockInOrdinaryNodeOrder) {
  super_block_part part("1 3; 1 2; 1 2; 0 1; 0 2; 0 3;\nendpart\n");
  ASSERT_TRUE(part.end());
  const std::vector<super_block_bounds> blocks{{1, 3, 1, 2, 1, 2}};
  EXPECT_EQ(read_sub_grid_records(part.rc().comments), blocks);
  const std::vector<part::testing::read_point> p = part.points();
  ASSERT_EQ(p.size(), 12u);
  for (std::size_t n = 0; n < p.size(); ++n) {
    EXPECT_EQ(p[n].x, static_cast<float>(n % 3) * 0.5f);
    EXPECT_EQ(p[n].y, static_cast<float>(n / 3 % 2) * 2.0f);
    EXPECT_EQ(p[n].z, static_cast<float>(n / 6) * 3.0f);
  }
  EXPECT_TRUE(part.patches().empty());
  // Face codes -k +k -j +j -i +i as 32 16 8 4 2 1; the block's first element
  // carries the mark of a run's first element and its decision, to keep.
  const std::vector<run::element_record> e = part.elements();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0][9], run::group_orientation_mark + run::group_decided_on_record + 32 + 16 + 8 + 4 + 2);
  EXPECT_EQ(e[1][9], 32 + 16 + 8 + 4 + 1);
}

// flowint walls both sides of the face two blocks share: side code 3
// resolves to 2 on the block above and 1 on the block below; il names the
// face with code 27 and I; namreg over both blocks gives one patch each.
TEST(SuperBlockOutput, NamedPatchesResolveTheirSidePerBlock) {
  super_block_part part(
      "1 3 5; 1 3; 1 3; 0 1 2; 0 1; 0 1;\n"
      "supblk 1 1 1 2 2 2\n"
      "flowint 2 1 1 2 2 2 wall +- side\n"
      "il 1 1 1 1 2 2\n"
      "namreg 1 1 1 3 2 2 all\n"
      "endpart\n");
  ASSERT_TRUE(part.end()) << part.transcript();
  const std::string side_a{typed_patch_escape, 'W', 1, 's', 'i', 'd', 'e'};
  const std::string side_b{typed_patch_escape, 'W', 2, 's', 'i', 'd', 'e'};
  const std::string inlet{typed_patch_escape, 'I'};
  const std::vector<patch_record> want{
      {patch_record_kind::glue, 1, 1, {3, 3, 1, 3, 1, 3}, ""},
      {patch_record_kind::glue, 1, 2, {1, 1, 1, 3, 1, 3}, ""},
      {patch_record_kind::named, 0, 1, {3, 3, 1, 3, 1, 3}, side_a},
      {patch_record_kind::named, 0, 2, {1, 1, 1, 3, 1, 3}, side_b},
      {patch_record_kind::named, 0, 1, {1, 3, 1, 3, 1, 3}, "all"},
      {patch_record_kind::named, 0, 2, {1, 3, 1, 3, 1, 3}, "all"},
      {patch_record_kind::named, 0, 1, {1, 1, 1, 3, 1, 3}, inlet},
  };
  EXPECT_EQ(part.patches(), want) << part.transcript();
}

// A bb face inside one block gives one interface record, a face on the
// common face of two blocks one on each; a face across both becomes the
// named patch NO_ATTACH7 on each block, with its three lines.
TEST(SuperBlockOutput, InterfaceFacesAttachToTheBlocksHoldingThem) {
  super_block_part part(
      "1 3 5; 1 3; 1 3; 0 1 2; 0 1; 0 1;\n"
      "supblk 1 1 1 2 2 2\n"
      "bb 1 1 1 1 2 2 5 ;\n"
      "bb 2 1 1 2 2 2 6 ;\n"
      "bb 1 1 1 3 1 2 7 ;\n"
      "endpart\n");
  ASSERT_EQ(part.rc().io.units.open_scratch(28, run::unit_form::unformatted, run::unit_access::direct, 16), run::io_ok);
  ASSERT_TRUE(part.end()) << part.transcript();
  EXPECT_NE(part.transcript().find(" warning - interface region broken across sub-grids\n"
                                   "           ignoring interface for    1   3   1   1   1   2\n"
                                   "           creating named region NO_ATTACH7 instead\n"),
            std::string::npos)
      << part.transcript();
  std::vector<patch_record> p = part.patches();
  ASSERT_GE(p.size(), 2u);
  p.erase(p.begin(), p.begin() + 2);  // the glue pair
  const std::vector<patch_record> want{
      {patch_record_kind::interface, 5, 1, {1, 1, 1, 3, 1, 3}, ""},
      {patch_record_kind::interface, 6, 1, {3, 3, 1, 3, 1, 3}, ""},
      {patch_record_kind::interface, 6, 2, {1, 1, 1, 3, 1, 3}, ""},
      {patch_record_kind::named, 0, 1, {1, 3, 1, 1, 1, 3}, "NO_ATTACH7"},
      {patch_record_kind::named, 0, 2, {1, 3, 1, 1, 1, 3}, "NO_ATTACH7"},
  };
  EXPECT_EQ(p, want);
}

// The part's blocks carry on the model's sub-grid and glue numbers.
TEST(SuperBlockOutput, SecondPartNumbersOnFromTheFirst) {
  super_block_part part("1 3 5; 1 3; 1 3; 0 1 2; 0 1; 0 1;\nsupblk 1 1 1 2 2 2\nendpart\n");
  run::run_context& rc = part.rc();
  for (int32_t n = 0; n < 3; ++n) ASSERT_EQ(save_super_block_record(rc.io, rc.comments, {1, 2, 1, 2, 1, 2}), 0);
  rc.comments.super_block_glue_count = 2;
  rc.counts.node_count = 24;
  ASSERT_TRUE(part.end());
  EXPECT_EQ(super_block_count(rc.comments), 5);
  EXPECT_EQ(find_sub_grid_record(rc.comments, 5), (super_block_bounds{3, 5, 1, 3, 1, 3}));
  const std::vector<patch_record> want{
      {patch_record_kind::glue, 3, 4, {3, 3, 1, 3, 1, 3}, ""},
      {patch_record_kind::glue, 3, 5, {1, 1, 1, 3, 1, 3}, ""},
  };
  EXPECT_EQ(part.patches(), want);
  EXPECT_EQ(part.node_word(1, 1, 1), 25);
}

TEST(SuperBlockOutput, DeletedPartWritesNoBlock) {
  super_block_part part("1 3; 1 3; 1 3; 0 1; 0 1; 0 1;\nde 1 1 1 2 2 2\nendpart\n");
  ASSERT_TRUE(part.end()) << part.transcript();
  EXPECT_EQ(super_block_count(part.rc().comments), 0);
  EXPECT_EQ(part.rc().counts.node_count, 0);
  EXPECT_TRUE(part.patches().empty());
}

// A model whose block records the saved comments cannot hold ends the run
// with error termination before any of the part is written.
TEST(SuperBlockOutput, FullCommentStoreEndsTheRunBeforeWriting) {
  super_block_part part("1 3 5; 1 3; 1 3; 0 1 2; 0 1; 0 1;\nsupblk 1 1 1 2 2 2\nendpart\n");
  run::run_context& rc = part.rc();
  for (int n = 0; n < run::max_saved_comments - 1; ++n) run::save_comment(rc.io, rc.comments, 14, n, "x");
  ASSERT_TRUE(part.read_part());
  EXPECT_FALSE(part.end_copy(0) && !rc.io.run_ended);
  EXPECT_NE(part.transcript().find(" error - saved comments cannot hold the super block records\n"), std::string::npos)
      << part.transcript();
  EXPECT_NE(part.transcript().find("  ERROR TERMINATION"), std::string::npos) << part.transcript();
  EXPECT_TRUE(rc.io.run_ended);
  EXPECT_EQ(rc.counts.node_count, 0);
  EXPECT_EQ(super_block_count(rc.comments), 0);
}

// A part with one k index is one flat block: its cells become shells of
// unit 8 whose k sides carry edge code 2.
TEST(SuperBlockOutput, FlatPartBecomesShells) {
  super_block_part part("1 2 3; 1 3; 1; 0 1 2; 0 1; 0;\nendpart\n");
  ASSERT_TRUE(part.end()) << part.transcript();
  EXPECT_EQ(read_sub_grid_records(part.rc().comments), (std::vector<super_block_bounds>{{1, 3, 1, 3, 1, 1}}));
  EXPECT_EQ(part.rc().counts.shell_count, 4);
  EXPECT_EQ(part.rc().counts.node_count, 9);
  part.rc().scratch.shells.rewind();
  std::vector<int32_t> codes;
  for (int32_t n = 0; n < part.rc().scratch.shells.size(); ++n) {
    run::shell_record r{};
    ASSERT_EQ(part.rc().scratch.shells.read_next(r), 0);
    codes.push_back(r[10]);
  }
  // k sides 2 and 2 (bits 10-11 and 8-9); -j (6-7), +j, -i, +i 1 at the loop's ends.
  const int32_t k_sides = 2 << 10 | 2 << 8;
  const std::vector<int32_t> want{k_sides | 1 << 6 | 1 << 2, k_sides | 1 << 6 | 1, k_sides | 1 << 4 | 1 << 2,
                                  k_sides | 1 << 4 | 1};
  EXPECT_EQ(codes, want);
  EXPECT_TRUE(model_is_cut_into_super_blocks(part.rc()));
}

// Twenty-seven one-cell blocks share 54 faces: the glue list grows with the
// part, each glue a pair of adjacent records with one number.
TEST(SuperBlockOutput, EveryCellABlockGivesEveryInnerFaceAGlue) {
  std::string text = "1 2 3 4; 1 2 3 4; 1 2 3 4; 0 1 2 3; 0 1 2 3; 0 1 2 3;\n";
  for (int k = 1; k <= 3; ++k) {
    for (int j = 1; j <= 3; ++j) {
      for (int i = 1; i <= 3; ++i) {
        text += "supblk " + std::to_string(i) + " " + std::to_string(j) + " " + std::to_string(k) + " " +
                std::to_string(i + 1) + " " + std::to_string(j + 1) + " " + std::to_string(k + 1) + "\n";
      }
    }
  }
  super_block_part part(text + "endpart\n");
  ASSERT_TRUE(part.end()) << part.transcript();
  EXPECT_EQ(super_block_count(part.rc().comments), 27);
  const std::vector<patch_record> p = part.patches();
  ASSERT_EQ(p.size(), 108u);
  for (std::size_t n = 0; n < p.size(); n += 2) {
    EXPECT_EQ(p[n].number, static_cast<int32_t>(n / 2 + 1));
    EXPECT_EQ(p[n + 1].number, p[n].number);
    EXPECT_LT(p[n].sub_grid, p[n + 1].sub_grid);
  }
  EXPECT_EQ(part.rc().comments.super_block_glue_count, 54);
  EXPECT_EQ(part.rc().counts.node_count, 27 * 8);
}

}  // namespace
}  // namespace hf::io
