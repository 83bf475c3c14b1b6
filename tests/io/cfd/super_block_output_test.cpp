// The super-block path of the end of a part, read back: block records, node
// order and element volumes, glue and patch records, seed warnings, and the
// numbering that carries on into a second part.
#include "io/cfd/super_block_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../part/completion/part_end_fixture.h"
#include "io/cfd/super_block_patches.h"
#include "io/cfd/super_block_records.h"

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

}  // namespace
}  // namespace hf::io
