// The "Point List" window of the curve builder: built once with the widget
// toolkit, opened in a fixed-size dynamic window at the lower right of the
// screen with the options of the curve kind, and its events: the list
// widget, "Accept", "Save" with its Save As dialogue, the derivative and
// surface fields, "Quit".
#include "ui/picking/point_list_window.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <string_view>

#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "ui/command_window/line_editor.h"
#include "ui/graphics_panel/graphics_panel_events.h"
#include "ui/console/text_console.h"
#include "ui/picking/curve_builder_drawing.h"
#include "ui/picking/curve_command_text.h"
#include "ui/picking/curve_point_list.h"
#include "ui/picking/last_pick.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_panel_window.h"
#include "ui/picking/picking_state.h"
#include "ui/widgets/list_editor.h"
#include "ui/widgets/list_operations.h"
#include "ui/widgets/panel_events.h"
#include "ui/widgets/widget_drawing.h"
#include "ui/widgets/widget_pool.h"
#include "ui/widgets/widget_state.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace point_list_window_detail {

namespace ev = platform::window::event;

// The spacing that lay_out and the row helpers share: margin is kept free along each edge of a
// panel, gap lies between neighbouring rows and widgets.
constexpr int32_t margin = 7, gap = 5;
constexpr int32_t visible_rows = 10;
constexpr int32_t cell_width = 14, cell_maximum = 28, number_width = 4;
constexpr int32_t derivative_field_width = 10, derivative_field_maximum = 20;
constexpr int32_t surface_field_width = 6, surface_field_maximum = 8;
constexpr int32_t number_field_width = 8, number_field_maximum = 8;
constexpr int32_t flash_microseconds = 100'000;

// A width and height. The zero defaults matter: lay_out uses an empty size2 for "no option panel",
// and size_of returns it for widget number 0.
struct size2 {
  int32_t w = 0, h = 0;
};
size2 size_of(window_interface& wi, int32_t w) {
  size2 s;
  if (w != 0) get_widget_size(wi, w, s.w, s.h);
  return s;
}

int32_t black() { return static_cast<int32_t>(widget_colour::black); }

// The panels and widgets, once. The chain: cover, Save As, main, list,
// derivative, surfaces.
bool build_widgets(pick_context& pc) {
  window_interface& wi = pc.wi;
  widget_toolkit& tk = wi.widgets;
  point_list_widgets& w = pc.picks.curve.window.w;
  w.cover_panel = make_pick_panel(tk);
  w.save_as_panel = make_pick_panel(tk);
  w.number_field = make_pick_field(tk, "Save As Curve Number ", number_field_width, number_field_maximum);
  w.save_accept = make_pick_button(tk, "Accept");
  w.save_append = make_pick_button(tk, "Append");
  w.save_label = make_pick_label(tk, " to Current Curve");
  w.save_cancel = make_pick_button(tk, "Cancel");
  w.main_panel = make_pick_panel(tk);
  w.confirm = make_pick_switch(tk, "Confirm Selection");
  w.accept = make_pick_button(tk, "Accept");
  w.save = make_pick_button(tk, "Save");
  w.quit = make_pick_button(tk, "Quit");
  w.list = build_list_panel(wi, static_cast<int32_t>(widget_colour::blue_grey), black(), 3, visible_rows,
                            number_width, cell_width, cell_maximum);
  w.derivative_panel = make_pick_panel(tk);
  w.derivative_caption = make_pick_label(tk, "Option to Specify Derivatives");
  w.first_end = make_pick_switch(tk, "First End");
  for (int32_t& f : w.first_end_fields) f = make_pick_field(tk, " ", derivative_field_width, derivative_field_maximum);
  w.last_end = make_pick_switch(tk, "Last End");
  for (int32_t& f : w.last_end_fields) f = make_pick_field(tk, " ", derivative_field_width, derivative_field_maximum);
  w.surfaces_panel = make_pick_panel(tk);
  w.surface_fields[0] = make_pick_field(tk, "Surfaces to intersect: ", surface_field_width, surface_field_maximum);
  w.surface_fields[1] = make_pick_field(tk, " ", surface_field_width, surface_field_maximum);
  // A widget number of 0 means that the widget could not be made. The other two fields of each end
  // are covered by the searches over the field arrays below. On false, build_pick_menu leaves
  // built unset, so the next request starts building again.
  const std::array<int32_t, 22> all{
      w.cover_panel, w.save_as_panel,    w.number_field,      w.save_accept,         w.save_append, w.save_label,
      w.save_cancel, w.main_panel,       w.confirm,           w.accept,              w.save,        w.quit,
      w.list,        w.derivative_panel, w.derivative_caption, w.first_end,          w.last_end,    w.surfaces_panel,
      w.surface_fields[0], w.surface_fields[1], w.first_end_fields[0], w.last_end_fields[0]};
  const auto missing = [](int32_t k) { return k == 0; };
  if (std::any_of(all.begin(), all.end(), missing) ||
      std::any_of(w.first_end_fields.begin(), w.first_end_fields.end(), missing) ||
      std::any_of(w.last_end_fields.begin(), w.last_end_fields.end(), missing))
    return false;
  for (std::size_t k = 1; k < 3; ++k) {
    link_text_fields(tk, w.first_end_fields[0], w.first_end_fields[k]);
    link_text_fields(tk, w.last_end_fields[0], w.last_end_fields[k]);
  }
  link_text_fields(tk, w.surface_fields[0], w.surface_fields[1]);
  link_text_fields(tk, w.number_field, w.number_field);
  // The cover panel heads the chain. redraw and run_point_list_panel hand just this one panel to
  // the toolkit, so a new panel has to be linked in here to be drawn and to receive events. The
  // list is held as a widget number, hence resolve_to_panel before it is linked.
  append_to_panel(tk, w.cover_panel, w.save_as_panel);
  append_to_panel(tk, w.save_as_panel, w.main_panel);
  append_to_panel(tk, w.main_panel, resolve_to_panel(tk, w.list));
  append_to_panel(tk, resolve_to_panel(tk, w.list), w.derivative_panel);
  append_to_panel(tk, w.derivative_panel, w.surfaces_panel);
  return true;
}

// One row of widgets from x on, centred vertically in the row's height.
int32_t place_row(window_interface& wi, std::span<const int32_t> items, int32_t x, int32_t y, int32_t spacing) {
  // The tallest item sets the row height, which is returned so that the caller can stack the next
  // row. Lower items are shifted by half the difference: in a row 20 high, an item 14 high sits 3
  // above y.
  int32_t h = 0;
  for (int32_t k : items) h = std::max(h, size_of(wi, k).h);
  for (int32_t k : items) {
    const size2 s = size_of(wi, k);
    set_widget_position(wi.widgets, k, x, y + (h - s.h) / 2);
    x += s.w + spacing;
  }
  return h;
}
int32_t row_width(window_interface& wi, std::span<const int32_t> items, int32_t spacing) {
  // Each item adds its width and one spacing, so the spacing after the last item is taken off
  // again: widths 30 and 40 with spacing 5 add up to 80, and the result is 70. An empty row gives
  // 0 rather than a negative width.
  int32_t x = 0;
  for (int32_t k : items) x += size_of(wi, k).w + spacing;
  return items.empty() ? 0 : x - spacing;
}

// Places the panels for the options shown (y upwards) and sizes the window.
void lay_out(pick_context& pc, int32_t& width, int32_t& height) {
  window_interface& wi = pc.wi;
  widget_toolkit& tk = wi.widgets;
  point_list_state& s = pc.picks.curve.window;
  const point_list_widgets& w = s.w;
  // Children move with their panel: every panel goes back to the origin
  // first, so that the rows below are placed in the panel's own frame.
  for (int32_t p : {w.main_panel, resolve_to_panel(tk, w.list), w.derivative_panel, w.surfaces_panel, w.cover_panel,
                    w.save_as_panel})
    set_widget_position(tk, p, 0, 0);
  // The derivative panel: "Last End" row at the bottom, "First End" above, the caption on top.
  const std::array<int32_t, 4> last_row{w.last_end, w.last_end_fields[0], w.last_end_fields[1], w.last_end_fields[2]};
  const std::array<int32_t, 4> first_row{w.first_end, w.first_end_fields[0], w.first_end_fields[1],
                                         w.first_end_fields[2]};
  // Rows are stacked upwards. With both rows 20 high and a caption 12 high, "Last End" starts at
  // 7, "First End" at 7 + 20 + 5 = 32 and the caption at 7 + 40 + 10 = 57. The panel is 40 + 12 +
  // 10 + 14 = 76 high, which leaves a margin of 7 above the caption.
  const int32_t rows_w = std::max(row_width(wi, last_row, gap), row_width(wi, first_row, gap));
  const int32_t hl = place_row(wi, last_row, margin, margin, gap);
  const int32_t hf = place_row(wi, first_row, margin, margin + hl + gap, gap);
  const size2 cap = size_of(wi, w.derivative_caption);
  set_widget_position(tk, w.derivative_caption, margin, margin + hl + hf + 2 * gap);
  const size2 deriv{std::max(rows_w, cap.w) + 2 * margin, hl + hf + cap.h + 2 * gap + 2 * margin};
  set_panel_size(tk, w.derivative_panel, deriv.w, deriv.h);
  // The surfaces panel: the two fields in a row.
  const std::array<int32_t, 2> surf_row{w.surface_fields[0], w.surface_fields[1]};
  const int32_t hs = place_row(wi, surf_row, margin, margin, gap);
  const size2 surf{row_width(wi, surf_row, gap) + 2 * margin, hs + 2 * margin};
  set_panel_size(tk, w.surfaces_panel, surf.w, surf.h);
  // The main panel: the list at the lower left, the option panel above it,
  // the top row "Confirm Selection", "Accept" and, at the right, "Quit", "Save".
  const int32_t list_panel = resolve_to_panel(tk, w.list);
  const size2 list = size_of(wi, list_panel);
  // At most one option panel takes up room. If both flags were set, the derivatives would decide
  // the size, although show_main would show both panels at the same height.
  const size2 option = s.show_derivatives ? deriv : s.show_surfaces ? surf : size2{};
  const size2 confirm = size_of(wi, w.confirm), accept = size_of(wi, w.accept);
  const size2 quit = size_of(wi, w.quit), save = size_of(wi, w.save);
  // The 10 is the distance from "Confirm Selection" to "Accept". One of the three gaps separates
  // "Quit" from "Save"; the other two keep "Accept" and "Quit" at least 10 apart when this row is
  // the widest part of the window.
  const int32_t top_w = confirm.w + 10 + accept.w + 3 * gap + quit.w + save.w;
  width = std::max({list.w, option.w, top_w}) + 2 * margin;
  const int32_t top_h = std::max({confirm.h, accept.h, quit.h, save.h});
  const int32_t option_y = margin + list.h + gap;
  // Without an option panel the top row moves down into its place. With a list 200 high, option_y
  // is 7 + 200 + 5 = 212; an option panel 76 high puts the top row at 212 + 76 + 5 = 293,
  // otherwise it stays at 212.
  const int32_t top_y = option_y + (option.h > 0 ? option.h + gap : 0);
  height = top_y + top_h + margin;
  set_panel_size(tk, w.main_panel, width, height);
  set_widget_position(tk, w.main_panel, 0, 0);
  set_widget_position(tk, list_panel, margin, margin);
  // Both option panels are placed, shown or not; show_main decides which one appears. The one not
  // counted in width may get a negative x here, which does no harm while it is hidden.
  set_widget_position(tk, w.derivative_panel, (width - deriv.w) / 2, option_y);
  set_widget_position(tk, w.surfaces_panel, (width - surf.w) / 2, option_y);
  set_widget_position(tk, w.confirm, margin, top_y + (top_h - confirm.h) / 2);
  set_widget_position(tk, w.accept, margin + confirm.w + 10, top_y + (top_h - accept.h) / 2);
  set_widget_position(tk, w.save, width - margin - save.w, top_y + (top_h - save.h) / 2);
  set_widget_position(tk, w.quit, width - margin - save.w - gap - quit.w, top_y + (top_h - quit.h) / 2);
  // The cover takes the main panel's size; the Save As dialogue sits centred in it.
  set_panel_size(tk, w.cover_panel, width, height);
  set_widget_position(tk, w.cover_panel, 0, 0);
  const std::array<int32_t, 2> number_row{w.number_field, w.save_accept};
  const std::array<int32_t, 3> append_row{w.save_append, w.save_label, w.save_cancel};
  const int32_t ha = place_row(wi, append_row, margin, margin, gap);
  const int32_t hn = place_row(wi, number_row, margin, margin + ha + gap, gap);
  // The dialogue takes the wider of its two rows. A dialogue larger than the window starts at 0
  // instead of a negative position: width 300 and dialogue 220 give x = 40, width 200 gives 0.
  const size2 dialog{std::max(row_width(wi, number_row, gap), row_width(wi, append_row, gap)) + 2 * margin,
                     ha + hn + gap + 2 * margin};
  set_panel_size(tk, w.save_as_panel, dialog.w, dialog.h);
  set_widget_position(tk, w.save_as_panel, std::max(0, (width - dialog.w) / 2), std::max(0, (height - dialog.h) / 2));
  s.save_as_laid_out = true;
}

// Besides selecting the window, this stores its present origin on the screen, which run_panel
// needs along with the pointer position. Drawing and event handling go through here first, and
// false tells them that there is no window to work on.
bool window_current(pick_context& pc) {
  point_list_state& s = pc.picks.curve.window;
  if (s.window_kind <= 0 || get_window_handle(pc.wi.registry, -s.window_kind) == 0) return false;
  int x = 0, y = 0;
  platform::window::get_window_origin(x, y);
  s.origin_x = x;
  s.origin_y = y;
  return true;
}

// The main panels shown or hidden (the Save As dialogue covers them).
void show_main(pick_context& pc, bool show) {
  // The two sides are exclusive: the cover and the Save As panel are visible exactly when the main
  // panel is not. An option panel also needs its own flag, so returning from the dialogue does not
  // bring up a panel that the curve kind does not use. Nothing is redrawn here; callers follow
  // with redraw.
  window_interface& wi = pc.wi;
  const point_list_state& s = pc.picks.curve.window;
  const point_list_widgets& w = s.w;
  const int32_t list_panel = resolve_to_panel(wi.widgets, w.list);
  set_widget_visible(wi, w.main_panel, w.main_panel, show, false);
  set_widget_visible(wi, list_panel, list_panel, show, false);
  set_widget_visible(wi, w.derivative_panel, w.derivative_panel, show && s.show_derivatives, false);
  set_widget_visible(wi, w.surfaces_panel, w.surfaces_panel, show && s.show_surfaces, false);
  set_widget_visible(wi, w.cover_panel, w.cover_panel, !show, false);
  set_widget_visible(wi, w.save_as_panel, w.save_as_panel, !show, false);
}

void redraw(pick_context& pc) {
  if (!window_current(pc)) return;
  platform::window::reset_window_mapping();
  draw_all_widgets(pc.wi, pc.picks.curve.window.w.cover_panel);
  flush_drawing(pc.wi.registry, 1);
}

// The components are kept as integer words so that "not entered yet" can be a bit pattern compared
// exactly. Entered values go in and out through bit_cast, without numeric conversion.
void reset_pending_fields(point_list_state& s) {
  s.pending_derivatives.fill(undefined_word);
  s.save_pending = 0;
}

// The Graphics Environment's "List Pt." choices are offered while a panel
// with a list of points is open.
void refresh_panel_states(pick_context& pc, int32_t k) { set_list_point_availability(pc.wi, k); }

// Without the service the answer is 1, which the callers treat as a refusal, so no surface is
// accepted unchecked by the fields or by a pick.
int32_t check_surface(pick_context& pc, int32_t s) {
  const auto& check = pc.picks.curve.services.check_surface_for_intersection;
  return check ? check(s) : 1;
}

// status starts at 1, so a read that does not report success counts as a failure. value is written
// on success alone, and callers keep their own initial value otherwise. read_real follows the same
// pattern.
bool read_integer(window_interface& wi, int32_t field, int32_t& value) {
  field_number n = field_number::of_integer(0);
  int32_t status = 1;
  read_field_number(wi, field, n, field_number_kind::integer, status);
  if (status != 0) return false;
  value = n.as_integer();
  return true;
}
bool read_real(window_interface& wi, int32_t field, float& value) {
  field_number n = field_number::of_real(0);
  int32_t status = 1;
  read_field_number(wi, field, n, field_number_kind::real, status);
  if (status != 0) return false;
  value = n.as_real();
  return true;
}

// Sends the pending components of one end when all three are defined.
void send_pending_end(pick_context& pc, int32_t end) {
  // Components 0 to 2 belong to the first end, 3 to 5 to the last. Nothing is sent until the whole
  // vector is known. The values stay stored afterwards, so changing one field sends all three
  // again, and ticking the end's switch again restores what was entered before.
  const point_list_state& s = pc.picks.curve.window;
  const std::size_t o = end == 1 ? 0 : 3;
  for (std::size_t k = 0; k < 3; ++k)
    if (s.pending_derivatives[o + k] == undefined_word) return;
  for (int32_t k = 0; k < 3; ++k)
    set_end_derivative(pc, end, k, std::bit_cast<float>(s.pending_derivatives[o + static_cast<std::size_t>(k)]),
                       k == 2 ? 1 : 0);
}
void free_end(pick_context& pc, int32_t end) {
  // Frees the end in the curve builder but leaves the pending components alone, so that
  // send_pending_end can bring them back when the switch is ticked again.
  for (int32_t k = 0; k < 3; ++k) set_end_derivative(pc, end, k, free_end_derivative, k == 2 ? 1 : 0);
}

void close_window(pick_context& pc) {
  point_list_state& s = pc.picks.curve.window;
  if (s.window_kind <= 0) return;
  redraw_point_list_markers(pc, -1);
  // The handle is looked up by kind, so this has to come before the kind is given back to the
  // registry and cleared in the state. The widgets are kept for the next opening.
  const int32_t id = get_window_handle(pc.wi.registry, s.window_kind);
  if (id != 0) platform::window::destroy_window(id);
  int32_t kind = s.window_kind;
  assign_window_kind(pc.wi.registry, kind, 0);
  s.window_kind = s.event_window_kind = 0;
  s.window_id = 0;
  s.save_pending = 0;
  refresh_panel_states(pc, 0);
}

// The common last step of the three ways to save. The caller must have set curve_number already:
// the typed number, or 0 for appending to the current curve. The main panels are back on the
// screen before the writing is requested.
void start_writer(pick_context& pc) {
  show_main(pc, true);
  redraw(pc);
  pc.picks.curve.window.save_pending = 0;
  request_curve_writing(pc);
}

void open_save_as(pick_context& pc) {
  window_interface& wi = pc.wi;
  point_list_state& s = pc.picks.curve.window;
  // Both surface fields must hold readable integers before the dialogue opens; otherwise there is
  // a beep and the main panels stay. Reading them here also takes up numbers that were typed
  // without Enter.
  if (s.show_surfaces) {
    for (std::size_t k = 0; k < 2; ++k) {
      int32_t v = 0;
      if (!read_integer(wi, s.w.surface_fields[k], v)) {
        beep(wi);
        return;
      }
      s.surface_numbers[k] = v;
    }
  }
  show_main(pc, false);
  const int32_t curve = current_curve3d_number(pc);
  // "Append" needs a current curve to append to, so it is disabled when the number is 0 or less.
  set_widget_disabled(wi, s.w.save_as_panel, s.w.save_append, curve <= 0);
  // While this is set, offer_surface_number ignores picked surfaces, so the surface fields hidden
  // by the dialogue do not change.
  s.save_pending = 1;
  redraw(pc);
  // The number is typed at once: its field takes the caret.
  if (window_current(pc)) edit_text_field(wi, s.w.number_field, true);
}

void on_number_entered(pick_context& pc) {
  window_interface& wi = pc.wi;
  point_list_state& s = pc.picks.curve.window;
  int32_t v = 0;
  // An unreadable or negative number leaves the dialogue open for another try, with curve_number
  // untouched.
  if (!read_integer(wi, s.w.number_field, v) || v < 0) {
    beep(wi);
    return;
  }
  s.curve_number = v;
  // "Accept" flashes: pressed, a tenth of a second, released.
  for (bool on : {true, false}) {
    set_widget_on(wi, s.w.save_as_panel, s.w.save_accept, on);
    flush_drawing(wi.registry, 1);
    pause_microseconds(wi, flash_microseconds);
  }
  start_writer(pc);
}

void on_derivative_field(pick_context& pc, int32_t end, int32_t axis, int32_t field) {
  window_interface& wi = pc.wi;
  point_list_state& s = pc.picks.curve.window;
  // Components count just while the switch of their end is on; a value entered with it off is
  // refused with a beep and not stored.
  if (!is_widget_on(wi.widgets, end == 1 ? s.w.first_end : s.w.last_end)) {
    beep(wi);
    return;
  }
  float v = 0;
  if (!read_real(wi, field, v)) {
    beep(wi);
    return;
  }
  // For the second component of the last end, end is 2 and axis is 1, which gives index 3 + 1 = 4.
  s.pending_derivatives[static_cast<std::size_t>((end == 1 ? 0 : 3) + axis)] = std::bit_cast<int32_t>(v);
  send_pending_end(pc, end);
}

void on_surface_field(pick_context& pc, int32_t which) {
  window_interface& wi = pc.wi;
  point_list_state& s = pc.picks.curve.window;
  int32_t v = 0;
  if (!read_integer(wi, s.w.surface_fields[static_cast<std::size_t>(which)], v)) {
    beep(wi);
    return;
  }
  // The beeps tell the two fields apart: status 1 gives one beep for the first field and two for
  // the second, while status 2 gives one beep and concerns the second field alone. The typed text
  // is left in the field, and surface_numbers is filled later by open_save_as.
  const int32_t status = check_surface(pc, v);
  if (which == 0) {
    if (status == 1) beep(wi);
  } else if (status == 1) {
    beep(wi);
    beep(wi);
  } else if (status == 2) {
    beep(wi);
  }
}

void on_panel_result(pick_context& pc, const panel_event_result& r) {
  window_interface& wi = pc.wi;
  point_list_state& s = pc.picks.curve.window;
  const point_list_widgets& w = s.w;
  // code is a set of bits, tested in a fixed order with a return after each kind. A result
  // carrying several bits is therefore handled as the first kind that matches, list requests
  // before buttons, switches and fields.
  if ((r.code & panel_list_request) != 0) {
    run_list_operation(wi, w.list, point_list_provider(pc));
    return;
  }
  if ((r.code & panel_button_clicked) != 0) {
    if (r.widget == w.quit) {
      close_window(pc);
    } else if (r.widget == w.accept) {
      // The call hands back the last pick through op and the coordinates. An op of 0 means that
      // there is no point to accept, so the user hears a beep and no row is filled.
      int32_t op = -1;
      float x = 0, y = 0, z = 0;
      save_restore_pick_marker(pc, op, x, y, z);
      if (op == 0) {
        beep(wi);
      } else {
        record_picked_point(pc, x, y, z, 1);
      }
    } else if (r.widget == w.save) {
      open_save_as(pc);
    } else if (r.widget == w.save_cancel) {
      // Cancelling leaves curve_number as it was and lifts the block on picked surfaces.
      show_main(pc, true);
      redraw(pc);
      s.save_pending = 0;
    } else if (r.widget == w.save_accept) {
      int32_t v = 0;
      // A negative number is as bad here as after Enter: "curd" refuses it
      // and the segment lines after it would run as commands of their own.
      if (!read_integer(wi, w.number_field, v) || v < 0) {
        beep(wi);
        return;
      }
      s.curve_number = v;
      start_writer(pc);
    } else if (r.widget == w.save_append) {
      s.curve_number = 0;
      start_writer(pc);
    }
    return;
  }
  if ((r.code & panel_box_ticked) != 0) {
    // Ticking sends an end at once if its three components are already known; otherwise the call
    // does nothing, and the end follows when the last missing field is entered.
    if (r.widget == w.first_end) send_pending_end(pc, 1);
    if (r.widget == w.last_end) send_pending_end(pc, 2);
    return;
  }
  if ((r.code & panel_box_unticked) != 0) {
    if (r.widget == w.first_end) free_end(pc, 1);
    if (r.widget == w.last_end) free_end(pc, 2);
    return;
  }
  if ((r.code & panel_field_enter) == 0) return;
  if (r.widget == w.number_field) {
    on_number_entered(pc);
    return;
  }
  for (int32_t k = 0; k < 3; ++k) {
    if (r.widget == w.first_end_fields[static_cast<std::size_t>(k)]) on_derivative_field(pc, 1, k, r.widget);
    if (r.widget == w.last_end_fields[static_cast<std::size_t>(k)]) on_derivative_field(pc, 2, k, r.widget);
  }
  for (int32_t k = 0; k < 2; ++k)
    if (r.widget == w.surface_fields[static_cast<std::size_t>(k)]) on_surface_field(pc, k);
}

// Opens the window when it is closed; shows the builder's picture when it
// opened now. False when it cannot be opened.
bool open_if_closed(pick_context& pc) {
  point_list_state& s = pc.picks.curve.window;
  // The sign tells the cases apart: 0 is a failure, negative means opened by this call, positive
  // means open before. The markers are drawn for a new window alone, and event_window_kind gets
  // the kind without its sign.
  const int32_t k = build_pick_menu(pc, 1);
  if (k == 0) {
    // Without windows (or without room for one) the builder cannot run.
    console_show_line(pc.wi.console, " Point List window not opened: no graphics windows");
    return false;
  }
  if (k < 0) {
    s.event_window_kind = -k;
    redraw_point_list_markers(pc, 1);
  }
  return true;
}

}  // namespace point_list_window_detail

namespace plw = point_list_window_detail;

int32_t build_pick_menu(pick_context& pc, int32_t k) {
  point_list_state& s = pc.picks.curve.window;
  window_interface& wi = pc.wi;
  if (k == 0) return s.built ? s.window_kind : 0;
  if (s.window_kind > 0) return s.window_kind;
  if (!s.built) {
    if (!plw::build_widgets(pc)) return 0;
    s.built = true;
  }
  // The curve kind is read at opening and fixes the layout until the window is closed: kind 1
  // shows the derivatives, kind 3 the surfaces, and other kinds neither.
  const int32_t kind_now = point_list_curve_kind(pc, -1);
  s.show_derivatives = kind_now == 1;
  s.show_surfaces = kind_now == 3;
  s.surface_numbers = {0, 0};
  int32_t width = 0, height = 0;
  // The window is opened at exactly the size that lay_out computes, so the option flags must be
  // set before it and the layout done before the opening.
  plw::lay_out(pc, width, height);
  plw::show_main(pc, true);
  int32_t id = 0;
  const int32_t kind = open_pick_panel_window(wi, width, height, "Point List", "Pick", id);
  // On failure window_kind is still 0, so the window counts as closed and a later call tries again
  // with the widgets already built.
  if (kind == 0) return 0;
  s.window_kind = kind;
  s.window_id = id;
  plw::redraw(pc);
  load_list(wi, s.w.list, point_list_provider(pc));
  plw::refresh_panel_states(pc, 1);
  return -kind;
}

bool point_list_window_open(pick_context& pc) { return build_pick_menu(pc, 0) > 0; }

bool make_point_list_window_current(pick_context& pc) { return plw::window_current(pc); }

void run_point_list_panel(pick_context& pc, int32_t type, int32_t value, int32_t x, int32_t y) {
  namespace ev = plw::ev;
  point_list_state& s = pc.picks.curve.window;
  // With the window closed, an event other than a close request serves to open it and is then used
  // up; it is not passed to the panels. A close request falls through to close_window, which
  // returns at once when nothing is open.
  if (s.window_kind <= 0 && type != ev::close_requested) {
    if (!plw::open_if_closed(pc)) return;
    plw::window_current(pc);
    // Derivatives typed in an earlier session of the window must not be sent to a new curve.
    plw::reset_pending_fields(s);
    if (type == ev::expose) plw::redraw(pc);
    return;
  }
  switch (type) {
    case ev::expose:
      plw::redraw(pc);
      return;
    case ev::window_moved:
    case ev::geometry_changed:
      // Called for its side effect: the stored origin follows the window after a move or a change
      // of size.
      plw::window_current(pc);
      return;
    case ev::close_requested:
      plw::close_window(pc);
      return;
    // Plain pointer movement is dropped before the window is made current and the panels are
    // searched.
    case ev::pointer_x:
    case ev::pointer_y:
    case ev::pointer_motion:
    case ev::pointer_entered:
      return;
    default:
      break;
  }
  if (!plw::window_current(pc)) return;
  const panel_event_result r = run_panel(pc.wi, s.w.cover_panel, type, value, x, y, s.origin_x, s.origin_y);
  if (r.code != 0) plw::on_panel_result(pc, r);
}

void offer_surface_number(pick_context& pc, int32_t surface) {
  point_list_state& s = pc.picks.curve.window;
  // A picked surface counts just while the intersection options are shown and no Save As dialogue
  // is pending.
  if (!plw::window_current(pc) || !s.show_surfaces || s.save_pending != 0) return;
  int32_t panel = 0;
  const int32_t active = find_active_text_field(pc.wi, s.w.surfaces_panel, panel);
  for (std::size_t k = 0; k < 2; ++k) {
    // The pick goes to the surface field being edited and to no other; with no active field it is
    // ignored.
    if (active == 0 || active != s.w.surface_fields[k]) continue;
    // Status 1 refuses the surface without a beep, unlike a typed number. Any other status is
    // accepted, and the field and surface_numbers are set together so that they agree.
    if (plw::check_surface(pc, surface) == 1) return;
    set_field_number(pc.wi, s.w.surfaces_panel, active, field_number::of_integer(surface), field_number_kind::integer);
    s.surface_numbers[k] = surface;
  }
}

int32_t current_curve3d_number(pick_context& pc) {
  // Without the service the answer is 0, "no current curve", which makes open_save_as disable
  // "Append".
  const auto& f = pc.picks.curve.services.current_curve3d_number;
  return f ? f() : 0;
}

bool point_list_confirm_selection(pick_context& pc) {
  const point_list_state& s = pc.picks.curve.window;
  // False until the widgets have been built. As they outlive the window, the switch can still be
  // asked while the window is closed.
  return s.built && s.w.confirm != 0 && is_widget_on(pc.wi.widgets, s.w.confirm);
}

}  // namespace hf::ui
