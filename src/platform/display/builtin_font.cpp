// The built-in fixed-pitch font that every face name maps to: glyphs for the
// codes 32 to 126 drawn on a base cell of 6 x 10 pixels and scaled by nearest
// neighbour to the asked cell height. Other codes show a box.
//
// Base cell: columns 0-4 hold the glyph, column 5 is the gap; row 0 is the
// leading, rows 1-7 lie above the baseline (capitals fill them), rows 8-9
// below it (descenders). Scaling maps the ascent rows 0-7 onto the cell's
// ascent and rows 8-9 onto its descent separately, so the baseline stays
// exact at every size.
#include <algorithm>
#include <array>
#include <vector>

#include "platform/display/gdi_state.h"

namespace hf::platform::display::gdi {
namespace {

constexpr int base_width = 6;
constexpr int base_ascent = 8;
constexpr int base_descent = 2;
constexpr int glyphs_per_band = 8;
constexpr int band_rows = 9;  // base rows 1-9
constexpr int first_code = 32;
constexpr int last_code = 126;
constexpr int glyph_count = last_code - first_code + 1;
constexpr int box_glyph = glyph_count;
constexpr int max_cell = 4096;

// Eight glyphs a band, in code order from the space; '#' is ink.
constexpr const char* glyph_bands[][band_rows] = {
    {// space ! " # $ % & '
     "..... ..#.. .#.#. .#.#. ..#.. ##... .##.. ..#..",
     "..... ..#.. .#.#. ##### .#### ##..# #..#. ..#..",
     "..... ..#.. ..... .#.#. #.#.. ...#. #.#.. .....",
     "..... ..#.. ..... .#.#. .###. ..#.. .#... .....",
     "..... ..#.. ..... ##### ..#.# .#... #.#.# .....",
     "..... ..... ..... .#.#. ####. #..## #..#. .....",
     "..... ..#.. ..... ..... ..#.. ...## .##.# .....",
     "..... ..... ..... ..... ..... ..... ..... .....",
     "..... ..... ..... ..... ..... ..... ..... ....."},
    {// ( ) * + , - . /
     "...#. .#... ..... ..... ..... ..... ..... .....",
     "..#.. ..#.. ..#.. ..#.. ..... ..... ..... ....#",
     ".#... ...#. #.#.# ..#.. ..... ..... ..... ...#.",
     ".#... ...#. .###. ##### ..... ##### ..... ..#..",
     ".#... ...#. #.#.# ..#.. ..... ..... ..... .#...",
     "..#.. ..#.. ..#.. ..#.. .##.. ..... .##.. #....",
     "...#. .#... ..... ..... .##.. ..... .##.. .....",
     "..... ..... ..... ..... ..#.. ..... ..... .....",
     "..... ..... ..... ..... .#... ..... ..... ....."},
    {// 0 1 2 3 4 5 6 7
     ".###. ..#.. .###. .###. ...#. ##### ..##. #####",
     "#...# .##.. #...# #...# ..##. #.... .#... ....#",
     "#..## ..#.. ....# ....# .#.#. ####. #.... ...#.",
     "#.#.# ..#.. ...#. ..##. #..#. ....# ####. ..#..",
     "##..# ..#.. ..#.. ....# ##### ....# #...# .#...",
     "#...# ..#.. .#... #...# ...#. #...# #...# .#...",
     ".###. .###. ##### .###. ...#. .###. .###. .#...",
     "..... ..... ..... ..... ..... ..... ..... .....",
     "..... ..... ..... ..... ..... ..... ..... ....."},
    {// 8 9 : ; < = > ?
     ".###. .###. ..... ..... ...#. ..... .#... .###.",
     "#...# #...# .##.. .##.. ..#.. ..... ..#.. #...#",
     "#...# #...# .##.. .##.. .#... ##### ...#. ....#",
     ".###. .#### ..... ..... #.... ..... ....# ...#.",
     "#...# ....# .##.. .##.. .#... ##### ...#. ..#..",
     "#...# ...#. .##.. .##.. ..#.. ..... ..#.. .....",
     ".###. .##.. ..... ..#.. ...#. ..... .#... ..#..",
     "..... ..... ..... .#... ..... ..... ..... .....",
     "..... ..... ..... ..... ..... ..... ..... ....."},
    {// @ A B C D E F G
     ".###. .###. ####. .###. ###.. ##### ##### .###.",
     "#...# #...# #...# #...# #..#. #.... #.... #...#",
     "#.### #...# #...# #.... #...# #.... #.... #....",
     "#.#.# ##### ####. #.... #...# ####. ####. #.###",
     "#.### #...# #...# #.... #...# #.... #.... #...#",
     "#.... #...# #...# #...# #..#. #.... #.... #...#",
     ".###. #...# ####. .###. ###.. ##### #.... .####",
     "..... ..... ..... ..... ..... ..... ..... .....",
     "..... ..... ..... ..... ..... ..... ..... ....."},
    {// H I J K L M N O
     "#...# .###. ..### #...# #.... #...# #...# .###.",
     "#...# ..#.. ...#. #..#. #.... ##.## ##..# #...#",
     "#...# ..#.. ...#. #.#.. #.... #.#.# #.#.# #...#",
     "##### ..#.. ...#. ##... #.... #.#.# #..## #...#",
     "#...# ..#.. ...#. #.#.. #.... #...# #...# #...#",
     "#...# ..#.. #..#. #..#. #.... #...# #...# #...#",
     "#...# .###. .##.. #...# ##### #...# #...# .###.",
     "..... ..... ..... ..... ..... ..... ..... .....",
     "..... ..... ..... ..... ..... ..... ..... ....."},
    {// P Q R S T U V W
     "####. .###. ####. .###. ##### #...# #...# #...#",
     "#...# #...# #...# #...# ..#.. #...# #...# #...#",
     "#...# #...# #...# #.... ..#.. #...# #...# #...#",
     "####. #...# ####. .###. ..#.. #...# #...# #.#.#",
     "#.... #.#.# #.#.. ....# ..#.. #...# #...# #.#.#",
     "#.... #..#. #..#. #...# ..#.. #...# .#.#. ##.##",
     "#.... .##.# #...# .###. ..#.. .###. ..#.. #...#",
     "..... ..... ..... ..... ..... ..... ..... .....",
     "..... ..... ..... ..... ..... ..... ..... ....."},
    {// X Y Z [ \ ] ^ _
     "#...# #...# ##### .###. ..... .###. ..#.. .....",
     "#...# #...# ....# .#... #.... ...#. .#.#. .....",
     ".#.#. .#.#. ...#. .#... .#... ...#. #...# .....",
     "..#.. ..#.. ..#.. .#... ..#.. ...#. ..... .....",
     ".#.#. ..#.. .#... .#... ...#. ...#. ..... .....",
     "#...# ..#.. #.... .#... ....# ...#. ..... .....",
     "#...# ..#.. ##### .###. ..... .###. ..... .....",
     "..... ..... ..... ..... ..... ..... ..... #####",
     "..... ..... ..... ..... ..... ..... ..... ....."},
    {// ` a b c d e f g
     ".#... ..... #.... ..... ....# ..... ..##. .....",
     "..#.. ..... #.... ..... ....# ..... .#..# .....",
     "..... .###. #.##. .###. .##.# .###. .#... .####",
     "..... ....# ##..# #.... #..## #...# ###.. #...#",
     "..... .#### #...# #.... #...# ##### .#... #...#",
     "..... #...# #...# #...# #...# #.... .#... #...#",
     "..... .#### ####. .###. .#### .###. .#... .####",
     "..... ..... ..... ..... ..... ..... ..... ....#",
     "..... ..... ..... ..... ..... ..... ..... .###."},
    {// h i j k l m n o
     "#.... ..#.. ...#. #.... .##.. ..... ..... .....",
     "#.... ..... ..... #.... ..#.. ..... ..... .....",
     "#.##. .##.. ..##. #..#. ..#.. ##.#. #.##. .###.",
     "##..# ..#.. ...#. #.#.. ..#.. #.#.# ##..# #...#",
     "#...# ..#.. ...#. ##... ..#.. #.#.# #...# #...#",
     "#...# ..#.. ...#. #.#.. ..#.. #.#.# #...# #...#",
     "#...# .###. ...#. #..#. .###. #.#.# #...# .###.",
     "..... ..... #..#. ..... ..... ..... ..... .....",
     "..... ..... .##.. ..... ..... ..... ..... ....."},
    {// p q r s t u v w
     "..... ..... ..... ..... .#... ..... ..... .....",
     "..... ..... ..... ..... .#... ..... ..... .....",
     "####. .#### #.##. .###. ###.. #...# #...# #...#",
     "#...# #...# ##..# #.... .#... #...# #...# #...#",
     "#...# #...# #.... .###. .#... #...# #...# #.#.#",
     "#...# #...# #.... ....# .#..# #..## .#.#. #.#.#",
     "####. .#### #.... ####. ..##. .##.# ..#.. .#.#.",
     "#.... ....# ..... ..... ..... ..... ..... .....",
     "#.... ....# ..... ..... ..... ..... ..... ....."},
    {// x y z { | } ~ and the box of other codes
     "..... ..... ..... ...#. ..#.. .#... ..... #####",
     "..... ..... ..... ..#.. ..#.. ..#.. ..... #...#",
     "#...# #...# ##### ..#.. ..#.. ..#.. .#... #...#",
     ".#.#. #...# ...#. .#... ..#.. ...#. #.#.# #...#",
     "..#.. #...# ..#.. ..#.. ..#.. ..#.. ...#. #...#",
     ".#.#. #...# .#... ..#.. ..#.. ..#.. ..... #...#",
     "#...# .#### ##### ...#. ..#.. .#... ..... #####",
     "..... ....# ..... ..... ..#.. ..... ..... .....",
     "..... .###. ..... ..... ..... ..... ..... ....."},
};

// Bit c of rows[g][r] is column c of base row r of glyph g.
using glyph_table =
    std::array<std::array<std::uint8_t, base_ascent + base_descent>, glyph_count + 1>;

constexpr glyph_table parse_glyphs() {
  glyph_table table{};
  int glyph = 0;
  for (const auto& band : glyph_bands) {
    for (int k = 0; k < glyphs_per_band && glyph <= glyph_count; ++k, ++glyph) {
      for (int r = 0; r < band_rows; ++r) {
        std::uint8_t bits = 0;
        for (int c = 0; c < 5; ++c) {
          if (band[r][k * 6 + c] == '#') bits |= static_cast<std::uint8_t>(1u << c);
        }
        table[static_cast<std::size_t>(glyph)][static_cast<std::size_t>(r + 1)] = bits;
      }
    }
  }
  return table;
}

constexpr glyph_table glyph_rows = parse_glyphs();
static_assert(std::size(glyph_bands) * glyphs_per_band == glyph_count + 1);

int glyph_index(unsigned char code) {
  return code >= first_code && code <= last_code ? code - first_code : box_glyph;
}

}  // namespace

int cell_for_logical_height(int height) {
  if (height == 0) return 13;
  const long long cell = height < 0 ? -static_cast<long long>(height) : height;
  return static_cast<int>(std::min<long long>(cell, max_cell));
}

font_metrics metrics_for_cell(int cell) {
  font_metrics m;
  m.cell = std::max(1, std::min(cell, max_cell));
  m.descent = std::max(1, m.cell / 4);
  m.ascent = std::max(0, m.cell - m.descent);
  m.internal_leading = m.cell / 6;
  m.advance = std::max(1, (m.cell * 6 + 5) / 10);  // round(0.6 cell)
  return m;
}

void add_text_pixels(span_set& s, int x, int top, const char* text, int count,
                     const font_metrics& m, bool bold) {
  if (text == nullptr || count <= 0) return;
  // Base row and column for each cell row and column: nearest neighbour.
  std::array<int, max_cell> row_map{};
  for (int ty = 0; ty < m.cell; ++ty) {
    row_map[static_cast<std::size_t>(ty)] =
        ty < m.ascent ? (2 * ty + 1) * base_ascent / (2 * m.ascent)
                      : base_ascent + (2 * (ty - m.ascent) + 1) * base_descent / (2 * m.descent);
  }
  std::vector<int> column_map(static_cast<std::size_t>(m.advance));
  for (int tx = 0; tx < m.advance; ++tx) {
    column_map[static_cast<std::size_t>(tx)] = (2 * tx + 1) * base_width / (2 * m.advance);
  }
  const int y_lo = std::max(top, 0), y_hi = std::min(top + m.cell, s.height());
  for (int i = 0; i < count; ++i) {
    const long long left = static_cast<long long>(x) + static_cast<long long>(i) * m.advance;
    if (left >= s.width()) break;
    if (left + m.advance + 1 < 0) continue;
    const auto& rows =
        glyph_rows[static_cast<std::size_t>(glyph_index(static_cast<unsigned char>(text[i])))];
    const int cell_left = static_cast<int>(left);
    for (int y = y_lo; y < y_hi; ++y) {
      const std::uint8_t bits =
          rows[static_cast<std::size_t>(row_map[static_cast<std::size_t>(y - top)])];
      if (bits == 0) continue;
      int run = -1;
      for (int tx = 0; tx <= m.advance; ++tx) {
        const int column = tx < m.advance ? column_map[static_cast<std::size_t>(tx)] : base_width;
        const bool ink = column < 5 && (bits >> column & 1) != 0;
        if (ink && run < 0) run = tx;
        if (!ink && run >= 0) {
          // Bold: the glyph again one pixel to the right.
          s.add(y, cell_left + run, cell_left + tx + (bold ? 1 : 0));
          run = -1;
        }
      }
    }
  }
}

}  // namespace hf::platform::display::gdi
