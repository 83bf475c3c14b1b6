// The 2D slice window of the merge phase: a small graphics window titled
// "2D Slice" that plots one column of a radius grid surface (z against the
// radius of a polar grid or against x of a Cartesian one). This file holds
// the window's shared state, what it asks of the window layer, its opening,
// its placement, its event handler and the stepping between columns.
// Elsewhere open_slice_window is known as draw_slice_window_frame,
// mark_slice_in_picture as redraw_slice_window and pick_slice_by_pointer as
// slice_pointer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "graphics/display/pixel_buffer.h"
#include "graphics/graphics_state.h"
#include "graphics/view/polyline_buffer.h"
#include "platform/draw/colours.h"
#include "run/work_space/work_space.h"

namespace hf::graphics {

inline constexpr int32_t merge_window_phase = 4;
inline constexpr int32_t slice_refresh_bit = 0x100;

using platform::draw::basic_colour_defaults;
// The entries the slice window draws in.
enum class slice_colour : int { red = 1, green = 2, blue = 3, black = 4, yellow = 6, white = 7 };
// Makes an entry of the basic colour table the current colour.
void set_slice_colour(slice_colour c);

struct slice_window_state {
  int32_t kind = 0;  // in the window kind table; 0 while closed
  int32_t width = 0, height = 0;
  int32_t x = 0, y = 0;  // screen position of the client area, y from the bottom
  int32_t pointer_origin_x = 0, pointer_origin_y = 0;
  int32_t offset_x = 0, offset_y = 0;  // always 0
  int32_t shown_surface = 0;           // 0: the next showing redraws the whole window
  int32_t shown_column = 0;
  int32_t char_width = 0;
  float char_height = 0, descent = 0;
  int32_t title_length = 0;
  float horizontal_low = 0, horizontal_high = 0, vertical_low = 0, vertical_high = 0;
  float plot_left = 0, plot_bottom = 0, plot_width = 0, plot_height = 0;
  float text_offset = 0;  // added to a text position to centre one line on it
  std::array<float, 2> title_position{}, value_position{}, readout_position{};
  std::string title;
};

// One motion wait of a drag, screen pixels: the button whose event ends the
// drag, its start, the motion threshold and the rectangle that counts as
// inside (bounds included).
struct slice_drag_request {
  int32_t stop_type = 1;
  int32_t start_x = 0, start_y = 0;
  int32_t threshold = 2;
  int32_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};

// The raster area of the current window as picking reads it: the display
// picture's mask (pixel_count / 32 + 1 words) then its 16-bit depths, or the
// view picture's image record, with the display raster's size and the
// scaling of its depths.
struct slice_raster_area {
  std::span<const int32_t> words;
  int32_t width = 0, height = 0;
  int64_t pixel_count = 0;
  float depth_scale = 1, depth_offset = 0;
};

// What the slice window asks of the window layer (app/ fills it; tests fill
// it over the headless display). An unset entry counts as "no window".
struct slice_window_services {
  std::function<int32_t()> window_phase;  // window_phase_word
  // Mode 0 recalls the stored placement (the default one before any was
  // stored), any other mode stores it.
  std::function<void(int32_t& x, int32_t& y, int32_t& width, int32_t& height, int mode)> geometry;
  // Opens a graphics window from preferences (size, position, both titles),
  // gives it a free dynamic kind (written to kind) and makes it current;
  // returns its id, 0 when none could be opened.
  std::function<int32_t(int32_t& kind, int32_t x, int32_t y, int32_t width, int32_t height, std::string_view title)>
      open_window;
  // get_window_handle: the id of kind |k|, 0 when none; k < 0 also makes it current.
  std::function<int32_t(int32_t k)> window_handle;
  // Destroys window id and frees its kind.
  std::function<void(int32_t id, int32_t kind)> close_window;
  // wait_for_event: 1 moved inside, 0 moved outside, -1 the stop event came.
  std::function<int(const slice_drag_request& r, bool first, int32_t& dx, int32_t& dy)> wait_for_event;
  std::function<void()> beep;
  // The physical window: its picture frame (x0, y0, width, height in window
  // units), whether a picture view is set up in it, its pixel origin and size.
  std::function<std::array<float, 4>()> physical_picture_frame;
  std::function<bool()> is_physical_window;
  std::function<std::array<int32_t, 4>()> physical_window_geometry;
  // The raster area of the current window (depth buffer of the display
  // picture, image record of the view picture) with the display picture's
  // raster; an empty area when it has none.
  std::function<slice_raster_area()> current_raster_area;
  // Sets the image colour under each buffered pixel (the view picture's).
  std::function<void(pixel_buffer& b)> save_pixel_colours;
};

// The two services of picking that turn a picture point back into the model.
struct slice_pick_services {
  // The model point that the view maps to (u, v, depth).
  std::function<std::array<float, 3>(float u, float v, float depth)> view_point_to_model;
  // The first radius grid a ray (far point, then near point) meets: status 0
  // with the point, else non-zero.
  std::function<int32_t(const std::array<float, 3>& far_point, const std::array<float, 3>& near_point,
                        std::array<float, 3>& hit)>
      ray_hit_radius_grids;
};

// The window with everything that lives as long as it: one for the process.
struct slice_window {
  slice_window_state state;
  int32_t opened_once = 0;
  int32_t cursor_index = 0;          // slice_cursor_index: 0 no cursor
  int32_t pending_refresh_word = 0;  // bit 0x100: redraw the mark in the physical window
  slice_window_services services;
  slice_pick_services picking;
  polyline_buffer polyline{.sink = platform_polyline_sink()};
  pixel_buffer pixels;
};

// What every slice routine reads: the window, the surfaces and the physical
// window's view.
struct slice_call {
  slice_window& window;
  run::work_space& ws;
  int32_t surface_count = 0;
  graphics_state& g;
  int32_t display_mode = 0;  // display_mode_word of the merge phase
};

// The kind when the window is open, else 0; with a non-zero flag a closed
// window is opened first. Always 0 outside the merge phase.
int32_t open_slice_window(slice_call& c, int flag);
// Re-reads the placement after a move or resize and stores it.
void track_slice_window_geometry(slice_call& c);
// 1 when the event was handled (also when the window is not open), 0 for
// types it does not handle.
int handle_slice_window_event(slice_call& c, int32_t type, int32_t value, int32_t x, int32_t y);
// Column j + step; wraps into 1 .. nc on a polar grid whose columns make a
// full turn, else unwrapped.
int32_t next_slice_column(const slice_call& c, int32_t s, int32_t j, int32_t step);
// Asks for the slice mark in the physical window to be redrawn.
void request_window_refresh(slice_window& w);
// The refresh pass: while bit 0x100 is set, clears it and draws the mark.
void serve_slice_refresh(slice_call& c);

}  // namespace hf::graphics
