// The "Point Set" panel: its 30 widgets built once with the widget toolkit
// and laid out in thirteen rows, the fixed-size window that empties the point
// set whenever it opens, and the event routine that hands the panel's events
// to the toolkit and its results to the actions.
#include "ui/point_sets/point_set_panel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "run/run_context.h"
#include "ui/command_window/line_editor.h"
#include "ui/graphics_panel/graphics_panel_events.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_panel_window.h"
#include "ui/picking/picking_state.h"
#include "ui/point_sets/list_points.h"
#include "ui/point_sets/point_set_drawing.h"
#include "ui/point_sets/point_set_panel_parts.h"
#include "ui/point_sets/point_set_store.h"
#include "ui/widgets/panel_events.h"
#include "ui/widgets/widget_drawing.h"
#include "ui/widgets/widget_pool.h"
#include "ui/widgets/widget_state.h"
#include "ui/windows/pending_refresh.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace point_set_panel_detail {

namespace pw = point_set_widget;

constexpr int32_t margin = 6;
// Separates rows within a group. The editing heading and the group captions use the character
// width `cell` instead.
constexpr int32_t row_gap = 4;
constexpr int32_t check_box_colour = 8;

// The widgets of the table, in creation order.
enum class row_kind { panel, field, button, radio, caption, check_box };
// One row of the table build_widgets walks. What width and maximum mean depends on kind, and both
// stay 0 for the panel, the captions and the check box.
struct widget_row {
  row_kind kind;
  std::string_view text;
  int32_t width = 0;    // a field's visible width; a button's second length value
  int32_t maximum = 0;  // a field's maximum length
};
// The position of a row is its point_set_widget index: build_widgets stores the handle of row k in
// widgets[k], and all later lookups go through that index. A row moved here without the same move
// in the index list would connect the wrong action and the wrong place to a widget.
constexpr std::array<widget_row, pw::count> widget_rows{{
    {row_kind::panel, ""},
    {row_kind::field, "Load File ", 20, 80},
    {row_kind::button, "Apply", 1},
    {row_kind::field, "Save File ", 20, 80},
    {row_kind::button, "Apply", 1},
    {row_kind::caption, "Editing Options"},
    {row_kind::radio, "Add", 1},
    {row_kind::radio, "Remove", 1},
    {row_kind::radio, "Toggle", 1},
    {row_kind::radio, "Append/Edit Points", 1},
    {row_kind::button, "Clear", 1},
    {row_kind::button, "Undo", 2},
    {row_kind::check_box, "Filter View"},
    {row_kind::caption, "Object to Edit"},
    {row_kind::radio, "Surface", 1},
    {row_kind::caption, "Boundary: "},
    {row_kind::radio, "1", 1},
    {row_kind::radio, "2", 1},
    {row_kind::radio, "3", 1},
    {row_kind::radio, "4", 1},
    {row_kind::caption, "Boundary Fitting Options"},
    {row_kind::button, "Fit", 2},
    {row_kind::field, "with mean tolerance ", 10, 18},
    {row_kind::button, "Save", 1},
    {row_kind::field, "as curve number ", 7, 7},
    {row_kind::caption, "Surface Fitting Options"},
    {row_kind::button, "Fit", 2},
    {row_kind::field, "with mean tolerance ", 10, 18},
    {row_kind::button, "Save", 1},
    {row_kind::field, "as surface number ", 7, 7},
}};

point_set_panel_state& panel_state(pick_context& pc) { return pc.picks.points.panel; }

// Returns 0 without defining anything when the toolkit gives no widget; build_widgets tests for
// that once, after its loop.
int32_t make_field(widget_toolkit& tk, const widget_row& r) {
  const int32_t w = create_widget(tk, static_cast<int32_t>(widget_type::text_field));
  if (w != 0) {
    define_text_field(tk, w, r.text, static_cast<int32_t>(r.text.size()), static_cast<int32_t>(widget_colour::black),
                      r.width, " ", 1, r.maximum);
  }
  return w;
}

// Creates the widgets, joins the radio buttons and sets the state that matches the marks. On
// false, run_point_set_panel leaves `built` at 0, so neither the layout nor the window follows.
bool build_widgets(pick_context& pc) {
  widget_toolkit& tk = pc.wi.widgets;
  point_set_panel_state& s = panel_state(pc);
  for (size_t k = 0; k < widget_rows.size(); ++k) {
    const widget_row& r = widget_rows[k];
    int32_t w = 0;
    switch (r.kind) {
      case row_kind::panel:
        w = create_widget(tk, static_cast<int32_t>(widget_type::panel));
        if (w != 0) set_widget_style(tk, w, 1, -1, true, true, true, true);
        break;
      case row_kind::field: w = make_field(tk, r); break;
      case row_kind::button:
      case row_kind::radio: w = make_pick_button(tk, r.text, r.width); break;
      case row_kind::caption: w = make_pick_label(tk, r.text); break;
      case row_kind::check_box:
        w = create_widget(tk, static_cast<int32_t>(widget_type::check_box));
        if (w != 0) set_widget_text(tk, w, r.text, static_cast<int32_t>(r.text.size()), check_box_colour);
        break;
    }
    s.widgets[k] = w;
  }
  // One missing widget fails the whole build. The test stands before the grouping so that no zero
  // handle is passed on from here.
  if (std::any_of(s.widgets.begin(), s.widgets.end(), [](int32_t w) { return w == 0; })) return false;
  // Two separate groups: Add leads the four edit modes, Surface leads the four boundaries. The
  // second loop relies on boundary_1 to boundary_4 having consecutive indices.
  for (int k : {pw::remove, pw::toggle, pw::append}) group_toggle_buttons(tk, widget(pc, pw::add), widget(pc, k));
  for (int k = 0; k < 4; ++k) group_toggle_buttons(tk, widget(pc, pw::surface), widget(pc, pw::boundary_1 + k));
  // The marks and the three values below must agree, because marking here does not pass through
  // act_on_selection: mode 1 is Add and object 0 is Surface.
  mark_widget_on(tk, widget(pc, pw::add));
  mark_widget_on(tk, widget(pc, pw::surface));
  s.edit_mode = 1;
  s.edited_object = 0;
  s.filter_view = 0;
  return true;
}

struct size2 {
  int32_t w = 0, h = 0;
};
size2 size_of(const pick_context& pc, int index) {
  size2 s;
  get_widget_size(pc.wi, widget(pc, index), s.w, s.h);
  return s;
}

// Places the widgets upward from the bottom edge and sizes the panel.
void lay_out(pick_context& pc) {
  // Runs once, after every widget exists, since all positions come from measured sizes. y is the
  // lower edge of the row being placed and grows upward, so the rows are handled from 13 to 1.
  widget_toolkit& tk = pc.wi.widgets;
  point_set_panel_state& s = panel_state(pc);
  // This call yields a number used as a horizontal and vertical gap, not a handle to keep. The
  // lower bound of 1 keeps neighbours apart even if the answer is 0.
  const int32_t cell = std::max(1, create_widget(tk, widget_code_char_width));
  const auto place = [&](int index, int32_t x, int32_t y) { set_widget_position(tk, widget(pc, index), x, y); };
  const size2 load = size_of(pc, pw::load_field), save = size_of(pc, pw::save_field);
  const size2 apply = size_of(pc, pw::load_apply);
  // The two file rows set the panel width. With fields of 200 and 190, a cell of 8 and an Apply of
  // 50, it is 200 + 8 + 50 + 12 = 270, and `right` becomes 264.
  const int32_t width = std::max(load.w, save.w) + cell + apply.w + 2 * margin;
  const int32_t right = width - margin;

  // A row of a button with its field beside it, both centred on the row.
  const int32_t button_column = std::max({size_of(pc, pw::boundary_fit).w, size_of(pc, pw::boundary_save).w,
                                          size_of(pc, pw::surface_fit).w, size_of(pc, pw::surface_save).w});
  // Returns the height of the taller widget so the caller can advance y; the shorter one is
  // shifted by half the difference. A button 20 high beside a field 14 high moves the field up by
  // 3. All fields start at the same x because button_column is the widest of the four buttons.
  const auto button_and_field = [&](int button, int field, int32_t y) {
    const size2 b = size_of(pc, button), f = size_of(pc, field);
    const int32_t h = std::max(b.h, f.h);
    place(button, margin, y + (h - b.h) / 2);
    place(field, margin + button_column + cell, y + (h - f.h) / 2);
    return h;
  };
  const auto caption = [&](int index, int32_t y) {
    place(index, margin, y);
    return size_of(pc, index).h;
  };

  int32_t y = margin;
  y += button_and_field(pw::surface_save, pw::surface_number, y) + row_gap;          // 13
  y += button_and_field(pw::surface_fit, pw::surface_tolerance, y) + row_gap;        // 12
  // A caption ends its group at the top, so the larger step `cell` follows it and sets it off from
  // the group above.
  y += caption(pw::surface_fit_title, y) + cell;                                     // 11
  y += button_and_field(pw::boundary_save, pw::curve_number, y) + row_gap;           // 10
  y += button_and_field(pw::boundary_fit, pw::boundary_tolerance, y) + row_gap;      // 9
  y += caption(pw::boundary_fit_title, y) + cell;                                    // 8

  // 7: "Surface" at the left, "Boundary: " and "1".."4" against the right margin.
  {
    const size2 surface = size_of(pc, pw::surface), one = size_of(pc, pw::boundary_1);
    const size2 title = size_of(pc, pw::boundary_title);
    const int32_t h = std::max({surface.h, one.h, title.h});
    place(pw::surface, margin, y + (h - surface.h) / 2);
    // Filled from right to left, so that x ends at the left edge of "1", where the title must
    // finish. With `right` at 264 and buttons 20 wide, "4" to "1" go to 244, 224, 204 and 184, and
    // a title 70 wide starts at 114.
    int32_t x = right;
    for (int k = 3; k >= 0; --k) {
      const size2 b = size_of(pc, pw::boundary_1 + k);
      x -= b.w;
      place(pw::boundary_1 + k, x, y + (h - b.h) / 2);
    }
    place(pw::boundary_title, x - title.w, y + (h - title.h) / 2);
    y += h + row_gap;
  }
  y += caption(pw::object_title, y) + cell;  // 6

  // 5 and 4: the edit modes, Clear, Undo and "Filter View".
  const size2 add = size_of(pc, pw::add), remove = size_of(pc, pw::remove), toggle = size_of(pc, pw::toggle);
  const size2 clear = size_of(pc, pw::clear), undo = size_of(pc, pw::undo);
  const size2 append = size_of(pc, pw::append), filter = size_of(pc, pw::filter_view);
  // These edges belong to row 4 but are computed first, because row 5 lies below it, is placed
  // earlier and is centred against them.
  const int32_t toggle_right = margin + add.w + remove.w + toggle.w;
  const int32_t clear_left = right - clear.w;
  // Centres Undo in the gap between Toggle and Clear. With toggle_right 126, clear_left 224 and
  // Undo 40 wide, it starts at 126 + (98 - 40) / 2 = 155.
  const int32_t undo_left = toggle_right + (clear_left - toggle_right - undo.w) / 2;
  {
    const int32_t h = std::max(append.h, filter.h);
    // Append is centred under the Add, Remove and Toggle block, the check box under the span from
    // Undo to the right margin.
    place(pw::append, margin + (toggle_right - margin - append.w) / 2, y + (h - append.h) / 2);
    place(pw::filter_view, undo_left + (right - undo_left - filter.w) / 2, y + (h - filter.h) / 2);
    y += h;  // row 5 sits directly under row 4
  }
  {
    const int32_t h = std::max({add.h, clear.h, undo.h});
    place(pw::add, margin, y + (h - add.h) / 2);
    place(pw::remove, margin + add.w, y + (h - remove.h) / 2);
    place(pw::toggle, margin + add.w + remove.w, y + (h - toggle.h) / 2);
    place(pw::clear, clear_left, y + (h - clear.h) / 2);
    place(pw::undo, undo_left, y + (h - undo.h) / 2);
    y += h + row_gap;
  }
  {  // 3: the caption centred on the height of the check box
    const size2 t = size_of(pc, pw::editing_title);
    const int32_t h = std::max(t.h, filter.h);
    place(pw::editing_title, margin, y + (h - t.h) / 2);
    y += h + cell;
  }
  const auto field_and_apply = [&](int field, int button, int32_t y0) {
    const size2 f = size_of(pc, field), b = size_of(pc, button);
    const int32_t h = std::max(f.h, b.h);
    place(field, margin, y0 + (h - f.h) / 2);
    place(button, margin + f.w + cell, y0 + (h - b.h) / 2);
    return h;
  };
  y += field_and_apply(pw::save_field, pw::save_apply, y) + row_gap;  // 2
  // The topmost row adds no row_gap, as the margin added to panel_height closes the panel.
  y += field_and_apply(pw::load_field, pw::load_apply, y);            // 1
  s.panel_width = width;
  s.panel_height = y + margin;
  set_panel_size(tk, widget(pc, pw::panel), s.panel_width, s.panel_height);
}

// The Graphics Environment's list-point choices follow the panels that
// offer list points: 1 after the panel opened, 0 after it closed.
void refresh_panel_states(pick_context& pc, int32_t k) { set_list_point_availability(pc.wi, k); }

// The highlight and marker calls come first, while the window and its ids still exist. window_kind
// is cleared only after the registry call has used it. The widgets and `built` are kept, so the
// next opening reuses them, and a second close returns at once.
void close_panel(pick_context& pc) {
  point_set_panel_state& s = panel_state(pc);
  if (s.window_id == 0) return;
  move_list_point_highlight(pc, 0);
  draw_point_set_points(pc, -1, 1, 0);
  platform::window::destroy_window(s.window_id);
  assign_window_kind(pc.wi.registry, s.window_kind, 0);
  s.window_kind = 0;
  s.window_id = 0;
  s.event_window_id = 0;
  refresh_panel_states(pc, 0);
}

// Opens the panel when it is closed; true when it opened now, with its id
// remembered and the markers of the emptied set drawn.
bool open_if_closed(pick_context& pc) {
  point_set_panel_state& s = panel_state(pc);
  // The sign tells the cases apart: -7 means opened now, so 7 is stored and the result is true; 7
  // means already open, so the id is stored and the result is false. With 0 nothing opened and
  // event_window_id stays as it was, so a later event can try again.
  const int32_t r = run_point_set_panel(pc, 1);
  if (r >= 0) {
    if (r > 0) s.event_window_id = r;
    return false;
  }
  s.event_window_id = -r;
  draw_point_set_points(pc, 1, 1, 0);
  return true;
}

void redraw_all(pick_context& pc) {
  if (panel_current(pc)) draw_all_widgets(pc.wi, widget(pc, pw::panel));
}

}  // namespace point_set_panel_detail

namespace point_set_panel_detail {

// index is a point_set_widget value and must be below its count. The result is 0 until
// build_widgets has run.
int32_t widget(const pick_context& pc, int index) {
  return pc.picks.points.panel.widgets[static_cast<size_t>(index)];
}

// More than a test: on success it also refreshes the stored window origin, which is why some
// callers ignore the result. On false the old origin stays.
bool panel_current(pick_context& pc) {
  point_set_panel_state& s = pc.picks.points.panel;
  if (s.window_id == 0 || s.window_kind == 0) return false;
  if (get_window_handle(pc.wi.registry, -s.window_kind) == 0) return false;
  int x = 0, y = 0;
  platform::window::get_window_origin(x, y);
  s.origin_x = x;
  s.origin_y = y;
  return true;
}

// Gives an empty string when the toolkit reports no text. The length is capped at the 90
// characters asked for, so the copy stays inside the 96-byte buffer whatever count comes back.
std::string field_text(const pick_context& pc, int field) {
  std::array<char, 96> buffer{};
  const int32_t n = get_field_text(pc.wi.widgets, widget(pc, field), buffer, 90);
  if (n <= 0) return {};
  return std::string(buffer.data(), static_cast<size_t>(std::min(n, 90)));
}

namespace {
// Takes the first item of a field: "  0.5, 3" gives "0.5". A text of blanks only, or one that
// starts with a comma, gives an empty view, which both readers refuse.
std::string_view first_value(std::string_view text) {
  const size_t a = text.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  text.remove_prefix(a);
  return text.substr(0, text.find_first_of(" \t,"));
}
}  // namespace

// The copy into a string supplies the terminator strtod needs. The whole item must be consumed, so
// "1.5x" is refused, as are "inf" and "nan". Reading as double first lets "1e39" be caught by the
// limit, which lies just below the largest float, before the narrowing.
std::optional<float> read_real(std::string_view text) {
  const std::string value(first_value(text));
  if (value.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(value.c_str(), &end);
  if (end != value.c_str() + value.size() || !std::isfinite(v) || std::fabs(v) > 3.4e38) return std::nullopt;
  return static_cast<float>(v);
}

std::optional<int32_t> read_integer(std::string_view text) {
  std::string_view value = first_value(text);
  // from_chars does not accept a leading plus sign, so it is removed here and "+12" reads as 12.
  // "12.5" fails because parsing stops at the point, and "3000000000" because it exceeds 32 bits.
  if (!value.empty() && value.front() == '+') value.remove_prefix(1);
  if (value.empty()) return std::nullopt;
  int32_t v = 0;
  const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
  if (ec != std::errc{} || p != value.data() + value.size()) return std::nullopt;
  return v;
}

// The flush puts the new look on the screen before the caller goes on; a fit that follows keeps
// the thread busy, and the button should look pressed during it.
void show_pressed(pick_context& pc, int button, bool pressed) {
  if (!panel_current(pc)) return;
  set_widget_on(pc.wi, widget(pc, pw::panel), widget(pc, button), pressed);
  flush_drawing(pc.wi.registry, 1);
}

}  // namespace point_set_panel_detail

int32_t run_point_set_panel(pick_context& pc, int32_t k) {
  namespace d = point_set_panel_detail;
  point_set_panel_state& s = pc.picks.points.panel;
  window_interface& wi = pc.wi;
  if (k == 0) return s.built == 0 ? 0 : s.window_id;
  // Returning here keeps a second request from emptying the point set of a panel that is already
  // open.
  if (s.window_id != 0) return s.window_id;
  if (s.built == 0) {
    if (!d::build_widgets(pc)) return 0;
    d::lay_out(pc);
    s.built = 1;
  }
  // Comes before the window is opened, so a refusal leaves the panel closed and needs no window
  // taken down. The widgets built above remain for the next try.
  if (!empty_point_set_on_open(pc.run.ws)) {
    beep(wi);
    return 0;
  }
  int32_t id = 0;
  const int32_t kind = open_pick_panel_window(wi, s.panel_width, s.panel_height, "Point Set", "Sets", id);
  if (kind == 0 || id == 0) return 0;
  // Kind and id are stored only when both are nonzero, and before the calls below, because
  // panel_current reports false while either is 0.
  s.window_kind = kind;
  s.window_id = id;
  (void)d::panel_current(pc);
  draw_all_widgets(wi, d::widget(pc, point_set_widget::panel));
  d::refresh_panel_states(pc, 1);
  return -id;
}

void open_point_set_panel(pick_context& pc, int32_t type, int32_t value, int32_t x, int32_t y) {
  namespace d = point_set_panel_detail;
  namespace ev = platform::window::event;
  point_set_panel_state& s = pc.picks.points.panel;
  window_interface& wi = pc.wi;
  // While no id is remembered, any event but a close opens the panel and is used up by doing so.
  // The current list point is reset only when the panel opened now, not when it was already open.
  if (s.event_window_id == 0 && type != ev::close_requested) {
    if (d::open_if_closed(pc)) (void)set_current_list_point(pc, 0);
    (void)d::panel_current(pc);
    return;
  }
  switch (type) {
    case ev::expose:
      (void)d::open_if_closed(pc);
      d::redraw_all(pc);
      return;
    case ev::window_moved:
    case ev::geometry_changed:
      (void)d::panel_current(pc);
      return;
    case ev::close_requested:
      d::close_panel(pc);
      return;
    // Pointer positions end here and never reach the toolkit.
    case ev::pointer_x:
    case ev::pointer_y:
      return;
    default:
      break;
  }
  // Must precede run_panel, which is handed the origin this call refreshes.
  if (!d::panel_current(pc)) return;
  const int32_t panel = d::widget(pc, point_set_widget::panel);
  const panel_event_result r = run_panel(wi, panel, type, value, x, y, s.origin_x, s.origin_y);
  if (r.code == 0 || r.panel != panel) return;
  // The code is a set of bits tested one by one, so one event may start several actions, in this
  // order. An action compares the handle with the widgets it serves and does nothing for others,
  // such as a radio button in act_on_click.
  if ((r.code & panel_button_clicked) != 0) d::act_on_click(pc, r.widget);
  if ((r.code & panel_button_on) != 0) d::act_on_selection(pc, r.widget);
  if ((r.code & panel_box_ticked) != 0) d::act_on_filter_box(pc, true);
  if ((r.code & panel_box_unticked) != 0) d::act_on_filter_box(pc, false);
  if ((r.code & panel_field_enter) != 0) d::act_on_field(pc, r.widget);
}

void mark_point_set_redraw(pick_context& pc) {
  if (pc.picks.points.panel.window_id != 0) request_refresh(pc.wi, refresh_request::point_set_points);
}

int32_t point_set_panel_kind(const pick_context& pc) { return pc.picks.points.panel.window_kind; }

}  // namespace hf::ui
