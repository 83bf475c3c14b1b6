// Label text written pixel by pixel into the view image, glyph first and
// outline after, so that a label stands out on any background; and the
// point inside a face where an overlay puts its label.
#include "graphics/raster/raster_label.h"

#include <string_view>

#include "graphics/raster/depth_segment.h"
#include "platform/draw/image_buffer.h"

namespace hf::graphics {
namespace {

using glyph = std::array<uint16_t, 15>;

// Rows 13 down to 4 of a character, 7 pixels wide (bits 14 to 8).
struct glyph_picture {
  // Used directly as an index into the 128-entry font tables, so it must lie within 0 to 127.
  char code;
  std::array<std::string_view, 10> rows;
};

// A character without an entry here keeps an all-zero glyph and outline: it draws nothing but
// still takes its 9 columns in a label.
constexpr glyph_picture glyph_pictures[] = {
    {'0', {".#####.", "#.....#", "#....##", "#...#.#", "#..#..#", "#.#...#", "##....#", "#.....#", "#.....#", ".#####."}},
    {'1', {"...#...", "..##...", ".#.#...", "...#...", "...#...", "...#...", "...#...", "...#...", "...#...", ".#####."}},
    {'2', {".#####.", "#.....#", "......#", ".....#.", "....#..", "...#...", "..#....", ".#.....", "#......", "#######"}},
    {'3', {".#####.", "#.....#", "......#", "......#", "..####.", "......#", "......#", "......#", "#.....#", ".#####."}},
    {'4', {"....##.", "...#.#.", "..#..#.", ".#...#.", "#....#.", "#######", ".....#.", ".....#.", ".....#.", ".....#."}},
    {'5', {"#######", "#......", "#......", "######.", "......#", "......#", "......#", "......#", "#.....#", ".#####."}},
    {'6', {".#####.", "#......", "#......", "######.", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", ".#####."}},
    {'7', {"#######", "......#", ".....#.", "....#..", "...#...", "..#....", "..#....", "..#....", "..#....", "..#...."}},
    {'8', {".#####.", "#.....#", "#.....#", "#.....#", ".#####.", "#.....#", "#.....#", "#.....#", "#.....#", ".#####."}},
    {'9', {".#####.", "#.....#", "#.....#", "#.....#", "#.....#", ".######", "......#", "......#", "......#", ".#####."}},
    {'.', {".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......", "..##...", "..##..."}},
    {'-', {".......", ".......", ".......", ".......", ".......", ".#####.", ".......", ".......", ".......", "......."}},
};

struct glyph_font {
  std::array<glyph, 128> glyphs{};
  std::array<glyph, 128> outlines{};
};

constexpr glyph_font build_font() {
  glyph_font f;
  for (const glyph_picture& p : glyph_pictures) {
    glyph& g = f.glyphs[static_cast<std::size_t>(p.code)];
    for (std::size_t i = 0; i < 10; ++i) {
      uint16_t bits = 0;
      for (std::size_t b = 0; b < 7; ++b) {
        // Picture column 0 goes to bit 14, column 6 to bit 8; ".#####." becomes bits 13 to 9,
        // 0x3E00.
        if (p.rows[i][b] == '#') bits = static_cast<uint16_t>(bits | (1u << (14 - b)));
      }
      // The top picture row lands in row 13 and the last in row 4, which leaves rows 14 and 3 free
      // for the outline.
      g[13 - i] = bits;
    }
  }
  // The outline: the pixels next to the glyph (left, right, above, below)
  // that are not part of it, within rows 3 to 14 and bits 15 to 7.
  for (std::size_t c = 0; c < 128; ++c) {
    const glyph& g = f.glyphs[c];
    for (std::size_t k = 3; k < 15; ++k) {
      // Widened to 32 bits before shifting; bits 14 to 8 then spread to 15 and 7 at most. Row 13
      // of '1' is 0x0800 and the row below it 0x1800, so near is 0x1C00 and the outline 0x1400.
      uint32_t near = (static_cast<uint32_t>(g[k]) << 1) | (static_cast<uint32_t>(g[k]) >> 1);
      if (k > 0) near |= g[k - 1];
      if (k + 1 < 15) near |= g[k + 1];
      f.outlines[c][k] = static_cast<uint16_t>(near & ~static_cast<uint32_t>(g[k]) & 0xFF80u);
    }
  }
  return f;
}

constexpr glyph_font raster_font = build_font();

constexpr const glyph_font& font() { return raster_font; }

// Codes outside the table fall back to entry 0, which has no picture and so is blank.
std::size_t glyph_index(int32_t code) { return code >= 0 && code < 128 ? static_cast<std::size_t>(code) : 0; }

void write_pass(const render_image_state& im, const view_raster& v, int32_t r0, int32_t c0, std::string_view text,
                int32_t direction, const std::array<glyph, 128>& table) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const glyph& g = table[glyph_index(static_cast<unsigned char>(text[i]))];
    // Bit b lands in column left - b, so a character with its outline covers c0 + 9i - 1 to c0 +
    // 9i + 7. The next one starts at c0 + 9i + 8, so neighbouring outlines touch but do not
    // overlap.
    const int32_t left = c0 + 9 * static_cast<int32_t>(i) + 14;
    for (int32_t k = 3; k <= 14; ++k) {
      const uint16_t bits = g[static_cast<std::size_t>(k)];
      if (bits == 0) continue;
      for (int32_t b = 15; b >= 7; --b) {
        if ((bits >> b & 1u) == 0) continue;
        const int32_t row = r0 + direction * k, column = left - b;
        // Clipping is done for each pixel, so a label across the edge is drawn in part.
        if (v.inside(row, column)) put_placed_pixel(v, im, im.line_pixel_values, row, column);
      }
    }
  }
}

}  // namespace

const std::array<uint16_t, 15>& raster_glyph(int32_t code) { return font().glyphs[glyph_index(code)]; }

const std::array<uint16_t, 15>& raster_glyph_outline(int32_t code) { return font().outlines[glyph_index(code)]; }

void draw_raster_label(render_image_state& im, const view_raster& v, float row, float column, std::string_view text,
                       int32_t direction, bool suppressed) {
  if (text.empty() || suppressed) return;
  const int32_t dir = direction < 0 ? -1 : 1;
  // Puts glyph row 4, the foot of the characters, on the given row: for row 100, direction +1
  // fills rows 100 to 109 and direction -1 rows 100 down to 91.
  const int32_t r0 = truncate_code(row) - 4 * dir;
  const int32_t c0 = truncate_code(column);
  // The glyph pass must come first, because packing black below overwrites the line colour it
  // draws with. The outline pass leaves the glyph pixels alone, as the two tables share no bit.
  write_pass(im, v, r0, c0, text, dir, font().glyphs);
  platform::draw::pack_pixel(0, 0, 0, im.line_pixel_values);
  write_pass(im, v, r0, c0, text, dir, font().outlines);
}

face_label view_face_point(int32_t& triangle_flag, std::array<float, 4>& rows, std::array<float, 4>& columns,
                           std::array<float, 4>& depths) {
  // The face's rows span the point's column: they take the place of x.
  return face_label_point(triangle_flag, rows, columns, depths, max_depth_code);
}

}  // namespace hf::graphics
