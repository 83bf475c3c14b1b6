// The mouse dispatcher: one table of rows (event, window, phase, panel
// choice) to action, tried in order; the first row whose test holds acts.
// A row's action either ends the event with the final step (the hover mark
// of the computational window), ends it without, or hands on to the next
// row (the common first steps of a left click in the physical window).
#include "ui/mouse/mouse_dispatcher.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/window/event_ring.h"
#include "ui/command_window/line_editor.h"
#include "ui/mouse/polygon_surface_points.h"
#include "ui/mouse/view_rotation_drag.h"
#include "ui/pick_services/computational_window_layout.h"
#include "ui/pick_services/index_rulers.h"
#include "ui/windows/picture_window_layout.h"
#include "ui/windows/window_control_menu.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace mouse_dispatch_detail {

namespace ev = platform::window::event;
namespace opt = graphics_option;

// F5 and F6 have their codes worked out from ev::f1, four and five bits above it. Both are case
// labels in classify, so they must stay different from the other event types there.
constexpr int32_t f5_key = ev::f1 << 4;
constexpr int32_t f6_key = ev::f1 << 5;
// These are compared with interface_phase_word. Rows that name neither phase act in both.
constexpr int32_t part_phase = 3, merge_phase = 4;
constexpr float pick_tolerance = 0.9f;
// The starting limit handed to the point-set and list pickers. It still fits a float, whose
// largest value is about 3.4e38.
constexpr float no_search_limit = 1.0e38f;
constexpr float surface_ray_depth = 0.9f;
constexpr float zoom_drag_factor = 10.0f;
constexpr float dispatch_pi = 3.1415927f;

// The rows test these classes and not the raw types, so an event type new to classify reaches no
// row until it is given a class there.
enum class event_class { motion, f5, f6, left, middle, control, expose, pointer_window, other };

// Both pointer axes count as one motion class, and the middle button acts the same with or without
// Shift. An unlisted type becomes other, which the dispatcher drops before it looks at the table.
event_class classify(int32_t type) {
  switch (type) {
    case ev::pointer_x:
    case ev::pointer_y:
      return event_class::motion;
    case f5_key:
      return event_class::f5;
    case f6_key:
      return event_class::f6;
    case ev::left_button:
      return event_class::left;
    case ev::middle_button:
    case ev::shift_middle_button:
      return event_class::middle;
    case ev::control_button:
      return event_class::control;
    case ev::expose:
      return event_class::expose;
    case ev::pointer_entered:
      return event_class::pointer_window;
    default:
      return event_class::other;
  }
}

// For these classes only value 1 is acted on. The pointer_window class must stay out of this list,
// because pointer_changed does its work on value 0, and motion carries no press value to test.
bool is_press_class(event_class c) {
  return c == event_class::f5 || c == event_class::f6 || c == event_class::left || c == event_class::middle ||
         c == event_class::control;
}

// The line members are references to the dispatcher's own arguments, so an action writes its
// result straight to the caller. An event must therefore not outlive the dispatch call that made
// it.
struct mouse_event {
  window_interface& wi;
  const mouse_action_services& s;
  int32_t type, value, x, y, kind;
  int32_t& line_ready;
  command_line_text& line;
  int32_t& line_length;

  // Asked with one code of a group, the hook answers with the member chosen in it:
  // option(opt::region) can give 48, 49, 50 or 51. Without the hook the answer is 0, which equals
  // none of the panel codes, so rows that need a choice do not match.
  int32_t option(int32_t code) const { return s.query_graphics_option ? s.query_graphics_option(code) : 0; }
  bool move_mode() const { return option(opt::move_points) == opt::move_points; }
  bool point_set_active() const { return s.point_set_panel && s.point_set_panel() != 0; }
  // Asks the build_pick_menu hook anew at each call, so one event can run that hook several times.
  bool list_panel_active() const { return (s.build_pick_menu && s.build_pick_menu() != 0) || point_set_active(); }
  bool physical_missing() const { return get_window_handle(wi.registry, -9) == 0; }
  int32_t hardware() const { return s.hardware_graphics_word ? s.hardware_graphics_word() : 0; }
  // x and y stay in client-area pixels here. The window origin is not taken off, unlike in the
  // ruler and label actions, which subtract it themselves.
  pointer_pick physical_pick() const {
    const picture_window_geometry& g = wi.picture_layout.physical;
    return {x, y, g.scale_x, g.scale_y};
  }
  pointer_pick computational_pick() const {
    const picture_window_geometry& g = wi.picture_layout.computational;
    return {x, y, g.scale_x, g.scale_y};
  }
};

// final_step lets the dispatcher remove the hover mark and record the window, skip_final leaves
// both alone, and next_row goes on down the table.
enum class row_flow { final_step, skip_final, next_row };

// A row: the event class, the window (8, 9, 0 any, -8 any but 8), the phase
// (0 any), a further test (null: none) and the action (null: nothing, then
// the final step).
struct dispatch_row {
  event_class event;
  int32_t window;
  int32_t phase;
  // Plain function pointers, so that the whole table can be constexpr. A test sees the event as
  // const, while an action may change it because it can fill the command line.
  bool (*when)(const mouse_event&);
  row_flow (*act)(mouse_event&);
};

// Runs a hook if it is set and does nothing otherwise. The hook's result is lost, so actions that
// need an answer test the hook themselves and choose a fallback value.
template <class F, class... A>
void call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}

void set_wait(const mouse_event& e, int32_t on) { call(e.s.set_wait_cursor, on); }

// The actions of this layer run where no hook stands in for them.
void ruler_interaction(mouse_event& e, int32_t mode, float px, float py, int32_t& hit) {
  // The modes used in this layer are 0 for a press, 1 for hovering and 2 for the pointer having
  // left. Only ruler_press looks at hit afterwards.
  if (e.s.index_ruler_interaction)
    e.s.index_ruler_interaction(mode, px, py, hit);
  else
    index_ruler_interaction(e.wi, mode, px, py, hit);
}

void show_control_menu(mouse_event& e) {
  if (e.s.show_window_control_menu)
    e.s.show_window_control_menu();
  else
    show_window_control_menu(e.wi);
}

// Actions ---------------------------------------------------------------

row_flow ruler_hover(mouse_event& e) {
  // The position is first made relative to the window and then scaled: with e.x 150, origin_x 100
  // and scale_x 0.5 the ruler gets 25.0.
  const picture_window_geometry& g = e.wi.picture_layout.computational;
  int32_t hit = 0;
  ruler_interaction(e, 1, static_cast<float>(e.x - g.origin_x) * g.scale_x,
                    static_cast<float>(e.y - g.origin_y) * g.scale_y, hit);
  // The final step records kind 8 as the last pointer window. pointer_changed and the final step
  // itself rely on that to know that a hover mark may need to go.
  return row_flow::final_step;
}

row_flow list_point_pick(mouse_event& e) {
  // An active point set wins over the pick menu; move_list_point asks in the opposite order. With
  // neither active the action does nothing but still takes the final step.
  if (e.point_set_active()) {
    call(e.s.pick_point_set_point, e.physical_pick(), pick_tolerance, no_search_limit);
  } else if (e.s.build_pick_menu && e.s.build_pick_menu() != 0) {
    call(e.s.pick_point_list_entry, e.physical_pick(), pick_tolerance, no_search_limit);
  }
  return row_flow::final_step;
}

row_flow f5_index_point(mouse_event& e) {
  call(e.s.pick_index_point, e.computational_pick(), 8);
  return row_flow::skip_final;
}

row_flow f5_surface_point(mouse_event& e) {
  if (e.s.pick_polygon_surface_point) {
    e.s.pick_polygon_surface_point(e.x, e.y, 9, surface_ray_depth);
  } else {
    // depth has to be a variable because the pick writes to it. The surface, polygon and corner
    // may be dropped here: a successful pick also stores them through remember_surface_point,
    // where a later move finds them.
    float depth = surface_ray_depth;
    int32_t surface = 0, polygon = 0, corner = 0;
    (void)pick_polygon_surface_point(e.wi, e.x, e.y, 9, depth, surface, polygon, corner);
  }
  return row_flow::final_step;
}

row_flow f5_node(mouse_event& e) {
  // Without a pick hook, -1 is what remember_picked_node receives. pick_node, the left-button
  // counterpart, does not pass its result on.
  const int32_t node = e.s.pick_nearest_node ? e.s.pick_nearest_node(e.physical_pick(), pick_tolerance, 9) : -1;
  call(e.s.remember_picked_node, node);
  return row_flow::final_step;
}

// Before a pick or move that starts a new selection: the highlight, the
// object selection and the picked index lists go.
void erase_and_clear(const mouse_event& e) {
  call(e.s.erase_window_highlight);
  call(e.s.clear_index_selection);
  call(e.s.clear_picked_index_lists);
}

row_flow f5_region(mouse_event& e) {
  erase_and_clear(e);
  call(e.s.frame_select_points, e.physical_pick(), 9);
  return row_flow::final_step;
}

row_flow f6_index_region(mouse_event& e) {
  // The wait cursor is set and cleared around the one call. A return added between the two would
  // leave it showing.
  set_wait(e, 1);
  call(e.s.pick_index_region_at_pointer, e.computational_pick(), 8);
  set_wait(e, 0);
  return row_flow::final_step;
}

row_flow f6_region(mouse_event& e) {
  set_wait(e, 1);
  call(e.s.pick_region_under_pointer, e.physical_pick(), 9);
  set_wait(e, 0);
  return row_flow::final_step;
}

// For rows that must do nothing and also leave the last pointer window alone. A row with a null
// action differs, as it still takes the final step.
row_flow skip(mouse_event&) { return row_flow::skip_final; }

// The one action that returns next_row. Its row has no test and stands first among the left-button
// rows of window 9, so waiting windows are linked before any pick, move or edit is chosen.
row_flow link_waiting(mouse_event& e) {
  if (e.s.link_waiting_windows)
    e.s.link_waiting_windows();
  else
    link_waiting_windows(e.wi);
  return row_flow::next_row;
}

row_flow edit_point_set(mouse_event& e) {
  call(e.s.edit_point_set_at_pointer, e.x, e.y);
  return row_flow::final_step;
}

// The last argument is 0 for no point, while pick_label passes 1 along with real coordinates.
void clear_coordinates(const mouse_event& e) { call(e.s.show_point_coordinates, 0.0f, 0.0f, 0.0f, 0); }

// The search code of find_nearest_node_on_screen for a label kind.
int32_t node_search_code(int32_t label_kind) {
  switch (label_kind) {
    case 5: return 5;
    case 7: return 7;
    case 2: return 6;
    default: return 3;  // 6, and 12 with i replaced by j
  }
}

// Finds the label under the pointer, copies its text to the line, and then uses the label kind r
// to choose what the text's numbers mean. line_ready stays 0, so the copied text is not delivered
// as a command.
row_flow pick_label(mouse_event& e) {
  const picture_window_geometry& g = e.wi.picture_layout.physical;
  const int32_t dx = e.x - g.origin_x, dy = e.y - g.origin_y;
  const int32_t r = e.s.pick_window_label ? e.s.pick_window_label(dx, dy) : 0;
  // With no label under the pointer, the click goes to the slice pointer instead. The code below
  // still runs and ends in the default case, which clears the coordinates.
  if (r == 0) call(e.s.slice_pointer, 1, dx, dy);
  std::string text;
  const int32_t n = e.s.get_highlighted_label_text ? e.s.get_highlighted_label_text(text) : 0;
  // The length kept is the smallest of the text, the reported count and the room in the line. For
  // a text of 12 characters and a count of 8, 8 are kept; a negative count is raised to 0 first,
  // since the cast would turn it into a huge size.
  const std::size_t kept = std::min<std::size_t>({text.size(), static_cast<std::size_t>(std::max(n, 0)),
                                                  e.line.size()});
  // Blanks go in first, so nothing of an earlier, longer line remains behind the copied text.
  e.line.fill(' ');
  std::copy_n(text.begin(), kept, e.line.begin());
  e.line_length = static_cast<int32_t>(kept);
  const std::string_view label(text.data(), kept);
  int32_t i = 0, j = 0, k = 0;
  // Only an answer of exactly 1 counts as parsed. i, j and k stay 0 where the hook is not set.
  const auto parsed = [&] { return e.s.parse_index_triple && e.s.parse_index_triple(label, i, j, k) == 1; };
  switch (r) {
    // These kinds lead to a node. If the text does not parse or the search finds nothing, the
    // coordinates are cleared, so the readout does not keep an older point.
    case 2: case 5: case 6: case 7: case 12: {
      mouse_point p{};
      if (!parsed()) {
        clear_coordinates(e);
        break;
      }
      // Kind 12 is searched by its second number: a label parsed as 4, 7, 2 is looked up as 7, 7,
      // 2, with search code 3.
      if (r == 12) i = j;
      if (e.s.find_nearest_node_on_screen && e.s.find_nearest_node_on_screen(i, j, k, node_search_code(r), p) == 1) {
        call(e.s.show_point_coordinates, p[0], p[1], p[2], 1);
        call(e.s.record_picked_point, p);
      } else {
        clear_coordinates(e);
      }
      break;
    }
    // A label that does not parse leaves the readouts as they are. Kinds 1 and 4 show one number,
    // and kind 3 needs both i and j.
    case 1: case 4: case 3:
      if (!parsed()) break;
      if (r == 1) call(e.s.show_pick_list, opt::surface_readout, i, 0);
      if (r == 4) call(e.s.show_pick_list, opt::curve_readout, i, 0);
      if (r == 3) call(e.s.show_pick_list, opt::edge_readout, i, j);
      break;
    // These kinds leave the coordinates shown before in place, where the default case would clear
    // them.
    case 9: case 10:
      (void)parsed();
      break;
    default:
      clear_coordinates(e);
  }
  return row_flow::final_step;
}

// The highlight and the old selection go before the frame is drawn, so the new pick does not add
// to them.
row_flow pick_region(mouse_event& e) {
  erase_and_clear(e);
  call(e.s.pick_region_by_frame, e.physical_pick(), 9);
  return row_flow::final_step;
}

row_flow pick_node(mouse_event& e) {
  if (e.s.pick_nearest_node) (void)e.s.pick_nearest_node(e.physical_pick(), pick_tolerance, 9);
  return row_flow::final_step;
}

row_flow pick_projection(mouse_event& e) {
  call(e.s.project_picked_points, e.physical_pick(), pick_tolerance, 9);
  return row_flow::final_step;
}

row_flow pick_z_buffer(mouse_event& e) {
  call(e.s.edit_sets_at_cursor, e.physical_pick(), 9);
  return row_flow::final_step;
}

row_flow pick_set(mouse_event& e) {
  call(e.s.pick_set_item, e.x, e.y);
  return row_flow::final_step;
}

// The point moved is the one remembered from an earlier pick, not the one under the pointer, which
// only gives the start of the drag. The left button is handed on as the event type that ends the
// drag.
row_flow move_surface_point(mouse_event& e) {
  erase_and_clear(e);
  if (e.s.move_polygon_surface_point)
    e.s.move_polygon_surface_point(1, e.x, e.y);
  else
    move_polygon_surface_point(e.wi, ev::left_button, e.x, e.y);
  return row_flow::final_step;
}

// The pick menu is asked first here and the point set second. If both are active, the focus point
// of the list is the one that moves.
row_flow move_list_point(mouse_event& e) {
  if (e.s.build_pick_menu && e.s.build_pick_menu() != 0) {
    call(e.s.move_list_focus_point, e.physical_pick());
  } else if (e.point_set_active()) {
    call(e.s.move_focus_point, e.physical_pick());
  }
  return row_flow::final_step;
}

row_flow move_region(mouse_event& e) {
  erase_and_clear(e);
  call(e.s.move_region_points, e.physical_pick(), 9);
  return row_flow::final_step;
}

row_flow move_node(mouse_event& e) {
  erase_and_clear(e);
  call(e.s.move_picked_node, e.physical_pick(), pick_tolerance, 9);
  return row_flow::final_step;
}

row_flow pick_items(mouse_event& e) {
  call(e.s.erase_window_highlight);
  const int32_t c = e.option(opt::pick_label);
  // Each choice sets an item kind and a readout code: surface gives 2 and 69, curve gives 1 and
  // 71. The last branch can stand for edge, 3 and 73, because picks_geometry lets only these three
  // choices through.
  const int32_t item_kind = c == opt::pick_surface ? 2 : c == opt::pick_curve ? 1 : 3;
  const int32_t code = c == opt::pick_surface ? opt::surface_readout
                       : c == opt::pick_curve ? opt::curve_readout
                                              : opt::edge_readout;
  // A missing hook counts as nothing found, so the user gets the beep and the text None.
  const int32_t n = e.s.pick_geometry_items ? e.s.pick_geometry_items(1, e.x, e.y, 1, item_kind) : 0;
  if (n < 0) return row_flow::final_step;  // nothing done: the selection and the readout stay
  if (n > 0) call(e.s.draw_index_selection, 1);
  if (n == 0) {
    beep(e.wi);
    call(e.s.show_readout_text, code, "None");
  } else if (n == 1) {
    // With exactly one item selected, asking from 0 is enough, and no loop is needed.
    const int32_t item = e.s.next_selected_index_item ? e.s.next_selected_index_item(0) : 0;
    if (item_kind == 3) {
      int32_t surface = 0, edge = 0;
      // An edge item must be turned into a surface and edge pair before it can be shown. The call
      // with item 0 comes before the call with the real item, and the pair shown is what the
      // second call leaves.
      call(e.s.edge_item_to_surface_edge, 0, surface, edge);
      call(e.s.edge_item_to_surface_edge, item, surface, edge);
      call(e.s.show_pick_list, code, surface, edge);
    } else {
      call(e.s.show_pick_list, code, item, 0);
    }
  } else {
    call(e.s.show_readout_text, code, "Many");
  }
  return row_flow::final_step;
}

row_flow ruler_press(mouse_event& e) {
  const picture_window_geometry& g = e.wi.picture_layout.computational;
  // hit starts at 0, and only a ruler call that makes it non-zero lets the press go on as an index
  // region pick.
  int32_t hit = 0;
  ruler_interaction(e, 0, static_cast<float>(e.x - g.origin_x) * g.scale_x,
                    static_cast<float>(e.y - g.origin_y) * g.scale_y, hit);
  if (hit != 0) call(e.s.pick_index_region, e.computational_pick(), 8);  // not on a ruler
  return row_flow::skip_final;
}

// Maps the pointer across the window to -pi/2 to pi/2 on each axis, with 0 in the middle. In a
// window 800 pixels wide, 600 pixels from the origin gives (0.75 - 0.5) * pi, about 0.785. A width
// or height of 0 is replaced by 1 to avoid a division by zero.
void rotation_angles(const mouse_event& e, float& ax, float& ay) {
  const picture_window_geometry& g = e.wi.picture_layout.physical;
  const float w = g.pixel_width > 0 ? static_cast<float>(g.pixel_width) : 1.0f;
  const float h = g.pixel_height > 0 ? static_cast<float>(g.pixel_height) : 1.0f;
  ax = (static_cast<float>(e.x - g.origin_x) / w - 0.5f) * dispatch_pi;
  ay = (static_cast<float>(e.y - g.origin_y) / h - 0.5f) * dispatch_pi;
}

// The view drag of the Motion choice.
row_flow motion_step(mouse_event& e) {
  // Window kinds 9 and 8 become view codes 1 and 2. Any other kind, or a locked view, ends here
  // without a beep; merge_second_button beeps for the lock before it gets this far.
  const int32_t code = e.kind == 9 ? physical_view_code : e.kind == 8 ? computational_view_code : 0;
  if (code == 0 || e.wi.view_motion_lock == 1) return row_flow::final_step;
  // The type goes to each drag along with the position. Without the option hook the answer is 0
  // and no drag starts.
  switch (e.option(opt::rotate)) {
    case opt::rotate:
      if (e.s.rotate_view_by_drag)
        e.s.rotate_view_by_drag(code, e.x, e.y, e.type);
      else
        rotate_view_by_drag(e.wi, code, e.x, e.y, e.type);
      break;
    case opt::move: call(e.s.move_view_by_drag, code, e.x, e.y, e.type); break;
    // Zoom follows only the vertical position, so x is not passed.
    case opt::zoom: call(e.s.zoom_view_by_drag, code, e.y, e.type, zoom_drag_factor); break;
    case opt::frame: call(e.s.frame_view_by_drag, code, e.x, e.y, e.type); break;
    default: break;
  }
  return row_flow::final_step;
}

// The second button in the physical window of the merge phase: the light
// source first, where its switches ask for it.
row_flow merge_second_button(mouse_event& e) {
  // With hardware graphics, the light source hook is tried first and the view drag follows unless
  // a line was made. Without it, an enabled light rotation takes the event for itself and no view
  // drag follows.
  if (e.hardware() != 0) {
    if (e.wi.view_motion_lock == 1) {
      beep(e.wi);
      return row_flow::skip_final;
    }
    float ax = 0, ay = 0;
    rotation_angles(e, ax, ay);
    if (e.s.rot_src) {
      // The hook works on a string copy of the current line. The length is clamped first, because
      // a value below 0 or beyond the line would give an invalid iterator range.
      std::string text(e.line.begin(), e.line.begin() + std::clamp<int32_t>(e.line_length, 0, command_line_chars));
      e.s.rot_src(ax, ay, text, e.line_ready);
      if (e.line_ready != 0) {
        // A text longer than the line is cut to fit, and the length reported is that of the cut
        // text.
        const std::size_t n = std::min(text.size(), e.line.size());
        e.line.fill(' ');
        std::copy_n(text.begin(), n, e.line.begin());
        e.line_length = static_cast<int32_t>(n);
      }
    }
    // A finished command line ends the event here, so that the same press does not also start a
    // view drag.
    if (e.line_ready != 0) return row_flow::skip_final;
    return motion_step(e);
  }
  if (e.s.light_rotation_enabled && e.s.light_rotation_enabled() == 1) {
    // Light rotation applies only to the filled display. In the other display modes the press is
    // used up without a beep or a drag.
    if (e.option(opt::wire) != opt::fill) return row_flow::skip_final;
    if (e.wi.view_motion_lock == 1) {
      beep(e.wi);
      return row_flow::skip_final;
    }
    float ax = 0, ay = 0;
    rotation_angles(e, ax, ay);
    call(e.s.rotate_light_source, ax, ay);
    return row_flow::skip_final;
  }
  return motion_step(e);
}

row_flow merge_control_click(mouse_event& e) {
  if (e.hardware() != 0) return row_flow::final_step;  // no hardware-graphics controls here
  if (e.option(opt::wire) == opt::fill) {
    (void)get_window_handle(e.wi.registry, -9);
    call(e.s.rendering_window_control_menu);
  } else {
    show_control_menu(e);
  }
  return row_flow::final_step;
}

row_flow part_window_control_menu(mouse_event& e) {
  show_control_menu(e);
  return row_flow::final_step;
}

// The corners are inclusive, hence the - 1: origin 100 and width 640 give 100 to 739. The order is
// low x, high x, low y, high y.
window_corners expose_corners(const picture_window_geometry& g) {
  return {g.origin_x, g.origin_x + g.extent_width - 1, g.origin_y, g.origin_y + g.extent_height - 1};
}

// Works from the extent stored in the layout, not from the event's x and y. An expose says nothing
// about where the pointer is, so the final step is skipped.
row_flow layout_computational(mouse_event& e) {
  layout_computational_window(e.wi, expose_corners(e.wi.picture_layout.computational), 0);
  return row_flow::skip_final;
}

row_flow layout_physical(mouse_event& e) {
  layout_physical_window(e.wi, expose_corners(e.wi.picture_layout.physical), 0);
  return row_flow::skip_final;
}

// Acts only on value 0. If the pointer was last in window 8, the ruler is told with mode 2 that it
// has left.
row_flow pointer_changed(mouse_event& e) {
  if (e.value != 0) return row_flow::skip_final;
  if (e.wi.last_pointer_window_kind == 8 && e.wi.index_hover_off == 0) {
    int32_t hit = 0;
    ruler_interaction(e, 2, 0.0f, 0.0f, hit);
    // Set to 0 so that the final step no longer sees 8 and does not remove the hover mark a second
    // time. The final step then stores the new window kind.
    e.wi.last_pointer_window_kind = 0;
  }
  return row_flow::final_step;
}

// Tests -------------------------------------------------------------------

bool list_panel_not_moving(const mouse_event& e) { return e.list_panel_active() && !e.move_mode(); }
// The list panel check matters most for F6, which has no row of its own for that panel: with the
// panel active and points not being moved, F6 falls through to the empty row.
template <int32_t Code>
bool applies_to(const mouse_event& e) { return !list_panel_not_moving(e) && e.option(opt::region) == Code; }
// Must be tried before the plain region row, which would otherwise start a pick without a physical
// window.
bool region_without_window(const mouse_event& e) {
  return applies_to<opt::region>(e) && e.physical_missing();
}
bool point_set_edits(const mouse_event& e) {
  return e.point_set_active() && e.s.point_set_edit_mode && e.s.point_set_edit_mode() != 0;
}
// Its row stands just before the row of point_set_edits. In the opposite order it would never be
// reached.
bool point_set_edits_without_window(const mouse_event& e) { return point_set_edits(e) && e.physical_missing(); }
template <int32_t Code>
bool picks(const mouse_event& e) { return e.option(opt::pick_label) == Code; }
bool picks_sets_without_window(const mouse_event& e) { return picks<opt::pick_sets>(e) && e.physical_missing(); }
bool picks_geometry(const mouse_event& e) {
  const int32_t c = e.option(opt::pick_label);
  return c == opt::pick_surface || c == opt::pick_curve || c == opt::pick_edge;
}
// The codes 40 to 47 and 91 come back from the same query as the pick choices. A left press is
// therefore either a pick or a move: 44 passes here, while 66 does not.
bool constrains(const mouse_event& e) {
  const int32_t c = e.option(opt::pick_label);
  return (c >= opt::screen_plane && c <= opt::constrain_yz) || c == opt::constrain_rotate;
}
template <int32_t Code>
bool moves(const mouse_event& e) { return constrains(e) && e.option(opt::region) == Code; }

using E = event_class;
// -8 covers every kind except 8, not just 9.
constexpr int32_t any_window = 0, not_computational = -8, any_phase = 0;

// The rows, in the order they are tried.
constexpr dispatch_row dispatch_rows[] = {
    // event     window  phase        test                                   action
    {E::motion,  8, any_phase, nullptr, ruler_hover},
    {E::motion,  any_window, any_phase, nullptr, nullptr},
    {E::f5,      8, any_phase, nullptr, f5_index_point},
    {E::f5,      not_computational, any_phase, list_panel_not_moving, list_point_pick},
    {E::f5,      not_computational, any_phase, applies_to<opt::surface_point>, f5_surface_point},
    {E::f5,      not_computational, any_phase, applies_to<opt::node>, f5_node},
    {E::f5,      not_computational, any_phase, applies_to<opt::region>, f5_region},
    {E::f5,      not_computational, any_phase, applies_to<opt::list_point>, list_point_pick},
    {E::f5,      any_window, any_phase, nullptr, nullptr},
    {E::f6,      8, any_phase, nullptr, f6_index_region},
    {E::f6,      not_computational, any_phase, region_without_window, skip},
    {E::f6,      not_computational, any_phase, applies_to<opt::region>, f6_region},
    {E::f6,      any_window, any_phase, nullptr, nullptr},
    {E::left,    9, any_phase, nullptr, link_waiting},
    {E::left,    9, any_phase, point_set_edits_without_window, skip},
    {E::left,    9, any_phase, point_set_edits, edit_point_set},
    {E::left,    9, any_phase, picks<opt::pick_label>, pick_label},
    {E::left,    9, any_phase, picks<opt::pick_region>, pick_region},
    {E::left,    9, any_phase, picks<opt::pick_node>, pick_node},
    {E::left,    9, any_phase, picks<opt::pick_projection>, pick_projection},
    {E::left,    9, any_phase, picks<opt::pick_z_buffer>, pick_z_buffer},
    {E::left,    9, any_phase, picks<opt::pick_list_point>, list_point_pick},
    {E::left,    9, any_phase, picks_sets_without_window, skip},
    {E::left,    9, any_phase, picks<opt::pick_sets>, pick_set},
    {E::left,    9, any_phase, moves<opt::surface_point>, move_surface_point},
    {E::left,    9, any_phase, moves<opt::list_point>, move_list_point},
    {E::left,    9, part_phase, moves<opt::region>, move_region},
    {E::left,    9, merge_phase, moves<opt::node>, move_node},
    {E::left,    9, any_phase, picks_geometry, pick_items},
    {E::left,    8, any_phase, nullptr, ruler_press},
    {E::left,    any_window, any_phase, nullptr, nullptr},
    {E::middle,  9, merge_phase, nullptr, merge_second_button},
    {E::middle,  any_window, any_phase, nullptr, motion_step},
    {E::control, 9, merge_phase, nullptr, merge_control_click},
    {E::control, 9, part_phase, nullptr, part_window_control_menu},
    {E::control, any_window, any_phase, nullptr, nullptr},
    {E::expose,  8, any_phase, nullptr, layout_computational},
    {E::expose,  9, any_phase, nullptr, layout_physical},
    {E::expose,  any_window, any_phase, nullptr, skip},
    {E::pointer_window, any_window, any_phase, nullptr, pointer_changed},
};

// The cheap comparisons come first and the row's own test last, so panel hooks are asked only for
// rows that already fit the event, window and phase.
bool row_matches(const dispatch_row& row, event_class c, const mouse_event& e) {
  if (row.event != c) return false;
  if (row.window == not_computational ? e.kind == 8 : (row.window != any_window && row.window != e.kind)) return false;
  if (row.phase != any_phase && row.phase != e.wi.interface_phase_word) return false;
  return row.when == nullptr || row.when(e);
}

}  // namespace mouse_dispatch_detail

void dispatch_graphics_mouse_event(window_interface& wi, int32_t event_type, int32_t value, int32_t x, int32_t y,
                                   int32_t& line_ready, command_line_text& line, int32_t& line_length,
                                   int32_t window_kind) {
  namespace d = mouse_dispatch_detail;
  // Set before the early return, so a release cannot leave an old ready flag with the caller.
  line_ready = 0;
  const d::event_class c = d::classify(event_type);
  // Releases, and events no row knows, change nothing.
  if (c == d::event_class::other || (d::is_press_class(c) && value != 1)) return;
  // The values are matched to the members of mouse_event by position, so both lists must keep the
  // same order.
  d::mouse_event e{wi, wi.mouse_actions, event_type, value, x, y, window_kind, line_ready, line, line_length};
  // Stands if no row matches, so the window is still recorded.
  d::row_flow flow = d::row_flow::final_step;
  for (const d::dispatch_row& row : d::dispatch_rows) {
    if (!d::row_matches(row, c, e)) continue;
    flow = row.act ? row.act(e) : d::row_flow::final_step;
    if (flow != d::row_flow::next_row) break;
  }
  // An early return here leaves the last pointer window as it was, and a hover mark stays until a
  // later event removes it.
  if (flow == d::row_flow::skip_final) return;
  // The hover mark of the computational window goes once the pointer left it.
  if (wi.last_pointer_window_kind != window_kind && wi.last_pointer_window_kind == 8 && wi.index_hover_off == 0) {
    // When the pointer goes from window 8 to 9, the first motion there finds 8 stored and makes
    // this call. The line below then stores 9, so the next motion does not repeat it.
    if (wi.mouse_actions.draw_current_part) wi.mouse_actions.draw_current_part(-1, -1, -1);
  }
  // Must come after the comparison above, which needs the earlier window.
  wi.last_pointer_window_kind = window_kind;
}

}  // namespace hf::ui
