// CFX4 grid file lines: the columns of every record, widened fields and the
// real format.
#include "io/cfd/cfx4_grid_lines.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace hf::io {
namespace {

// Numbers stand right-aligned in fixed columns, so each line is compared whole, blanks included.
// In the counts line the first field is five wide and each later one six wide behind a blank.
TEST(Cfx4GridLines, RecordsOfTwoBlocksWithOneGlue) {
  EXPECT_EQ(cfx4_counts_line({2, 2, 1, 16, 54}), "    2      2      1     16     54");
  EXPECT_EQ(cfx4_block_line(1, {2, 2, 2}), "BLOCK-1                                2       2       2");
  EXPECT_EQ(cfx4_patch_line(cfx4_glue_patch_type, "GLUE-PATCH-1", 1),
            "BLKBDY  GLUE-PATCH-1                              1");
  EXPECT_EQ(cfx4_range_line({{2, 2, 1, 2, 1, 2}, 1}, 1, 1),
            "    2     2     1     2     1     2     1        1       1");
  EXPECT_EQ(cfx4_glue_line(1, 2, {1, 2, 3}, 1), "    1         2     1     2     3                   1");
  EXPECT_EQ(cfx4_vertex_heading(7), "/* VERTEX CO-ORDS (X,Y,Z) FOR BLOCK     7 */");
}

// The patch name starts in the ninth column whatever the type's length: WALL is followed by four
// blanks, OUTLET by two, and "SOLCON  ", passed in already eight long, by no more.
TEST(Cfx4GridLines, TypeNamesAreSixColumns) {
  const auto& types = cfx4_patch_types();
  ASSERT_EQ(find_cfx4_patch_type('W'), 4);
  ASSERT_EQ(find_cfx4_patch_type('3'), 10);
  EXPECT_FALSE(find_cfx4_patch_type('X'));
  EXPECT_EQ(cfx4_patch_line(types[4].name, "WALL-1", 3).substr(0, 14), "WALL    WALL-1");
  EXPECT_EQ(cfx4_patch_line(types[0].name, "OUTLET-1", 3).substr(0, 16), "OUTLET  OUTLET-1");
  EXPECT_EQ(cfx4_patch_line("SOLCON  ", "x", 3).substr(0, 9), "SOLCON  x");
}

// A number too wide for its field keeps every digit behind a blank; names
// keep every digit past four.
TEST(Cfx4GridLines, WideNumbersWidenTheirField) {
  struct widening_case {
    int64_t value;
    int width;
    const char* text;
  };
  // The sign counts towards the width: -12345 is six characters, so a field of five widens, while
  // 999999 fills its six exactly and gets no blank.
  constexpr widening_case cases[] = {
      {54, 6, "    54"}, {999999, 6, "999999"}, {1030301, 6, " 1030301"}, {-12345, 5, " -12345"}, {0, 1, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(widening_integer(c.value, c.width), c.text);
  }
  EXPECT_EQ(cfx4_counts_line({1000, 2, 1, 1000000, 1030301}), " 1000      2      1  1000000  1030301");
  EXPECT_EQ(cfx4_block_line(12345, {1, 1, 1}).substr(0, 11), "BLOCK-12345");
  EXPECT_EQ(cfx4_block_line(1234, {0, 1, 1}), "BLOCK-1234                             0       1       1");
  const std::string long_name(40, 'n');
  EXPECT_EQ(cfx4_patch_line("WALL", long_name, 5), "WALL    " + long_name + "          5");
}

TEST(Cfx4GridLines, VertexLinesInExponentForm) {
  constexpr float values[] = {0.0f, 1.0f, -1.2345678f, 0.5f, 1.0e-30f, -3.4028235e38f, 123456.789f, 1.0e-45f};
  // One string serves every pass, so the comparison also shows that each call replaces the old
  // text and does not append to it.
  std::string line;
  for (float v : values) {
    SCOPED_TRACE(v);
    char expected[64];
    // For -3.4028235e38f the doubled value overflows to minus infinity, and for 0.0f the middle
    // column is minus zero; both must come out as printf writes them.
    std::snprintf(expected, sizeof expected, "  %13.6E  %13.6E  %13.6E", static_cast<double>(v),
                  static_cast<double>(-v), static_cast<double>(2.0f * v));
    cfx4_vertex_line(line, v, -v, 2.0f * v);
    EXPECT_EQ(line, expected);
  }
  cfx4_vertex_line(line, 0.0f, -1.5f, 2.0f);
  EXPECT_EQ(line, "   0.000000E+00  -1.500000E+00   2.000000E+00");
}

}  // namespace
}  // namespace hf::io
