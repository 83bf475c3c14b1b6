// Picture window records: up to eight picture windows (the physical window
// and its children), each with the stored description that the window layout
// file keeps: its link, its panel choices and display flags, its corners and
// its view rotation. The snapshot of the live view state that a switch of
// windows saves and loads is kept by the picture drivers, not here.
#pragma once

#include <array>
#include <cstdint>

#include "ui/window_system/window_registry.h"

namespace hf::ui {

inline constexpr int32_t picture_window_count = 8;
inline constexpr int32_t picture_window_settings = 11;

using picture_settings = std::array<int32_t, picture_window_settings>;
// Row-major 3 x 3: rotation[3 (i - 1) + (j - 1)] is c(i, j).
using view_rotation = std::array<double, 9>;

struct picture_window_record {
  int32_t defined = 0;
  int32_t waiting_link = 0;
  int32_t option_10 = 0;         // 10 or 0
  int32_t option_11_to_14 = 11;  // 11 to 14
  int32_t option_7_to_9 = 7;     // 7 to 9
  int32_t linked_window = 0;     // the picture window that follows this one
  int32_t window_id = 0;         // 0: no window
  window_corners corners{};
  int32_t surface_interiors_off = 0;
  int32_t poor_flag = 0;
  int32_t software_graphics = 0;
  int32_t grey_scale = 0;
  int32_t caption = 0;
  int32_t axis_triad = 0;
  int32_t reference_grid = 0;
  view_rotation rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Read from the layout file: the window opens again with the physical
  // window of every phase, where the user last left it.
  bool is_stored_layout = false;
};

struct picture_windows {
  std::array<picture_window_record, picture_window_count + 1> records{};  // 1 to 8
  int32_t current_picture_window = 0;
  int32_t drawing_picture_window = 0;
  bool first_definition_done = false;
};

// Defines record n (1 to 8) from a stored description; other n do nothing.
void define_picture_window(picture_windows& pw, int32_t n, const window_corners& c, const picture_settings& s);
// The eleven settings that define_picture_window takes back.
picture_settings stored_picture_settings(const picture_window_record& r);
// Turns record n's stored rotation about axis 1 (x), 2 (y) or 3 (z) by degrees.
void rotate_picture_window_view(picture_windows& pw, int32_t n, int32_t axis, double degrees);
bool picture_window_in_use(const picture_window_record& r);

}  // namespace hf::ui
