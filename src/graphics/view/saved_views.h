// Saved views and view pan of the two graphics windows: view 1 the physical
// window, view 2 the computational window. One saved record a view; save,
// restore, rotation about a screen axis, zoom, and a pan that re-centres the
// view on the middle depth of what the window shows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "graphics/graphics_state.h"
#include "graphics/view/index_projection.h"
#include "graphics/view/view_projection.h"

namespace hf::graphics {

struct saved_window_view {
  matrix3 rotation{};
  std::array<float, 3> centre{};
  std::array<float, 2> shift{};  // view 1 only
  float zoom = 0;
  float perspective = 0;
  std::array<float, 3> axis_scales{};
  float scale = 0;
};
using saved_window_views = std::array<saved_window_view, 2>;

// The depth ranges that a pan re-centres on; each comes from the layer that
// holds the shown picture (app/ or commands/ fill them). Unset: no
// re-centring.
struct view_pan_services {
  std::function<int32_t()> interface_phase;  // 3 part phase, 4 merge phase
  // Lowers near and raises far (preset 3.16e18 and -3.16e18) to the depths
  // of what the physical window shows, projected through the rebuilt view;
  // centre is the projected middle of model_extent (screen y, x, depth).
  using physical_range = std::function<void(const physical_view_state& view, physical_view_matrix& matrix,
                                            const std::array<float, 3>& centre, float& near, float& far)>;
  physical_range part_depth_range;   // phase 3
  physical_range merge_depth_range;  // phase 4
  // The middle depth of the part's corners shown in the computational
  // window under the rebuilt index view, -3.16e18 when none is shown.
  std::function<float(index_view_state& view)> index_middle_depth;
};

// The views that the operations work on.
struct window_views {
  physical_view_state& physical;
  physical_view_matrix& matrix;
  index_view_state& index;
  saved_window_views& saved;
  const view_pan_services& services;
};

void save_window_view(window_views& w, int32_t view);
// Copies the record back and rebuilds the view's matrix.
void restore_window_view(window_views& w, int32_t view);
// X/x, Y/y or Z/z names the screen axis; another letter only rebuilds.
void rotate_window_view(window_views& w, std::string_view axis_letter, float degrees, int32_t view);
// Multiplies the zoom; the matrix is not rebuilt (the zoom is the factor).
void zoom_window_view(window_views& w, float factor, int32_t view);
// Pans by (dx, dy) normalised screen units. A view with a zero scale, zoom
// or axis scale (no picture yet) is left as it stands; returns false then.
bool pan_window_view(window_views& w, float dx, float dy, int32_t view);

}  // namespace hf::graphics
