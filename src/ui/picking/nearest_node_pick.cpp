// Nearest-node pick of the physical window and its merge-phase search.
#include "ui/picking/nearest_node_pick.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/graphics_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "graphics/picture/window_highlight.h"
#include "graphics/picture/window_labels.h"
#include "merge/merge_loop.h"
#include "platform/draw/drawing.h"
#include "merge/merge_state.h"
#include "run/run_context.h"
#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/graphics_panel/pick_readout.h"
#include "ui/picking/node_move_messages.h"
#include "ui/picking/depth_raster_map.h"
#include "ui/picking/last_pick.h"
#include "ui/picking/part_node_pick.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_markers.h"
#include "ui/picking/picking_state.h"
#include "ui/windows/window_interface.h"
#include "ui/window_system/window_registry.h"

namespace hf::ui {

namespace nearest_node_detail {

// Finds the node closest to the line of sight through the cursor, marks it and reports it. A pick
// turns the cursor pixel into a screen point and a ray, then the interface phase chooses the
// search: merged nodes, or the current part followed by the earlier parts. The depth raster is set
// up before searching, because a candidate counts only if the raster shows it as visible. One best
// distance carries over from search to search, so a later one has to beat what was already found.
// The winner is drawn in exclusive-or mode, shown in the readout and recorded.
constexpr int32_t merge_phase_word = 4;
constexpr int32_t node_id_field = 77;
constexpr int32_t move_points_option = 39;
constexpr float cross_half_pixels = 5.0f;
constexpr float label_offset = 2.0f;

// Bit 0 is the most significant bit of word 0, so n = 33 reads word 1 after a shift of 30. A
// number outside the span, negative ones included, counts as a clear bit.
bool packed_bit(std::span<const int32_t> bits, int64_t n) {
  const int64_t w = n / 32;
  if (n < 0 || w >= static_cast<int64_t>(bits.size())) return false;
  return ((static_cast<uint32_t>(bits[static_cast<std::size_t>(w)]) >> (31 - n % 32)) & 1u) != 0;
}

// The text of a number in a field of width, or asterisks when it does not fit.
std::string integer_field(int32_t v, int width) {
  char buffer[32];
  // The width is only a minimum to snprintf, so a longer number comes out whole: 1234567 in width
  // 6 gives seven characters and is replaced by six asterisks.
  std::snprintf(buffer, sizeof buffer, "%*d", width, v);
  std::string s = buffer;
  if (static_cast<int>(s.size()) > width) s.assign(static_cast<std::size_t>(width), '*');
  return s;
}

std::string without_blanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

bool is_part_phase(int32_t phase) { return phase == 3 || phase == 10; }

}  // namespace nearest_node_detail

int32_t search_merged_nodes(pick_context& pc, const pick_ray& ray, float& best, model_point& point) {
  namespace d = nearest_node_detail;
  const merge::node_table_view nodes = merge::global_node_table(pc.run);
  const std::span<const int32_t> bits = pc.run.ws.array(run::ws_slot::node_display_bits);
  const depth_raster_map& raster = pc.picks.core.raster;
  const auto try_entry = [&](int32_t k, int32_t& found) {
    const model_point q{nodes.x(k), nodes.y(k), nodes.z(k)};
    const float dist = point_line_distance_sq(pc, ray.origin, ray.direction, q, 0);
    // The raster is asked only about candidates that are already nearer. The strict comparison
    // keeps the earlier of two entries at equal distance.
    if (dist < best && point_visible_in_raster(pc, q[0], q[1], q[2], raster, 0) != 0) {
      best = dist;
      found = nodes.merged_number(k);
      point = q;
    }
  };
  // The candidate of an entry is the first entry of its merged number (the
  // numbers are handed out in table order; a node of number 0 takes no part).
  std::vector<int32_t>& first_entry = pc.picks.core.first_merged_entry;
  // Cleared for each search, since the list outlives the call. 0 can mean "not met yet" because
  // entries count from 1.
  first_entry.assign(static_cast<std::size_t>(nodes.node_count), 0);
  int32_t result = 0;
  for (int32_t i = 1; i <= nodes.node_count; ++i) {
    const int32_t m = nodes.merged_number(i);
    if (m <= 0) continue;
    int32_t k = i;
    // A merged number beyond the table size has no slot in the list, so such an entry stands for
    // itself.
    if (m <= nodes.node_count) {
      int32_t& first = first_entry[static_cast<std::size_t>(m - 1)];
      if (first == 0) first = i;
      k = first;
    }
    // Either bit admits the entry, but the point tested is that of entry k. With merged numbers 1,
    // 2, 1, entry 3 has k = 1: it takes part when bit 0 or bit 2 is set, and is measured at entry
    // 1's coordinates.
    if (!d::packed_bit(bits, i - 1) && !d::packed_bit(bits, k - 1)) continue;
    try_entry(k, result);
  }
  merge::merge_session* session = pc.merge_phase();
  const int32_t faces = session ? session->phase().labels.interface_item_count : 0;
  if (faces > 0) {
    const std::span<const int32_t> items = pc.run.ws.array(run::ws_slot::picture_items);
    // Each face takes four items, and the face count is cut to the whole faces the array really
    // holds, so the loop stays inside it.
    const int64_t q = std::min<int64_t>(faces, static_cast<int64_t>(items.size() / 4));
    int32_t r = 0;
    for (int64_t f = 0; f < 4 * q; ++f) {
      const int32_t e = items[static_cast<std::size_t>(f)];
      if (nodes.has_node(e)) try_entry(e, r);
    }
    // The corners were measured against the best distance left by the table search, so a corner
    // found here is strictly nearer and replaces that result.
    if (r > 0) result = r;
  }
  return result;
}

int32_t pick_nearest_node(pick_context& pc, int32_t px, int32_t py, float fx, float fy, float& h, int32_t kind) {
  namespace d = nearest_node_detail;
  window_interface& wi = pc.wi;
  // Leaving here touches neither h nor the highlight of the previous pick.
  if (get_window_handle(wi.registry, -kind) == 0) return 0;
  graphics::erase_window_highlight(pc.g);
  if (wi.mouse_actions.clear_index_selection) wi.mouse_actions.clear_index_selection();
  graphics::set_wait_cursor(pc.g, 1);
  int32_t result = 0;
  const int32_t phase = wi.interface_phase_word;
  const screen_point cursor = pixel_to_screen_point(pc, px, py, fx, fy);
  pick_ray ray;
  if (!build_pick_ray(pc, cursor.u, cursor.v, h, pick_ray_origin::cursor, ray)) {
    show_pick_readout(wi, " Internal error", 15);
  } else {
    (void)setup_depth_raster_map(pc);
    float best = undefined_pick_distance;
    int32_t n = 0, current = 0, earlier_part = 0;
    std::array<int32_t, 3> ijk{};
    model_point p{};
    if (phase == d::merge_phase_word) {
      n = search_merged_nodes(pc, ray, best, p);
    } else if (d::is_part_phase(phase)) {
      model_point q{};
      current = search_current_part_nodes(pc, ray, best, ijk, p);
      // The search starts from the best distance of the current part, and a hit takes over
      // completely: clearing current leaves one non-zero number, so the sum below is simply the
      // winner's.
      const int32_t earlier = search_earlier_part_nodes(pc, ray, best, q, earlier_part);
      if (earlier != 0) {
        current = 0;
        p = q;
      }
      n = current + earlier;
    }
    h = best;
    // A best distance still at its starting value is the sign that no search accepted a node.
    if (best == undefined_pick_distance) {
      show_pick_readout(wi, " No Node Found", 14);
    } else {
      const int32_t c = current != 0 && part_coordinate_kind(pc) != 0 ? 1 : 0;
      // The projection may turn the point into Cartesian coordinates in place, so it works on a
      // copy and p keeps the part's own coordinates for the readout.
      model_point shown = p;
      int32_t behind = 0;
      const screen_point s = model_to_screen_point(pc, shown, c, behind);
      if (behind != 0) {
        // A node at or behind the eye is not picked.
        show_pick_readout(wi, " No Node Found", 14);
      } else {
        // Set only once the node is known to lie in front of the eye; h already holds the distance
        // by then, even for a node refused above.
        result = n;
        const window_point w = screen_to_window_point(pc, s);
        graphics::set_xor_drawing(pc.g, 1);
        graphics::set_face_direction_colour(pc.g, 1);
        // The cross size is given in pixels and scaled to window units: at fx = 0.5 the half-width
        // is 2.5 units.
        draw_picked_items(pc, w.x, w.y, s, d::cross_half_pixels * fx, d::cross_half_pixels * fy, small_cross_marker);
        std::string label;
        if (phase == d::merge_phase_word) {
          label = d::integer_field(n, 6);
        } else if (current != 0) {
          label = d::integer_field(ijk[0], 6) + "," + d::integer_field(ijk[1], 6) + "," + d::integer_field(ijk[2], 6);
        } else {
          // Padded fields are joined first and the blanks removed when the label is stored, so
          // part 2, node 15 reads "2,15".
          label = d::integer_field(earlier_part, 4) + "," + d::integer_field(n, 6);
        }
        graphics::store_pending_message(pc.g, w.x + d::label_offset, w.y + d::label_offset,
                                        d::without_blanks(label));
        if (graphics::window_label_store* labels = graphics::current_window_labels(pc.g)) labels->highlight = -2;
        // The label alone: the cross is drawn above, and the highlight's
        // cross would go to the point the readout still shows.
        {
          // Draws from the stored message, so it has to follow the store, and it must come before
          // exclusive-or mode is switched off.
          const graphics::pending_message& m = graphics::get_pending_message(pc.g);
          platform::draw::move_text(m.x, m.y + 1.0f);
          platform::draw::draw_text(m.text, static_cast<int>(m.text.size()));
        }
        graphics::set_xor_drawing(pc.g, 0);
        if (phase == d::merge_phase_word) {
          show_picked_id(wi, d::node_id_field, n, 0, 0);
          pc.run.state.set_state_word(run::state_word::picked_node, n);
        } else if (current != 0) {
          show_picked_id(wi, d::node_id_field, ijk[0], ijk[1], ijk[2]);
        } else {
          show_picked_id(wi, d::node_id_field, earlier_part, n, 0);
        }
        // The readout keeps a cylindrical node as (r, theta, z); a spherical
        // one, which it has no form for, and the recorded point are Cartesian.
        model_point xyz = p;
        // Only nodes of the current part can need conversion; merged nodes and those of earlier
        // parts have c = 0 and pass through unchanged.
        if (c == 1) {
          int32_t ignored = 0;
          (void)model_to_screen_point(pc, xyz, 1, ignored);
        }
        const bool polar = c == 1 && part_coordinate_kind(pc) == 2;
        model_point readout = polar ? p : xyz;
        show_point_coordinates(wi, readout[0], readout[1], readout[2], 1, polar ? 1 : 0);
        // The query returns the option's own code when it is chosen, else 0. In both branches the
        // point handed on is the Cartesian one, whatever the readout shows.
        if (chosen_panel_option(wi, d::move_points_option) == d::move_points_option) {
          int32_t op = 1;
          save_restore_pick_marker(pc, op, xyz[0], xyz[1], xyz[2]);
        } else {
          record_picked_point(pc, xyz[0], xyz[1], xyz[2], 0);
        }
      }
    }
  }
  // The window is looked up again, and the wait cursor is reset only if it still exists.
  if (get_window_handle(wi.registry, kind) != 0) graphics::set_wait_cursor(pc.g, 0);
  return result;
}

}  // namespace hf::ui
