// The changes the merge-phase view commands make to the view of the
// physical window: stretching, fixing and unfixing, the return to the
// initial or fixed view, and one frame of an animation between saved views.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/graphics_state.h"
#include "graphics/view/index_projection.h"
#include "graphics/view/view_projection.h"

namespace hf::graphics {

// axis 0: all three factors, 1 x, 2 y, 3 z; factor > 0. The eye distance
// and the clip offset grow with the model diagonal stretched by the new
// factor (left as they are for a box of zero length), then the factor is
// stored.
void scale_view(physical_view_state& view, int32_t axis, float factor);

// Folds the pan of a fixed view into the rotation centre: the pan words are
// converted to model units and kept so, the centre becomes the fixed centre
// moved by them, and the next rotation re-centres on the visible depth.
void fold_pan_into_centre(physical_view_state& view);

// fix: a pan made while fixed is folded in first; the rotation and centre
// are recorded, the pan cleared and the view fixed.
void fix_view(physical_view_state& view);
// unfix: only a fixed view changes: its pan is folded in and it is no
// longer fixed.
void unfix_view(physical_view_state& view);

// Zoom 1, eye distance 1.5 and clip offset 0; a fixed view goes back to its
// fixed rotation and centre with no pan, any other to the identity rotation
// (true: the caller computes the model extent, centre and scale again).
// The axis factors and the perspective angle are kept.
[[nodiscard]] bool restore_view(physical_view_state& view);

// Rotation (nine words, the saved view's columns being the view's rows),
// centre, zoom and perspective angle of an animation frame.
void set_view_frame(physical_view_state& view, const std::array<float, 9>& rotation,
                    const std::array<float, 3>& centre, float zoom, float perspective);

// The view from the box low .. high of what is shown: an empty x extent
// becomes -1 .. 1 (true: the extent was defaulted), an empty y or z extent
// too, an extent narrower than 3.16e-18 is widened about its middle; the
// model-to-view scale is 1 over the axis-scaled diagonal (1 for a box
// without one) and the rotation centre the middle of the box.
[[nodiscard]] bool set_view_from_model_box(physical_view_state& view, std::array<float, 3> low,
                                           std::array<float, 3> high);

// The computational window's views: a move of t screen units (the centre
// moves in index space, the eye allowance of the index perspective
// included), the centre moved along the view direction to a projected depth
// (as project_index_grid_view measures it, not centred), and the fit of the
// centre and zoom to a screen box (x, y and the normalised depth of
// project_index_grid_3d in parallel; the matrix current). The fit changes
// nothing for an empty box and returns false.
void pan_index_view(index_view_state& view, pan_direction direction, float t);
void move_index_centre_to_depth(index_view_state& view, float depth);
[[nodiscard]] bool fit_index_view_to_box(index_view_state& view, const std::array<float, 3>& low,
                                         const std::array<float, 3>& high);

}  // namespace hf::graphics
