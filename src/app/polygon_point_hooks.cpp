// The polygon-surface point picks and the point drags as the upper layers
// see them: the polygon surfaces read from the work space, the depth rasters
// of the part and merged-model pictures, the pixel map of the view and the
// exclusive-or overlays drawn with the platform's pen.
#include "app/polygon_point_hooks.h"

#include <array>
#include <bit>
#include <cmath>

#include "geometry/surfaces/surface_records.h"
#include "graphics/partview/part_mesh_view.h"
#include "graphics/picture/feedback_drawing.h"
#include "graphics/picture/window_labels.h"
#include "merge/merge_loop.h"
#include "merge/merge_state.h"
#include "platform/draw/drawing.h"
#include "ui/picking/depth_raster_map.h"
#include "ui/windows/point_drag.h"

namespace hf::app {
// File-local helpers, named apart for the unity build.
namespace polygon_point_hooks_detail {

constexpr int64_t polygon_header_words = 26;  // the corners follow data word 26
constexpr int32_t polygon_point_count_word = 9;
constexpr int32_t polygon_point_base_word = 10;

int32_t nearest_count(int32_t word) {
  const float v = std::bit_cast<float>(word);
  return std::isfinite(v) && v > 0 && v < 2.0e9f ? static_cast<int32_t>(v + 0.5f) : 0;
}

// Polygon surface s of the work space: the header word 2 must be 1, the data
// position not negative and every block inside ws_slot::surface_index.
int32_t read_polygon_surface(const run::work_space& ws, int32_t s, ui::polygon_surface_words& d) {
  geometry::surface_header_reader header;
  if (!geometry::surface_header_of(ws, s, header)) return 0;
  const int32_t type = header.type_code();
  if ((type != 24 && type != 61) || header.display_flag() != 1 || header.grid_position() < 0) return 0;
  const std::span<const int32_t> store = ws.array(run::ws_slot::surface_index);
  const int64_t p = header.grid_position();
  const auto word = [&](int64_t w, int32_t& value) {  // data word w is element p + w
    const int64_t e = p + w;
    if (e < 1 || e > static_cast<int64_t>(store.size())) return false;
    value = store[static_cast<std::size_t>(e - 1)];
    return true;
  };
  int32_t polygons = 0, points = 0, base = 0;
  if (!word(1, polygons) || !word(polygon_point_count_word, points) || !word(polygon_point_base_word, base)) return 0;
  d.polygon_count = nearest_count(polygons);
  d.point_count = nearest_count(points);
  // Point v lies at elements base + v, base + NN + v and base + 2 NN + v.
  const int64_t first_x = int64_t{base} + 1, n = d.point_count;
  const int64_t first_corner = p + polygon_header_words + 1, corners = 4 * int64_t{d.polygon_count};
  const auto size = static_cast<int64_t>(store.size());
  if (first_x < 1 || first_x - 1 + 3 * n > size || first_corner < 1 || first_corner - 1 + corners > size) return 0;
  d.x = store.subspan(static_cast<std::size_t>(first_x - 1), static_cast<std::size_t>(n));
  d.y = store.subspan(static_cast<std::size_t>(first_x - 1 + n), static_cast<std::size_t>(n));
  d.z = store.subspan(static_cast<std::size_t>(first_x - 1 + 2 * n), static_cast<std::size_t>(n));
  d.corners = store.subspan(static_cast<std::size_t>(first_corner - 1), static_cast<std::size_t>(corners));
  return 1;
}

// Pixels of the physical window to its drawing units.
std::array<float, 2> drawing_point(const ui::window_interface& wi, float px, float py) {
  return {px * wi.picture_layout.physical.scale_x, py * wi.picture_layout.physical.scale_y};
}

}  // namespace polygon_point_hooks_detail

void install_polygon_point_hooks(commands::command_context& cc, picture_layer& pictures,
                                 part_picture_layer& part_pictures, ui::window_interface& wi) {
  ui::mouse_action_services& m = wi.mouse_actions;
  m.surface_count = [&cc] { return cc.surface_definitions.surface_count; };
  m.polygon_surface = [&cc](int32_t s, ui::polygon_surface_words& d) {
    return polygon_point_hooks_detail::read_polygon_surface(cc.run.ws, s, d);
  };
  m.read_raster_pick_transform = [&wi] {
    (void)ui::locate_picture_depth_buffer(wi);
    return wi.point_picks.depth.transform;
  };
  m.depth_at_view_point = [&wi](float u, float v) {
    float depth = 0;
    return ui::picture_depth_at(wi.point_picks.depth, u, v, depth) ? depth : 0.0f;
  };
  // The part's display picture, and the merge phase's display and view
  // pictures when they were drawn in the current picture window.
  m.read_depth_pictures = [&cc, &pictures, &part_pictures, &wi] {
    ui::rendered_depth_pictures r;
    graphics::part_picture_state& s = part_pictures.state;
    r.last_picture_kind_physical = s.last_picture_kind_physical;
    if (s.last_picture_kind_physical == 4 && !s.physical_raster_store.empty()) {
      const graphics::display_raster d = graphics::part_display_raster(s.physical_raster_store, cc.run.raster, false);
      r.part_display = {d.depth, d.width, d.height, s.picture_depth_scale, s.picture_depth_offset, false};
    }
    if (cc.merge_session != nullptr) r.display_mode_word = cc.merge_session->phase().display_mode_word;
    ui::offer_merge_depth_pictures(pictures.graphics, wi.pictures.current_picture_window, r);
    return r;
  };
  m.current_view_pixel_map = [&pictures] {
    const graphics::view_device_transform& d = pictures.graphics.device;
    return ui::view_pixel_map{d.x_offset, d.y_offset, d.x_scale, d.y_scale};
  };
  // The wait cursor, exclusive-or drawing and the face-direction colours
  // come with the view drags (view_drag_hooks.cpp).
  m.draw_point_marker = [&wi](float px, float py, float sx, float sy) {
    const auto c = polygon_point_hooks_detail::drawing_point(wi, px, py);
    graphics::draw_feedback_line({c[0] - sx, c[1] - sy}, {c[0] + sx, c[1] + sy});
    graphics::draw_feedback_line({c[0] - sx, c[1] + sy}, {c[0] + sx, c[1] - sy});
  };
  m.draw_rubber_line = [&wi](float x1, float y1, float x2, float y2) {
    graphics::draw_feedback_line(polygon_point_hooks_detail::drawing_point(wi, x1, y1),
                                             polygon_point_hooks_detail::drawing_point(wi, x2, y2));
  };
  m.draw_pending_message = [&wi, &pictures](float px, float py, std::string_view text) {
    const auto c = polygon_point_hooks_detail::drawing_point(wi, px, py);
    graphics::store_pending_message(pictures.graphics, c[0], c[1], text);
    platform::draw::move_text(c[0], c[1]);
    platform::draw::draw_text(text, static_cast<int>(std::min<std::size_t>(text.size(), 16)));
  };
  m.set_label_highlight = [&pictures](int32_t word) {
    if (graphics::window_label_store* labels = graphics::current_window_labels(pictures.graphics))
      labels->highlight = word;
  };
}

}  // namespace hf::app
