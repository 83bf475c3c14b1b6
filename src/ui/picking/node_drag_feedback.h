// The exclusive-or feedback of a node drag: the node's small cross at A, a
// line from A to the moving end B and the cross-hair at B. Drawing a figure
// again removes it, so each step draws the old figure and then the new one.
#pragma once

#include <algorithm>

#include "ui/picking/pick_geometry.h"

namespace hf::ui {

struct pick_context;

// The picture pane: window point = (width u + left, height v + bottom).
struct node_drag_pane {
  float left = 0, bottom = 0, width = 1, height = 1;
  [[nodiscard]] window_point window_of(const screen_point& s) const {
    return {width * s.u + left, height * s.v + bottom};
  }
  [[nodiscard]] bool contains(const window_point& w) const {
    return width != 0 && height != 0 && w.x >= std::min(left, left + width) && w.x <= std::max(left, left + width) &&
           w.y >= std::min(bottom, bottom + height) && w.y <= std::max(bottom, bottom + height);
  }
};

struct node_drag_feedback {
  pick_context& pc;
  float fx = 1, fy = 1;  // window units per pixel
  float hx = 2, hy = 2;  // cross half-sizes
  node_drag_pane pane;
  screen_point s0;  // the node
  window_point a;   // its window point

  // The figure with the moving end at s.
  void show(const screen_point& s) const;
  // The figure with its end at `from` replaced by the one with its end at `to`.
  void move(const screen_point& from, const screen_point& to) const;
  // Removes the figure with its end at `last`.
  void erase(const screen_point& last) const;
};

}  // namespace hf::ui
