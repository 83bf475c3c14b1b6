// The PostScript picture file: header comments, preview, prologue, the
// moves, line-tos and texts of the picture body, and the trailer, in the
// ASCII EPS layout (hex preview) or the binary one (TIFF preview).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/graphics_state.h"

namespace hf::graphics {

// Who and when, for the header comments and the TIFF fields; empty names
// and has_date false leave their lines and fields out.
struct picture_header_info {
  std::string user;
  std::string host;
  bool has_date = false;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The picture of the file just opened (ps.file set): everything before the
// body. Text sizes come from the character size of text.
void write_postscript_prologue(postscript_file_state& ps, const eps_settings& eps, const text_mapping& text,
                               float line_thickness, const picture_header_info& info);

// One line of the body; trailing blanks are cut and a blank line is not
// written. The current point is forgotten, so that the next segment starts
// with a move even after a "stroke" written here.
void write_postscript_line(postscript_file_state& ps, std::string_view line);

void add_segment_to_preview(postscript_file_state& ps, float x1, float y1, float x2, float y2);
void postscript_moveto(postscript_file_state& ps, float x, float y);
void postscript_lineto(postscript_file_state& ps, float x, float y);
// postscript_moveto to (x1, y1), then postscript_lineto to (x2, y2), written
// at once.
void postscript_segment(postscript_file_state& ps, float x1, float y1, float x2, float y2);

// A picture text at picture point (x, y): stroke-font preview and a show
// line with every "(", ")" and backslash escaped; a text too long for the
// 128-character line is cut, never inside an escape pair.
void write_postscript_text(postscript_file_state& ps, std::string_view text, float x, float y);

// The final stroke and the trailer; completes the preview and, for a binary
// file, the header. Does not close the file.
void write_postscript_trailer(postscript_file_state& ps);

// Removes the new file of a picture that could not be written whole (its
// stream already closed): it was never given its name, which no cut picture
// takes.
void discard_postscript_file(postscript_file_state& ps);

// "January 5, 2026 00:05:03"; empty for a month outside 1 to 12.
std::string format_creation_date(int year, int month, int day, int hour, int minute, int second);

// The show line of a text at page (x, y), as written (tests).
std::string postscript_show_line(std::string_view text, float page_x, float page_y);

}  // namespace hf::graphics
