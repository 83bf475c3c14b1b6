// Number texts: classification and decoding into 32-bit integers, 32-bit
// reals and 64-bit reals.
//
// The decimal conversions build a clean copy of the text's digits and convert
// it exactly with std::from_chars (no locale, correctly rounded), keeping the
// exponent limits of the number classes.

#include "run/text/text_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace hf::run {

namespace {

// Relative distance within which a 32-bit real counts as a whole number.
constexpr float whole_tolerance = 1.193e-7F;
// Largest magnitude that can be a whole number of class 5 or 6.
constexpr float largest_whole_real = 2147000064.0F;
// Largest exponent without a minus sign of a 32-bit real text.
constexpr int largest_real_exponent = 38;
// A real read by decode_text_number must lie below this magnitude.
constexpr float largest_text_number = 1.07e9F;

char char_at(std::string_view text, int i) {
    return (i >= 0 && static_cast<std::size_t>(i) < text.size()) ? text[i] : ' ';
}

bool is_digit_char(char c) {
    return c >= '0' && c <= '9';
}

bool is_exponent_letter(char c) {
    return c == 'e' || c == 'E' || c == 'd' || c == 'D';
}

// The sections of a number text: sign, whole digits, fraction digits and
// the exponent. Reading stops at the first character that does not fit.
struct number_parts {
    bool negative = false;
    std::string whole;
    std::string fraction;
    bool exponent_negative = false;
    int exponent = 0;  // capped, so that a long run of digits cannot overflow
};

number_parts split_number(std::string_view text, int n) {
    number_parts parts;
    int p = 0;
    auto at = [&](int i) { return i < n ? char_at(text, i) : ' '; };
    if (at(p) == '+' || at(p) == '-') parts.negative = at(p++) == '-';
    while (is_digit_char(at(p))) parts.whole.push_back(at(p++));
    if (at(p) == '.') {
        ++p;
        while (is_digit_char(at(p))) parts.fraction.push_back(at(p++));
    }
    if (is_exponent_letter(at(p))) {
        ++p;
        if (at(p) == '+' || at(p) == '-') parts.exponent_negative = at(p++) == '-';
        while (is_digit_char(at(p))) {
            parts.exponent = std::min(10 * parts.exponent + (at(p++) - '0'), 99'999);
        }
    }
    return parts;
}

// The decimal power of the leading non-zero digit, for telling an overflow
// from an underflow; 0 for a zero value.
int leading_power(const number_parts& parts) {
    const int exponent = parts.exponent_negative ? -parts.exponent : parts.exponent;
    const std::size_t whole_first = parts.whole.find_first_not_of('0');
    if (whole_first != std::string::npos) {
        return static_cast<int>(parts.whole.size() - whole_first) - 1 + exponent;
    }
    const std::size_t fraction_first = parts.fraction.find_first_not_of('0');
    if (fraction_first != std::string::npos) return -static_cast<int>(fraction_first) - 1 + exponent;
    return 0;
}

bool has_nonzero_digit(const number_parts& parts) {
    return parts.whole.find_first_not_of('0') != std::string::npos ||
           parts.fraction.find_first_not_of('0') != std::string::npos;
}

// Up to its first blank, text when it has the form of a number (a sign,
// digits, a point and digits, an exponent letter with a sign and digits of
// any count, at least one digit before the exponent); empty otherwise.
std::string_view real_form_item(std::string_view text) {
    const std::string_view item = text.substr(0, std::min(text.find(' '), text.size()));
    const int n = static_cast<int>(item.size());
    int p = 0;
    auto at = [&](int i) { return i < n ? item[static_cast<std::size_t>(i)] : ' '; };
    if (at(p) == '+' || at(p) == '-') ++p;
    int digits = 0;
    for (; is_digit_char(at(p)); ++p) ++digits;
    if (at(p) == '.') {
        for (++p; is_digit_char(at(p)); ++p) ++digits;
    }
    if (digits == 0) return {};
    if (is_exponent_letter(at(p))) {
        ++p;
        if (at(p) == '+' || at(p) == '-') ++p;
        if (!is_digit_char(at(p))) return {};
        while (is_digit_char(at(p))) ++p;
    }
    return p == n ? item : std::string_view{};
}

// Exact conversion of the parts; a value beyond the range of T gives
// infinity, one below it zero.
template <typename T>
T convert_parts(const number_parts& parts) {
    std::string clean = parts.whole.empty() ? "0" : parts.whole;
    clean += '.';
    clean += parts.fraction;
    clean += parts.exponent_negative ? "e-" : "e";
    clean += std::to_string(parts.exponent);
    T value = 0;
    const auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        value = leading_power(parts) >= 0 ? std::numeric_limits<T>::infinity() : T{0};
    } else if (result.ec != std::errc{}) {
        value = 0;
    }
    return parts.negative ? -value : value;
}

// True when the 32-bit value lies within the relative tolerance of a whole
// number, as classes 5 and 6 require.
bool is_whole_real(float v) {
    const float magnitude = std::fabs(v);
    if (!(magnitude <= largest_whole_real)) return false;
    const float whole = std::trunc(v + v * whole_tolerance);
    return std::fabs(v - whole) <= magnitude * whole_tolerance;
}

// The characters of a number text that count: those before the first blank
// among positions 2 to n.
int counted_length(std::string_view text, int n) {
    for (int i = 1; i < n; ++i) {
        if (char_at(text, i) == ' ') return i;
    }
    return n;
}

// True when a digit stands before the exponent letter: formatted input
// refuses a number without one ("." or "e5").
bool has_mantissa_digit(std::string_view text, int n) {
    const int length = counted_length(text, n);
    for (int i = 0; i < length && !is_exponent_letter(char_at(text, i)); ++i) {
        if (is_digit_char(char_at(text, i))) return true;
    }
    return false;
}

// An optionally signed run of digits (class 4) as a 32-bit integer; false
// when it does not fit.
bool whole_number_value(std::string_view text, int n, int32_t& value) {
    const number_parts parts = split_number(text, counted_length(text, n));
    const std::size_t first = parts.whole.find_first_not_of('0');
    const std::string_view digits =
        first == std::string::npos ? std::string_view("0") : std::string_view(parts.whole).substr(first);
    if (digits.size() > 10) return false;
    int64_t magnitude = 0;
    for (const char c : digits) magnitude = 10 * magnitude + (c - '0');
    const int64_t signed_value = parts.negative ? -magnitude : magnitude;
    if (signed_value < std::numeric_limits<int32_t>::min() || signed_value > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    value = static_cast<int32_t>(signed_value);
    return true;
}

// The integer of a real text: the whole number nearest to its exact value
// when its 32-bit value counts as whole (so 2.9999999 gives 3 and 16777217.
// keeps its last digit), else the exact value truncated toward zero.
double integer_of_real_text(std::string_view text, int n, bool whole) {
    const double exact = text_to_double(text, n);
    return whole ? std::round(exact) : std::trunc(exact);
}

bool fits_int32(double v) {
    return v >= -2147483648.0 && v <= 2147483647.0;
}

}  // namespace

int classify_number_text(std::string_view text, int n) {
    if (n <= 0 || char_at(text, 0) == ' ') return number_class_none;
    const int length = counted_length(text, n);
    auto at = [&](int i) { return i < length ? char_at(text, i) : ' '; };
    int p = 0;
    if (at(0) == '+' || at(0) == '-') p = 1;
    if (p == length) return number_class_none;  // a lone sign
    while (p < length && is_digit_char(at(p))) ++p;
    if (p == length) return number_class_whole;
    int number_class = number_class_decimal;
    if (at(p) == '.') {
        ++p;
        while (p < length && is_digit_char(at(p))) ++p;
    }
    if (p < length) {
        const char letter = at(p);
        if (!is_exponent_letter(letter)) return number_class_none;
        ++p;
        if (p == length) return number_class_none;  // the letter needs something after it
        bool minus = false;
        if (at(p) == '+' || at(p) == '-') minus = at(p++) == '-';
        if (length - p > 3) return number_class_none;
        int exponent = 0;
        for (; p < length; ++p) {
            if (!is_digit_char(at(p))) return number_class_none;
            exponent = 10 * exponent + (at(p) - '0');
        }
        if (!minus && exponent > largest_real_exponent) return number_class_none;
        number_class = (letter == 'd' || letter == 'D') ? number_class_double : number_class_exponent;
    }
    if (number_class == number_class_double) return number_class;
    if (is_whole_real(text_to_real(text, length))) {
        return number_class == number_class_decimal ? number_class_decimal_whole : number_class_exponent_whole;
    }
    return number_class;
}

int decode_number_by_kind(std::string_view text, int n, int kind, number_value& value) {
    const int number_class = classify_number_text(text, n);
    if (number_class == number_class_none) return 1;
    const int length = counted_length(text, n);
    switch (kind) {
    case number_kind_real: {
        const float real = text_to_real(text, length);
        if (!std::isfinite(real)) return 1;
        value.real = real;
        return 0;
    }
    case number_kind_double: {
        double real64 = 0.0;
        switch (number_class) {
        case number_class_decimal_whole: real64 = text_to_real(text, length); break;
        case number_class_exponent:
        case number_class_exponent_whole: real64 = text_to_double_by_table(text, length); break;
        default: real64 = text_to_double(text, length); break;
        }
        if (!std::isfinite(real64)) return 1;
        value.real64 = real64;
        return 0;
    }
    case number_kind_integer: {
        if (number_class == number_class_whole) return whole_number_value(text, length, value.integer) ? 0 : 1;
        // A text whose 32-bit value is whole gives the whole number nearest
        // to its exact value; any other is truncated toward zero.
        const bool whole = number_class == number_class_decimal_whole ||
                           number_class == number_class_exponent_whole ||
                           (number_class == number_class_double && is_whole_real(text_to_real(text, length)));
        const double integer = integer_of_real_text(text, length, whole);
        if (!fits_int32(integer)) return 1;
        value.integer = static_cast<int32_t>(integer);
        return 0;
    }
    default: return 1;
    }
}

int decode_text_number(std::string_view text, int32_t& value) {
    const std::string work = left_adjust_text(text);
    const int number_class = classify_number_text(work, number_text_columns);
    if (number_class == number_class_none || !has_mantissa_digit(work, number_text_columns)) return 1;
    const int length = counted_length(work, number_text_columns);
    if (number_class == number_class_whole) return whole_number_value(work, length, value) ? 0 : 1;
    if (number_class == number_class_double) {
        const double real64 = text_to_double(work, length);
        if (!(std::fabs(real64) < static_cast<double>(largest_text_number))) return 1;
        value = static_cast<int32_t>(std::trunc(real64));
        return 0;
    }
    const float real = text_to_real(work, length);
    if (!(std::fabs(real) < largest_text_number)) return 1;
    value = static_cast<int32_t>(integer_of_real_text(work, length, is_whole_real(real)));
    return 0;
}

int decode_text_real(std::string_view text, float& value) {
    const std::string work = left_adjust_text(text);
    const int number_class = classify_number_text(work, number_text_columns);
    if (number_class == number_class_none || !has_mantissa_digit(work, number_text_columns)) return 1;
    const float real = text_to_real(work, counted_length(work, number_text_columns));
    if (!std::isfinite(real)) return 1;
    value = real;
    return 0;
}

bool is_real_beyond_range(std::string_view text) {
    const std::string_view item = real_form_item(text);
    return !item.empty() && std::isinf(convert_parts<float>(split_number(item, static_cast<int>(item.size()))));
}

real_reading read_real_by_value(std::string_view text, float& value) {
    const std::string_view item = real_form_item(text);
    if (item.empty()) return real_reading::not_a_number;
    const number_parts parts = split_number(item, static_cast<int>(item.size()));
    const float real = convert_parts<float>(parts);
    if (std::isinf(real)) return real_reading::beyond_range;
    if (real == 0.0F && has_nonzero_digit(parts)) return real_reading::underflows;
    value = real;
    return real_reading::read;
}

bool names_not_finite_number(std::string_view text) {
    std::string_view item = text.substr(0, std::min(text.find(' '), text.size()));
    if (!item.empty() && (item.front() == '+' || item.front() == '-')) item.remove_prefix(1);
    std::string lower(item);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower == "inf" || lower == "infinity" || lower == "nan";
}

std::string left_adjust_text(std::string_view source) {
    std::string work(number_text_columns, ' ');
    for (int i = 0; i < number_text_columns; ++i) work[i] = char_at(source, i);
    const std::size_t first = work.find_first_not_of(' ');
    if (first == std::string::npos || first == 0) return work;
    std::string adjusted = work.substr(first);
    adjusted.resize(number_text_columns, ' ');
    return adjusted;
}

void blank_tab_characters(std::span<char> text, int n) {
    const std::size_t count = n <= 0 ? 0 : std::min(text.size(), static_cast<std::size_t>(n));
    std::replace(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count), '\t', ' ');
}

float text_to_real(std::string_view text, int n) {
    const number_parts parts = split_number(text, n);
    if (parts.exponent_negative && parts.exponent > largest_real_exponent) return parts.negative ? -0.0F : 0.0F;
    return convert_parts<float>(parts);
}

double text_to_double(std::string_view text, int n) {
    constexpr int smallest_double_exponent = -2047;
    const number_parts parts = split_number(text, n);
    if (parts.exponent_negative && -parts.exponent < smallest_double_exponent) return parts.negative ? -0.0 : 0.0;
    return convert_parts<double>(parts);
}

double text_to_double_by_table(std::string_view text, int n) {
    return convert_parts<double>(split_number(text, n));
}

}  // namespace hf::run
