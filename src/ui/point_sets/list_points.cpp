// List points: the point set followed by the pick buffer as one numbered
// list, the current list point and the square markers that show each
// point's state, the current one highlighted.
#include "ui/point_sets/list_points.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "geometry/fitting/pick_buffer.h"
#include "graphics/graphics_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "graphics/view/view_projection.h"
#include "run/run_context.h"
#include "run/utilities/bit_fields.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/set_markers.h"
#include "ui/point_sets/pick_buffer_picks.h"
#include "ui/point_sets/point_set_queries.h"
#include "ui/point_sets/point_set_store.h"
#include "ui/window_system/window_registry.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace list_points_detail {

// Bits of the state word, numbered as run::get_packed_bit numbers them.
constexpr int32_t eligible_bit = 0;
constexpr int32_t member_bit = 1;
constexpr int32_t current_bit = 2;

// Marker colour codes: the current point, a member, another eligible point.
constexpr int32_t current_colour = 6;
constexpr int32_t member_colour = 7;
constexpr int32_t other_colour = 1;

// The one-element span lets the packed-bit helpers work on a single word. Since bit 0 is the most
// significant, an eligible current point that is no member has state 0xA0000000, negative as an
// int32_t, so test these words through the helpers and not by sign or small masks.
bool word_bit(int32_t word, int32_t bit) { return run::get_packed_bit({&word, 1}, bit) != 0; }
void set_word_bit(int32_t& word, int32_t bit, bool on) { run::set_packed_bit({&word, 1}, bit, on ? 1 : 0); }

// The points of the set: 0 while the slot holds no record.
int32_t set_point_count(pick_context& pc) {
  // The size test comes first, so point_count() is not asked of a record with fewer than two
  // words; a negative count also becomes 0.
  const geometry::point_set_record rec = point_set_view(pc.run.ws);
  return rec.words.size() < 2 ? 0 : std::max(0, rec.point_count());
}

// Ignores the current bit on purpose of its callers: it gives the colour a point has when it is
// not highlighted.
int32_t ordinary_colour(const list_point& p) { return p.member() ? member_colour : other_colour; }

bool make_physical_window_current(pick_context& pc) {
  return get_window_handle(pc.wi.registry, -kind_number(window_kind::physical)) != 0;
}

// The caller has already made the window current and switched exclusive-or drawing on.
void draw_marker_in_colour(pick_context& pc, const list_point& p, int32_t code) {
  graphics::set_face_direction_colour(pc.g, code);
  const std::array<float, 2> at = point_set_marker_pixel(pc, p.x, p.y, p.z);
  draw_square_marker(at[0], at[1]);
}

// Draws the square of p first in colour a, then in colour b, in
// exclusive-or: the colour of the marker changes from a to b.
void recolour_marker(pick_context& pc, const list_point& p, int32_t a, int32_t b) {
  // This relies on the marker being on screen in colour a: the first square cancels it and the
  // second leaves b. If it were not there, both colours would stay mixed on the screen.
  graphics::set_xor_drawing(pc.g, 2);
  draw_marker_in_colour(pc, p, a);
  draw_marker_in_colour(pc, p, b);
  graphics::set_xor_drawing(pc.g, 0);
}

}  // namespace list_points_detail

namespace lpd = list_points_detail;

bool list_point::eligible() const { return lpd::word_bit(state, lpd::eligible_bit); }
bool list_point::member() const { return lpd::word_bit(state, lpd::member_bit); }
bool list_point::current() const { return lpd::word_bit(state, lpd::current_bit); }

int32_t set_current_list_point(pick_context& pc, int32_t k) {
  point_set_state& ps = pc.picks.points;
  if (!point_set_panel_open(ps)) return -1;
  const int32_t old = ps.store.current_list_point;
  // k is not checked against the list, so 0 (no current point) or a number past the end is stored
  // too; readers find out through get_list_point.
  if (k >= 0) ps.store.current_list_point = k;
  return old;
}

int32_t list_point_count(pick_context& pc) {
  if (!point_set_panel_open(pc.picks.points)) return 0;
  return lpd::set_point_count(pc) + count_picks(point_pick_buffer(pc), -1);
}

list_point_status get_list_point(pick_context& pc, int32_t k, list_point& p) {
  point_set_state& ps = pc.picks.points;
  if (!point_set_panel_open(ps)) return list_point_status::no_point_set;
  const int32_t n = lpd::set_point_count(pc);
  const geometry::pick_buffer& b = point_pick_buffer(pc);
  // With 10 set points and 3 picks, k = 11..13 are picks 1..3 and 14 is outside the list.
  if (k < 1 || k > n + b.pick_count) return list_point_status::outside_list;
  // Cleared only after the checks: a failed call leaves p as it was, and a reused p carries no old
  // bits into the new point.
  p = {};
  if (k <= n) {
    const geometry::point_set_record rec = point_set_view(pc.run.ws);
    p.x = rec.coordinate(0, k);
    p.y = rec.coordinate(1, k);
    p.z = rec.coordinate(2, k);
    for (int32_t a = 1; a <= 6; ++a) lpd::set_word_bit(p.membership, a - 1, rec.bit(a, k));
  } else {
    const int32_t i = k - n;
    p.x = geometry::pick_field(b, i, "x");
    p.y = geometry::pick_field(b, i, "y");
    p.z = geometry::pick_field(b, i, "z");
    constexpr const char* arrays[] = {"1", "2", "3", "4", "5", "6"};
    for (int32_t a = 1; a <= 6; ++a)
      lpd::set_word_bit(p.membership, a - 1, geometry::pick_field(b, i, arrays[a - 1]) != 0.0f);
  }
  const int32_t object = ps.store.list_point_object;
  // An object outside 0..4 leaves the eligible and member bits off, so no marker is drawn for its
  // points. For object 2, a point on that boundary but not in_surface is a member yet not
  // eligible, and is not drawn either.
  if (object >= 0 && object <= 4) {
    const bool in_surface = lpd::word_bit(p.membership, geometry::point_bits::in_surface - 1);
    lpd::set_word_bit(p.state, lpd::eligible_bit, object == 0 || in_surface);
    lpd::set_word_bit(p.state, lpd::member_bit,
                      lpd::word_bit(p.membership, geometry::object_bit_array(object) - 1));
  }
  lpd::set_word_bit(p.state, lpd::current_bit, k == ps.store.current_list_point);
  return list_point_status::ok;
}

list_point_status set_list_point_coordinates(pick_context& pc, int32_t k, float x, float y, float z) {
  list_point p;
  // Read only to validate k. Nothing is redrawn here: a marker on screen can be cancelled only at
  // its old pixel, so it has to be drawn again before the coordinates change.
  const list_point_status status = get_list_point(pc, k, p);
  if (status != list_point_status::ok) return status;
  const int32_t n = lpd::set_point_count(pc);
  if (k <= n) {
    geometry::point_set_record rec = point_set_view(pc.run.ws);
    rec.set_coordinate(0, k, x);
    rec.set_coordinate(1, k, y);
    rec.set_coordinate(2, k, z);
  } else {
    geometry::pick_buffer& b = point_pick_buffer(pc);
    // The arrays count from 0 while pick_field counts from 1: with n = 10, k = 12 is pick 2 and
    // element 1.
    const auto at = static_cast<size_t>(k - n - 1);
    b.x[at] = x;
    b.y[at] = y;
    b.z[at] = z;
  }
  return list_point_status::ok;
}

int32_t list_point_object(pick_context& pc, int32_t k) {
  // Unlike the current point, this word is read and stored even while the panel is closed.
  int32_t& word = pc.picks.points.store.list_point_object;
  const int32_t old = word;
  if (k >= 0) word = k;
  return old;
}

int32_t list_point_aux_mode(pick_context& pc, int32_t k) {
  int32_t& word = pc.picks.points.store.list_point_aux_mode;
  const int32_t old = word;
  if (k >= 0) word = k;
  return old;
}

std::array<float, 2> point_set_marker_pixel(pick_context& pc, float x, float y, float z) {
  const graphics::graphics_state& g = pc.g;
  // The pixel follows the view as it is now, so a marker drawn before a view change is no longer
  // cancelled by drawing it after the change.
  const graphics::screen_point s = graphics::with_screen_shift(
      g.view, graphics::project_point_to_screen(g.view, g.matrix, x, y, z, g.view.perspective_angle,
                                                g.view.zoom_factor));
  return {g.device.x_scale * s.u + g.device.x_offset, g.device.y_scale * s.v + g.device.y_offset};
}

void draw_list_point_marker(pick_context& pc, int32_t k) {
  // INT32_MIN has no positive counterpart in 32 bits, so std::abs could not be applied to it.
  if (k == 0 || k == INT32_MIN) return;
  list_point p;
  if (get_list_point(pc, std::abs(k), p) != list_point_status::ok || !p.eligible()) return;
  if (!lpd::make_physical_window_current(pc)) return;
  graphics::set_xor_drawing(pc.g, 2);
  // A second call removes the marker only if the point's state, position and view are unchanged,
  // since colour and pixel must match the first drawing. Current wins over member.
  lpd::draw_marker_in_colour(pc, p, p.current() ? lpd::current_colour : lpd::ordinary_colour(p));
  graphics::set_xor_drawing(pc.g, 0);
}

void move_list_point_highlight(pick_context& pc, int32_t k) {
  // The new number is stored before any drawing, so it stays changed even when the window cannot
  // be made current. From here p.current() describes the new point, which is why both colours are
  // passed explicitly below.
  const int32_t old = set_current_list_point(pc, k);
  if (old == -1 || old == k) return;
  if (!lpd::make_physical_window_current(pc)) return;
  list_point p;
  // Moving from member 3 to non-member 12 draws 6 then 7 at point 3, and 1 then 6 at point 12. A
  // point outside the list or not eligible is skipped, as it has no marker to recolour.
  if (old > 0 && get_list_point(pc, old, p) == list_point_status::ok && p.eligible())
    lpd::recolour_marker(pc, p, lpd::current_colour, lpd::ordinary_colour(p));
  if (k > 0 && get_list_point(pc, k, p) == list_point_status::ok && p.eligible())
    lpd::recolour_marker(pc, p, lpd::ordinary_colour(p), lpd::current_colour);
}

}  // namespace hf::ui
