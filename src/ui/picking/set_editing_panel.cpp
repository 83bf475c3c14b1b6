// The "Set Editing" panel: built once with the widget toolkit, opened in a
// fixed-size dynamic window at the top right of the screen, and its events:
// the operation buttons, Clear, Save As and Load Set.
#include "ui/picking/set_editing_panel.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "ui/command_window/line_editor.h"
#include "ui/picking/node_set_save_load.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_panel_window.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/set_editing_record.h"
#include "ui/picking/set_markers.h"
#include "ui/widgets/panel_events.h"
#include "ui/widgets/widget_drawing.h"
#include "ui/widgets/widget_pool.h"
#include "ui/widgets/widget_state.h"
#include "ui/windows/pending_refresh.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace set_editing_panel_detail {

namespace ev = platform::window::event;
namespace sw = set_panel_widget;

// Both are passed to every text field of the panel, so the Load Set and Save As fields get the
// same limits.
constexpr int32_t name_field_width = 13;
constexpr int32_t name_field_maximum = 8;
constexpr int32_t pressed_button_microseconds = 100'000;

// The widgets of the table, in creation order.
enum class row_kind { panel, field, button, label };
// The extra count is read only for buttons; the other kinds ignore it and carry 0.
struct widget_row {
  row_kind kind;
  std::string_view text;
  int32_t extra;  // cells beyond the text of a button
};
// Row k becomes widgets[k], so the order of the rows must agree with the numbers in
// set_panel_widget: row 6, "Add", is sw::add, and row 15, "1", is sw::count_1. A row put in or
// taken out shifts the numbers of all rows after it.
constexpr std::array<widget_row, sw::count> widget_rows{{
    {row_kind::panel, "", 0},
    {row_kind::field, "Load Set ", 0},
    {row_kind::button, "Apply", 1},
    {row_kind::field, " Save As ", 0},
    {row_kind::button, "Apply", 1},
    {row_kind::label, "Set Editing Options", 0},
    {row_kind::button, "Add", 1},
    {row_kind::button, "Remove", 1},
    {row_kind::button, "Toggle", 1},
    {row_kind::button, "Clear", 1},
    {row_kind::label, "Selection Options", 0},
    {row_kind::button, "Nodes", 2},
    {row_kind::button, "Faces", 2},
    {row_kind::button, "Solids", 1},
    {row_kind::label, "Nodes Required to Select", 0},
    {row_kind::button, "1", 1},
    {row_kind::button, "2", 1},
    {row_kind::button, "3", 1},
    {row_kind::button, "4", 1},
    {row_kind::button, "5", 1},
    {row_kind::button, "6", 1},
    {row_kind::button, "7", 1},
    {row_kind::button, "8", 1},
}};

// Turns an index of the table into the toolkit's number for that widget. The event functions
// compare the widget an event names with this value; it is 0 until build_widgets has run.
int32_t widget(const pick_context& pc, int index) { return pc.picks.sets.widgets[static_cast<size_t>(index)]; }

struct size2 {
  int32_t w = 0, h = 0;
};
size2 size_of(const pick_context& pc, int index) {
  size2 s;
  get_widget_size(pc.wi, widget(pc, index), s.w, s.h);
  return s;
}

// Makes one toolkit widget per row and stores its number under the row's index, then forms the
// button groups. Nothing is placed here, as lay_out does that at each opening.
void build_widgets(pick_context& pc) {
  widget_toolkit& tk = pc.wi.widgets;
  set_editing_state& s = pc.picks.sets;
  for (size_t k = 0; k < widget_rows.size(); ++k) {
    const widget_row& r = widget_rows[k];
    int32_t w = 0;
    switch (r.kind) {
      case row_kind::panel: w = make_pick_panel(tk); break;
      case row_kind::field: w = make_pick_field(tk, r.text, name_field_width, name_field_maximum); break;
      case row_kind::button: w = make_pick_button(tk, r.text, r.extra); break;
      case row_kind::label: w = make_pick_label(tk, r.text); break;
    }
    s.widgets[k] = w;
  }
  // A group is formed by joining each further button to its first one: Remove and Toggle to Add,
  // Faces and Solids to Nodes, "2" to "8" to "1". Clear and the two Apply buttons stay outside the
  // groups and are answered as clicks.
  group_toggle_buttons(tk, widget(pc, sw::add), widget(pc, sw::remove));
  group_toggle_buttons(tk, widget(pc, sw::add), widget(pc, sw::toggle));
  group_toggle_buttons(tk, widget(pc, sw::nodes), widget(pc, sw::faces));
  group_toggle_buttons(tk, widget(pc, sw::nodes), widget(pc, sw::solids));
  for (int k = 1; k < 8; ++k) group_toggle_buttons(tk, widget(pc, sw::count_1), widget(pc, sw::count_1 + k));
}

// Places the widgets and sizes the panel (y upwards, pixels).
void lay_out(pick_context& pc) {
  widget_toolkit& tk = pc.wi.widgets;
  set_editing_state& s = pc.picks.sets;
  // The number returned for this code is used as a height, not as a widget: hc is the blank space
  // left between the blocks of the panel.
  const int32_t hc = create_widget(tk, widget_code_char_height);
  const size2 sel = size_of(pc, sw::selection_title), nodes = size_of(pc, sw::nodes);
  const size2 counts = size_of(pc, sw::count_title), one = size_of(pc, sw::count_1);
  const size2 load = size_of(pc, sw::load_field), add = size_of(pc, sw::add);
  const size2 opts = size_of(pc, sw::options_title), clear = size_of(pc, sw::clear);
  // The count title starts a quarter of the difference in width to the left of the selection
  // title's right end. With sel.w = 120 and nodes.w = 60, xc is 120 + 6 - 15 = 111.
  const int32_t xc = sel.w + 6 - (sel.w - nodes.w) / 4;
  s.panel_width = xc + counts.w + 6;
  // The sum of the rows stacked below, with their gaps. When the buttons are equally high, the two
  // titles are equally high and the fields are as high as the buttons, 6 pixels remain above the
  // Load row, the same as the margin at the bottom.
  s.panel_height = 2 * std::max(load.h, add.h) + 2 * hc + 3 * nodes.h + sel.h + add.h + opts.h + 24;
  set_panel_size(tk, widget(pc, sw::panel), s.panel_width, s.panel_height);
  // Centres the Nodes, Faces and Solids column under its title, which starts at x = 6. As y grows
  // upwards, Solids is placed first, at the bottom.
  const int32_t xt = (sel.w - nodes.w) / 2 + 6;
  set_widget_position(tk, widget(pc, sw::solids), xt, 6);
  set_widget_position(tk, widget(pc, sw::faces), xt, 6 + nodes.h);
  set_widget_position(tk, widget(pc, sw::nodes), xt, 6 + 2 * nodes.h);
  set_widget_position(tk, widget(pc, sw::selection_title), 6, 3 * nodes.h + 10);
  set_widget_position(tk, widget(pc, sw::count_title), xc, 2 * nodes.h + 10);
  // Centres a row of four count buttons under their title. "1" to "4" form the upper row and "5"
  // to "8" the lower one, level with Faces and Solids.
  const int32_t x1 = xc + (counts.w - 4 * one.w) / 2;
  for (int k = 0; k < 4; ++k) {
    set_widget_position(tk, widget(pc, sw::count_1 + k), x1 + k * one.w, nodes.h + 6);
    set_widget_position(tk, widget(pc, sw::count_1 + 4 + k), x1 + k * one.w, 6);
  }
  // The operation buttons go nodes.h + 4 below this title, which leaves exactly hc between them
  // and the top of the selection title at 3 * nodes.h + 10 + sel.h.
  const int32_t yo = 4 * nodes.h + sel.h + hc + 14;
  set_widget_position(tk, widget(pc, sw::options_title), 6, yo);
  int32_t x = 26;
  for (int k : {sw::add, sw::remove, sw::toggle}) {
    set_widget_position(tk, widget(pc, k), x, yo - nodes.h - 4);
    x += size_of(pc, k).w;
  }
  set_widget_position(tk, widget(pc, sw::clear), s.panel_width - 22 - clear.w, yo - nodes.h - 4);
  // Places a field and its Apply button side by side, the lower of the two centred on the higher.
  // It returns the field's height, from which the next row up is placed.
  const auto row = [&](int field, int apply, int32_t y) {
    const size2 f = size_of(pc, field), a = size_of(pc, apply);
    const int32_t m = std::max(f.h, a.h);
    set_widget_position(tk, widget(pc, field), 6, y + (m - f.h) / 2);
    set_widget_position(tk, widget(pc, apply), 6 + f.w + 8, y + (m - a.h) / 2);
    return f.h;
  };
  const int32_t ys = yo + sel.h + hc;
  const int32_t hf = row(sw::save_field, sw::save_apply, ys);
  (void)row(sw::load_field, sw::load_apply, ys + hf + 4);
}

// Called before drawing or handling events. It answers false when the panel is closed or its
// window has no handle, and otherwise refreshes the stored origin, which run_panel needs together
// with the event's x and y.
bool panel_current(pick_context& pc) {
  set_editing_state& s = pc.picks.sets;
  if (s.panel_window_kind == 0) return false;
  // The kind is passed negated here, while close_panel passes it plain to look up the window it
  // destroys. get_window_origin names no window, so this call has to come first.
  if (get_window_handle(pc.wi.registry, -s.panel_window_kind) == 0) return false;
  int x = 0, y = 0;
  platform::window::get_window_origin(x, y);
  s.panel_origin_x = x;
  s.panel_origin_y = y;
  return true;
}

// The name in a field, blank-padded to 32 characters.
std::string_view take_field_name(pick_context& pc, int field) {
  set_editing_state& s = pc.picks.sets;
  std::array<char, 33> buffer{};
  const int32_t n = get_field_text(pc.wi.widgets, widget(pc, field), buffer, 32);
  // The buffer is shared by both fields and the result is a view into it, so the next call
  // overwrites an earlier name. "ABC" gives ABC and 29 blanks; a count of 0 or less gives 32
  // blanks.
  s.set_name_buffer.assign(32, ' ');
  for (int32_t k = 0; k < std::min(n, 32); ++k) s.set_name_buffer[static_cast<size_t>(k)] = buffer[static_cast<size_t>(k)];
  return s.set_name_buffer;
}

bool name_is_blank(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
}

// The Apply button beside a field shown pressed for a moment around what.
template <class Action>
void with_apply_pressed(pick_context& pc, int apply, Action what) {
  window_interface& wi = pc.wi;
  const int32_t panel = widget(pc, sw::panel);
  set_widget_on(wi, panel, widget(pc, apply), true);
  flush_drawing(wi.registry, 1);
  what();
  pause_microseconds(wi, pressed_button_microseconds);
  // The action or the pause may have left the panel without a window or another window current, so
  // the panel is looked up again before the button is drawn released.
  if (panel_current(pc)) {
    set_widget_on(wi, panel, widget(pc, apply), false);
    flush_drawing(wi.registry, 1);
  }
}

void load_named_set(pick_context& pc) {
  // An answer of 0 from the load is reported to the user by a beep only; the name stays in the
  // field.
  if (load_node_set_into_panel(pc, take_field_name(pc, sw::load_field)) == 0) beep(pc.wi);
}

void save_named_set(pick_context& pc) {
  // Copied into a string of its own, so the name stays intact if the shared name buffer is
  // refilled during the save.
  const std::string name(take_field_name(pc, sw::save_field));
  // A field left empty comes back as 32 blanks; the save is then skipped without a beep.
  if (!name_is_blank(name)) write_nset_command(pc, name);
}

// Answers the buttons that act at once. Any other widget number falls through without effect.
void act_on_click(pick_context& pc, int32_t w) {
  if (w == widget(pc, sw::load_apply)) {
    load_named_set(pc);
  } else if (w == widget(pc, sw::save_apply)) {
    save_named_set(pc);
  } else if (w == widget(pc, sw::clear)) {
    // Comes before the reset, while the member bits still say which nodes are in the set.
    redraw_node_set(pc, -1);
    (void)reset_set_editing_record(pc);
  }
}

void act_on_switch(pick_context& pc, int32_t w) {
  for (int k : {sw::add, sw::remove, sw::toggle}) {
    // Relies on add, remove and toggle being consecutive: Toggle gives 8 - 6 + 1 = 3, the value of
    // set_operation::toggle. Buttons of the other groups match none of the three and change no
    // word of the record.
    if (w == widget(pc, k)) set_set_editing_record_word(pc, set_editing_word::set_operation, k - sw::add + 1);
  }
}

void act_on_field(pick_context& pc, int32_t w) {
  if (w == widget(pc, sw::load_field)) {
    // Enter in the Load field loads first and shows Apply pressed only after a success, hence the
    // empty action below. For Save As the command is written while the button is shown pressed.
    if (load_node_set_into_panel(pc, take_field_name(pc, sw::load_field)) == 0) {
      beep(pc.wi);
      return;
    }
    if (panel_current(pc)) with_apply_pressed(pc, sw::load_apply, [] {});
  } else if (w == widget(pc, sw::save_field)) {
    with_apply_pressed(pc, sw::save_apply, [&] { save_named_set(pc); });
  }
}

void close_panel(pick_context& pc) {
  set_editing_state& s = pc.picks.sets;
  if (s.panel_window_kind == 0) return;
  // The markers are redrawn while the window kind is still set; it is zeroed last, because
  // fit_set_to_model and collect_merged_members take 0 as closed and do nothing. The widgets and
  // panel_built stay for the next opening.
  redraw_node_set(pc, -1);
  int32_t kind = s.panel_window_kind;
  const int32_t id = get_window_handle(pc.wi.registry, kind);
  if (id != 0) platform::window::destroy_window(id);
  assign_window_kind(pc.wi.registry, kind, 0);
  s.panel_window_kind = 0;
}

// Opens the panel when it is closed; true when it opened now (the markers
// are then drawn).
bool open_if_closed(pick_context& pc) {
  // A positive answer means the panel was already open and 0 that it could not be opened; in
  // neither case are the markers drawn.
  if (run_set_editing_panel(pc, 1) >= 0) return false;
  redraw_node_set(pc, 1);
  return true;
}

}  // namespace set_editing_panel_detail

int32_t run_set_editing_panel(pick_context& pc, int32_t request) {
  namespace d = set_editing_panel_detail;
  namespace sw = set_panel_widget;
  set_editing_state& s = pc.picks.sets;
  window_interface& wi = pc.wi;
  if (request == 0 || s.panel_window_kind != 0) return s.panel_window_kind;
  widget_toolkit& tk = wi.widgets;
  // The widgets are made once and outlive the window, so later openings only check the record, lay
  // the widgets out and open a window again.
  if (s.panel_built == 0) {
    if (!init_set_editing_record(pc)) return 0;
    d::build_widgets(pc);
    // One widget number of 0 stops the opening before panel_built is set and before a window
    // exists.
    if (std::any_of(s.widgets.begin(), s.widgets.end(), [](int32_t w) { return w == 0; })) return 0;
    // The buttons shown as chosen match the record's initial words 1, 1, 1: nodes, one node
    // required, Add.
    mark_widget_on(tk, d::widget(pc, sw::add));
    mark_widget_on(tk, d::widget(pc, sw::nodes));
    mark_widget_on(tk, d::widget(pc, sw::count_1));
    s.panel_built = 1;
  } else if (set_editing_record_word(pc, set_editing_word::selection_type) == 0) {
    // A new run laid the work space out again: the record starts over.
    s.record_made = false;
    if (!init_set_editing_record(pc)) return 0;
  }
  d::lay_out(pc);
  int32_t id = 0;
  const int32_t kind = open_pick_panel_window(wi, s.panel_width, s.panel_height, "Set Editing", "Sets", id);
  if (kind == 0) return 0;
  // Has to be stored before the calls below: panel_current and fit_set_to_model both treat a kind
  // of 0 as a closed panel.
  s.panel_window_kind = kind;
  (void)d::panel_current(pc);
  const int32_t panel = d::widget(pc, sw::panel);
  draw_all_widgets(wi, panel);
  // Faces and Solids are disabled because set_item_word_count gives these types no member words,
  // so a set of them could hold nothing.
  set_widget_disabled(wi, panel, d::widget(pc, sw::faces), true);
  set_widget_disabled(wi, panel, d::widget(pc, sw::solids), true);
  if (set_editing_record_word(pc, set_editing_word::selection_type) == 1) {
    for (int k = 1; k < 8; ++k) set_widget_disabled(wi, panel, d::widget(pc, sw::count_1 + k), true);
  }
  (void)fit_set_to_model(pc);
  return -kind;
}

void handle_set_panel_event(pick_context& pc, int32_t type, int32_t value, int32_t x, int32_t y) {
  namespace d = set_editing_panel_detail;
  namespace ev = platform::window::event;
  set_editing_state& s = pc.picks.sets;
  window_interface& wi = pc.wi;
  // Any event but a close request opens a closed panel, and an expose then draws it too. A close
  // request goes on to the switch, where close_panel returns at once if nothing is open.
  if (s.panel_window_kind == 0 && type != ev::close_requested) {
    d::open_if_closed(pc);
    if (d::panel_current(pc) && type == ev::expose) draw_all_widgets(wi, d::widget(pc, set_panel_widget::panel));
    return;
  }
  switch (type) {
    case ev::expose:
      if (d::panel_current(pc)) draw_all_widgets(wi, d::widget(pc, set_panel_widget::panel));
      return;
    case ev::window_moved:
      (void)d::panel_current(pc);
      return;
    case ev::close_requested:
      d::close_panel(pc);
      return;
    case ev::pointer_x:
    case ev::pointer_y:
      return;
    default:
      break;
  }
  // Refreshes the origin before run_panel uses it, and drops the event when the window is gone.
  if (!d::panel_current(pc)) return;
  const panel_event_result r =
      run_panel(wi, d::widget(pc, set_panel_widget::panel), type, value, x, y, s.panel_origin_x, s.panel_origin_y);
  // Results without a code, or for another panel of the toolkit, are not for this window.
  if (r.code == 0 || r.panel != d::widget(pc, set_panel_widget::panel)) return;
  // The code is a set of flags, so each one is tested by itself rather than as alternatives.
  if ((r.code & panel_button_clicked) != 0) d::act_on_click(pc, r.widget);
  if ((r.code & panel_button_on) != 0) d::act_on_switch(pc, r.widget);
  if ((r.code & panel_field_enter) != 0) d::act_on_field(pc, r.widget);
}

void close_set_editing_panel(pick_context& pc) {
  // Uses the same path as the window's own close request, so both ways of closing leave the same
  // state.
  handle_set_panel_event(pc, platform::window::event::close_requested, 1, 0, 0);
}

void request_set_panel_refresh(pick_context& pc) {
  if (pc.picks.sets.panel_window_kind != 0) request_refresh(pc.wi, refresh_request::node_set);
}

}  // namespace hf::ui
