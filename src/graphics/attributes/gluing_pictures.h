// The gluing picture of the draw and display pictures: every node of the
// glued region of the first grid of each chosen gluing, a hexagon in the
// draw picture and an octagon (nodes on the raster only) with a caption in
// the display picture.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "graphics/attributes/attribute_picture_output.h"
#include "graphics/attributes/draw_item_pictures.h"
#include "graphics/display/display_item_call.h"
#include "graphics/graphics_state.h"
#include "io/cfd/super_blocks/super_block_records.h"

namespace hf::graphics {
namespace picture_marks {

// The gluings (17 words a gluing: the first region as i low, i high, j low,
// j high, k low, k high, its grid, the second region and grid, the axis
// codes), the selection, the grids' index bounds (none for a grid whose
// block line is missing or does not parse) and the picture mode (0 draw,
// 2 display with its raster size).
struct gluing_inputs {
  int32_t first_grid = 0;  // 0: any grid
  int32_t sequence = 0;    // 0: every matching gluing
  std::span<const int32_t> table;
  int32_t count = 0;
  std::function<std::optional<io::super_block_bounds>(int32_t grid)> grid_bounds;
  int32_t mode = 0;
  int32_t raster_width = 512;
  int32_t raster_height = 512;
};

[[nodiscard]] std::string gluing_caption(int32_t first_grid, int32_t sequence);
// A hexagon of radius 0.01 scale around (x, y), clipped to the frame.
void draw_clipped_hexagon(const attribute_output& out, float x, float y, float scale);
void draw_gluings(const attribute_output& out, const attribute_frame& f, const gluing_inputs& in);

}  // namespace picture_marks

// Item 72 of the display picture and of the draw picture.
void display_gluings(graphics_state& g, const display_item_call& call);
void display_gluings(graphics_state& g, const draw_item_call& call);

}  // namespace hf::graphics
