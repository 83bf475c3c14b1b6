// Moves of the selected region nodes in "Move Pts." mode: the press picks
// or takes the selection; one node follows the pointer and becomes a "pb"
// command with its new coordinates, several nodes move by one offset from
// their centre and become an "mbi" command. The drags read the events
// themselves until the left button's release; feedback is drawn in
// exclusive-or, so drawing a figure again removes it.
#include "ui/picking/region_node_moves.h"

#include <cmath>
#include <cstdio>

#include "graphics/partview/part_picture_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/coordinate_systems.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/part_loop/part_loop.h"
#include "platform/draw/drawing.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "run/run_context.h"
#include "ui/command_window/command_text_queue.h"
#include "ui/command_window/graphics_mode_text.h"
#include "ui/command_window/line_editor.h"
#include "ui/pick_services/index_rulers.h"
#include "ui/picking/last_pick.h"
#include "ui/picking/mouse_action_modes.h"
#include "ui/picking/node_drag_feedback.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_drag_events.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/pick_markers.h"
#include "ui/picking/picked_index_lists.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/region_rotation.h"
#include "ui/picking/region_selection.h"
#include "ui/picking/selected_region_nodes.h"
#include "ui/picking/view_drags.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace region_move_detail {

namespace pw = platform::window;

// A press in "Move Pts." mode enters at move_region_pick, which finds or takes the selection and
// sends one node to drag_region_node and several to drag_selected_regions. Both keep a start point
// and the last drawn screen point, and turn pointer pixels into window units, then a screen point,
// then a model point with the held coordinates put back. On release the difference from the start
// becomes command text; the coordinate arrays are only read here. Feedback has to be erased with
// exactly the values it was drawn with, so those values change only between an erase and the next
// drawing.
constexpr int32_t physical_window_kind = 9;
constexpr int32_t general_width = 13, general_digits = 6;
constexpr int32_t feedback_colour = 1, erase_colour = -1;

using move_held_mask = std::array<bool, 3>;

// Windows are looked up under the negated kind, and 0 means the window is gone. The press handler
// asks again after a redraw, since the window may have been closed meanwhile.
bool move_window_exists(pick_context& pc) { return get_window_handle(pc.wi.registry, -physical_window_kind) != 0; }

bool move_is_cylindrical(const pick_context& pc) { return part_coordinate_kind(pc) == 2; }

// The view-to-window transform of the physical picture as a pane.
region_drag_pane move_physical_pane(pick_context& pc) {
  const graphics::view_device_transform& t = pc.g.device;
  return {t.x_offset, t.y_offset, t.x_scale, t.y_scale};
}

window_point move_window_of(const region_drag_pane& pane, const screen_point& s) {
  return {pane.width * s.u + pane.left, pane.height * s.v + pane.bottom};
}

// Exact comparison works as the test for no movement because move_pointer_screen_point hands back
// the start point itself when the pointer gives no usable place.
bool move_same(const screen_point& a, const screen_point& b) { return a.u == b.u && a.v == b.v && a.depth == b.depth; }

struct move_drag_feedback {
  pick_context& pc;
  float hx = 2, hy = 2;
  void cross(const window_point& w, const screen_point& s, int32_t kind) const {
    draw_picked_items(pc, w.x, w.y, s, hx, hy, kind);
  }
  void xor_on() const { graphics::set_xor_drawing(pc.g, 1); }
  void xor_off() const { graphics::set_xor_drawing(pc.g, 0); }
  void colour(int32_t code) const { graphics::set_face_direction_colour(pc.g, code); }
};

// Angle differences taken the short way round.
void move_wrap_angle(float t0, float& t) {
  // Brings t to within half a turn of t0, in the range above -180 up to and including 180. For t0
  // = 170 and t = -170 the difference -340 becomes 20 with t = 190. Only one turn is added or
  // removed, so the angles must differ by less than 540.
  if (t - t0 > 180) t -= 360;
  if (t - t0 <= -180) t += 360;
}

// The pointer's model point P with the held coordinates of the node put
// back. p0 is the node's Cartesian point.
void move_hold_coordinates(pick_context& pc, const model_point& p0, bool negative_radius, const move_held_mask& held,
                      model_point& p) {
  if (!move_is_cylindrical(pc)) {
    for (std::size_t c = 0; c < 3; ++c)
      if (held[c]) p[c] = p0[c];
    return;
  }
  float r0 = 0, t0 = 0, r = 0, t = 0;
  xy_to_polar(pc, p0[0], p0[1], r0, t0);
  xy_to_polar(pc, p[0], p[1], r, t);
  // A node stored with a negative radius keeps that form: (2, 30) and (-2, 210) name the same
  // point, and turning both start and pointer leaves their difference in angle unchanged.
  if (negative_radius) {
    r0 = -r0;
    r = -r;
    t0 += 180;
    t += 180;
  }
  if (held[1]) {
    // With the angle held, a pointer beyond the axis means a negative radius on the same ray. For
    // t0 = 10 and t = 170 the gap is 160, so r changes sign and the node passes through the axis
    // instead of jumping back to the near side.
    move_wrap_angle(t0, t);
    if (std::fabs(t - t0) > 90) {
      t -= 180;
      r = -r;
    }
  }
  if (held[0]) r = r0;
  if (held[1]) t = t0;
  if (held[2]) p[2] = p0[2];
  polar_to_xy(pc, r, t, p[0], p[1]);
}

// Differences in the part's own coordinates from p0 to q (Cartesian
// points): q - p0, or radius, angle and z differences on a cylindrical part.
std::array<float, 3> move_coordinate_differences(pick_context& pc, const model_point& p0, const model_point& q,
                                            bool negative_radius, bool theta_held) {
  if (!move_is_cylindrical(pc)) return {q[0] - p0[0], q[1] - p0[1], q[2] - p0[2]};
  float r0 = 0, t0 = 0, r = 0, t = 0;
  xy_to_polar(pc, p0[0], p0[1], r0, t0);
  xy_to_polar(pc, q[0], q[1], r, t);
  move_wrap_angle(t0, t);
  if (negative_radius) {
    r0 = -r0;
    r = -r;
    t0 += 180;
    t += 180;
  }
  // A held angle makes a crossing of the axis show up as a radius change: from radius 2 to radius
  // 1 on the opposite side, the angle gap of 180 becomes 0 and the radius difference -3.
  if (theta_held) {
    if (t - t0 > 90) {
      t -= 180;
      r = -r;
    } else if (t - t0 < -90) {
      t += 180;
      r = -r;
    }
  }
  return {r - r0, t - t0, q[2] - p0[2]};
}

// The screen point under the pointer during a drag: the start when outside
// the pane, else at the start's depth with the held coordinates put back.
screen_point move_pointer_screen_point(pick_context& pc, const window_point& w, const region_drag_pane& pane,
                                  const screen_point& s0, const model_point& p0, int32_t mode, bool negative_radius,
                                  const move_held_mask& held) {
  // A pane without size also gives the start, which keeps the divisions below from dividing by
  // zero.
  if (w.x < pane.left || w.x > pane.left + pane.width || w.y < pane.bottom || w.y > pane.bottom + pane.height ||
      pane.width == 0 || pane.height == 0) {
    return s0;
  }
  screen_point s{(w.x - pane.left) / pane.width, (w.y - pane.bottom) / pane.height, s0.depth};
  if (mode == action_mode::screen_plane) return s;
  model_point p{};
  if (!screen_to_model_point(pc, s, p)) return s0;
  move_hold_coordinates(pc, p0, negative_radius, held, p);
  int32_t behind = 0;
  // The point is already Cartesian, hence the 0 where stored coordinates are passed with 1.
  // Putting held coordinates back can change the depth and leave the marker away from the pointer.
  return model_to_screen_point(pc, p, 0, behind);
}

window_point move_pointer_window_point(int32_t x, int32_t y, int ox, int oy, float fx, float fy) {
  return {static_cast<float>(x - ox) * fx, static_cast<float>(y - oy) * fy};
}

// Reads the events of a drag until the left button's release, calling
// moved(window point) for the latest of each run of pointer motions. false
// when the events ended first.
template <typename Moved>
bool move_run_drag_events(pick_context& pc, float fx, float fy, Moved&& moved) {
  (void)get_window_handle(pc.wi.registry, -physical_window_kind);  // its origin, not another window's
  int ox = 0, oy = 0;
  pw::get_window_origin(ox, oy);
  drag_event e;
  for (;;) {
    switch (next_drag_event(pc.wi, drag_event_rules{}, e)) {
      case drag_step::events_ended: return false;
      case drag_step::finished: return true;
      case drag_step::moved: moved(move_pointer_window_point(e.x, e.y, ox, oy, fx, fy)); break;
    }
  }
}

void move_refresh_mode_text(pick_context& pc) {
  if (graphics_panel_is_open(pc.wi)) build_graphics_mode_text(pc.wi, 0, 1);
}

void move_redraw_physical(pick_context& pc, int32_t request) {
  if (pc.run.io.hooks.redraw_physical_window) pc.run.io.hooks.redraw_physical_window(request);
  if (pc.wi.mouse_actions.draw_current_part) pc.wi.mouse_actions.draw_current_part(0, 0, 0);
  flush_drawing(pc.wi.registry, 1);
}

}  // namespace region_move_detail

std::string region_node_move_text(int32_t i, int32_t j, int32_t k, const std::array<float, 3>& xyz) {
  using namespace region_move_detail;
  char indices[64];
  // The same node is written twice: 3, 4, 5 gives "pb 3 4 5 3 4 5 xyz" once the blanks are
  // squeezed. The buffer has room for six indices of up to eight digits.
  std::snprintf(indices, sizeof indices, "pb %3d %3d %3d %3d %3d %3d xyz", i, j, k, i, j, k);
  std::string move_line = indices;
  for (const float v : xyz) {
    move_line += ' ';
    move_line += general_form_real(v, general_width, general_digits);
  }
  std::string text = squeeze_command_blanks(move_line);
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A direction is left out when its offset is exactly 0 or it is held. Offsets 0.5, 0 and -2 with
// nothing held give the word "xz" followed by two numbers, so letters and numbers pair up in
// order.
std::string moved_directions_text(const std::array<float, 3>& offset, const std::array<bool, 3>& held) {
  using namespace region_move_detail;
  static constexpr char letters[] = {'x', 'y', 'z'};
  std::string word, numbers;
  int32_t taken = 0;
  for (std::size_t c = 0; c < 3; ++c) {
    if (offset[c] == 0 || held[c]) continue;
    // On a cylindrical part the letters x and y carry the radius and angle offsets from
    // move_coordinate_differences.
    word.push_back(letters[c]);
    numbers += ' ';
    numbers += general_form_real(offset[c], general_width, general_digits);
    ++taken;
  }
  if (taken == 0) return {};
  // Three directions are named by the one word "xyz", as the letters are.
  std::string text = squeeze_command_blanks(word + numbers);
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Drawing twice with the same offset in exclusive-or mode removes the figure, so the caller must
// keep the offset it drew with until it has erased. Without a part nothing is drawn.
void draw_displaced_selection(pick_context& pc, const std::array<float, 3>& offset, float scale_x, float scale_y,
                              const region_drag_pane& pane) {
  using namespace region_move_detail;
  if (!pc.part) return;
  const part::part_index_space& space = pc.part->space;
  const move_drag_feedback fb{pc, 2 * scale_x, 2 * scale_y};
  for_each_selected_region(pc, [&](const part::part_node_arrays& nodes, const part::attribute_reader& attributes) {
    const region_node lo{space.current_region[0], space.current_region[1], space.current_region[2]};
    const region_node hi{space.current_region[3], space.current_region[4], space.current_region[5]};
    // The displaced window point of reduced node n; false when it has no node.
    const auto displaced = [&](const region_node& n, window_point& w, screen_point& s) {
      const int32_t I = part::full_index_of_reduced(space, 0, n[0]);
      const int32_t J = part::full_index_of_reduced(space, 1, n[1]);
      const int32_t K = part::full_index_of_reduced(space, 2, n[2]);
      std::size_t at = 0;
      // A reduced index without a full one yields 0 and has no stored position; such nodes are
      // skipped along with their edges.
      if (I == 0 || J == 0 || K == 0 || !stored_node_position(nodes, I, J, K, at)) return false;
      // The offset is added in stored coordinates and converted afterwards, so on a cylindrical
      // part an angle offset turns the nodes about the axis instead of shifting them in a straight
      // line.
      model_point p{nodes.x[at] + offset[0], nodes.y[at] + offset[1], nodes.z[at] + offset[2]};
      int32_t behind = 0;
      s = model_to_screen_point(pc, p, 1, behind);
      w = move_window_of(pane, s);
      return true;
    };
    // A region of one node has no edges to draw, so it shows as a cross.
    if (lo == hi) {
      int32_t code = 0;
      window_point w{};
      screen_point s{};
      if (attributes.corner_attribute_code(lo[0], lo[1], lo[2], code) != 0 && displaced(lo, w, s))
        fb.cross(w, s, small_cross_marker);
      return true;
    }
    // Lattice edges along k, then j, then i.
    for (const int d : {2, 1, 0}) {
      region_node n{};
      for (n[0] = lo[0]; n[0] <= hi[0]; ++n[0]) {
        for (n[1] = lo[1]; n[1] <= hi[1]; ++n[1]) {
          for (n[2] = lo[2]; n[2] <= hi[2]; ++n[2]) {
            // The last layer along d has no further neighbour: for i from 2 to 4 the edges are 2-3
            // and 3-4.
            if (n[static_cast<std::size_t>(d)] >= hi[static_cast<std::size_t>(d)]) continue;
            region_node m = n;
            ++m[static_cast<std::size_t>(d)];
            int32_t code = 0;
            if (attributes.edge_attribute_set(d + 1, n[0], n[1], n[2], code) == 0) continue;
            window_point a{}, b{};
            screen_point sa{}, sb{};
            if (displaced(n, a, sa) && displaced(m, b, sb)) graphics::draw_feedback_line({a.x, a.y}, {b.x, b.y});
          }
        }
      }
    }
    return true;
  });
}

int32_t drag_region_node(pick_context& pc, int32_t i, int32_t j, int32_t k, float scale_x, float scale_y,
                         const region_drag_pane& pane) {
  using namespace region_move_detail;
  if (!pc.part) return 0;
  set_current_viewport_number(pc, 1);
  part::part_phase_state& st = *pc.part;
  const auto& full = st.sizes.full_index_counts;
  // Reads the stored coordinates afresh at each call. The drag may need them twice, because
  // projecting converts p0 to Cartesian in place. One undefined component fails the whole read.
  const auto stored = [&](model_point& p) {
    static constexpr std::string_view missing[] = {" Error : Unitialized x-coordinate",
                                                   " Error : Unitialized y-coordinate",
                                                   " Error : Unitialized z-coordinate"};
    const part::part_node_arrays nodes = part::node_arrays_of(pc.run.ws, full[0], full[1], full[2]);
    for (int32_t c = 1; c <= 3; ++c) {
      int32_t undefined = 0;
      p[static_cast<std::size_t>(c - 1)] =
          part::fetch_node_coordinates(nodes, st.space, pc.run.io.phase_word, c, i, j, k, undefined);
      if (undefined != 0) {
        node_move_console_error(pc.wi, {missing[c - 1]});
        return false;
      }
    }
    return true;
  };
  model_point p0{};
  if (!stored(p0)) return 0;
  // The sign has to be taken before the projection below overwrites p0; a converted point no
  // longer tells that its stored radius was negative.
  const bool negative_radius = p0[0] < 0;
  int32_t behind = 0;
  const screen_point s0 = model_to_screen_point(pc, p0, 1, behind);  // p0 now Cartesian
  if (behind != 0) {
    node_move_console_error(pc.wi, {" Error : Point is beyond clipping plane"});
    return 0;
  }
  screen_point sprev = s0;
  const node_drag_pane node_pane{pane.left, pane.bottom, pane.width, pane.height};
  const window_point a = node_pane.window_of(s0);
  const node_drag_feedback fb{pc, scale_x, scale_y, 2 * scale_x, 2 * scale_y, node_pane, s0, a};
  fb.show(s0);

  int32_t mode = get_mouse_action_mode(pc.wi, 1);
  const move_held_mask held = mode_held_coordinates(mode);
  // Placement on a surface is tried first. A nonzero status means it did not finish the move, and
  // the ordinary drag below goes on in the screen plane.
  if (mode == action_mode::front_view) {
    surface_drag_points d;
    d.p0 = p0;
    d.s0 = {s0.u, s0.v, s0.depth};
    d.s = d.s0;
    d.a = {a.x, a.y};
    d.b = d.a;
    int32_t status = 0;
    drag_node_on_surface(pc, d, i, j, k, physical_pick_pane(pc, scale_x, scale_y), negative_radius ? 1 : 0,
                         status);
    if (status == 0) return 0;  // the placement wrote its own command
    mode = action_mode::screen_plane;
  }
  flush_drawing(pc.wi.registry, 1);
  const bool released = move_run_drag_events(pc, scale_x, scale_y, [&](const window_point& w) {
    const screen_point s = move_pointer_screen_point(pc, w, pane, s0, p0, mode, negative_radius, held);
    if (move_same(s, sprev)) return;
    fb.move(sprev, s);
    sprev = s;
  });
  // Erased before the exits below, so a cancelled drag leaves no figure on the screen.
  fb.erase(sprev);
  // A drag that the end of the events cut short is cancelled.
  if (!released || move_same(sprev, s0)) return 0;

  model_point q{};
  if (!screen_to_model_point(pc, sprev, q)) return 0;
  model_point out{};
  const std::array<float, 3> diff = move_coordinate_differences(pc, p0, q, negative_radius, held[1]);
  if (move_is_cylindrical(pc)) {
    model_point base{};
    // Differences are added to a fresh stored reading so that the angle keeps its turn: stored 350
    // dragged to 10 gives 350 + 20 = 370. Held and unmoved coordinates keep their stored value
    // without rounding from the conversions.
    if (!stored(base)) return 0;
    for (std::size_t c = 0; c < 3; ++c) out[c] = diff[c] != 0 && !held[c] ? base[c] + diff[c] : base[c];
  } else {
    // Held and unmoved directions come from p0, so rounding from the trip to the screen and back
    // does not reach the command.
    for (std::size_t c = 0; c < 3; ++c) out[c] = diff[c] != 0 && !held[c] ? q[c] : p0[c];
  }
  int32_t op = 1;
  save_restore_pick_marker(pc, op, out[0], out[1], out[2]);
  hand_over_command_line(pc.wi, region_node_move_text(i, j, k, out));
  return 1;
}

int32_t drag_selected_regions(pick_context& pc, float x, float y, float z, float scale_x, float scale_y,
                              const region_drag_pane& pane) {
  using namespace region_move_detail;
  model_point p0{x, y, z};
  const bool negative_radius = x < 0;
  int32_t behind = 0;
  const screen_point s0 = model_to_screen_point(pc, p0, 1, behind);
  screen_point sprev = s0;
  const window_point a = move_window_of(pane, s0);
  window_point b = a;
  int32_t mode = get_mouse_action_mode(pc.wi, 1);
  // Surface placement handles one node, so several nodes use the screen plane. The change comes
  // before the held coordinates are looked up, which then belong to the mode in use.
  if (mode == action_mode::front_view) mode = action_mode::screen_plane;
  const move_held_mask held = mode_held_coordinates(mode);
  std::array<float, 3> offset{};
  const move_drag_feedback fb{pc, 2 * scale_x, 2 * scale_y};
  fb.xor_on();
  fb.colour(feedback_colour);
  fb.cross(a, s0, small_cross_marker);
  graphics::draw_feedback_line({a.x, a.y}, {b.x, b.y});
  fb.cross(b, s0, small_cross_marker);
  draw_displaced_selection(pc, offset, scale_x, scale_y, pane);
  fb.xor_off();

  const bool released = move_run_drag_events(pc, scale_x, scale_y, [&](const window_point& w) {
    const screen_point s = move_pointer_screen_point(pc, w, pane, s0, p0, mode, negative_radius, held);
    if (move_same(s, sprev)) return;
    fb.xor_on();
    fb.colour(erase_colour);
    // The old figure goes first, while offset, b and sprev still hold what was drawn; changing one
    // of them earlier would leave traces on the screen.
    draw_displaced_selection(pc, offset, scale_x, scale_y, pane);
    model_point q{};
    if (screen_to_model_point(pc, s, q)) offset = move_coordinate_differences(pc, p0, q, negative_radius, held[1]);
    fb.cross(b, sprev, small_cross_marker);
    graphics::draw_feedback_line({a.x, a.y}, {b.x, b.y});
    fb.cross(a, s0, small_cross_marker);
    fb.colour(feedback_colour);
    fb.cross(a, s0, small_cross_marker);
    b = move_window_of(pane, s);
    graphics::draw_feedback_line({a.x, a.y}, {b.x, b.y});
    fb.cross(b, s, small_cross_marker);
    sprev = s;
    draw_displaced_selection(pc, offset, scale_x, scale_y, pane);
    fb.xor_off();
  });
  fb.xor_on();
  fb.colour(erase_colour);
  draw_displaced_selection(pc, offset, scale_x, scale_y, pane);
  fb.cross(b, sprev, small_cross_marker);
  graphics::draw_feedback_line({a.x, a.y}, {b.x, b.y});
  fb.cross(a, s0, small_cross_marker);
  fb.xor_off();
  if (!released || move_same(sprev, s0)) return 0;

  model_point q{};
  // If the release point has no model position the loop has kept an older offset, so the drag ends
  // without a command.
  if (!screen_to_model_point(pc, sprev, q)) return 0;
  offset = move_coordinate_differences(pc, p0, q, negative_radius, held[1]);
  // Without a moved direction the command would carry no move: nothing is written.
  const std::string directions = moved_directions_text(offset, held);
  if (directions.empty()) return 0;
  // This prepares picked_region_text and comes first, so a failure returns before a partial
  // command is in the history.
  if (write_picked_region_text(pc.wi, 2) == 0) return 0;
  append_history_text(pc.wi, "mbi", 1, 0, 0);
  append_history_text(pc.wi, pc.wi.index_rulers.picked_region_text, 0, 0, 0);
  append_history_text(pc.wi, " ", 0, 0, 0);
  append_history_text(pc.wi, directions, 0, 1, 0);
  move_refresh_mode_text(pc);
  return 1;
}

void move_region_pick(pick_context& pc, const pointer_pick& p, int32_t) {
  using namespace region_move_detail;
  if (!move_window_exists(pc)) return;
  const int32_t mode = get_mouse_action_mode(pc.wi, 1);
  // Rotation leaves before the wait cursor is set, so it needs no finish call.
  if (mode == action_mode::rotate) {
    rotate_region_interactively(pc, p, physical_window_kind);
    return;
  }
  graphics::set_wait_cursor(pc.g, 1);
  const region_drag_pane pane = move_physical_pane(pc);
  // The exits after the wait cursor is set go through here unless the window has gone; a closed
  // window has no cursor to restore.
  const auto finish = [&] {
    if (move_window_exists(pc)) graphics::set_wait_cursor(pc.g, 0);
  };
  int32_t i = 0, j = 0, k = 0;
  const int32_t found = pick_index_node(pc, p.x, p.y, physical_pick_pane(pc, p.scale_x, p.scale_y), i, j, k);
  if (found == 0) {
    node_move_console_error(pc.wi, {" No Point(s) specified and none were found"});
    finish();
    return;
  }
  const bool new_selection = found == 1;
  if (new_selection) {
    move_redraw_physical(pc, 2);
    if (!move_window_exists(pc)) return;
  }
  // Decided before the cylindrical check below, because a single node may be placed in the screen
  // plane on a cylindrical part too.
  if (single_picked_node(pc, i, j, k) == 1) {
    (void)drag_region_node(pc, i, j, k, p.scale_x, p.scale_y, pane);
    if (new_selection) move_redraw_physical(pc, 1);
    finish();
    return;
  }
  // A straight shift needs a different radius and angle change at each node, which one common
  // offset cannot carry. Nodes at 0 and 90 degrees shifted along x show it: the first changes its
  // radius, the second mainly its angle.
  if (move_is_cylindrical(pc) && (mode == action_mode::screen_plane || mode == action_mode::front_view)) {
    node_move_console_error(pc.wi, {" Error : Screen Plane placement of more than one",
                                    "         pt. not allowed for cylindrical parts"});
    finish();
    return;
  }
  float x = 0, y = 0, z = 0;
  if (!selection_to_region_list(pc) || selection_centre(pc, x, y, z) == 0) {
    node_move_console_error(pc.wi, {" Error : Uninitialized coordinates in selection"});
    finish();
    return;
  }
  (void)drag_selected_regions(pc, x, y, z, p.scale_x, p.scale_y, pane);
  finish();
}

}  // namespace hf::ui
