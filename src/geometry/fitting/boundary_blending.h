// Initial net by boundary blending: fills the interior of a net (or of a
// grid of points) from its four boundaries by a bilinearly blended Coons
// patch, each boundary's deviation from its chord damped where the patch is
// narrower than that boundary is long.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/fitting/fit_surface_record.h"

namespace hf::geometry {

// m1 + m2: the scratch of blend_interior_net.
int64_t blend_net_work_words(const_fit_surface_record record);

// Overwrites the interior control points of the record from its boundary
// rows and columns; scratch holds at least m1 + m2 values.
void blend_interior_net(fit_surface_record record, std::span<float> scratch);

// The body for a net of 3 x m1 x m2 values (point (i, j) at 3 ((j-1) m1 +
// i - 1)); s (m1) and t (m2) are scratch for the weights.
void blend_net(std::span<float> points, int32_t m1, int32_t m2, std::span<float> s, std::span<float> t);

// The same filling for three coordinate arrays of g1 x g2 values (point
// (i, j) at (j-1) g1 + i - 1); s (g1) and t (g2) are scratch.
void blend_interior_grid(std::span<float> x, std::span<float> y, std::span<float> z, int32_t g1, int32_t g2,
                         std::span<float> s, std::span<float> t);

}  // namespace hf::geometry
