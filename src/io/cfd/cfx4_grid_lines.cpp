// CFX4 grid file lines: fixed-column formatting of every record of the file.
#include "io/cfd/cfx4_grid_lines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace hf::io {
namespace {

// Row order matters: the writer numbers the typed patches type by type in this order, so moving a
// row renumbers patches in the file. The 2 or 3 decides whether a patch range is written as a face
// or as a box of cells. Names are blank-filled to six characters, and the writer strips those
// blanks when it builds a default patch name.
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

// Text longer than the width is kept whole, so a long name pushes the later columns right instead
// of being cut.
void append_padded(std::string& line, std::string_view text, std::size_t width) {
  line += text;
  if (text.size() < width) line.append(width - text.size(), ' ');
}

// 1PE13.6 of a single: -d.ddddddE+xx right-justified in 13 columns.
void append_exponent_field(std::string& line, float value) {
  char digits[32];
  char* end = digits;
  // Finite values go through to_chars, which ignores the locale, so the decimal point stays a
  // point. Infinities and NaN take the snprintf branch, which gives them in upper case.
  if (std::isfinite(value)) {
    end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 6).ptr;
    for (char* c = digits; c != end; ++c) {
      if (*c == 'e') *c = 'E';
    }
  } else {
    end = digits + std::snprintf(digits, sizeof digits, "%E", static_cast<double>(value));
  }
  const std::size_t length = static_cast<std::size_t>(end - digits);
  // 1.5 gives 1.500000E+00, 12 characters, so one blank goes before it; -1.5 fills all 13.
  if (length < 13) line.append(13 - length, ' ');
  line.append(digits, length);
}

}  // namespace

const std::array<cfx4_patch_type, cfx4_patch_type_count>& cfx4_patch_types() { return patch_types; }

// The match is case-sensitive, and the result is a position in patch_types, not a type number of
// the file.
std::optional<int> find_cfx4_patch_type(char letter) {
  for (int t = 0; t < cfx4_patch_type_count; ++t) {
    if (patch_types[static_cast<std::size_t>(t)].letter == letter) return t;
  }
  return std::nullopt;
}

// A number too long for its field widens it and still gets one leading blank, so neighbouring
// numbers never run together: with width 5, 12 becomes three blanks and 12, while 123456 becomes
// one blank and 123456.
std::string widening_integer(int64_t value, int width) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto length = static_cast<int>(end - digits);
  std::string field;
  field.reserve(static_cast<std::size_t>(std::max(width, length + 1)));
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
  // The type is cut to its six columns, unlike the name below.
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

void cfx4_vertex_line(std::string& line, float x, float y, float z) {
  // Clearing keeps the string's capacity, so a caller can reuse one string for many vertices.
  line.clear();
  for (float v : {x, y, z}) {
    line += "  ";
    append_exponent_field(line, v);
  }
}

}  // namespace hf::io
