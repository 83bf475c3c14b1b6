// CFX4 grid file lines: the columns of every record, widened fields and the
// real format.
#include "io/cfd/cfx4/cfx4_grid_lines.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace hf::io {
namespace {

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
  std::string line;
  for (float v : values) {
    SCOPED_TRACE(v);
    char expected[64];
    std::snprintf(expected, sizeof expected, "  %13.6E  %13.6E  %13.6E", static_cast<double>(v),
                  static_cast<double>(-v), static_cast<double>(2.0f * v));
    cfx4_vertex_line(line, v, -v, 2.0f * v);
    EXPECT_EQ(line, expected);
  }
  cfx4_vertex_line(line, 0.0f, -1.5f, 2.0f);
  EXPECT_EQ(line, "   0.000000E+00  -1.500000E+00   2.000000E+00");
}

// Every field is printf's "%13.6E" of the single: ties to even at the
// seventh digit, rounding into the next power of ten, the edges of the
// integer path (1e-21, 1e7 and beyond) and what the library writes
// (subnormals, INF, NAN), then random bit patterns of every exponent and
// random coordinates of a mesh.
TEST(Cfx4GridLines, VertexFieldsAreThoseOfPrintf) {
  std::vector<float> values{123456.25f, 123456.75f, 1234567.5f, 1234568.5f, 12345675.0f, 12345665.0f,
                            9999999.5f, 9999999.0f, 0.99999995f, 9.9999994e-05f, 1.0e7f, 1.0e-21f,
                            9.9999e-22f, 1.1754944e-38f, 1.4e-45f, 3.4028235e38f, 16777215.0f, 8388608.5f,
                            0.1f, 0.3f, 1.0e-10f, 5.0e-7f, 4.5e15f, -0.0f, 1.0e38f,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
  std::mt19937 random(45);
  std::uniform_int_distribution<uint32_t> bits;
  std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
  for (int n = 0; n < 100000; ++n) values.push_back(std::bit_cast<float>(bits(random)));
  for (int n = 0; n < 100000; ++n) values.push_back(coordinate(random) * (n % 2 ? 1.0f : 1.0e-3f));
  char line[cfx4_vertex_line_columns + 1];
  for (const float v : values) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "  %13.6E  %13.6E  %13.6E\n", static_cast<double>(v),
                  static_cast<double>(-v), static_cast<double>(v));
    const char* end = put_cfx4_vertex_line(line, v, -v, v);
    ASSERT_EQ(std::string(static_cast<const char*>(line), end), expected) << std::hex << std::bit_cast<uint32_t>(v);
  }
}

}  // namespace
}  // namespace hf::io
