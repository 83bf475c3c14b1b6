// View changes of the merge-phase view commands: scaling, fixing, restoring
// and the frames of the view animation.
#include "graphics/view/view_commands.h"

#include <algorithm>
#include <cmath>

#include "graphics/view/view_projection.h"
#include "run/utilities/numeric_geometry.h"

namespace hf::graphics {

// Edits the physical and index view states in place; no projection matrix is rebuilt and nothing
// is drawn here. While shift_mode is 1 a pan sits in screen_shift, and fix_view and unfix_view go
// through fold_pan_into_centre to move it into the rotation centre. Moves given in screen units
// become model or index moves through solve_3x3_cramer, with the view rotation as its matrix.
void scale_view(physical_view_state& view, int32_t axis, float f) {
  std::array<float, 3> size{};
  for (std::size_t a = 0; a < 3; ++a) size[a] = view.model_extent[3 + a] - view.model_extent[a];
  const float before = std::sqrt(size[0] * size[0] + size[1] * size[1] + size[2] * size[2]);
  if (before > 0.0f) {
    std::array<float, 3> stretched = size;
    // Dividing by the factor still stored makes the growth relative to the present stretch, so
    // axis_scales may be overwritten only after this loop. With axis 1, f 2, an old factor of 1
    // and a box 3 by 4 by 0, the diagonal goes from 5 to about 7.21 and both distances grow by
    // 1.44.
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
  // p is the eye distance over the focal distance 0.5 / tan(angle / 2), which carries a shift on
  // the screen to the depth of the centre; it is 1 for a zero angle.
  const float p = 1.0f + 2.0f * view.object_distance * std::tan(view.perspective_angle / 2.0f);
  // The solve below undoes the axis factors; dividing by them here as well
  // would move the centre by the square of a factor other than 1.
  view.screen_shift[0] = p * view.screen_shift[0] / (view.model_to_view_scale * view.zoom_factor);
  view.screen_shift[1] = p * view.screen_shift[1] / (view.model_to_view_scale * view.zoom_factor);
  const std::array<float, 3> v =
      solve_3x3_cramer(view.view_rotation, view.axis_scales, {view.screen_shift[0], view.screen_shift[1], 0.0f});
  // The pan words hold the whole pan since the view was fixed, so they are added to fixed_centre,
  // not to the present centre. A second call before they are cleared would convert them twice.
  for (std::size_t a = 0; a < 3; ++a) view.rotation_centre[a] = view.fixed_centre[a] + v[a];
  view.centre_moved_flag = 1;
}

void fix_view(physical_view_state& view) {
  // Must come first: the fold starts from the old fixed_centre, which is overwritten below.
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

bool set_view_from_model_box(physical_view_state& view, std::array<float, 3> low, std::array<float, 3> high) {
  // Taken before the loop replaces an empty extent.
  const bool defaulted = high[0] < low[0];
  float widest = 0.0f;
  for (std::size_t a = 0; a < 3; ++a) {
    if (high[a] >= low[a]) widest = std::max(widest, high[a] - low[a]);
  }
  const float narrowest = run::flat_axis_half_width(widest);
  std::array<float, 3> widths{};
  for (std::size_t a = 0; a < 3; ++a) {
    if (high[a] < low[a]) {
      low[a] = -1.0f;
      high[a] = 1.0f;
    } else if (high[a] - low[a] < narrowest) {
      const float middle = (low[a] + high[a]) / 2.0f;
      low[a] = middle - narrowest;
      high[a] = middle + narrowest;
    }
    view.model_extent[a] = low[a];
    view.model_extent[3 + a] = high[a];
    widths[a] = (high[a] - low[a]) * view.axis_scales[a];
    view.rotation_centre[a] = (low[a] + high[a]) / 2.0f;
  }
  view.model_to_view_scale = run::inverse_diagonal_scale(widths);
  return defaulted;
}

void pan_index_view(index_view_state& view, pan_direction direction, float t) {
  const bool vertical = direction == pan_direction::up || direction == pan_direction::down;
  const float f = 1.0f + 2.0f * std::tan(view.index_perspective_angle / 2.0f) * index_object_distance;
  const float a = view.index_axis_scales[vertical ? 1 : 0];
  const float per_unit = a * view.index_scale * view.index_zoom_factor;
  // Written as a negation so that a NaN product also leaves the view alone.
  if (!(per_unit > 0.0f)) return;
  const float delta = f * t / per_unit;
  const std::array<float, 3> rhs = vertical ? std::array<float, 3>{0.0f, delta, 0.0f}
                                            : std::array<float, 3>{delta, 0.0f, 0.0f};
  const std::array<float, 3> move = solve_3x3_cramer(view.index_rotation, {1.0f, 1.0f, 1.0f}, rhs);
  // The centre moves against the picture: right by t 0.1 with f 1 and per_unit 0.02 takes 5 index
  // units off the centre along screen x.
  const float sign = direction == pan_direction::up || direction == pan_direction::right ? -1.0f : 1.0f;
  for (std::size_t i = 0; i < 3; ++i) view.index_centre[i] += sign * move[i];
}

void move_index_centre_to_depth(index_view_state& view, float depth) {
  if (!(view.index_scale > 0.0f)) return;
  const matrix3& r = view.index_rotation;
  const float along = r[6] * view.index_centre[0] + r[7] * view.index_centre[1] + r[8] * view.index_centre[2];
  // Depth 0.5 at scale 0.1 with along 2 gives d 3: the centre then lies at 5, and 5 * 0.1 is 0.5.
  const float d = depth / view.index_scale - along;
  const std::array<float, 3> move = solve_3x3_cramer(r, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, d});
  for (std::size_t i = 0; i < 3; ++i) view.index_centre[i] += move[i];
}

bool fit_index_view_to_box(index_view_state& view, const std::array<float, 3>& low, const std::array<float, 3>& high) {
  const float zoom = view.index_zoom_factor, scale = view.index_scale;
  if (high[0] < low[0] || !(scale > 0.0f) || !(zoom > 0.0f)) return false;
  const std::array<float, 3>& tc = view.index_transformed_centre;
  // Undoes the screen mapping for the middle of the box, using the zoom and transformed centre of
  // the present picture. The transformed centre is not updated here, so it must be rebuilt before
  // another fit.
  const float u = (((low[0] + high[0]) / 2.0f - 0.5f) / zoom + tc[0]) / scale;
  const float v = (((low[1] + high[1]) / 2.0f - 0.5f) / zoom + tc[1]) / scale;
  const float depth_scale = view.index_depth_scale != 0.0f ? view.index_depth_scale : 1.0f;
  const float w = ((((low[2] + high[2]) / 2.0f) / depth_scale + view.index_depth_minimum) / zoom + tc[2]) / scale;
  view.index_centre = solve_3x3_cramer(view.index_rotation, {1.0f, 1.0f, 1.0f}, {u, v, w});
  const float side = std::max(high[0] - low[0], high[1] - low[1]);
  constexpr float fill = 0.95f, smallest_fill = 1e-5f, largest_zoom = 100000.0f;
  // A side of 0.19 at zoom 1 gives zoom 5. The first branch meets the second at 100000 and keeps a
  // box of zero size from dividing by zero.
  view.index_zoom_factor = side <= zoom * fill * smallest_fill ? largest_zoom : fill * zoom / side;
  return true;
}

}  // namespace hf::graphics
