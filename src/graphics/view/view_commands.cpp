// View changes of the merge-phase view commands: scaling, fixing, restoring
// and the frames of the view animation.
#include "graphics/view/view_commands.h"

#include <cmath>

#include "graphics/view/view_projection.h"

namespace hf::graphics {

void scale_view(physical_view_state& view, int32_t axis, float f) {
  std::array<float, 3> size{};
  for (std::size_t a = 0; a < 3; ++a) size[a] = view.model_extent[3 + a] - view.model_extent[a];
  const float before = std::sqrt(size[0] * size[0] + size[1] * size[1] + size[2] * size[2]);
  if (before > 0.0f) {
    std::array<float, 3> stretched = size;
    for (std::size_t a = 0; a < 3; ++a) {
      if (axis == 0 || axis == static_cast<int32_t>(a) + 1) stretched[a] = size[a] * f / view.axis_scales[a];
    }
    const float after =
        std::sqrt(stretched[0] * stretched[0] + stretched[1] * stretched[1] + stretched[2] * stretched[2]);
    view.object_distance *= after / before;
    view.slice_distance *= after / before;
  }
  for (std::size_t a = 0; a < 3; ++a) {
    if (axis == 0 || axis == static_cast<int32_t>(a) + 1) view.axis_scales[a] = f;
  }
}

void fold_pan_into_centre(physical_view_state& view) {
  const float p = 1.0f + 2.0f * view.object_distance * std::tan(view.perspective_angle / 2.0f);
  // The solve below undoes the axis factors; dividing by them here as well
  // would move the centre by the square of a factor other than 1.
  view.screen_shift[0] = p * view.screen_shift[0] / (view.model_to_view_scale * view.zoom_factor);
  view.screen_shift[1] = p * view.screen_shift[1] / (view.model_to_view_scale * view.zoom_factor);
  const std::array<float, 3> v =
      solve_3x3_cramer(view.view_rotation, view.axis_scales, {view.screen_shift[0], view.screen_shift[1], 0.0f});
  for (std::size_t a = 0; a < 3; ++a) view.rotation_centre[a] = view.fixed_centre[a] + v[a];
  view.centre_moved_flag = 1;
}

void fix_view(physical_view_state& view) {
  if (view.shift_mode == 1) fold_pan_into_centre(view);
  view.fixed_rotation = view.view_rotation;
  view.fixed_centre = view.rotation_centre;
  view.screen_shift = {0.0f, 0.0f};
  view.shift_mode = 1;
}

void unfix_view(physical_view_state& view) {
  if (view.shift_mode != 1) return;
  fold_pan_into_centre(view);
  view.shift_mode = 0;
}

bool restore_view(physical_view_state& view) {
  view.zoom_factor = 1.0f;
  view.object_distance = 1.5f;
  view.slice_distance = 0.0f;
  view.centre_moved_flag = 0;
  if (view.shift_mode == 1) {
    view.screen_shift = {0.0f, 0.0f};
    view.view_rotation = view.fixed_rotation;
    view.rotation_centre = view.fixed_centre;
    return false;
  }
  view.view_rotation = identity_matrix;
  return true;
}

void set_view_frame(physical_view_state& view, const std::array<float, 9>& rotation,
                    const std::array<float, 3>& centre, float zoom, float perspective) {
  view.view_rotation = rotation;
  view.rotation_centre = centre;
  view.zoom_factor = zoom;
  view.perspective_angle = perspective;
}

}  // namespace hf::graphics
