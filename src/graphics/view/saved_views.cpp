// The saved view of each graphics window and the view changes of the
// interactive drags: restore, rotate, zoom and pan with depth re-centring.
#include "graphics/view/saved_views.h"

#include <cmath>

#include "run/settings/picture_setting_words.h"

namespace hf::graphics {
namespace saved_views_detail {

// Takes the place of the axis scales in the solves of pan_index, where index_axis_scales enter
// only through sx and sy.
constexpr std::array<float, 3> unit_divisors{1.0f, 1.0f, 1.0f};

// Centres are accumulated by addition, so one infinite or NaN move would stay in the view for
// good; the pans test each solved move here before they store it.
bool all_components_finite(const std::array<float, 3>& v) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The third row of the row-major rotation gives the depth of c along the line of sight, before the
// view scale is applied.
float row3_dot(const matrix3& r, const std::array<float, 3>& c) { return r[6] * c[0] + r[7] * c[1] + r[8] * c[2]; }

// The count of 0 and the empty lists mean that no point is projected; the call is made for the
// matrix alone.
void rebuild_physical(window_views& w) {
  set_view_matrix_project_lists(w.physical, w.matrix, 0, {}, {}, {}, {}, {}, {}, w.physical.axis_scales, {},
                                w.physical.zoom_factor);
}

void rebuild_index(window_views& w) {
  rebuild_index_view_matrix(w.index, w.index.index_rotation, w.index.index_axis_scales);
}

void rebuild_window_view(window_views& w, int32_t view) {
  if (view == 1) rebuild_physical(w);
  if (view == 2) rebuild_index(w);
}

// Moves the physical view's centre along the line of sight to the middle
// depth of what the window shows.
void recentre_physical_depth(window_views& w) {
  physical_view_state& v = w.physical;
  const int32_t phase = w.services.interface_phase ? w.services.interface_phase() : 0;
  // The empty last arm makes the conditional yield a copy, which the const reference keeps alive
  // to the end of the function. Phases other than 3 and 4 get an empty function and leave the
  // centre where it is.
  const auto& range = phase == 3 ? w.services.part_depth_range
                      : phase == 4 ? w.services.merge_depth_range
                                   : view_pan_services::physical_range{};
  if (!range) return;
  std::array<float, 3> middle{};
  // Entries 0 to 2 are the low corner and 3 to 5 the high one, so 2 and 6 on an axis give 4. An
  // extent whose first low exceeds its high is taken as unset, and the origin is used.
  if (v.model_extent[0] <= v.model_extent[3])
    for (std::size_t a = 0; a < 3; ++a) middle[a] = (v.model_extent[a] + v.model_extent[3 + a]) / 2.0f;
  std::array<float, 3> centre{};  // screen y, screen x, depth
  const int32_t one = 1;
  // Projects the one middle point and also brings the matrix up to date with the centre that
  // pan_physical has just moved; range needs both.
  set_view_matrix_project_lists(v, w.matrix, 1, {&centre[0], 1}, {&centre[1], 1}, {&centre[2], 1},
                                {&middle[0], 1}, {&middle[1], 1}, {&middle[2], 1}, v.axis_scales, {&one, 1},
                                v.zoom_factor);
  // The inverted start lets the first depth found replace both ends. If near is still huge_real
  // afterwards, nothing was shown and the centre stays.
  float near = huge_real, far = -huge_real;
  range(v, w.matrix, centre, near, far);
  if (far < near) far = near;
  if (!(near < huge_real)) return;
  const float mid = (near + far) / 2.0f;
  // The middle depth goes back to model units and loses the depth the centre already has: mid 6,
  // scale 2 and a centre depth of 1 give t = 2.
  const float t = mid / v.model_to_view_scale - row3_dot(v.view_rotation, v.rotation_centre);
  const std::array<float, 3> move = solve_3x3_cramer(v.view_rotation, v.axis_scales, {0.0f, 0.0f, t});
  if (!all_components_finite(move)) return;
  // This overwrites the screen move that pan_physical stored, so after a re-centring
  // pan_displacement holds the depth move.
  v.pan_displacement = move;
  for (std::size_t a = 0; a < 3; ++a) v.rotation_centre[a] += move[a];
}

bool pan_physical(window_views& w, float dx, float dy) {
  physical_view_state& v = w.physical;
  // In shift mode the pan changes only the screen shift; the centre and its depth are left alone.
  if (v.shift_mode == 1) {
    v.screen_shift[0] -= dx;
    v.screen_shift[1] -= dy;
    rebuild_physical(w);
    return true;
  }
  const float sx = v.axis_scales[0] * v.model_to_view_scale * v.zoom_factor;
  const float sy = v.axis_scales[1] * v.model_to_view_scale * v.zoom_factor;
  // No picture yet (scale 0) or a degenerate scale: nothing to pan.
  if (sx == 0.0f || sy == 0.0f || v.axis_scales[2] == 0.0f) return false;
  // Widens the move for perspective. The angle is in radians: angle 0 gives q = 1, while distance
  // 1 with a right angle gives 1 + 2 * 1 * tan(45 degrees) = 3.
  const float q = 1.0f + 2.0f * v.object_distance * std::tan(v.perspective_angle / 2.0f);
  const std::array<float, 3> move = solve_3x3_cramer(v.view_rotation, v.axis_scales, {q * dx / sx, q * dy / sy, 0.0f});
  if (!all_components_finite(move)) return false;
  v.pan_displacement = move;
  for (std::size_t a = 0; a < 3; ++a) v.rotation_centre[a] -= move[a];
  // Must follow the centre move, as the depths are measured in the panned view. It may move the
  // centre again, hence the rebuild after it.
  recentre_physical_depth(w);
  rebuild_physical(w);
  return true;
}

bool pan_index(window_views& w, float dx, float dy) {
  index_view_state& v = w.index;
  const float sx = v.index_axis_scales[0] * v.index_scale * v.index_zoom_factor;
  const float sy = v.index_axis_scales[1] * v.index_scale * v.index_zoom_factor;
  if (sx == 0.0f || sy == 0.0f) return false;
  const float q = 1.0f + 2.0f * index_object_distance * std::tan(v.index_perspective_angle / 2.0f);
  const std::array<float, 3> move = solve_3x3_cramer(v.index_rotation, unit_divisors, {q * dx / sx, q * dy / sy, 0.0f});
  if (!all_components_finite(move)) return false;
  v.index_pan_displacement = move;
  for (std::size_t a = 0; a < 3; ++a) v.index_centre[a] -= move[a];
  // index_middle_depth reads the view as panned, so the matrix has to be rebuilt before the call.
  rebuild_index(w);
  const float mid = w.services.index_middle_depth ? w.services.index_middle_depth(v) : -huge_real;
  // An unset service and a window that shows nothing both give -huge_real and skip the
  // re-centring; the pan itself still stands and returns true.
  if (mid > -huge_real) {
    const float t = mid / v.index_scale - row3_dot(v.index_rotation, v.index_centre);
    const std::array<float, 3> back = solve_3x3_cramer(v.index_rotation, unit_divisors, {0.0f, 0.0f, t});
    if (all_components_finite(back)) {
      v.index_pan_displacement = back;
      for (std::size_t a = 0; a < 3; ++a) v.index_centre[a] += back[a];
    }
  }
  rebuild_index(w);
  return true;
}

}  // namespace saved_views_detail

void save_window_view(window_views& w, int32_t view) {
  if (view == 1) {
    const physical_view_state& v = w.physical;
    w.saved[0] = {v.view_rotation, v.rotation_centre, v.screen_shift, v.zoom_factor,
                  v.perspective_angle, v.axis_scales, v.model_to_view_scale};
  } else if (view == 2) {
    const index_view_state& v = w.index;
    // The whole record is replaced, so its old shift is passed through to survive. The values must
    // keep the field order of saved_window_view.
    w.saved[1] = {v.index_rotation, v.index_centre, w.saved[1].shift, v.index_zoom_factor,
                  v.index_perspective_angle, v.index_axis_scales, v.index_scale};
  }
}

void restore_window_view(window_views& w, int32_t view) {
  if (view == 1) {
    const saved_window_view& s = w.saved[0];
    physical_view_state& v = w.physical;
    v.view_rotation = s.rotation;
    v.rotation_centre = s.centre;
    v.screen_shift = s.shift;
    v.zoom_factor = s.zoom;
    v.perspective_angle = s.perspective;
    v.axis_scales = s.axis_scales;
    v.model_to_view_scale = s.scale;
  } else if (view == 2) {
    const saved_window_view& s = w.saved[1];
    index_view_state& v = w.index;
    v.index_rotation = s.rotation;
    v.index_centre = s.centre;
    v.index_zoom_factor = s.zoom;
    v.index_perspective_angle = s.perspective;
    v.index_axis_scales = s.axis_scales;
    v.index_scale = s.scale;
  }
  saved_views_detail::rebuild_window_view(w, view);
}

void rotate_window_view(window_views& w, std::string_view axis_letter, float degrees, int32_t view) {
  // Needed ahead of the choice of rotation below, which would take any view other than 1 for the
  // index view.
  if (view != 1 && view != 2) return;
  int32_t code = 0;
  // Only the first character counts; an empty name leaves code at 0 and ends in a plain rebuild.
  if (!axis_letter.empty()) {
    switch (axis_letter[0]) {
      case 'X': case 'x': code = 1; break;
      case 'Y': case 'y': code = 2; break;
      case 'Z': case 'z': code = 3; break;
      default: break;
    }
  }
  if (code != 0) rotate_view_about_axis(view == 1 ? w.physical.view_rotation : w.index.index_rotation, code, degrees);
  saved_views_detail::rebuild_window_view(w, view);
}

void zoom_window_view(window_views& w, float factor, int32_t view) {
  // A zoom beyond the limits is not taken: the view stays as it is.
  if (view == 1) (void)run::zoom_within_limits(w.physical.zoom_factor, factor, w.physical.zoom_factor);
  if (view == 2) (void)run::zoom_within_limits(w.index.index_zoom_factor, factor, w.index.index_zoom_factor);
}

bool pan_window_view(window_views& w, float dx, float dy, int32_t view) {
  if (view == 1) return saved_views_detail::pan_physical(w, dx, dy);
  if (view == 2) return saved_views_detail::pan_index(w, dx, dy);
  return false;
}

}  // namespace hf::graphics
