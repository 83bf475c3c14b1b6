// Point drag with a rubber line and the depth picking of the rendered
// picture's depth buffer.
#include "ui/windows/point_drag.h"

#include <cmath>

#include "platform/window/window_table.h"
#include "ui/window_system/drag_tracking.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace pw = platform::window;

// File-local helpers, named apart for the unity build.
namespace point_drag_detail {

// A point whose depth code lies this far below the stored one still counts
// as visible: the stored depth is interpolated across the faces, so a
// surface's own points come out a little behind it.
constexpr int32_t visible_depth_tolerance_codes = 160;
constexpr float marker_size_pixels = 5.0f;

// INT(x + 1) - 1 as the raster map writes it, for any finite x; outside
// the int range the result is -1 (off the raster).
int32_t raster_index(float x) {
  // The range test comes before the cast because converting a float outside the int range is
  // undefined. Adding 1 before truncating makes the cast round down just below zero: -0.5 becomes
  // 0.5, then 0, then -1, which is off the raster, where a plain cast would give column 0. 2.7
  // gives 2.
  if (!std::isfinite(x) || x <= -1.0f || x >= 2.0e9f) return -1;
  return static_cast<int32_t>(x + 1.0f) - 1;
}

// The stored code at (u, v), -1 when outside the raster or its buffer.
int32_t stored_depth_code(const depth_pick_state& d, float u, float v) {
  const raster_pick_transform& t = d.transform;
  if (t.available == 0) return -1;
  const int32_t column = raster_index(u * t.cu + v * t.cv + t.c0);
  const int32_t row = raster_index(u * t.ru + v * t.rv + t.r0);
  if (column < 0 || row < 0 || column >= t.width || row >= t.height) return -1;
  // The index is formed in 64 bits so that large rasters cannot overflow it. In a raster 4 wide
  // and 3 high, column 2 of row 1 is element 2 * 3 + 1 = 7 when column-major and 1 * 4 + 2 = 6
  // otherwise.
  const int64_t k = d.raster.column_major ? int64_t{column} * t.height + row : int64_t{row} * t.width + column;
  // The depth array may be shorter than width times height says, so the index is checked against
  // its real size too.
  if (k >= static_cast<int64_t>(d.raster.depth.size())) return -1;
  return d.raster.depth[static_cast<std::size_t>(k)];
}

// Stores the map from view (u, v) to raster column and row together with its inverse. With cu =
// 200, rv = -100, r0 = 100 and the rest 0, det is -20000, iv_r is -0.01 and iv0 is 1, so row 25
// leads back to v = 0.75. A map that cannot be inverted keeps its forward part and gets an
// all-zero inverse.
void fill_raster_map(raster_pick_transform& t, float cu, float cv, float c0, float ru, float rv, float r0) {
  t.cu = cu, t.cv = cv, t.c0 = c0, t.ru = ru, t.rv = rv, t.r0 = r0;
  const float det = cu * rv - cv * ru;
  if (det == 0 || !std::isfinite(det)) {
    t.iu_c = t.iu_r = t.iu0 = t.iv_c = t.iv_r = t.iv0 = 0;
    return;
  }
  t.iu_c = rv / det, t.iu_r = -cv / det, t.iu0 = (cv * r0 - rv * c0) / det;
  t.iv_c = -ru / det, t.iv_r = cu / det, t.iv0 = (ru * c0 - cu * r0) / det;
}

bool project(const mouse_action_services& m, const mouse_point& model, mouse_point& view) {
  int32_t status = 1;  // an unset projection projects nothing
  if (m.model_to_screen_point) m.model_to_screen_point(model, view, 0, status);
  return status == 0;
}

mouse_point view_to_model(const mouse_action_services& m, const mouse_point& view) {
  mouse_point model{};
  if (m.screen_to_view_point) m.screen_to_view_point(view, model);
  return model;
}

struct pixel_point {
  float x = 0, y = 0;
  bool operator==(const pixel_point&) const = default;
};

pixel_point to_pixels(const view_pixel_map& map, const mouse_point& view) {
  return {map.x_scale * view[0] + map.x_offset, map.y_scale * view[1] + map.y_offset};
}

// The two markers and the rubber line between them, drawn (or erased, by
// drawing again) in exclusive-or.
void toggle_drag_overlay(window_interface& wi, pixel_point start, pixel_point end) {
  const mouse_action_services& m = wi.mouse_actions;
  const float sx = marker_size_pixels * wi.picture_layout.physical.scale_x;
  const float sy = marker_size_pixels * wi.picture_layout.physical.scale_y;
  // The drawing mode is changed for these three shapes only and set back to 0 at the end, so that
  // later drawing is not affected.
  if (m.set_xor_drawing) m.set_xor_drawing(2);
  if (m.set_face_direction_colour) m.set_face_direction_colour(4, 0);
  if (m.draw_point_marker) m.draw_point_marker(start.x, start.y, sx, sy);
  if (m.draw_rubber_line) m.draw_rubber_line(start.x, start.y, end.x, end.y);
  if (m.draw_point_marker) m.draw_point_marker(end.x, end.y, sx, sy);
  if (m.set_xor_drawing) m.set_xor_drawing(0);
}

void set_wait_cursor(const window_interface& wi, int32_t on) {
  if (wi.mouse_actions.set_wait_cursor) wi.mouse_actions.set_wait_cursor(on);
}

}  // namespace point_drag_detail

bool locate_picture_depth_buffer(window_interface& wi) {
  // Cleared before any test, so a search that fails leaves available at 0 and no depth from an
  // earlier picture is used.
  depth_pick_state& d = wi.point_picks.depth;
  d = depth_pick_state{};
  if (!wi.mouse_actions.read_depth_pictures) return false;
  const rendered_depth_pictures pictures = wi.mouse_actions.read_depth_pictures();
  const int32_t phase = wi.interface_phase_word;
  const depth_raster* raster = nullptr;
  bool view_mode = false;
  if ((phase == 3 || phase == 10) && pictures.last_picture_kind_physical == 4) {
    raster = &pictures.part_display;
  } else if (phase == 4 && pictures.display_mode_word == 4) {
    raster = &pictures.merge_display;
  } else if (phase == 4 && pictures.display_mode_word == 6) {
    raster = &pictures.merge_view;
    view_mode = true;
  }
  if (raster == nullptr || raster->width <= 0 || raster->height <= 0 || raster->depth.empty()) return false;
  raster_pick_transform& t = d.transform;
  const auto w = static_cast<float>(raster->width), h = static_cast<float>(raster->height);
  if (view_mode) {
    point_drag_detail::fill_raster_map(t, pictures.view_cu, pictures.view_cv, pictures.view_c0, pictures.view_ru,
                                       pictures.view_rv, pictures.view_r0);
  } else {
    // Rows count down from the top, hence the negative height: at 200 by 100, (0.25, 0.75) falls
    // on column 50, row 25. The edges u = 1 and v = 0 give column 200 and row 100, which already
    // lie outside.
    point_drag_detail::fill_raster_map(t, w, 0, 0, 0, -h, h);
  }
  // A zero scale gives a zero inverse instead of a division by zero; every stored code then reads
  // as depth_offset.
  t.depth_scale_inverse = raster->depth_scale != 0 ? 1.0f / raster->depth_scale : 0.0f;
  t.depth_offset = raster->depth_offset;
  t.width = raster->width;
  t.height = raster->height;
  t.available = 1;
  d.raster = *raster;
  return true;
}

bool picture_depth_at(const depth_pick_state& d, float u, float v, float& depth) {
  const int32_t code = point_drag_detail::stored_depth_code(d, u, v);
  // Code 0 counts as nothing drawn, just like the -1 for a position outside; depth is left
  // untouched in both cases.
  if (code <= 0) return false;
  depth = static_cast<float>(code) * d.transform.depth_scale_inverse + d.transform.depth_offset;
  return true;
}

bool point_is_visible(const window_interface& wi, const mouse_point& model) {
  const depth_pick_state& d = wi.point_picks.depth;
  if (d.transform.available == 0) return true;
  mouse_point view{};
  if (!point_drag_detail::project(wi.mouse_actions, model, view)) return false;
  const int32_t stored = point_drag_detail::stored_depth_code(d, view[0], view[1]);
  if (stored <= 0) return true;
  // The reverse of the conversion in picture_depth_at; larger codes are nearer. With scale 1000,
  // offset -1 and a stored code of 500, a view depth of -0.6 gives 400, which reaches 500 - 160 =
  // 340 and is visible, while -0.7 gives 300 and is hidden.
  const double code = (static_cast<double>(view[2]) - d.transform.depth_offset) * d.raster.depth_scale;
  return code >= static_cast<double>(stored) - point_drag_detail::visible_depth_tolerance_codes;
}

point_drag_result drag_point_with_rubber_line(window_interface& wi, const point_drag_request& r,
                                              const mouse_point& point, mouse_point& new_point) {
  const mouse_action_services& m = wi.mouse_actions;
  // When depth is asked for but no buffer is found, the drag goes on as an ordinary one and
  // keep_mask applies again.
  const bool depth_picking = r.depth_flag != 0 && locate_picture_depth_buffer(wi);
  point_drag_detail::set_wait_cursor(wi, 1);
  int origin_x = 0, origin_y = 0, width = 0, height = 0;
  pw::get_window_origin(origin_x, origin_y);
  pw::get_window_size(width, height);

  mouse_point start_view{};
  if (!point_drag_detail::project(m, point, start_view)) {
    point_drag_detail::set_wait_cursor(wi, 0);
    return point_drag_result::not_projected;
  }
  const point_drag_detail::pixel_point start_pixel = point_drag_detail::to_pixels(r.map, start_view);
  mouse_point end_view = start_view;
  point_drag_detail::pixel_point end_pixel = start_pixel;
  // From here until the drag ends, exactly one overlay is on the screen, the one for start_pixel
  // and end_pixel. Each change of end_pixel must therefore erase with the old value first.
  point_drag_detail::toggle_drag_overlay(wi, start_pixel, end_pixel);

  const bool keep[3] = {!depth_picking && (r.keep_mask & 1) != 0, !depth_picking && (r.keep_mask & 2) != 0,
                        !depth_picking && (r.keep_mask & 4) != 0};
  const bool keeps_any = keep[0] || keep[1] || keep[2];
  drag_request dr;
  dr.end_type = r.end_type;
  dr.start_x = r.start_x;
  dr.start_y = r.start_y;
  dr.dead_zone = r.dead_zone;
  dr.x_min = origin_x;
  dr.y_min = origin_y;
  // Both limits are inclusive: origin 100 and width 400 allow 100 to 499.
  dr.x_max = origin_x + width - 1;
  dr.y_max = origin_y + height - 1;
  drag_state ds;
  bool cancelled = false;
  for (;;) {
    int32_t dx = 0, dy = 0;
    const int result = track_drag_motion(ds, wi.registry, dr, dx, dy);
    // The requested dead zone holds for the first call only; later calls use 1.
    dr.dead_zone = 1;
    if (result == -1) {
      point_drag_detail::toggle_drag_overlay(wi, start_pixel, end_pixel);
      point_drag_detail::set_wait_cursor(wi, 0);
      // A drag whose events ran out before the release ends as a cancel.
      if (cancelled || ds.events_ended) {
        new_point = point;
        return point_drag_result::cancelled;
      }
      mouse_point moved = point_drag_detail::view_to_model(m, end_view);
      // The kept coordinates are copied from the original point, so rounding on the way through
      // the view cannot shift them.
      for (std::size_t q = 0; q < 3; ++q)
        if (keep[q]) moved[q] = point[q];
      new_point = moved;
      return point_drag_result::moved;
    }
    // Any result other than 1 leaves this at the start, so the rubber line shrinks back and the
    // drag counts as cancelled. A later result of 1 clears that again.
    mouse_point next_view = start_view;
    if (result == 1) {
      cancelled = false;
      // Main-window pixels become pixels of this window, then to_pixels is undone. With start_x
      // 300, dx 40 and origin_x 100, px is 240; an offset of 40 and a scale of 400 give u = 0.5. A
      // zero scale keeps the start's coordinate.
      const auto px = static_cast<float>(r.start_x + dx - origin_x);
      const auto py = static_cast<float>(r.start_y + dy - origin_y);
      next_view[0] = r.map.x_scale != 0 ? (px - r.map.x_offset) / r.map.x_scale : start_view[0];
      next_view[1] = r.map.y_scale != 0 ? (py - r.map.y_offset) / r.map.y_scale : start_view[1];
      next_view[2] = start_view[2];
      float depth = 0;
      if (depth_picking) {
        // Where the picture has nothing drawn the depth stays the start's.
        if (picture_depth_at(wi.point_picks.depth, next_view[0], next_view[1], depth)) next_view[2] = depth;
      } else if (keeps_any) {
        // The pointer's position is taken to the model, the kept coordinates are put back and the
        // result is projected again, so the line ends where the point will land, not at the
        // pointer. If that projection fails, the pointer's own position is shown.
        mouse_point model = point_drag_detail::view_to_model(m, next_view);
        for (std::size_t q = 0; q < 3; ++q)
          if (keep[q]) model[q] = point[q];
        mouse_point constrained{};
        if (point_drag_detail::project(m, model, constrained)) next_view = constrained;
      }
    } else {
      cancelled = true;
    }
    const point_drag_detail::pixel_point next_pixel = point_drag_detail::to_pixels(r.map, next_view);
    // Stored even when the pixel is unchanged, because the depth may differ while the overlay
    // needs no redrawing.
    end_view = next_view;
    if (!(next_pixel == end_pixel)) {
      point_drag_detail::toggle_drag_overlay(wi, start_pixel, end_pixel);
      end_pixel = next_pixel;
      point_drag_detail::toggle_drag_overlay(wi, start_pixel, end_pixel);
    }
  }
}

}  // namespace hf::ui
