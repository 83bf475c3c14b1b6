// What the overlay pictures of the display picture share: the raster place
// and visibility of a projected point, a hidden-line segment with a depth
// tolerance, the hexagon marker, node-number labels and captions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "graphics/attributes/label_placement.h"
#include "graphics/display/display_item_call.h"
#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/graphics_state.h"
#include "graphics/raster/display_depth.h"
#include "graphics/raster/segment_walk.h"

namespace hf::graphics {

// The rendered raster an overlay is tested against, with its depth mapping.
struct overlay_raster {
  const display_raster* raster = nullptr;  // null: nothing counts as seen
  float offset = 0, scale = 1;
  int32_t limit = 32762;     // eye_depth_limit
  float limit_real = 32762;  // its real copy
  int32_t width() const { return raster ? raster->width : 0; }
  int32_t height() const { return raster ? raster->height : 0; }
  bool inside(int32_t col, int32_t row) const { return col >= 0 && row >= 0 && col < width() && row < height(); }
  // The stored code at a pixel; pixels off the raster hold the covered code.
  int32_t owner(int32_t col, int32_t row) const;
};

// The raster of a display item call with its depth mapping.
overlay_raster overlay_raster_of(const display_item_call& call);

// A picture point on the raster: px = W x, py = (1 - y) H, col and row
// int(p + 1) - 1, d the raster depth (real) and di its truncation.
struct raster_place {
  float px = 0, py = 0, d = 0;
  int32_t col = 0, row = 0, di = 0;
};
raster_place place_point(const overlay_raster& r, float x, float y, float depth);

// The segment a-b (raster x, y, depth in p, picture u, v in q, r) drawn where
// the raster does not hide it: a pixel hides it when its code exceeds the
// line's by more than tolerance or is 32762 or more.
void draw_line_hidden_tolerance(const stretch_pen& pen, const display_raster& d, scan_end a, scan_end b,
                                float tolerance);


// The number written in eight columns, leading blanks dropped.
std::string number_label_text(int64_t k);


// Label cell sizes of the current character size: width 512 cw, height
// int(512 ch) + 1.
float label_cell_scale(const graphics_state& g);
int32_t label_cell_height(const graphics_state& g);

// The number k beside (x, y) unless z is at or behind the eye plane, the
// label leaves the picture or its cells are taken; stored as a node label
// and drawn when the store takes it. True when drawn.
bool label_node_number(graphics_state& g, int64_t k, float x, float y, float z, label_cell_grid& grid);

// The caption of an attribute picture: colour 1 at (0.01, 1 - 2h), the text
// cut or blank-padded to length characters.
void draw_attribute_caption(graphics_state& g, std::string_view text, std::size_t length);

}  // namespace hf::graphics
