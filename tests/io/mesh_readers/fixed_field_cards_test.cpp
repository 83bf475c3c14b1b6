// Fixed-field cards: fields cut at their columns, blanks inside them, short
// cards, and the integer and real forms with and without implied decimals.
#include "io/mesh_readers/fixed_field_cards.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace hf::io {
namespace {

TEST(FixedFieldCards, CutsAFieldAtItsColumnsAndDropsItsBlanks) {
  // Columns:         1234567890123456
  const std::string card = "  12 -3 45678901";
  struct row {
    std::size_t first;
    int width;
    const char* text;
  };
  const row rows[] = {
      {1, 5, "12"},        // blanks before and after the digits
      {6, 3, "-3"},        // a field ends where the next begins
      {6, 4, "-34"},       // a blank inside the field is closed up
      {9, 8, "45678901"},  // filled to its last column, the card's last
      {13, 8, "8901"},     // runs past the end of a short card
      {17, 5, ""},         // wholly past the end
      {1, 0, ""},          // no columns
  };
  for (const row& r : rows) {
    EXPECT_EQ(packed_field_text(card, r.first, r.width), r.text) << r.first << " " << r.width;
  }
}

TEST(FixedFieldCards, TellsDigitsThatStandApart) {
  struct row {
    const char* field;
    bool spread;
  };
  const row rows[] = {
      {"    0    1    2    3", true},  // a brick card's nodes read as one coordinate
      {"  1.5  ", false},              // blanks around the number only
      {"1. 5", true},                  // a point, then a digit
      {"-  5", false},                 // a sign apart from its digits
      {"1.5 E+3", false},              // an exponent apart from its mantissa
      {"1.5E 03", false},
      {"", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.field);
    const std::string card = std::string("xx") + r.field;
    EXPECT_EQ(has_blanks_between_digits(card, 3, static_cast<int>(card.size()) - 2), r.spread);
  }
  EXPECT_FALSE(has_blanks_between_digits("12 34", 3, 3));  // only the field's own columns count
  EXPECT_TRUE(has_blanks_between_digits("12 34", 1, 4));
}

TEST(FixedFieldCards, ReadsIntegerFieldsOrRefusesThem) {
  struct row {
    const char* card;
    bool read;
    int32_t value;
  };
  const row rows[] = {
      {"     ", true, 0},          // blank: zero
      {"", true, 0},               // short card: blank
      {"   42", true, 42},         // right-justified
      {"42   ", true, 42},         // left-justified
      {" - 7 ", true, -7},         // blank between sign and digit
      {"+0012", true, 12},
      {"    +", false, 0},         // a sign alone
      {"  1.0", false, 0},         // a point is no integer
      {"  1e2", false, 0},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},    // beyond 32 bits
  };
  for (const row& r : rows) {
    int32_t value = -99;
    const std::string card = r.card;
    const bool read = fixed_integer_field(card, 1, static_cast<int>(card.size() == 0 ? 5 : card.size()), value);
    EXPECT_EQ(read, r.read) << '"' << r.card << '"';
    if (read) {
      EXPECT_EQ(value, r.value) << '"' << r.card << '"';
    }
  }
}

TEST(FixedFieldCards, ReadsRealFieldsWithTheirImpliedDecimals) {
  struct row {
    const char* text;
    int decimals;
    bool read;
    float value;
  };
  const row rows[] = {
      {"", 0, true, 0.0f},
      {"2.5", 0, true, 2.5f},
      {"25", 0, true, 25.0f},             // G field: a whole number
      {"25", 9, true, 2.5e-8f},           // E16.9: the last nine digits the fraction
      {"1500000000", 9, true, 1.5f},
      {"2.5", 9, true, 2.5f},             // a point overrides the implied decimals
      {"1.5E+03", 0, true, 1500.0f},
      {"1.5e3", 0, true, 1500.0f},
      {"1.5D-2", 0, true, 0.015f},        // D exponent
      {"-1.5-2", 0, true, -0.015f},       // a sign alone opens the exponent
      {"15+2", 9, true, 1.5e-6f},         // exponent and implied decimals together
      {".5", 0, true, 0.5f},
      {"1.5E-038", 0, true, 1.5e-38f},    // three exponent digits
      {"1.5E-039", 0, true, 0.0f},        // a negative exponent beyond 38 reads as zero
      {"1.5E", 0, false, 0.0f},           // a letter with no digits after it
      {"1.5E+", 0, false, 0.0f},
      {"1.5E1234", 0, false, 0.0f},       // four exponent digits
      {"1.5E39", 0, false, 0.0f},         // beyond the 32-bit range
      {".", 0, false, 0.0f},              // no digit in the mantissa
      {"1.2.3", 0, false, 0.0f},
      {"1.5x", 0, false, 0.0f},
      {"+", 0, false, 0.0f},
  };
  for (const row& r : rows) {
    float value = -99.0f;
    const bool read = decode_real_field(r.text, r.decimals, value);
    EXPECT_EQ(read, r.read) << '"' << r.text << "\" " << r.decimals;
    if (read) {
      EXPECT_EQ(value, r.value) << '"' << r.text << "\" " << r.decimals;
    }
  }
}

TEST(FixedFieldCards, ReadsARealFieldByItsColumns) {
  // Two E16.9 fields, the second filled to its last column, then a short third.
  const std::string card = " 1.000000000E+00-2.500000000E-01 3";
  float a = 0, b = 0, c = 0, d = -1;
  ASSERT_TRUE(fixed_real_field(card, 1, 16, 9, a));
  ASSERT_TRUE(fixed_real_field(card, 17, 16, 9, b));
  ASSERT_TRUE(fixed_real_field(card, 33, 16, 9, c));
  ASSERT_TRUE(fixed_real_field(card, 49, 16, 9, d));
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, -0.25f);
  EXPECT_EQ(c, 3.0e-9f);  // "3" with nine implied decimals
  EXPECT_EQ(d, 0.0f);     // past the card's end: blank
}

}  // namespace
}  // namespace hf::io
