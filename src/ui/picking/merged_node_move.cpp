// The merged node chosen with F5: its store, its coordinates in the global
// node table, the drag of "Move Pts." with "Apply to" "Node" and the "pn"
// lines of the drag and of "Attach".
#include "ui/picking/merged_node_move.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "graphics/graphics_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "graphics/picture/window_highlight.h"
#include "graphics/picture/window_labels.h"
#include "merge/merge_state.h"
#include "platform/draw/drawing.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "run/run_context.h"
#include "ui/graphics_panel/pick_readout.h"
#include "ui/picking/depth_raster_map.h"
#include "ui/picking/last_pick.h"
#include "ui/picking/mouse_action_modes.h"
#include "ui/picking/node_drag_feedback.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_drag_events.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/pick_markers.h"
#include "ui/picking/picked_object_point.h"
#include "ui/picking/picking_state.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace merged_node_move_detail {

namespace pw = platform::window;

// Moves one stored merged node, either by a drag in the picture or by sending it to a picked
// point; both end in a "pn" command line and leave the node table itself untouched. The node
// number has to be stored first. The drag projects the node to the screen, follows the pointer
// with feedback that is erased before the result is worked out, and turns the last screen point
// back into model coordinates. A drag that is cancelled or ends at its start writes no line.
constexpr int32_t physical_window_kind = 9;

// Depth is left out, so a change of depth alone neither redraws the feedback nor counts as a move.
bool same_screen_point(const screen_point& a, const screen_point& b) { return a.u == b.u && a.v == b.v; }

// Reads the events of a drag until the left button's release, calling
// moved(window point) for the latest of each run of pointer motions. False
// when the events ended first.
template <typename Moved>
bool run_node_drag_events(pick_context& pc, float fx, float fy, Moved&& moved) {
  int ox = 0, oy = 0;
  pw::get_window_origin(ox, oy);
  const drag_event_rules rules{.follows = is_pointer_xy_event, .supersedes = is_pointer_xy_event, .ends = {}};
  drag_event e;
  for (;;) {
    switch (next_drag_event(pc.wi, rules, e)) {
      case drag_step::events_ended: return false;
      case drag_step::finished: return true;
      case drag_step::moved:
        // Pixels from the window's origin become window units: e.x = 350 with ox = 100 and fx =
        // 0.5 gives 125.
        moved(window_point{static_cast<float>(e.x - ox) * fx, static_cast<float>(e.y - oy) * fy});
        break;
    }
  }
}

// The "Front View" drag: the moving end takes the depth of the surface seen
// under the pointer. False (nothing drawn) when the picture has no depth
// raster; cancelled when the events ended before the release.
bool drag_node_over_surface(pick_context& pc, const node_drag_feedback& fb, const mouse_point& node, mouse_point& d,
                            bool& cancelled) {
  d = {0, 0, 0};
  cancelled = false;
  // Leaving before anything is drawn lets drag_merged_node carry on with its screen-plane drag and
  // the same feedback object.
  if (setup_depth_raster_map(pc) == 0) return false;
  const depth_raster_map& raster = pc.picks.core.raster;
  screen_point sprev = fb.s0;
  fb.show(sprev);
  const bool released = run_node_drag_events(pc, fb.fx, fb.fy, [&](const window_point& w) {
    // Outside the pane the moving end goes back to the start, so a release there counts as no
    // move.
    screen_point s = fb.s0;
    if (fb.pane.contains(w)) {
      // u and v run from 0 to 1 across the pane: with left = 100 and width = 400 a pointer at 300
      // gives u = 0.5.
      const float u = (w.x - fb.pane.left) / fb.pane.width, v = (w.y - fb.pane.bottom) / fb.pane.height;
      s = {u, v, raster_depth_at(u, v, raster)};
    }
    if (same_screen_point(s, sprev)) return;
    fb.move(sprev, s);
    // sprev must stay the point that is drawn, because the next move and the final erase start
    // from it.
    sprev = s;
  });
  fb.erase(sprev);
  if (!released) {
    cancelled = true;
    // True only says that this mode handled the drag; the caller has to look at cancelled and d
    // for the outcome.
    return true;
  }
  if (same_screen_point(sprev, fb.s0)) return true;
  model_point q{};
  if (!screen_to_model_point(pc, sprev, q)) return true;
  for (std::size_t c = 0; c < 3; ++c) d[c] = q[c] - node[c];
  return true;
}

// Writes "pn n x y z", keeps the point as the pick marker and hands the line
// over.
void write_node_move(pick_context& pc, int32_t n, const mouse_point& p) {
  const std::string line = merged_node_move_text(n, p);
  // Op 1 makes the new position the current last pick and shifts the former one to the previous
  // slot. The call takes references, hence the local copies.
  int32_t op = 1;
  float x = p[0], y = p[1], z = p[2];
  save_restore_pick_marker(pc, op, x, y, z);
  hand_over_command_line(pc.wi, line);
}

// The point last shown in the readout, Cartesian.
mouse_point readout_point(pick_context& pc) {
  float x = 0, y = 0, z = 0;
  show_point_coordinates(pc.wi, x, y, z, -1, 0);
  return {x, y, z};
}

bool is_pending_pick(const pick_context& pc) {
  const graphics::window_label_store* labels = graphics::current_window_labels(pc.g);
  return labels != nullptr && labels->highlight == -1;
}

}  // namespace merged_node_move_detail

// Storing 0 clears the choice, since the drag and the attach both take 0 as no node.
int32_t selected_merged_node(pick_context& pc, int32_t n) {
  if (n < 0) return pc.picks.moves.selected_merged_node;
  pc.picks.moves.selected_merged_node = n;
  pc.run.state.set_state_word(run::state_word::picked_node, n);
  return n;
}

bool merged_node_coordinates(pick_context& pc, int32_t n, mouse_point& xyz) {
  if (n <= 0) return false;
  const merge::node_table_view nodes = merge::global_node_table(pc.run);
  int32_t count = 0;
  for (int32_t i = 1; i <= nodes.node_count; ++i) {
    // A number not above the count belongs to a node already met. With merged numbers 1, 2, 1, 3
    // and n = 3, the third node is skipped and the fourth supplies the coordinates. On failure xyz
    // is left as it was.
    if (nodes.merged_number(i) <= count) continue;
    ++count;
    if (count == n) {
      xyz = {nodes.x(i), nodes.y(i), nodes.z(i)};
      return true;
    }
  }
  return false;
}

std::string merged_node_move_text(int32_t n, const mouse_point& xyz) {
  char number[32];
  // An int32_t takes at most 11 characters, so the field of 12 leaves at least one blank after
  // "pn".
  std::snprintf(number, sizeof number, "%12d", n);
  std::string line = "pn";
  line += number;
  for (float c : xyz) line += free_form_real(c);
  return squeeze_command_blanks(line);
}

bool drag_merged_node(pick_context& pc, const mouse_point& node, const pointer_pick& press, const view_pixel_map& map,
                      mouse_point& d) {
  using namespace merged_node_move_detail;
  d = {0, 0, 0};
  set_current_viewport_number(pc, 1);
  // The view-to-window map doubles as the pane: its offsets are the lower left corner and its
  // scales the width and height.
  const node_drag_pane pane{map.x_offset, map.y_offset, map.x_scale, map.y_scale};
  model_point p0 = node;
  int32_t behind = 0;
  const screen_point s0 = model_to_screen_point(pc, p0, 0, behind);
  // Refused before any feedback is drawn, so nothing has to be erased here.
  if (behind != 0) {
    node_move_console_error(pc.wi, {" Error : Point is beyond clipping plane"});
    return false;
  }
  int32_t mode = get_mouse_action_mode(pc.wi, 1);
  const node_drag_feedback fb{pc, press.scale_x, press.scale_y, 2 * press.scale_x, 2 * press.scale_y,
                              pane, s0, pane.window_of(s0)};
  if (mode == action_mode::front_view) {
    bool cancelled = false;
    if (drag_node_over_surface(pc, fb, node, d, cancelled)) return !cancelled && (d[0] != 0 || d[1] != 0 || d[2] != 0);
    // Without a depth raster the drag goes on in the screen plane, where no coordinate is held.
    mode = action_mode::screen_plane;
  }
  const std::array<bool, 3> held = mode_held_coordinates(mode);
  screen_point sprev = s0;
  fb.show(sprev);
  const bool released = run_node_drag_events(pc, press.scale_x, press.scale_y, [&](const window_point& w) {
    screen_point s = s0;
    if (pane.contains(w)) {
      // The pointer gives only u and v; the depth stays that of the node's start.
      s = {(w.x - pane.left) / pane.width, (w.y - pane.bottom) / pane.height, s0.depth};
      // The pointer's point is taken to model space, its held coordinates are put back to the
      // node's, and the result is projected again so that the feedback shows the constrained
      // position. With y and z held, node (1, 2, 3) and pointer point (4, 5, 6) give (4, 2, 3).
      if (held[0] || held[1] || held[2]) {
        model_point q{};
        if (screen_to_model_point(pc, s, q)) {
          for (std::size_t c = 0; c < 3; ++c)
            if (held[c]) q[c] = node[c];
          int32_t hidden = 0;
          s = model_to_screen_point(pc, q, 0, hidden);
        } else {
          s = s0;
        }
      }
    }
    if (same_screen_point(s, sprev)) return;
    fb.move(sprev, s);
    sprev = s;
  });
  // Comes before the early returns so that a cancelled or failed drag leaves no feedback in the
  // window.
  fb.erase(sprev);
  // The end of the events before the release cancels the drag.
  if (!released || same_screen_point(sprev, s0)) return false;
  model_point q{};
  if (!screen_to_model_point(pc, sprev, q)) return false;
  // Held coordinates get an exact zero, as the way through the screen and back could leave a
  // rounding remainder that would shift them.
  for (std::size_t c = 0; c < 3; ++c) d[c] = held[c] ? 0.0f : q[c] - node[c];
  return d[0] != 0 || d[1] != 0 || d[2] != 0;
}

void move_merged_node(pick_context& pc, const pointer_pick& p, int32_t window_kind) {
  window_interface& wi = pc.wi;
  if (get_window_handle(wi.registry, -window_kind) == 0) return;
  graphics::set_wait_cursor(pc.g, 1);
  const int32_t n = selected_merged_node(pc, -1);
  mouse_point node{};
  // Both error branches run on to the end of the function, where the wait cursor is taken off
  // again.
  if (n == 0) {
    node_move_console_error(wi, {" Error : Use F5 to select a node to move"});
  } else if (!merged_node_coordinates(pc, n, node)) {
    node_move_console_error(wi, {" Internal Error : Selected node unavailable"});
  } else {
    const graphics::view_device_transform& t = pc.g.device;
    const view_pixel_map map{t.x_offset, t.y_offset, t.x_scale, t.y_scale};
    mouse_point d{};
    if (drag_merged_node(pc, node, p, map, d))
      merged_node_move_detail::write_node_move(pc, n, {node[0] + d[0], node[1] + d[1], node[2] + d[2]});
  }
  // The window is looked up again after the drag, and the cursor is reset only if it still has a
  // handle.
  if (get_window_handle(wi.registry, window_kind) != 0) graphics::set_wait_cursor(pc.g, 0);
}

void place_merged_node_at_pick(pick_context& pc) {
  const int32_t n = selected_merged_node(pc, -1);
  if (n == 0) return;
  const int32_t c = graphics::get_highlighted_label_char(pc.g);
  mouse_point point{};
  if (c == 0) {
    // With no highlighted label character, only a pending pick makes the readout's point a valid
    // target; otherwise an old point would be used.
    if (!merged_node_move_detail::is_pending_pick(pc)) return;
    point = merged_node_move_detail::readout_point(pc);
  } else if (c == 8) {
    point = merged_node_move_detail::readout_point(pc);
  } else if (c == 6 || c == 5 || c == 2 || c == 7) {
    // The label character selects the kind of object to look up: 6 gives 3, 5 gives 5, 2 gives 6
    // and 7 gives 7. The enclosing test keeps other characters out of the last branch.
    const int32_t kind = c == 6 ? 3 : c == 5 ? 5 : c == 2 ? 6 : 7;
    std::string text;
    const int32_t length = graphics::get_highlighted_label_text(pc.g, text);
    int32_t a = 0, b = 0, k = 0;
    // A label "12.3" gives a = 12, b = 3 and k = 0; one with anything but digits and dots, or with
    // more than three fields, ends the attach without a command.
    if (length <= 0 || parse_index_triple(text, length, a, b, k) == 0) return;
    model_point found{};
    if (get_pick_object_point(pc, a, b, k, kind, found) == 0) return;
    point = found;
  } else {
    return;
  }
  merged_node_move_detail::write_node_move(pc, n, point);
}

}  // namespace hf::ui
