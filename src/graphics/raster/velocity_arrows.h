// Arrows of the view picture: the depth-tested arrow shared with the shell
// normals, and the red arrows of the prescribed boundary velocities
// (picture kind 54) at the centres of their visible faces.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/graphics_state.h"
#include "graphics/raster/view_overlays.h"
#include "run/command_io.h"

namespace hf::graphics {

inline constexpr int32_t boundary_record_words = 17;
inline constexpr int32_t boundary_velocity_code = -18;

// How an arrow is finished: the barbs' share of the depth difference, the
// clamping of the raster depths, and the segment set-up.
struct arrow_style {
  float barb_depth_share = 1.0f;
  bool clamp_depths = true;
  bool view_edges = false;  // setup_view_edge instead of setup_line_steps
};
inline constexpr arrow_style velocity_arrow_style{1.0f, true, false};
inline constexpr arrow_style normal_arrow_style{0.25f, false, true};

// An arrow from s (head) to e in centred picture space: shaft and two barbs
// of 0.005 token_scale, scaled by the perspective and mapped into the raster;
// nothing when e equals s.
void draw_view_arrow(const render_image_state& im, const view_raster& v, const raster_mapping& m, float perspective,
                     float token_scale, const screen_xyz& s, const screen_xyz& e, const arrow_style& style);
// The boundary velocity form.
void draw_depth_arrow(const render_image_state& im, const view_raster& v, const raster_mapping& m, float perspective,
                      float token_scale, const screen_xyz& s, const screen_xyz& e);

struct velocity_arrow_inputs {
  projected_nodes nodes;
  std::span<const float> x, y, z;    // model coordinates of node n at n - 1
  std::span<const int32_t> records;  // boundary records, 17 words each
  const physical_view_state* view = nullptr;
  const physical_view_matrix* matrix = nullptr;
  raster_mapping mapping;
  float perspective = 0.0f, view_scale = 1.0f, zoom = 1.0f, token_scale = 1.0f;
};
// Draws the arrows and sets velocity_scale to 1 / the largest velocity (1.0
// when it is negligible). Without boundary velocity records: the warning,
// nothing drawn, velocity_scale 1.0.
void view_boundary_velocities(render_image_state& im, const view_raster& v, const velocity_arrow_inputs& in,
                              run::command_io& io, float& velocity_scale);

}  // namespace hf::graphics
