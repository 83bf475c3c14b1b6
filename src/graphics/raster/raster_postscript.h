// The raster EPS picture file of the view picture: the rendered image (grey
// or colour) as hex data, then the picture's texts, written to a new file
// beside the picture file and renamed over it only when complete.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/command_io.h"
#include "run/units/unit_files.h"

namespace hf::graphics {

inline constexpr std::string_view raster_picture_default_name = "hfimage.ps";
inline constexpr int raster_picture_name_length = 80;
inline constexpr int raster_text_max_characters = 80;

// What the file describes, gathered before anything is written.
struct raster_picture_setup {
  int32_t mode = 0;  // 1 grey (one byte a pixel), 2 colour (one word a pixel)
  int32_t width = 0, height = 0;
  float font_size = 0;
  std::string user, host, date;  // empty: left out of the header
};

// The open picture between the image and the closing lines: a replacement
// of file_name (run::unit_files::open_replacement_stream), put in its place
// by close_raster_postscript.
struct raster_postscript_state {
  run::replacement_stream out;
  std::string file_name;
  // A text line failed (texts report nothing): the file is gone and the
  // close reports the failure, with the error of the write (0: none known).
  bool text_failed = false;
  int text_error = 0;
};

// The image mode, the image size, the text size of the current window, the
// user, the host and the date, as the platform reports them. Without a window
// (or a font) the text size is that of 80 characters across the picture.
raster_picture_setup current_raster_picture_setup();

// Words of the image buffer that the file encodes: the grey bytes packed four
// a word, or one word a colour pixel.
int64_t raster_image_words(const raster_picture_setup& setup);

// The lines from "%!PS-Adobe-2.0 EPSF-2.0" to "image_raster".
std::vector<std::string> raster_postscript_head(const raster_picture_setup& setup);

// The hex lines of the image: 64 digits (32 grey pixels) or 48 digits (8
// colour pixels, red, green and blue) a line, lower case, the last line
// shorter. Only the W x H pixels are written (no padding bytes of a last grey
// word); words the buffer lacks are written as 0. Returns the line count.
// The writer below refuses a buffer shorter than raster_image_words.
int64_t encode_raster_hex(std::span<const int32_t> image, const raster_picture_setup& setup,
                          const std::function<void(std::string_view)>& put_line);

// "  (text)  x  y t": at most 80 characters of text, each "(", ")" and
// backslash escaped in full.
std::string raster_text_line(std::string_view text, float x, float y);

// Writes the image and the head of the file for the platform's image mode:
// nothing in mode 0. The file name is the first name_length (at most 80)
// characters of name, trailing blanks cut. An image without pixels, or a
// buffer shorter than the picture, is refused with a message and no file. A
// failure to open or write reports its messages once, with the system's
// reason where it gives one ("   No space left on device" in place of the
// guess "(File is probably write-protected)"), removes the partial file and
// keeps any old picture file; the texts and the close of that picture then
// do nothing.
void write_raster_postscript(raster_postscript_state& state, run::command_io& io, std::span<const int32_t> image,
                             std::string_view name, int name_length);
// As write_raster_postscript with the setup given.
void write_raster_postscript_file(raster_postscript_state& state, run::command_io& io,
                                  std::span<const int32_t> image, std::string_view name,
                                  const raster_picture_setup& setup);

// One text of the picture at (x, y), picture units from the bottom left.
// Nothing for length 0 or less, a position that is not finite, or no open
// picture.
void write_raster_picture_text(raster_postscript_state& state, std::string_view text, int length, float x, float y);

// The closing lines; the complete file replaces the picture file (a link of
// that name is replaced, never written through). Nothing when no picture is
// open, except the report of a failed text line.
void close_raster_postscript(raster_postscript_state& state, run::command_io& io);

}  // namespace hf::graphics
