// The dialogue window: geometry in dialogue units, frame, buttons, scroll
// arrows and scrolling.
#include "ui/dialogue/dialogue_window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/display/display.h"
#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "ui/dialogue/dialogue_page.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace dialogue_window_detail {

namespace pw = platform::window;
namespace pd = platform::draw;
namespace display = platform::display;

constexpr int32_t dialogue_kind = 4;

// The closed outline of a box, from (x0, y0) to (x0, y1) first.
void add_box_vertices(float x0, float y0, float x1, float y1) {
  pd::add_vertex({x0, y0});
  pd::add_vertex({x0, y1});
  pd::add_vertex({x1, y1});
  pd::add_vertex({x1, y0});
  pd::add_vertex({x0, y0});
}

// Maps the requested size of the dialogue onto the current window's pixels.
void apply_dialogue_mapping(const dialogue_window_state& w) {
  pw::window_record* record = pw::get_current_window_record();
  if (record == nullptr || record->dc == 0 || record->width <= 0 || record->height <= 0) return;
  const int32_t req_w = w.requested_width > 0 ? w.requested_width : record->width;
  const int32_t req_h = w.requested_height > 0 ? w.requested_height : record->height;
  (void)display::set_map_mode(record->dc, display::mm::anisotropic);
  (void)display::set_viewport_org(record->dc, 0, record->height);
  (void)display::set_viewport_ext(record->dc, record->width, -record->height);
  (void)display::set_window_org(record->dc, 0, 0);
  (void)display::set_window_ext(record->dc, req_w, req_h);
}

// Works in dialogue units without selecting the window, so callers run select_dialogue_window
// first. Numbers other than the two tested are drawn as QUIT.
void draw_one_button(window_interface& wi, int32_t button, int32_t state) {
  dialogue_window_state& w = wi.dialogue_box.window;
  float cx = w.quit_centre_x;
  float width = w.button_width;
  std::string_view label = "QUIT";
  if (button == dialogue_exec_button) {
    cx = w.exec_centre_x;
    label = "EXEC";
  } else if (button == dialogue_exec_quit_button) {
    cx = w.exec_quit_centre_x;
    // Five more cells for the five extra letters: 9 characters in 11 cells leave the same spare
    // cell on each side as QUIT, 4 in 6. The hit test in dialogue_buttons repeats this width and
    // must change with it.
    width = w.button_width + 5 * w.cw;
    label = "EXEC/QUIT";
  }
  const int32_t length = static_cast<int32_t>(label.size());
  // State 1 draws the button with its bevel; the other states redraw only the face, enough for a
  // change of highlight.
  if (state == 1)
    draw_bevel_button(wi.dialogue_box.button_style, wi.registry, state, cx, w.button_centre_y, width, w.button_height,
                      label, length);
  else
    draw_button_face(wi.dialogue_box.button_style, state, cx, w.button_centre_y, width, w.button_height, label,
                     length);
}

// One scroll arrow in colour 2 (highlighted) or 1.
void draw_one_arrow(window_interface& wi, char arrow, bool highlighted) {
  // A blank, which stands for no highlighted arrow, falls out here, so callers can pass the stored
  // highlight without testing it.
  if (arrow != 'u' && arrow != 'd') return;
  const dialogue_window_state& w = wi.dialogue_box.window;
  const dialogue_item_tables& t = wi.dialogue_box.tables;
  // Both arrows lie between these two heights at the top of the frame, each three cells wide, the
  // up arrow at the left and the down arrow mirrored at the right. For the down arrow base and
  // apex change places.
  const float ybase = w.y1 - w.ch - t.margin + w.by;
  const float ytop = w.y1 - w.by / 2;
  float xa = 0, xb = 0, ybase_side = ybase, yapex = ytop;
  if (arrow == 'u') {
    xa = w.x0 + w.bx / 2 + w.cw;
    xb = w.x0 + w.bx / 2 + 4 * w.cw;
  } else {
    xa = w.x1 - w.bx / 2 - w.cw;
    xb = w.x1 - w.bx / 2 - 4 * w.cw;
    ybase_side = ytop;
    yapex = ybase;
  }
  flush_drawing(wi.registry, 0);
  set_dialogue_colour(wi, highlighted ? 2 : 1);
  pd::begin_polygon();
  pd::add_vertex({xa, ybase_side});
  pd::add_vertex({xb, ybase_side});
  pd::add_vertex({(xa + xb) / 2, yapex});
  pd::add_vertex({xa, ybase_side});
  pd::fill_polygon();
}

// Negative n moves forward through the text and raises the offset, positive n moves back. The sign
// follows the arrows, where up is 1. Nothing scrolls once quit_state is set.
void scroll_dialogue_by(window_interface& wi, int32_t n, int32_t lines_per_step) {
  dialogue_session& s = wi.dialogue_box;
  if (n == 0 || s.window.quit_state != 0) return;
  // At most the whole line table per call, so the offset never overflows.
  const int64_t amount = std::min<int64_t>(int64_t{std::abs(static_cast<int64_t>(n))} * std::max(lines_per_step, 0),
                                           max_dialogue_lines);
  int32_t& offset = s.tables.scroll_offset;
  const int32_t before = offset;
  if (n < 0) {
    // Forward scrolling depends on more_below; the limit on the next line only bounds the number
    // and does not find the end of the text.
    if (s.window.more_below == 0) return;
    offset = static_cast<int32_t>(std::min<int64_t>(int64_t{offset} + amount, 2 * max_dialogue_lines));
  } else {
    if (offset == 0) return;
    offset = static_cast<int32_t>(std::max<int64_t>(int64_t{offset} - amount, 0));
  }
  // Drawn only when the offset moved, so a step of 0 lines, as a page of one row gives, costs no
  // redraw.
  if (offset != before) draw_dialogue_text(wi, 1, 1);
}

}  // namespace dialogue_window_detail


int32_t select_dialogue_window(window_interface& wi) {
  using namespace dialogue_window_detail;
  // The lookup comes before the mapping, which acts on whichever window is current. Drawing code
  // calls this first so that its dialogue units hold; 0 means there is no window and nothing may
  // be drawn.
  const int32_t id = get_window_handle(wi.registry, -dialogue_kind);
  if (id != 0) apply_dialogue_mapping(wi.dialogue_box.window);
  return id;
}

void set_dialogue_colour(window_interface& wi, int32_t entry) {
  using namespace dialogue_window_detail;
  // Entries count from 1 and the colour table from 0, so entry 4 reads element 3. Other numbers
  // leave the current colour in force.
  if (entry < 1 || entry > 10) return;
  pd::set_color(wi.dialogue_box.button_style.basic_colours[static_cast<std::size_t>(entry - 1)]);
}

int32_t dialogue_whole_part(float v) {
  // Converting a NaN or a value beyond int32_t is undefined in C++, so such values become 0 or are
  // held at two thousand million either way. Fractions are cut towards zero: -2.7 gives -2.
  if (!std::isfinite(v)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(v), -2.0e9f, 2.0e9f));
}

void fill_dialogue_box(float x0, float y0, float x1, float y1) {
  using namespace dialogue_window_detail;
  pd::begin_polygon();
  add_box_vertices(x0, y0, x1, y1);
  pd::fill_polygon();
}

void outline_dialogue_box(float x0, float y0, float x1, float y1) {
  using namespace dialogue_window_detail;
  pd::start_polyline();
  add_box_vertices(x0, y0, x1, y1);
  pd::draw_polyline();
}

void init_dialogue_metrics(window_interface& wi) {
  using namespace dialogue_window_detail;
  dialogue_window_state& w = wi.dialogue_box.window;
  wi.dialogue_box.tables.open_bracket = '[';
  wi.dialogue_box.tables.close_bracket = ']';
  w.bx = w.by = static_cast<float>(wi.panel_margin);
  // The pixel sizes are kept beside the scaled ones because every later measurement starts from
  // them. Until then one unit equals one pixel.
  w.cell_width_pixels = wi.screen.char_width;
  w.cell_height_pixels = wi.screen.char_height;
  w.cw = static_cast<float>(w.cell_width_pixels);
  w.ch = static_cast<float>(w.cell_height_pixels);
  w.sx = w.sy = 1.0f;
  init_panel_style(wi.dialogue_box.button_style);
}

// Sets how many dialogue units a pixel is worth and rescales cells and borders to match. With 800
// units requested on a window 400 pixels wide sx is 2, so an 8-pixel character is 16 units wide
// and keeps its size on the screen; resizing changes how many cells fit, not how large they are.
void measure_dialogue_window(window_interface& wi) {
  using namespace dialogue_window_detail;
  dialogue_window_state& w = wi.dialogue_box.window;
  if (get_window_handle(wi.registry, -dialogue_kind) == 0) return;
  int width = 0, height = 0, ox = 0, oy = 0;
  pw::get_window_size(width, height);
  pw::get_window_origin(ox, oy);
  w.origin_x = ox;
  w.origin_y = oy;
  // A window of no size keeps the scales it had.
  if (width > 0 && height > 0) {
    w.window_width = width;
    w.window_height = height;
    w.sx = static_cast<float>(w.requested_width) / static_cast<float>(width);
    w.sy = static_cast<float>(w.requested_height) / static_cast<float>(height);
  }
  const float border = static_cast<float>(wi.panel_margin);
  // Taken from the pixel margin and not from the previous bx, so repeated measurements do not
  // build up.
  w.bx = w.sx * border;
  w.by = w.sy * border;
  w.cw = w.sx * static_cast<float>(w.cell_width_pixels);
  w.ch = w.sy * static_cast<float>(w.cell_height_pixels);
  apply_dialogue_mapping(w);
}

// Uses the cell and border sizes of measure_dialogue_window, so after a change of size it must run
// second. The button strip at the bottom takes three rows and a border; the text area gets the
// rest.
void compute_dialogue_layout(window_interface& wi) {
  using namespace dialogue_window_detail;
  dialogue_window_state& w = wi.dialogue_box.window;
  dialogue_item_tables& t = wi.dialogue_box.tables;
  w.yb = w.y0 + 3 * w.ch + w.by;
  t.width = (w.x1 - w.x0) - w.bx;
  // One column fewer than fit: a width of 792 with cells of 16 holds 49 whole ones and gives 48. A
  // cell width of 0 gives no columns, which the selection code tests for.
  t.cols = w.cw > 0 ? dialogue_whole_part(t.width / w.cw) - 1 : 0;
  t.height = (w.y1 - w.yb) - w.by;
  if (w.ch > 0) {
    const int32_t whole_rows = dialogue_whole_part(t.height / w.ch);
    t.rows = whole_rows - 1;
    // Half the height left over by whole rows. A height of 500 with rows of 16 holds 31, giving 30
    // rows and a margin of 2.
    t.margin = (t.height - static_cast<float>(whole_rows) * w.ch) / 2;
  } else {
    t.rows = 0;
    t.margin = 0;
  }
  w.quit_centre_x = w.x0 + 0.1f * t.width;
  w.exec_centre_x = w.x0 + 0.3f * t.width;
  w.exec_quit_centre_x = w.x1 - 0.2f * t.width;
  w.button_centre_y = (w.y0 + w.yb) / 2;
  w.button_width = 6 * w.cw;
  w.button_height = 2 * w.ch;
  // Three pixels in units, using the larger scale so that the bevel is at least that thick in both
  // directions.
  w.bevel_width = 3 * std::max(w.sx, w.sy);
  w.bevel_width_x = 3 * w.sx;
}

void build_dialogue_window(window_interface& wi, float x0, float x1, float y0, float y1, int32_t left,
                           int32_t right, int32_t bottom, int32_t top, std::string_view title,
                           int32_t title_length, int32_t new_window) {
  using namespace dialogue_window_detail;
  dialogue_window_state& w = wi.dialogue_box.window;
  // A negative length gives an empty name, and one beyond the title is cut to it, so the substring
  // stays in range.
  const std::size_t n = static_cast<std::size_t>(std::clamp<int32_t>(title_length, 0, static_cast<int32_t>(title.size())));
  const std::string name(title.substr(0, n));
  const std::string full = name + " Dialogue";
  int32_t id = get_window_handle(wi.registry, -dialogue_kind);
  // A window is opened only when asked for and none exists; otherwise an existing one is renamed
  // and reused. With new_window other than 1 and no window, nothing happens.
  if (new_window == 1 && id == 0) {
    id = open_standard_window(wi.registry, window_corners{left, right, bottom, top}, full, dialogue_kind);
    if (id != 0) pw::set_window_label(name);
  } else if (id != 0) {
    pw::set_window_title(full);
    pw::set_window_label(name);
  }
  // Looked up again because the opening may have failed; the stored geometry then stays as it was.
  if (get_window_handle(wi.registry, -dialogue_kind) == 0) return;
  // Both corners belong to the window, so 0 to 799 is 800 units. These must be set before the
  // measurement, which divides them by the pixel size.
  w.requested_width = right - left + 1;
  w.requested_height = top - bottom + 1;
  w.x0 = x0;
  w.x1 = x1;
  w.y0 = y0;
  w.y1 = y1;
  measure_dialogue_window(wi);
  compute_dialogue_layout(wi);
}

void draw_dialogue_frame(window_interface& wi) {
  using namespace dialogue_window_detail;
  if (select_dialogue_window(wi) == 0) return;
  const dialogue_window_state& w = wi.dialogue_box.window;
  flush_drawing(wi.registry, 0);
  set_dialogue_colour(wi, 4);
  // The fill comes before the outline, which would otherwise be half covered. It wipes the whole
  // window, so text and buttons have to be drawn again afterwards.
  fill_dialogue_box(w.x0, w.y1, w.x1, w.y0);
  set_dialogue_colour(wi, 3);
  // The pen is in dialogue units; bx of them are the border's pixels.
  pd::set_line_width(std::max(1, static_cast<int>(std::lround(w.bx))));
  outline_dialogue_box(w.x0, w.y1, w.x1, w.y0);
  // The line that parts the button strip from the text area.
  pd::start_polyline();
  pd::add_vertex({w.x0, w.yb});
  pd::add_vertex({w.x1, w.yb});
  pd::draw_polyline();
}

// A nonzero value measures the window again, needed when its size or place has changed. The frame
// goes first because its fill would wipe the text and buttons.
void redraw_dialogue_window(window_interface& wi, int32_t value) {
  using namespace dialogue_window_detail;
  if (get_window_handle(wi.registry, -dialogue_kind) == 0) return;
  if (value != 0) measure_dialogue_window(wi);
  compute_dialogue_layout(wi);
  draw_dialogue_frame(wi);
  draw_dialogue_text(wi, 0, 1);
  int32_t hit = 0;
  dialogue_buttons(wi, 0, 0, 0, hit);
}

// Mode 0 draws all three buttons afresh, mode 1 finds the button under the pointer and moves the
// highlight to it, mode 2 drops the highlight. Only mode 1 can return a hit; it is 0 in the other
// modes and without a window.
void dialogue_buttons(window_interface& wi, int32_t mode, int32_t x, int32_t y, int32_t& hit) {
  using namespace dialogue_window_detail;
  hit = 0;
  if (select_dialogue_window(wi) == 0) return;
  dialogue_window_state& w = wi.dialogue_box.window;
  if (mode == 0) {
    w.highlighted_button = 0;
    // Relies on the button numbers being consecutive from quit to exec-quit.
    for (int32_t b = dialogue_quit_button; b <= dialogue_exec_quit_button; ++b) draw_one_button(wi, b, 1);
  } else if (mode == 1) {
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (w.button_centre_y - w.button_height / 2 < fy && fy < w.button_centre_y + w.button_height / 2) {
      if (std::fabs(fx - w.quit_centre_x) < w.button_width / 2)
        hit = dialogue_quit_button;
      else if (std::fabs(fx - w.exec_centre_x) < w.button_width / 2)
        hit = dialogue_exec_button;
      else if (std::fabs(fx - w.exec_quit_centre_x) < (w.button_width + 5 * w.cw) / 2)
        hit = dialogue_exec_quit_button;
    }
    // Compared with the stored highlight so that moving within one button draws nothing. On a
    // change the new button gets state 2 and the one left behind state 4.
    if (hit != 0 && hit != w.highlighted_button) draw_one_button(wi, hit, 2);
    if (w.highlighted_button != 0 && w.highlighted_button != hit) draw_one_button(wi, w.highlighted_button, 4);
    w.highlighted_button = hit;
  } else if (mode == 2) {
    if (w.highlighted_button != 0) draw_one_button(wi, w.highlighted_button, 4);
    w.highlighted_button = 0;
  }
}

void draw_scroll_arrows(window_interface& wi, char arrow) {
  using namespace dialogue_window_detail;
  if (select_dialogue_window(wi) == 0) return;
  dialogue_window_state& w = wi.dialogue_box.window;
  // A blank clears the highlight; other values only redraw both arrows with the highlight already
  // stored.
  if (arrow == ' ') w.highlighted_arrow = ' ';
  draw_one_arrow(wi, 'u', w.highlighted_arrow == 'u');
  draw_one_arrow(wi, 'd', w.highlighted_arrow == 'd');
}

void press_scroll_arrow(window_interface& wi, int32_t code, char arrow) {
  using namespace dialogue_window_detail;
  if (select_dialogue_window(wi) == 0) return;
  dialogue_window_state& w = wi.dialogue_box.window;
  // The new arrow is lit, the old one put out, and the new one stored. A blank for either draws
  // nothing, so this also serves the first press and a pointer that has left the arrows.
  if (arrow != w.highlighted_arrow) {
    draw_one_arrow(wi, arrow, true);
    draw_one_arrow(wi, w.highlighted_arrow, false);
    w.highlighted_arrow = arrow;
  }
  const int32_t direction = arrow == 'u' ? 1 : (arrow == 'd' ? -1 : 0);
  if (direction == 0) return;
  // The left button turns a page and the middle one moves a line; other codes change only the
  // highlight.
  if (code == platform::window::event::left_button)
    scroll_dialogue_pages(wi, direction);
  else if (code == platform::window::event::middle_button)
    scroll_dialogue_lines(wi, direction);
}

void scroll_dialogue_lines(window_interface& wi, int32_t n) { dialogue_window_detail::scroll_dialogue_by(wi, n, 1); }

void scroll_dialogue_pages(window_interface& wi, int32_t n) {
  using namespace dialogue_window_detail;
  // One row less than the page, so a line stays in view: with 20 rows the offset moves by 19 and
  // the old last line becomes the first.
  scroll_dialogue_by(wi, n, wi.dialogue_box.tables.rows - 1);
}

// Works out a target in dialogue units and converts it to screen pixels; letters other than E and
// Y, in either case, leave the pointer alone.
void point_at_dialogue_button(window_interface& wi, char button) {
  using namespace dialogue_window_detail;
  dialogue_session& s = wi.dialogue_box;
  const dialogue_window_state& w = s.window;
  float tx = 0, ty = 0;
  if (button == 'E' || button == 'e') {
    tx = w.exec_quit_centre_x;
    ty = w.button_centre_y;
  } else if (button == 'Y' || button == 'y') {
    tx = (w.x0 + w.x1) / 2 - 4 * w.cw - w.bx / 2;
    ty = (w.yb + w.y1) / 2 - 2.25f * w.ch - w.by + 12 * w.sy;
  } else {
    return;
  }
  // A scale of 0 would divide by zero and is taken as 1. Dividing turns units into pixels: with
  // origin 100, tx 600 and sx 2 the target is 400.
  const float sx = w.sx != 0 ? w.sx : 1.0f, sy = w.sy != 0 ? w.sy : 1.0f;
  s.pointer_target_x = w.origin_x + dialogue_whole_part(tx / sx);
  s.pointer_target_y = w.origin_y + dialogue_whole_part(ty / sy);
  pw::rectangle_noop(platform::window::event::pointer_x, s.pointer_target_x, 0, pw::get_screen_width() - 1);
  pw::rectangle_noop(platform::window::event::pointer_y, s.pointer_target_y, 0, pw::get_screen_height() - 1);
}

}  // namespace hf::ui
