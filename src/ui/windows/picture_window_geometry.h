// The geometry of the two picture windows as their layout leaves it: pixel
// size, drawing extent, scale, frame corners and the inner panes.
#pragma once

#include <array>
#include <cstdint>

namespace hf::ui {

struct picture_window_geometry {
  std::array<std::array<float, 2>, 4> frame{};  // the frame corners, drawing units
  int32_t pixel_width = 0, pixel_height = 0;
  int32_t extent_width = 0, extent_height = 0;
  int32_t origin_x = 0, origin_y = 0;
  float char_x = 0, char_y = 0;
  float border_x = 0, border_y = 0;
  float scale_y = 1, scale_x = 1;  // drawing units per pixel
  int32_t char_width = 0, char_height = 0;
};

struct pane_rectangle {
  float left = 0, right = 0, bottom = 0, top = 0;
};

struct picture_window_layouts {
  picture_window_geometry physical, computational;
  // Previous and current inner rectangle of each pane.
  pane_rectangle physical_previous, physical_pane, computational_previous, computational_pane;
  int32_t frame_line_width = 3;
  // Set by the Graphics Environment panel: 7 "Wire", 8 "Hide", 9 "Fill", 0 none.
  int32_t picture_choice = 0;
  int32_t hardware_graphics_word = 0;
};

struct picture_area {
  float x = 0, y = 0, width = 0, height = 0;
};

}  // namespace hf::ui
