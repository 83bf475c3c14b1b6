// The zoom and frame drags of the view.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace hf::ui {

struct view_drag_state {
  // The model box (xmin, xmax, ymin, ymax, zmin, zmax) of the part of the
  // physical view inside a rectangle of normalised window coordinates
  // (umin, umax, vmin, vmax); false when it cannot be had. A frame drag
  // while the view-action flag is 1 makes it the framed window's extent;
  // unset: the extent stays as it is.
  std::function<bool(const std::array<float, 4>& rectangle, std::array<float, 6>& box)> framed_model_box;
  // 1 when radius-grid surfaces took part in the last framed box (their
  // zoom windows were set), else 0; kept until the next frame.
  int32_t view_action_flag = 0;
};

}  // namespace hf::ui
