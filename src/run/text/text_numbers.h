// Number texts: the classifier that tells whether a text is a number and of
// which form, and the decoders of number texts into 32-bit integers, 32-bit
// reals and 64-bit reals. Used by the number readers, the expression
// compilers and the file readers. Nothing here writes a message; failure is
// reported through the class or a status.
//
// Conversions are exact decimal conversions of the text (correctly rounded,
// independent of the locale), so results are the same on every build.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hf::run {

// Classes returned by classify_number_text.
inline constexpr int number_class_none = 1;            // not a number
inline constexpr int number_class_decimal = 2;         // with a point, no exponent
inline constexpr int number_class_exponent = 3;        // exponent letter e or E
inline constexpr int number_class_whole = 4;           // digits only
inline constexpr int number_class_decimal_whole = 5;   // class 2 of whole value
inline constexpr int number_class_exponent_whole = 6;  // class 3 of whole value
inline constexpr int number_class_double = 7;          // exponent letter d or D

// Kinds requested from decode_number_by_kind.
inline constexpr int number_kind_real = 1;     // 32-bit real
inline constexpr int number_kind_integer = 2;  // 32-bit integer
inline constexpr int number_kind_double = 3;   // 64-bit real

// Width of the work texts of decode_text_number and decode_text_real.
inline constexpr int number_text_columns = 24;

// A decoded number: decode_number_by_kind writes only the member of the kind
// asked for and leaves the others as they were.
struct number_value {
    int32_t integer = 0;  // kind 2
    float real = 0.0F;    // kind 1
    double real64 = 0.0;  // kind 3
};

// The class (1 to 7) of the first n characters of text. A text that is empty
// or begins with a blank is class 1; only the characters before the first
// blank count. Form: optional sign, digits, optional '.' and digits, optional
// exponent (e, E, d or D, optional sign, at most three digits). An exponent
// without a minus sign above 38 gives class 1. A class 2 or 3 text whose
// 32-bit value lies within 1.193e-7 relative of a whole number (magnitude at
// most 2147000064) is class 5 or 6. Digit runs may be empty: "5.", ".5", "."
// and "e5" are numbers.
[[nodiscard]] int classify_number_text(std::string_view text, int n);

// Decodes the first n characters of text as kind 1, 2 or 3. Returns 0 on
// success and 1 (value unchanged) when the text is not a number, when the
// kind is not 1 to 3, or when the value does not fit the kind (a 32-bit
// integer outside its range, a real beyond the largest finite value). Whole
// numbers keep every digit. Kind 2 on a text with a fraction truncates toward
// zero (7.5 gives 7); a text whose 32-bit value is whole (class 5 or 6, or a
// d-exponent text of whole value) gives that whole number (2.9999999 gives 3).
[[nodiscard]] int decode_number_by_kind(std::string_view text, int n, int kind, number_value& value);

// The first 24 characters of text, left-adjusted, as a 32-bit integer. A real
// is truncated toward zero (2.7 gives 2, -2.7 gives -2), except that one whose
// 32-bit value is whole gives that whole number (2.9999999 gives 3; with a d
// exponent the 64-bit value is truncated). Returns 0 on success, 1 (value
// unchanged) when the text is not a number, has no digit before its exponent,
// or does not fit: a whole number outside the 32-bit range, a real of
// magnitude 1.07e9 or more. Only the characters before the first blank count.
[[nodiscard]] int decode_text_number(std::string_view text, int32_t& value);

// The first 24 characters of text, left-adjusted, as a 32-bit real. Returns
// 0 on success, 1 (value unchanged) when the text is not a number, has no
// digit before its exponent, or lies beyond the largest finite 32-bit real.
[[nodiscard]] int decode_text_real(std::string_view text, float& value);

// Whether text (up to its first blank) has the form of a number, as
// classify_number_text reads it but with an exponent of any size, whose
// value rounds to no finite 32-bit real (it lies at or beyond half a step
// above the largest, 3.40282347E+38): 1e39, 1e308, 5e38, 3.4028236e38, but
// not 3.4028235e38.
[[nodiscard]] bool is_real_beyond_range(std::string_view text);

// How a typed real reads by its value.
enum class real_reading : int {
    read,          // the nearest 32-bit real, subnormals included
    not_a_number,  // not of number form, or no digit before the exponent
    beyond_range,  // rounds to no finite 32-bit real (3.4028236e38, not 3.4028235e38)
    underflows,    // not 0, but rounds to 0: at most half the smallest subnormal (7e-46, not 8e-46)
};

// Reads text (up to its first blank) by its value rather than by its
// written exponent: 100e-40, 1e-38 and 0.001e-35 all read as 1e-38, and
// 0.001e39 as 1e36. The form is that of classify_number_text with an
// exponent of any size; inf and nan are not numbers. value is written only
// when read.
[[nodiscard]] real_reading read_real_by_value(std::string_view text, float& value);

// Whether text (up to its first blank) names a value that is not a finite
// number: inf, infinity or nan in any letter case, with an optional sign.
[[nodiscard]] bool names_not_finite_number(std::string_view text);

// The first 24 characters of source with their leading blanks removed and
// blanks appended: always 24 characters.
[[nodiscard]] std::string left_adjust_text(std::string_view source);

// Every tab among the first n characters of text becomes a blank.
void blank_tab_characters(std::span<char> text, int n);

// Decimal text of n characters to a real, for a text that
// classify_number_text accepts (d and D are exponent letters like e).
// text_to_real: an exponent below -38 gives 0; a value beyond the largest
// finite 32-bit real gives infinity. text_to_double: an exponent below -2047
// gives 0. text_to_double_by_table: no exponent limit.
[[nodiscard]] float text_to_real(std::string_view text, int n);
[[nodiscard]] double text_to_double(std::string_view text, int n);
[[nodiscard]] double text_to_double_by_table(std::string_view text, int n);

}  // namespace hf::run
