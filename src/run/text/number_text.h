// Number and text conversion: the fixed-width real formatters of listings and
// read-outs (8, 10, 11 and 12 columns), integer-to-text conversion, the
// right-justification of a word in its field and the small reader of a
// leading integer. Nothing here reports an error.
//
// Two written forms, each right-justified in its columns:
//   fixed, d decimals     the value rounded to d decimals, the decimal point
//                         always written; a zero before the point only where
//                         the columns have room; a value that does not fit
//                         fills the columns with '*'.
//   exponent, d decimals  one digit, the point, d digits, then E, the sign of
//                         the exponent and two digits (1.5E+05).
// The form is chosen from the magnitude before rounding; a value equal to a
// threshold falls into the next row. Zero (either sign) is recognised by its
// bits, and so is the undefined-real marker -3.16e18.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hf::run {

// The stored value of an undefined real (material properties and the like).
inline constexpr float undefined_real_marker = -3.16e18F;

// True when x has the exact bit pattern of undefined_real_marker.
[[nodiscard]] bool is_undefined_real(float x);

// Reads an optionally signed integer from the start of text, looking at no
// more than its first n characters. Leading blanks are not skipped (a text
// that begins with a blank gives 0) and reading stops at the first non-digit
// or after nine digits, so a longer run of digits gives only its first nine
// (1234567890 gives 123456789). Use decode_number_by_kind for exact reading.
[[nodiscard]] int32_t read_leading_integer(std::string_view text, int n);

// The formatters return the field itself (exactly its width); the span forms
// write it into the first columns of text, a shorter text receiving only what
// fits.
[[nodiscard]] std::string format_real_field_b(float x);  // 8 columns
[[nodiscard]] std::string format_real_text(float x);     // 10 columns
// The digits a formatter rounds: those of the exact value of the 32-bit real
// (the listings), or of the shortest decimal that reads back as it, so that
// 1.2 shows as 1.200000000 rather than 1.200000048 (the pick readout).
enum class real_digits { exact, shortest };

[[nodiscard]] std::string format_real_field_c(float x, real_digits source = real_digits::exact);  // 11 columns
[[nodiscard]] std::string format_real_field(float x);    // 12 columns
void format_real_field_b(std::span<char> text, float x);
void format_real_text(std::span<char> text, float x);
void format_real_field_c(std::span<char> text, float x);
void format_real_field(std::span<char> text, float x);

// The decimal digits of i, a leading '-' when negative ("0" for zero).
[[nodiscard]] std::string integer_to_text(int32_t i);
// Blanks text, then writes the digits of i left-justified (what fits).
// Callers take the used length with trimmed_length_min1.
void integer_to_text(std::span<char> text, int32_t i);

// value right-aligned in width columns; a value that does not fit is written
// whole, wider than its field, so that no count prints as asterisks. A width
// of 0 or less gives an empty text.
[[nodiscard]] std::string format_integer(int64_t value, int width);

// value in 10 columns as a sign (blank when positive), "0.", three digits
// and a two-digit exponent: " 0.150E+01" for 1.5.
[[nodiscard]] std::string format_e10_3(float value);

// value in 13 columns, one digit before the point and five after, as
// 1.23457E+02 (printf's "%13.5E").
[[nodiscard]] std::string format_e13_5(float value);

// Moves the word at the start of the first n characters of text to their
// right end, blanking the columns in front. Does nothing when n is 1 or less
// or when no blank follows the first column. Anything after the first blank
// is lost: the text is meant to hold one left-justified word.
void right_justify_word(std::span<char> text, int n);

}  // namespace hf::run
