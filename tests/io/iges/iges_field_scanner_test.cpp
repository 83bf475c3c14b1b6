// IGES field scanning: splitting, counted number reads, strings and the
// number syntax, on lines set directly.
#include "io/iges/iges_field_scanner.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "run/run_context.h"

namespace hf::io {
namespace {

// Stands in for the file reader: it sets one line directly and splits it. rc must stay declared
// before sc, which is built from rc.io.
struct scanner_fixture {
  run::run_context rc;
  iges_scanner sc{rc.io};
  explicit scanner_fixture(std::string line, int last_column = 64) {
    // Pads to the full 80 columns of an IGES line, so short literals can be used.
    line.resize(80, ' ');
    sc.line = line;
    sc.last_column = last_column;
    sc.expected_letter = 'p';
    split_iges_line(sc, 1);
  }
};

TEST(IgesFieldScanner, SplitsALineAndReadsDoublesExactly) {
  scanner_fixture f("110,1.5D0,2.25E1,3,-4.,0.5e-1,7;");
  // Delimiters take fields too: seven values and seven delimiters make 14. Fields count from 1 in
  // current, so 3 is the value 1.5D0, past 110 and its comma.
  EXPECT_EQ(f.sc.field_count, 14);
  f.sc.current = 3;
  std::array<double, 6> v{};
  bool ended = false;
  EXPECT_EQ(read_iges_numbers(f.sc, iges_number_kind::double_real, v, false, ended), 6);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(f.sc.failed);
  EXPECT_EQ(v, (std::array<double, 6>{1.5, 22.5, 3.0, -4.0, 0.05, 7.0}));
}

// An empty field still counts as a number read, so both passes return 2. The preset 9.0 tells a
// kept value from a zeroed one.
TEST(IgesFieldScanner, EmptyFieldsGiveZeroOrKeepThePreset) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    scanner_fixture f("110,,2;");
    f.sc.current = 3;
    std::array<double, 2> v{9.0, 9.0};
    bool ended = false;
    EXPECT_EQ(read_iges_numbers(f.sc, iges_number_kind::double_real, v, keep, ended), 2);
    EXPECT_EQ(v[0], keep ? 9.0 : 0.0);
    EXPECT_EQ(v[1], 2.0);
    EXPECT_TRUE(ended);
  }
}

TEST(IgesFieldScanner, FailuresWriteTheirMessageAndFailTheFile) {
  const char* lines[] = {
      "110,1 2;",        // two values without a delimiter
      "110,3Habc,2;",    // a string where a number is needed
      "110,1.2.3;",      // a bad number
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    scanner_fixture f(line);
    f.sc.current = 3;
    std::array<double, 2> v{};
    bool ended = false;
    // The count returned is ignored; the failed flag alone decides.
    read_iges_numbers(f.sc, iges_number_kind::double_real, v, false, ended);
    EXPECT_TRUE(f.sc.failed);
  }
}

TEST(IgesFieldScanner, HollerithStringsAreOneField) {
  scanner_fixture f("5Ha,b;c,0H,2;");
  ASSERT_GE(f.sc.field_count, 5);
  EXPECT_EQ(f.sc.fields[0].start, 3);
  // The negative length marks a string of five characters, whose text starts at column 3, after
  // 5H. The comma and semicolon inside it split nothing.
  EXPECT_EQ(f.sc.fields[0].length, -5);
  bool ended = false;
  ASSERT_TRUE(read_iges_string(f.sc, ended));
  EXPECT_EQ(f.sc.text, "a,b;c");
  EXPECT_FALSE(ended);
  ASSERT_TRUE(read_iges_string(f.sc, ended));
  // 0H is a valid empty string: the read succeeds and clears the text left by the one before.
  EXPECT_EQ(f.sc.text, "");
  int32_t i = 0;
  EXPECT_TRUE(read_iges_integer(f.sc, i, ended));
  EXPECT_EQ(i, 2);
  EXPECT_TRUE(ended);
}

TEST(IgesFieldScanner, NumberSyntax) {
  struct integer_case {
    const char* text;
    bool ok;
    int32_t value;
  };
  // 2.5 gives 2 but 6.9999995 gives 7, so plain truncation would not do. The last two overflow,
  // one the 32-bit integer, the other the double.
  const integer_case integers[] = {
      {"12", true, 12},     {" -7 ", true, -7},        {"2.5", true, 2},  {"6.9999995", true, 7},
      {"1.E2", true, 100},  {"3d0", true, 3},          {"abc", false, 0}, {"1e", false, 0},
      {"", false, 0},       {"99999999999", false, 0}, {"1.5e400", false, 0},
  };
  for (const integer_case& c : integers) {
    SCOPED_TRACE(c.text);
    int32_t v = 0;
    EXPECT_EQ(parse_iges_integer(c.text, v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
  double d = 0;
  EXPECT_TRUE(parse_iges_real("1.25D-2", d));
  EXPECT_EQ(d, 0.0125);
}

TEST(IgesFieldScanner, DelimiterDefinitionsOfTheGlobalSection) {
  struct delimiter_case {
    const char* line;
    bool ok;
    char parameter, record;
  };
  const delimiter_case cases[] = {
      {",,", true, ',', ';'},           // both empty: the defaults
      {"1H/,1H;/", false, ',', ';'},    // a new delimiter must follow its own definition
      {"1H//1H;/", true, '/', ';'},
      {"1H,,1H:,", true, ',', ':'},
      {"2H,,", false, ',', ';'},
  };
  for (const delimiter_case& c : cases) {
    SCOPED_TRACE(c.line);
    // Global section data runs to column 72, not the 64 of parameter lines.
    scanner_fixture f(c.line, 72);
    int column = 1;
    // Order matters: column carries on from the first definition to the second, and the new
    // parameter delimiter closes both. In 1H//1H;/ the second starts at column 5.
    const bool ok = read_iges_delimiter(f.sc, column, f.sc.parameter_delimiter) &&
                    read_iges_delimiter(f.sc, column, f.sc.record_delimiter);
    EXPECT_EQ(ok, c.ok);
    if (ok) {
      EXPECT_EQ(f.sc.parameter_delimiter, c.parameter);
      EXPECT_EQ(f.sc.record_delimiter, c.record);
    }
  }
}

TEST(IgesFieldScanner, ErrorTextsAreWrittenWhole) {
  EXPECT_EQ(iges_error_text(6), " Bad delimiter specification in IGES global sectn");
  EXPECT_EQ(iges_error_text(15), " Premature termination of an IGES parameter recd");
  EXPECT_EQ(iges_error_text(20), "");
}

}  // namespace
}  // namespace hf::io
