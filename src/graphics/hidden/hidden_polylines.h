// Open polylines over the filled raster: projected curves drawn where they
// are in front of the stored depths (without writing the raster), and the
// node chains of the finished parts, each segment written and then drawn
// where it kept the raster, so chains hide one another in drawing order.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "graphics/hidden/raster_buffers.h"
#include "graphics/raster/segment_walk.h"
#include "graphics/view/view_projection.h"

namespace hf::graphics {

// The depth a curve is raised by so that it is not hidden by the surface it
// lies on.
inline constexpr float curve_depth_raise = 5.0f;

// points: n points of 3 reals (u, v, view depth).
void draw_polyline_hidden(const stretch_pen& pen, const display_raster& d, const raster_depth_scaling& s,
                          std::span<const float> points, int32_t n);

// Where the chains' model points are projected to (u, v, view depth).
using chain_projector = std::function<screen_point(float x, float y, float z)>;

// chains: records per part in part order, a length word h then h words of
// chains (a node count m, m node numbers), a chain count 0 ending a record;
// a length 0 ends the list. A part's chains are drawn when word 11 of its
// 31-word record in part_display is not 0. Adds 1 to item_count for every
// chain of a shown part with at least one node. Nodes outside x, y, z and
// chains running past their record are not drawn.
void draw_node_chains_hidden(const stretch_pen& pen, display_raster& d, const raster_depth_scaling& s,
                             std::span<const float> x, std::span<const float> y, std::span<const float> z,
                             std::span<const int32_t> chains, std::span<const int32_t> part_display,
                             const chain_projector& project, int32_t& item_count);

}  // namespace hf::graphics
