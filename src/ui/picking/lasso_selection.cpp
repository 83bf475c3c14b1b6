// The lasso of the set-editing panel: records the freehand outline while
// button 1 is held (drawn in exclusive-or), fills it into a pixel mask on
// release, and adds, removes or toggles the merged nodes that the last
// picture shows inside it.
#include "ui/picking/lasso_selection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "graphics/graphics_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "graphics/view/view_projection.h"
#include "merge/merge_loop.h"
#include "merge/merge_state.h"
#include "platform/draw/drawing.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "run/run_context.h"
#include "run/utilities/bit_fields.h"
#include "ui/command_window/line_editor.h"
#include "ui/picking/depth_raster_map.h"
#include "ui/picking/lasso_outline.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_drag_events.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/set_editing_record.h"
#include "ui/picking/set_markers.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace lasso_selection_detail {

namespace ev = platform::window::event;

constexpr int32_t mask_shown_microseconds = 800'000;
constexpr int32_t drag_threshold_pixels = 2;

// Where each merged number lies: its window pixel (from the first node
// carrying it) and whether that pixel is inside the mask on the visible
// surface. Index m, 1..N.
struct merged_positions {
  std::vector<float> x, y;
  std::vector<char> inside;
};

merged_positions locate_merged_nodes(pick_context& pc, const merged_node_table& t, const pixel_mask& mask,
                                     const lasso_pixel_mapping& map) {
  merged_positions p;
  const size_t size = static_cast<size_t>(t.node_count) + 1;
  p.x.assign(size, 0.0f);
  p.y.assign(size, 0.0f);
  p.inside.assign(size, 0);
  std::vector<char> seen(size, 0);
  const graphics::screen_projector project(pc.g.view, pc.g.matrix, pc.g.view.perspective_angle,
                                           pc.g.view.zoom_factor);
  // Cylindrical and spherical parts are tested in their own coordinates;
  // otherwise the projection above is the one the raster test needs.
  const int32_t kind = part_coordinate_kind(pc);
  const bool cartesian = kind != 2 && kind != 3;
  const depth_raster_map& raster = pc.picks.core.raster;
  for (int32_t n = 1; n <= t.node_count; ++n) {
    const size_t i = static_cast<size_t>(n - 1);
    const int32_t m = t.merged[i];
    if (m < 1 || m > t.node_count || seen[static_cast<size_t>(m)] != 0) continue;
    seen[static_cast<size_t>(m)] = 1;
    const graphics::screen_point s = graphics::with_screen_shift(pc.g.view, project(t.x[i], t.y[i], t.z[i]));
    if (s.depth >= graphics::far_depth) continue;
    const float u = s.u, v = s.v;
    const float fx = map.a * u + map.b, fy = map.c * v + map.d;
    p.x[static_cast<size_t>(m)] = fx;
    p.y[static_cast<size_t>(m)] = fy;
    if (!(std::fabs(fx) < 1.0e9f) || !(std::fabs(fy) < 1.0e9f)) continue;
    const int32_t px = static_cast<int32_t>(fx), py = static_cast<int32_t>(fy);
    if (!mask.test(px, py)) continue;
    const int32_t visible = cartesian ? screen_point_visible_in_raster({u, v, s.depth}, raster)
                                      : point_visible_in_raster(pc, t.x[i], t.y[i], t.z[i], raster);
    if (visible == 0) continue;
    p.inside[static_cast<size_t>(m)] = 1;
  }
  return p;
}

// Member bit n of the set (bit numbering of get_packed_bit), n >= 1.
bool member_bit(std::span<const int32_t> bits, int32_t n) {
  const auto k = static_cast<size_t>(n / 32);
  return k < bits.size() && ((static_cast<uint32_t>(bits[k]) >> (31 - n % 32)) & 1u) != 0;
}
void set_member_bit(std::span<int32_t> bits, int32_t n, bool on) {
  const auto k = static_cast<size_t>(n / 32);
  if (k >= bits.size()) return;
  const uint32_t mask = 1u << (31 - n % 32);
  const auto w = static_cast<uint32_t>(bits[k]);
  bits[k] = static_cast<int32_t>(on ? w | mask : w & ~mask);
}

// The corners of the quadrilateral faces of the last merged picture (the
// interface and element-selection pictures leave them in picture_items),
// four node numbers a face; empty outside the merge phase.
std::span<const int32_t> picture_face_corners(pick_context& pc) {
  merge::merge_session* session = pc.merge_phase();
  const int64_t faces = session ? session->phase().labels.interface_item_count : 0;
  if (faces <= 0) return {};
  const std::span<const int32_t> items = pc.run.ws.array(run::ws_slot::picture_items);
  return items.first(static_cast<size_t>(std::min<int64_t>(4 * faces, static_cast<int64_t>(items.size()) / 4 * 4)));
}

// Changes the member bits of the nodes (selection type 1). Nothing here
// resizes the work space, so the spans stay valid throughout.
void apply_lasso_to_nodes(pick_context& pc, const pixel_mask& mask, const lasso_pixel_mapping& map) {
  const merged_node_table t = read_merged_node_table(pc);
  if (t.node_count <= 0) return;
  (void)setup_depth_raster_map(pc);
  const merged_positions pos = locate_merged_nodes(pc, t, mask, map);
  const std::span<const int32_t> pickable = pc.run.ws.array(run::ws_slot::node_display_bits);
  const std::span<int32_t> bits = set_member_bits(pc);
  const auto is_pickable = [&](int32_t n) { return member_bit(pickable, n - 1); };
  const auto is_member = [&](int32_t n) { return member_bit(bits, n); };
  const size_t size = static_cast<size_t>(t.node_count) + 1;
  const auto merged_of = [&](int32_t n) {
    const int32_t m = t.merged[static_cast<size_t>(n - 1)];
    return m >= 1 && m <= t.node_count ? m : 0;
  };
  std::vector<char> old(size, 0);
  for (int32_t n = 1; n <= t.node_count; ++n) {
    if (const int32_t m = merged_of(n); m != 0 && is_member(n)) old[static_cast<size_t>(m)] = 1;
  }
  std::vector<char> shown = old;
  square_marker_batch markers;
  markers.reserve(size);
  const auto op = static_cast<set_operation>(set_editing_record_word(pc, set_editing_word::set_operation));
  // The corner nodes of the faces the last picture drew (node numbers, four
  // a face), which count whether or not their own bit marks them shown.
  const std::span<const int32_t> faces = picture_face_corners(pc);
  if (op == set_operation::add || op == set_operation::toggle) {
    const auto add_if_inside = [&](int32_t n) {
      const int32_t m = merged_of(n);
      if (m != 0 && old[static_cast<size_t>(m)] == 0 && pos.inside[static_cast<size_t>(m)] != 0)
        set_member_bit(bits, n, true);
    };
    for (int32_t n = 1; n <= t.node_count; ++n) {
      if (is_pickable(n)) add_if_inside(n);
    }
    for (const int32_t n : faces) {
      if (n >= 1 && n <= t.node_count) add_if_inside(n);
    }
    // One marker for each merged number that gains its first member.
    for (int32_t n = 1; n <= t.node_count; ++n) {
      const int32_t m = merged_of(n);
      if (m == 0) continue;
      const auto k = static_cast<size_t>(m);
      if (shown[k] != 0 || !is_member(n)) continue;
      shown[k] = 1;
      markers.add(pos.x[k], pos.y[k]);
    }
    markers.draw();
  }
  if (op == set_operation::remove || op == set_operation::toggle) {
    for (int32_t n = 1; n <= t.node_count; ++n) {
      const int32_t m = merged_of(n);
      if (m == 0 || old[static_cast<size_t>(m)] == 0 || pos.inside[static_cast<size_t>(m)] == 0) continue;
      set_member_bit(bits, n, false);
    }
    // What stays in old: the merged numbers whose nodes all left the set.
    for (int32_t n = 1; n <= t.node_count; ++n) {
      if (const int32_t m = merged_of(n); m != 0 && is_member(n)) old[static_cast<size_t>(m)] = 0;
    }
    int32_t highest = 0;
    for (int32_t n = 1; n <= t.node_count; ++n) {
      const int32_t m = merged_of(n);
      if (m <= highest) continue;
      highest = m;
      if (old[static_cast<size_t>(m)] != 0) markers.add(pos.x[static_cast<size_t>(m)], pos.y[static_cast<size_t>(m)]);
    }
    markers.draw();
  }
}

}  // namespace lasso_selection_detail

lasso_pixel_mapping current_lasso_mapping(pick_context& pc) {
  lasso_pixel_mapping map{pc.g.device.x_scale, pc.g.device.x_offset, pc.g.device.y_scale, pc.g.device.y_offset};
  const int32_t mode = pc.wi.mouse_actions.read_depth_pictures ? pc.wi.mouse_actions.read_depth_pictures().display_mode_word : 0;
  if (mode == 6 && setup_depth_raster_map(pc) == 1) {
    const depth_raster_map& r = pc.picks.core.raster;
    map = {r.cu2, r.c1b + r.c2b, r.rv2, r.r1b + r.r2b};
  }
  return map;
}

void apply_lasso_to_set(pick_context& pc, const pixel_mask& mask, const lasso_pixel_mapping& map) {
  if (set_editing_record_word(pc, set_editing_word::selection_type) == 1)
    lasso_selection_detail::apply_lasso_to_nodes(pc, mask, map);
}

void erase_lasso(pick_context& pc, const pixel_mask& mask) {
  erase_lasso_outline(pc, pc.picks.sets.lasso, mask);
  graphics::set_xor_drawing(pc.g, 0);
}

void cancel_lasso(pick_context& pc) {
  lasso_recorder_state& l = pc.picks.sets.lasso;
  if (l.recording) {
    lasso_feedback_on(pc);
    redraw_lasso_outline(l);
  }
  l.recording = false;
  l.points.clear();
  graphics::set_xor_drawing(pc.g, 0);
}

void record_lasso_event(pick_context& pc, int32_t type, int32_t value, int32_t x, int32_t y) {
  namespace d = lasso_selection_detail;
  namespace ev = platform::window::event;
  lasso_recorder_state& l = pc.picks.sets.lasso;
  if (type == ev::left_button && value == 1) {
    start_lasso_outline(l, x, y);
    return;
  }
  if (!l.recording || l.points.size() < 2) return;
  if (type == ev::pointer_x || type == ev::pointer_y) {
    (void)extend_lasso_outline(pc, l, x, y);
    return;
  }
  if (type != ev::left_button || value != 0) return;
  pixel_mask mask;
  if (close_lasso_outline(pc, l, mask) >= 3) {
    apply_lasso_to_set(pc, mask, current_lasso_mapping(pc));
    flush_lasso_drawing(pc);
    pause_microseconds(pc.wi, d::mask_shown_microseconds);
    erase_lasso(pc, mask);
  } else {
    redraw_lasso_outline(l);
  }
  graphics::set_xor_drawing(pc.g, 0);
  l.points.clear();
}

void lasso_select_set_members(pick_context& pc, int32_t x, int32_t y) {
  namespace d = lasso_selection_detail;
  namespace ev = platform::window::event;
  namespace pw = platform::window;
  window_interface& wi = pc.wi;
  if (get_window_handle(wi.registry, -kind_number(window_kind::physical)) == 0) return;
  if (pc.picks.sets.panel_window_kind == 0 || set_editing_record_word(pc, set_editing_word::selection_type) != 1) return;
  // The model may have grown since the set was last fitted: the words the
  // bit set gains are cleared before anything reads them.
  if (!fit_set_to_model(pc)) return;
  record_lasso_event(pc, ev::left_button, 1, x, y);
  bool moved_away = false;
  // Motions coalesce only once the pointer has left the press's threshold.
  const drag_event_rules rules{.follows = is_pointer_motion_event, .supersedes = nullptr, .ends = {}};
  drag_event e;
  for (;;) {
    const drag_step step = next_drag_event(wi, rules, e);
    if (step == drag_step::events_ended) {
      cancel_lasso(pc);
      return;
    }
    if (step == drag_step::finished) {
      record_lasso_event(pc, ev::left_button, 0, e.x, e.y);
      return;
    }
    if (!moved_away) {
      if (std::abs(e.x - x) <= d::drag_threshold_pixels && std::abs(e.y - y) <= d::drag_threshold_pixels) continue;
      moved_away = true;
    }
    // Only the latest of several queued motions counts.
    if (is_pointer_motion_event(pw::test_event())) continue;
    record_lasso_event(pc, ev::pointer_x, 0, e.x, e.y);
  }
}

}  // namespace hf::ui
