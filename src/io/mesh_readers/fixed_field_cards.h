// Fixed-field cards: a field of a card image taken by its columns and read as
// an integer or a real, as the DYNA3D deck and NEUTRAL readers read theirs.
// Blanks inside a field are ignored and an all-blank field reads as zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hf::io {

// The characters of columns first_column to first_column + width - 1 (from
// 1) of card with their blanks removed; columns past the card's end count as
// blanks, so a short card gives the part it has.
[[nodiscard]] std::string packed_field_text(std::string_view card, std::size_t first_column, int width);

// Whether columns first_column to first_column + width - 1 (from 1) of card
// hold a digit or point, blanks, then a digit or point: digits that stood
// apart, which packed_field_text closes up into one number.
[[nodiscard]] bool has_blanks_between_digits(std::string_view card, std::size_t first_column, int width);

// An integer field text (blanks removed): empty reads as 0; otherwise an
// optional sign and one digit or more. False for any other text or a value
// beyond 32 bits.
[[nodiscard]] bool decode_integer_field(std::string_view text, int32_t& value);

// A real field text (blanks removed): empty reads as 0; otherwise a mantissa
// (an optional sign, digits with at most one point, one digit at least),
// then an optional exponent: a letter E or D with an optional sign, or a sign
// alone, and one to three digits. A mantissa without a point has its last
// implied_decimals digits as the fraction (0 for a G field, d for an Ew.d
// field). False for any other text or a value beyond the 32-bit range.
[[nodiscard]] bool decode_real_field(std::string_view text, int implied_decimals, float& value);

// The field of width columns from first_column (from 1) read as above.
[[nodiscard]] bool fixed_integer_field(std::string_view card, std::size_t first_column, int width, int32_t& value);
[[nodiscard]] bool fixed_real_field(std::string_view card, std::size_t first_column, int width, int implied_decimals,
                                    float& value);

}  // namespace hf::io
