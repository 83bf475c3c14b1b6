// Depth raster of hidden-line and shaded pictures as the picks see it: the
// map from screen points to raster cells, the visibility test of a model
// point and the depth of the surface seen at a screen point. The raster
// itself belongs to the picture drivers; setup_depth_raster_map describes
// the current one before every search.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/mouse_action_services.h"

namespace hf::graphics {
struct graphics_state;
struct screen_point;
}

namespace hf::ui {

struct pick_context;

// Column = trunc(u cu + c1 + v cv + c2 + 1) - 1, row = trunc(u ru + r1 +
// v rv + r2 + 1) - 1; raster value = (depth - depth_base) depth_scale. The
// second mapping (suffix 2 or b) maps screen points to pixels of the
// picture image (the software-rendered view); elsewhere it equals the first.
struct depth_raster_map {
  float cu = 0, cv = 0, ru = 0, rv = 0;
  float inverse_scale = 0;  // 1 / depth_scale (depth_scale itself when 0)
  float c1 = 0, c2 = 0, r1 = 0, r2 = 0;
  float depth_base = 0;
  int32_t width = 0, height = 0;
  int32_t present = 0;  // 1 when the current picture has a depth raster
  float depth_scale = 0;
  float cu2 = 0, cv2 = 0, ru2 = 0, rv2 = 0;
  float c1b = 0, c2b = 0, r1b = 0, r2b = 0;
  float depth_base2 = 0, depth_scale2 = 0;
  // H rows of W signed depth values, cell (c, r) at c + r W (at r + c H
  // when column_major). Valid until the next picture; empty when present is 0.
  std::span<const int16_t> values;
  bool column_major = false;
};

struct raster_cell {
  int32_t column = -1, row = -1;
  bool exists = false;
};

// Fills pc.picks.core.raster from the current picture: part phase with the
// hidden-line picture (kind 4) or merge phase in display mode 4: the
// software raster, row 0 the top of the view; merge phase in display mode 6:
// the view renderer's transposed raster. Returns 1 when there is a raster,
// else 0 (present = 0).
int32_t setup_depth_raster_map(pick_context& pc);

raster_cell depth_raster_cell(const depth_raster_map& raster, float u, float v);

// The stored value of an existing cell.
int16_t raster_value(const depth_raster_map& raster, const raster_cell& cell);

// 1 when the model point (x, y, z) is what the raster shows at its pixel
// (within one unit), or when there is no raster; 0 when it is hidden,
// behind the eye, outside the raster or beyond its depth range. cyl 1 takes
// the point in the current part's coordinates (cylindrical or spherical),
// 0 as Cartesian; -1 decides by the phase (a part phase with a
// non-Cartesian part takes it in the part's coordinates).
int32_t point_visible_in_raster(const pick_context& pc, float x, float y, float z, const depth_raster_map& raster,
                                int32_t cyl = -1);

// The same test of a point already projected (shifted as model_to_screen_point
// gives it), for loops that project every node once.
int32_t screen_point_visible_in_raster(const graphics::screen_point& s, const depth_raster_map& raster);

// The screen depth of the surface seen at (u, v); depth_base outside the raster.
float raster_depth_at(float u, float v, const depth_raster_map& raster);

// Offers in r the rasters that the last merge-phase display and view
// pictures left in g, each only when it was drawn in picture window `window`
// (0 taken as 1); the display mode word is the caller's.
void offer_merge_depth_pictures(const graphics::graphics_state& g, int32_t window, rendered_depth_pictures& r);

// The map in the form of the mouse actions' raster_pick_transform.
raster_pick_transform to_raster_pick_transform(const depth_raster_map& raster);

}  // namespace hf::ui
