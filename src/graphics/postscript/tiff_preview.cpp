// TIFF preview and binary EPS header: an uncompressed one-bit TIFF of the
// preview bitmap (0 black) with one strip a row, and the DOS EPS header.
#include "graphics/postscript/tiff_preview.h"

#include <bit>
#include <cstdio>
#include <vector>

namespace hf::graphics {
namespace {

// Builds the bytes that surround the image in a binary EPS file: the TIFF header with its
// directory and field data, and the fixed EPS header. directory() lists the fields once, and both
// tiff_preview_length and tiff_preview_header work from that list, so the announced length and the
// written bytes agree as long as they get the same size and texts. Field data that does not fit in
// an entry is placed after the directory in entry order, and the image rows follow it. byte_writer
// puts the numbers in the chosen byte order.
enum class tiff_type : uint16_t { ascii = 2, short_value = 3, long_value = 4 };

struct entry {
  uint16_t tag;
  tiff_type type;
  uint32_t count;
  uint32_t value = 0;        // a SHORT or LONG value
  std::string data;          // field data (offset in the entry), or an in-entry text
};

// A text field: the characters, a zero byte and a second one for an even
// length: 2 floor(L / 2) + 2 bytes.
std::string text_field(std::string_view text) {
  // A text of 3 characters becomes 4 bytes and one of 4 becomes 6. The even length keeps the data
  // that follows at an even offset, as TIFF requires.
  std::string s(text);
  s.push_back('\0');
  if (text.size() % 2 == 0) s.push_back('\0');
  return s;
}

std::vector<entry> directory(int32_t width, int32_t height, const tiff_texts& t) {
  const auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  // The bytes that hold pixels, without the padding: a width of 100 gives 13 here, while the rows
  // lie 16 bytes apart in the file.
  const uint32_t row_bytes = (w + 7) / 8;
  const uint32_t padded = 4 * ((w + 31) / 32);
  std::vector<entry> e;
  // TIFF wants the entries in ascending tag order, so a new field must be inserted at its place
  // and not simply appended.
  e.push_back({254, tiff_type::long_value, 1, 0, {}});
  e.push_back({256, tiff_type::short_value, 1, w, {}});
  e.push_back({257, tiff_type::short_value, 1, h, {}});
  e.push_back({258, tiff_type::short_value, 1, 1, {}});
  e.push_back({259, tiff_type::short_value, 1, 1, {}});
  e.push_back({262, tiff_type::short_value, 1, 1, {}});
  e.push_back({266, tiff_type::short_value, 1, 1, {}});
  std::string d = text_field(t.description);
  e.push_back({270, tiff_type::ascii, static_cast<uint32_t>(d.size()), 0, d});
  // The zero bytes only reserve room, so that field_bytes counts 4 bytes a row; the real offsets
  // depend on the size of the whole directory and are written by tiff_preview_header.
  e.push_back({273, tiff_type::long_value, h, 0, std::string(4 * h, '\0')});  // filled when laid out
  e.push_back({277, tiff_type::short_value, 1, 1, {}});
  e.push_back({278, tiff_type::short_value, 1, 1, {}});
  e.push_back({279, tiff_type::short_value, h, row_bytes, std::string(2 * h, '\0')});
  e.push_back({284, tiff_type::short_value, 1, 1, {}});
  d = text_field(t.software);
  e.push_back({305, tiff_type::ascii, static_cast<uint32_t>(d.size()), 0, d});
  const std::pair<uint16_t, std::string_view> optional[] = {{306, t.date}, {315, t.user}, {316, t.host}};
  for (const auto& [tag, text] : optional) {
    if (text.empty()) continue;
    d = text_field(text);
    e.push_back({tag, tiff_type::ascii, static_cast<uint32_t>(d.size()), 0, d});
  }
  (void)padded;
  return e;
}

// Decides where a value goes, and is asked by the size count and by both writing passes; they must
// agree or the offsets no longer point at their data.
bool in_entry(const entry& e) { return e.type == tiff_type::ascii ? e.data.size() <= 4 : e.data.empty(); }

class byte_writer {
 public:
  explicit byte_writer(bool big_endian) : big_(big_endian) {}
  void put16(uint32_t v) { put(v, 2); }
  void put32(uint32_t v) { put(v, 4); }
  void bytes(std::string_view s) { out_.append(s); }
  std::string& text() { return out_; }

 private:
  void put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) {
      // Takes the highest byte first for big endian and the lowest first otherwise; bits above the
      // n bytes are dropped.
      const int shift = big_ ? 8 * (n - 1 - i) : 8 * i;
      out_.push_back(static_cast<char>((v >> shift) & 0xFFu));
    }
  }
  bool big_;
  std::string out_;
};

uint32_t field_bytes(const std::vector<entry>& entries) {
  uint32_t n = 0;
  for (const entry& e : entries)
    if (!in_entry(e)) n += static_cast<uint32_t>(e.data.size());
  return n;
}

}  // namespace

int32_t tiff_preview_length(int32_t width, int32_t height, const tiff_texts& texts) {
  const std::vector<entry> entries = directory(width, height, texts);
  const uint32_t padded = 4 * ((static_cast<uint32_t>(width) + 31) / 32);
  // The 14 bytes are the 8 of the file header, 2 for the entry count and 4 for the next-directory
  // offset. With the default texts, 100 by 50 pixels give 14 entries and 328 bytes of field data:
  // 182 + 328 + 16 * 50 = 1310.
  return static_cast<int32_t>(14 + 12 * entries.size() + field_bytes(entries) + padded * static_cast<uint32_t>(height));
}

std::string tiff_preview_header(int32_t width, int32_t height, const tiff_texts& texts, preview_byte_order order) {
  bool big = std::endian::native == std::endian::big;
  if (order == preview_byte_order::lsb_first) big = false;
  if (order == preview_byte_order::msb_first) big = true;
  std::vector<entry> entries = directory(width, height, texts);
  const auto n = static_cast<uint32_t>(entries.size());
  const uint32_t image_offset = 14 + 12 * n + field_bytes(entries);
  const uint32_t padded = 4 * ((static_cast<uint32_t>(width) + 31) / 32);

  byte_writer out(big);
  out.bytes(big ? "MM" : "II");
  out.put16(42);
  out.put32(8);
  out.put16(n);
  // Runs along the data area as entries are written; the second loop must visit the same entries
  // in the same order for these offsets to hold.
  uint32_t next_data = 14 + 12 * n;
  for (const entry& e : entries) {
    out.put16(e.tag);
    out.put16(static_cast<uint16_t>(e.type));
    out.put32(e.count);
    if (e.type == tiff_type::ascii && in_entry(e)) {
      std::string inside = e.data;
      inside.resize(4, '\0');
      out.bytes(inside);
    } else if (!in_entry(e)) {
      out.put32(next_data);
      next_data += static_cast<uint32_t>(e.data.size());
    } else if (e.type == tiff_type::short_value) {
      // A short value sits in the first two bytes of the four-byte slot in either byte order;
      // put32 would misplace it in a big-endian file.
      out.put16(e.value);
      out.put16(0);
    } else {
      out.put32(e.value);
    }
  }
  // A zero offset ends the chain of directories.
  out.put32(0);
  for (const entry& e : entries) {
    if (in_entry(e)) continue;
    if (e.tag == 273) {
      // Each row is a strip of its own, and the strips start a padded row apart.
      for (uint32_t r = 0; r < e.count; ++r) out.put32(image_offset + r * padded);
    } else if (e.tag == 279) {
      for (uint32_t r = 0; r < e.count; ++r) out.put16(e.value);
    } else {
      out.bytes(e.data);
    }
  }
  return std::move(out.text());
}

std::string eps_binary_header(uint32_t postscript_offset, uint32_t postscript_length, uint32_t tiff_offset,
                              uint32_t tiff_length) {
  // Little endian whatever order the TIFF section uses. The two zeros in the list below are the
  // position and length of the absent metafile section.
  byte_writer out(false);
  out.bytes("\xC5\xD0\xD3\xC6");
  for (const uint32_t v : {postscript_offset, postscript_length, 0u, 0u, tiff_offset, tiff_length}) out.put32(v);
  out.bytes("\xFF\xFF");
  return std::move(out.text());
}

std::string tiff_date_text(int year, int month, int day, int hour, int minute, int second) {
  char text[32];
  // The remainders hold non-negative values to their digits, so the text has 19 characters, and
  // text_field makes it the 20 bytes TIFF expects for a date.
  std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", year % 10000, month % 100, day % 100, hour % 100,
                minute % 100, second % 100);
  return text;
}

}  // namespace hf::graphics
