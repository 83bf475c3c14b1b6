// The render control popup of the physical window: lighting, the light source
// turned by the mouse, specular power, grey scale, grid lines and the output
// of the view picture (screen or a raster image for the picture file), with
// the window-management submenu; and the turning of a light source.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "graphics/raster/render_lighting.h"

namespace hf::graphics {

// 0 at program start.
struct render_popup_state {
  int32_t built = 0;
  int32_t main_popup = 0;
  int32_t lighting_menu = 0, specular_menu = 0, grey_scale_menu = 0, grid_lines_menu = 0;
  int32_t output_menu = 0, resolution_menu = 0;
  // 0 the view goes to the screen; 1 into an 8-bit grey, 2 into a 32-bit
  // colour raster image for the raster picture file.
  int32_t output_state = 0;
  // The emptying of the popup store the menus were made in: the store is
  // emptied at each run, so the menus are made again when it changes.
  uint32_t store_generation = 0;
};

// What the popup needs of the render set-up and of the layers above.
struct render_popup_services {
  // Sets up (0) or switches the colour state: -1 the screen, -2 a grey,
  // -3 a colour raster image. Unset: nothing.
  std::function<void(int32_t mode)> init_render_state;
  // The grid-lines switch: answers 1 when it was 1, then stores a request
  // of 0 or 1 (others only ask). Unset: answers 1 and stores nothing.
  std::function<int32_t(int32_t request)> software_graphics_flag;
  // The Graphics Environment panel's choice of the group of an option code.
  // Unset: the panel's first states (first_graphics_option_state).
  std::function<int32_t(int32_t code)> query_graphics_option;
  // The window-management popup (items 81 to 89) and its actions. Unset:
  // the popup has no such submenu and the codes do nothing.
  std::function<int32_t()> window_control_menu;
  std::function<void(int32_t code)> window_control_action;
  // Appends command text to the command history (text, reset, line feed,
  // group). Unset: nothing is recorded.
  std::function<void(std::string_view text, int reset, int line_feed, int group)> append_history_text;
  // Shows a popup menu and answers the chosen code. Unset: the platform's
  // show_popup_menu.
  std::function<int32_t(int32_t menu)> show_popup_menu;
};

// The answer of the Graphics Environment panel in its first states (Phys,
// Wire, Rotate, the Display List tab, Surface, Region, Label, X, Y and Z on).
int32_t first_graphics_option_state(int32_t code);

// The Control-click in the physical window: sets up the render state,
// shows the popup unless the panel's picture choice is Wire or Hide (or no
// colour model is known) and performs the chosen item.
void window_control_popup(render_popup_state& popup, render_state& rs, const render_popup_services& services);

// Makes the popup on first use (and again in a new run), else brings its
// ticks and dimmed items up to date with the state.
void build_render_popup(render_popup_state& popup, render_state& rs, const render_popup_services& services);

// 1 while lighting is on and a source is selected for rotation.
[[nodiscard]] int32_t light_rotation_active(const render_state& rs);

// Turns the selected source to (sin theta, sin phi cos theta, cos phi cos theta)
// (radians from the pointer position) and records "tvv" in the history so
// the picture is drawn again.
void rotate_light_source(render_state& rs, const render_popup_services& services, float theta, float phi);

}  // namespace hf::graphics
