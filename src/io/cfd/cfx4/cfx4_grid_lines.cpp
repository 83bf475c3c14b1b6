// CFX4 grid file lines: fixed-column formatting of every record of the file.
#include "io/cfd/cfx4/cfx4_grid_lines.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace hf::io {
namespace {

// Builds the text of each record in memory; nothing here does input or output or keeps state
// between calls. The string builders join integer fields from one helper, which widens a field
// rather than losing digits, with names padded to their columns. Vertex lines take a faster path
// straight into the caller's buffer: a single is scaled to a seven-digit integer in exact 128-bit
// arithmetic, and the standard library formats the values that path declines. Both paths fill the
// same 13 columns, so a vertex line has a constant length.
constexpr std::array<cfx4_patch_type, cfx4_patch_type_count> patch_types{{
    {'O', 2, "OUTLET"},
    {'I', 2, "INLET "},
    {'P', 2, "PRESS "},
    {'S', 2, "SYMMET"},
    {'W', 2, "WALL  "},
    {'C', 2, "CNDBDY"},
    {'2', 2, "USER2D"},
    {'L', 3, "SOLID "},
    {'N', 3, "SOLCON"},
    {'R', 3, "POROUS"},
    {'3', 3, "USER3D"},
}};

constexpr std::size_t name_columns = 32;
constexpr std::size_t type_columns = 6;

// Pads but does not cut: text longer than width goes in whole and moves the later columns right,
// so a caller that needs a hard limit shortens the text first.
void append_padded(std::string& line, std::string_view text, std::size_t width) {
  line += text;
  if (text.size() < width) line.append(width - text.size(), ' ');
}

constexpr std::size_t exponent_field_columns = 13;

// 1PE13.6 of a single through the library: -d.ddddddE+xx right-justified
// in 13 columns, INF and NAN as printf writes them.
void put_exponent_field_by_library(char* out, float value) {
  char digits[32];
  char* end = digits;
  if (std::isfinite(value)) {
    end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 6).ptr;
    for (char* c = digits; c != end; ++c) {
      if (*c == 'e') *c = 'E';
    }
  } else {
    end = digits + std::snprintf(digits, sizeof digits, "%E", static_cast<double>(value));
  }
  // The to_chars result has no terminating zero, so the length comes from the end pointer. The cap
  // keeps the copy inside the caller's 13 columns and the padding count from wrapping below zero.
  const auto length = std::min(static_cast<std::size_t>(end - digits), exponent_field_columns);
  std::memset(out, ' ', exponent_field_columns - length);
  std::memcpy(out + exponent_field_columns - length, digits, length);
}

using uint128 = unsigned __int128;

// The last entry, 10^38, is the largest power of ten that 128 bits hold, which sets the lower
// limit of p in scaled_digits.
constexpr std::array<uint128, 39> make_powers_of_ten() {
  std::array<uint128, 39> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}
constexpr std::array<uint128, 39> powers_of_ten = make_powers_of_ten();

constexpr std::array<char, 200> make_digit_pairs() {
  std::array<char, 200> d{};
  for (std::size_t i = 0; i < 100; ++i) {
    d[2 * i] = static_cast<char>('0' + i / 10);
    d[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return d;
}
constexpr std::array<char, 200> digit_pairs = make_digit_pairs();

// v must be at most 99, since it indexes the pair table directly: 47 copies the two characters at
// offset 94.
void put_two_digits(char* out, uint32_t v) { std::memcpy(out, digit_pairs.data() + 2 * v, 2); }

// The seven significant digits of m 2^e (m < 2^24) at decimal scale p, that
// is m 2^e 10^p rounded to the nearest integer, ties to even, as the library
// rounds: the product is formed exactly in 128 bits. truncated is the value
// before rounding. False when the exact product does not fit.
bool scaled_digits(uint64_t m, int e, int p, uint64_t& truncated, uint64_t& rounded) {
  // The upper limit keeps the product in range: 10^27 is below 2^90, so with m below 2^24 it stays
  // under 2^114.
  if (p < -38 || p > 27) return false;
  uint128 quotient = 0;
  bool above_half = false, at_half = false;
  if (p >= 0 && e >= 0) {
    // Four bits for each power of ten is more than the 3.33 needed, so with the 24 bits of m the
    // shifted product stays within 124 bits.
    if (e + 4 * p > 100) return false;
    quotient = (uint128{m} * powers_of_ten[static_cast<std::size_t>(p)]) << e;
  } else if (p >= 0) {
    const int s = -e;
    if (s >= 127) return false;
    const uint128 n = uint128{m} * powers_of_ten[static_cast<std::size_t>(p)];
    quotient = n >> s;
    // The bits shifted out are the remainder. For 1000000.5 at p = 0, s is 4 and rest equals half
    // at 8, so the even 1000000 stays; 1000001.5 becomes 1000002.
    const uint128 rest = n & ((uint128{1} << s) - 1), half = uint128{1} << (s - 1);
    above_half = rest > half;
    at_half = rest == half;
  } else {
    if (e < -2 || e > 104) return false;
    const uint128 n = e >= 0 ? uint128{m} << e : uint128{m};
    const uint128 d = e >= 0 ? powers_of_ten[static_cast<std::size_t>(-p)] : powers_of_ten[static_cast<std::size_t>(-p)] << -e;
    quotient = n / d;
    const uint128 twice_rest = 2 * (n - quotient * d);
    above_half = twice_rest > d;
    at_half = twice_rest == d;
  }
  // This bound makes the narrowing to 64 bits lossless and leaves room for the rounding step to
  // add one.
  if (quotient >= uint128{1} << 62) return false;
  truncated = static_cast<uint64_t>(quotient);
  rounded = truncated + ((above_half || (at_half && (truncated & 1) != 0)) ? 1 : 0);
  return true;
}

// 1PE13.6 of a single, as put_exponent_field_by_library writes it, from the
// exact binary value in integer arithmetic; the library takes the values
// this does not cover (below 1e-21 in size, subnormal, INF and NAN).
void put_exponent_field(char* out, float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const uint32_t biased = (bits >> 23) & 0xffu;
  const uint32_t fraction = bits & 0x7fffffu;
  // The sign is set before the zero test, so negative zero keeps its minus. The library path
  // rewrites all 13 columns, this one included.
  out[0] = negative ? '-' : ' ';
  if (biased == 0 && fraction == 0) {
    std::memcpy(out + 1, "0.000000E+00", 12);
    return;
  }
  if (biased == 0 || biased == 0xffu) {
    put_exponent_field_by_library(out, value);
    return;
  }
  // Restores the implicit leading bit of a normal single, so the value is exactly m 2^e; 150 is
  // the exponent bias 127 plus the 23 fraction bits.
  const uint64_t m = fraction | 0x800000u;
  const int e = static_cast<int>(biased) - 150;
  // The decimal exponent of 2^(e + 23) (floor of its log10), which the
  // value's is or exceeds by one; corrected below from the digits.
  int exponent = ((e + 23) * 78913) >> 18;
  uint64_t truncated = 0, rounded = 0;
  for (int tries = 0;; ++tries) {
    // The limit on tries guarantees that the loop ends. An exponent below -21 would ask for a
    // scale above 27, which scaled_digits refuses.
    if (tries == 3 || exponent < -21 || !scaled_digits(m, e, 6 - exponent, truncated, rounded)) {
      put_exponent_field_by_library(out, value);
      return;
    }
    // The test uses the truncated value, so rounding cannot disturb the choice of exponent. For 12
    // the estimate is 0 and gives 12,000,000; the next pass with exponent 1 gives 1,200,000,
    // printed as 1.200000E+01.
    if (truncated >= 10'000'000) {
      ++exponent;
    } else if (truncated < 1'000'000) {
      --exponent;
    } else {
      break;
    }
  }
  // Rounding 9,999,999 up gives an eighth digit; the carry moves into the exponent, so the
  // mantissa prints as 1.000000.
  if (rounded == 10'000'000) {
    rounded = 1'000'000;
    ++exponent;
  }
  const auto d = static_cast<uint32_t>(rounded);
  out[1] = static_cast<char>('0' + d / 1'000'000);
  out[2] = '.';
  // The six decimals go out in pairs: 1234567 leaves 234567, written as 23, 45 and 67.
  const uint32_t rest = d % 1'000'000;
  put_two_digits(out + 3, rest / 10'000);
  put_two_digits(out + 5, rest / 100 % 100);
  put_two_digits(out + 7, rest % 100);
  out[9] = 'E';
  out[10] = exponent < 0 ? '-' : '+';
  put_two_digits(out + 11, static_cast<uint32_t>(exponent < 0 ? -exponent : exponent));
}

}  // namespace

const std::array<cfx4_patch_type, cfx4_patch_type_count>& cfx4_patch_types() { return patch_types; }

// The match is case-sensitive, and the index returned is also the type's rank in the output order.
std::optional<int> find_cfx4_patch_type(char letter) {
  for (int t = 0; t < cfx4_patch_type_count; ++t) {
    if (patch_types[static_cast<std::size_t>(t)].letter == letter) return t;
  }
  return std::nullopt;
}

std::string widening_integer(int64_t value, int width) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto length = static_cast<int>(end - digits);
  std::string field;
  field.reserve(static_cast<std::size_t>(std::max(width, length + 1)));
  // At width 5, 12345 fills the field exactly, while 123456 becomes a blank and six digits, seven
  // columns in all. That blank keeps the number apart from the field before it.
  if (length <= width) {
    field.append(static_cast<std::size_t>(width - length), ' ');
  } else {
    field += ' ';
  }
  field.append(digits, static_cast<std::size_t>(length));
  return field;
}

std::string cfx4_counts_line(const cfx4_counts& c) {
  return widening_integer(c.blocks, 5) + " " + widening_integer(c.patches, 6) + " " + widening_integer(c.glues, 6) +
         " " + widening_integer(c.cells, 6) + " " + widening_integer(c.vertices, 6);
}

std::string cfx4_block_line(int64_t block, const std::array<int64_t, 3>& cells) {
  std::string line;
  append_padded(line, "BLOCK-" + std::to_string(block), name_columns);
  for (int64_t n : cells) line += "  " + widening_integer(n, 6);
  return line;
}

std::string cfx4_patch_line(std::string_view type, std::string_view name, int64_t number) {
  std::string line;
  append_padded(line, type.substr(0, type_columns), type_columns);
  line += "  ";
  append_padded(line, name, name_columns);
  line += " " + widening_integer(number, 10);
  return line;
}

std::string cfx4_range_line(const cfx4_cell_range& range, int64_t block, int64_t label) {
  std::string line = widening_integer(range.bounds[0], 5);
  for (std::size_t b = 1; b < range.bounds.size(); ++b) line += " " + widening_integer(range.bounds[b], 5);
  line += " " + widening_integer(range.direction, 5);
  line += " " + widening_integer(block, 8) + " " + widening_integer(label, 7);
  return line;
}

std::string cfx4_glue_line(int64_t first, int64_t second, const std::array<int32_t, 3>& axes, int64_t glue) {
  std::string line = widening_integer(first, 5) + "     " + widening_integer(second, 5);
  for (int32_t a : axes) line += " " + widening_integer(a, 5);
  line += "               " + widening_integer(glue, 5);
  return line;
}

std::string cfx4_vertex_heading(int64_t block) {
  return "/* VERTEX CO-ORDS (X,Y,Z) FOR BLOCK " + widening_integer(block, 5) + " */";
}

// Writes exactly 46 characters and no terminating zero. The constant length lets a caller compute
// where line n starts and have several threads fill one buffer.
char* put_cfx4_vertex_line(char* out, float x, float y, float z) {
  for (const float v : {x, y, z}) {
    out[0] = ' ';
    out[1] = ' ';
    put_exponent_field(out + 2, v);
    out += 2 + exponent_field_columns;
  }
  *out = '\n';
  return out + 1;
}

void cfx4_vertex_line(std::string& line, float x, float y, float z) {
  // The extra character takes the line end, which the assignment below leaves out.
  char text[cfx4_vertex_line_columns + 1];
  put_cfx4_vertex_line(text, x, y, z);
  line.assign(text, cfx4_vertex_line_columns);
}

}  // namespace hf::io
