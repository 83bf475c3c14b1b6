/*
 * Checks how finely a grid file holds a coordinate, and what the user is told when that is too
 * coarse for the mesh. The rounding to a number of printed digits is held against fixed values and
 * then against the standard library's own conversion to text and back. The spacing at a coordinate
 * is held against worked values for both the decimal digits and the 32-bit real. The warnings are
 * tested apart from these: their counts, places and sizes are filled in by hand, so no mesh is
 * searched and only the wording is judged.
 */
#include "io/cfd/checks/coordinate_resolution.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../../../run/input/command_text_fixture.h"

#include "io/cfd/cfx4/cfx4_grid_lines.h"
#include "io/cfd/checks/written_folds.h"

namespace hf::io {
namespace {

TEST(GridCoordinateResolution, WrittenValuesAreTheDigitsTheFilePrints) {
  struct written_case {
    float c;
    int digits;
    double value;
  };
  // At seven digits the last unit is 1 from a million up and 0.1 just below it, so 1000000.5625
  // goes to 1000001 but 999999.375 to 999999.4. With 0 digits the real comes back unrounded.
  const written_case cases[] = {
      {1000000.5625f, 7, 1000001}, {999999.375f, 7, 999999.4}, {1000000.5f, 7, 1000000},  // ties to even
      {-4.25e-3f, 7, -4.25e-3},    {0.1f, 8, 0.10000000},      {1000000.5625f, 0, 1000000.5625},
  };
  for (const written_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.c << " with " << c.digits << " digits");
    EXPECT_EQ(written_coordinate(c.c, c.digits), c.value);
  }
}

TEST(GridCoordinateResolution, WrittenValuesAreThoseOfThePrintedTextInEveryDecade) {
  // The printed value read back, as a reader takes it.
  const auto text_value = [](float c, int digits) {
    char text[48];
    // Scientific form prints one digit before the point, so a precision of digits - 1 gives that
    // many significant digits. The text has no terminating zero; its end is passed on to the read
    // instead.
    const char* end = std::to_chars(text, text + sizeof text, c, std::chars_format::scientific, digits - 1).ptr;
    double value = 0;
    (void)std::from_chars(text, end, value);
    return value;
  };
  // The reals on either side of each power of ten, of each half of a unit
  // of the last digit there, and a spread of others, both signs.
  std::vector<float> values;
  for (int k = -44; k <= 38; ++k) {
    // Most powers of ten have no exact 32-bit real, so the true power lies beside this value.
    // Walking both ways from it covers reals on either side, where the decimal exponent changes
    // and with it the size of the last digit.
    const auto power = static_cast<float>(std::pow(10.0, k));
    float below = power, above = power;
    for (int step = 0; step < 40; ++step) {
      values.insert(values.end(), {below, above, -above});
      // At 1e-44 the start is only seven steps above zero; the walk reaches zero there and stays
      // on it, so zero is tested too.
      below = std::nextafter(below, 0.0f);
      above = std::nextafter(above, HUGE_VALF);
    }
  }
  // Ties must go to the even digit in both directions: at seven digits 1000000.5 falls to 1000000,
  // while 1234567.5 rises to 1234568.
  for (const float half : {1000000.5f, 999999.375f, 1.25f, 0.125f, 2.5e-5f, 1234567.5f, 12345678.0f, 0.1234565f}) {
    values.insert(values.end(), {half, -half});
  }
  // The seed is fixed and unsigned arithmetic wraps, so every run tests the same values and a
  // failure can be repeated.
  uint32_t bits = 12345;
  for (int n = 0; n < 20000; ++n) {
    bits = bits * 1664525u + 1013904223u;
    // Taking the bits as a real spreads the values over the exponents, tiny and huge alike, where
    // even steps in value would leave the small decades almost empty. Patterns with the highest
    // exponent are infinities or NaN and are dropped below; a NaN would fail the comparison even
    // against itself.
    const float c = std::bit_cast<float>(bits);
    if (std::isfinite(c) && c != 0) values.push_back(c);
  }
  for (const int digits : {1, 7, 8, 15}) {
    for (const float c : values) {
      // The two doubles must be identical, not merely close, since the written value stands for
      // what a reader gets from the file. The assertion ends the test at the first mismatch, so
      // one fault does not print thousands of failures.
      ASSERT_EQ(written_coordinate(c, digits), text_value(c, digits)) << c << " to " << digits << " digits";
    }
  }
}

struct warning_case {
  const char* what;
  unresolved_extents found;
  const char* text;
};

TEST(GridCoordinateResolution, WarnsOfEdgesThinCellsAndFoldedCellsApartInEightyColumns) {
  // Vertices and cells are counted from 0 in the records and from 1 in the text: {9456690, 0, 12}
  // prints as 9456691 1 13, and direction 2 as k. Where moving mends only part of the cells, the
  // text gives the rest: 4 folded with 3 mended leaves 1, and its place is named. Where all are
  // mended no place is given. A shortest of 0 leaves the thickness out of the headline.
  const warning_case cases[] = {
      {"none: nothing", {}, ""},
      {"moving helps", {.edges = {.count = 36, .resolution = 1.0, .shortest = 0.5, .moving_helps = true}},
       " warning - 36 edges under 10 x resolution 1.0E+00: move model near origin\n"},
      {"one edge near the origin", {.edges = {.count = 1, .resolution = 1e-7, .shortest = 4.17e-7, .vertex = {1, 0, 0}}},
       " warning - 1 edge under 10 x resolution 1.0E-07: shortest 4.2E-07\n"
       "   along i from vertex 2 1 1 of super block 1 of part 1\n"},
      {"millions of edges along a long block, the last direction",
       {.edges = {.count = 37735648, .resolution = 1e-6, .shortest = 5.96e-8, .vertex = {9456690, 0, 12}, .direction = 2}},
       " warning - 37735648 edges under 10 x resolution 1.0E-06: shortest 6.0E-08\n"
       "   along k from vertex 9456691 1 13 of super block 1 of part 1\n"},
      {"one thin cell", {.thin_cells = {.count = 1, .resolution = 7e-5, .shortest = 3.8e-5, .vertex = {7, 11, 0},
                                        .direction = 1}},
       " warning - 1 cell thinner than 10 x resolution 7.0E-05: thinnest 3.8E-05\n"
       "   the file holds its thickness to less than a tenth: thinnest across j\n"
       "   at cell 8 12 1 of super block 1 of part 1\n"},
      {"thin cells far off, and short edges",
       {.edges = {.count = 4, .resolution = 1e-6, .shortest = 9.5e-6},
        .thin_cells = {.count = 37735648, .resolution = 1.0, .shortest = 0.5, .vertex = {9456690, 0, 12},
                       .moving_helps = true, .mended = 37735648}},
       " warning - 4 edges under 10 x resolution 1.0E-06: shortest 9.5E-06\n"
       "   along i from vertex 1 1 1 of super block 1 of part 1\n"
       " warning - 37735648 cells thinner than 10 x resolution 1.0E+00: thinnest 5.0E-01\n"
       "   the file holds their thickness to less than a tenth: move model near origin\n"},
      {"thin cells far off, and folded ones among them",
       {.thin_cells = {.count = 39, .resolution = 1.0, .shortest = 4.9, .moving_helps = true, .mended = 39},
        .folded_cells = {.count = 4, .resolution = 1.0, .shortest = 8.2, .moving_helps = true, .mended = 4}},
       " warning - 39 cells thinner than 10 x resolution 1.0E+00: thinnest 4.9E+00\n"
       "   the file holds their thickness to less than a tenth: move model near origin\n"
       " warning - 4 cells folded by the file's digits: thinnest 8.2E+00\n"
       "   so far from the origin the file folds them: move model near origin\n"},
      {"folded cells of which moving mends some: the count it mends, and the thinnest it leaves",
       {.folded_cells = {.count = 4, .resolution = 1.0, .shortest = 2.4, .block = 0, .vertex = {20, 30, 0},
                         .moving_helps = true, .mended = 3}},
       " warning - 4 cells folded by the file's digits: thinnest 2.4E+00\n"
       "   far from the origin the file folds 3 of them: move model near origin\n"
       "   moved, the file still folds 1: a corner turned inside out at\n"
       "   cell 21 31 1 of super block 1 of part 1\n"},
      {"millions of folded cells, one mended",
       {.folded_cells = {.count = 1234567890, .resolution = 1.0, .shortest = 2.4, .vertex = {9456690, 99, 12},
                         .moving_helps = true, .mended = 1}},
       " warning - 1234567890 cells folded by the file's digits: thinnest 2.4E+00\n"
       "   far from the origin the file folds 1 of them: move model near origin\n"
       "   moved, the file still folds 1234567889, the thinnest turned inside out at\n"
       "   cell 9456691 100 13 of super block 1 of part 1\n"},
      {"thin cells of which moving mends some: the count it mends, and the thinnest it leaves",
       {.thin_cells = {.count = 12345678, .resolution = 1e-4, .shortest = 5.8e-7, .vertex = {9456690, 99, 12},
                       .direction = 2, .moving_helps = true, .mended = 8}},
       " warning - 12345678 cells thinner than 10 x resolution 1.0E-04: thinnest 5.8E-07\n"
       "   far from the origin the file thins 8 of them: move model near origin\n"
       "   moved, the file still thins 12345670, the thinnest across k at\n"
       "   cell 9456691 100 13 of super block 1 of part 1\n"},
      {"one folded cell where moving cannot help",
       {.folded_cells = {.count = 1, .resolution = 1e-6, .shortest = 2.1e-6, .vertex = {9456690, 99, 12}}},
       " warning - 1 cell folded by the file's digits: thinnest 2.1E-06\n"
       "   a corner turned inside out at cell 9456691 100 13 of super block 1 of part 1\n"},
      {"cells the nodes hold inside out, and a fold of the digits",
       {.folded_cells = {.count = 1, .resolution = 1e-6, .shortest = 2.1e-6, .vertex = {9456690, 99, 12}},
        .inverted_cells = {.count = 2, .shortest = 0.095, .block = 0, .vertex = {2, 26, 2}}},
       " warning - 1 cell folded by the file's digits: thinnest 2.1E-06\n"
       "   a corner turned inside out at cell 9456691 100 13 of super block 1 of part 1\n"
       " warning - 2 cells inside out at every corner: thinnest 9.5E-02\n"
       "   the nodes fold them, not the digits: use blocks that follow the surface\n"
       "   at cell 3 27 3 of super block 1 of part 1\n"},
      {"one cell inside out, of no volume in its mean edges, in a long block",
       {.inverted_cells = {.count = 1, .vertex = {9456690, 99, 12}}},
       " warning - 1 cell inside out at every corner\n"
       "   the nodes fold it, not the digits: use blocks that follow the surface\n"
       "   at cell 9456691 100 13 of super block 1 of part 1\n"},
      {"cells inside out at every corner and more at some: the thinnest of the first named",
       {.inverted_cells = {.count = 2377, .shortest = 1.6e-3, .vertex = {0, 26, 3}},
        .partly_inverted_cells = {.count = 1234567890, .shortest = 1e-6, .vertex = {9456690, 99, 12}}},
       " warning - 2377 cells inside out at every corner: thinnest 1.6E-03\n"
       "   and 1234567890 more inside out at some corners\n"
       "   the nodes fold them, not the digits: use blocks that follow the surface\n"
       "   at cell 1 27 4 of super block 1 of part 1\n"},
      {"one cell inside out at some corners only",
       {.partly_inverted_cells = {.count = 1, .shortest = 0.55, .vertex = {9456690, 99, 12}}},
       " warning - 1 cell inside out at some corners: thinnest 5.5E-01\n"
       "   the nodes fold it, not the digits: use blocks that follow the surface\n"
       "   at cell 9456691 100 13 of super block 1 of part 1\n"},
      {"a folded cell whose mean edges span no volume: no thickness told",
       {.folded_cells = {.count = 2, .resolution = 1e-6, .shortest = 0, .vertex = {3, 0, 0}}},
       " warning - 2 cells folded by the file's digits\n"
       "   a corner turned inside out at cell 4 1 1 of super block 1 of part 1\n"},
  };
  for (const warning_case& c : cases) {
    SCOPED_TRACE(c.what);
    run::command_io io;
    // With nothing saved here, block 0 is named as super block 1 of part 1, which the expected
    // texts rely on.
    const run::saved_comments comments;
    run::testing_support::captured_output out;
    warn_of_unresolved_extents(io, comments, c.found);
    EXPECT_EQ(out.text(), c.text);
    std::size_t line_start = 0;
    const std::string text = out.text();
    // The step moves line_start past the newline just found before it searches again, so end -
    // line_start is the line's length without its newline. Empty output skips the loop. The large
    // counts and indices in the table are there to stretch the lines towards the limit.
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', line_start = end + 1)) {
      EXPECT_LE(end - line_start, 80u);
    }
  }
}

struct spacing_case {
  float c;
  int digits;
  double spacing;
};

TEST(GridCoordinateResolution, IsTheCoarserOfTheDigitsAndTheReal) {
  // The result is the larger of two steps. At 4.8e6 a 32-bit real moves by 0.5: seven digits step
  // by 1, which wins, while eight step by 0.1, so the real's 0.5 does. At 9.5 the two nearly meet,
  // 1e-6 against about 9.5e-7. With 0 digits only the real counts, and zero has a spacing of 0.
  const spacing_case cases[] = {
      {4.8e6f, 7, 1.0},   {-4.8e6f, 7, 1.0},  // a unit of the seventh digit
      {4.8e6f, 8, 0.5},   {4.8e6f, 9, 0.5},   // the 32-bit real between 2^22 and 2^23
      {3.0e6f, 0, 0.25},  {5.8e5f, 7, 0.1},   // the real below 2^22; the digits of x at UTM
      {1.0f, 7, 1e-6},    {9.5f, 7, 1e-6},    {0.001f, 7, 1e-9},
      {0.0f, 7, 0},
  };
  for (const spacing_case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.c << " with " << c.digits << " digits");
    // Compared to within a few units in the last place, since a decimal step such as 1e-9 has no
    // exact double and may differ slightly by the way it is computed.
    EXPECT_DOUBLE_EQ(coordinate_resolution(c.c, c.digits), c.spacing);
  }
}

}  // namespace
}  // namespace hf::io
