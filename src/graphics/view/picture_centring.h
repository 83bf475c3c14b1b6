// Centring of the merged model's picture: the rotation that first puts a
// pan-moved centre on the middle of the visible depth, and the centre and
// zoom fitted to the screen box of everything shown.
#pragma once

#include <cstdint>

#include "graphics/graphics_state.h"
#include "graphics/view/screen_extents.h"
#include "merge/merge_context.h"

namespace hf::graphics {

// The screen box widened by the display points of the shown surfaces and
// the points of the shown 3D curves, projected as the view projects them
// (its perspective and the shift of a fixed view; the matrix current).
void screen_extent_of_shown_surfaces(const physical_view_state& view, const physical_view_matrix& matrix,
                                     run::work_space& ws, screen_box& box);
void screen_extent_of_shown_curves(const physical_view_state& view, const physical_view_matrix& matrix,
                                   const run::work_space& ws, screen_box& box);

// Moves the rotation centre along the view direction by a projected depth
// (parallel, measured from the centre's own depth); nothing without a
// positive view scale.
void move_centre_to_depth(physical_view_state& view, float depth);

// With the re-centring flag set and the view not fixed, the rotation centre
// moves along the view direction to the middle of the depths of the shown
// faces and surfaces under the picture centre (left where it is when none
// lies there); the flag is cleared. Then the view turns about screen axis
// 1, 2 or 3 by degrees.
void rotate_view_recentred(graphics_state& g, merge::merge_context& mc, int32_t axis, float degrees);

// The centre and zoom that bring the middle of a (non-empty) screen box,
// measured under the current matrix, to the middle of the window and its
// larger side to 95% of it, less the perspective allowance. False (nothing
// changed) for an empty box or a view without a positive scale and zoom.
bool fit_view_to_screen_box(physical_view_state& view, const physical_view_matrix& matrix, const screen_box& box);

// The screen box of the shown mesh (exploded when that picture is on), the
// picture items, the shown surfaces and 3D curves, measured in parallel
// projection as the part phase's "center" measures it; its middle becomes the
// middle of the window and its larger side 95% of it (less the perspective
// allowance); a box below 9.5e-6 of the zoom sets the zoom to 100000.
// False when nothing is shown in front of the eye: the view is unchanged.
bool centre_picture(graphics_state& g, merge::merge_context& mc);

}  // namespace hf::graphics
