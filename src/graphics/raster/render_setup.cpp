// The set-up of the render state: the colour state of the window or raster
// image being drawn, the dither tables of palette images and the switch of
// renderer families. The lighting values keep what the setters stored; a
// new colour state only refits the terms that depend on the level counts.
#include <algorithm>

#include "graphics/raster/render_lighting.h"
#include "platform/draw/image_buffer.h"

namespace hf::graphics {
namespace {

constexpr std::array<std::array<int32_t, 9>, 3> dither_thresholds{{
    {1, 3, 6, 4, 2, 9, 7, 8, 5},
    {7, 8, 5, 1, 3, 6, 4, 2, 9},
    {6, 1, 3, 9, 4, 2, 5, 7, 8},
}};

// Surface colour cleared, the specular terms refitted to the levels.
void refit_to_levels(render_state& rs) {
  rs.lighting.surface_colour = {0.0f, 0.0f, 0.0f};
  refit_lighting_terms(rs);
}

void fit_after_format(render_state& rs) {
  if (rs.image.colour_model == 0) return;
  refit_to_levels(rs);
}

}  // namespace

void query_pixel_format(render_state& rs, int32_t kind) {
  render_image_state& im = rs.image;
  if (kind == 0) {
    rs.lighting.lighting_switch = 0;
    im.largest_palette_levels = {0, 0, 0};
    int32_t steps[3]{};
    int32_t shifts[3]{};
    const int n = platform::draw::describe_image_colors(
        im.levels[0], im.levels[1], im.levels[2], steps[0], steps[1], steps[2], shifts[0], shifts[1], shifts[2],
        im.lit_pixel_values, im.channel_maps[0], im.channel_maps[1], im.channel_maps[2]);
    for (int32_t& l : im.levels) l = std::clamp(l, 0, 256);
    if (n == 0) {
      im.colour_model = 0;
      return;
    }
    rs.lighting.lighting_switch = 2;
    if (n > 256) {
      im.colour_model = 1;
    } else {
      im.colour_model = 2;
      for (std::size_t c = 0; c < 3; ++c) im.largest_palette_levels[c] = std::max(im.levels[c] - 1, 0);
    }
  } else if (kind == 1) {
    im.largest_palette_levels = {0, 0, 0};
    im.levels = {256, 256, 256};
    im.colour_model = 3;
  } else if (kind == 2) {
    im.largest_palette_levels = {255, 255, 255};
    im.levels = {256, 256, 256};
    im.colour_model = 4;
  }
}

void init_dither_tables(render_state& rs, int32_t kind) {
  if (kind != 0 || rs.image.colour_model != 2) return;
  rs.dither.thresholds = dither_thresholds;
  for (std::size_t c = 0; c < 3; ++c) {
    const int32_t top = std::max(rs.image.levels[c] - 1, 0);
    for (int32_t v = 0; v < dither_ninths; ++v) {
      for (std::size_t k = 0; k < 9; ++k) {
        const int32_t up = v % 9 >= dither_thresholds[c][k] ? 1 : 0;
        rs.dither.levels[c][static_cast<std::size_t>(v)][k] = std::min(v / 9 + up, top);
      }
    }
  }
}

void init_render_state(render_state& rs, int32_t mode) {
  if (mode >= 0) {
    if (rs.output_lock != 0 || rs.initialised != 0) return;
    rs.initialised = 1;
    rs.lighting.grey_scale_flag = 0;
    query_pixel_format(rs, 0);
    fit_after_format(rs);
    init_dither_tables(rs, 0);
  } else if (mode == -1) {
    rs.output_lock = 0;
    if (rs.initialised == 0) return;
    const int32_t kept_switch = rs.lighting.lighting_switch;
    query_pixel_format(rs, 0);
    rs.lighting.lighting_switch = kept_switch;
    fit_after_format(rs);
    init_dither_tables(rs, 0);
  } else if (mode == -2 || mode == -3) {
    rs.output_lock = 1;
    query_pixel_format(rs, mode == -2 ? 1 : 2);
    fit_after_format(rs);
  }
}

int32_t software_graphics_flag(render_state& rs, int32_t request) {
  const int32_t answer = rs.software_graphics_switch == 1 ? 1 : 0;
  if (request == 0 || request == 1) rs.software_graphics_switch = request;
  return answer;
}

}  // namespace hf::graphics
