// Scroll strip of the command window: the geometry of its two layouts, the
// drawing of the scroll-back layout's arrows, track and thumb, and the
// highlight states of its parts.
#include "ui/command_window/scroll_strip.h"

#include <algorithm>
#include <array>

#include "platform/draw/drawing.h"
#include "ui/command_window/command_window_layout.h"

namespace hf::ui {

namespace {

namespace draw = platform::draw;


// Slots of command_line_state::scroll_part_highlight; -1 for other codes.
int strip_highlight_slot(int32_t code) {
  // The slot numbers are an index contract: reset_scroll_highlights clears slot 0 for the input
  // layout and slots 1 to 3 for the scroll-back layout by number, so a renumbering here has to be
  // made there too.
  switch (code) {
    case strip_button_part: return 0;
    case page_back_part: return 1;
    case page_forward_part: return 2;
    case slider_part: return 3;
    default: return -1;
  }
}

// Every code except strip_button_part is taken for a scroll-back part, so highlight_scroll_part
// has to turn away foreign codes by their slot before asking.
bool part_in_shown_layout(const command_line_state& st, int32_t code) {
  return code == strip_button_part ? st.scrollback_mode == 0 : st.scrollback_mode == 1;
}

// Corner 1 is the lower left and corner 2 the upper right, with y growing upward; the overlap test
// in move_scroll_thumb depends on that order.
struct strip_box {
  float x1, y1, x2, y2;
};

// The slider's track: one cell in from the strip's sides, two borders in
// from its foot and from strip_middle.
strip_box track_box(const window_interface& wi) {
  const command_line_state& st = wi.command;
  const float cell = wi.console.text_cell_width;
  return {st.strip_left + cell, st.full_bottom + 2 * st.border_y, st.text_right - cell, st.strip_middle - 2 * st.border_y};
}

// The thumb at an offset: its place within the travel shows the offset's
// row within its block of 50.
strip_box thumb_box(const window_interface& wi, int32_t offset) {
  const command_line_state& st = wi.command;
  const float descent = wi.console.char_descent;
  // The six borders are two below the thumb, two above it and two for its nominal height. At share
  // 1 the thumb's top is therefore strip_middle - 2 * border_y - descent, still one descent inside
  // the track.
  const float travel = (st.strip_middle - st.full_bottom) - 6 * st.border_y;
  // The second modulo keeps a negative offset within 0 to 49. Rows 0 to 49 map to shares 0 to 1:
  // offset 49 puts the thumb at the top, 50 starts the next block at the foot again, and 75 gives
  // 25 / 49, about half way.
  const float share = static_cast<float>(((offset % scroll_block_rows) + scroll_block_rows) % scroll_block_rows) / 49.0f;
  const float foot = st.full_bottom + 2 * st.border_y + descent + share * travel;
  return {st.strip_left + 2 * st.border_x, foot, st.text_right - 2 * st.border_x, foot + 2 * st.border_y - 2 * descent};
}

void fill_box(const strip_box& b) { draw::fill_rectangle(b.x1, b.y1, b.x2, b.y2); }

// The triangle of an arrow part, in colour (green highlighted, red normal).
void draw_arrow(const window_interface& wi, int32_t code, bool highlighted) {
  const command_line_state& st = wi.command;
  const console_text_ring& ring = wi.console;
  use_command_window_colour(highlighted ? command_colour::green : command_colour::red);
  draw::begin_polygon();
  if (code == strip_button_part) {
    const float cx = (st.strip_inner_left + st.strip_inner_right) / 2, cy = st.strip_middle;
    draw::add_vertex({cx - ring.text_cell_width, cy - ring.line_height / 2});
    draw::add_vertex({cx + ring.text_cell_width, cy - ring.line_height / 2});
    draw::add_vertex({cx, cy + ring.line_height / 2});
  } else {
    // A quarter of the width from either side is the centre of an arrow cell, as strip_divider_x
    // halves the strip: for a strip from 0 to 40 the arrows stand at 10 and 30.
    const float quarter = (st.text_right - st.strip_left) / 4;
    const float cx = code == page_back_part ? st.strip_left + quarter : st.text_right - quarter;
    const float cy = (st.strip_middle + st.text_top) / 2;
    // An arrow cell is a line and a border high, so taking two borders off the triangle leaves one
    // and a half borders free above and below it, clear of the dividing lines.
    const float half_w = ring.text_cell_width / 2, half_h = (ring.line_height - 2 * st.border_y) / 2;
    const float tip = code == page_back_part ? cy + half_h : cy - half_h;
    const float base = code == page_back_part ? cy - half_h : cy + half_h;
    draw::add_vertex({cx - half_w, base});
    draw::add_vertex({cx + half_w, base});
    draw::add_vertex({cx, tip});
  }
  draw::fill_polygon();
}

// The track's fill covers the thumb, so the thumb is drawn again after it on every change of
// highlight.
void draw_track(window_interface& wi, bool highlighted) {
  use_command_window_colour(highlighted ? command_colour::white : command_colour::dark_grey);
  fill_box(track_box(wi));
  use_command_window_colour(command_colour::blue);
  fill_box(thumb_box(wi, wi.command.scrollback_offset));
}

}  // namespace

// Only stores coordinates and draws nothing. The strip's drawing reads strip_middle, so a switch
// of layout has to call this before it draws. strip_middle is the border between arrows and slider
// in the scroll-back layout, but the height of the button's centre in the input layout.
void set_strip_geometry(window_interface& wi, bool scrollback) {
  command_line_state& st = wi.command;
  st.strip_divider_x = (st.strip_left + st.text_right) / 2;
  if (scrollback) {
    st.strip_inner_left = st.strip_left;
    st.strip_inner_right = st.text_right;
    st.strip_middle = st.text_top - wi.console.line_height - st.border_y;
  } else {
    st.strip_inner_left = st.strip_left + st.border_x / 2;
    st.strip_inner_right = st.text_right - st.border_x / 2;
    st.strip_middle = (st.input_bottom + st.text_top) / 2;
  }
}

void draw_scrollback_strip(window_interface& wi) {
  if (wi.command.scrollback_mode != 1 || get_window_handle(wi.registry, -1) == 0) return;
  const command_line_state& st = wi.command;
  // The fills come first and the lines and arrows last, because each step paints over what lies
  // beneath it.
  use_command_window_colour(command_colour::black);
  draw::fill_rectangle(st.strip_left, st.strip_middle, st.text_right, st.text_top);
  use_command_window_colour(command_colour::dark_grey);
  draw::fill_rectangle(st.strip_left, st.full_bottom, st.text_right, st.strip_middle);
  draw_track(wi, is_scroll_part_highlighted(wi, slider_part));
  use_command_window_colour(command_colour::yellow);
  draw::set_line_width(std::max(wi.panel_margin, 1));
  draw::start_polyline();
  draw::add_vertex({st.strip_left, st.full_bottom});
  draw::add_vertex({st.strip_left, st.text_top});
  draw::draw_polyline();
  draw::set_line_width(1);
  draw::start_polyline();
  draw::add_vertex({st.strip_left, st.strip_middle});
  draw::add_vertex({st.text_right, st.strip_middle});
  draw::draw_polyline();
  draw::start_polyline();
  draw::add_vertex({st.strip_divider_x, st.strip_middle});
  draw::add_vertex({st.strip_divider_x, st.text_top});
  draw::draw_polyline();
  draw_arrow(wi, page_back_part, is_scroll_part_highlighted(wi, page_back_part));
  draw_arrow(wi, page_forward_part, is_scroll_part_highlighted(wi, page_forward_part));
  flush_drawing(wi.registry, 0);
}

// Repaints just the two thumb places instead of the whole strip. Both offsets are passed in
// because draw_scrollback_view has already stored the new one by the time it calls this.
void move_scroll_thumb(window_interface& wi, int32_t old_offset, int32_t new_offset) {
  if (wi.command.scrollback_mode != 1 || get_window_handle(wi.registry, -1) == 0) return;
  // The old thumb reaches past the track's sides: the strip's grey there,
  // the track's own colour within it.
  const strip_box old_thumb = thumb_box(wi, old_offset);
  use_command_window_colour(command_colour::dark_grey);
  fill_box(old_thumb);
  const strip_box track = track_box(wi);
  const strip_box inside{std::max(old_thumb.x1, track.x1), std::max(old_thumb.y1, track.y1),
                         std::min(old_thumb.x2, track.x2), std::min(old_thumb.y2, track.y2)};
  if (inside.x1 < inside.x2 && inside.y1 < inside.y2) {
    use_command_window_colour(is_scroll_part_highlighted(wi, slider_part) ? command_colour::white : command_colour::dark_grey);
    fill_box(inside);
  }
  use_command_window_colour(command_colour::blue);
  // Drawn after the erasing, since the old and the new place may overlap.
  fill_box(thumb_box(wi, new_offset));
  flush_drawing(wi.registry, 0);
}

bool is_scroll_part_highlighted(const window_interface& wi, int32_t code) {
  const int slot = strip_highlight_slot(code);
  return slot >= 0 && wi.command.scroll_part_highlight[static_cast<std::size_t>(slot)] == 1;
}

void highlight_scroll_part(window_interface& wi, int32_t code, int32_t off) {
  const int slot = strip_highlight_slot(code);
  command_line_state& st = wi.command;
  if (slot < 0 || !part_in_shown_layout(st, code)) return;
  const int32_t wanted = off == 0 ? 1 : 0;
  int32_t& state = st.scroll_part_highlight[static_cast<std::size_t>(slot)];
  if (state == wanted) return;
  // Recorded before the window check, so that a highlight set while there is no window to draw in
  // still shows at the next full drawing.
  state = wanted;
  if (get_window_handle(wi.registry, -1) == 0) return;
  if (code == slider_part)
    draw_track(wi, wanted == 1);
  else
    draw_arrow(wi, code, wanted == 1);
  flush_drawing(wi.registry, 0);
}

// Clears the records without drawing, so the caller has to repaint the parts concerned if they are
// on screen; a mode other than 0 or 1 changes nothing.
void reset_scroll_highlights(window_interface& wi, int32_t mode) {
  std::array<int32_t, 4>& h = wi.command.scroll_part_highlight;
  if (mode == 0) {
    h[1] = h[2] = h[3] = 0;
  } else if (mode == 1) {
    h[0] = 0;
  }
}

void track_command_window_hover(window_interface& wi, int32_t code, bool moved) {
  command_line_state& st = wi.command;
  // Comes before the test for an unchanged part: a part entered without motion, or whose highlight
  // was reset meanwhile, is lit by the next motion inside it. Repeated motion costs nothing, as a
  // part already lit is not redrawn.
  if (moved) highlight_scroll_part(wi, code, 0);
  if (code == st.hovered_part) return;
  highlight_scroll_part(wi, st.hovered_part, 1);
  st.hovered_part = code;
}

}  // namespace hf::ui
