// The phase switch of the window interface: which windows each phase keeps,
// opens and closes, the command window's title and the phase's menu and stow
// files.
#include "ui/phase/phase_interface.h"

#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "ui/command_window/command_window_layout.h"
#include "ui/command_window/line_editor.h"
#include "ui/dialogue/dialogue_stow.h"
#include "ui/dialogue/quit_label_actions.h"
#include "ui/graphics_panel/graphics_panel_events.h"
#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/pick_services/computational_window_layout.h"
#include "ui/windows/picture_window_layout.h"
#include "ui/windows/picture_window_switching.h"
#include "ui/windows/pointer_services.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace {

namespace ev = platform::window::event;

constexpr int32_t command_kind = 1;
constexpr int32_t help_kind = 3;
constexpr int32_t dialogue_kind = 4;
constexpr int32_t panel_kind = 5;
constexpr int32_t computational_kind = 8;
constexpr int32_t physical_kind = 9;
constexpr int32_t curves_kind = 11;

struct phase_row {
  int32_t word;
  std::string_view title;
  std::string_view menu_file;
  int32_t stow_digit;
};

// The phases; the titles keep their exact lengths (13, 10 and 11).
constexpr phase_row phase_rows[] = {
    {control_interface_phase, "Control Phase", "menu.data1", 1},
    {part_interface_phase, "Part Phase", "menu.data2", 2},
    {second_part_interface_phase, "Part Phase", "menu.data2", 2},
    {merge_interface_phase, "Merge Phase", "menu.data3", 3},
};

const phase_row* find_phase_row(int32_t word) {
  for (const phase_row& r : phase_rows)
    if (r.word == word) return &r;
  return nullptr;
}

bool kind_exists(window_interface& wi, int32_t kind) { return get_window_handle(wi.registry, kind) != 0; }
bool make_current(window_interface& wi, int32_t kind) { return get_window_handle(wi.registry, -kind) != 0; }

// True when a window of that kind was open.
bool close_kind(window_interface& wi, int32_t kind) {
  const int32_t id = get_window_handle(wi.registry, kind);
  if (id == 0) return false;
  close_window_of_kind(wi.registry, id);
  return true;
}

// The dialogue window and the 2D curves window take the keyboard: closing
// either gives it back to the command line.
void close_keyboard_window(window_interface& wi, int32_t kind) {
  if (!close_kind(wi, kind)) return;
  if (kind == dialogue_kind) close_dialogue_state(wi, 0);
  wi.dialogue_open = 0;
  wi.dialogue_has_focus = 0;
  if (kind_exists(wi, command_kind)) set_input_cursor(wi, 2, -1);
}

// The lowest open picture window made current before the physical kind
// closes: the placement saved for that kind, where the next phase opens its
// physical window, and the live view are then that window's, not a clone's.
// Its number.
int32_t keep_first_picture_window(window_interface& wi) {
  picture_windows& p = wi.pictures;
  for (int32_t n = 1; n <= picture_window_count; ++n) {
    const picture_window_record& r = p.records[static_cast<std::size_t>(n)];
    if (r.window_id == 0 || !is_registered_window(wi.registry, r.window_id)) continue;
    if (p.current_picture_window >= 1 && p.current_picture_window != n) {
      int32_t status = 0;
      update_window_view(wi, n, status);
    }
    // A clone, when it opened, took the physical kind's placement.
    record_window_resize(wi.registry, r.window_id);
    return n;
  }
  return 1;
}

// Every picture window besides the kept one closed and, unless the layout
// file stored it, its record freed, so that no clone made in this phase
// reopens in the next; the kept record and a stored one lose their window
// only, keep the corners where it was closed, and open again with the next
// phase's physical window. A record that the layout file defined and that
// never had a window stays too.
void close_child_windows(window_interface& wi, int32_t kept) {
  for (int32_t n = 1; n <= picture_window_count; ++n) {
    picture_window_record& r = wi.pictures.records[static_cast<std::size_t>(n)];
    const bool had_window = r.window_id != 0;
    if (had_window && is_registered_window(wi.registry, r.window_id)) {
      // A child holds a dynamic kind, which its closing empties.
      int32_t kind = find_window_kind(wi.registry, r.window_id);
      close_window_of_kind(wi.registry, r.window_id);
      if (kind >= first_dynamic_kind) assign_window_kind(wi.registry, kind, 0);
    }
    if (n == kept) {
      r.window_id = 0;
      r.corners = wi.registry.geometry[physical_kind];
    } else if (had_window && r.is_stored_layout) {
      r.window_id = 0;
    } else if (had_window) {
      r = picture_window_record{};
    }
  }
  wi.pictures.current_picture_window = 0;
  wi.pictures.drawing_picture_window = kept;
}

void clear_command_window() {
  platform::draw::set_color(platform::draw::basic_colour_defaults[3]);
  platform::draw::clear_window();
}

// The command window cleared and its text and command line drawn anew.
void redraw_command_line(window_interface& wi) {
  if (!make_current(wi, command_kind)) return;
  repaint_command_window(wi, true);
}

void open_or_set_panel(window_interface& wi, int32_t phase) {
  if (make_current(wi, panel_kind)) {
    set_panel_phase_states(wi, phase);
    return;
  }
  const window_corners& at = wi.registry.geometry[panel_kind];
  int32_t x1 = at.x2, y1 = at.y2;
  open_graphics_panel(wi, at.x1, x1, at.y1, y1);
}

// The physical window at its saved placement; true when it was created.
bool open_physical_window(window_interface& wi) {
  if (kind_exists(wi, physical_kind)) {
    layout_physical_window(wi, wi.registry.geometry[physical_kind], 0);
    return false;
  }
  layout_physical_window(wi, wi.registry.geometry[physical_kind], 1);
  return kind_exists(wi, physical_kind);
}

void enter_control_phase(window_interface& wi) {
  dynamic_window_owners& owners = wi.dynamic_owners;
  if (owners.run_point_list_panel) owners.run_point_list_panel(ev::close_requested, 1, 0, 0);
  if (owners.open_point_set_panel) owners.open_point_set_panel(ev::close_requested, 1, 0, 0);
  (void)close_kind(wi, computational_kind);
  const int32_t kept = keep_first_picture_window(wi);
  (void)close_kind(wi, physical_kind);
  close_child_windows(wi, kept);
  close_keyboard_window(wi, curves_kind);
  close_keyboard_window(wi, dialogue_kind);
  (void)close_kind(wi, help_kind);
  reset_window_kind_state(wi, 2);
  reset_window_kind_state(wi, 1);
  if (make_current(wi, command_kind)) {
    platform::window::set_window_title("Control Phase");
    clear_command_window();
    redraw_command_line(wi);
  }
  (void)close_kind(wi, panel_kind);
}

void enter_part_phase(window_interface& wi) {
  if (wi.phase_hooks.clear_physical_labels) wi.phase_hooks.clear_physical_labels();
  (void)close_kind(wi, help_kind);
  close_keyboard_window(wi, dialogue_kind);
  for (int32_t kind : {2, 1, computational_kind, physical_kind}) reset_window_kind_state(wi, kind);
  if (!kind_exists(wi, computational_kind)) {
    layout_computational_window(wi, wi.registry.geometry[computational_kind], 1);
  } else if (wi.redraw_picture_window) {
    wi.redraw_picture_window(computational_kind);
  }
  if (kind_exists(wi, physical_kind) && make_current(wi, curves_kind)) {
    platform::draw::clear_window();
    close_keyboard_window(wi, curves_kind);
  }
  const bool created = open_physical_window(wi);
  if (make_current(wi, command_kind)) clear_command_window();
  redraw_command_line(wi);
  open_or_set_panel(wi, part_interface_phase);
  if (make_current(wi, command_kind)) {
    platform::window::set_window_title("Part Phase");
    if (created) platform::window::raise_window();
  }
}

void enter_merge_phase(window_interface& wi) {
  (void)close_kind(wi, computational_kind);
  close_keyboard_window(wi, dialogue_kind);
  (void)close_kind(wi, help_kind);
  reset_window_kind_state(wi, computational_kind);
  open_or_set_panel(wi, merge_interface_phase);
  const bool created = open_physical_window(wi);
  if (make_current(wi, command_kind)) {
    platform::window::set_window_title("Merge Phase");
    if (created) platform::window::raise_window();
    clear_command_window();
    redraw_command_line(wi);
  }
}

}  // namespace

std::string_view phase_window_title(int32_t phase_word) {
  const phase_row* r = find_phase_row(phase_word);
  return r != nullptr ? r->title : std::string_view{};
}

std::string_view phase_menu_file(int32_t phase_word) {
  const phase_row* r = find_phase_row(phase_word);
  return r != nullptr ? r->menu_file : std::string_view{};
}

void switch_phase_interface(window_interface& wi) {
  const phase_row* r = find_phase_row(wi.interface_phase_word);
  if (r != nullptr) {
    wi.menu_file_name = std::string(r->menu_file);
    open_stow_file(wi, r->stow_digit, 1);
    if (wi.windows_exist) {
      switch (r->word) {
        case control_interface_phase: enter_control_phase(wi); break;
        case merge_interface_phase: enter_merge_phase(wi); break;
        default: enter_part_phase(wi); break;
      }
    }
  }
  if (wi.windows_exist) flush_drawing(wi.registry, 1);
}

void close_run_windows(window_interface& wi) {
  if (!wi.windows_exist) return;
  enter_control_phase(wi);
  // Kinds 1 and 2 share the command window.
  const int32_t id = get_window_handle(wi.registry, command_kind);
  if (id == 0) return;
  platform::window::destroy_window(id);
  for (int32_t kind : {1, 2}) assign_window_kind(wi.registry, kind, 0);
  if (wi.registry.pointer_window_id == id) wi.registry.pointer_window_id = 0;
  wi.console.has_command_window = false;
  flush_drawing(wi.registry, 1);
}

void query_panel_arrangement(int32_t& arrangement) {
  if (arrangement == -1) arrangement = panel_arrangement;
}

}  // namespace hf::ui
