// PostScript picture file writer. Picture points (0 to 1) go to the page at
// x 576 + 18, y 576 + 108. Every write and seek is checked: at the first
// failure the file is closed and removed, and the failure reported once.
#include "graphics/postscript/postscript_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "graphics/postscript/eps_preview.h"
#include "graphics/postscript/tiff_preview.h"

namespace hf::graphics {
namespace {

constexpr int line_capacity = 128;
constexpr float page_scale = 576.0f;
constexpr float page_x0 = 18.0f;
constexpr float page_y0 = 108.0f;
constexpr int eps_header_bytes = 30;
constexpr int32_t stroke_after_elements = 100;
constexpr int32_t forget_after_elements = 104;

// The failure's errno is taken before the close and the removal can change it.
void fail(postscript_file_state& ps) {
  if (ps.file == nullptr) return;
  const int error = errno;
  std::fclose(ps.file);
  ps.file = nullptr;
  discard_postscript_file(ps);
  ps.write_failed = true;
  if (ps.on_write_failure) ps.on_write_failure(ps.file_name, error);
}

void write_bytes(postscript_file_state& ps, std::string_view bytes) {
  if (ps.file == nullptr || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), ps.file) != bytes.size()) fail(ps);
}

// write_bytes of the path lines, a few dozen bytes at a time: the picture
// file belongs to the drawing thread alone, so the stream is not locked for
// each of them where the C library can leave the lock out.
void write_path_bytes(postscript_file_state& ps, const char* bytes, std::size_t size) {
  if (ps.file == nullptr || size == 0) return;
#if defined(__GLIBC__)
  if (fwrite_unlocked(bytes, 1, size, ps.file) != size) fail(ps);
#else
  if (std::fwrite(bytes, 1, size, ps.file) != size) fail(ps);
#endif
}

void seek(postscript_file_state& ps, long position) {
  if (ps.file == nullptr) return;
  if (std::fseek(ps.file, position, SEEK_SET) != 0) fail(ps);
}

void put_line(postscript_file_state& ps, std::string_view line) {
  const std::size_t end = line.find_last_not_of(' ');
  if (end == std::string_view::npos) return;
  // Path lines are short: copy them with their newline into one stack buffer
  // so that a picture of a million segments allocates nothing per line.
  char small[line_capacity + 2];
  std::string large;
  char* out = small;
  if (end + 2 > sizeof small) {
    large.resize(end + 2);
    out = large.data();
  }
  std::copy_n(line.data(), end + 1, out);
  out[end + 1] = '\n';
  write_bytes(ps, std::string_view(out, end + 2));
  ps.postscript_bytes += static_cast<int32_t>(end + 2);
}

// Writes v right-aligned in width characters with the given decimals, as
// printf's "%*.*f" does, at out (at least 64 characters); returns the end.
// A float times 10^decimals (decimals at most 4) is exact in a double, so
// rounding that product to nearest, ties to even, rounds the exact binary
// value as printf does; the digits then come from an integer. Values too
// large for that go through std::to_chars, which rounds the same way.
char* put_fixed(char* out, float v, int width, int decimals) {
  static constexpr double scales[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
  char digits[64];
  int length = 0;
  const double scaled = decimals >= 0 && decimals <= 4 ? static_cast<double>(v) * scales[decimals] : 0.0;
  if (decimals >= 0 && decimals <= 4 && std::fabs(scaled) < 1e15) {
    auto q = static_cast<uint64_t>(std::fabs(std::nearbyint(scaled)));
    char reversed[24];
    int n = 0;
    for (int d = 0; d < decimals; ++d, q /= 10) reversed[n++] = static_cast<char>('0' + q % 10);
    if (decimals > 0) reversed[n++] = '.';
    do {
      reversed[n++] = static_cast<char>('0' + q % 10);
      q /= 10;
    } while (q != 0);
    if (std::signbit(v)) reversed[n++] = '-';
    for (; n > 0; --n) digits[length++] = reversed[n - 1];
  } else if (std::isfinite(v)) {
    const auto r = std::to_chars(digits, digits + sizeof digits, static_cast<double>(v), std::chars_format::fixed,
                                 decimals);
    length = r.ec == std::errc() ? static_cast<int>(r.ptr - digits) : 0;
  }
  if (length == 0) length = std::snprintf(digits, sizeof digits, "%.*f", decimals, static_cast<double>(v));
  length = std::clamp(length, 0, static_cast<int>(sizeof digits) - 1);
  const int pad = std::max(0, width - length);
  std::fill_n(out, pad, ' ');
  return std::copy_n(digits, length, out + pad);
}

std::string fixed(float v, int width, int decimals) {
  char text[80];
  char* end = decimals == 0 ? put_fixed(text, v, width - 1, 0) : put_fixed(text, v, width, decimals);
  if (decimals == 0) *end++ = '.';
  return std::string(text, end);
}

// Pairs of decimal digits "00" to "99".
constexpr std::array<char, 200> page_digit_pairs = [] {
  std::array<char, 200> d{};
  for (std::size_t k = 0; k < 100; ++k) {
    d[2 * k] = static_cast<char>('0' + k / 10);
    d[2 * k + 1] = static_cast<char>('0' + k % 10);
  }
  return d;
}();

// put_fixed(out, v, 8, 2), the page coordinates of the path lines: the same
// rounding of v times 100, the digits taken two at a time into one word that
// is stored whole, since the path lines are most of a picture file. Numbers
// wider than the field go through put_fixed.
char* put_page_number(char* out, float v) {
  if constexpr (std::endian::native != std::endian::little) return put_fixed(out, v, 8, 2);
  const double size = std::fabs(static_cast<double>(v) * 100.0);
  if (!(size < 1e9)) return put_fixed(out, v, 8, 2);
  // Adding and taking away 2^52 rounds to a whole number, to nearest with
  // ties to even, as nearbyint does in the default rounding mode.
  constexpr double whole_step = 4503599627370496.0;
  const double rounded = size + whole_step;
  auto q = static_cast<uint32_t>(rounded - whole_step);
  const auto pair_at = [](uint32_t two, int byte) {
    uint16_t pair = 0;
    std::memcpy(&pair, &page_digit_pairs[2 * two], 2);
    return uint64_t{pair} << (8 * byte);
  };
  if (!std::signbit(v) && q < 100000) {
    // Most page points: "  hhh.cc", " hh.cc" or "h.cc" right-aligned.
    const uint32_t whole = q / 100, cents = q % 100;
    uint64_t text = pair_at(cents, 6) | uint64_t{'.'} << 40;
    if (whole >= 100) {
      text |= 0x2020ull | uint64_t{'0' + whole / 100} << 16 | pair_at(whole % 100, 3);
    } else if (whole >= 10) {
      text |= 0x202020ull | pair_at(whole, 3);
    } else {
      text |= 0x20202020ull | uint64_t{'0' + whole} << 32;
    }
    std::memcpy(out, &text, 8);
    return out + 8;
  }
  // The characters enter from the field's right end (the word's top byte)
  // leftwards; a number that would not fit goes through put_fixed.
  uint64_t field = 0;
  int length = 0;
  const auto push_pair = [&](uint32_t two) {
    field |= pair_at(two, 6 - length);
    length += 2;
  };
  const auto push_char = [&](char c) {
    field |= uint64_t{static_cast<unsigned char>(c)} << (8 * (7 - length));
    ++length;
  };
  push_pair(q % 100);
  q /= 100;
  push_char('.');
  do {
    if (q >= 10) {
      if (length > 6) return put_fixed(out, v, 8, 2);
      push_pair(q % 100);
      q /= 100;
    } else {
      if (length > 7) return put_fixed(out, v, 8, 2);
      push_char(static_cast<char>('0' + q));
      q = 0;
    }
  } while (q != 0);
  if (std::signbit(v)) {
    if (length > 7) return put_fixed(out, v, 8, 2);
    push_char('-');
  }
  if (length < 8) field |= 0x2020202020202020ull >> (8 * length);
  std::memcpy(out, &field, 8);
  return out + 8;
}

// "  184.29   274.29 m" and its newline at out (at least 40 characters): a
// path point in page units and its operator; returns the end.
char* put_point_text(char* out, float px, float py, char op) {
  char* p = put_page_number(out, px);
  *p++ = ' ';
  p = put_page_number(p, py);
  *p++ = ' ';
  *p++ = op;
  *p++ = '\n';
  return p;
}

// Writes the text of out to end as body lines (each already ended by its
// newline, none blank or ending in blanks).
void put_body_text(postscript_file_state& ps, const char* out, const char* end) {
  const auto size = static_cast<std::size_t>(end - out);
  write_path_bytes(ps, out, size);
  ps.postscript_bytes += static_cast<int32_t>(size);
}

std::string box_line(std::string_view head) {
  char text[80];
  std::snprintf(text, sizeof text, "%6d%6d%6d%6d", 18, 108, 594, 684);
  return std::string(head) + text;
}

float page_x(float x) { return x * page_scale + page_x0; }
float page_y(float y) { return y * page_scale + page_y0; }

}  // namespace

void discard_postscript_file(postscript_file_state& ps) { run::drop_pending_file(ps.pending); }

std::string format_creation_date(int year, int month, int day, int hour, int minute, int second) {
  static constexpr const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
  if (month < 1 || month > 12) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%s %d, %4d %02d:%02d:%02d", months[month - 1], day % 100, year % 10000,
                hour % 100, minute % 100, second % 100);
  return text;
}

void write_postscript_prologue(postscript_file_state& ps, const eps_settings& eps, const text_mapping& text,
                               float line_thickness, const picture_header_info& info) {
  ps.has_current_point = false;
  ps.path_elements = 0;
  ps.postscript_bytes = 0;
  ps.write_failed = false;
  ps.binary = eps.binary_header != 0 ? 1 : 0;
  const std::string date = info.has_date
                               ? tiff_date_text(info.year, info.month, info.day, info.hour, info.minute, info.second)
                               : std::string();
  if (ps.binary == 1) {
    seek(ps, 0);
    write_bytes(ps, std::string(eps_header_bytes, '\0'));
    setup_preview_bitmap(ps.preview, eps.resolution, 0, text.char_width, text.char_height);
    const tiff_texts texts{.date = date, .user = info.user, .host = info.host};
    const int32_t w = ps.preview.width, h = ps.preview.height;
    ps.preview_start = eps_header_bytes;
    ps.bitmap_bytes = 4 * ps.preview.words_per_row * h;
    ps.tiff_length_without_image = tiff_preview_length(w, h, texts) - ps.bitmap_bytes;
    write_bytes(ps, tiff_preview_header(w, h, texts, eps.order));
    write_bytes(ps, preview_row_bytes(ps.preview));
  }
  put_line(ps, "%!PS-Adobe-2.0 EPSF-2.0");
  put_line(ps, "%%Pages: 1");
  put_line(ps, "%%Orientation: Portrait");
  put_line(ps, box_line("%%BoundingBox: "));
  put_line(ps, "%%TemplateBox: 0 0 0 0");
  put_line(ps, "%%Title: Hexforge Graphics");
  put_line(ps, "%%Creator: Hexforge");
  if (!info.user.empty()) put_line(ps, "%%For: " + info.user + (info.host.empty() ? "" : "@" + info.host));
  if (info.has_date) {
    const std::string when =
        format_creation_date(info.year, info.month, info.day, info.hour, info.minute, info.second);
    if (!when.empty()) put_line(ps, "%%CreationDate: " + when);
  }
  put_line(ps, "%%DocumentFonts: Courier Courier-Bold");
  put_line(ps, "%%DocumentNeededFonts: Courier Courier-Bold");
  put_line(ps, "%%DocumentProcSets: HexforgeDict 0 0");
  put_line(ps, "%%DocumentSuppliedProcSets: HexforgeDict 0 0");
  put_line(ps, "%%EndComments");
  if (ps.binary == 0) {
    setup_preview_bitmap(ps.preview, eps.resolution, 1, text.char_width, text.char_height);
    const int32_t w = ps.preview.width, h = ps.preview.height;
    ps.bitmap_bytes = 4 * ps.preview.words_per_row * h;
    char line[80];
    std::snprintf(line, sizeof line, "%%%%BeginPreview: %4d %4d %1d %4d", w, h, 1, h);
    put_line(ps, line);
    if (ps.file != nullptr) {
      ps.preview_start = std::ftell(ps.file);
      if (ps.preview_start < 0) fail(ps);
    }
    // Room for the preview lines, written over at the end of the picture.
    write_bytes(ps, std::string(static_cast<std::size_t>(preview_text_size(w, h, 1)), ' '));
    put_line(ps, "%%EndPreview");
  }
  for (const char* l : {"%%BeginProlog", "%%BeginProcSet: HexforgeDict 0 0", "/HexforgeDict dup 16 dict def load begin",
                        " /m {moveto} def", " /l {lineto} def", "end", "%%EndProcSet", "%%EndProlog", "%%BeginSetup",
                        "%%IncludeFont: Courier", "%%IncludeFont: Courier-Bold", "%%EndSetup",
                        "%%Page: HexforgePage1 1", "%%PageFonts: Courier Courier-Bold"}) {
    put_line(ps, l);
  }
  put_line(ps, box_line("%%PageBoundingBox: "));
  const float size = std::min(text.char_height * page_scale, text.char_width * page_scale / 0.6f);
  ps.text_raise = 0.2f * size;
  put_line(ps, "/Courier findfont " + fixed(size, 6, 0) + " scalefont setfont");
  put_line(ps, "HexforgeDict begin");
  put_line(ps, fixed(line_thickness, 6, 2) + " setlinewidth");
}

void write_postscript_line(postscript_file_state& ps, std::string_view line) {
  put_line(ps, line);
  ps.has_current_point = false;
}

void add_segment_to_preview(postscript_file_state& ps, float x1, float y1, float x2, float y2) {
  if (ps.file == nullptr) return;
  rasterise_preview_segment(ps.preview, x1, y1, x2, y2);
}

namespace {

// Whether picture point (x, y) lies at a finite page point: a coordinate
// that is not a finite number is never written (Ghostscript stops at it).
bool has_finite_page_point(float x, float y) { return std::isfinite(page_x(x)) && std::isfinite(page_y(y)); }

// The move of postscript_moveto at out; returns the end.
char* put_moveto(postscript_file_state& ps, char* out, float x, float y) {
  const float px = page_x(x), py = page_y(y);
  if (ps.has_current_point && px == ps.current_x && py == ps.current_y) return out;
  if (ps.path_elements > stroke_after_elements) {
    static constexpr std::string_view stroke = "stroke\n";
    out = std::copy(stroke.begin(), stroke.end(), out);
    ps.path_elements = 0;
  }
  return put_point_text(out, px, py, 'm');
}

// The line of postscript_lineto at out; returns the end.
char* put_lineto(postscript_file_state& ps, char* out, float x, float y) {
  const float px = page_x(x), py = page_y(y);
  out = put_point_text(out, px, py, 'l');
  ps.has_current_point = true;
  ps.current_x = px;
  ps.current_y = py;
  ++ps.path_elements;
  if (ps.path_elements > forget_after_elements) ps.has_current_point = false;
  return out;
}

// Room for a "stroke" and two path lines of numbers of any size.
constexpr std::size_t segment_text_room = 8 + 2 * (2 * 80 + 4);

}  // namespace

void postscript_moveto(postscript_file_state& ps, float x, float y) {
  if (ps.file == nullptr) return;
  ps.path_broken = !has_finite_page_point(x, y);
  if (ps.path_broken) return;
  char text[segment_text_room];
  put_body_text(ps, text, put_moveto(ps, text, x, y));
}

void postscript_lineto(postscript_file_state& ps, float x, float y) {
  if (ps.file == nullptr) return;
  if (!has_finite_page_point(x, y)) {
    ps.path_broken = true;
    return;
  }
  if (ps.path_broken) {
    postscript_moveto(ps, x, y);
    return;
  }
  char text[segment_text_room];
  put_body_text(ps, text, put_lineto(ps, text, x, y));
}

void postscript_segment(postscript_file_state& ps, float x1, float y1, float x2, float y2) {
  if (ps.file == nullptr) return;
  if (!has_finite_page_point(x1, y1) || !has_finite_page_point(x2, y2)) return;
  ps.path_broken = false;
  char text[segment_text_room];
  char* end = put_moveto(ps, text, x1, y1);
  put_body_text(ps, text, put_lineto(ps, end, x2, y2));
}

std::string postscript_show_line(std::string_view text, float px, float py) {
  std::string line = fixed(px, 8, 2) + " " + fixed(py, 8, 2) + " m (";
  const std::string_view close = ") show";
  for (const char c : text) {
    const bool escaped = c == '(' || c == ')' || c == '\\';
    const std::size_t needed = (escaped ? 2 : 1) + close.size();
    if (line.size() + needed > line_capacity) break;
    if (escaped) line.push_back('\\');
    line.push_back(c);
  }
  line.append(close);
  return line;
}

void write_postscript_text(postscript_file_state& ps, std::string_view text, float x, float y) {
  if (ps.file == nullptr) return;
  const float px = page_x(x), py = y * page_scale + ps.text_raise + page_y0;
  if (!std::isfinite(px) || !std::isfinite(py)) return;
  draw_stroke_text(ps.preview, x, y, text);
  put_line(ps, postscript_show_line(text, px, py));
  ps.has_current_point = false;
}

void write_postscript_trailer(postscript_file_state& ps) {
  if (ps.file == nullptr) return;
  put_line(ps, "stroke");
  if (ps.binary == 0) put_line(ps, "showpage");
  put_line(ps, "%%Trailer");
  put_line(ps, "end");
  put_line(ps, "%%EOF");
  if (ps.binary == 0) {
    seek(ps, ps.preview_start);
    write_bytes(ps, preview_hex_rows(ps.preview));
    return;
  }
  const auto tiff_length = static_cast<uint32_t>(ps.tiff_length_without_image + ps.bitmap_bytes);
  seek(ps, 0);
  write_bytes(ps, eps_binary_header(eps_header_bytes + tiff_length, static_cast<uint32_t>(ps.postscript_bytes),
                                    eps_header_bytes, tiff_length));
  seek(ps, eps_header_bytes + ps.tiff_length_without_image);
  write_bytes(ps, preview_row_bytes(ps.preview));
}

}  // namespace hf::graphics
