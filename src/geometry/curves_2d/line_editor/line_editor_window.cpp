// The line editor window: opening, set-up, the layout of the curve area, the
// node strip and the panels, and the redraw after an expose.
//
//   +----------------------------+---------------------+
//   |                            | REFRESH| REST | END |
//   |                            +---------------------+
//   |        curve frame         | EDIT  | NODE:       |
//   |    (square, viewport 3)    | Old x: / New x:     |
//   |                            | Old y: / New y:     |
//   |                            +---------------------+
//   |                            | INSERT| AFTER:      |
//   |                            | NODE: / x : / y :   |
//   +----------------------------+---------------------+
//   | < |   0     current   9 | > | ZOOM  |  1 |  N   |
//   |   node ruler (slots)        | DELETE|  0 |  0   |
//   +----------------------------+---------------------+
#include "geometry/curves_2d/line_editor/line_editor_window.h"

#include <algorithm>

#include "geometry/curves_2d/line_editor/editor_curve_view.h"
#include "geometry/curves_2d/line_editor/line_editor_controls.h"
#include "geometry/curves_2d/line_editor/line_editor_drawing.h"
#include "geometry/curves_2d/line_editor/node_strip.h"
#include "geometry/curves_2d/line_editor/number_entry.h"
#include "platform/draw/drawing.h"
#include "platform/window/window_table.h"

namespace hf::geometry {

namespace {

namespace draw = platform::draw;
using ctl = line_editor_control;

// Width and height in pixels, used when the session has no character_cell_size service.
constexpr std::array<int32_t, 2> default_cell_size{8, 13};
// Left, right, bottom, top in screen pixels, both ends inclusive, so the default window is 739 -
// 100 + 1 = 640 wide and 579 - 100 + 1 = 480 high.
constexpr std::array<int32_t, 4> default_placement{100, 739, 100, 579};

std::array<int32_t, 4> editor_window_placement(const line_editor_session& s) {
  return s.services.placement ? s.services.placement() : default_placement;
}

// Reads the window's size and origin and derives the scales, line widths and
// character size from the extent and the character cell.
void measure_editor_window(line_editor_session& s) {
  line_editor_state& st = s.state;
  int w = 0, h = 0, x = 0, y = 0;
  platform::window::get_window_size(w, h);
  platform::window::get_window_origin(x, y);
  st.window_width = w, st.window_height = h;
  st.origin_x = x, st.origin_y = y;
  // An extent already set is kept, so later resizes change only the scales. The window's own size
  // stands in for an extent that is zero or negative, and the lower bound of 1 keeps the extent
  // positive.
  if (st.extent_width <= 0) st.extent_width = std::max(w, 1);
  if (st.extent_height <= 0) st.extent_height = std::max(h, 1);
  // A window of width or height 0 gets scale 1 instead of a division by zero.
  st.scale_x = w > 0 ? static_cast<float>(st.extent_width) / static_cast<float>(w) : 1.0f;
  st.scale_y = h > 0 ? static_cast<float>(st.extent_height) / static_cast<float>(h) : 1.0f;
  const auto line = static_cast<float>(editor_interface_line_width(s));
  st.line_width_x = st.scale_x * line;
  st.line_width_y = st.scale_y * line;
  st.char_width = st.scale_x * static_cast<float>(st.cell_width);
  st.char_height = st.scale_y * static_cast<float>(st.cell_height);
  st.slot_width = node_slot_pixels;
}

// The curve frame over left .. right, bottom .. top made square by moving the
// longer pair of sides inwards; viewport 3 is the frame inset by half a line
// width, and the frame is drawn green.
void lay_out_curve_frame(line_editor_session& s, float left, float right, float bottom, float top) {
  // The caller must have selected the window for drawing and measured it, since the line widths
  // are read here. Example: left 1.5, right 464.5, bottom 65.5, top 474 give width 463 and height
  // 408.5; each side moves in by 27.25, and the frame runs from 28.75 to 437.25.
  line_editor_state& st = s.state;
  const float width = right - left, height = top - bottom;
  if (width >= height) {
    left += 0.5f * (width - height), right -= 0.5f * (width - height);
  } else {
    bottom += 0.5f * (height - width), top -= 0.5f * (height - width);
  }
  st.curve_frame = {{{left, bottom}, {right, bottom}, {right, top}, {left, top}}};
  if (s.services.define_viewport)
    s.services.define_viewport(left + st.line_width_x / 2, right - st.line_width_x / 2,
                               bottom + st.line_width_y / 2, top - st.line_width_y / 2, line_editor_viewport,
                               line_editor_window_kind);
  set_editor_colour(s, editor_colour::green);
  draw::set_line_width(editor_interface_line_width(s));
  outline_editor_box(left, bottom, right, top);
}

// Draws the four panels of the right-hand column from the bottom up over
// x0 .. and returns nothing; zoom_top is the ZOOM/DELETE panel's top.
void draw_editor_column(line_editor_session& s, float x0, float bottom, float zoom_top) {
  // Panels are stacked by threading y through the calls: each takes its bottom by value and writes
  // the next panel's bottom to the same variable by reference, so passing y twice is well defined.
  // The ZOOM/DELETE call must come first because it alone computes right, the edge that the other
  // panels share.
  float right = x0, y = zoom_top;
  draw_zoom_delete_panel(s, x0, right, bottom, zoom_top);
  draw_insert_panel(s, x0, right, y, y);
  draw_edit_panel(s, x0, right, y, y);
  draw_end_rest_refresh_panel(s, x0, right, y, y);
}

// Baseline for text centred on a given height: a quarter of a character below the centre.
float text_row_of(const line_editor_state& st, float centre) { return centre - st.char_height / 4; }

}  // namespace

// Pixels, not drawing units; measure_editor_window scales the result for each axis. Without the
// service the width is 3.
int32_t editor_interface_line_width(const line_editor_session& s) {
  return s.services.interface_line_width ? s.services.interface_line_width() : 3;
}

// The margin h is half a line width, so that the outermost lines do not lose their outer half at
// the window's edge. x1 and y1 go in as the right and top limits and come back as the column's
// left edge and the strip's top. With the default measures and a window of the requested size,
// 638.5 and 478.5 become 470.5 and 59.5.
void open_line_editor_window(line_editor_session& s) {
  const float h = static_cast<float>(editor_interface_line_width(s)) / 2;
  const std::array<int32_t, 4> p = editor_window_placement(s);
  const auto ex = static_cast<float>(p[1] - p[0] + 1), ey = static_cast<float>(p[3] - p[2] + 1);
  float x1 = ex - h, y1 = ey - h;
  set_up_line_editor_window(s, h, x1, h, y1, p, 1, s.buffer.point_count());
  if (!has_editor_window(s)) return;
  draw_editor_column(s, x1, h, y1);
  // The negative number draws the control unlit; after the set-up range_mode is the ZOOM button,
  // 9.
  draw_control(s, -s.state.range_mode);
}

// Resets the editor for a curve of node_count nodes, creates the window when create is 1, and lays
// out and draws the curve frame and node strip. The right-hand column is left to the caller, who
// places it by the x1 and y1 returned. If drawing cannot begin, x1 and y1 keep their incoming
// values.
void set_up_line_editor_window(line_editor_session& s, float x0, float& x1, float y0, float& y1,
                               const std::array<int32_t, 4>& placement, int32_t create, int32_t node_count) {
  line_editor_state& st = s.state;
  if (s.services.flush_drawing) s.services.flush_drawing(0);
  st.extent_width = placement[1] - placement[0] + 1;
  st.extent_height = placement[3] - placement[2] + 1;
  // Provisional: measure_editor_window replaces this with the real size once the window can be
  // drawn into.
  st.window_width = st.extent_width, st.window_height = st.extent_height;
  st.focus_field = 0, st.cursor_column = 1, st.active_panel = 0, st.edit_node = 1;
  const std::array<int32_t, 2> cell = s.services.character_cell_size ? s.services.character_cell_size()
                                                                     : default_cell_size;
  st.cell_width = cell[0], st.cell_height = cell[1];
  // A negative count is taken as an empty curve.
  st.node_count = std::max(node_count, 0);
  st.hover_control = 0;
  st.current_node = 0;
  st.first_shown_node = 0;
  // The ZOOM range starts as the whole curve, and DELETE as 0 .. 0. For an empty curve ZOOM
  // becomes 1 .. 0, a range without nodes.
  st.zoom_first = 1, st.zoom_last = st.node_count;
  st.delete_first = st.delete_last = 0;
  st.old_x = 0;
  st.range_mode = control_id(ctl::zoom_button);

  // The value returned by create_window is not used; whether a window exists is asked through
  // has_editor_window, here before the label is set and again in open_line_editor_window.
  if (create == 1 && s.services.create_window) {
    s.services.create_window(placement[0], placement[1], placement[2], placement[3], line_editor_title);
    if (has_editor_window(s)) platform::window::set_window_label(line_editor_label);
  }
  // Without a window to draw in, the ruler's page is reduced to the single position 0, so the page
  // fields still hold consistent values.
  if (!begin_editor_drawing(s)) {
    st.shown_slots = 1;
    st.last_shown_node = 0;
    return;
  }
  measure_editor_window(s);
  // The column takes 21 characters and a gap of two line widths separates it from the curve area:
  // 638.5 - 168 - 6 = 464.5 with 8 unit characters and 3 unit lines.
  const float right = x1 - right_column_chars * st.char_width - 2 * st.line_width_x;
  lay_out_curve_frame(s, x0, right, y0 + 4 * st.char_height + 4 * st.line_width_y,
                      static_cast<float>(st.extent_height) - 2 * st.line_width_y);
  // The strip is four text rows and two line widths high. The curve area above starts at four line
  // widths, which leaves a gap of two between them.
  const float strip_top = y0 + 4 * st.char_height + 2 * st.line_width_y;
  const int32_t slots = lay_out_node_strip(s, x0, right, y0, strip_top, 6 * st.char_width);

  // There is one more position than nodes, because position 0 stands before the first node. Nine
  // nodes need ten slots, 0 .. 9; if only six fit, the page shows 0 .. 5.
  st.shown_slots = std::max(std::min(st.node_count + 1, slots), 1);
  st.last_shown_node = st.shown_slots - 1;
  draw_node_marker(s, 0, 0);
  draw_current_node_label(s, 0, 0);
  draw_first_node_label(s, 0, 0);
  draw_last_node_label(s, st.last_shown_node, 0);
  // Only now are the reference parameters turned into results; the layout above still needed x1 as
  // the right limit.
  x1 -= right_column_chars * st.char_width;
  y1 = strip_top;
}

// Repaints everything for the window's present size but keeps the editing state: current node,
// ranges, typed texts, focus and active panel survive, unlike in set_up_line_editor_window. The
// second parameter is not used.
void redraw_line_editor_window(line_editor_session& s, int32_t) {
  if (!begin_editor_drawing(s)) return;
  measure_editor_window(s);
  line_editor_state& st = s.state;
  // These copies must be taken after the measuring, which rewrites the line widths and character
  // size when the window has been resized.
  const float lx = st.line_width_x, ly = st.line_width_y, cw = st.char_width, ch = st.char_height;
  const auto ex = static_cast<float>(st.extent_width), ey = static_cast<float>(st.extent_height);

  const float right = ex - lx / 2 - right_column_chars * cw - 2 * lx;
  lay_out_curve_frame(s, lx / 2, right, ly / 2 + 4 * ch + 4 * ly, ey - 2 * ly);
  const int32_t slots = lay_out_node_strip(s, lx / 2, right, ly / 2, ly / 2 + 4 * ch, 6 * cw);
  draw_editor_column(s, ex - lx / 2 - right_column_chars * cw, ly / 2, ly / 2 + 4 * ch);
  draw_control(s, -st.range_mode);

  // The controls have just been painted over, so none is treated as highlighted under the pointer
  // any more.
  st.hover_control = 0;
  // The number of slots that fit can change with the window's size, so the page is worked out
  // again. The lower bound of 1 also protects the division below.
  st.shown_slots = std::max(std::min(st.node_count + 1, slots), 1);
  draw_current_node_label(s, st.current_node, 0);
  // Pages start at multiples of shown_slots, and the integer division picks the one holding the
  // current node. With current node 25, ten slots and 27 nodes, the page starts at 20, ends at
  // min(29, 27) = 27, and the marker goes to slot 5.
  st.first_shown_node = (st.current_node / st.shown_slots) * st.shown_slots;
  draw_first_node_label(s, st.first_shown_node, 0);
  st.last_shown_node = std::min(st.first_shown_node + st.shown_slots - 1, st.node_count);
  draw_last_node_label(s, st.last_shown_node, 0);
  draw_node_marker(s, st.current_node - st.first_shown_node, 0);

  // The EDIT panel's node number and old coordinates are shown whichever panel is active; the
  // typed texts below depend on active_panel.
  show_node_number(s, control_id(ctl::edit_node_number), st.edit_node, st.edit_node);
  show_old_value(s, control_id(ctl::edit_old_x_value), st.old_x, st.old_x, 0);
  show_old_value(s, control_id(ctl::edit_old_y_value), st.old_y, st.old_y, 0);
  // INSERT and EDIT share first_text and second_text, so active_panel decides whose fields the
  // texts are shown in. With neither panel active no typed text is drawn.
  if (st.active_panel == control_id(ctl::edit_button)) {
    show_field_text(s, control_id(ctl::edit_new_x_field), st.first_text_length);
    show_field_text(s, control_id(ctl::edit_new_y_field), st.second_text_length);
    // The cursor is drawn only if the focus lies in one of this panel's own fields.
    if (st.focus_field == control_id(ctl::edit_new_x_field) || st.focus_field == control_id(ctl::edit_new_y_field))
      draw_text_cursor(s, st.focus_field, st.cursor_column, true);
  } else if (st.active_panel == control_id(ctl::insert_button)) {
    show_node_number(s, control_id(ctl::insert_after_number), st.insert_after, st.insert_after);
    show_node_number(s, control_id(ctl::insert_node_number), st.insert_node, st.insert_node);
    show_field_text(s, control_id(ctl::insert_x_field), st.first_text_length);
    show_field_text(s, control_id(ctl::insert_y_field), st.second_text_length);
    if (st.focus_field == control_id(ctl::insert_x_field) || st.focus_field == control_id(ctl::insert_y_field))
      draw_text_cursor(s, st.focus_field, st.cursor_column, true);
  }
  // The curve comes after the layout because lay_out_curve_frame has redefined viewport 3 for the
  // new frame.
  redraw_curve_in_editor(s);
}

// Splits the strip at half height m: the ruler lies below, the arrow boxes of width a and the
// space between them above. All geometry is stored before the drawing check, so it is up to date
// even when nothing can be drawn. Returns the number of node slots that fit.
int32_t lay_out_node_strip(line_editor_session& s, float x0, float x1, float y0, float y1, float a) {
  line_editor_state& st = s.state;
  const float m = (y0 + y1) / 2, h = y1 - m;
  st.arrow_width = a;
  st.strip_corners = {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
  // One unbroken stroke: down the left box's inner edge, out to the left side, across the full
  // width, back to the right box and up its inner edge. It retraces short pieces of the middle
  // line so that a single polyline is enough.
  st.strip_dividers = {{{x0 + a, y1}, {x0 + a, m}, {x0, m}, {x1, m}, {x1 - a, m}, {x1 - a, y1}}};
  // A quarter of the lower half's height, less one line width, is left free below and above the
  // ruler box. For y0 = 1.5, y1 = 59.5 and 3 unit lines, m is 30.5, q is 6.5 and the box runs from
  // 8 to 24.
  const float q = (m - y0 - st.line_width_y) / 4;
  const float rl = x0 + st.line_width_x + st.char_width, rr = x1 - st.line_width_x - st.char_width;
  const float rb = y0 + q, rt = m - q;
  st.ruler_corners = {{{rl, rb}, {rr, rb}, {rr, rt}, {rl, rt}}};
  // The marker ends halfway between the ruler box and the inner edge of the surrounding line, so
  // it stands out beyond the box without touching the line. In the example above it reaches from
  // 5.5 to 26.5.
  st.marker_bottom = (y0 + rb + st.line_width_y / 2) / 2;
  st.marker_top = (rt + m - st.line_width_y / 2) / 2;
  // Each tip is a quarter of the box width from the strip's outer side and the base three
  // quarters; the height leaves a quarter free above and below.
  st.previous_arrow = {{{x0 + a / 4, (m + y1) / 2}, {x0 + 3 * a / 4, m + h / 4}, {x0 + 3 * a / 4, y1 - h / 4}}};
  st.next_arrow = {{{x1 - a / 4, (m + y1) / 2}, {x1 - 3 * a / 4, m + h / 4}, {x1 - 3 * a / 4, y1 - h / 4}}};

  if (begin_editor_drawing(s)) {
    // The order matters: grey covers the whole strip, white then overlays the upper middle part,
    // and the blue lines go on last so that no fill hides them.
    set_editor_colour(s, editor_colour::grey);
    fill_editor_box(x0, y0, x1, y1);
    set_editor_colour(s, editor_colour::white);
    fill_editor_box(x0 + a, m, x1 - a, y1);
    set_editor_colour(s, editor_colour::blue);
    draw::set_line_width(editor_interface_line_width(s));
    outline_editor_box(x0, y0, x1, y1);
    draw::start_polyline();
    for (const editor_point& p : st.strip_dividers) draw::add_vertex({p.x, p.y});
    draw::draw_polyline();
    // Red is the arrows' unlit colour, so a fresh strip starts with both unlit.
    set_editor_colour(s, editor_colour::red);
    for (const auto* arrow : {&st.previous_arrow, &st.next_arrow}) {
      draw::begin_polygon();
      for (const editor_point& p : *arrow) draw::add_vertex({p.x, p.y});
      draw::fill_polygon();
    }
  }
  // Must follow the geometry above, since the count is taken from the state alone.
  return node_slots_that_fit(st);
}

// Sets the column's width for all panels: 10 + 5.5 + 5.5 = 21 characters, which must agree with
// right_column_chars, by which the callers place x0. With x0 = 470.5 and 8 unit characters the
// edges are 550.5, 594.5 and 638.5.
void draw_zoom_delete_panel(line_editor_session& s, float x0, float& x1, float y0, float y1) {
  line_editor_state& st = s.state;
  const float cw = st.char_width, ch = st.char_height;
  zoom_delete_edges& z = st.zoom_delete;
  z.left = x0;
  z.first_field_left = x0 + 10 * cw;
  z.last_field_left = z.first_field_left + 5.5f * cw;
  z.right = z.last_field_left + 5.5f * cw;
  z.bottom = y0, z.top = y1, z.middle = (y0 + y1) / 2;
  x1 = z.right;
  if (!begin_editor_drawing(s)) return;

  set_editor_colour(s, editor_colour::grey);
  fill_editor_box(x0, y0, z.first_field_left, y1);
  set_editor_colour(s, editor_colour::blue);
  draw::set_line_width(editor_interface_line_width(s));
  outline_editor_box(x0, y0, z.first_field_left, y1);
  // The box just drawn already supplies the left side of the number fields, so their outline is an
  // open line around the other three sides.
  draw::start_polyline();
  draw::add_vertex({z.first_field_left, y0});
  draw::add_vertex({z.right, y0});
  draw::add_vertex({z.right, y1});
  draw::add_vertex({z.first_field_left, y1});
  draw::draw_polyline();
  draw_editor_line(z.last_field_left, y0, z.last_field_left, y1);
  draw_editor_line(x0, z.middle, z.right, z.middle);

  const float zoom_centre = (z.middle + z.top) / 2, delete_centre = (z.bottom + z.middle) / 2;
  set_editor_colour(s, editor_colour::white);
  draw_editor_text(x0 + 0.5f * cw, text_row_of(st, zoom_centre), "ZOOM");
  draw_editor_text(x0 + 0.5f * cw, text_row_of(st, delete_centre), "DELETE");
  // The bars sit between the labels and the number fields. Their colours are fixed here, ZOOM red
  // and DELETE black, whatever range_mode says; both callers of draw_editor_column therefore
  // follow it with draw_control for the current mode.
  const float bar = x0 + 8.5f * cw;
  set_editor_colour(s, editor_colour::red);
  fill_editor_box(bar, zoom_centre - ch / 8, bar + cw, zoom_centre + ch / 8);
  set_editor_colour(s, editor_colour::black);
  fill_editor_box(bar, delete_centre - ch / 8, bar + cw, delete_centre + ch / 8);

  set_editor_colour(s, editor_colour::white);
  const std::array<std::pair<ctl, int32_t>, 4> numbers{{{ctl::zoom_first_field, st.zoom_first},
                                                         {ctl::zoom_last_field, st.zoom_last},
                                                         {ctl::delete_first_field, st.delete_first},
                                                         {ctl::delete_last_field, st.delete_last}}};
  // control_text_origin reads the panel edges from the state, so they have to be stored before
  // this loop.
  for (const auto& [field, value] : numbers) {
    const editor_point at = control_text_origin(st, control_id(field));
    draw_editor_text(at.x, at.y, format_i4(value));
  }
}

// The frame of the INSERT and EDIT panels: the grey button cell at the top
// left, the blue outline and the lines that bound the button row.
static void draw_button_panel_frame(line_editor_session& s, float x0, float x1, float bottom, float top, float button_right,
                                    float button_bottom) {
  // The fill comes first because it reaches the cell's edges and would cover half of the blue
  // lines.
  set_editor_colour(s, editor_colour::grey);
  fill_editor_box(x0, button_bottom, button_right, top);
  set_editor_colour(s, editor_colour::blue);
  draw::set_line_width(editor_interface_line_width(s));
  outline_editor_box(x0, bottom, x1, top);
  draw_editor_line(button_right, button_bottom, button_right, top);
  draw_editor_line(x0, button_bottom, x1, button_bottom);
}

// Rows are built upwards from y0, and y1 returns the next panel's bottom. Unlike the EDIT panel,
// this one adds a gap of two line widths below itself, because the ZOOM/DELETE panel leaves none.
// From y0 = 59.5, with 13 unit characters and 3 unit lines, the baselines are 71.75, 84.75 and
// 97.75, the button row spans 110.5 to 136.5, and y1 is 142.5.
void draw_insert_panel(line_editor_session& s, float x0, float x1, float y0, float& y1) {
  line_editor_state& st = s.state;
  const float lx = st.line_width_x, ly = st.line_width_y, cw = st.char_width, ch = st.char_height;
  insert_panel_edges& p = st.insert_panel;
  p.left = x0, p.right = x1;
  // Room for the six letters of INSERT, half a character on either side and half a line width at
  // each edge.
  p.button_right = x0 + 7 * cw + lx;
  p.bottom = y0 + 2 * ly;
  p.y_row = p.bottom + ly + ch / 4;
  p.x_row = p.y_row + ch;
  p.node_row = p.x_row + ch;
  // A baseline has a quarter of a character below it and three quarters above, so this clears the
  // NODE row by one line width.
  p.button_bottom = p.node_row + 0.75f * ch + ly;
  p.top = p.button_bottom + 2 * ch;
  y1 = p.top + 2 * ly;
  if (!begin_editor_drawing(s)) return;

  draw_button_panel_frame(s, x0, x1, p.bottom, p.top, p.button_right, p.button_bottom);

  const float label_x = x0 + lx / 2 + cw / 2;
  set_editor_colour(s, editor_colour::white);
  draw_editor_text(label_x, p.button_bottom + 0.75f * ch, "INSERT");
  draw_editor_text(p.button_right + lx / 2 + cw / 2, p.button_bottom + 0.75f * ch, "AFTER:");
  // The label's five characters end 1.5 characters left of the centre, exactly where
  // control_text_origin starts the node number.
  draw_editor_text((x0 + x1) / 2 - 6.5f * cw, p.node_row, "NODE:");
  set_editor_colour(s, editor_colour::yellow);
  draw_editor_text(label_x, p.x_row, "x :");
  draw_editor_text(label_x, p.y_row, "y :");
}

// Here y0 is the panel's bottom line itself, as the panel below has already added the gap. The y
// pair lies under the divider and the x pair above it, each with the new value below the old one.
// From y0 = 142.5 in the same measures, the divider is at 174.5, the button row spans 206.5 to
// 232.5, and y1 is 238.5.
void draw_edit_panel(line_editor_session& s, float x0, float x1, float y0, float& y1) {
  line_editor_state& st = s.state;
  const float lx = st.line_width_x, ly = st.line_width_y, cw = st.char_width, ch = st.char_height;
  edit_panel_edges& p = st.edit_panel;
  p.left = x0, p.right = x1, p.bottom = y0;
  p.button_right = x0 + 7 * cw + lx;
  p.new_y_row = y0 + ch / 4 + ly;
  p.old_y_row = p.new_y_row + ch;
  p.divider = p.old_y_row + 0.75f * ch + ly;
  p.new_x_row = p.divider + ch / 4 + ly;
  p.old_x_row = p.new_x_row + ch;
  p.button_bottom = p.old_x_row + 0.75f * ch + ly;
  p.top = p.button_bottom + 2 * ch;
  y1 = p.top + 2 * ly;
  if (!begin_editor_drawing(s)) return;

  draw_button_panel_frame(s, x0, x1, y0, p.top, p.button_right, p.button_bottom);
  draw_editor_line(x0, p.divider, x1, p.divider);

  const float label_x = x0 + lx / 2 + cw / 2;
  const float button_row = text_row_of(st, (p.button_bottom + p.top) / 2);
  set_editor_colour(s, editor_colour::white);
  draw_editor_text(label_x, button_row, "EDIT");
  draw_editor_text((p.button_right + x1) / 2 - 5 * cw, button_row, "NODE:");
  set_editor_colour(s, editor_colour::yellow);
  draw_editor_text(label_x, p.new_y_row, "New y:");
  draw_editor_text(label_x, p.old_y_row, "Old y:");
  draw_editor_text(label_x, p.new_x_row, "New x:");
  draw_editor_text(label_x, p.old_x_row, "Old x:");
}

void draw_end_rest_refresh_panel(line_editor_session& s, float x0, float x1, float y0, float& y1) {
  line_editor_state& st = s.state;
  end_row_edges& r = st.end_row;
  const float w = x1 - x0, cw = st.char_width;
  r.left = x0, r.right = x1, r.bottom = y0, r.top = y0 + 2 * st.char_height;
  // The width is shared as 8 : 5 : 4 seventeenths, which is the length of REFRESH, REST and END
  // plus one character each.
  r.rest_left = x0 + 8.0f / 17.0f * w;
  r.end_left = x0 + 13.0f / 17.0f * w;
  y1 = r.top + 2 * st.line_width_y;
  if (!begin_editor_drawing(s)) return;

  set_editor_colour(s, editor_colour::grey);
  fill_editor_box(x0, r.bottom, x1, r.top);
  set_editor_colour(s, editor_colour::blue);
  draw::set_line_width(editor_interface_line_width(s));
  outline_editor_box(x0, r.bottom, x1, r.top);
  draw_editor_line(r.rest_left, r.bottom, r.rest_left, r.top);
  draw_editor_line(r.end_left, r.bottom, r.end_left, r.top);

  const float row = text_row_of(st, (r.bottom + r.top) / 2);
  set_editor_colour(s, editor_colour::white);
  // Each label starts half its own length left of its cell's centre: 3.5, 2 and 1.5 characters.
  draw_editor_text((r.left + r.rest_left) / 2 - 3.5f * cw, row, "REFRESH");
  draw_editor_text((r.rest_left + r.end_left) / 2 - 2 * cw, row, "REST");
  draw_editor_text((r.end_left + r.right) / 2 - 1.5f * cw, row, "END");
}

// Gives the text origin of a control from the edges stored by the last layout. The offsets repeat
// those in the panel routines, so a label moved there must be moved here too. The number must be
// unsigned: a negative one, like the arrows and the ruler, falls to the default and gives (0, 0).
editor_point control_text_origin(const line_editor_state& st, int32_t control) {
  const float lx = st.line_width_x, cw = st.char_width, ch = st.char_height;
  const zoom_delete_edges& z = st.zoom_delete;
  const float zoom_row = text_row_of(st, (z.middle + z.top) / 2);
  const float delete_row = text_row_of(st, (z.bottom + z.middle) / 2);
  const insert_panel_edges& ip = st.insert_panel;
  const edit_panel_edges& ep = st.edit_panel;
  // Values begin where their labels end: half a character of margin plus three characters for "x
  // :", or six for "New x:".
  const float insert_field = ip.left + lx / 2 + 3.5f * cw, edit_field = ep.left + lx / 2 + 6.5f * cw;
  const end_row_edges& r = st.end_row;
  const float end_row = text_row_of(st, (r.bottom + r.top) / 2);
  switch (static_cast<ctl>(control)) {
    case ctl::zoom_first_field: return {(z.first_field_left + z.last_field_left) / 2 - 2 * cw, zoom_row};
    case ctl::zoom_last_field: return {(z.last_field_left + z.right) / 2 - 2 * cw, zoom_row};
    case ctl::delete_first_field: return {(z.first_field_left + z.last_field_left) / 2 - 2 * cw, delete_row};
    case ctl::delete_last_field: return {(z.last_field_left + z.right) / 2 - 2 * cw, delete_row};
    case ctl::delete_button: return {z.left + 0.5f * cw, delete_row};
    case ctl::zoom_button: return {z.left + 0.5f * cw, zoom_row};
    // The button row is two characters high, so 0.75 of a character above its bottom is the same
    // baseline that text_row_of gives for its centre.
    case ctl::insert_button: return {ip.left + lx / 2 + cw / 2, ip.button_bottom + 0.75f * ch};
    case ctl::edit_button: return {ep.left + lx / 2 + cw / 2, text_row_of(st, (ep.button_bottom + ep.top) / 2)};
    case ctl::insert_after_number: return {ip.button_right + lx / 2 + 6.5f * cw, ip.button_bottom + 0.75f * ch};
    case ctl::insert_node_number: return {(ip.left + ip.right) / 2 - 1.5f * cw, ip.node_row};
    case ctl::insert_x_field: return {insert_field, ip.x_row};
    case ctl::insert_y_field: return {insert_field, ip.y_row};
    case ctl::edit_node_number:
      return {(ep.button_right + ep.right) / 2, text_row_of(st, (ep.button_bottom + ep.top) / 2)};
    case ctl::edit_old_x_value: return {edit_field, ep.old_x_row};
    case ctl::edit_old_y_value: return {edit_field, ep.old_y_row};
    case ctl::edit_new_x_field: return {edit_field, ep.new_x_row};
    case ctl::edit_new_y_field: return {edit_field, ep.new_y_row};
    case ctl::end_button: return {(r.end_left + r.right) / 2 - 1.5f * cw, end_row};
    case ctl::refresh_button: return {(r.left + r.rest_left) / 2 - 3.5f * cw, end_row};
    case ctl::rest_button: return {(r.rest_left + r.end_left) / 2 - 2 * cw, end_row};
    default: return {0, 0};
  }
}

}  // namespace hf::geometry
