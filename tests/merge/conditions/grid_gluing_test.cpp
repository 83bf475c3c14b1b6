// The mapping line of a grid gluing record: each code's text is a sign (or
// blank) and an index letter; a code outside 1..6 prints blanks.
#include "merge/conditions/grid_gluing.h"

#include <gtest/gtest.h>

namespace hf::merge::grid_gluing_test {

TEST(GridGluing, MappingLineSpellsEachCode) {
  grid_gluing_record r{};
  r[14] = 2;
  r[15] = 4;
  r[16] = 3;
  EXPECT_EQ(gluing_mapping_line(r), "   mapping i to  j, j to -i, k to  k");
  r[14] = 6;
  r[15] = 5;
  r[16] = 7;
  EXPECT_EQ(gluing_mapping_line(r), "   mapping i to -k, j to -j, k to   ");
  EXPECT_EQ(gluing_mapping_line(r).size(), 36u);
}

}  // namespace hf::merge::grid_gluing_test
