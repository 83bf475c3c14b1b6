// Feedback drawing modes: exclusive-or on and off, the face-direction
// colours taken from the basic colour table, the wait cursor, and the line
// strokes of rubber bands.
#include "graphics/picture/feedback_drawing.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/graphics_state.h"
#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/entry_glue.h"

namespace hf::graphics {
namespace feedback_detail {

constexpr int drawing_mode_copy = 3;
constexpr int drawing_mode_xor = 6;
constexpr int32_t flush_now = 1;

// The basic colour entry of a face-direction code; 0: no colour of its own.
int32_t face_direction_entry(int32_t code) {
  if (code < -7 || code > 7) return 0;
  switch (std::abs(code)) {
    case 1:
    case 2:
    case 5: return 7;
    case 3:
    case 4:
    case 6: return 3;
    case 7: return 1;
    default: return 0;
  }
}

}  // namespace feedback_detail

void init_basic_colour_table(basic_colour_table& table) { table = platform::draw::basic_colour_defaults; }

const std::array<float, 3>& basic_colour(const basic_colour_table& table, int32_t entry) {
  return table[static_cast<std::size_t>(std::clamp(entry, 1, static_cast<int32_t>(table.size())) - 1)];
}

void set_xor_drawing(const graphics_state& g, int32_t flag) {
  namespace d = feedback_detail;
  if (flag > 0) {
    platform::draw::set_drawing_mode(d::drawing_mode_xor);
    return;
  }
  if (g.flush_drawing) {
    g.flush_drawing(d::flush_now);
  } else {
    platform::draw::flush_gdi();
  }
  platform::draw::set_drawing_mode(d::drawing_mode_copy);
}

void set_face_direction_colour(const graphics_state& g, int32_t code) {
  const int32_t entry = feedback_detail::face_direction_entry(code);
  if (entry == 0) return;
  platform::draw::set_color_c(basic_colour(g.basic_colours, entry));
}

void set_wait_cursor(graphics_state& g, int32_t flag) {
  if (g.wait_cursor_handle == 0) g.wait_cursor_handle = platform::load_cursor_104(0);
  platform::set_cursor(flag != 0 ? g.wait_cursor_handle : 0);
}

void draw_feedback_line(const std::array<float, 2>& a, const std::array<float, 2>& b) {
  platform::draw::start_polyline();
  platform::draw::add_vertex(a);
  platform::draw::add_vertex(b);
  platform::draw::draw_polyline();
}

void open_graphics_banner_window() {}

void noop_label_reset_hook() {}

void noop_marker_draw_hook() {}

}  // namespace hf::graphics
