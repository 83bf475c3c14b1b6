// Drawing primitives of the line editor window, over the platform's vertex
// list, colours and text.
#include "geometry/curves_2d/line_editor/line_editor_drawing.h"

#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "run/text/number_text.h"

namespace hf::geometry {

namespace draw = platform::draw;

// A session without a window_handle service counts as having no window, so the drawing that starts
// with begin_editor_drawing is skipped.
bool has_editor_window(line_editor_session& s) {
  return s.services.window_handle && s.services.window_handle(-line_editor_window_kind) != 0;
}

bool begin_editor_drawing(line_editor_session& s) {
  if (!has_editor_window(s)) return false;
  if (s.services.flush_drawing) s.services.flush_drawing(0);
  return true;
}

void set_editor_colour(const line_editor_session& s, editor_colour c) {
  const int32_t entry = static_cast<int32_t>(c);
  // The session's own colour table comes first; the built-in defaults serve only when no such
  // service is set. Entries count from 1 and the array from 0, so red, entry 1, is element 0.
  if (s.services.colour_entry) {
    draw::set_color(s.services.colour_entry(entry));
    return;
  }
  draw::set_color(draw::basic_colour_defaults[static_cast<std::size_t>(entry - 1)]);
}

void fill_editor_box(float x1, float y1, float x2, float y2) {
  draw::begin_polygon();
  draw::add_vertex({x1, y1});
  draw::add_vertex({x2, y1});
  draw::add_vertex({x2, y2});
  draw::add_vertex({x1, y2});
  draw::add_vertex({x1, y1});
  draw::fill_polygon();
}

void outline_editor_box(float x1, float y1, float x2, float y2) {
  draw::start_polyline();
  draw::add_vertex({x1, y1});
  draw::add_vertex({x2, y1});
  draw::add_vertex({x2, y2});
  draw::add_vertex({x1, y2});
  // The polyline does not close itself: without this repeated corner the left side would be
  // missing.
  draw::add_vertex({x1, y1});
  draw::draw_polyline();
}

void draw_editor_line(float x1, float y1, float x2, float y2) {
  draw::start_polyline();
  draw::add_vertex({x1, y1});
  draw::add_vertex({x2, y2});
  draw::draw_polyline();
}

void draw_editor_text(float x, float y, std::string_view text) {
  draw::move_text(x, y);
  draw::draw_text(text, static_cast<int>(text.size()));
}

std::string format_i4(int32_t n) {
  std::string digits = run::integer_to_text(n);
  // The test also protects the unsigned subtraction, which would wrap for a longer number. 37
  // becomes two blanks and 37, while 12345 stays as it is.
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), ' ');
  return digits;
}

}  // namespace hf::geometry
