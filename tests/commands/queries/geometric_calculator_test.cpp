// Geometric calculator: the printed line of each command, the degenerate
// cases, and a failed read that prints nothing.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "../command_context_fixture.h"
#include "commands/queries/geometric_calculator.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

// Reads one keyword and calls its handler, which then reads its numbers from the same line. An
// unknown keyword fails the test and returns not_taken.
handled_code run_calculator(command_text_run& r) {
  const std::string keyword = r.next_keyword();
  if (run::keyword_is(keyword, "distance")) return distance_command(r.cc(), keyword);
  if (run::keyword_is(keyword, "subang")) return subtended_angle_command(r.cc(), keyword);
  if (run::keyword_is(keyword, "inprod")) return dot_product_command(r.cc(), keyword);
  if (run::keyword_is(keyword, "crprod")) return cross_product_command(r.cc(), keyword);
  ADD_FAILURE() << "unexpected keyword " << keyword;
  return handled_code::not_taken;
}

struct calculator_case {
  std::string_view line;
  std::string_view output;  // the whole output, every line (trailing blanks are not written)
};

TEST(GeometricCalculator, PrintsItsResultLines) {
  constexpr calculator_case cases[] = {
      {"distance 1 2 3 4 6 3", " distance =    5.0\n"},
      {"distance 1 1 1 1 1 1", " distance =          0.0\n"},  // equal points
      {"subang 1 0 0 0 0 0 0 1 0", " angle =    90.0\n"},
      {"subang -1 0 0 0 0 0 2 0 0", " angle =   180.0\n"},  // P2 between P1 and P3
      {"subang 1 0 0 0 0 0 3 0 0", " angle =          0.0\n"},   // P1 and P3 on the same side
      {"subang 2 2 2 2 2 2 0 1 0", " warning - cannot measure angle\n"},
      {"subang 1 0 0 0 0 0 0 0 0", " warning - cannot measure angle\n"},
      {"inprod 1 0 0 1 0 0", " dot product =   1.00000E+00\n"},
      {"inprod 1.5 -2 0 4 3 7", " dot product =   0.00000E+00\n"},
      {"inprod -2 0 0 3 0 0", " dot product =  -6.00000E+00\n"},
      {"crprod 1 0 0 0 2 0",
       " (x,y,z)=   0.00000E+00   0.00000E+00   2.00000E+00\n"
       " normalized (x,y,z)=   0.00000E+00   0.00000E+00   1.00000E+00\n"},
      {"crprod 1 2 3 -2 -4 -6", " (x,y,z)=   0.00000E+00   0.00000E+00   0.00000E+00\n"},  // parallel
  };
  for (const calculator_case& c : cases) {
    SCOPED_TRACE(c.line);
    // The lines are read as from a command file, and a warning still returns taken.
    command_text_run r(std::string(c.line) + "\n");
    captured_output out;
    EXPECT_EQ(run_calculator(r), handled_code::taken);
    EXPECT_EQ(out.text(), c.output);
  }
}

TEST(GeometricCalculator, AngleTestsTheCosineInSinglePrecision) {
  // Unit vectors whose dot product exceeds 1 in rounding give 0, not NaN.
  EXPECT_EQ(angle_between_degrees({1e-3, 1.0, 0.0}, {1e-3, 1.0, 0.0}, 0.0174532924f), 0.0f);
  // Exactly opposite vectors must give exactly 180: a cosine rounded to just below -1 must not
  // reach the arc cosine either.
  EXPECT_EQ(angle_between_degrees({0.3, -0.7, 0.1}, {-0.3, 0.7, -0.1}, 0.0174532924f), 180.0f);
  // The second vector has length √2, so the lengths must be divided out to reach 45 degrees.
  EXPECT_NEAR(angle_between_degrees({1.0, 0.0, 0.0}, {1.0, 1.0, 0.0}, 0.0174532924f), 45.0f, 1e-4f);
}

TEST(GeometricCalculator, FailedReadPrintsNothing) {
  // Each line is cancelled before its last number: after 4 of 6, 8 of 9, 1 of 6 and 5 of 6.
  for (std::string_view line : {"distance 1 2 3 4 escape", "subang 1 2 3 4 5 6 7 8 escape",
                                "inprod 1 escape", "crprod 1 2 3 4 5 escape"}) {
    SCOPED_TRACE(line);
    command_text_run r(std::string(line) + "\n", text_input::typed);
    captured_output out;
    EXPECT_EQ(run_calculator(r), handled_code::taken);
    // Every result line contains an equals sign, and the search for "warning" covers the
    // degenerate cases. Other output of the cancelled read is allowed.
    EXPECT_EQ(out.text().find('='), std::string::npos) << out.text();
    EXPECT_EQ(out.text().find("warning"), std::string::npos) << out.text();
  }
}

}  // namespace
}  // namespace hf::commands
