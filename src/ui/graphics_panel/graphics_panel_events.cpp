// Graphics Environment panel events: the widget toolkit reacts to an event
// of the panel window first; then a press starts its panel action, switches
// the page of the tab panel or keeps dependent buttons consistent. Also the
// button states of each phase and their upkeep after commands.
#include "ui/graphics_panel/graphics_panel_events.h"

#include <cctype>
#include <string_view>

#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/graphics_panel/panel_actions.h"
#include "ui/graphics_panel/panel_drawing_scope.h"
#include "ui/graphics_panel/pick_readout.h"
#include "ui/widgets/panel_events.h"
#include "ui/widgets/widget_drawing.h"
#include "ui/widgets/widget_state.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace graphics_panel_events_detail {

namespace pc = panel_code;
namespace ev = platform::window::event;

// set_list_point_availability treats 3 and 10 alike. set_panel_phase_states has a branch for 3 and
// one for 4; with another value only its steps outside those branches run.
constexpr int32_t part_phase = 3, second_part_phase = 10, merge_phase = 4;

bool panel_window_exists(window_interface& wi) { return get_window_handle(wi.registry, graphics_panel_kind) != 0; }

// Turns a panel code into the widget id that the toolkit calls take; option_code_of goes the other
// way. The helpers below take codes, while switch_pick_id_field takes a widget id.
int32_t w(const window_interface& wi, int32_t code) { return option_widget(wi, code); }

// The element of code in the panel of panel_code.
void turn_on(window_interface& wi, int32_t panel_code, int32_t code) {
  // This sets the button and does not go through act_on_switch, so a caller that needs the
  // dependent labels and buttons changed as well must do that itself.
  set_widget_on(wi, w(wi, panel_code), w(wi, code), true);
}
void enable(window_interface& wi, int32_t panel_code, int32_t code, bool enabled) {
  set_widget_disabled(wi, w(wi, panel_code), w(wi, code), !enabled);
}
void show(window_interface& wi, int32_t panel_code, int32_t code, bool shown) {
  set_widget_visible(wi, w(wi, panel_code), w(wi, code), shown, true);
}
bool is_on(const window_interface& wi, int32_t code) { return is_widget_on(wi.widgets, w(wi, code)); }

// The window origin of the panel, kept with its size in the panel's entry
// of the placement table so that the panel reopens where it was left.
void record_panel_origin(window_interface& wi) {
  // On 0 the stored origin, the corners and the placement all keep their last values.
  if (get_window_handle(wi.registry, -graphics_panel_kind) == 0) return;
  int x = 0, y = 0;
  platform::window::get_window_origin(x, y);
  graphics_panel_state& s = wi.graphics_panel;
  s.origin_x = x;
  s.origin_y = y;
  window_corners& c = wi.registry.geometry[graphics_panel_kind];
  // The size is taken before the corners are overwritten. Corners x 100 to 400 and y 50 to 250
  // with a new origin of 120, 80 become x 120 to 420 and y 80 to 280.
  const int32_t width = c.x2 - c.x1, height = c.y2 - c.y1;
  c = {x, x + width, y, y + height};
  window_placement& p = wi.registry.placement[graphics_panel_kind];
  p.origin_x = x;
  p.origin_y = y;
}

// The set-editing panel: an expose opens it when it is closed; the close
// event closes it when it is open and does nothing otherwise.
void open_set_editing_panel(window_interface& wi, int32_t value, int32_t x) {
  if (wi.dynamic_owners.handle_set_panel_event) wi.dynamic_owners.handle_set_panel_event(ev::expose, value, x, 0);
}
void close_set_editing_panel(window_interface& wi) {
  if (wi.dynamic_owners.handle_set_panel_event) wi.dynamic_owners.handle_set_panel_event(ev::close_requested, 1, 0, 0);
}

bool is_constraint(int32_t code) { return (code >= pc::screen_plane && code <= 47) || code == pc::constrain_rotate; }
// The open range from 92 up holds only together with the caller's test for the labels page; on its
// own the code would not tell which panel the button belongs to.
bool is_labels_button(int32_t code) { return (code >= pc::labels_off && code <= pc::labels_beams) || code >= 92; }

// A push button clicked (code bit 1).
void act_on_click(window_interface& wi, int32_t panel, int32_t code) {
  // The panel is tested before the code, and a click that matches no branch is dropped. The two
  // hooks may be unset, in which case their buttons do nothing.
  graphics_panel_hooks& hooks = wi.graphics_panel.hooks;
  if (panel == pc::root_panel) {
    switch (code) {
      case pc::draw:
      case pc::cent:
      case pc::rest:
      case pc::mesh_delete:
      case pc::undo:
      case pc::history:
        panel_action_to_command(wi, code);
        return;
      case pc::attach:
        if (hooks.attach_picked_points) hooks.attach_picked_points();
        return;
      case pc::project:
        if (hooks.project_picked_points) hooks.project_picked_points();
        return;
      default:
        return;  // Resume is never enabled
    }
  }
  if (panel == pc::display_list_page && code >= pc::add && code <= pc::show_none) {
    panel_action_to_command(wi, code);
    return;
  }
  if (panel == pc::labels_page && is_labels_button(code)) panel_action_to_command(wi, code);
}

// Hiding all four pages first leaves at most one visible, and an unknown tab leaves none. A page's
// code names both the panel and the element, so the page is shown or hidden as a whole.
void show_page_of_tab(window_interface& wi, int32_t tab) {
  for (int32_t page : {pc::move_points_page, pc::display_list_page, pc::labels_page, pc::pick_page})
    show(wi, page, page, false);
  switch (tab) {
    case pc::move_points_tab:
      show(wi, pc::move_points_page, pc::move_points_page, true);
      return;
    case pc::display_list_tab:
      show(wi, pc::display_list_page, pc::display_list_page, true);
      return;
    case pc::labels_tab:
      show(wi, pc::labels_page, pc::labels_page, true);
      return;
    case pc::pick_tab:
      // With 0 this marks the recorded ID field as on again without changing which field is
      // recorded; it comes before the page is shown.
      switch_pick_id_field(wi, 0);
      show(wi, pc::pick_page, pc::pick_page, true);
      return;
    default:
      return;
  }
}

// A button switched on (code bit 2).
void act_on_switch(window_interface& wi, int32_t panel, int32_t code, int32_t value, int32_t x) {
  switch (panel) {
    case pc::root_panel:
      if (code >= pc::comp && code <= pc::fill) panel_action_to_command(wi, code);
      return;
    case pc::tab_panel:
      show_page_of_tab(wi, code);
      return;
    case pc::display_list_page:
      if (code < pc::object_surface || code > pc::object_point) return;
      // Add is usable only while regions are the chosen object, so every other object button
      // disables it.
      enable(wi, pc::display_list_page, pc::add, code == pc::object_region);
      panel_action_to_command(wi, code);
      return;
    case pc::move_points_page:
      if (code == pc::apply_region) {
        show(wi, pc::move_points_page, pc::f5_label, false);
        enable(wi, pc::move_points_page, pc::constrain_rotate, true);
      } else if (code == pc::apply_node || code == pc::apply_surface_point || code == pc::apply_list_point) {
        show(wi, pc::move_points_page, pc::f5_label, true);
        // Rotation is available only with apply_region. If it is on, the choice moves to
        // screen_plane before the button is disabled, so that no disabled button stays chosen.
        if (is_on(wi, pc::constrain_rotate)) turn_on(wi, pc::move_points_page, pc::screen_plane);
        enable(wi, pc::move_points_page, pc::constrain_rotate, false);
      } else if (is_constraint(code)) {
        panel_action_to_command(wi, code);
      }
      return;
    case pc::pick_page:
      // The ID field follows every pick button, including those without a field. The set-editing
      // panel is open only for pick_sets, so choosing another button closes it.
      switch_pick_id_field(wi, w(wi, code));
      if (code == pc::pick_sets)
        open_set_editing_panel(wi, value, x);
      else
        close_set_editing_panel(wi);
      if (code == pc::pick_projection) panel_action_to_command(wi, code);
      return;
    default:
      return;
  }
}

// Compares without regard to case, but only word is folded, so name must be given in lower case.
// Positions past the end of name must be blank: "DISP" padded with blanks matches "disp", while
// "display" fails at its fifth letter. The cast is needed because tolower is undefined for
// negative character values.
bool same_word(const display_word& word, std::string_view name) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char want = i < name.size() ? name[i] : ' ';
    if (std::tolower(static_cast<unsigned char>(word[i])) != want) return false;
  }
  return true;
}

}  // namespace graphics_panel_events_detail

namespace gpe = graphics_panel_events_detail;

// Returns 1 when the event is used up and 0 when the caller may pass it on. The order matters: the
// origin is recorded first because run_panel needs it, then come the events that need no widget
// reaction, and the rest go to the toolkit.
int32_t handle_graphics_panel_event(window_interface& wi, int32_t type, int32_t value, int32_t x, int32_t y) {
  namespace ev = platform::window::event;
  namespace pc = panel_code;
  graphics_panel_state& s = wi.graphics_panel;
  // The origin is recorded at the first event that finds the window open, whatever its type, even
  // one that then returns 0.
  if (s.origin_recorded == 0) {
    if (!gpe::panel_window_exists(wi)) return 0;
    gpe::record_panel_origin(wi);
    s.origin_recorded = 1;
  }
  switch (type) {
    case ev::window_moved:
      if (!gpe::panel_window_exists(wi)) return 0;
      gpe::record_panel_origin(wi);
      return 1;
    case ev::expose: {
      if (!gpe::panel_window_exists(wi)) return 0;
      const panel_drawing_scope scope(wi);
      gpe::record_panel_origin(wi);
      draw_all_widgets(wi, option_widget(wi, pc::root_panel));
      return 1;
    }
    case ev::pointer_x:
    case ev::pointer_y:
    case ev::pointer_entered:
    case ev::character:
      return 0;
    default:
      break;
  }
  // With the window gone, a remaining event counts as taken and changes nothing.
  if (!gpe::panel_window_exists(wi)) return 1;
  const panel_drawing_scope scope(wi);
  const panel_event_result r =
      run_panel(wi, option_widget(wi, pc::root_panel), type, value, x, y, s.origin_x, s.origin_y);
  // No bit set means that the toolkit dealt with the event and no panel action follows.
  if (r.code == 0) return 1;
  const int32_t panel = option_code_of(wi, r.panel);
  const int32_t code = option_code_of(wi, r.widget);
  // The bits are tested one by one, not as alternatives, so one event can run more than one of
  // these steps. Of the toggles switched off, only hardware leads to a command.
  if ((r.code & panel_button_clicked) != 0) gpe::act_on_click(wi, panel, code);
  if ((r.code & panel_button_on) != 0) gpe::act_on_switch(wi, panel, code, value, x);
  if ((r.code & panel_toggle_off) != 0 && panel == pc::root_panel && code == pc::hardware)
    panel_action_to_command(wi, pc::hardware);
  return 1;
}

void switch_pick_id_field(window_interface& wi, int32_t widget) {
  namespace pc = panel_code;
  graphics_panel_state& s = wi.graphics_panel;
  // This scope can open inside the one held by handle_graphics_panel_event, when a tab or pick
  // button leads here, so scopes have to nest.
  const panel_drawing_scope scope(wi);
  if (widget == 0) {
    if (s.shown_id_field != 0) mark_widget_on(wi.widgets, option_widget(wi, s.shown_id_field));
    return;
  }
  // The old field is hidden and its record cleared before the new one is chosen, so the early
  // return for a button without a field leaves 0 recorded.
  if (s.shown_id_field != 0) {
    gpe::show(wi, pc::pick_page, s.shown_id_field, false);
    s.shown_id_field = 0;
  }
  int32_t field = 0;
  switch (option_code_of(wi, widget)) {
    case pc::pick_surface: field = pc::surface_field; break;
    case pc::pick_curve: field = pc::curve_field; break;
    case pc::pick_edge: field = pc::edge_field; break;
    case pc::pick_region: field = pc::vertex_field; break;
    case pc::pick_node: field = pc::node_field; break;
    case pc::pick_list_point: field = pc::point_field; break;
    default: break;
  }
  // Buttons such as pick_projection and pick_sets have no ID field; the F9 label then takes the
  // place of the field and the Show button.
  if (field == 0) {
    gpe::show(wi, pc::pick_page, pc::show, false);
    gpe::show(wi, pc::pick_page, pc::f9_label, true);
    return;
  }
  gpe::show(wi, pc::pick_page, pc::f9_label, false);
  // The field is marked on before it is shown. Going from pick_surface to pick_edge hides
  // surface_field, marks and shows edge_field with the Show button, and records edge_field for the
  // next switch.
  mark_widget_on(wi.widgets, option_widget(wi, field));
  gpe::show(wi, pc::pick_page, field, true);
  gpe::show(wi, pc::pick_page, pc::show, true);
  s.shown_id_field = field;
}

// Buttons the new phase lacks are disabled. Where such a button may be the chosen one, the choice
// generally moves to one that stays usable, and labels that depend on it are set here because
// turn_on does not do it.
void set_panel_phase_states(window_interface& wi, int32_t phase) {
  namespace pc = panel_code;
  using gpe::enable;
  using gpe::is_on;
  using gpe::turn_on;
  const panel_drawing_scope scope(wi);
  // A node or region picked in the phase left means nothing in this one (an
  // index triple where node numbers go): its ID fields start empty.
  for (int32_t code : {pc::node_field, pc::vertex_field}) show_id_field_text(wi, code, "");
  bool sets_was_on = false;
  if (phase == gpe::part_phase) {
    for (int32_t code : {pc::mesh_delete, pc::project, pc::undo, pc::history, pc::both, pc::comp})
      enable(wi, pc::root_panel, code, true);
    // The stored display word changes together with the button; otherwise
    // sync_picture_mode_buttons would still find "tvv" there.
    if (is_on(wi, pc::fill)) {
      turn_on(wi, pc::root_panel, pc::hide);
      set_default_display_word(wi, "disp    ");
    }
    enable(wi, pc::root_panel, pc::fill, false);
    enable(wi, pc::root_panel, pc::hardware, false);
    enable(wi, pc::display_list_page, pc::object_region, true);
    if (is_on(wi, pc::object_material)) turn_on(wi, pc::display_list_page, pc::object_surface);
    enable(wi, pc::display_list_page, pc::object_material, false);
    for (int32_t code : {pc::labels_material, pc::labels_node, pc::labels_beams, pc::labels_shells,
                         pc::labels_q_shells, pc::labels_bricks, pc::labels_q_bricks})
      enable(wi, pc::labels_page, code, false);
    enable(wi, pc::pick_page, pc::pick_region, true);
    // Read before the button is disabled; the panel itself is closed at the end, after the other
    // states are set.
    sets_was_on = is_on(wi, pc::pick_sets);
    enable(wi, pc::pick_page, pc::pick_sets, false);
    enable(wi, pc::move_points_page, pc::apply_region, true);
    // The same result as pressing apply_region in act_on_switch: rotation becomes available and
    // the F5 label goes.
    if (is_on(wi, pc::apply_node)) {
      turn_on(wi, pc::move_points_page, pc::apply_region);
      enable(wi, pc::move_points_page, pc::constrain_rotate, true);
      gpe::show(wi, pc::move_points_page, pc::f5_label, false);
    }
    enable(wi, pc::move_points_page, pc::apply_node, false);
  } else if (phase == gpe::merge_phase) {
    for (int32_t code : {pc::mesh_delete, pc::project, pc::undo, pc::history, pc::both, pc::comp})
      enable(wi, pc::root_panel, code, false);
    // With comp and both disabled, phys is the window button left to choose.
    turn_on(wi, pc::root_panel, pc::phys);
    enable(wi, pc::root_panel, pc::fill, true);
    if (is_on(wi, pc::object_region)) turn_on(wi, pc::display_list_page, pc::object_surface);
    // Add depends on object_region, which this phase lacks. The part phase does not enable it
    // again; that happens when object_region is switched on.
    enable(wi, pc::display_list_page, pc::add, false);
    enable(wi, pc::display_list_page, pc::object_region, false);
    enable(wi, pc::display_list_page, pc::object_material, true);
    for (int32_t code : {pc::labels_material, pc::labels_node, pc::labels_beams, pc::labels_shells,
                         pc::labels_q_shells, pc::labels_bricks, pc::labels_q_bricks})
      enable(wi, pc::labels_page, code, true);
    if (is_on(wi, pc::pick_region)) turn_on(wi, pc::pick_page, pc::pick_node);
    enable(wi, pc::pick_page, pc::pick_region, false);
    enable(wi, pc::pick_page, pc::pick_sets, true);
    // apply_node is enabled before the choice can move to it, and apply_region is disabled only
    // after that.
    enable(wi, pc::move_points_page, pc::apply_node, true);
    if (is_on(wi, pc::apply_region)) turn_on(wi, pc::move_points_page, pc::apply_node);
    enable(wi, pc::move_points_page, pc::apply_region, false);
    if (is_on(wi, pc::constrain_rotate)) turn_on(wi, pc::move_points_page, pc::screen_plane);
    enable(wi, pc::move_points_page, pc::constrain_rotate, false);
    gpe::show(wi, pc::move_points_page, pc::f5_label, true);
  }
  enable(wi, pc::labels_page, pc::labels_material, false);
  enable(wi, pc::root_panel, pc::resume, wi.graphics_panel.option_widgets[resume_word] != 0);
  if (sets_was_on) gpe::close_set_editing_panel(wi);
}

void sync_picture_mode_buttons(window_interface& wi) {
  namespace pc = panel_code;
  if (!gpe::panel_window_exists(wi)) return;
  const panel_drawing_scope scope(wi);
  // At most two rounds: a "tvv" that Fill cannot show becomes "disp".
  for (int round = 0; round < 2; ++round) {
    // The word is read again in each round, so the second round sees the "disp" stored by the
    // first and picks the Hide button.
    const display_word word = get_default_display_word(wi);
    int32_t button = 0;
    if (gpe::same_word(word, "poor")) {
      button = pc::wire;
    } else if (gpe::same_word(word, "disp")) {
      button = pc::hide;
    } else if (gpe::same_word(word, "tvv")) {
      if (is_widget_disabled(wi.widgets, option_widget(wi, pc::fill))) {
        set_default_display_word(wi, "disp    ");
        continue;
      }
      button = pc::fill;
    } else {
      return;  // "none", "view", "display": no picture-mode button
    }
    // The query with pc::wire gives the button that is on in the picture-mode group; when it is
    // already the right one, nothing is set.
    if (query_graphics_option(wi, pc::wire) != button) gpe::turn_on(wi, pc::root_panel, button);
    return;
  }
}

void sync_window_buttons(window_interface& wi) {
  namespace pc = panel_code;
  if (!gpe::panel_window_exists(wi)) return;
  // While comp is disabled, as in the merge phase, the window buttons stay as the phase set them.
  if (is_widget_disabled(wi.widgets, option_widget(wi, pc::comp))) return;
  const panel_drawing_scope scope(wi);
  // Both windows are tested first, since either single test would also hold then. With neither
  // window on, the buttons keep their state.
  if (wi.computational_window_on == 1 && wi.physical_window_on == 1)
    gpe::turn_on(wi, pc::root_panel, pc::both);
  else if (wi.computational_window_on == 1)
    gpe::turn_on(wi, pc::root_panel, pc::comp);
  else if (wi.physical_window_on == 1)
    gpe::turn_on(wi, pc::root_panel, pc::phys);
}

// Counts the users of the list points: flag 1 adds one, flag 0 removes one, and other values do
// nothing. After two openings, the first closing leaves the count at 1 and the buttons enabled;
// the second brings it to 0 and disables them.
void set_list_point_availability(window_interface& wi, int32_t flag) {
  namespace pc = panel_code;
  if (!gpe::panel_window_exists(wi)) return;
  graphics_panel_state& s = wi.graphics_panel;
  const panel_drawing_scope scope(wi);
  if (flag == 1) {
    ++s.list_point_users;
    gpe::enable(wi, pc::move_points_page, pc::apply_list_point, true);
    gpe::enable(wi, pc::pick_page, pc::pick_list_point, true);
    return;
  }
  if (flag != 0) return;
  // More closings than openings leave the count at 0.
  if (s.list_point_users > 0) --s.list_point_users;
  if (s.list_point_users > 0) return;
  // If the list point is the chosen target, the choice moves to one that fits the phase before the
  // button is disabled below.
  if (query_graphics_option(wi, pc::apply_region) == pc::apply_list_point) {
    if (wi.interface_phase_word == gpe::merge_phase) {
      gpe::turn_on(wi, pc::move_points_page, pc::apply_node);
    } else if (wi.interface_phase_word == gpe::part_phase || wi.interface_phase_word == gpe::second_part_phase) {
      gpe::turn_on(wi, pc::move_points_page, pc::apply_region);
      gpe::enable(wi, pc::move_points_page, pc::constrain_rotate, true);
    }
  }
  gpe::enable(wi, pc::move_points_page, pc::apply_list_point, false);
  // The pick page is put in the state that switch_pick_id_field gives a button without a field: no
  // ID field, no Show button, the F9 label visible. The record is cleared too, or a later switch
  // would work from a field that is no longer shown.
  if (query_graphics_option(wi, pc::pick_label) == pc::pick_list_point) {
    gpe::show(wi, pc::pick_page, pc::point_field, false);
    gpe::show(wi, pc::pick_page, pc::show, false);
    gpe::turn_on(wi, pc::pick_page, pc::pick_label);
    gpe::show(wi, pc::pick_page, pc::f9_label, true);
    if (s.shown_id_field == pc::point_field) s.shown_id_field = 0;
  }
  gpe::enable(wi, pc::pick_page, pc::pick_list_point, false);
}

}  // namespace hf::ui
