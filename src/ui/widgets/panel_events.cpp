// Panel event handling: run_panel and the tracking of buttons and check
// boxes while the mouse button is held, the caret and selection finders of a
// panel chain and the Tab order of text fields.
#include "ui/widgets/panel_events.h"

#include <algorithm>
#include <vector>

#include "ui/widgets/list_editor.h"
#include "ui/widgets/scroll_bar.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_drawing.h"
#include "ui/widgets/widget_host.h"
#include "ui/widgets/widget_pool.h"
#include "ui/widgets/widget_state.h"
#include "ui/window_system/drag_tracking.h"

namespace hf::ui {

namespace panel_events_detail {

// Walks stop after these many steps, so that a chain or child list that
// loops (a caller's error) cannot hang the program.
constexpr int32_t max_chain_panels = widget_pool_words / 12 + 1;
constexpr int32_t max_panel_children = widget_pool_words / 4 + 1;

// The panels of the chain headed by head, in chain order.
std::vector<int32_t> chain_panels(const widget_toolkit& tk, int32_t head) {
  // Word 0 of a panel holds the handle of the next panel, and 0 or a negative handle ends the
  // chain. The handles are collected first, so callers can search or wrap around without following
  // the links again. A chain that loops is listed with repeats up to the limit.
  std::vector<int32_t> panels;
  for (int32_t p = head; p > 0 && static_cast<int32_t>(panels.size()) < max_chain_panels; p = tk.word(p)) {
    // A handle that is not a panel ends the walk. A head that is a text field therefore gives an
    // empty list, and the finders built on it return 0.
    if (widget_type_of(tk, p) != widget_type::panel) break;
    panels.push_back(p);
  }
  return panels;
}

// Word 1 of the panel leads to its first child and word 0 of each child to the next one. The first
// child that accept approves is returned, so list order decides between overlapping widgets. An
// accept that always says false turns the search into a visit of the children, as
// release_group_peers does.
template <class F>
int32_t find_child(const widget_toolkit& tk, int32_t panel, F&& accept) {
  int32_t n = 0;
  for (int32_t w = tk.word(panel + 1); w > 0 && n < max_panel_children; w = tk.word(w), ++n)
    if (accept(w)) return w;
  return 0;
}

bool is_text_field(const widget_toolkit& tk, int32_t w) { return widget_type_of(tk, w) == widget_type::text_field; }

// Callers test this before they read a list record at panel + 12.
bool frames_list(const widget_toolkit& tk, int32_t panel) {
  return (tk.word(panel + 2) & widget_flag_frames_list) != 0;
}

// The list editor record a cell belongs to (its handle 0 for a free field).
list_record list_of_cell(widget_toolkit& tk, int32_t cell) { return list_record_of(tk, cell); }

// A free field has no first list field and gives 0; list cells are told from other fields by this
// alone.
bool is_list_cell(const widget_toolkit& tk, int32_t w) { return list_first_field(tk, w) != 0; }

// Words 1 to 3 hold a single request, so a new one overwrites what was there. The numbers passed
// in are those of list_request_code. A record with handle 0, as for a free field, is left
// untouched.
void set_request(const list_editor_record& list, int32_t request, int32_t argument, int32_t third) {
  if (list.handle <= 0) return;
  list.request(1) = request;
  list.request(2) = argument;
  list.request(3) = third;
}

void give_caret(widget_host& wi, int32_t field, bool give) {
  int32_t result = 0;
  edit_field_text(wi, field_event_focus, give ? 1 : 0, 0, 0, field, result, 0, 0);
}

// The caret goes from field from to field to.
void move_caret(widget_host& wi, int32_t from, int32_t to) {
  // The old holder is released before the new one gets the caret. find_active_text_field takes the
  // first field whose word 11 is 1, so it relies on there being one holder.
  give_caret(wi, from, false);
  give_caret(wi, to, true);
}

// Returns the field editor's answer as a sum of field_ bits, which callers test one by one; 0
// means nothing to report.
int32_t run_field_editor(widget_host& wi, int32_t type, int32_t value, int32_t x, int32_t y, int32_t field,
                         int32_t origin_x, int32_t origin_y) {
  int32_t result = 0;
  edit_field_text(wi, type, value, x, y, field, result, origin_x, origin_y);
  return result;
}

// The widget under the pointer: the first panel of the chain with a hit.
struct widget_hit {
  int32_t panel = 0;
  int32_t widget = 0;
};
widget_hit hit_in_chain(widget_host& wi, int32_t head, int32_t px, int32_t py) {
  for (const int32_t p : chain_panels(wi.widgets, head)) {
    // Both 0 (outside or hidden) and -1 (on the panel but on no child) let the search go on, so a
    // bare area of one panel does not hide a widget of a later panel at the same place.
    const int32_t w = find_widget_at(wi, p, px, py);
    if (w > 0) return {p, w};
  }
  return {};
}

// A button of a list panel was clicked: the request of that button.
void list_button_request(widget_host& wi, int32_t panel, int32_t button, panel_event_result& out) {
  auto& tk = wi.widgets;
  const list_editor_record list{{&tk, panel + 12}};
  const int32_t first = list.first_cell();
  // Insert, Append and Prepend also tick the insert mode box; Clear and Delete leave it as it is.
  auto insert_mode_on = [&] { set_widget_on(wi, panel, list.insert_mode_box(), true); };
  if (button == list.insert_button()) {
    set_request(list, 2, -1, 1);
    insert_mode_on();
  } else if (button == list.clear_button()) {
    set_request(list, 1, -3, 1);
  } else if (button == list.append_button()) {
    set_request(list, 8, -1, 1);
    insert_mode_on();
  } else if (button == list.prepend_button()) {
    set_request(list, 16, -1, 1);
    insert_mode_on();
  } else if (button == list.delete_button()) {
    set_request(list, 1, -1, 1);
  } else {
    return;
  }
  // The list's first cell stands for the whole list in the result, replacing the panel the caller
  // had put there.
  out.panel = first;
}

// Enter in a free field of a list panel: the request of that field.
void list_enter_request(widget_host& wi, int32_t panel, int32_t field, panel_event_result& out) {
  auto& tk = wi.widgets;
  const list_editor_record list{{&tk, panel + 12}};
  if (field == list.after_field()) {
    set_request(list, 2, -2, 1);
    set_widget_on(wi, panel, list.insert_mode_box(), true);
    set_widget_on(wi, panel, list.insert_button(), true);
    out.panel = list.first_cell();
  } else if (field == list.from_field()) {
    // The caller has already added panel_list_request, so it is taken out again here: 8 + 1024
    // becomes 8. Enter in this field asks nothing of the list and merely moves the caret on.
    out.code -= panel_list_request;
  } else if (field == list.to_field()) {
    set_request(list, 1, -2, 1);
    set_widget_on(wi, panel, list.delete_button(), true);
    out.panel = list.first_cell();
  }
}

// The other buttons of the group that are on are turned off.
void release_group_peers(widget_host& wi, int32_t panel, int32_t button) {
  auto& tk = wi.widgets;
  const int32_t group = tk.word(button + 5);
  // Push buttons (group 0) and lone toggles (group -1) have no peers.
  if (group <= 0) return;
  // The visitor never accepts a child, so all children of this panel are looked at. Buttons with
  // the same group number on other panels of the chain are not touched.
  find_child(tk, panel, [&](int32_t w) {
    if (w != button && widget_type_of(tk, w) == widget_type::button && tk.word(w + 5) == group &&
        test_flags_on(tk.word(w + 2))) {
      // The flag is changed before drawing, and also for a hidden peer, which is not drawn but
      // must not still be on when it is shown later.
      tk.word(w + 2) = set_flags_on(tk.word(w + 2), false);
      if (test_flags_visible(tk.word(w + 2))) draw_button_widget(wi, w);
    }
    return false;
  });
}

// Finds the widget under the pointer, lets its tracker or editor handle the press and turns the
// answer into result bits. The hit test gets the position with the origin taken off, while the
// trackers get the raw position and the origin.
panel_event_result press_button_1(widget_host& wi, int32_t head, int32_t type, int32_t x, int32_t y,
                                  int32_t origin_x, int32_t origin_y) {
  auto& tk = wi.widgets;
  panel_event_result out;
  const widget_hit hit = hit_in_chain(wi, head, x - origin_x, y - origin_y);
  if (hit.widget <= 0) return out;
  const int32_t p = hit.panel, w = hit.widget;
  switch (widget_type_of(tk, w)) {
    case widget_type::button: {
      const int32_t r = track_panel_button(wi, type, x, y, w, origin_x, origin_y);
      if (r == 0) return out;
      out.panel = p;
      out.widget = w;
      // Tracker answers 1, 2 and 3 become the bits 1, 2 and 4. A push button on a list panel adds
      // the request bit as well, so a click on Insert reports 1 + 1024 = 1025.
      out.code += r == 1 ? panel_button_clicked : (r == 2 ? panel_button_on : panel_toggle_off);
      if (frames_list(tk, p) && r == 1) {
        out.code += panel_list_request;
        list_button_request(wi, p, w, out);
      }
      // An answer of 3 can only come from a lone toggle, for which release_group_peers returns at
      // once; the work is done for 2, when a group button was switched on.
      if (r == 2 || r == 3) release_group_peers(wi, p, w);
      return out;
    }
    case widget_type::text_field: {
      int32_t panel_a = 0, panel_s = 0;
      // The caret and selection holders are looked up before the editor runs, because afterwards
      // the clicked field may hold them too and the old holder could no longer be told apart.
      const int32_t a = find_active_text_field(wi, head, panel_a);
      const int32_t s = find_selected_text_field(wi, head, panel_s);
      const int32_t r = run_field_editor(wi, type, 1, x, y, w, origin_x, origin_y);
      if (r == 0) return out;
      out.panel = p;
      out.widget = w;
      if ((r & field_caret_taken) != 0) {
        if (is_list_cell(tk, w)) {
          out.code += panel_list_request;
          // The caret has already moved, so the request carries no column or row, only -1 in both
          // words.
          set_request(list_of_cell(tk, w), 64, -1, -1);
          out.panel = list_first_field(tk, w);
          note_current_line(wi, w);
        }
        out.code += panel_field_caret_taken;
        // A click in the field that already had the caret must not take it away again, hence the
        // test against w. The selection below is treated the same way.
        if (a != 0 && a != w) give_caret(wi, a, false);
      }
      if ((r & field_selection_copied) != 0) {
        out.code += panel_field_selection;
        if (s != 0 && s != w) run_field_editor(wi, field_event_selection_lost, 1, 0, 0, s, 0, 0);
      }
      if ((r & field_caret_given_up) != 0) out.code += panel_field_caret_released;
      return out;
    }
    case widget_type::check_box: {
      const int32_t r = track_check_box(wi, type, x, y, w, origin_x, origin_y);
      if (r == 0) return out;
      out.panel = p;
      out.widget = w;
      out.code += r == 1 ? panel_box_ticked : panel_box_unticked;
      if (frames_list(tk, p)) {
        out.code += panel_list_request;
        const list_editor_record list{{&tk, p + 12}};
        if (w == list.insert_mode_box()) {
          // The tracker's answer is passed on unchanged: 1 for ticked and -1 for unticked are just
          // the arguments the insert mode request expects.
          set_request(list, 4, r, -1);
          out.panel = list.first_cell();
        }
      }
      return out;
    }
    case widget_type::scroll_bar:
      break;
    default:
      return out;
  }
  // A scroll bar.
  int32_t change = 0;
  handle_scroll_bar_event(wi, w, type, 1, x, y, origin_x, origin_y, change);
  // A press that left the bar's value unchanged is reported as if nothing had happened, so the
  // owner never gets an empty scroll request.
  if (change == 0) return out;
  // Word 12 of a scroll bar is the handle of the list record it serves, or 0 for a free bar. A
  // free bar reports its own panel, and a list's bar reports the list's first cell.
  const int32_t owner = tk.word(w + 12);
  if (owner != 0) {
    const list_editor_record list{{&tk, owner}};
    out.panel = list.first_cell();
    list.request(1) = 512;
    list.request(2) = change;
    out.code += panel_list_request;
  } else {
    out.panel = p;
  }
  out.widget = w;
  out.code += panel_scroll_bar;
  return out;
}

panel_event_result press_button_2(widget_host& wi, int32_t head, int32_t type, int32_t x, int32_t y,
                                  int32_t origin_x, int32_t origin_y) {
  auto& tk = wi.widgets;
  panel_event_result out;
  const widget_hit hit = hit_in_chain(wi, head, x - origin_x, y - origin_y);
  if (hit.widget <= 0) return out;
  const widget_type type_hit = widget_type_of(tk, hit.widget);
  // Button 2 works a scroll bar just as button 1 does; the hit test is simply run again there.
  if (type_hit == widget_type::scroll_bar) return press_button_1(wi, head, type, x, y, origin_x, origin_y);
  int32_t panel_a = 0;
  const int32_t a = find_active_text_field(wi, head, panel_a);
  if (a == 0 || type_hit != widget_type::text_field) return out;
  // The pointer only has to be over some text field. The event goes to the field that holds the
  // caret, which may be another one, and that field is the one reported.
  const int32_t r = run_field_editor(wi, type, 1, x, y, a, origin_x, origin_y);
  if (r == 0) return out;
  out.panel = panel_a;
  out.widget = a;
  if ((r & field_caret_taken) != 0) out.code += panel_field_event_11;
  return out;
}

panel_event_result typed_character(widget_host& wi, int32_t head, int32_t value, int32_t x, int32_t y,
                                   int32_t origin_x, int32_t origin_y) {
  auto& tk = wi.widgets;
  panel_event_result out;
  int32_t panel_a = 0;
  const int32_t a = find_active_text_field(wi, head, panel_a);
  if (a == 0) return out;
  // Character 9 is Tab. It is caught before the editor sees it, so it never enters the text.
  // Without another field in the group the caret stays and nothing is reported; otherwise the
  // result names the field that was left.
  if (value == 9) {
    const int32_t b = next_linked_field(wi, head, panel_a, a);
    if (b == 0) return out;
    move_caret(wi, a, b);
    return {panel_a, a, panel_field_enter};
  }
  const int32_t r = run_field_editor(wi, field_event_character, value, x, y, a, origin_x, origin_y);
  // Only Enter is reported to the owner. After other characters the result stays all 0, whatever
  // the editor did with them.
  if ((r & field_enter_typed) == 0) return out;
  if (is_list_cell(tk, a)) {
    // Enter in a cell does not move the caret here. The column and row go into the request, and
    // the list operation decides what follows.
    set_request(list_of_cell(tk, a), 32, list_cell_column(tk, a), list_cell_row(tk, a));
    return {list_first_field(tk, a), a, panel_list_request + panel_field_enter};
  }
  // In a free field Enter moves the caret on like Tab, but it is reported even when there is no
  // next field and the caret stays.
  const int32_t b = next_linked_field(wi, head, panel_a, a);
  if (b != 0) {
    move_caret(wi, a, b);
  }
  out = {panel_a, a, panel_field_enter};
  if (frames_list(tk, panel_a)) {
    // The bit must be added before the call, since list_enter_request may subtract it again.
    out.code += panel_list_request;
    list_enter_request(wi, panel_a, a, out);
  }
  return out;
}

panel_event_result cursor_up_down(widget_host& wi, int32_t head, bool down) {
  auto& tk = wi.widgets;
  panel_event_result out;
  int32_t panel_a = 0;
  const int32_t a = find_active_text_field(wi, head, panel_a);
  if (a == 0 || !is_list_cell(tk, a)) return out;
  const list_record list = list_of_cell(tk, a);
  const int32_t first = list_first_field(tk, a);
  const int32_t row = list_cell_row(tk, a), column = list_cell_column(tk, a);
  const int32_t rows = list.visible_rows();
  // Rows count from 1 to the number of visible rows. With 5 rows, Down in row 3 moves the caret to
  // row 4, while Down in row 5 keeps the caret and asks for a scroll by 1 line. Up in row 1 asks
  // for -1.
  if ((down && row < rows) || (!down && row > 1)) {
    const int32_t t = list_cell_field(tk, first, column, down ? row + 1 : row - 1);
    // Down stops in front of a disabled cell and reports nothing. Up makes no such test.
    if (t == 0 || (down && test_flags_disabled(tk.word(t + 2)))) return out;
    move_caret(wi, a, t);
    note_current_line(wi, t);
    set_request(list, 64, -1, -1);
    out.panel = first;
    out.code += panel_list_request;
    return out;
  }
  set_request(list, 128, down ? 1 : -1, 0);
  return {first, a, panel_list_request};
}

panel_event_result page_up_down(widget_host& wi, int32_t head, bool down) {
  auto& tk = wi.widgets;
  int32_t panel_a = 0;
  const int32_t a = find_active_text_field(wi, head, panel_a);
  if (a == 0 || !is_list_cell(tk, a)) return {};
  const list_record list = list_of_cell(tk, a);
  const int32_t rows = list.visible_rows();
  // A page is the number of visible rows: with 10 rows the request is 10 for down and -10 for up.
  // The caret is not moved here, and the first cell is reported as both panel and widget.
  set_request(list, 128, down ? rows : -rows, 0);
  const int32_t first = list_first_field(tk, a);
  return {first, first, panel_list_request};
}

panel_event_result pasted_text(widget_host& wi, int32_t head, int32_t value, int32_t x, int32_t y,
                               int32_t origin_x, int32_t origin_y) {
  auto& tk = wi.widgets;
  int32_t panel_a = 0;
  const int32_t a = find_active_text_field(wi, head, panel_a);
  if (a == 0) return {};
  if (is_list_cell(tk, a)) {
    // The pasted text is not read here; the request names the cell where the paste begins. A free
    // field instead gets the text through its editor at once.
    set_request(list_of_cell(tk, a), 1024, list_cell_column(tk, a), list_cell_row(tk, a));
    return {list_first_field(tk, a), a, panel_list_request + panel_field_enter};
  }
  const int32_t r = run_field_editor(wi, field_event_paste_arrived, value, x, y, a, origin_x, origin_y);
  if (r == 0) return {};
  return {panel_a, a, panel_field_enter};
}

}  // namespace panel_events_detail

namespace ped = panel_events_detail;

int32_t find_widget_at(widget_host& wi, int32_t panel, int32_t px, int32_t py) {
  auto& tk = wi.widgets;
  const auto p = record_of(tk, panel);
  if (p.type() != widget_type::panel || !test_flags_visible(p.flags())) return 0;
  // Both edges are included: a panel at x 10 with width 100 covers 10 to 109. Children are tested
  // against the same px and py, so their positions are not relative to the panel's corner.
  if (px < p.x() || px > p.x() + p.field(6) - 1 || py < p.y() || py > p.y() + p.field(7) - 1) return 0;
  const int32_t hit = ped::find_child(tk, panel, [&](int32_t w) {
    const auto r = record_of(tk, w);
    const int32_t flags = r.flags();
    int32_t width = 0, height = 0;
    switch (r.type()) {
      case widget_type::button:
        if (!test_flags_visible(flags)) return false;
        width = button_width(tk, r.field(7) + r.field(8));
        height = button_height(tk);
        break;
      case widget_type::text_field:
        // A disabled text field is passed over, so a child behind it can be hit. Disabled buttons
        // and check boxes are still hit, and their trackers then follow the press without
        // reacting.
        if (!test_flags_visible(flags) || test_flags_disabled(flags)) return false;
        width = text_field_width(wi, w);
        height = text_field_height(wi, w);
        break;
      case widget_type::check_box:
        if (!test_flags_visible(flags)) return false;
        // The box is 20 by 20 pixels, the same area track_check_box follows with x0 + 19 and y0 +
        // 19; the two must change together.
        width = height = 20;
        break;
      case widget_type::scroll_bar:
        if (!test_flags_visible(flags)) return false;
        width = r.field(6);
        height = r.field(7);
        break;
      default:
        return false;
    }
    return px >= r.x() && px < r.x() + width && py >= r.y() && py < r.y() + height;
  });
  return hit != 0 ? hit : -1;
}

namespace panel_events_detail {

// Follows a press on a button-like widget: the watched rectangle, the
// movement threshold, whether the widget reacts, and how its look is shown.
// Returns 1 released inside an active widget, 0 otherwise; the look is back
// to the old state unless released inside.
template <class Show>
bool track_press(widget_host& wi, int32_t type, int32_t x, int32_t y, int32_t x0, int32_t y0, int32_t x1,
                 int32_t y1, int32_t threshold, bool active, Show&& show_opposite) {
  // An active widget shows its new state as soon as it is pressed. An inactive one goes through
  // the same loop until the release but is never redrawn.
  if (active) show_opposite(true);
  bool inside = true;
  drag_state drag;
  const drag_request request{.end_type = type,
                             .start_x = x,
                             .start_y = y,
                             .dead_zone = threshold,
                             .follow_x = true,
                             .follow_y = true,
                             .x_min = x0,
                             .y_min = y0,
                             .x_max = x1,
                             .y_max = y1};
  for (;;) {
    // Drawing is flushed before each wait for motion, so that the changed look is on the screen
    // while the button is held.
    flush_drawing(wi.registry, -1);
    int32_t dx = 0, dy = 0;
    const int moved = track_drag_motion(drag, wi.registry, request, dx, dy);
    if (moved < 0) {
      // If the events ran out instead of ending in a release, the press counts as released outside
      // and changes nothing.
      if (drag.events_ended) inside = false;
      break;
    }
    const bool now_inside = moved == 1;
    // The look changes only when the pointer crosses the edge, not on each motion.
    if (active && now_inside != inside) show_opposite(now_inside);
    inside = now_inside;
  }
  // Here the widget is left in its opposite state, and the caller decides whether that stays. In
  // the other cases the old look is put back.
  if (active && inside) return true;
  if (active) show_opposite(false);
  return false;
}

}  // namespace panel_events_detail

int32_t track_panel_button(widget_host& wi, int32_t type, int32_t x, int32_t y, int32_t w, int32_t origin_x,
                           int32_t origin_y) {
  auto& tk = wi.widgets;
  const auto b = record_of(tk, w);
  if (b.type() != widget_type::button) return 0;
  const int32_t old_flags = b.flags();
  const int32_t group = b.field(6);
  const bool was_on = test_flags_on(old_flags);
  // A button that is on reacts only when it is a lone toggle (group -1). Pressing the button of
  // group 3 that is already on does nothing, so a group cannot be switched off by clicking its
  // chosen button.
  const bool active = test_flags_visible(old_flags) && !test_flags_disabled(old_flags) && !(was_on && group != -1);
  const int32_t x0 = b.x() + origin_x, y0 = b.y() + origin_y;
  const int32_t x1 = x0 + button_width(tk, b.field(7) + b.field(8)) - 1, y1 = y0 + button_height(tk) - 1;
  bool shown_opposite = false;
  const bool released_inside = ped::track_press(wi, type, x, y, x0, y0, x1, y1, 3, active, [&](bool opposite) {
    if (opposite == shown_opposite) return;
    shown_opposite = opposite;
    // The flags are always worked out from old_flags, not from the current ones, so going in and
    // out of the button any number of times ends in one of two states.
    b.flags() = opposite ? (old_flags ^ widget_flag_on) : old_flags;
    draw_button_widget(wi, w);
  });
  if (!released_inside) return 0;
  // A push button springs back after a click. Toggles and group buttons keep the flipped flag that
  // the tracking left behind.
  if (group == 0) {
    b.flags() = set_flags_on(b.flags(), false);
    draw_button_widget(wi, w);
    return 1;
  }
  return was_on ? 3 : 2;
}

int32_t track_check_box(widget_host& wi, int32_t type, int32_t x, int32_t y, int32_t w, int32_t origin_x,
                        int32_t origin_y) {
  auto& tk = wi.widgets;
  const auto c = record_of(tk, w);
  if (c.type() != widget_type::check_box) return 0;
  const int32_t x0 = c.x() + origin_x, y0 = c.y() + origin_y, x1 = x0 + 19, y1 = y0 + 19;
  // A press outside the box is refused before tracking starts, since track_press takes it for
  // granted that the pointer begins inside.
  if (x < x0 || x > x1 || y < y0 || y > y1) return 0;
  const int32_t old_flags = c.flags();
  const bool was_on = test_flags_on(old_flags);
  const bool active = test_flags_visible(old_flags) && !test_flags_disabled(old_flags);
  bool shown_opposite = false;
  const bool released_inside = ped::track_press(wi, type, x, y, x0, y0, x1, y1, 2, active, [&](bool opposite) {
    if (opposite == shown_opposite) return;
    shown_opposite = opposite;
    c.flags() = opposite ? (old_flags ^ widget_flag_on) : old_flags;
    redraw_check_box(wi, w);
  });
  if (!released_inside) return 0;
  return was_on ? -1 : 1;
}

int32_t find_active_text_field(widget_host& wi, int32_t head_or_field, int32_t& panel_out) {
  auto& tk = wi.widgets;
  panel_out = 0;
  const widget_type type = widget_type_of(tk, head_or_field);
  // Word 11 of a text field is 1 while it holds the caret.
  const auto holds_caret = [&](int32_t w) { return ped::is_text_field(tk, w) && tk.word(w + 11) == 1; };
  if (type == widget_type::panel) {
    for (const int32_t p : ped::chain_panels(tk, head_or_field)) {
      const int32_t w = ped::find_child(tk, p, holds_caret);
      if (w != 0) {
        panel_out = p;
        return w;
      }
    }
    return 0;
  }
  // For a field instead of a panel the search works only for list cells, whose word 19 is not 0.
  if (type != widget_type::text_field || tk.word(head_or_field + 19) == 0) return 0;
  const int32_t list_panel = resolve_to_panel(tk, head_or_field);
  if (widget_type_of(tk, list_panel) != widget_type::panel) return 0;
  const int32_t w = ped::find_child(tk, list_panel, holds_caret);
  // The list's panel also has free fields, such as the line number fields. If one of those holds
  // the caret, no cell of the list does, and the answer is 0.
  if (w == 0 || tk.word(w + 19) == 0) return 0;
  panel_out = list_panel;
  return w;
}

int32_t find_selected_text_field(widget_host& wi, int32_t head, int32_t& panel_out) {
  auto& tk = wi.widgets;
  panel_out = 0;
  for (const int32_t p : ped::chain_panels(tk, head)) {
    // A word 16 other than 0 marks a field with a selection.
    const int32_t w =
        ped::find_child(tk, p, [&](int32_t c) { return ped::is_text_field(tk, c) && tk.word(c + 16) != 0; });
    if (w != 0) {
      panel_out = p;
      return w;
    }
  }
  return 0;
}

int32_t next_linked_field(widget_host& wi, int32_t head, int32_t panel, int32_t field) {
  auto& tk = wi.widgets;
  if (panel == 0 || field == 0) return 0;
  // Word 18 is the Tab group; -1 keeps a field out of the Tab order altogether.
  const int32_t group = tk.word(field + 18);
  if (group == -1 || !test_flags_visible(tk.word(panel + 2))) return 0;
  std::vector<int32_t> panels = ped::chain_panels(tk, head);
  std::size_t start = 0;
  while (start < panels.size() && panels[start] != panel) ++start;
  // A panel that is not in the chain is treated as a chain of its own, so Tab still goes round
  // inside it.
  if (start == panels.size()) {
    panels.assign(1, panel);
    start = 0;
  }
  const auto candidate = [&](int32_t w) {
    const int32_t flags = tk.word(w + 2);
    return ped::is_text_field(tk, w) && tk.word(w + 18) == group && test_flags_visible(flags) &&
           !test_flags_disabled(flags);
  };
  // The rest of the given panel after the field, then the following panels
  // (wrapping), then the given panel from its first child up to the field.
  int32_t n = 0;
  for (int32_t w = tk.word(field); w > 0 && n < ped::max_panel_children; w = tk.word(w), ++n)
    if (candidate(w)) return w;
  // k runs up to and including the number of panels, so the last turn comes back to the starting
  // panel. With 3 panels and start 1, the order is 2, 0, 1.
  for (std::size_t k = 1; k <= panels.size(); ++k) {
    const int32_t p = panels[(start + k) % panels.size()];
    if (!test_flags_visible(tk.word(p + 2))) continue;
    n = 0;
    for (int32_t w = tk.word(p + 1); w > 0 && n < ped::max_panel_children; w = tk.word(w), ++n) {
      // Meeting the field itself means the whole round is done. The field is therefore never
      // returned as its own successor.
      if (w == field) return 0;
      if (candidate(w)) return w;
    }
  }
  return 0;
}

panel_event_result run_panel(widget_host& wi, int32_t head, int32_t type, int32_t value, int32_t x, int32_t y,
                             int32_t origin_x, int32_t origin_y) {
  // Pixel positions far beyond any screen are held at 2^24, so that the
  // hit tests' differences of positions and origins stay within 32 bits.
  constexpr int32_t far_pixel = 1 << 24;
  x = std::clamp(x, -far_pixel, far_pixel);
  y = std::clamp(y, -far_pixel, far_pixel);
  origin_x = std::clamp(origin_x, -far_pixel, far_pixel);
  origin_y = std::clamp(origin_y, -far_pixel, far_pixel);
  // Only the low 16 bits count, read as a signed number: 65537 becomes 1 and 65535 becomes -1. The
  // tests for v == 1 below see the shortened value.
  const auto v = static_cast<int16_t>(value);
  int32_t panel_a = 0;
  switch (type) {
    case 1:
      return v == 1 ? ped::press_button_1(wi, head, type, x, y, origin_x, origin_y) : panel_event_result{};
    case 2:
      return v == 1 ? ped::press_button_2(wi, head, type, x, y, origin_x, origin_y) : panel_event_result{};
    case 8:
      return ped::typed_character(wi, head, v, x, y, origin_x, origin_y);
    case 11: {
      if (v != 1) return {};
      const int32_t a = find_active_text_field(wi, head, panel_a);
      if (a == 0) return {};
      // The editor's answer is not used. The owner is told of the event whenever some field holds
      // the caret.
      ped::run_field_editor(wi, field_event_paste_request, v, x, y, a, origin_x, origin_y);
      return {panel_a, a, panel_field_event_11};
    }
    case panel_event_left:
    case panel_event_right: {
      if (v != 1) return {};
      const int32_t a = find_active_text_field(wi, head, panel_a);
      // Left and Right concern only the field's own editor, which gets the event type unchanged.
      // The result is empty even when a field used the event.
      if (a != 0) ped::run_field_editor(wi, type, v, x, y, a, origin_x, origin_y);
      return {};
    }
    case panel_event_up:
    case panel_event_down:
      return v == 1 ? ped::cursor_up_down(wi, head, type == panel_event_down) : panel_event_result{};
    case panel_event_page_up:
    case panel_event_page_down:
      return v == 1 ? ped::page_up_down(wi, head, type == panel_event_page_down) : panel_event_result{};
    case 7:
      return ped::pasted_text(wi, head, v, x, y, origin_x, origin_y);
    case 9: {
      const int32_t s = find_selected_text_field(wi, head, panel_a);
      if (s != 0) ped::run_field_editor(wi, field_event_selection_lost, v, x, y, s, origin_x, origin_y);
      return {};
    }
    case panel_event_expose:
      draw_all_widgets(wi, head);
      return {};
    default:
      return {};
  }
}

}  // namespace hf::ui
