/*
 * Checks how typed text is classified and turned into integers, 32-bit reals and doubles. Several
 * readers exist side by side, and the same text may give different results: they differ on leading
 * blanks, on tiny values and on numbers that are whole only after rounding to 32 bits. The
 * decoders return 0 for success and 1 for refusal, and on refusal leave the caller's value alone;
 * the tests see this by starting from a marker such as -1. The plain conversions at the end return
 * the value itself, with no status.
 */
#include "run/text/text_numbers.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace hf::run {
namespace {

TEST(TextNumbers, ClassifyNumberText) {
    struct class_case {
        std::string_view text;
        int number_class;
    };
    // Class 1 is a refusal. Digits alone give 4; with a point, a whole value gives 5 and a
    // fraction 2; with an e exponent, 6 and 3; a d exponent gives 7. The value decides, not the
    // spelling: 1.5e3 is 1500, so 6, while 1.5e-3 gives 3. 1e-39 counts as 0 and so as whole. A
    // leading blank ends the text at once, so " 12" is refused like an empty one.
    constexpr class_case cases[] = {
        {"12", 4},       {"-12", 4},     {"12.", 5},     {"1.5", 2},    {"1.5e3", 6},   {"1.5e-3", 3},
        {"2d0", 7},      {"1e39", 1},    {"1e-39", 6},   {"1e1234", 1}, {"abc", 1},     {"+", 1},
        {"1.5.2", 1},    {"e5", 6},      {"", 1},        {" 12", 1},    {".", 5},       {".5", 2},
        {"1e", 1},       {"1e38", 3},    {"1.5E+3", 6},  {"2.5D0", 7},  {"1e-999", 6},  {"12a", 1},
        {"-", 1},        {"1e+2x", 1},   {"2.9999999", 5},                // within the tolerance of 3
        {"12 34", 4},                                                    // only the text before a blank counts
        {"3e9", 3},                                                      // too large to be whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(classify_number_text(c.text, static_cast<int>(c.text.size())), c.number_class);
    }
}

TEST(TextNumbers, ClassifyLooksAtTheFirstNCharacters) {
    EXPECT_EQ(classify_number_text("12x", 2), 4);
    // Only "1.5" is seen, so the exponent behind it does not count.
    EXPECT_EQ(classify_number_text("1.5e3", 3), 2);
    EXPECT_EQ(classify_number_text("7", 5), 4);  // past the view: blanks
    EXPECT_EQ(classify_number_text("7", 0), 1);
}

TEST(TextNumbers, DecodeIntegers) {
    struct integer_case {
        std::string_view text;
        int status;
        int32_t value;
    };
    // Whole numbers must not pass through a 32-bit real: 16777217 is 2^24 + 1, which such a real
    // cannot hold. 2.9999999 is the other way round, taken as 3 because the nearest 32-bit real is
    // 3.
    constexpr integer_case cases[] = {
        {"3.0", 0, 3},
        {"2.5d0", 0, 2},
        {"7.5", 0, 7},  // a fraction is truncated toward zero
        {"-7.5", 0, -7},
        {"-2.7", 0, -2},
        {"1.5e3", 0, 1500},
        {"1e-3", 0, 0},
        {"2.9999999", 0, 3},  // whole as a 32-bit real
        {"3.0000001", 0, 3},
        {"2.9999999d0", 0, 3},
        {"1234567890", 0, 1234567890},  // every digit kept
        {"2147483647", 0, 2147483647},
        {"-2147483648", 0, std::numeric_limits<int32_t>::min()},
        {"+0000000000042", 0, 42},
        {"16777217.", 0, 16777217},  // exact beyond the 24-bit mantissa
        {"8388607.0", 0, 8388607},
        {"2147483648", 1, -1},  // does not fit 32 bits
        {"-2147483649", 1, -1},
        {"99999999999", 1, -1},
        {"3e9", 1, -1},
        {"abc", 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        // The -1 shows whether a refused text wrote anything. The members are separate storage:
        // setting the integer leaves the real at 0.
        number_value value{.integer = -1};
        EXPECT_EQ(decode_number_by_kind(c.text, static_cast<int>(c.text.size()), number_kind_integer, value),
                  c.status);
        EXPECT_EQ(value.integer, c.value);
        EXPECT_EQ(value.real, 0.0F);  // other members untouched
    }
}

TEST(TextNumbers, DecodeReals) {
    struct real_case {
        std::string_view text;
        int status;
        float value;
    };
    // 1e-39 becomes 0 with status 0, although a subnormal real could hold it; read_real_by_value
    // keeps such values. The forty ones are about 1.1e39, beyond the largest real of about 3.4e38,
    // so they are refused even without an exponent.
    constexpr real_case cases[] = {
        {"1234567890", 0, 1234567890.0F},  // the full value, not its first nine digits
        {"1.5", 0, 1.5F},
        {"-2.5e2", 0, -250.0F},
        {"1e-39", 0, 0.0F},
        {"1e38", 0, 1e38F},
        {"2d0", 0, 2.0F},
        {"0000000000123", 0, 123.0F},
        {"4e38", 1, -1.0F},  // beyond the largest 32-bit real
        {"1111111111111111111111111111111111111111", 1, -1.0F},
        {"x1", 1, -1.0F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        number_value value{.real = -1.0F};
        EXPECT_EQ(decode_number_by_kind(c.text, static_cast<int>(c.text.size()), number_kind_real, value), c.status);
        EXPECT_EQ(value.real, c.value);
    }
}

TEST(TextNumbers, DecodeDoubles) {
    struct double_case {
        std::string_view text;
        int status;
        double value;
    };
    // 0.1 must come out as the nearest double, not as a widened 32-bit real, and 1e-39 is kept
    // here. Only a value that is whole in 32 bits takes the short way, so 2.9999999 gives 3.
    constexpr double_case cases[] = {
        {"1234567890123", 0, 1234567890123.0},
        {"0.1", 0, 0.1},
        {"0.1d0", 0, 0.1},
        {"1.5e-3", 0, 0.0015},
        {"1e-39", 0, 1e-39},
        {"2.9999999", 0, 3.0},  // a whole 32-bit value, widened
        {"1111111111111111111111111111111111111111", 0, 1.111111111111111111e39},
        {"1.2.3", 1, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        number_value value{.real64 = -1.0};
        EXPECT_EQ(decode_number_by_kind(c.text, static_cast<int>(c.text.size()), number_kind_double, value),
                  c.status);
        EXPECT_EQ(value.real64, c.value);
    }
}

TEST(TextNumbers, DecodeRefusesUnknownKinds) {
    number_value value{.integer = 5};
    // The text is good, but an unknown kind is refused just as bad text is, and the 5 stays.
    EXPECT_EQ(decode_number_by_kind("12", 2, 0, value), 1);
    EXPECT_EQ(decode_number_by_kind("12", 2, 4, value), 1);
    EXPECT_EQ(value.integer, 5);
}

TEST(TextNumbers, DecodeTextNumber) {
    struct text_case {
        std::string_view text;
        int status;
        int32_t value;
    };
    // Differs from decode_number_by_kind: leading blanks are skipped, and 2.9999999d0 gives 2, not
    // 3. With an exponent the limit lies between 1.0e9 and 1.07e9, so 2e9 is refused though 32
    // bits could hold it; plain digits such as 1234567890 pass. At least one digit is needed, so
    // "." and "e5" fail here even though they get classes 5 and 6. In the last row the 25th
    // character, the 5, is lost.
    constexpr text_case cases[] = {
        {"   42", 0, 42},
        {"2.7", 0, 2},
        {"-2.7", 0, -2},
        {"2e9", 1, -1},
        {"1.0e9", 0, 1000000000},
        {"1.07e9", 1, -1},
        {"2d0", 0, 2},
        {"2.9999999", 0, 3},     // whole as a 32-bit real
        {"2.9999999d0", 0, 2},  // read in 64 bits: truncated
        {"16777217.", 0, 16777217},
        {"1234567890", 0, 1234567890},
        {"3000000000", 1, -1},
        {"12 34", 0, 12},
        {"", 1, -1},
        {"        ", 1, -1},
        {".", 1, -1},  // no digit
        {"e5", 1, -1},
        {"two", 1, -1},
        {"0000000000000000000000015", 0, 1},  // only the first 24 characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        int32_t value = -1;
        EXPECT_EQ(decode_text_number(c.text, value), c.status);
        EXPECT_EQ(value, c.value);
    }
}

TEST(TextNumbers, DecodeTextReal) {
    struct text_case {
        std::string_view text;
        int status;
        float value;
    };
    // Leading blanks are skipped here too, and digits may be missing on either side of the point,
    // but not on both.
    constexpr text_case cases[] = {
        {"  1.5", 0, 1.5F},
        {"2d0", 0, 2.0F},
        {"1234567890", 0, 1234567890.0F},
        {"-.5", 0, -0.5F},
        {"5.", 0, 5.0F},
        {"1e39", 1, -1.0F},
        {"4e38", 1, -1.0F},
        {"abc", 1, -1.0F},
        {"+", 1, -1.0F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        float value = -1.0F;
        EXPECT_EQ(decode_text_real(c.text, value), c.status);
        EXPECT_EQ(value, c.value);
    }
}

// A typed real is judged by its value, not by its written exponent: every
// value a 32-bit real holds, subnormals among them, is read; only one that
// is not 0 and rounds to 0, or one beyond the largest real, is not.
TEST(TextNumbers, ReadsARealByItsValue) {
    const float smallest = std::numeric_limits<float>::denorm_min();
    struct value_case {
        std::string_view text;
        real_reading reading;
        float value;  // -1: unchanged
    };
    // The smallest real is 2^-149, about 1.4e-45, and half of it about 7.00649232e-46. Text above
    // that half rounds up to the smallest real and text below it would round to 0, which is why
    // the two rows that differ only in their last digit part ways.
    const value_case cases[] = {
        {"100e-40", real_reading::read, 1e-38F},     // written below -38, a subnormal
        {"0.001e-35", real_reading::read, 1e-38F},
        {"1e-38", real_reading::read, 1e-38F},
        {"-1e-40", real_reading::read, -1e-40F},
        {"1e-45", real_reading::read, smallest},      // rounds up to the smallest
        {"7.0064924e-46", real_reading::read, smallest},
        {"7.0064923e-46", real_reading::underflows, -1.0F},  // just below half of it
        {"1e-50", real_reading::underflows, -1.0F},
        {"-3d-99", real_reading::underflows, -1.0F},
        {"0.0001e-999", real_reading::underflows, -1.0F},
        {"0e-50", real_reading::read, 0.0F},          // a zero is read as 0
        {"-0.000e-99", real_reading::read, -0.0F},
        {"0.001e39", real_reading::read, 1e36F},      // written above 38, held
        {"1e-0040", real_reading::read, 1e-40F},      // an exponent of four digits
        {"3.4028235e38", real_reading::read, std::numeric_limits<float>::max()},
        {"3.4028236e38", real_reading::beyond_range, -1.0F},
        {"1e39", real_reading::beyond_range, -1.0F},
        {"inf", real_reading::not_a_number, -1.0F},
        {"e5", real_reading::not_a_number, -1.0F},
        {"1e", real_reading::not_a_number, -1.0F},
        {"1e-5x", real_reading::not_a_number, -1.0F},
        {"2.5 7", real_reading::read, 2.5F},          // up to the first blank
    };
    for (const value_case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        float value = -1.0F;
        EXPECT_EQ(read_real_by_value(c.text, value), c.reading);
        EXPECT_EQ(value, c.value);
        // -0.0 and 0.0 compare equal, so the line above cannot see a lost sign; "-0.000e-99" must
        // keep it.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value));
    }
}

TEST(TextNumbers, LeftAdjustText) {
    EXPECT_EQ(left_adjust_text("   ab"), "ab" + std::string(22, ' '));
    EXPECT_EQ(left_adjust_text(""), std::string(24, ' '));
    EXPECT_EQ(left_adjust_text("123456789012345678901234567890"), "123456789012345678901234");
    // The text is cut to 24 characters before it is shifted: the 8 stands in column 25 and is
    // gone, and only the 7 moves to the front.
    EXPECT_EQ(left_adjust_text(std::string(23, ' ') + "78"), "7" + std::string(23, ' '));
}

TEST(TextNumbers, BlankTabCharacters) {
    std::string text = "\tab" + std::string(16, 'x') + "\t\t";  // tabs in columns 1, 20 and 21
    // n counts columns from 1, so the tab in column 21 survives this call and goes in the next.
    blank_tab_characters(text, 20);
    EXPECT_EQ(text, " ab" + std::string(16, 'x') + " \t");
    blank_tab_characters(text, 500);  // n cut to the text
    EXPECT_EQ(text.back(), ' ');
}

TEST(TextNumbers, TextToRealKeepsTheExponentLimit) {
    // The limit applies to the exponent as written, not to the value: 1e-39 gives 0, while
    // 0.01e-38, which is the smaller 1e-40, is read. The sign survives even when the result is 0.
    EXPECT_EQ(text_to_real("1e-39", 5), 0.0F);
    EXPECT_TRUE(std::signbit(text_to_real("-1e-39", 6)));
    EXPECT_EQ(text_to_real("0.01e-38", 8), 1e-40F);  // small, but the exponent is within the limit
    EXPECT_EQ(text_to_real("+2.5", 4), 2.5F);
    // With no status to return, a value that is too large comes back as infinity; the decoders
    // above refuse the same text.
    EXPECT_EQ(text_to_real("4e38", 4), std::numeric_limits<float>::infinity());
    EXPECT_EQ(text_to_double("1e-300", 6), 1e-300);
    EXPECT_EQ(text_to_double("1d2", 3), 100.0);
    EXPECT_EQ(text_to_double_by_table("-1.25e-2", 8), -0.0125);
}

}  // namespace
}  // namespace hf::run
