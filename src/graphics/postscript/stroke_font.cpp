// The stroke font of the EPS previews: 94 glyphs of the printable codes 33
// to 126 in a cell 8 units wide and 12 high (base line y = 2, capitals to
// y = 11, descenders to y = 0), each a run of points with pen lifts.
#include <array>
#include <string_view>

#include "graphics/postscript/eps_preview.h"

namespace hf::graphics {
namespace {

// Parses a compact text table of glyph outlines into byte tables at compile time and draws preview
// text from them as straight segments. load_stroke_font turns each glyph string into x and y bytes
// with lift bytes between strokes and records where each glyph begins; draw_stroke_text finds a
// character through those starts and passes joined points to rasterise_preview_segment. The starts
// are 1-based, so a reader of the tables subtracts 1. The text position is kept in the bitmap and
// moves on with each character.
constexpr unsigned char pen_lift = 17;
constexpr int glyph_count = 94;

// Each point is two characters, x ('0'-'6') then y ('0'-'9', 'a', 'b');
// '|' lifts the pen.
constexpr std::array<std::string_view, glyph_count> glyph_text{
    "3233|363b", "292b|494b", "232a|434a|0565|0868", "594a2a191827465554432314|323b",
    "026b|19292a1a19|4353544443", "62181a2b3b4a490503123265", "393b", "4b292442", "2b494422",
    "3539|1658|1856", "3438|1656", "333220", "1656", "3233", "026b",
    "1204091b5b696452125b", "193b32|1252", "0a1b5b6a680262", "0a1b5b6a685727|576663521203",
    "525b0565", "6b0b07576663521203", "5b2b0903125263665707", "0b6b22",
    "17080a1b5b6a68571706031252636657", "1242646a5b1b0a071666",
    "3435|3839", "3839|353422", "591653", "1555|1757", "195613", "0a1b5b6a693635|3233",
    "5458282454656a5b1b0a031252",
    "023b62|1555", "020b5b6a685707|5766635202", "6a5b1b0a03125263", "020b4b69644202", "62020b6b|0747",
    "020b6b|0747", "6a5b1b0a031252636636", "020b|626b|0767", "1252|323b|1b5b", "04031242535b3b",
    "020b|6b05|2762", "0b0262", "020b366b62", "020b626b", "1204091b5b69645212", "020b5b6a685707",
    "1204091b5b69645212|4462", "020b5b6a685707|3762", "6a5b1b0a0817576663521203", "0b6b|323b",
    "0b031252636b", "0b326b", "0b1237526b", "026b|0b62", "0b366b|3632", "0b6b0262",
    "4b2b2242", "0b62", "2b4b4222", "193b59", "0161", "2b39",
    "18586762|66160503125263", "0b02|0628586763522204", "6758180703125263", "6b62|6648180703124264",
    "05656758180703125263", "5b3b2a22|0848", "00405158|5748180605134354", "0b02|0628586762",
    "3238|3a3b", "38312000|3a3b", "0b02|5804|2562", "2b3b32|2242", "0802|0718283732|3748586762",
    "0802|0628586762", "120307185867635212", "0800|0628586763522204", "6860|6648180703124264",
    "0802|06285867", "6758180715556463521203", "2b233252|0848", "0803124264|6862", "083268",
    "0812365268", "0862|0268", "0832|6810", "08680262", "4b3a3827363342", "323b", "2b3a3847363322",
    "0a1b2b49596a"};

// Letters go on from 10, so 'b' is 11, the top of the capitals. The character is not checked: the
// glyph table must keep to the digits, 'a' and 'b'.
constexpr int coordinate(char c) { return c >= 'a' ? 10 + (c - 'a') : c - '0'; }

constexpr int byte_count() {
  int n = 0;
  for (std::string_view g : glyph_text)
    for (char c : g) n += c == '|' ? 2 : 1;  // '|' counts as one lift byte, a point as two
  return n;
}

// There is one start more than there are glyphs: glyph g runs from starts[g] - 1 up to, but not
// including, starts[g + 1] - 1, and the extra start closes the last glyph.
struct font_tables {
  std::array<int32_t, glyph_count + 1> starts{};
  std::array<unsigned char, byte_count() + 1> bytes{};
};

constexpr font_tables load_stroke_font() {
  font_tables t{};
  int at = 0;
  for (std::size_t g = 0; g < glyph_count; ++g) {
    // For '!' nine bytes are stored (two points, a lift, two points), so starts[0] is 1 and
    // starts[1] is 10.
    t.starts[g] = at + 1;
    const std::string_view text = glyph_text[g];
    for (std::size_t i = 0; i < text.size();) {
      if (text[i] == '|') {
        t.bytes[static_cast<std::size_t>(at++)] = pen_lift;
        ++i;
        continue;
      }
      // Characters are taken in pairs, so a stroke with an odd number of them would swallow the
      // next '|' as a coordinate.
      t.bytes[static_cast<std::size_t>(at++)] = static_cast<unsigned char>(coordinate(text[i]));
      t.bytes[static_cast<std::size_t>(at++)] = static_cast<unsigned char>(coordinate(text[i + 1]));
      i += 2;
    }
  }
  t.starts[glyph_count] = at + 1;
  return t;
}

constexpr font_tables font = load_stroke_font();

}  // namespace

stroke_font_view stroke_font() { return {font.starts, font.bytes}; }

void draw_stroke_text(preview_bitmap& bitmap, float x, float y, std::string_view text) {
  bitmap.text_x = x;
  bitmap.text_y = y;
  for (const char ch : text) {
    // 'A' is code 65 and gives 33, so its bytes lie between starts[32] and starts[33]. A space
    // gives 0 and codes above 126 exceed glyph_count: both draw nothing but still take up a cell.
    const int c = static_cast<unsigned char>(ch) - 32;
    if (c >= 1 && c <= glyph_count) {
      bool pen_down = false;
      float px = 0, py = 0;
      const int last = font.starts[static_cast<std::size_t>(c)] - 1;
      for (int b = font.starts[static_cast<std::size_t>(c - 1)] - 1; b < last;) {
        // No coordinate exceeds 11, so an x byte cannot be mistaken for the lift value 17.
        if (font.bytes[static_cast<std::size_t>(b)] == pen_lift) {
          pen_down = false;
          ++b;
          continue;
        }
        const float gx = bitmap.text_x + font.bytes[static_cast<std::size_t>(b)] * bitmap.x_unit;
        const float gy = bitmap.text_y + font.bytes[static_cast<std::size_t>(b + 1)] * bitmap.y_unit;
        b += 2;
        // The first point of a stroke only places the pen; without this test separate strokes
        // would be joined.
        if (pen_down) rasterise_preview_segment(bitmap, px, py, gx, gy);
        px = gx;
        py = gy;
        pen_down = true;
      }
    }
    bitmap.text_x += 8.0f * bitmap.x_unit;
  }
}

}  // namespace hf::graphics
