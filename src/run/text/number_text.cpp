// Number and text conversion: fixed-width real formatters, integer text,
// right-justification of a word and the leading-integer reader.
//
// Rounding to d decimals works on the exact decimal expansion of the 32-bit
// value and rounds a half away from zero, so the same value always gives the
// same text whatever the C library's tie rule.

#include "run/text/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hf::run {

namespace {

// The exact decimal expansion of a positive finite value:
// value = digits[0].digits[1...] x 10^exponent, digits[0] not '0'.
struct decimal_digits {
    std::string digits;
    int exponent = 0;
};

decimal_digits exact_digits(double magnitude) {
    // 200 significant digits hold the full expansion of every 32-bit real.
    char buffer[260];
    std::snprintf(buffer, sizeof buffer, "%.200e", magnitude);
    const std::string_view text(buffer);
    const std::size_t e = text.find('e');
    decimal_digits out;
    out.digits.push_back(text[0]);
    out.digits.append(text.substr(2, e - 2));
    out.exponent = std::atoi(buffer + e + 1);
    while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
    return out;
}

// The shortest decimal expansion that reads back as the same 32-bit real
// (1.2 for the real nearest 1.2, whose exact expansion is 1.20000004768...).
decimal_digits shortest_digits(float magnitude) {
    char buffer[64];
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(r.ptr - buffer));
    const std::size_t e = text.find('e');
    decimal_digits out;
    out.digits.push_back(text[0]);
    if (e > 2) out.digits.append(text.substr(2, e - 2));
    out.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
    return out;
}

decimal_digits digits_of(float x, real_digits source) {
    const float magnitude = std::fabs(x);
    return source == real_digits::shortest ? shortest_digits(magnitude) : exact_digits(magnitude);
}

// Adds one to a string of decimal digits; "999" becomes "1000".
void increment_digits(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The first count digits of the expansion (zeros past its end), rounded half
// away from zero on the digit that follows. count may be 0 or negative.
std::string rounded_leading_digits(const decimal_digits& d, int count) {
    std::string kept;
    for (int i = 0; i < count; ++i) {
        kept.push_back(static_cast<std::size_t>(i) < d.digits.size() ? d.digits[i] : '0');
    }
    const char next = (count >= 0 && static_cast<std::size_t>(count) < d.digits.size()) ? d.digits[count] : '0';
    if (next >= '5') increment_digits(kept);
    return kept;
}

std::string right_in(std::string_view s, int width) {
    if (static_cast<int>(s.size()) > width) return std::string(width, '*');
    std::string out(width - s.size(), ' ');
    out.append(s);
    return out;
}

std::string non_finite_text(float x) {
    if (std::isnan(x)) return "NAN";
    return x < 0.0F ? "-INF" : "INF";
}

// Fixed form with the given decimals, right-justified in width columns.
std::string fixed_form(float x, int decimals, int width, real_digits source = real_digits::exact) {
    if (!std::isfinite(x)) return right_in(non_finite_text(x), width);
    std::string units = "0";  // |x| x 10^decimals, rounded
    if (x != 0.0F) {
        const decimal_digits d = digits_of(x, source);
        units = rounded_leading_digits(d, d.exponent + 1 + decimals);
        const std::size_t first = units.find_first_not_of('0');
        units = first == std::string::npos ? "0" : units.substr(first);
    }
    const bool negative = std::signbit(x) && units != "0";
    if (static_cast<int>(units.size()) <= decimals) {
        units.insert(0, decimals + 1 - units.size(), '0');
    }
    const std::string whole = units.substr(0, units.size() - decimals);
    const std::string fraction = units.substr(units.size() - decimals);
    std::string text = negative ? "-" : "";
    if (whole != "0") {
        text += whole;
    } else if (static_cast<int>(text.size() + 2 + fraction.size()) <= width) {
        text += "0";  // the zero before the point only where there is room
    }
    text += ".";
    text += fraction;
    return right_in(text, width);
}

// Exponent form with the given decimals, right-justified in width columns.
std::string exponent_form(float x, int decimals, int width, real_digits source = real_digits::exact) {
    if (!std::isfinite(x)) return right_in(non_finite_text(x), width);
    std::string digits(decimals + 1, '0');
    int exponent = 0;
    if (x != 0.0F) {
        const decimal_digits d = digits_of(x, source);
        digits = rounded_leading_digits(d, decimals + 1);
        exponent = d.exponent;
        if (static_cast<int>(digits.size()) > decimals + 1) {  // 9.99 rounded up to 10.0
            digits.pop_back();
            ++exponent;
        }
    }
    std::string text = std::signbit(x) && x != 0.0F ? "-" : "";
    text += digits[0];
    text += ".";
    text += digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    text += tail;
    return right_in(text, width);
}

// Drops the trailing zeros of the decimals (one digit after the point
// stays) and moves the text right to end in the last column.
std::string trimmed(const std::string& field) {
    const std::size_t point = field.find('.');
    if (point == std::string::npos) return field;
    std::size_t end = field.size();
    while (end > point + 2 && field[end - 1] == '0') --end;
    const std::size_t first = field.find_first_not_of(' ');
    return right_in(std::string_view(field).substr(first, end - first), static_cast<int>(field.size()));
}

bool is_zero(float x) {
    return (std::bit_cast<uint32_t>(x) & 0x7FFF'FFFFU) == 0;
}

void write_field(std::span<char> text, std::string_view field) {
    const std::size_t count = std::min(text.size(), field.size());
    std::copy_n(field.begin(), count, text.begin());
}

// A fixed-form row of a formatter: magnitudes below limit use it.
struct fixed_row {
    float limit;
    int decimals;
    bool trim;
};

}  // namespace

bool is_undefined_real(float x) {
    return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(undefined_real_marker);
}

int32_t read_leading_integer(std::string_view text, int n) {
    const int limit = std::min(n, static_cast<int>(text.size()));
    if (limit <= 0) return 0;
    int position = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    int32_t value = 0;
    for (int digits = 0; position < limit && digits < 9; ++position, ++digits) {
        const char c = text[position];
        if (c < '0' || c > '9') break;
        value = 10 * value + (c - '0');
    }
    return text[0] == '-' ? -value : value;
}

std::string format_real_field_b(float x) {
    constexpr int width = 8;
    if (is_zero(x)) return "     0.0";
    constexpr fixed_row rows[] = {
        {10.0F, 5, true}, {100.0F, 4, true}, {1000.0F, 3, true}, {1e4F, 2, true},
        {1e5F, 1, false}, {1e6F, 0, false},
    };
    const float magnitude = std::fabs(x);
    if (magnitude < 1e-5F) return exponent_form(x, 1, width);
    for (const fixed_row& row : rows) {
        if (magnitude < row.limit) {
            const std::string field = fixed_form(x, row.decimals, width);
            return row.trim ? trimmed(field) : field;
        }
    }
    return exponent_form(x, 1, width);
}

std::string format_real_text(float x) {
    constexpr int width = 10;
    if (is_undefined_real(x)) return "   NULL   ";
    if (is_zero(x)) return "       0.0";
    constexpr fixed_row rows[] = {
        {10.0F, 7, true}, {100.0F, 6, true}, {1000.0F, 5, true}, {1e4F, 4, true},
        {1e5F, 3, true},  {1e6F, 2, true},   {1e7F, 1, false},   {1e8F, 0, false},
    };
    const float magnitude = std::fabs(x);
    if (magnitude < 1e-5F) return exponent_form(x, 3, width);
    for (const fixed_row& row : rows) {
        if (magnitude < row.limit) {
            const std::string field = fixed_form(x, row.decimals, width);
            return row.trim ? trimmed(field) : field;
        }
    }
    return exponent_form(x, 3, width);
}

std::string format_real_field_c(float x, real_digits source) {
    constexpr int width = 11;
    if (is_zero(x)) return "       0.0 ";
    // Negative values give one decimal less, keeping a column for the sign.
    const bool negative = x < 0.0F;
    const int exponent_decimals = negative ? 4 : 5;
    constexpr float limits[] = {1.0F, 10.0F, 100.0F, 1000.0F, 1e4F, 1e5F, 1e6F, 1e7F, 1e8F, 1e9F, 1e10F};
    const float magnitude = std::fabs(x);
    if (magnitude < 1e-4F) return exponent_form(x, exponent_decimals, width, source);
    for (int row = 0; row < static_cast<int>(std::size(limits)); ++row) {
        if (magnitude < limits[row]) {
            const int decimals = 10 - row - (negative ? 1 : 0);
            if (decimals < 0) break;  // negative below 1e10: exponent form
            return fixed_form(x, decimals, width, source);
        }
    }
    return exponent_form(x, exponent_decimals, width, source);
}

std::string format_real_field(float x) {
    constexpr int width = 12;
    if (is_zero(x)) return "         0.0";
    struct field_row {
        float limit;
        int blanks;  // leading blank columns before the fixed form
        int decimals;
    };
    constexpr field_row rows[] = {
        {0.1F, 0, 9}, {1.0F, 1, 8}, {10.0F, 2, 7}, {1000.0F, 2, 6}, {1e4F, 2, 5}, {1e5F, 2, 4},
        {1e6F, 2, 3}, {1e7F, 2, 2}, {1e8F, 2, 1},  {1e9F, 1, 0},    {1e10F, 0, 0},
    };
    const float magnitude = std::fabs(x);
    if (magnitude < 1e-5F) return exponent_form(x, 5, width);
    for (const field_row& row : rows) {
        if (magnitude >= row.limit) continue;
        // A negative value takes one of the two leading blanks for its sign,
        // so that it fits its columns instead of turning into asterisks.
        const int blanks = (x < 0.0F && row.blanks == 2) ? 1 : row.blanks;
        std::string field(blanks, ' ');
        field += fixed_form(x, row.decimals, width - blanks);
        // Trailing zeros are blanked in place; the number is not moved.
        for (int i = width - 1; i >= 2; --i) {
            const char c = field[i];
            if (c == ' ') continue;
            if (c != '0' || field[i - 1] == '.') break;
            field[i] = ' ';
            if (field[i - 1] != '0') break;
        }
        return field;
    }
    return exponent_form(x, 5, width);
}

void format_real_field_b(std::span<char> text, float x) {
    write_field(text, format_real_field_b(x));
}

void format_real_text(std::span<char> text, float x) {
    write_field(text, format_real_text(x));
}

void format_real_field_c(std::span<char> text, float x) {
    write_field(text, format_real_field_c(x));
}

void format_real_field(std::span<char> text, float x) {
    write_field(text, format_real_field(x));
}

std::string integer_to_text(int32_t i) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(i));
    return buffer;
}

void integer_to_text(std::span<char> text, int32_t i) {
    std::fill(text.begin(), text.end(), ' ');
    write_field(text, integer_to_text(i));
}

std::string format_e13_5(float value) {
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%13.5E", static_cast<double>(value));
    return text.data();
}

std::string format_e10_3(float value) {
    if (!std::isfinite(value)) return std::string(10, '*');
    if (value == 0.0f) return " 0.000E+00";
    // "%.2E" rounds to three significant digits d.ddE+xx; the mantissa 0.ddd
    // then carries an exponent one higher.
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%.2E", static_cast<double>(std::fabs(value)));
    const std::string_view t(text.data());
    const int exponent = std::atoi(t.data() + t.find('E') + 1) + 1;
    // Room for any int exponent, so the compiler can see nothing is cut.
    std::array<char, 24> field{};
    std::snprintf(field.data(), field.size(), "%c0.%c%c%cE%c%02d", value < 0 ? '-' : ' ', t[0], t[2], t[3],
                  exponent < 0 ? '-' : '+', std::abs(exponent));
    return field.data();
}

std::string format_integer(int64_t value, int width) {
    if (width <= 0) return {};
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    const std::string_view digits(buffer);
    // A count is never hidden: one too wide for its field keeps its digits.
    if (static_cast<int>(digits.size()) >= width) return std::string(digits);
    return right_in(digits, width);
}

void right_justify_word(std::span<char> text, int n) {
    const int count = std::min(n, static_cast<int>(text.size()));
    if (count <= 1) return;
    int length = 0;  // the word is columns 1 to length
    for (int column = 2; column <= count; ++column) {
        if (text[column - 1] == ' ') {
            length = column - 1;
            break;
        }
    }
    if (length == 0) return;
    for (int k = length; k >= 1; --k) text[count - length + k - 1] = text[k - 1];
    std::fill_n(text.begin(), count - length, ' ');
}

}  // namespace hf::run
