// The orientation of the shell elements on the view picture (picture kind
// 39): a red arrow along each visible shell's normal, or a turning arrow
// when the normal points almost straight at or away from the viewer.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/raster/velocity_arrows.h"
#include "graphics/raster/view_overlays.h"

namespace hf::graphics {

inline constexpr int32_t picture_element_words = 5;

struct shell_normal_inputs {
  projected_nodes nodes;
  std::span<const int32_t> elements;  // 5 words an entry: 4 nodes, material | part << 12
  // The shells are entries S + 1 .. T (from 1): S the last solid-element face.
  int32_t last_solid_face = 0, last_shell = 0;
  // Displayed when word 5 of the material header and word 11 of the part
  // record are non-zero: given here as one flag a material and a part (index
  // number - 1).
  std::span<const int32_t> material_shown, part_shown;
  raster_mapping mapping;
  float perspective = 0.0f, zoom = 1.0f, token_scale = 1.0f;
  float normal_cone_angle = 0.0f;  // radians
};
void view_shell_normals(render_image_state& im, const view_raster& v, const shell_normal_inputs& in);

// The arrow from s (head) to e in centred picture space.
void draw_normal_arrow(const render_image_state& im, const view_raster& v, const raster_mapping& m, float perspective,
                       float token_scale, const screen_xyz& s, const screen_xyz& e);
// The open octagon arc around c with its head at the first point (sense 1)
// or the last (sense 0), over the model; segments with an end beyond +-0.5
// are left out.
void draw_orientation_circle(const render_image_state& im, const view_raster& v, const raster_mapping& m,
                             float perspective, float token_scale, const screen_xyz& c, int32_t sense);

}  // namespace hf::graphics
