// Depth raster map: which raster of the current picture the picks test
// against, the cell of a screen point, visibility and the depth lookup.
#include "ui/picking/depth_raster_map.h"

#include <algorithm>
#include <cmath>

#include "graphics/graphics_state.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/pick_geometry.h"
#include "ui/picking/picking_state.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace depth_raster_detail {

// Scaled depths above this fail the visibility test. It lies below 32767, so a depth that passes
// fits the raster's int16_t values.
constexpr float deepest_raster_value = 32762.0f;

// trunc(x + 1) - 1 without overflow for coordinates far outside the raster.
int32_t cell_index(float x) {
  // Adding 1 before truncating sends points just left of or above the raster to -1: x = -0.5 gives
  // trunc(0.5) - 1 = -1, where a plain truncation would give cell 0. From -1 upwards the result
  // equals floor, so 3.7 gives 3.
  const float t = std::trunc(x + 1.0f) - 1.0f;
  // Both limits are tested before the cast, because converting a float outside the int32_t range
  // is undefined. The negated comparison sends NaN here too, and -1 then fails the range test in
  // cell_at.
  if (!(t > -2.0e9f)) return -1;  // also NaN
  if (t > 2.0e9f) return 2'000'000'000;
  return static_cast<int32_t>(t);
}

bool usable(const depth_raster& r) {
  // The product is taken in 64 bits so that large dimensions cannot overflow before the size
  // comparison.
  return r.width > 0 && r.height > 0 &&
         static_cast<int64_t>(r.depth.size()) >= static_cast<int64_t>(r.width) * r.height;
}

}  // namespace depth_raster_detail

int32_t setup_depth_raster_map(pick_context& pc) {
  depth_raster_map& m = pc.picks.core.raster;
  // Resetting first means each early return below leaves present at 0, and coefficients that a
  // branch does not set stay 0. present is set only after the whole map is filled.
  m = depth_raster_map{};
  if (!pc.wi.mouse_actions.read_depth_pictures) return 0;
  const rendered_depth_pictures pictures = pc.wi.mouse_actions.read_depth_pictures();
  const int32_t phase = pc.wi.interface_phase_word;
  const depth_raster* r = nullptr;
  bool view_mode = false;
  if ((phase == 3 || phase == 10) && pictures.last_picture_kind_physical == 4) {
    r = &pictures.part_display;
  } else if (phase == 4 && pictures.display_mode_word == 4) {
    r = &pictures.merge_display;
  } else if (phase == 4 && pictures.display_mode_word == 6) {
    r = &pictures.merge_view;
    view_mode = true;
  }
  if (!r || !depth_raster_detail::usable(*r)) return 0;
  m.width = r->width;
  m.height = r->height;
  m.values = r->depth;
  m.column_major = r->column_major;
  m.depth_base = r->depth_offset;
  m.depth_scale = r->depth_scale;
  // A zero scale is kept instead of dividing by it; raster_depth_at then yields depth_base for
  // every cell.
  m.inverse_scale = r->depth_scale != 0.0f ? 1.0f / r->depth_scale : r->depth_scale;
  if (view_mode) {
    // The view renderer's raster: columns along v, rows along u.
    m.cu = 0;
    m.cv = pictures.view_cv;
    m.c1 = pictures.view_c0;
    m.ru = pictures.view_ru;
    m.rv = 0;
    m.r1 = pictures.view_r0;
  } else {
    // With an 800 by 600 raster, (u, v) = (0.5, 0.75) gives column 400 and row -450 + 600 = 150. v
    // = 1 is row 0, while u = 1 and v = 0 land on column 800 and row 600, just outside.
    m.cu = static_cast<float>(r->width);
    m.rv = -static_cast<float>(r->height);
    m.r2 = static_cast<float>(r->height);
  }
  if (view_mode) {
    // The second mapping: screen points to the pixels of the view's image
    // as the window shows it (x right, y down).
    m.cu2 = pictures.image_xu, m.c1b = pictures.image_x0;
    m.rv2 = pictures.image_yv, m.r1b = pictures.image_y0;
  } else {
    m.cu2 = m.cu, m.cv2 = m.cv, m.ru2 = m.ru, m.rv2 = m.rv;
    m.c1b = m.c1, m.c2b = m.c2, m.r1b = m.r1, m.r2b = m.r2;
  }
  // Base 0 and scale 1 leave depths unchanged under the second mapping in view mode.
  m.depth_base2 = view_mode ? 0.0f : m.depth_base;
  m.depth_scale2 = view_mode ? 1.0f : m.depth_scale;
  m.present = 1;
  return 1;
}

namespace depth_raster_detail {

// The cell of a screen point, inlined into the per-node tests.
inline raster_cell cell_at(const depth_raster_map& raster, float u, float v) {
  raster_cell cell;
  cell.column = cell_index(u * raster.cu + raster.c1 + v * raster.cv + raster.c2);
  cell.row = cell_index(u * raster.ru + raster.r1 + v * raster.rv + raster.r2);
  // The indices stay as computed even when the cell lies outside; callers go by exists, not by the
  // indices.
  cell.exists = cell.column >= 0 && cell.column < raster.width && cell.row >= 0 && cell.row < raster.height;
  return cell;
}

}  // namespace depth_raster_detail

raster_cell depth_raster_cell(const depth_raster_map& raster, float u, float v) {
  return depth_raster_detail::cell_at(raster, u, v);
}

int16_t raster_value(const depth_raster_map& raster, const raster_cell& cell) {
  // For an 800 by 600 raster, cell (400, 150) is at 150 * 800 + 400 = 120400 by rows, or at 400 *
  // 600 + 150 = 240150 when column_major.
  const int64_t at = raster.column_major ? int64_t{cell.column} * raster.height + cell.row
                                         : int64_t{cell.row} * raster.width + cell.column;
  // The 0 returned here looks the same as a stored 0, so callers that must tell them apart test
  // exists first.
  if (!cell.exists || at < 0 || at >= static_cast<int64_t>(raster.values.size())) return 0;
  return raster.values[static_cast<std::size_t>(at)];
}

int32_t point_visible_in_raster(const pick_context& pc, float x, float y, float z, const depth_raster_map& raster,
                                int32_t cyl) {
  if (raster.present == 0) return 1;
  if (cyl < 0) cyl = part_coordinate_kind(pc) != 0 ? 1 : 0;
  model_point p{x, y, z};
  int32_t behind = 0;
  const screen_point s = model_to_screen_point(pc, p, cyl, behind);
  if (behind != 0) return 0;
  return screen_point_visible_in_raster(s, raster);
}

int32_t screen_point_visible_in_raster(const screen_point& s, const depth_raster_map& raster) {
  if (raster.present == 0) return 1;
  // This marker value is no real depth, so it is rejected before any scaling.
  if (s.depth == behind_eye_depth) return 0;
  const raster_cell cell = depth_raster_detail::cell_at(raster, s.u, s.v);
  if (!cell.exists) return 0;
  const float q = (s.depth - raster.depth_base) * raster.depth_scale;
  // The negated comparison rejects NaN as well, which keeps the cast below within range.
  if (!(q <= depth_raster_detail::deepest_raster_value) || q < 0.0f) return 0;
  const int32_t stored = raster_value(raster, cell);
  const int32_t diff = static_cast<int32_t>(std::trunc(q)) - stored;
  // The tolerance works both ways: q = 100.8 truncates to 100 and passes against stored 99, 100 or
  // 101. A point more than one unit in front of the stored surface fails just like one behind it.
  return diff >= -1 && diff <= 1 ? 1 : 0;
}

float raster_depth_at(float u, float v, const depth_raster_map& raster) {
  const raster_cell cell = depth_raster_cell(raster, u, v);
  if (!cell.exists) return raster.depth_base;
  // Inverts the scaling of the visibility test: base 10, scale 4 and stored value 8 give 10 + 8 *
  // 0.25 = 12.
  return raster.depth_base + static_cast<float>(raster_value(raster, cell)) * raster.inverse_scale;
}

void offer_merge_depth_pictures(const graphics::graphics_state& g, int32_t window, rendered_depth_pictures& r) {
  window = std::max(window, 1);
  const auto offer = [window](const graphics::merge_depth_picture& k, depth_raster& out) {
    // On a mismatch the caller's raster is left as it was, not cleared.
    if (k.window != window || k.depth.empty()) return false;
    out = {k.depth, k.width, k.height, k.depth_scale, k.depth_offset, false};
    return true;
  };
  (void)offer(g.merge_display_depth, r.merge_display);
  const graphics::merge_depth_picture& view = g.merge_view_depth;
  // The mapping coefficients are copied only together with their raster, so both describe the same
  // picture.
  if (offer(view, r.merge_view)) {
    r.view_cu = view.cu, r.view_cv = view.cv, r.view_c0 = view.c0;
    r.view_ru = view.ru, r.view_rv = view.rv, r.view_r0 = view.r0;
    r.image_xu = view.image_xu, r.image_x0 = view.image_x0;
    r.image_yv = view.image_yv, r.image_y0 = view.image_y0;
  }
}

raster_pick_transform to_raster_pick_transform(const depth_raster_map& raster) {
  raster_pick_transform t;
  t.cu = raster.cu, t.cv = raster.cv, t.c0 = raster.c1 + raster.c2;
  t.ru = raster.ru, t.rv = raster.rv, t.r0 = raster.r1 + raster.r2;
  t.depth_scale_inverse = raster.inverse_scale;
  t.depth_offset = raster.depth_base;
  t.width = raster.width, t.height = raster.height;
  const float det = t.cu * t.rv - t.cv * t.ru;
  // Solves the two linear equations for u and v. For the 800 by 600 display raster, iv_r = -1/600
  // and iv0 = 1, so row 150 returns to v = 0.75. An absent raster has zero coefficients and thus a
  // zero determinant, and the inverse keeps its defaults.
  if (det != 0.0f && std::isfinite(det)) {
    t.iu_c = t.rv / det, t.iu_r = -t.cv / det, t.iu0 = (t.cv * t.r0 - t.rv * t.c0) / det;
    t.iv_c = -t.ru / det, t.iv_r = t.cu / det, t.iv0 = (t.ru * t.c0 - t.cu * t.r0) / det;
  }
  t.available = raster.present;
  return t;
}

}  // namespace hf::ui
