// The markers of the current node set: one double square per merged node
// of the set, at its projected position in the physical window, for the
// nodes the last picture shows on its visible surface.
#include "ui/picking/set_markers.h"

#include <span>
#include <vector>

#include "graphics/graphics_state.h"
#include "graphics/picture/feedback_drawing.h"
#include "graphics/view/view_projection.h"
#include "platform/draw/drawing.h"
#include "run/run_context.h"
#include "run/utilities/bit_fields.h"
#include "ui/picking/depth_raster_map.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/set_editing_panel.h"
#include "ui/picking/set_editing_record.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace set_markers_detail {

// Entry 7 of the basic colour table (white by default): every set marker.
constexpr int32_t marker_colour_code = 1;

// The half sizes of the two squares of a marker.
constexpr float marker_halves[2] = {1.0f, 2.0f};

}  // namespace set_markers_detail

void draw_square_marker(float x, float y) {
  platform::draw::draw_square_outlines({&x, 1}, {&y, 1}, set_markers_detail::marker_halves);
}

void square_marker_batch::draw() {
  platform::draw::draw_square_outlines(x_, y_, set_markers_detail::marker_halves);
  x_.clear();
  y_.clear();
}

void redraw_node_set(pick_context& pc, int32_t mode) {
  window_interface& wi = pc.wi;
  if (run_set_editing_panel(pc, 0) == 0) return;
  if (get_window_handle(wi.registry, -kind_number(window_kind::physical)) == 0) return;
  if (!fit_set_to_model(pc)) return;
  if (set_editing_record_word(pc, set_editing_word::selection_type) != 1) return;
  const bool own_mode = mode == 1 || mode == -1;
  if (own_mode) {
    graphics::set_xor_drawing(pc.g, 1);
    graphics::set_face_direction_colour(pc.g, set_markers_detail::marker_colour_code);
  }
  platform::draw::set_line_width(1);
  (void)setup_depth_raster_map(pc);
  square_marker_batch markers;
  for (const set_marker_position& p : set_marker_positions(pc)) markers.add(p.x, p.y);
  markers.draw();
  if (own_mode) graphics::set_xor_drawing(pc.g, 0);
}

std::vector<set_marker_position> set_marker_positions(pick_context& pc) {
  std::vector<set_marker_position> out;
  const merged_node_table t = read_merged_node_table(pc);
  const std::span<const int32_t> members = set_member_bits(pc);
  const int64_t bits = 32 * static_cast<int64_t>(members.size());
  // D, the merged numbers of the members, indexed by merged number.
  std::vector<char> wanted(static_cast<size_t>(t.node_count) + 1, 0);
  for (int32_t n = 1; n <= t.node_count && n < bits; ++n) {
    if (run::get_packed_bit(members, n) == 0) continue;
    const int32_t m = t.merged[static_cast<size_t>(n - 1)];
    if (m >= 1 && m <= t.node_count) wanted[static_cast<size_t>(m)] = 1;
  }
  const graphics::screen_projector project(pc.g.view, pc.g.matrix, pc.g.view.perspective_angle,
                                           pc.g.view.zoom_factor);
  // Cylindrical and spherical parts are tested in their own coordinates.
  const int32_t kind = part_coordinate_kind(pc);
  const bool cartesian = kind != 2 && kind != 3;
  const depth_raster_map& raster = pc.picks.core.raster;
  int32_t highest = 0;
  for (int32_t n = 1; n <= t.node_count; ++n) {
    const size_t i = static_cast<size_t>(n - 1);
    const int32_t m = t.merged[i];
    if (m <= highest) continue;  // not the first occurrence of m
    highest = m;
    if (m > t.node_count || wanted[static_cast<size_t>(m)] == 0) continue;
    const graphics::screen_point s = graphics::with_screen_shift(pc.g.view, project(t.x[i], t.y[i], t.z[i]));
    if (s.depth >= graphics::far_depth) continue;
    const float u = s.u, v = s.v;
    const int32_t visible = cartesian ? screen_point_visible_in_raster({u, v, s.depth}, raster)
                                      : point_visible_in_raster(pc, t.x[i], t.y[i], t.z[i], raster);
    if (visible == 0) continue;
    out.push_back({m, pc.g.device.x_scale * u + pc.g.device.x_offset, pc.g.device.y_scale * v + pc.g.device.y_offset});
  }
  return out;
}

}  // namespace hf::ui
