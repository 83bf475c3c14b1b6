// Display-region flags: which faces and edges the regions of list 14 show or
// hide, over a part of 3 x 3 x 3 reduced indices.
#include "part/region_commands/region_display_commands.h"

#include <gtest/gtest.h>

#include <vector>

#include "region_command_fixture.h"
#include "run/utilities/bit_fields.h"

namespace hf::part {
namespace {

class RegionDisplay : public testing_support::region_command_test {
 protected:
  static constexpr int32_t column_words = 1;  // 3 x 2 x 2 faces, 2 x 3 x 3 edges: one word a column
  std::vector<int32_t> faces = std::vector<int32_t>(6 * column_words, 0);
  std::vector<int32_t> edges = std::vector<int32_t>(9 * column_words, 0);

  region_display_flags flags() {
    return {.faces = faces, .edges = edges, .face_column_words = column_words, .edge_column_words = column_words,
            .counts = {3, 3, 3}};
  }
  // Empties list 14, stores the regions and applies the operation.
  void apply(region_display_operation op, const std::vector<region_bound_block>& regions) {
    rewind_region_list(lists, -list_number(region_list::measured_regions));
    for (const region_bound_block& r : regions) {
      std::copy(r.begin(), r.end(), space.current_region.begin());
      ASSERT_EQ(append_region_record(ctx(), region_list::measured_regions, 7), region_list_status::ok);
    }
    apply_region_display(ctx(), flags(), op);
  }
  // rg's reset: every face hidden, no edge shown.
  void hide_everything() {
    std::fill_n(faces.begin(), 3 * column_words, -1);
    std::fill_n(edges.begin(), 3 * column_words, 0);
  }
  int32_t face(int d, int64_t bit) {
    return run::get_packed_bit(std::span<const int32_t>(faces).subspan(static_cast<std::size_t>(d), 1), bit);
  }
  int32_t edge(int d, int64_t bit) {
    return run::get_packed_bit(std::span<const int32_t>(edges).subspan(static_cast<std::size_t>(d), 1), bit);
  }
  // The bits of a column that are set, for faces (12 a column) or edges (18).
  std::vector<int64_t> set_bits(bool of_faces, int d) {
    std::vector<int64_t> out;
    for (int64_t b = 0; b < (of_faces ? 12 : 18); ++b) {
      if ((of_faces ? face(d, b) : edge(d, b)) != 0) out.push_back(b);
    }
    return out;
  }
};

TEST_F(RegionDisplay, ShowOnlyOneFaceLeavesTheOthersHidden) {
  hide_everything();
  apply(region_display_operation::show_only, {{2, 1, 1, 2, 2, 2}});  // face i = 2 over the cell (1, 1)
  // Bit ((p-1)(NK-1) + k-1)(NJ-1) + j-1 = ((1)(2) + 0)(2) + 0 = 4.
  EXPECT_EQ(face(0, 4), 0);
  EXPECT_EQ(set_bits(true, 0).size(), 11u);
  EXPECT_EQ(set_bits(true, 1).size(), 12u);
  EXPECT_EQ(set_bits(true, 2).size(), 12u);
  for (int d = 0; d < 3; ++d) EXPECT_TRUE(set_bits(false, d).empty());
}

TEST_F(RegionDisplay, EdgeShownThenHiddenAgain) {
  hide_everything();
  apply(region_display_operation::show_also, {{1, 3, 2, 3, 3, 2}});  // along i at (j, k) = (3, 2)
  // Bits ((i-1) NK + k-1) NJ + j-1 for i = 1, 2: 1*3 + 2 = 5 and (3 + 1)*3 + 2 = 14.
  EXPECT_EQ(set_bits(false, 0), (std::vector<int64_t>{5, 14}));
  EXPECT_TRUE(set_bits(false, 1).empty());
  apply(region_display_operation::hide, {{1, 3, 2, 3, 3, 2}});
  EXPECT_TRUE(set_bits(false, 0).empty());
  EXPECT_EQ(set_bits(true, 0).size(), 12u);  // the faces untouched
}

TEST_F(RegionDisplay, HidingAFaceAndShowingABlock) {
  apply(region_display_operation::hide, {{1, 1, 3, 3, 3, 3}});  // the top face k = 3: four cells
  // Bits ((p-1)(NJ-1) + j-1)(NI-1) + i-1 at p = 3: 8 to 11.
  EXPECT_EQ(set_bits(true, 2), (std::vector<int64_t>{8, 9, 10, 11}));
  hide_everything();
  apply(region_display_operation::show_also, {{2, 2, 2, 3, 3, 3}});  // the cell (2, 2, 2)
  // Its six faces: i at 2 and 3 over (j, k) = (2, 2), bits 7 and 11; the same for j and k.
  for (int d = 0; d < 3; ++d) {
    SCOPED_TRACE(d);
    std::vector<int64_t> hidden = set_bits(true, d);
    EXPECT_EQ(hidden.size(), 10u);
    EXPECT_EQ(face(d, 7), 0);
    EXPECT_EQ(face(d, 11), 0);
  }
}

TEST_F(RegionDisplay, ASingleNodeChangesNothing) {
  hide_everything();
  const std::vector<int32_t> faces_before = faces, edges_before = edges;
  apply(region_display_operation::show_only, {{2, 2, 2, 2, 2, 2}});
  EXPECT_EQ(faces, faces_before);
  EXPECT_EQ(edges, edges_before);
}

// A region past the counts writes no bit outside its column.
TEST_F(RegionDisplay, BitsOutsideTheColumnsAreNotWritten) {
  apply(region_display_operation::hide, {{1, 1, 1, 9, 9, 9}});
  for (int d = 0; d < 3; ++d) EXPECT_EQ(faces[static_cast<std::size_t>(3 + d)], 0);
  for (int d = 0; d < 6; ++d) EXPECT_EQ(edges[static_cast<std::size_t>(3 + d)], 0);
}

}  // namespace
}  // namespace hf::part
