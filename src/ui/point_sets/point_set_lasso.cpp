// Membership editing with the lasso: records the freehand outline while
// button 1 is held (drawn in exclusive-or), fills it into a pixel mask on
// release, and adds, removes or toggles the points of the set and of the
// pick buffer whose markers lie inside. The edited object's bits are copied
// into undo_snapshot first, so that Undo can swap them back and repaint only
// the markers that change.
#include "ui/point_sets/point_set_lasso.h"

#include <algorithm>

#include "geometry/fitting/pick_buffer.h"
#include "geometry/fitting/point_set_record.h"
#include "graphics/graphics_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "run/run_context.h"
#include "run/utilities/bit_fields.h"
#include "ui/command_window/line_editor.h"
#include "ui/picking/lasso_outline.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_drag_events.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/set_markers.h"
#include "ui/point_sets/list_point_picks.h"
#include "ui/point_sets/list_points.h"
#include "ui/point_sets/pick_buffer_picks.h"
#include "ui/point_sets/point_set_drawing.h"
#include "ui/point_sets/point_set_queries.h"
#include "ui/point_sets/point_set_store.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace point_set_lasso_detail {

namespace gb = geometry::point_bits;

constexpr int32_t mask_shown_microseconds = 800'000;

bool physical_current(pick_context& pc) {
  return get_window_handle(pc.wi.registry, -kind_number(window_kind::physical)) != 0;
}

// Bit i (from 0) of a packed array, most significant first, as
// get_packed_bit reads it; false beyond the array. Inline, for the lasso's
// pass over every point.
bool bit_at(std::span<const int32_t> bits, int64_t i) {
  const auto word = static_cast<size_t>(i >> 5);
  return word < bits.size() && ((static_cast<uint32_t>(bits[word]) >> (31 - (i & 31))) & 1u) != 0;
}
void put_bit(std::span<int32_t> bits, int64_t i, bool on) {
  const auto word = static_cast<size_t>(i >> 5);
  if (word >= bits.size()) return;
  const uint32_t m = uint32_t{1} << (31 - (i & 31));
  const auto v = static_cast<uint32_t>(bits[word]);
  bits[word] = static_cast<int32_t>(on ? v | m : v & ~m);
}

// The one colour whose exclusive-or equals removing a white marker and
// drawing a red one at the same place: the xor of the two pen colours. Only
// for a window without a palette, whose pens hold plain RGB values (a
// palette's indices do not combine so). False, the colour unchanged or red,
// when they cannot be combined.
bool set_combined_marker_colour(pick_context& pc) {
  const platform::window::window_record* rec = platform::window::get_current_window_record();
  if (rec == nullptr || rec->palette != 0) return false;
  graphics::set_face_direction_colour(pc.g, non_member_marker_colour);
  const platform::display::colour_value a = rec->colour;
  graphics::set_face_direction_colour(pc.g, member_marker_colour);
  const platform::display::colour_value b = rec->colour;
  if ((a >> 24) != 0 || (b >> 24) != 0) return false;
  const platform::display::colour_value both = a ^ b;
  platform::draw::c3i({static_cast<int32_t>(both & 0xffu), static_cast<int32_t>((both >> 8) & 0xffu),
                       static_cast<int32_t>((both >> 16) & 0xffu)});
  return true;
}

// The markers of the points that joined or left the object, each point once.
// Its marker changes colour: one drawing removing white and one adding red
// (both in exclusive-or, so the order does not matter and they combine into
// one drawing in the xor of the colours); with the filter on only members
// show, so only the red marker comes or goes.
struct marker_repaints {
  square_marker_batch markers;
  bool any = false;
  void changed(float px, float py) {
    markers.add(px, py);
    any = true;
  }
  void draw(pick_context& pc, bool filter) {
    if (any) {
      const bool combined = !filter && set_combined_marker_colour(pc);
      if (!combined && !filter) {
        graphics::set_face_direction_colour(pc.g, non_member_marker_colour);
        square_marker_batch white = markers;
        white.draw();
      }
      if (!combined) graphics::set_face_direction_colour(pc.g, member_marker_colour);
      markers.draw();
      any = false;
    }
    // The colour current afterwards is red, as after drawing each marker.
    graphics::set_face_direction_colour(pc.g, member_marker_colour);
  }
};

template <class Coordinates>
int32_t apply_mask(const pixel_mask& mask, Coordinates at, int32_t count, std::span<int32_t> object_bits,
                   int32_t object, std::span<const int32_t> surface_bits, int32_t mode,
                   const point_marker_mapping& map, marker_repaints& repaints) {
  int32_t changed = 0;
  count = std::min<int64_t>(count, static_cast<int64_t>(object_bits.size()) * 32);
  for (int32_t i = 1; i <= count; ++i) {
    if (object != 0 && !bit_at(surface_bits, i - 1)) continue;
    const std::array<float, 3> p = at(i);
    float fx = 0, fy = 0;
    if (!map.to_pixel(p[0], p[1], p[2], fx, fy)) continue;
    if (!mask.test(static_cast<int32_t>(fx), static_cast<int32_t>(fy))) continue;
    const bool b = bit_at(object_bits, i - 1);
    bool now = b;
    switch (static_cast<membership_edit>(mode)) {
      case membership_edit::add:
        now = true;
        break;
      case membership_edit::remove:
        now = false;
        break;
      case membership_edit::toggle:
        now = !b;
        break;
    }
    if (now == b) continue;
    put_bit(object_bits, i - 1, now);
    ++changed;
    repaints.changed(fx, fy);
  }
  return changed;
}

// Live and snapshot words swapped, with the markers of the points whose
// membership the swap changes repainted.
template <class Coordinates>
void swap_with_snapshot(Coordinates at, int32_t count, std::span<int32_t> live, std::span<int32_t> snapshot,
                        std::span<const int32_t> surface, int32_t object,
                        const point_marker_mapping& map, marker_repaints& repaints) {
  const int64_t words = std::min<int64_t>({(int64_t{count} + 31) / 32, static_cast<int64_t>(live.size()),
                                           static_cast<int64_t>(snapshot.size())});
  for (int64_t w = 0; w < words; ++w) {
    const auto k = static_cast<size_t>(w);
    const bool boundary = object != 0;
    const int32_t surface_word = k < surface.size() ? surface[k] : 0;
    if (live[k] != snapshot[k] && !(boundary && surface_word == 0)) {
      for (int64_t j = 0; j < 32 && 32 * w + j < count; ++j) {
        const int64_t bit = 32 * w + j;
        if (boundary && run::get_packed_bit(surface, bit) == 0) continue;
        const bool was = run::get_packed_bit(live, bit) != 0;
        const bool now = run::get_packed_bit(snapshot, bit) != 0;
        if (was == now) continue;
        const std::array<float, 3> p = at(static_cast<int32_t>(bit + 1));
        float fx = 0, fy = 0;
        if (map.to_pixel(p[0], p[1], p[2], fx, fy)) repaints.changed(fx, fy);
      }
    }
    std::swap(live[k], snapshot[k]);
  }
}

auto set_coordinates(const geometry::point_set_record& r) {
  return [&r](int32_t i) { return std::array<float, 3>{r.coordinate(0, i), r.coordinate(1, i), r.coordinate(2, i)}; };
}
auto pick_coordinates(const geometry::pick_buffer& b) {
  return [&b](int32_t i) {
    const auto k = static_cast<size_t>(i - 1);
    return std::array<float, 3>{b.x[k], b.y[k], b.z[k]};
  };
}

int32_t held_picks(const geometry::pick_buffer& b) { return std::clamp(b.pick_count, 0, geometry::pick_buffer_capacity); }

int32_t edited_object(const pick_context& pc) { return std::clamp(pc.picks.points.panel.edited_object, 0, 4); }

}  // namespace point_set_lasso_detail

namespace psl = point_set_lasso_detail;

int32_t apply_mask_to_points(pick_context& pc, const pixel_mask& mask, std::span<const float> x,
                             std::span<const float> y, std::span<const float> z, int32_t count,
                             std::span<int32_t> object_bits, int32_t object, std::span<const int32_t> surface_bits,
                             int32_t mode, bool filter, const point_marker_mapping& map) {
  count = std::min(count, static_cast<int32_t>(std::min({x.size(), y.size(), z.size()})));
  const auto at = [&](int32_t i) {
    const auto k = static_cast<size_t>(i - 1);
    return std::array<float, 3>{x[k], y[k], z[k]};
  };
  psl::marker_repaints repaints;
  const int32_t changed = psl::apply_mask(mask, at, count, object_bits, object, surface_bits, mode, map, repaints);
  repaints.draw(pc, filter);
  return changed;
}

int32_t apply_mask_to_picks(pick_context& pc, const pixel_mask& mask, int32_t mode, bool filter,
                            const point_marker_mapping& map) {
  geometry::pick_buffer& b = point_pick_buffer(pc);
  const int32_t object = psl::edited_object(pc);
  geometry::snapshot_pick_object(b, object);
  const auto count = static_cast<size_t>(psl::held_picks(b));
  return apply_mask_to_points(pc, mask, std::span(b.x).first(count), std::span(b.y).first(count),
                              std::span(b.z).first(count), static_cast<int32_t>(count),
                              b.bits[static_cast<size_t>(geometry::object_bit_array(object) - 1)], object,
                              b.bits[static_cast<size_t>(psl::gb::in_surface - 1)], mode, filter, map);
}

int32_t apply_lasso_to_points(pick_context& pc, const pixel_mask& mask, const point_marker_mapping& map) {
  const point_set_state& s = pc.picks.points;
  const int32_t mode = s.panel.edit_mode;
  if (mode < 1 || mode > 3) return 0;
  const int32_t object = psl::edited_object(pc);
  const int32_t a = geometry::object_bit_array(object);
  const bool filter = s.panel.filter_view != 0 && object == 0;
  graphics::set_xor_drawing(pc.g, 1);
  int32_t changed = 0;
  geometry::point_set_record r = point_set_view(pc.run.ws);
  if (r.point_count() > 0) {
    const std::span<const int32_t> live = r.bit_array(a);
    std::ranges::copy(live, r.bit_array(psl::gb::undo_snapshot).begin());
    psl::marker_repaints repaints;
    changed += psl::apply_mask(mask, psl::set_coordinates(r), r.point_count(), r.bit_array(a), object,
                               r.bit_array(psl::gb::in_surface), mode, map, repaints);
    repaints.draw(pc, filter);
  }
  changed += apply_mask_to_picks(pc, mask, mode, filter, map);
  // Only now is there a snapshot to go back to.
  edit_journal(pc, journal_op::membership, 0, 0, 0, 0);
  return changed;
}

void snapshot_edited_object(pick_context& pc) {
  const int32_t object = psl::edited_object(pc);
  geometry::point_set_record r = point_set_view(pc.run.ws);
  if (r.point_count() > 0) {
    const std::span<const int32_t> live = r.bit_array(geometry::object_bit_array(object));
    std::ranges::copy(live, r.bit_array(psl::gb::undo_snapshot).begin());
  }
  geometry::snapshot_pick_object(point_pick_buffer(pc), object);
  edit_journal(pc, journal_op::none, 0, 0, 0, 0);
}

void undo_membership_edit(pick_context& pc) {
  if (!psl::physical_current(pc)) return;
  const point_set_state& s = pc.picks.points;
  const int32_t object = psl::edited_object(pc);
  const auto a = static_cast<size_t>(geometry::object_bit_array(object));
  const bool filter = s.panel.filter_view != 0 && object == 0;
  const point_marker_mapping map = current_marker_mapping(pc);
  graphics::set_xor_drawing(pc.g, 1);
  platform::draw::set_line_width(1);
  psl::marker_repaints repaints;
  geometry::pick_buffer& b = point_pick_buffer(pc);
  psl::swap_with_snapshot(psl::pick_coordinates(b), psl::held_picks(b), b.bits[a - 1],
                          b.bits[static_cast<size_t>(psl::gb::undo_snapshot - 1)],
                          b.bits[static_cast<size_t>(psl::gb::in_surface - 1)], object, map, repaints);
  geometry::point_set_record r = point_set_view(pc.run.ws);
  if (r.point_count() > 0) {
    psl::swap_with_snapshot(psl::set_coordinates(r), r.point_count(), r.bit_array(static_cast<int32_t>(a)),
                            r.bit_array(psl::gb::undo_snapshot), r.bit_array(psl::gb::in_surface), object,
                            map, repaints);
  }
  repaints.draw(pc, filter);
  graphics::set_xor_drawing(pc.g, 0);
}

void cancel_point_lasso(pick_context& pc) {
  point_lasso_state& l = pc.picks.points.edit.lasso;
  if (l.recording) {
    lasso_feedback_on(pc);
    redraw_lasso_outline(l);
    graphics::set_xor_drawing(pc.g, 0);
  }
  l.recording = false;
  l.points.clear();
}

void track_lasso(pick_context& pc, int32_t kind, int32_t value, int32_t x, int32_t y, int32_t vertex_limit) {
  point_lasso_state& l = pc.picks.points.edit.lasso;
  if (kind == lasso_button_event && value == 1) {
    l = point_lasso_state{};
    start_lasso_outline(l, x, y);
    l.vertex_limit = std::clamp(vertex_limit, 3, lasso_vertex_limit);
    return;
  }
  if (!l.recording || l.points.size() < 2) return;
  if (kind == lasso_motion_event) {
    // A full list ignores further motion; the release still closes it.
    if (static_cast<int64_t>(l.points.size() / 2) >= l.vertex_limit - 2) return;
    (void)extend_lasso_outline(pc, l, x, y);
    return;
  }
  if (kind != lasso_button_event || value != 0) return;
  const int32_t current = set_current_list_point(pc, -1);
  if (current > 0) move_list_point_highlight(pc, 0);
  pixel_mask mask;
  if (close_lasso_outline(pc, l, mask) >= 3) {
    (void)apply_lasso_to_points(pc, mask, current_marker_mapping(pc));
    flush_lasso_drawing(pc);
    pause_microseconds(pc.wi, psl::mask_shown_microseconds);
    erase_lasso_outline(pc, l, mask);
  } else {
    // A click: the closing segment goes again, nothing changes.
    redraw_lasso_outline(l);
  }
  graphics::set_xor_drawing(pc.g, 0);
  l.points.clear();
  if (current > 0) move_list_point_highlight(pc, current);
}

void lasso_point_edit(pick_context& pc, int32_t x, int32_t y) {
  if (append_mode_state(pc.picks.points) != 1 || !psl::physical_current(pc)) return;
  track_lasso(pc, lasso_button_event, 1, x, y, lasso_vertex_limit);
  // Every motion is a vertex of the outline: none is dropped as stale.
  const drag_event_rules rules{.follows = is_pointer_motion_event, .supersedes = nullptr, .ends = {}};
  drag_event e;
  for (;;) {
    const drag_step step = next_drag_event(pc.wi, rules, e);
    if (step == drag_step::events_ended) {
      cancel_point_lasso(pc);
      return;
    }
    if (step == drag_step::finished) {
      track_lasso(pc, lasso_button_event, 0, e.x, e.y, lasso_vertex_limit);
      return;
    }
    track_lasso(pc, lasso_motion_event, 0, e.x, e.y, lasso_vertex_limit);
  }
}

}  // namespace hf::ui
