// What the selection routines of the physical window need of the model and
// of the window layers above: the model tables they read, and the window,
// drawing, cursor, console and event services as hooks that the mouse
// dispatcher (or a test) fills. An unset hook does nothing (a query answers
// 0 or "no window").
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "graphics/graphics_state.h"
#include "graphics/selection/object_selection_set.h"
#include "graphics/selection/selection_geometry.h"
#include "graphics/view/polyline_buffer.h"
#include "run/work_space/work_space.h"

namespace hf::graphics {

// The model the selection reads and (for hiding) writes.
struct selection_model {
  run::work_space& ws;
  const graphics_state& g;
  int32_t surface_count = 0;
  int32_t part_count = 0;         // state word 16
  int32_t global_node_count = 0;  // N of ws_slot::global_nodes
};

struct selection_event {
  int32_t type = 0, value = 0, x = 0, y = 0;
};

// The physical window's size in window units, its pixel origin and the
// window units a pixel.
struct physical_window_units {
  float width = 0, height = 0;
  float origin_x = 0, origin_y = 0;
  float units_per_pixel_x = 1, units_per_pixel_y = 1;
};

struct selection_window_services {
  // Makes the physical window current; false when there is none.
  std::function<bool()> make_physical_current;
  // The picture frame by the frame mode the last picture set-up left
  // (0 the whole window, 1 the picture pane).
  std::function<picture_frame_box()> picture_frame;
  // get_physical_picture_frame: none when the phase gives no frame.
  std::function<std::optional<picture_frame_box>()> physical_picture_frame;
  std::function<physical_window_units()> window_units;
  // Drawing: exclusive-or (2 on, 1 on again, 0 off and flushed), the
  // highlight colour code, the line width, a flush (flush_drawing), and a
  // polyline in window drawing coordinates.
  std::function<void(int32_t mode)> set_xor_drawing;
  std::function<void(int32_t code)> set_face_direction_colour;
  std::function<void(int32_t width)> set_line_width;
  std::function<void(int32_t code)> flush_drawing;
  std::function<void(std::span<const std::array<float, 2>> points)> draw_window_polyline;
  // The polyline buffer of the current window for the mapped drawings.
  polyline_buffer* polylines = nullptr;
  // 1: highlights are removed by redrawing the windows.
  std::function<int32_t()> highlight_redraw_query;
  // The pick menu, set panel, point-set and slice-window refresh requests,
  // posted in that order.
  std::function<void()> post_highlight_refreshes;
  // Events: the blocking read (none when the input has ended), the poll.
  std::function<std::optional<selection_event>()> read_event;
  std::function<bool()> test_event;
  std::function<void(int32_t window)> flush_pending_events;
  std::function<void(const selection_event& e)> restore_output_state;
  // Cursors: target (1 on, 0 the arrow), busy, arrow.
  std::function<void(int32_t on)> set_target_cursor;
  std::function<void()> show_busy_cursor;
  std::function<void()> show_arrow_cursor;
  std::function<void()> beep;
  // A whole line of the text console (the line in progress closed first,
  // the next one opened after it).
  std::function<void(std::string_view text)> console_line;
  std::function<bool()> mouse_actions_blocked;
  std::function<bool()> hardware_picture;
};

}  // namespace hf::graphics
