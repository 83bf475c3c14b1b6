// CFX4 grid file lines: the fixed-column records of the grid file and the
// table of its patch types. Every line of the file is built here; the writer
// decides what goes into them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hf::io {

// One row of cfx4_patch_type_table: the letter that marks a region name
// (after the escape character), the patch's dimension and its type name as
// written (the first six characters of an eight-character name).
struct cfx4_patch_type {
  char letter;
  int32_t dimension;  // 2 a face patch, 3 a volume patch
  std::string_view name;
};

inline constexpr int cfx4_patch_type_count = 11;

// The eleven patch types in the order in which typed patches are listed.
[[nodiscard]] const std::array<cfx4_patch_type, cfx4_patch_type_count>& cfx4_patch_types();

// The table entry (0-based) of a type letter; nothing for any other character.
[[nodiscard]] std::optional<int> find_cfx4_patch_type(char letter);

// Glue patches carry this type, which is not in the table.
inline constexpr std::string_view cfx4_glue_patch_type = "BLKBDY";

// value right-justified in width columns; a value too wide for them is
// written as a blank and all its digits, so the field grows rather than
// losing the number.
[[nodiscard]] std::string widening_integer(int64_t value, int width);

// A patch range in cells as the range line writes it: i, j, k low and high,
// the direction code (1-3 the high I, J, K face, 4-6 the low face, 0 a
// volume patch).
struct cfx4_cell_range {
  std::array<int32_t, 6> bounds{};  // ilo, ihi, jlo, jhi, klo, khi
  int32_t direction = 0;
};

// The literal heading lines, in file order.
inline constexpr std::string_view cfx4_title_line = "/* GRID FILE FOR FLOW 3D( REL 3 ) FROM Hexforge */";
inline constexpr std::string_view cfx4_block_heading = "/* BLOCK NAMES AND SIZE (NI,NJ,NK) */";
inline constexpr std::string_view cfx4_patch_heading = "/* PATCH TYPE, NAME, NO., RANGE, DIREC, BLK NO, AND LABEL */";
inline constexpr std::string_view cfx4_glue_heading = "/* BLOCK TO BLOCK GLUEING INFORMATION */";
inline constexpr std::string_view cfx4_last_line = "/* *** LAST LINE OF GRID FILE *** */";

struct cfx4_counts {
  int64_t blocks = 0, patches = 0, glues = 0, cells = 0, vertices = 0;
};

[[nodiscard]] std::string cfx4_counts_line(const cfx4_counts& c);
// "BLOCK-n" padded to 32 columns, then the cell counts of the three directions.
[[nodiscard]] std::string cfx4_block_line(int64_t block, const std::array<int64_t, 3>& cells);
// Type (6 columns, cut to six characters), name (32 columns; a longer name is
// kept whole) and patch number.
[[nodiscard]] std::string cfx4_patch_line(std::string_view type, std::string_view name, int64_t number);
[[nodiscard]] std::string cfx4_range_line(const cfx4_cell_range& range, int64_t block, int64_t label);
// The patch numbers of the two sides, the second block's axis codes for the
// first block's I, J and K, and the glue number.
[[nodiscard]] std::string cfx4_glue_line(int64_t first, int64_t second, const std::array<int32_t, 3>& axes,
                                         int64_t glue);
[[nodiscard]] std::string cfx4_vertex_heading(int64_t block);
// A vertex line holds three fields of 13 columns, each after two blanks,
// in 1PE13.6: seven significant digits.
inline constexpr std::size_t cfx4_vertex_line_columns = 45;
inline constexpr int cfx4_vertex_digits = 7;
// Writes the vertex line of (x, y, z) and its line end, '\n', at out
// (cfx4_vertex_line_columns + 1 characters); returns the end.
char* put_cfx4_vertex_line(char* out, float x, float y, float z);
// The same line into line, replacing what it held, without its end.
void cfx4_vertex_line(std::string& line, float x, float y, float z);

}  // namespace hf::io
