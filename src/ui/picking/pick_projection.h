// Projection of a click onto the chosen target (a surface, a 3D curve or one
// edge of a surface): the ray through the pointer meets the target; the
// point is marked, shown in the readout and recorded as the picked point.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/mouse_action_services.h"

namespace hf::ui {

struct pick_context;

// The "project" mouse action (code 81) of the physical window.
void project_pick_onto_target(pick_context& pc, const pointer_pick& p, float depth, int32_t window_kind);

// The undefined-real marker: the initial best distance of the searches.
inline constexpr float projection_no_distance = 3.16e18f;

// The squared distance between the line (p0, dir), dir of unit length, and
// the point q of segment s0-s1 nearest it; q is written.
float segment_point_nearest_ray(const mouse_point& p0, const mouse_point& dir, const mouse_point& s0,
                                const mouse_point& s1, mouse_point& q);

// The searches below update result and best only where a segment lies
// strictly nearer the ray than best.
void nearest_curve_point_to_ray(pick_context& pc, int32_t curve, const mouse_point& p0, const mouse_point& dir,
                                mouse_point& result, float& best);
void nearest_surface_edge_point_to_ray(pick_context& pc, int32_t surface, int32_t edge, const mouse_point& p0,
                                       const mouse_point& dir, mouse_point& result, float& best);
// One loop of a loop list (count, point numbers, ... ended by a count <= 0)
// whose point numbers (from 1) index x, y, z.
void nearest_loop_point_to_ray(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                               std::span<const int32_t> loops, int32_t loop, const mouse_point& p0,
                               const mouse_point& dir, mouse_point& result, float& best);
// Side 1 (j = 1), 2 (i = ni), 3 (j = nj) or 4 (i = 1) of an ni by nj grid,
// i fastest.
void nearest_grid_side_point_to_ray(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                                    int32_t ni, int32_t nj, int32_t side, const mouse_point& p0,
                                    const mouse_point& dir, mouse_point& result, float& best);

}  // namespace hf::ui
