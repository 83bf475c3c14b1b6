// Raster EPS writer: the head with the image procedure of the mode, the hex
// lines of the image and the texts of the view picture. The picture is built
// in a replacement beside the picture file; at the first failure that file is
// removed and the failure reported once, so an old picture survives.
#include "graphics/raster/raster_postscript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <utility>

#include "graphics/postscript/postscript_writer.h"
#include "platform/draw/fonts.h"
#include "platform/draw/image_buffer.h"
#include "platform/system_services.h"
#include "platform/window/window_table.h"
#include "run/input/prompted_readers.h"
#include "run/messages/file_error_reports.h"
#include "run/units/unit_files.h"

namespace hf::graphics {
namespace {

// Writes the raster image as an EPS picture in three stages that share raster_postscript_state.
// write_raster_postscript_file opens a replacement stream, writes the head and hex data and leaves
// the stream open; write_raster_picture_text then adds texts, and close_raster_postscript writes
// the trailer and puts the picture in place. The setup read from the window system fixes mode,
// size and font, and both the head and the hex encoder work from it, so that the announced line
// count matches the data. A failed text write is only remembered in the state and reported at the
// close.
constexpr float picture_side_points = 576.0f;
constexpr float picture_left_points = 18.0f;
constexpr float picture_bottom_points = 108.0f;
constexpr float courier_width_fraction = 0.6f;
// Text size without a window font: 80 characters across the picture.
constexpr float default_font_size = picture_side_points / (courier_width_fraction * 80.0f);
constexpr int name_query_characters = 40;
// Both line lengths hold eight image words: 8 digits a word in grey, 6 in colour.
// encode_raster_hex relies on this to end its lines exactly on a word.
constexpr int grey_line_digits = 64;
constexpr int colour_line_digits = 48;
constexpr std::size_t file_buffer_bytes = 1 << 16;

// Fixed-width fields; a number too wide for its field is written whole.
std::string integer_field(int64_t v, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%*lld", width, static_cast<long long>(v));
  return text;
}

std::string fixed_field(float v, int width, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%*.*f", width, decimals, static_cast<double>(v));
  return text;
}

struct picture_box {
  float x0, y0, x1, y1;
  int32_t llx, lly, urx, ury;
};

picture_box box_of(const raster_picture_setup& setup) {
  picture_box b{};
  // Needs a width of at least 1; write_raster_postscript_file checks that before it builds the
  // head. For width 512, x0 is about 17.999 and the box becomes 17 108 594 685: the lower corner
  // is truncated, the upper one rounded after adding 0.5.
  b.x0 = picture_left_points - 0.5f / static_cast<float>(setup.width);
  b.y0 = picture_bottom_points;
  b.x1 = b.x0 + picture_side_points;
  b.y1 = b.y0 + picture_side_points;
  b.llx = static_cast<int32_t>(b.x0);
  b.lly = static_cast<int32_t>(b.y0);
  b.urx = static_cast<int32_t>(std::lround(b.x1 + 0.5f));
  b.ury = static_cast<int32_t>(std::lround(b.y1 + 0.5f));
  return b;
}

std::string box_numbers(const picture_box& b) {
  return " " + integer_field(b.llx, 5) + " " + integer_field(b.lly, 5) + " " + integer_field(b.urx, 5) + " " +
         integer_field(b.ury, 5);
}

int64_t pixel_count(const raster_picture_setup& setup) {
  // Widened before multiplying, so that a large picture does not overflow 32 bits.
  return static_cast<int64_t>(setup.width) * setup.height;
}

// Hex lines plus one, as the %%BeginData comment counts them.
int64_t data_line_count(const raster_picture_setup& setup) {
  const int64_t pixels = pixel_count(setup);
  // The added line is the image_raster call, which stands after %%BeginData. A grey picture of 100
  // x 100 has 20000 digits, so 313 hex lines and a count of 314.
  if (setup.mode == 1) return (2 * pixels + grey_line_digits - 1) / grey_line_digits + 1;
  return (6 * pixels + colour_line_digits - 1) / colour_line_digits + 1;
}

// Defines image_raster for the mode, and t for the texts. The matrix [w 0 0 h 0 0] spreads the
// image over the unit square with its first row at the bottom, which fits the scaling done in the
// head.
void add_image_procedure(std::vector<std::string>& out, const raster_picture_setup& setup) {
  const std::string w = integer_field(setup.width, 4), h = integer_field(setup.height, 4);
  const std::string sizes = " " + w + " " + h + " " + integer_field(8, 4);
  if (setup.mode == 1) {
    out.insert(out.end(), {"  /t {moveto show} def", "  /image_raster", "    {" + sizes,
                           "      [ " + w + " 0 0 " + h + " 0 0 ]", "      { currentfile picstr readhexstring pop }",
                           "      image", "    } def"});
    return;
  }
  if (setup.mode != 2) return;
  // Where colorimage exists, the dictionary pushed by "where" stays on the stack until the pop
  // inside image_raster removes it, so the procedure is meant to run once. Otherwise each call of
  // the fallback reads three bytes and returns one grey byte: 100, 200, 100 gives 30 + 118 + 11 =
  // 159.
  out.insert(out.end(), {"  /str3 3 string def",
                         "  /str1 1 string def",
                         "  /t {moveto show} def",
                         "  /colorimage where",
                         "  { /image_raster {",
                         "    pop",
                         "    " + sizes,
                         "    [" + w + " 0 0 " + h + " 0 0 ]",
                         "    { currentfile picstr readhexstring pop }",
                         "    false 3",
                         "    colorimage } def }",
                         "  { ( Warning : Color image sent to B & W Printer\\\\012) print",
                         "    (           Attempting to convert to Grey Scale\\\\012) print",
                         "    /image_raster {",
                         "      " + sizes,
                         "      [" + w + " 0 0 " + h + " 0 0 ]",
                         "      { str1 dup 0",
                         "        currentfile str3 readhexstring pop",
                         "        {} forall",
                         "        .11 mul exch .59 mul add exch .3 mul add",
                         "        round cvi put } bind",
                         "      image } def } ifelse"});
}

// ---- The file ---------------------------------------------------------------

void report_raster(run::command_io& io, std::string_view text) { run::write_message_checked(io, text, false); }

// Closes and removes the new file; the picture file is left as it was.
void discard_file(raster_postscript_state& state) {
  (void)run::unit_files::close_replacement_stream(state.out, false, 0);
}

// Also fails when no file is open. The stream is buffered, so true means only that the line was
// accepted; a full disk may show up later, at the flush in close_raster_postscript.
bool put_raster_line(raster_postscript_state& state, std::string_view line) {
  std::FILE* file = state.out.file;
  if (file == nullptr) return false;
  if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) return false;
  return std::fputc('\n', file) != EOF;
}

// Why a write failed: the system's text of error, else the old guess.
void report_write_reason(run::command_io& io, int error) {
  if (error > 0) {
    run::write_open_failure_reason(io, error);
  } else {
    report_raster(io, "(File is probably write-protected)");
  }
}

// The error of the write that failed is taken before the removal can change it.
void fail_image_write(raster_postscript_state& state, run::command_io& io) {
  const int error = errno;
  discard_file(state);
  report_raster(io, "I/O Error - Unable to write postscript file :");
  report_raster(io, state.file_name);
  report_write_reason(io, error);
}

// Takes the error as an argument because a failed text write happened earlier, and errno may have
// changed since.
void fail_close_write(raster_postscript_state& state, run::command_io& io, int error) {
  discard_file(state);
  report_raster(io, "I/O Error - Unable to write postscript file ");
  report_write_reason(io, error);
}

void fail_close(raster_postscript_state& state, run::command_io& io, int status) {
  discard_file(state);
  report_raster(io, "I/O Error - Cannot close postscript file :");
  report_raster(io, state.file_name);
  run::write_open_failure_reason(io, status);
}

}  // namespace

raster_picture_setup current_raster_picture_setup() {
  raster_picture_setup s;
  // The query value goes in by reference, and the mode is read back from the same variable; width
  // and height below work the same way.
  int32_t mode = platform::draw::image_mode_query;
  platform::draw::set_image_mode(mode);
  s.mode = mode;
  int32_t w = -1, h = -1;
  platform::draw::set_image_size(w, h);
  s.width = w;
  s.height = h;
  const int blank = platform::draw::get_text_width(" ", 1);
  int window_width = 0, window_height = 0;
  platform::window::get_window_size(window_width, window_height);
  // Scales the text so that a character takes the same share of the picture as of the window: a
  // blank of 8 pixels in a window of 640 gives 576 x 8 / (640 x 0.6) = 12 points.
  s.font_size = blank > 0 && window_width > 0 ? picture_side_points * static_cast<float>(blank) /
                                                    (static_cast<float>(window_width) * courier_width_fraction)
                                              : default_font_size;
  // A name that cannot be read is left empty, and the head then omits it; the same holds for the
  // date.
  if (platform::get_user_name(s.user, name_query_characters) <= 0) s.user.clear();
  if (platform::get_host_name(s.host, name_query_characters) <= 0) s.host.clear();
  platform::date_time when;
  if (platform::get_date_time(when) != 0) {
    s.date = format_creation_date(when.year, when.month, when.day, when.hour, when.minute, when.second);
  }
  return s;
}

int64_t raster_image_words(const raster_picture_setup& setup) {
  const int64_t pixels = pixel_count(setup);
  // Grey packs four pixels into a word, rounded up, so 10 pixels take 3 words; colour takes one
  // word a pixel.
  return setup.mode == 1 ? (pixels + 3) / 4 : pixels;
}

std::vector<std::string> raster_postscript_head(const raster_picture_setup& setup) {
  const picture_box b = box_of(setup);
  std::vector<std::string> out = {"%!PS-Adobe-2.0 EPSF-2.0", "%%Pages: 1", "%%Orientation: Portrait",
                                  "%%BoundingBox: " + box_numbers(b), "%%TemplateBox: 0 0 0 0",
                                  "%%Title: Hexforge Raster Image", "%%Creator: Hexforge"};
  if (!setup.date.empty()) out.push_back("%%CreationDate: " + setup.date);
  if (!setup.user.empty()) out.push_back("%%For: " + setup.user + (setup.host.empty() ? "" : "@" + setup.host));
  // The dictionary has room for 16 entries; the prolog defines at most seven. picstr holds as many
  // bytes as the picture is wide, one grey row.
  out.insert(out.end(), {"%%DocumentFonts: Courier Courier-Bold", "%%DocumentNeededFonts: Courier Courier-Bold",
                         "%%DocumentProcSets: HexforgeDict 0 0", "%%DocumentSuppliedProcSets: HexforgeDict 0 0",
                         "%%EndComments", "%%BeginProlog", "%%BeginProcSet: HexforgeDict 0 0",
                         "/HexforgeDict dup 16 dict def load begin", "  /m {moveto} def", "  /l {lineto} def",
                         "  /picstr " + integer_field(setup.width, 4) + " string def"});
  add_image_procedure(out, setup);
  out.insert(out.end(), {"end", "%%EndProcSet", "%%EndProlog", "%%BeginSetup", "%%IncludeFont: Courier",
                         "%%IncludeFont: Courier-Bold", "%%EndSetup", "%%Page: HexforgePage1 1",
                         "%%PageFonts: Courier Courier-Bold", "%%PageBoundingBox: " + box_numbers(b),
                         "HexforgeDict begin", "   gsave"});
  // Translate must precede scale, since its numbers are in points. After the scale the picture is
  // the unit square, so text positions are fractions of its side.
  out.push_back("  " + fixed_field(b.x0, 7, 1) + " " + fixed_field(b.y0, 7, 1) + " translate");
  out.push_back("  " + fixed_field(b.x1 - b.x0, 7, 1) + " " + fixed_field(b.y1 - b.y0, 7, 1) + " scale");
  // One unit is now the whole picture side, so the size in points is divided by it: 12 points
  // become 12 / 576 of a unit.
  out.push_back("/Courier findfont " + fixed_field(setup.font_size, 5, 1) + " " + fixed_field(b.y1 - b.y0, 7, 1) +
                " div scalefont setfont");
  out.push_back("%%BeginData: " + integer_field(data_line_count(setup), 6) + " Hex Lines");
  // Must stay the last line of the head: the procedure reads its data from the file right after
  // this call, so anything put between would be taken as image data.
  out.push_back("image_raster");
  return out;
}

int64_t encode_raster_hex(std::span<const int32_t> image, const raster_picture_setup& setup,
                          const std::function<void(std::string_view)>& put_line) {
  static constexpr char digits[] = "0123456789abcdef";
  const bool grey = setup.mode == 1;
  const int line_digits = grey ? grey_line_digits : colour_line_digits;
  const int bytes_a_word = grey ? 4 : 3;
  // Counts bytes rather than words, so that the padding in the last grey word is not written: 10
  // pixels stop after two bytes of the third word.
  int64_t bytes_left = grey ? pixel_count(setup) : 3 * pixel_count(setup);
  const int64_t words = raster_image_words(setup);
  char line[grey_line_digits];
  int p = 0;
  int64_t lines = 0;
  for (int64_t k = 0; k < words; ++k) {
    // Words past the end of the image are written as zero, which keeps the number of lines at the
    // announced count.
    const auto word =
        k < static_cast<int64_t>(image.size()) ? static_cast<uint32_t>(image[static_cast<std::size_t>(k)]) : 0u;
    for (int b = 0; b < bytes_a_word && bytes_left > 0; ++b, --bytes_left) {
      // The lowest byte goes first, so 0x00332211 is written as 112233; in colour the low byte is
      // therefore the red one.
      const uint32_t byte = (word >> (8 * b)) & 0xFFu;
      line[p++] = digits[byte >> 4];
      line[p++] = digits[byte & 0xFu];
    }
    // The digits reach line_digits exactly at the end of a word, so the 64-character buffer cannot
    // overrun.
    if (p >= line_digits) {
      put_line(std::string_view(line, static_cast<std::size_t>(p)));
      ++lines;
      p = 0;
    }
  }
  if (p > 0) {
    put_line(std::string_view(line, static_cast<std::size_t>(p)));
    ++lines;
  }
  return lines;
}

std::string raster_text_line(std::string_view text, float x, float y) {
  std::string line = "  (";
  // Parentheses and backslashes are escaped, as they would otherwise end or change the PostScript
  // string. The limit counts characters before escaping, so the line itself may be longer.
  for (const char c : text.substr(0, raster_text_max_characters)) {
    if (c == '(' || c == ')' || c == '\\') line.push_back('\\');
    line.push_back(c);
  }
  line += ") " + fixed_field(x, 7, 4) + " " + fixed_field(y, 7, 4) + " t";
  return line;
}

void write_raster_postscript(raster_postscript_state& state, run::command_io& io, std::span<const int32_t> image,
                             std::string_view name, int name_length) {
  const raster_picture_setup setup = current_raster_picture_setup();
  if (setup.mode == 0) return;
  // A negative length becomes 0, and the name is cut to the shortest of the given length, the
  // fixed limit and its own size.
  const auto n = static_cast<std::size_t>(std::clamp(name_length, 0, raster_picture_name_length));
  write_raster_postscript_file(state, io, image, name.substr(0, std::min(n, name.size())), setup);
}

void write_raster_postscript_file(raster_postscript_state& state, run::command_io& io,
                                  std::span<const int32_t> image, std::string_view name,
                                  const raster_picture_setup& setup) {
  if (setup.mode != 1 && setup.mode != 2) return;
  discard_file(state);  // a picture never closed is dropped
  // Cleared so that a text failure of an earlier picture is not reported when this one is closed.
  state.text_failed = false;
  const std::size_t last = name.find_last_not_of(' ');
  state.file_name = last == std::string_view::npos ? std::string() : std::string(name.substr(0, last + 1));
  if (setup.width < 1 || setup.height < 1) {
    report_raster(io, " error - the raster image has no pixels; no picture file written");
    return;
  }
  // Checked before anything is opened, so a short image leaves an existing picture file untouched.
  if (static_cast<int64_t>(image.size()) < raster_image_words(setup)) {
    report_raster(io, " error - the raster image is smaller than its picture; no picture file written");
    return;
  }
  // A folder, a file the user may not write or the run reads is refused.
  const int opened = io.units.open_replacement_stream(state.file_name, state.out);
  // The buffer has to be set before the first write to the stream.
  if (opened == run::io_ok) std::setvbuf(state.out.file, nullptr, _IOFBF, file_buffer_bytes);
  if (state.out.file == nullptr) {
    report_raster(io, "I/O Error - Cannot open postscript file :");
    report_raster(io, state.file_name);
    run::write_open_failure_reason(io, opened);
    return;
  }
  bool ok = true;
  // Once ok is false nothing more is written, in this loop or in the hex callback, so no later
  // write can replace the errno that fail_image_write reads.
  for (const std::string& line : raster_postscript_head(setup)) ok = ok && put_raster_line(state, line);
  if (ok) encode_raster_hex(image, setup, [&](std::string_view line) { ok = ok && put_raster_line(state, line); });
  ok = ok && put_raster_line(state, "%%EndData");
  if (ok) ok = std::ferror(state.out.file) == 0;
  if (!ok) fail_image_write(state, io);
}

void write_raster_picture_text(raster_postscript_state& state, std::string_view text, int length, float x, float y) {
  // A NaN or infinity would be printed as a word that PostScript cannot read as a number, so such
  // a text is dropped.
  if (length <= 0 || state.out.file == nullptr || !std::isfinite(x) || !std::isfinite(y)) return;
  const auto n = std::min({static_cast<std::size_t>(length), text.size(),
                           static_cast<std::size_t>(raster_text_max_characters)});
  if (!put_raster_line(state, raster_text_line(text.substr(0, n), x, y))) {
    // There is no command_io here to report to, so the error is saved, before the removal can
    // change it, for close_raster_postscript.
    state.text_error = errno;
    discard_file(state);
    state.text_failed = true;
  }
}

void close_raster_postscript(raster_postscript_state& state, run::command_io& io) {
  if (state.text_failed) {
    state.text_failed = false;
    fail_close_write(state, io, std::exchange(state.text_error, 0));
    return;
  }
  if (state.out.file == nullptr) return;
  bool ok = true;
  // Cleared so that a failure which sets no errno gets the general reason instead of a stale error
  // text.
  errno = 0;
  // The grestore matches the gsave of the head, and "end" closes its HexforgeDict begin.
  for (const char* line : {"  grestore", "  showpage", "%%Trailer", "end", "%%EOF"}) {
    ok = ok && put_raster_line(state, line);
  }
  // Flushing forces out what is still buffered, so a write error is found while the new file can
  // still be discarded and the old picture kept.
  if (!ok || std::fflush(state.out.file) != 0 || std::ferror(state.out.file) != 0) {
    fail_close_write(state, io, errno);
    return;
  }
  if (const int status = run::unit_files::close_replacement_stream(state.out, true, 0); status != run::io_ok) {
    fail_close(state, io, status);
  }
}

}  // namespace hf::graphics
