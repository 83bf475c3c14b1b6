// Drawing primitives of the line editor window: making the window current,
// the basic colour table, filled boxes, lines and texts in drawing units,
// and the four-character number format of the panels and the node strip.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/curves_2d/line_editor/line_editor_state.h"
#include "platform/draw/colours.h"

namespace hf::geometry {

// Entries of basic_colour_table the editor draws in (defaults in the comments).
enum class editor_colour : int32_t {
  red = 1,         // the ZOOM key bar, arrows, the ZOOM band
  green = 2,       // the curve frame, the text cursor, lit arrows
  blue = 3,        // outlines, the current-node marker, the selected range mode
  black = 4,       // texts on lit controls, the DELETE band, wiping texts
  yellow = 6,      // the panels' field names
  white = 7,       // texts, the label band, lit controls
  grey = 8,        // button faces, the unlit ruler (0.3, 0.3, 0.3)
  light_blue = 9,  // the selected range mode under the pointer
};


// Makes the window of kind 10 current and notes pending drawing
// (flush_drawing(0)); false, with nothing done, when the window does not exist.
bool begin_editor_drawing(line_editor_session& s);
// True when the window of kind 10 exists (it is also made current).
bool has_editor_window(line_editor_session& s);

// The colour of an entry of basic_colour_table, current for filling, lines and text.
void set_editor_colour(const line_editor_session& s, editor_colour c);
// The box between two corners filled in the current colour (five vertices,
// closed) and its outline as one closed polyline.
void fill_editor_box(float x1, float y1, float x2, float y2);
void outline_editor_box(float x1, float y1, float x2, float y2);
// An open line through two points.
void draw_editor_line(float x1, float y1, float x2, float y2);
// Text at a text position (move_text, then draw_text of the whole text).
void draw_editor_text(float x, float y, std::string_view text);

// n right-justified in four characters; a number too wide for them takes
// the characters it needs rather than turning into asterisks.
std::string format_i4(int32_t n);

}  // namespace hf::geometry
