// The shared texts of the pick commands: blank squeezing as the work-text
// squeeze does it, and the 1P,E14.7 number form.
#include "ui/picking/node_move_messages.h"

#include <gtest/gtest.h>

namespace hf::ui {
namespace {

TEST(PickCommandTexts, SqueezeDropsLeadingBlanksAndKeepsOneOfEachRun) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"", ""},          {"   ", ""},           {"pn  12   1.5 ", "pn 12 1.5 "},
               {"  pb 1", "pb 1"}, {"a   b   ", "a b "}, {"x", "x"}};
  for (const auto& c : cases) EXPECT_EQ(squeeze_command_blanks(c.in), c.out) << "[" << c.in << "]";
}

TEST(PickCommandTexts, ScaledExponentFormFillsFourteenColumns) {
  EXPECT_EQ(scaled_exponent_real(1.5f), " 1.5000000E+00");
  EXPECT_EQ(scaled_exponent_real(-0.000244140625f), "-2.4414062E-04");  // 2^-12
  EXPECT_EQ(scaled_exponent_real(0.0f), " 0.0000000E+00");
  EXPECT_EQ(scaled_exponent_real(-3.4028235e38f).size(), 14u);
}

}  // namespace
}  // namespace hf::ui
