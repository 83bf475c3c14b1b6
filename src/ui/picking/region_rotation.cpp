// Interactive rotation of the selected regions about the line of sight: the
// press point is the centre, the base angle the principal direction of the
// selected nodes on the screen, and the angle the pointer's turn from it.
// Reference line, pointer line and a wireframe preview of the turned regions
// are drawn in exclusive-or; the release writes "tri".
#include "ui/picking/region_rotation.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "graphics/graphics_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/part_loop/part_loop.h"
#include "platform/draw/drawing.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "run/run_context.h"
#include "ui/pick_services/index_rulers.h"
#include "ui/pick_services/selection_principal_angle.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_drag_events.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/pick_markers.h"
#include "ui/picking/picked_index_lists.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/region_selection.h"
#include "ui/picking/selected_region_nodes.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace region_rotation_detail {

namespace pw = platform::window;

constexpr int32_t feedback_colour = 1;
constexpr float degrees_per_radian = 57.29577951308232f;
constexpr int32_t transform_digits = 6, transform_width = 13;

using window_xy = std::array<float, 2>;

// The picture area: the view-to-window transform of the physical picture.
picture_area physical_area(const pick_context& pc) {
  // The offsets and scales together serve as a rectangle, and a scale may be negative, so the code
  // using this area must not assume that its width and height are positive.
  const graphics::view_device_transform& t = pc.g.device;
  return {t.x_offset, t.y_offset, t.x_scale, t.y_scale};
}

// Inverse of the mapping in window_of: with a.x 100 and width 400, window x 300 gives u = 0.5. An
// area of zero width gives the middle, 0.5, instead of a division by zero; area_v does the same
// for the height.
float area_u(const picture_area& a, float x) { return a.width != 0 ? (x - a.x) / a.width : 0.5f; }
float area_v(const picture_area& a, float y) { return a.height != 0 ? (y - a.y) / a.height : 0.5f; }

// The min and max keep the test right when the width or height is negative and the area runs
// backwards from its corner. Points on the border count as inside.
bool inside_area(const picture_area& a, const window_xy& w) {
  return w[0] >= std::min(a.x, a.x + a.width) && w[0] <= std::max(a.x, a.x + a.width) &&
         w[1] >= std::min(a.y, a.y + a.height) && w[1] <= std::max(a.y, a.y + a.height);
}

// Every call uses depth 0, so the difference of two results is a model vector between points at
// the same screen depth. rotation_from_pointer builds its axes from such differences.
mouse_point model_at(const pick_context& pc, float u, float v) {
  model_point p{};
  (void)screen_to_model_point(pc, screen_point{u, v, 0.0f}, p);
  return p;
}

mouse_point difference(const mouse_point& a, const mouse_point& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
mouse_point cross(const mouse_point& a, const mouse_point& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float length(const mouse_point& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
// A vector of zero length comes back unchanged, which avoids dividing by zero.
mouse_point normalised(const mouse_point& a) {
  const float l = length(a);
  return l > 0 ? mouse_point{a[0] / l, a[1] / l, a[2] / l} : a;
}

rotation_matrix identity() { return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

// Computes C + Q(x - C), so C itself stays fixed. With Q a quarter turn about z, C = (1, 0, 0) and
// x = (2, 0, 0), the offset (1, 0, 0) becomes (0, 1, 0) and the result is (1, 1, 0).
mouse_point turned(const rotation_matrix& q, const mouse_point& c, const mouse_point& x) {
  const mouse_point d = difference(x, c);
  mouse_point out = c;
  for (std::size_t r = 0; r < 3; ++r) out[r] += q[r][0] * d[0] + q[r][1] * d[1] + q[r][2] * d[2];
  return out;
}

// The stored coordinates of a node as a Cartesian point (a cylindrical or
// spherical part's r, theta ... turned into x, y, z).
mouse_point cartesian_node(const pick_context& pc, float a, float b, float c) {
  model_point p{a, b, c};
  // The projection is called for its effect on p, which it converts in place; the screen point it
  // returns is dropped. Coordinate kind 0 needs no conversion.
  if (part_coordinate_kind(pc) != 0) {
    int32_t behind = 0;
    (void)model_to_screen_point(pc, p, 1, behind);
  }
  return p;
}

// The window position of a model point.
window_xy window_of(const pick_context& pc, const picture_area& area, mouse_point p) {
  // p is a copy, so whatever the projection does to it does not reach the caller's point.
  int32_t behind = 0;
  const screen_point s = model_to_screen_point(pc, p, 0, behind);
  return {area.x + area.width * s.u, area.y + area.height * s.v};
}

// The preview of one region: a marker for a single node, else its shown
// lattice edges, turned by Q about C.
void draw_rotated_region(pick_context& pc, const part::part_node_arrays& nodes,
                         const part::attribute_reader& attributes, const picture_area& area, float hx, float hy,
                         const rotation_matrix& q, const mouse_point& c) {
  part::part_phase_state& st = *pc.part;
  // The first three entries are the lower reduced bounds in i, j, k and the last three the upper
  // ones, so r[d] and r[d + 3] belong together.
  const auto r = st.space.current_region;
  // Goes from reduced to full indices, then to the array position, and returns the node already
  // turned about C. It returns false, leaving p alone, when an index has no full counterpart (0),
  // lies beyond the part or falls outside a coordinate array; the caller then leaves out that
  // marker or edge.
  const auto point_of = [&](int32_t i, int32_t j, int32_t k, mouse_point& p) {
    const int32_t I = part::full_index_of_reduced(st.space, 0, i);
    const int32_t J = part::full_index_of_reduced(st.space, 1, j);
    const int32_t K = part::full_index_of_reduced(st.space, 2, k);
    if (I == 0 || J == 0 || K == 0 || I > nodes.ni || J > nodes.nj || K > nodes.nk) return false;
    const std::size_t at = nodes.node_position(I, J, K);
    if (at >= nodes.x.size() || at >= nodes.y.size() || at >= nodes.z.size()) return false;
    p = turned(q, c, cartesian_node(pc, nodes.x[at], nodes.y[at], nodes.z[at]));
    return true;
  };
  // Equal bounds in all three directions leave no edge to draw, so the single node gets a marker,
  // provided its corner attribute is set.
  if (r[0] == r[3] && r[1] == r[4] && r[2] == r[5]) {
    int32_t code = 0;
    mouse_point p{};
    if (attributes.corner_attribute_code(r[0], r[1], r[2], code) == 0 || !point_of(r[0], r[1], r[2], p)) return;
    int32_t behind = 0;
    model_point m = p;
    const screen_point s = model_to_screen_point(pc, m, 0, behind);
    const window_xy w{area.x + area.width * s.u, area.y + area.height * s.v};
    draw_picked_items(pc, w[0], w[1], s, hx, hy, small_cross_marker);
    return;
  }
  // Each pass draws the edges along one direction, and the two outer loops step through the other
  // two. A region of 3 by 2 by 1 nodes gives 4 edges in the first pass, 3 in the second and none
  // in the third, where the bounds are equal.
  for (int d = 0; d < 3; ++d) {
    const auto du = static_cast<std::size_t>(d);
    std::array<int32_t, 3> n{};
    // Lines along direction d; the end of one edge starts the next.
    const int a = (d + 1) % 3, b = (d + 2) % 3;
    const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    for (n[ub] = r[ub]; n[ub] <= r[ub + 3]; ++n[ub]) {
      for (n[ua] = r[ua]; n[ua] <= r[ua + 3]; ++n[ua]) {
        // Reset for every lattice line, so that the last node of one line is never joined to the
        // first node of the next.
        bool have_start = false;
        window_xy start{};
        for (n[du] = r[du]; n[du] < r[du + 3]; ++n[du]) {
          std::array<int32_t, 3> m = n;
          ++m[du];
          int32_t code = 0;
          mouse_point p{}, e{};
          // The start node is looked up only when no end point was carried over from the edge
          // before. A hidden edge or an unusable node breaks the chain, and the next drawable edge
          // computes its own start again.
          if (attributes.edge_attribute_set(d + 1, n[0], n[1], n[2], code) == 0 || !point_of(m[0], m[1], m[2], e) ||
              (!have_start && !point_of(n[0], n[1], n[2], p))) {
            have_start = false;
            continue;
          }
          if (!have_start) start = window_of(pc, area, p);
          const window_xy end = window_of(pc, area, e);
          graphics::draw_feedback_line(start, end);
          start = end;
          have_start = true;
        }
      }
    }
  }
}

void draw_rotated_regions(pick_context& pc, const picture_area& area, float fx, float fy, const rotation_matrix& q,
                          const mouse_point& c) {
  for_each_selected_region(pc, [&](const part::part_node_arrays& nodes, const part::attribute_reader& attributes) {
    // The scale factors turn pointer units into window units, so the marker size passed on is two
    // pointer units in each direction.
    draw_rotated_region(pc, nodes, attributes, area, 2 * fx, 2 * fy, q, c);
    return true;
  });
}

// The line reaches one full area width or height from p, with the angle applied to the normalised
// axes: 0 degrees ends at p[0] + width, 90 degrees at p[1] + height.
window_xy line_end(const window_xy& p, const picture_area& area, float degrees) {
  const float t = degrees / degrees_per_radian;
  return {p[0] + area.width * std::cos(t), p[1] + area.height * std::sin(t)};
}

// Follows the pointer while button 1 is held. True when the release lies
// away from the press; false at the press, outside the area, or when the
// events ended before the release (the drag is cancelled).
bool rotation_drag_loop(pick_context& pc, const pointer_pick& p, float theta0, rotation_matrix& q, mouse_point& c) {
  const picture_area area = physical_area(pc);
  int ox = 0, oy = 0;
  pw::get_window_origin(ox, oy);
  const auto window_point_of = [&](int32_t x, int32_t y) {
    return window_xy{static_cast<float>(x - ox) * p.scale_x, static_cast<float>(y - oy) * p.scale_y};
  };
  const window_xy press = window_point_of(p.x, p.y);
  // k lives across all pointer events of the drag, so that rotation_from_pointer can continue the
  // turn from the previous whole degree.
  int32_t k = 0;
  // The pointer line starts with zero length; pointer_end must always hold the end that was last
  // drawn, because erasing draws the same line again.
  window_xy accepted = press, pointer_end = press;
  const window_xy reference_end = line_end(press, area, theta0);
  graphics::set_xor_drawing(pc.g, 1);
  graphics::set_face_direction_colour(pc.g, feedback_colour);
  graphics::draw_feedback_line(press, reference_end);
  graphics::draw_feedback_line(press, pointer_end);
  // With the pointer still at the press this yields the identity, so the first preview shows the
  // regions unturned.
  rotation_from_pointer(pc, press, press, area, k, theta0, q, c);
  draw_rotated_regions(pc, area, p.scale_x, p.scale_y, q, c);
  graphics::set_xor_drawing(pc.g, 0);
  // Drawing the same figure a second time in exclusive-or removes it. This works only while q, c
  // and pointer_end still have the values of the last drawing, so it must run before any of them
  // changes.
  const auto erase_all = [&] {
    graphics::set_xor_drawing(pc.g, 1);
    draw_rotated_regions(pc, area, p.scale_x, p.scale_y, q, c);
    graphics::draw_feedback_line(press, pointer_end);
    graphics::draw_feedback_line(press, reference_end);
    graphics::set_xor_drawing(pc.g, 0);
  };
  const drag_event_rules rules{.follows = is_pointer_xy_event, .supersedes = is_pointer_xy_event, .ends = {}};
  drag_event e;
  for (;;) {
    const drag_step step = next_drag_event(pc.wi, rules, e);
    if (step == drag_step::events_ended) {
      erase_all();
      // Erasing needed the old q, so the reset comes after it; the caller gets no turn from a
      // cancelled drag.
      q = identity();
      return false;
    }
    if (step == drag_step::finished) {
      erase_all();
      // The position of the finishing event is not read; the last accepted pointer position
      // decides whether there is a turn to write.
      return accepted != press;
    }
    window_xy w = window_point_of(e.x, e.y);
    // A pointer outside the area counts as back at the press: the preview returns to the unturned
    // regions, k to 0, and a release there writes nothing.
    if (!inside_area(area, w)) w = press;
    // An unchanged position needs no erase and redraw.
    if (w == accepted) continue;
    graphics::set_xor_drawing(pc.g, 1);
    // The old preview and pointer line have to go before rotation_from_pointer overwrites q and c.
    draw_rotated_regions(pc, area, p.scale_x, p.scale_y, q, c);
    graphics::draw_feedback_line(press, pointer_end);
    accepted = w;
    rotation_from_pointer(pc, press, accepted, area, k, theta0, q, c);
    draw_rotated_regions(pc, area, p.scale_x, p.scale_y, q, c);
    // The line moves in whole degrees while the regions turn by the full angle. With theta0 = 30
    // and the pointer at 75.6 degrees, k is 45, the line stands at 75 and the regions are turned
    // by 45.6.
    pointer_end = line_end(press, area, static_cast<float>(k) + theta0);
    graphics::draw_feedback_line(press, pointer_end);
    graphics::set_xor_drawing(pc.g, 0);
  }
}

bool anything_picked(pick_context& pc) {
  part::highlight_marks* marks = nullptr;
  // The part is tested first because the last statement reads its reduced index counts.
  if (pc.part == nullptr || !current_picked_index_lists(pc, marks) || marks == nullptr) return false;
  const picked_index_lists lists{*marks};
  return lists.any_set(pc.part->space.reduced_index_counts);
}

}  // namespace region_rotation_detail

bool region_base_angle(pick_context& pc, float u, float v, float& theta0) {
  using namespace region_rotation_detail;
  theta0 = 0;
  // First and second moments of the screen offsets from the press point, not from the mean of the
  // nodes. They are summed in double and narrowed to float only once, at the end.
  double sd = 0, se = 0, sdd = 0, see = 0, sde = 0;
  bool initialised = true;
  for_each_selected_node(pc, [&](int32_t i, int32_t j, int32_t k, int32_t I, int32_t J, int32_t K,
                                 const part::part_node_arrays& nodes, const part::attribute_reader& attributes) {
    std::size_t at = 0;
    if (!stored_node_position(nodes, I, J, K, at)) return true;
    // This test comes before the visibility test, so a dead node rejects the selection even when
    // its corner is not shown.
    if (part::status_is_dead(nodes.status[at])) {
      initialised = false;
      return false;
    }
    int32_t code = 0;
    // Nodes without a corner attribute do not contribute to the angle.
    if (attributes.corner_attribute_code(i, j, k, code) == 0) return true;
    model_point p = cartesian_node(pc, nodes.x[at], nodes.y[at], nodes.z[at]);
    int32_t behind = 0;
    const screen_point s = model_to_screen_point(pc, p, 0, behind);
    const double d = static_cast<double>(s.u) - u, e = static_cast<double>(s.v) - v;
    sd += d;
    se += e;
    sdd += d * d;
    see += e * e;
    sde += d * e;
    return true;
  });
  if (!initialised) return false;
  selection_moments sums;
  sums.sum_x = static_cast<float>(sd);
  sums.sum_y = static_cast<float>(se);
  // The symmetric matrix in the order uu, uv, uv, vv. Nodes at offsets (0.1, 0) and (0.3, 0) give
  // a first moment of 0.4 in u, uu = 0.1 and zeros elsewhere, so the direction is along u and the
  // angle 0.
  sums.moments = {static_cast<float>(sdd), static_cast<float>(sde), static_cast<float>(sde), static_cast<float>(see)};
  // No principal direction (no node, or moments a multiple of the identity): 0.
  theta0 = principal_axis_angle(sums);
  // A NaN or infinite angle would otherwise reach the sines and cosines and the conversion of phi
  // to an integer.
  if (!std::isfinite(theta0)) theta0 = 0;
  return true;
}

void rotation_from_pointer(pick_context& pc, const std::array<float, 2>& press, const std::array<float, 2>& current,
                           const picture_area& area, int32_t& k, float theta0, rotation_matrix& q, mouse_point& c) {
  using namespace region_rotation_detail;
  // Set first, so that both early returns below leave a valid rotation that changes nothing.
  q = identity();
  c = {0, 0, 0};
  const float dx = current[0] - press[0], dy = current[1] - press[1];
  if (std::fabs(dx) + std::fabs(dy) == 0) {
    // The pointer is back at the press, so the turns collected so far are forgotten.
    k = 0;
    return;
  }
  // The loops below shift phi by full turns until it lies within half a turn of the previous k.
  // With theta0 = 0, k = 179 and the pointer at -179 degrees, phi becomes 181 and not -179, so the
  // turn runs on smoothly past 180.
  float phi = std::atan2(dy, dx) * degrees_per_radian - theta0;
  while (phi - static_cast<float>(k) > 180) phi -= 360;
  while (phi - static_cast<float>(k) <= -180) phi += 360;
  k = static_cast<int32_t>(phi);  // toward zero
  const float u = area_u(area, press[0]), v = area_v(area, press[1]);
  c = model_at(pc, u, v);
  // Model vectors for a move of half the area to the right and half the area up; their cross
  // product is the axis of the turn, the line of sight at the press point.
  const mouse_point e1 = difference(model_at(pc, u + 0.5f, v), c);
  const mouse_point e2 = difference(model_at(pc, u, v + 0.5f), c);
  const mouse_point n0 = cross(e1, e2);
  // Without a usable normal the rotation stays the identity, although k and c are already updated.
  // The negated comparison also catches NaN.
  if (!(length(n0) > 0)) return;
  const mouse_point n = normalised(n0);
  const mouse_point a = normalised(e1);
  // Taken from n and a rather than from e2, so the three axes are orthonormal and right-handed
  // even if e1 and e2 are not perpendicular.
  const mouse_point b = normalised(cross(n, a));
  const float t = phi / degrees_per_radian;
  const float cs = std::cos(t), sn = std::sin(t);
  // Q = F R F^T with F = [a b n] and R the turn by phi about the third axis.
  const std::array<mouse_point, 3> f{a, b, n};  // the columns of F
  const float r[3][3] = {{cs, -sn, 0}, {sn, cs, 0}, {0, 0, 1}};
  // f[l] is a column of F, hence f[l][row] on the left and f[m][col] for the transpose on the
  // right. With the model axes as a, b, n and phi = 90 the rows of Q are (0, -1, 0), (1, 0, 0) and
  // (0, 0, 1).
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t col = 0; col < 3; ++col) {
      float sum = 0;
      for (std::size_t l = 0; l < 3; ++l)
        for (std::size_t m = 0; m < 3; ++m) sum += f[l][row] * r[l][m] * f[m][col];
      q[row][col] = sum;
    }
  }
}

std::string rotation_transform_text(const rotation_matrix& q, const mouse_point& c) {
  using namespace region_rotation_detail;
  const auto values = [](const mouse_point& p) {
    std::string s;
    for (float x : p) s += " " + general_form_real(x, transform_width, transform_digits);
    return s;
  };
  // The columns of Q are the images of the x and y axes, here set off from C. For the identity and
  // C = (1, 2, 3) the two points are (2, 2, 3) and (1, 3, 3), and the leading shift is (-1, -2,
  // -3).
  const mouse_point first{c[0] + q[0][0], c[1] + q[1][0], c[2] + q[2][0]};
  const mouse_point second{c[0] + q[0][1], c[1] + q[1][1], c[2] + q[2][1]};
  std::string text = "v" + values({-c[0], -c[1], -c[2]}) + " tf rt" + values(c) + " rt" + values(first) + " rt" +
                     values(second);
  text = squeeze_command_blanks(text);
  // The caller puts the semicolon directly after this text.
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void rotate_region_interactively(pick_context& pc, const pointer_pick& p, int32_t window_kind) {
  using namespace region_rotation_detail;
  window_interface& wi = pc.wi;
  if (get_window_handle(wi.registry, -window_kind) == 0) return;
  graphics::set_wait_cursor(pc.g, 1);
  // Every exit after the wait cursor is set must go through here. The window is looked up again
  // because it may no longer be there once the drag has handled its events.
  const auto finish = [&] {
    if (get_window_handle(wi.registry, window_kind) != 0) graphics::set_wait_cursor(pc.g, 0);
  };
  if (!anything_picked(pc)) {
    node_move_console_error(wi, {" No Region was selected"});
    finish();
    return;
  }
  const picture_area area = physical_area(pc);
  int ox = 0, oy = 0;
  pw::get_window_origin(ox, oy);
  // Same conversion of the press as in the drag loop, so the base angle and the turn refer to the
  // same point.
  const float u = area_u(area, static_cast<float>(p.x - ox) * p.scale_x);
  const float v = area_v(area, static_cast<float>(p.y - oy) * p.scale_y);
  float theta0 = 0;
  // The selection is stored before the angle is computed; if storing fails, the angle is skipped
  // and the same message appears.
  if (!selection_to_region_list(pc) || !region_base_angle(pc, u, v, theta0)) {
    node_move_console_error(wi, {" Error : Uninitialized coordinates in selection"});
    finish();
    return;
  }
  rotation_matrix q = identity();
  mouse_point c{};
  if (rotation_drag_loop(pc, p, theta0, q, c)) {
    const int32_t length = write_picked_region_text(wi, 2);
    if (length > 0) {
      // The ruler text buffer is cut to the reported length; a length of zero means no command is
      // written.
      const std::string region = wi.index_rulers.picked_region_text.substr(0, static_cast<std::size_t>(length));
      hand_over_command_line(wi, "tri" + region + " " + rotation_transform_text(q, c) + ";");
    }
  }
  finish();
}

}  // namespace hf::ui
