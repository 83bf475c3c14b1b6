// NASTRAN field values: the class of a field text (integer, real or
// character, the implied exponent of 1.5+3 among the reals), its integer and
// single-precision real values, and the increment of a continuation label.
#include "io/nastran/card_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "run/text/text_utilities.h"

namespace hf::io {

// Sorts a field text into integer, real or character by one pass from the left, and turns number
// texts into values by similar passes. The value functions report no error and stop at the first
// character that does not fit, so a caller needs the class first to know that a result means
// anything. The classifier itself uses the integer conversion to check an exponent. Label
// increment stands apart and edits its text in place; no function here keeps state.
field_value_class classify_field_value(std::string_view t) {
  // The search starts at the second character, so a text with a leading blank keeps it and ends up
  // as character.
  if (const std::size_t blank = t.find(' ', 1); blank != std::string_view::npos) t = t.substr(0, blank);
  if (t.empty()) return field_value_class::character;
  std::size_t i = 0;
  if (t[0] == '+' || t[0] == '-') ++i;
  if (i == t.size()) return field_value_class::character;
  if (std::all_of(t.begin() + static_cast<std::ptrdiff_t>(i), t.end(), run::is_digit)) return field_value_class::integer;
  while (i < t.size() && run::is_digit(t[i])) ++i;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && run::is_digit(t[i])) ++i;
  }
  if (i == t.size()) return field_value_class::real;
  char sign = '+';
  const char c = t[i];
  if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) sign = t[i++];
  } else if (c == '+' || c == '-') {
    sign = c;
    ++i;
  } else {
    return field_value_class::character;
  }
  const std::size_t digits = t.size() - i;
  if (digits < 1 || digits > 3 || !std::all_of(t.begin() + static_cast<std::ptrdiff_t>(i), t.end(), run::is_digit)) {
    return field_value_class::character;
  }
  // Only upward exponents are limited, as 10 to the 39th exceeds a float; 1.0-50 stays a real and
  // converts to zero.
  if (sign == '+' && field_text_to_integer(t.substr(i)) > 38) return field_value_class::character;
  return field_value_class::real;
}

namespace {
// Steps i past a leading sign of t; true when the sign is '-'.
bool take_field_sign(std::string_view t, std::size_t& i) {
  if (t.empty() || (t[0] != '+' && t[0] != '-')) return false;
  ++i;
  return t[0] == '-';
}
}  // namespace

int32_t field_text_to_integer(std::string_view t) {
  std::size_t i = 0;
  const bool negative = take_field_sign(t, i);
  int32_t v = 0;
  // Nine digits give at most 999999999, which fits int32_t; digits after the ninth are not read.
  for (int digits = 0; i < t.size() && run::is_digit(t[i]) && digits < 9; ++i, ++digits) v = 10 * v + (t[i] - '0');
  return negative ? -v : v;
}

float field_text_to_real(std::string_view t) {
  std::size_t i = 0;
  const bool negative = take_field_sign(t, i);
  float whole = 0.0f;
  for (; i < t.size() && run::is_digit(t[i]); ++i) whole = 10.0f * whole + static_cast<float>(t[i] - '0');
  float fraction = 0.0f;
  if (i < t.size() && t[i] == '.') {
    float worth = 1.0f;
    for (++i; i < t.size() && run::is_digit(t[i]); ++i) {
      worth = worth / 10.0f;
      fraction = fraction + static_cast<float>(t[i] - '0') * worth;
    }
  }
  float v = whole + fraction;
  if (i < t.size()) {
    const char c = t[i];
    // Without a letter the sign itself opens the exponent: 1.5+3 gives 1.5 times 1000, or 1500.
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') ++i;
    bool down = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) down = t[i++] == '-';
    int exponent = 0;
    for (; i < t.size() && run::is_digit(t[i]) && exponent < 1000; ++i) exponent = 10 * exponent + (t[i] - '0');
    if (down && exponent > 38) {
      v = 0.0f;
    } else {
      float power = 1.0f;
      // The thirty-ninth factor already takes power to infinity, so the cap bounds the loop
      // without changing the result.
      for (int k = 0; k < std::min(exponent, 39); ++k) power = power * 10.0f;
      v = down ? v / power : v * power;
    }
  }
  return negative ? -v : v;
}

// Counts in base 36, 0 to 9 then A to Z, from the eighth character leftwards: +A9 becomes +AA and
// +AZ becomes +B0. When no digit or capital is left to take the carry, it is dropped, so +ZZ
// becomes +00.
void increment_card_label(card_field_text& label) {
  for (int i = card_label_length - 1; i >= 0; --i) {
    char& c = label[static_cast<std::size_t>(i)];
    int value = 0;
    if (run::is_digit(c)) {
      value = c - '0';
    } else if (c >= 'A' && c <= 'Z') {
      value = c - 'A' + 10;
    } else {
      continue;  // blanks and other characters carry past
    }
    ++value;
    if (value < 36) {
      c = value < 10 ? static_cast<char>('0' + value) : static_cast<char>('A' + value - 10);
      return;
    }
    c = '0';
  }
}

}  // namespace hf::io
