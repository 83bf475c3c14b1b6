// Fixed-field cards: the column split of a card image and the exact reading
// of its integer and real fields, shared by the DYNA3D deck and NEUTRAL
// readers.
#include "io/mesh_readers/fixed_field_cards.h"

#include <algorithm>

#include "run/text/text_numbers.h"

namespace hf::io {
namespace {

// An empty string is not a number here, so a sign with nothing after it is refused by both
// decoders below.
bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string packed_field_text(std::string_view card, std::size_t first_column, int width) {
  std::string text;
  // Columns count from 1 and are unsigned, so column 0 would wrap in the subtraction, and a
  // negative width would turn into a huge one in the cast.
  if (first_column < 1 || width < 1) return text;
  const std::size_t first = first_column - 1;
  for (std::size_t c = first; c < first + static_cast<std::size_t>(width) && c < card.size(); ++c) {
    if (card[c] != ' ') text.push_back(card[c]);
  }
  return text;
}

bool has_blanks_between_digits(std::string_view card, std::size_t first_column, int width) {
  // A start past the card's end has to return here, since substr throws when its position is
  // beyond the string.
  if (first_column < 1 || width < 1 || first_column > card.size()) return false;
  const std::string_view field = card.substr(first_column - 1, static_cast<std::size_t>(width));
  const auto is_digit_or_point = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
  bool after_digit = false, blank_after_digit = false;
  for (const char c : field) {
    if (c == ' ') {
      // The flag holds through a run of several blanks. Any character that is not blank clears it,
      // so "1  2" is reported but "1 -2" and "1 E5" are not.
      blank_after_digit = blank_after_digit || after_digit;
      after_digit = false;
      continue;
    }
    if (is_digit_or_point(c) && blank_after_digit) return true;
    after_digit = is_digit_or_point(c);
    blank_after_digit = false;
  }
  return false;
}

bool decode_integer_field(std::string_view text, int32_t& value) {
  if (text.empty()) {
    value = 0;
    return true;
  }
  const std::size_t sign = text[0] == '+' || text[0] == '-' ? 1 : 0;
  if (!all_digits(text.substr(sign))) return false;
  run::number_value v;
  if (run::decode_number_by_kind(text, static_cast<int>(text.size()), run::number_kind_integer, v) != 0) return false;
  value = v.integer;
  return true;
}

bool decode_real_field(std::string_view text, int implied_decimals, float& value) {
  if (text.empty()) {
    value = 0.0f;
    return true;
  }
  std::size_t at = 0;
  std::string mantissa;
  if (text[at] == '+' || text[at] == '-') mantissa.push_back(text[at++]);
  bool point = false;
  int digits = 0;
  // The mantissa ends at the first character that cannot belong to it; a second point also stops
  // it and then fails as an exponent.
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    mantissa.push_back(c);
  }
  if (digits == 0) return false;
  int32_t exponent = 0;
  if (at < text.size()) {
    // The letter may be absent: "1.5-3" leaves "-3" as the exponent and reads as 0.0015. "1.5E"
    // leaves nothing and is refused.
    if (text[at] == 'e' || text[at] == 'E' || text[at] == 'd' || text[at] == 'D') ++at;
    const std::string_view rest = text.substr(at);
    const std::size_t sign = !rest.empty() && (rest[0] == '+' || rest[0] == '-') ? 1 : 0;
    // Three digits at most keep the sum below within 999, so it cannot overflow.
    if (rest.size() > sign + 3 || !all_digits(rest.substr(sign))) return false;
    for (const char c : rest.substr(sign)) exponent = 10 * exponent + (c - '0');
    if (sign == 1 && rest[0] == '-') exponent = -exponent;
  }
  // The implied point is applied through the exponent, not by dividing the result. With nine
  // implied decimals "1234567890" becomes "1234567890e-9", or 1.23456789; with three, "1234E2"
  // becomes "1234e-1", or 123.4. A written point overrides the implied one.
  if (!point) exponent -= implied_decimals;
  // The value depends only on the mantissa and the exponent's value, so the
  // exponent is written back in one form whatever form the card had.
  const std::string number = mantissa + "e" + std::to_string(exponent);
  run::number_value v;
  if (run::decode_number_by_kind(number, static_cast<int>(number.size()), run::number_kind_real, v) != 0) {
    return false;
  }
  value = v.real;
  return true;
}

bool fixed_integer_field(std::string_view card, std::size_t first_column, int width, int32_t& value) {
  // Packing comes first, so "1 2" reads as 12; has_blanks_between_digits is the separate test for
  // that case.
  return decode_integer_field(packed_field_text(card, first_column, width), value);
}

bool fixed_real_field(std::string_view card, std::size_t first_column, int width, int implied_decimals,
                      float& value) {
  return decode_real_field(packed_field_text(card, first_column, width), implied_decimals, value);
}

}  // namespace hf::io
