// Super-block decomposition of small parts: the supblk seeds kept, then the
// free cells grown into boxes along i, j and k, read back as the part's block
// records in creation order.
#include "io/cfd/super_blocks/super_block_decomposition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../part/completion/part_end_fixture.h"
#include "io/cfd/super_blocks/super_block_output.h"
#include "io/cfd/super_blocks/super_block_records.h"

namespace hf::io {
namespace {

constexpr int32_t decomposition_cfx4_format = 29;

// The blocks (full indices i1, i2, j1, j2, k1, k2) of a block part ended
// under the cfx4 format.
std::vector<super_block_bounds> decomposed_blocks(const std::string& text) {
  part::testing::block_part_run part(text + "endpart\n");
  part.rc().state.set_state_word(run::state_word::output_format, decomposition_cfx4_format);
  part.st().end_of_part.write_super_blocks = [](const part::end_of_part_pass_context& ctx) {
    return io::write_super_blocks(ctx);
  };
  EXPECT_TRUE(part.read_part() && part.end_copy(0)) << part.transcript();
  EXPECT_EQ(part.transcript().find("warning"), std::string::npos) << part.transcript();
  return read_sub_grid_records(part.rc().comments);
}

// The blocks as "i1-i2 j1-j2 k1-k2" joined by " | ", for the failure report.
std::string block_list_text(const std::vector<super_block_bounds>& blocks) {
  std::string out;
  for (const super_block_bounds& b : blocks) {
    if (!out.empty()) out += " | ";
    out += std::to_string(b.i_min) + "-" + std::to_string(b.i_max) + " " + std::to_string(b.j_min) + "-" +
           std::to_string(b.j_max) + " " + std::to_string(b.k_min) + "-" + std::to_string(b.k_max);
  }
  return out;
}

TEST(SuperBlockDecomposition, FreeCellsGrowAlongEachAxis) {
  struct decomposition_case {
    const char* name;
    const char* part;
    std::vector<super_block_bounds> blocks;
  };
  const decomposition_case cases[] = {
      {"no seed: the whole part is one block", "1 3 5; 1 3 5; 1 3 5; 0 1 2; 0 1 2; 0 1 2;\n",
       {{1, 5, 1, 5, 1, 5}}},
      {"two free cells beside the seed along i", "1 3 5 7; 1 3; 1 3; 0 1 2 3; 0 1; 0 1;\nsupblk 1 1 1 2 2 2\n",
       {{1, 3, 1, 3, 1, 3}, {3, 7, 1, 3, 1, 3}}},
      {"two free cells beside the seed along j", "1 3; 1 3 5 7; 1 3; 0 1; 0 1 2 3; 0 1;\nsupblk 1 1 1 2 2 2\n",
       {{1, 3, 1, 3, 1, 3}, {1, 3, 3, 7, 1, 3}}},
      {"two free cells beside the seed along k", "1 3; 1 3; 1 3 5 7; 0 1; 0 1; 0 1 2 3;\nsupblk 1 1 1 2 2 2\n",
       {{1, 3, 1, 3, 1, 3}, {1, 3, 1, 3, 3, 7}}},
      {"one free layer above the seed", "1 3; 1 3; 1 3 5; 0 1; 0 1; 0 1 2;\nsupblk 1 1 1 2 2 2\n",
       {{1, 3, 1, 3, 1, 3}, {1, 3, 1, 3, 3, 5}}},
      // The cell below the seed grows up to it; the two above it join.
      {"free cells on both k sides of the seed", "1 3; 1 3; 1 3 5 7 9; 0 1; 0 1; 0 1 2 3 4;\nsupblk 1 1 2 2 2 3\n",
       {{1, 3, 1, 3, 3, 5}, {1, 3, 1, 3, 1, 3}, {1, 3, 1, 3, 5, 9}}},
      // A corner seed: the cell list runs k fastest, so the first free cell
      // is the one above the seed and takes the whole top layer along i and
      // j; the next (along j) takes i; the last is the one along i.
      {"a corner seed of a cube of eight cells", "1 3 5; 1 3 5; 1 3 5; 0 1 2; 0 1 2; 0 1 2;\nsupblk 1 1 1 2 2 2\n",
       {{1, 3, 1, 3, 1, 3}, {1, 5, 1, 5, 3, 5}, {1, 5, 3, 5, 1, 3}, {3, 5, 1, 3, 1, 3}}},
      // A deleted cell stops the growth; the column beside it still grows
      // along k past it.
      {"a deleted cell in the way", "1 3 5; 1 3; 1 3 5 7; 0 1 2; 0 1; 0 1 2 3;\nde 2 1 2 3 2 3\n",
       {{1, 5, 1, 3, 1, 3}, {1, 3, 1, 3, 3, 7}, {3, 5, 1, 3, 5, 7}}},
  };
  for (const decomposition_case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<super_block_bounds> blocks = decomposed_blocks(c.part);
    EXPECT_EQ(blocks, c.blocks) << block_list_text(blocks);
  }
}

}  // namespace
}  // namespace hf::io
