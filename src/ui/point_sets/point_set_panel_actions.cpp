// The actions of the "Point Set" panel: the boundary and surface fits with
// their tolerance fields, the saving of their results as command text,
// loading and saving point files, Undo, Clear, and the choices of edit
// mode, edited object and "Filter View". Every refusal is a beep; a fit that
// fails leaves the point set, its tail and the tolerance field as they were.
#include <cstdint>
#include <optional>
#include <string>

#include "geometry/fitting/boundary_fit_driver.h"
#include "geometry/fitting/fit_command_text.h"
#include "geometry/fitting/fit_context.h"
#include "geometry/fitting/fit_tail_layout.h"
#include "geometry/fitting/pick_buffer.h"
#include "geometry/fitting/surface_fit_driver.h"
#include "merge/tolerance/bucket_grid.h"
#include "platform/entry_glue.h"
#include "run/run_context.h"
#include "ui/command_window/graphics_mode_text.h"
#include "ui/command_window/line_editor.h"
#include "ui/console/text_console.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/picking_state.h"
#include "ui/point_sets/fit_command_passes.h"
#include "ui/point_sets/list_point_picks.h"
#include "ui/point_sets/list_points.h"
#include "ui/point_sets/pick_buffer_picks.h"
#include "ui/point_sets/point_files.h"
#include "ui/point_sets/point_set_drawing.h"
#include "ui/point_sets/point_set_lasso.h"
#include "ui/point_sets/point_set_panel.h"
#include "ui/point_sets/point_set_panel_parts.h"
#include "ui/point_sets/point_set_store.h"
#include "ui/widgets/widget_state.h"
#include "ui/windows/snap_spacing.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace point_set_panel_detail {

namespace pw = point_set_widget;

constexpr int32_t pressed_button_microseconds = 100'000;
constexpr int32_t boundary_degree = 3;
constexpr int32_t surface_fit_method = 1;   // first-derivative fairing
constexpr int32_t surface_fit_options = 3;  // along both directions

// The command window is never busy while a panel event is served: the
// reader serves the panels between its reads on the program's one thread.
bool command_window_busy(const pick_context&) { return false; }

// After a successful fit: the Graphics Environment's modes recorded again,
// which asks for the picture that shows the fit.
void record_graphics_modes(pick_context& pc) {
  if (graphics_panel_is_open(pc.wi)) build_graphics_mode_text(pc.wi, 0, 1);
}

void write_back_tolerance(pick_context& pc, int field, float tolerance) {
  set_field_number(pc.wi, widget(pc, pw::panel), widget(pc, field), field_number::of_real(tolerance),
                   field_number_kind::real);
}

// Runs a fit through its driver with the busy cursor shown; status 0
// success. A failure sounds one beep, the driver's where it gave one.
template <class Fit>
int32_t run_fit(pick_context& pc, Fit fit) {
  window_interface& wi = pc.wi;
  bool beeped = false;
  geometry::fit_context fc{pc.run.ws,
                           point_pick_buffer(pc),
                           wi.point_picks.snap.spacing,
                           pc.run.counts.max_surface_grid_points,
                           [&wi, &beeped] {
                             beeped = true;
                             beep(wi);
                           },
                           [](int64_t n, float a, float b, float c) {
                             return merge::size_bucket_grid_cell(n, a, b, c);
                           }};
  platform::show_busy_cursor();
  int32_t status = 0;
  fit(fc, status);
  platform::show_arrow_cursor();
  if (status != 0 && !beeped) beep(wi);
  return status;
}

// The boundary fit at the tolerance read (-1.0 when unreadable); false on
// failure. With a button, it is shown pressed around the fit.
bool boundary_fit(pick_context& pc, float tolerance, int pressed_button) {
  point_set_panel_state& s = pc.picks.points.panel;
  if (pressed_button >= 0) show_pressed(pc, pressed_button, true);
  float t = tolerance;
  const int32_t status =
      run_fit(pc, [&](geometry::fit_context& fc, int32_t& st) { geometry::fit_boundary(fc, boundary_degree, t, st); });
  if (status != 0) {
    if (pressed_button >= 0) show_pressed(pc, pressed_button, false);
    return false;
  }
  if (t != tolerance) write_back_tolerance(pc, pw::boundary_tolerance, t);
  s.last_tolerance = t;
  set_snap_spacing(pc.wi.point_picks.snap, t);
  if (pressed_button >= 0) show_pressed(pc, pressed_button, false);
  record_graphics_modes(pc);
  return true;
}

bool surface_fit(pick_context& pc, float tolerance, int pressed_button) {
  if (pressed_button >= 0) show_pressed(pc, pressed_button, true);
  float t = tolerance;
  geometry::surface_fit_notes notes;
  const int32_t status = run_fit(pc, [&](geometry::fit_context& fc, int32_t& st) {
    geometry::fit_surface(fc, surface_fit_method, surface_fit_options, t, st, &notes);
  });
  if (status != 0) {
    if (pressed_button >= 0) show_pressed(pc, pressed_button, false);
    return false;
  }
  if (!notes.tolerance_reached) node_move_console_error(pc.wi, {geometry::surface_fit_tolerance_warning}, false);
  if (t != tolerance) write_back_tolerance(pc, pw::surface_tolerance, t);
  if (pressed_button >= 0) show_pressed(pc, pressed_button, false);
  record_graphics_modes(pc);
  return true;
}

float boundary_tolerance(const pick_context& pc) {
  return read_real(field_text(pc, pw::boundary_tolerance)).value_or(-1.0f);
}
float surface_tolerance(const pick_context& pc) {
  return read_real(field_text(pc, pw::surface_tolerance)).value_or(pc.picks.points.panel.last_tolerance);
}

// The number of a "Save": nothing (after a beep) when busy, unreadable or
// not above 0.
std::optional<int32_t> save_number(pick_context& pc, int field) {
  const std::optional<int32_t> n = read_integer(field_text(pc, field));
  if (command_window_busy(pc) || !n || *n <= 0) {
    beep(pc.wi);
    return std::nullopt;
  }
  return n;
}

// Each pass of a writer restarts the command input, which drops text not
// yet read: while one writer's text is under way the other's "Save" is
// refused, or their passes would wipe each other in the same refresh.
bool other_writer_busy(pick_context& pc, bool curves) {
  const geometry::fit_command_writer_state& w = pc.picks.points.panel.passes;
  if ((curves ? w.surface_phase : w.curve_phase) == 0) return false;
  beep(pc.wi);
  return true;
}

// A "Save" with no result of its fit in the tail (and no text of its own
// under way) has nothing to write: it is refused with a beep.
bool nothing_to_save(pick_context& pc, bool curves) {
  const geometry::fit_command_writer_state& w = pc.picks.points.panel.passes;
  if ((curves ? w.curve_phase : w.surface_phase) != 0) return false;
  const geometry::fit_tail_layout t = geometry::locate_fit_tail(pc.run.ws.array(run::ws_slot::point_sets));
  if (curves ? t.has_boundary_fit() : t.has_surface_fit()) return false;
  beep(pc.wi);
  return true;
}

void save_curves(pick_context& pc, bool pressed) {
  const std::optional<int32_t> n = save_number(pc, pw::curve_number);
  if (!n || other_writer_busy(pc, true) || nothing_to_save(pc, true)) return;
  if (pressed) show_pressed(pc, pw::boundary_save, true);
  fitted_curve_request(pc, *n);
  if (pressed) show_pressed(pc, pw::boundary_save, false);
}

void save_surface(pick_context& pc, bool pressed) {
  const std::optional<int32_t> n = save_number(pc, pw::surface_number);
  if (!n || other_writer_busy(pc, false) || nothing_to_save(pc, false)) return;
  if (pressed) show_pressed(pc, pw::surface_save, true);
  fitted_surface_request(pc, *n);
  if (pressed) show_pressed(pc, pw::surface_save, false);
}

// Loads the file named in "Load File " into the set; the picks are flushed
// into the set first and coincident points of the whole set folded after.
void load_point_file(pick_context& pc, bool from_field) {
  window_interface& wi = pc.wi;
  run::work_space& ws = pc.run.ws;
  const std::string name = field_text(pc, pw::load_field);
  if (from_field) show_pressed(pc, pw::load_apply, true);
  const auto finish = [&] {
    if (!from_field) return;
    pause_microseconds(wi, pressed_button_microseconds);
    show_pressed(pc, pw::load_apply, false);
  };
  const int32_t lines = count_point_file_lines(name);
  if (lines <= 0) {
    beep(wi);
    finish();
    return;
  }
  if (from_field) snapshot_edited_object(pc);
  move_list_point_highlight(pc, 0);
  draw_point_set_points(pc, -1, 1, 0);
  const int64_t picks = point_pick_buffer(pc).pick_count;
  if (!make_room_for_points(ws, int64_t{point_set_view(ws).point_count()} + lines + picks) || !flush_point_picks(pc) ||
      !change_point_count(ws, lines)) {
    beep(wi);
    draw_point_set_points(pc, 1, 1, 0);
    finish();
    return;
  }
  const int32_t before = point_set_view(ws).point_count() - lines;
  const int32_t read = read_point_file(pc, point_set_view(ws), before, lines, name);
  if (read <= 0) {
    (void)change_point_count(ws, -lines);
    draw_point_set_points(pc, 1, 1, 0);
    finish();
    return;
  }
  const int32_t folded = merge_coincident_points(ws, before + read);
  (void)change_point_count(ws, -(lines - read + folded));
  draw_point_set_points(pc, 1, 1, 0);
  finish();
}

// Writes the surface points of the set, the picks flushed in first.
void save_point_file(pick_context& pc, bool from_field) {
  window_interface& wi = pc.wi;
  if (from_field) snapshot_edited_object(pc);
  move_list_point_highlight(pc, 0);
  if (from_field) show_pressed(pc, pw::save_apply, true);
  if (!flush_point_picks(pc)) {
    beep(wi);
  } else {
    save_point_file_from_panel(pc, point_set_view(pc.run.ws), field_text(pc, pw::save_field));
  }
  if (from_field) {
    pause_microseconds(wi, pressed_button_microseconds);
    show_pressed(pc, pw::save_apply, false);
  }
}

void undo_last_edit(pick_context& pc) {
  const int32_t current = set_current_list_point(pc, -1);
  move_list_point_highlight(pc, 0);
  edit_journal(pc, journal_op::undo, 0, 0, 0, 0);
  move_list_point_highlight(pc, current);
}

void choose_object(pick_context& pc, int32_t object) {
  point_set_panel_state& s = pc.picks.points.panel;
  const int32_t current = set_current_list_point(pc, -1);
  move_list_point_highlight(pc, 0);
  s.edited_object = object;
  const int32_t previous = list_point_object(pc, object);
  draw_point_set_points(pc, -(previous + 2), 1, 0);
  (void)set_current_list_point(pc, current);
  if (object == 0) {
    snapshot_edited_object(pc);
    mark_point_set_redraw(pc);
  } else {
    mark_point_set_redraw(pc);
    snapshot_edited_object(pc);
  }
}

void act_on_click(pick_context& pc, int32_t w) {
  if (w == widget(pc, pw::boundary_fit)) {
    if (command_window_busy(pc)) return beep(pc.wi);
    (void)boundary_fit(pc, boundary_tolerance(pc), -1);
  } else if (w == widget(pc, pw::surface_fit)) {
    if (command_window_busy(pc)) return beep(pc.wi);
    (void)surface_fit(pc, surface_tolerance(pc), -1);
  } else if (w == widget(pc, pw::boundary_save)) {
    save_curves(pc, false);
  } else if (w == widget(pc, pw::surface_save)) {
    save_surface(pc, false);
  } else if (w == widget(pc, pw::load_apply)) {
    load_point_file(pc, false);
  } else if (w == widget(pc, pw::save_apply)) {
    save_point_file(pc, false);
  } else if (w == widget(pc, pw::undo)) {
    undo_last_edit(pc);
  } else if (w == widget(pc, pw::clear)) {
    clear_point_set(pc);
  }
}

void act_on_selection(pick_context& pc, int32_t w) {
  point_set_panel_state& s = pc.picks.points.panel;
  for (int k : {pw::add, pw::remove, pw::toggle}) {
    if (w == widget(pc, k)) s.edit_mode = k - pw::add + 1;
  }
  if (w == widget(pc, pw::append)) {
    s.edit_mode = 0;
    snapshot_edited_object(pc);
  }
  if (w == widget(pc, pw::surface)) choose_object(pc, 0);
  for (int k = 0; k < 4; ++k) {
    if (w == widget(pc, pw::boundary_1 + k)) choose_object(pc, k + 1);
  }
}

void act_on_filter_box(pick_context& pc, bool on) {
  const int32_t current = set_current_list_point(pc, -1);
  move_list_point_highlight(pc, 0);
  pc.picks.points.panel.filter_view = on ? 1 : 0;
  filter_view_markers(pc, on ? 1 : 0);
  move_list_point_highlight(pc, current);
}

void act_on_field(pick_context& pc, int32_t w) {
  if (w == widget(pc, pw::load_field)) {
    load_point_file(pc, true);
  } else if (w == widget(pc, pw::save_field)) {
    save_point_file(pc, true);
  } else if (w == widget(pc, pw::boundary_tolerance)) {
    if (command_window_busy(pc)) return beep(pc.wi);
    const float t = boundary_tolerance(pc);
    set_snap_spacing(pc.wi.point_picks.snap, t);
    (void)boundary_fit(pc, t, pw::boundary_fit);
  } else if (w == widget(pc, pw::surface_tolerance)) {
    if (command_window_busy(pc)) return beep(pc.wi);
    (void)surface_fit(pc, surface_tolerance(pc), pw::surface_fit);
  } else if (w == widget(pc, pw::curve_number)) {
    save_curves(pc, true);
  } else if (w == widget(pc, pw::surface_number)) {
    save_surface(pc, true);
  }
}

}  // namespace point_set_panel_detail

void clear_point_set(pick_context& pc) {
  run::work_space& ws = pc.run.ws;
  move_list_point_highlight(pc, 0);
  edit_journal(pc, journal_op::none, 0, 0, 0, 0);
  draw_point_set_points(pc, -1, 1, 0);
  geometry::point_set_record record = point_set_view(ws);
  if (record.words.size() >= 2) {
    record.set_tail_length(0);
    (void)change_point_count(ws, -int64_t{record.point_count()});
  }
  geometry::pick_buffer& picks = point_pick_buffer(pc);
  geometry::drop_last_picks(picks, picks.pick_count);
}

}  // namespace hf::ui
