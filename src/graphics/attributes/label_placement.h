// Placement of the number labels of the attribute pictures: the cell grid
// that keeps labels from overlapping each other and the caption boxes, the
// label point inside a projected face, and the small arithmetic the
// pictures share.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace hf::graphics {

inline constexpr int label_grid_cells = 512;
inline constexpr int label_grid_words = label_grid_cells * label_grid_cells / 32;

// 512 x 512 cells, row 0 at the top; cell k = 512 row + col is bit
// 31 - k mod 32 of word k / 32. A set cell is taken by a label.
struct label_cell_grid {
  std::array<uint32_t, label_grid_words> words{};
  void clear() { words.fill(0); }
  // Inline: a label picture tests a cell for each of its candidates.
  bool taken(int32_t row, int32_t col) const {
    const int32_t k = row * label_grid_cells + col;
    return ((words[static_cast<std::size_t>(k / 32)] >> (31 - k % 32)) & 1u) != 0;
  }
  void take(int32_t row, int32_t col) {
    const int32_t k = row * label_grid_cells + col;
    words[static_cast<std::size_t>(k / 32)] |= 1u << (31 - k % 32);
  }
  // Whether any cell of columns c0 to c1 (0 <= c0 <= c1 < 512) of a row is
  // taken, and taking them all: a word of the row at a time.
  bool any_taken(int32_t row, int32_t c0, int32_t c1) const {
    bool hit = false;
    for_row_words(row, c0, c1, [&](uint32_t word, uint32_t mask) { hit = hit || (words[word] & mask) != 0; });
    return hit;
  }
  void take_range(int32_t row, int32_t c0, int32_t c1) {
    for_row_words(row, c0, c1, [&](uint32_t word, uint32_t mask) { words[word] |= mask; });
  }

 private:
  // Cell (row, col) is bit 31 - col % 32 of word row * 16 + col / 32.
  template <class Visit>
  static void for_row_words(int32_t row, int32_t c0, int32_t c1, const Visit& visit) {
    constexpr int32_t row_words = label_grid_cells / 32;
    for (int32_t w = c0 / 32; w <= c1 / 32; ++w) {
      const int32_t a = std::max(c0 - 32 * w, 0), b = std::min(c1 - 32 * w, 31);
      const uint32_t mask = (~0u >> a) & (~0u << (31 - b));
      visit(static_cast<uint32_t>(row * row_words + w), mask);
    }
  }
};

// The cell of picture point (x, y): int(512 x + 1) - 1 and
// int(512 (1 - y) + 1) - 1, so a point just off the picture gives -1.
int32_t label_cell_column(float x);
int32_t label_cell_row(float y);

// A label of n characters, scale cells a character wide and h cells high,
// with its lower-left corner in cell (row, col): 0 when its rectangle (with
// a margin above and to the right) was free and is now taken, 1 when it
// does not fit or touches a label (the grid is then unchanged).
int32_t reserve_label_cells(int32_t col, int32_t row, label_cell_grid& grid, float scale, int32_t h, int32_t n);
// The display pictures' form: rows max(row - h - 2, 0) to row - 1, columns
// col + 1 to min(col + int(n scale + 1) + 1, 511); refused (1, nothing
// taken) when col < 0, row > 511, row - h - 3 < 0, col + 2 + int(n scale)
// > 511 or a cell is taken.
int32_t reserve_label_cells_display(int32_t col, int32_t row, label_cell_grid& grid, float scale, int32_t h,
                                    int32_t n);
// The same as reserve_label_cells, and no pixel under the label may hold more than eye_depth_limit
// in buffer (width pixels a row): the caption boxes hold 32766. Pixels
// outside the buffer hold nothing.
int32_t reserve_label_cells_at(std::span<const uint16_t> buffer, int32_t width, int32_t height, int32_t col,
                               int32_t row, label_cell_grid& grid, float scale, int32_t h, int32_t n,
                               int32_t eye_depth_limit);

// The label point of a projected quadrilateral (mode 0) or triangle (mode
// 1), corners in raster columns x, rows y and raster depths z. A
// quadrilateral with one edge far shorter than the others comes back as
// mode 1; in mode 1 a corner of the shortest edge is replaced by corner 4
// in the caller's arrays. izo is -1 when there is no point (its row misses
// the face, or the point lies behind eye_depth_limit).
struct face_label {
  float xo = 0, yo = 0, zo = 0;
  int32_t ixo = 0, iyo = 0, izo = -1;
};
face_label face_label_point(int32_t& mode, std::array<float, 4>& x, std::array<float, 4>& y, std::array<float, 4>& z,
                            int32_t eye_depth_limit);

// Characters of n in decimal, with its sign.
int32_t integer_text_width(int32_t n);

// (ux, uy) = len along the direction from point 1 to point 2; returns 1 and
// leaves them unchanged when the points are not farther apart than 2 len.
int32_t unit_direction_2d(float& ux, float& uy, float x1, float y1, float x2, float y2, float len);

}  // namespace hf::graphics
