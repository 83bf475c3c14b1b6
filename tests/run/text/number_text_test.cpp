/*
 * Pins down, character by character, how numbers become fixed-width text and how a leading integer
 * is read back. The real formatters differ in width (8, 10, 11 and 12 columns), in how they treat
 * trailing zeros and in where they change to exponent form, so one cannot stand in for another.
 * Tables of value and expected field drive the tests, and blanks count. The forms that write into
 * a caller's span are checked for what they leave alone and what they cut.
 */
#include "run/text/number_text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace hf::run {
namespace {

// One row for the real formatters. Comparing with field also checks the width, as a missing or
// extra blank makes the strings differ.
struct format_case {
    float x;
    std::string_view field;
};

TEST(NumberText, ReadLeadingInteger) {
    struct leading_case {
        std::string_view text;
        int n;
        int32_t value;
    };
    // Text without a leading number gives 0, not an error, and a leading blank is not skipped: "
    // 12" reads as 0.
    constexpr leading_case cases[] = {
        {"-123abc", 7, -123}, {"+7", 2, 7},  {"1234567890", 10, 123456789},  // nine digits at most
        {"-", 1, 0},          {" 12", 3, 0}, {"12345", 3, 123},              // n limits the digits
        {"", 0, 0},           {"42", 9, 42},                                 // n beyond the text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(read_leading_integer(c.text, c.n), c.value);
    }
}

TEST(NumberText, UndefinedRealIsKnownByItsBits) {
    EXPECT_TRUE(is_undefined_real(-3.16e18F));
    EXPECT_FALSE(is_undefined_real(3.16e18F));
    // The neighbouring real, one bit away, is an ordinary number: the match is exact, with no
    // tolerance.
    EXPECT_FALSE(is_undefined_real(std::nextafter(-3.16e18F, 0.0F)));
}

TEST(NumberText, FormatRealFieldB) {
    // The width is judged before zeros are trimmed: 10.00000 just fills the 8 columns and is then
    // cut to 10.0, while the sign makes -10.00000 nine wide, hence the asterisks. 1234.125 is
    // exact in binary, so it is a true tie; rounding half to even would give 1234.12.
    constexpr format_case cases[] = {
        {0.0F, "     0.0"},      {-0.0F, "     0.0"},      {12345.67F, " 12345.7"},  // 1 decimal, not trimmed
        {5e-6F, " 5.0E-06"},     {1.5F, "     1.5"},       {2.0F, "     2.0"},
        {0.5F, "     0.5"},      {-0.5F, "    -0.5"},      {999999.0F, " 999999."},
        {1e6F, " 1.0E+06"},      {-1.5e7F, "-1.5E+07"},    {9.999996F, "    10.0"},  // rounds up, still fits
        {-9.999996F, "********"},                                                  // -10.00000 is too wide
        {1234.125F, " 1234.13"}, {-1234.125F, "-1234.13"},                         // a half goes away from zero
        {1e-5F, " 0.00001"},                                                       // the threshold is the next row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(format_real_field_b(c.x), c.field);
    }
}

TEST(NumberText, FormatRealText) {
    // Only the undefined value itself prints as NULL; twice that value prints as a number.
    // Negative zero loses its sign. 12345678 still fits with a bare point, while 1e8 has gone over
    // to exponent form.
    constexpr format_case cases[] = {
        {-3.16e18F, "   NULL   "},   {0.0F, "       0.0"},       {-0.0F, "       0.0"},
        {0.1F, "       0.1"},        {123456.75F, " 123456.75"},  {123456.5F, "  123456.5"},
        {1.5F, "       1.5"},        {2.0F, "       2.0"},        {-2.5F, "      -2.5"},
        {1e-6F, " 1.000E-06"},       {-1e-6F, "-1.000E-06"},      {12345678.0F, " 12345678."},
        {-12345678.0F, "-12345678."}, {1e8F, " 1.000E+08"},       {-3.16e18F * 2.0F, "-6.320E+18"},
        {1234567.5F, " 1234567.5"},  {-1234567.5F, "-1234567.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(format_real_text(c.x), c.field);
    }
}

TEST(NumberText, FormatRealFieldC) {
    // Decimals are added until the 11 columns are full, so a sign costs one digit: 0.5 shows ten
    // decimals and -0.5 nine. Zero is the exception, set to the right with one blank after it.
    // 1234567890 prints as 1234567936 because that is the nearest 32-bit real.
    constexpr format_case cases[] = {
        {0.0F, "       0.0 "},     {0.5F, ".5000000000"},         {-0.5F, "-.500000000"},  // no zero before the point
        {1.5F, "1.500000000"},     {-1.5F, "-1.50000000"},         {5e-5F, "5.00000E-05"},
        {-5e-5F, "-5.0000E-05"},   {123.0F, "123.0000000"},        {1234567890.0F, "1234567936."},
        {-1234567890.0F, "-1.2346E+09"},                                                  // negative below 1e10
        {1e10F, "1.00000E+10"},    {-5e8F, "-500000000."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(format_real_field_c(c.x), c.field);
    }
}

TEST(NumberText, FormatRealFieldCFromTheShortestDigits) {
    // The exact digits of the real nearest 1.2 show its single-precision
    // tail; the shortest digits that read back as it do not.
    constexpr format_case cases[] = {
        {1.2F, "1.200000000"},  {-1.2F, "-1.20000000"}, {0.1F, ".1000000000"},  {0.0F, "       0.0 "},
        {123.45F, "123.4500000"}, {1234567890.0F, "1234568000."}, {3e-5F, "3.00000E-05"}, {9.9999999F, "10.00000000"},
    };
    // Without the second argument the exact digits are used, so the tail 048 shows.
    EXPECT_EQ(format_real_field_c(1.2F), "1.200000048");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(format_real_field_c(c.x, real_digits::shortest), c.field);
    }
}

TEST(NumberText, FormatRealFieldBlanksTrailingZerosInPlace) {
    // Zeros after the first decimal turn into blanks and the number does not move right, so 2.0
    // ends in six blanks. The zeros of an exponent form stay, as in 1.00000E+10.
    constexpr format_case cases[] = {
        {0.0F, "         0.0"},    {2.0F, "   2.0      "},    {1.5F, "   1.5      "},
        {1000.0F, "  1000.0    "}, {1e10F, " 1.00000E+10"},   {1e-6F, " 1.00000E-06"},
        {0.05F, " 0.050000001"},   {0.5F, "  0.5       "},    {123456.0F, "  123456.0  "},
        {5e8F, "  500000000."},    {99.5F, "   99.5     "},   {-2.0F, "  -2.0      "},
        {-500.25F, " -500.25    "},                          // a negative takes a leading blank
        {-12345678.0F, " -12345678.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(format_real_field(c.x), c.field);
    }
}

TEST(NumberText, FormattersStayInTheirColumns) {
    const float odd_values[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::max(),
                                -std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()};
    // Only the lengths are checked: even an infinity or a NaN must fill its field exactly, or the
    // columns after it in a line would shift.
    for (const float x : odd_values) {
        SCOPED_TRACE(x);
        EXPECT_EQ(format_real_field_b(x).size(), 8U);
        EXPECT_EQ(format_real_text(x).size(), 10U);
        EXPECT_EQ(format_real_field_c(x).size(), 11U);
        EXPECT_EQ(format_real_field(x).size(), 12U);
    }
}

TEST(NumberText, SpanFormsWriteWhatFits) {
    std::array<char, 14> text;
    text.fill('#');
    // Ten columns are written and the rest of a longer span is left as it was, so the caller has
    // to clear it.
    format_real_text(text, 1.5F);
    EXPECT_EQ(std::string(text.data(), text.size()), "       1.5####");
    std::array<char, 4> short_text;
    format_real_field(short_text, 2.0F);
    // A span that is too short gets the first columns of the field, here without the point and the
    // decimal.
    EXPECT_EQ(std::string(short_text.data(), 4), "   2");
}

TEST(NumberText, IntegerToText) {
    std::array<char, 8> text;
    text.fill('#');
    integer_to_text(text, -45);
    EXPECT_EQ(std::string(text.data(), 8), "-45     ");
    // Unlike the real formatter above, this one blanks the rest of the span, so nothing of -45 is
    // left behind the 0.
    integer_to_text(text, 0);
    EXPECT_EQ(std::string(text.data(), 8), "0       ");
    // The smallest integer has no positive counterpart in 32 bits, so plain negation could not
    // produce its digits.
    integer_to_text(text, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(std::string(text.data(), 8), "-2147483");  // only what fits
    EXPECT_EQ(integer_to_text(std::numeric_limits<int32_t>::min()), "-2147483648");
}

TEST(NumberText, FormatIntegerWritesAWideNumberWhole) {
    struct integer_case {
        int64_t value;
        int width;
        std::string_view field;
    };
    // The width is a minimum: 12345 in 4 columns comes out five wide, which moves what follows it.
    // A width of 0 or less gives empty text, even for a number.
    constexpr integer_case cases[] = {
        {42, 5, "   42"}, {-7, 3, " -7"},  {12345, 4, "12345"},         {-100, 3, "-100"},
        {0, 1, "0"},      {123, 3, "123"}, {5, 0, ""},                   {5, -2, ""},
        {100000, 5, "100000"}, {99999, 5, "99999"},
        {std::numeric_limits<int64_t>::min(), 20, "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(format_integer(c.value, c.width), c.field);
    }
}

TEST(NumberText, RightJustifyWord) {
    struct justify_case {
        std::string_view before;
        int n;
        std::string_view after;
    };
    // The word up to the first blank moves to the end of the first n columns: for "ab cd " with n
    // 6, "ab" goes to columns 5 and 6 and the four before it become blank.
    constexpr justify_case cases[] = {
        {"ab    ", 6, "    ab"}, {"abcdef", 6, "abcdef"},  // no blank: unchanged
        {"ab cd ", 6, "    ab"},                           // the rest after the blank is lost
        {"abc", 1, "abc"},        {"a  ", 9, "  a"},       // n cut to the text
        {"ab  xy", 4, "  abxy"},                           // only the first n columns move
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before));
        std::string text(c.before);
        right_justify_word(text, c.n);
        EXPECT_EQ(text, c.after);
    }
}

}  // namespace
}  // namespace hf::run
