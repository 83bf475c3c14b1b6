// The calculator's two value layouts: the common commands' leading digit and
// the part loops' leading zero, both 13 columns with 6 decimals.
#include "expr/desk_calculator.h"

#include <gtest/gtest.h>

namespace hf::expr {
namespace {

struct layout_case { float value; const char* leading_digit; const char* leading_zero; };
constexpr layout_case layout_cases[] = {
    {6.0f, " 6.000000E+00", " 0.600000E+01"},
    {7.0f, " 7.000000E+00", " 0.700000E+01"},
    {-0.25f, "-2.500000E-01", "-0.250000E+00"},
    {0.0f, " 0.000000E+00", " 0.000000E+00"},
    {1234567.0f, " 1.234567E+06", " 0.123457E+07"},  // rounded to six digits
    {9999999.0f, " 9.999999E+06", " 0.100000E+08"},  // the rounding carries
    {1.0e-20f, " 1.000000E-20", " 0.100000E-19"},
};

TEST(DeskCalculator, WritesBothLayouts) {
  for (const auto& c : layout_cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(format_calculator_value(c.value, calculator_layout::leading_digit), c.leading_digit);
    EXPECT_EQ(format_calculator_value(c.value, calculator_layout::leading_zero), c.leading_zero);
  }
}

}  // namespace
}  // namespace hf::expr
