// The state of the line editor of 2D curves: the window's layout and
// controls (line_editor_state), the editor's own copy of the curve with its
// view box and colour records (line_editor_curve_buffer), the pending
// generated command (editor_command_queue), and the services through which
// the editor reaches the window layer and the picture drivers above it.
// One line_editor_session holds all of it for the process; the editor's
// routines take the session as their first argument.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hf::geometry {

// The editor's buttons, range fields and displays. Only 1 to 11 and 21 to 23
// are hit by the mouse; 12 to 20 are displays addressed by the panels'
// redraw routines. range_mode, active_panel, focus_field and hover_control
// hold these numbers; draw_control takes them signed (negative: unlit).
enum class line_editor_control : int32_t {
  none = 0,
  previous_arrow = 1,
  next_arrow = 2,
  node_ruler = 3,
  zoom_first_field = 4,
  zoom_last_field = 5,
  delete_first_field = 6,
  delete_last_field = 7,
  delete_button = 8,
  zoom_button = 9,
  insert_button = 10,
  edit_button = 11,
  insert_after_number = 12,
  insert_node_number = 13,
  insert_x_field = 14,
  insert_y_field = 15,
  edit_node_number = 16,
  edit_old_x_value = 17,
  edit_old_y_value = 18,
  edit_new_x_field = 19,
  edit_new_y_field = 20,
  end_button = 21,
  refresh_button = 22,
  rest_button = 23,
};
constexpr int32_t control_id(line_editor_control c) { return static_cast<int32_t>(c); }

inline constexpr int32_t line_editor_window_kind = 10;
inline constexpr int32_t line_editor_viewport = 3;
inline constexpr float node_slot_pixels = 6.0f;  // the narrowest slot of the node ruler
inline constexpr int right_column_chars = 21;      // width of the panel column in characters

// A point in the window's drawing units (or, in the curve buffer, a curve
// point: x and the store's z).
struct editor_point {
  float x = 0;
  float y = 0;
  bool operator==(const editor_point&) const = default;
};

// The ZOOM/DELETE panel: column edges left < b < c < right and row edges
// bottom < middle < top (ZOOM row above the middle, DELETE row below).
struct zoom_delete_edges {
  float left = 0, first_field_left = 0, last_field_left = 0, right = 0;  // x0, b, c, d
  float bottom = 0, middle = 0, top = 0;
};

// The INSERT panel: the button's right edge r = left + 7 c_w + l_x; the text
// rows (baselines before move_text's quarter-height shift) from the bottom.
struct insert_panel_edges {
  float left = 0, button_right = 0, right = 0;
  float bottom = 0, y_row = 0, x_row = 0, node_row = 0, button_bottom = 0, top = 0;
};

// The EDIT panel: rows from the bottom, the divider between the y and x
// halves, the button row.
struct edit_panel_edges {
  float left = 0, button_right = 0, right = 0;
  float bottom = 0, new_y_row = 0, old_y_row = 0, divider = 0, new_x_row = 0, old_x_row = 0,
        button_bottom = 0, top = 0;
};

// The END/REST/REFRESH row: REFRESH left .. rest_left, REST rest_left ..
// end_left, END end_left .. right.
struct end_row_edges {
  float left = 0, rest_left = 0, end_left = 0, right = 0;
  float bottom = 0, top = 0;
};

// The state of the number being typed into a text field.
struct number_entry_state {
  int32_t significant_digits = 0;  // s
  int32_t exponent_digits = 0;     // x
  int32_t point_seen = 0;
  int32_t next_column = 1;         // p, from 1
  int32_t exponent_seen = 0;
  int32_t exponent_column = 0;
  int32_t mantissa_digits = 0;     // d
  std::string text;                // the accepted characters, the exponent letter as "e"
};

// The editor's window, controls and node, range, panel and text fields. All
// geometry is in drawing units of the window (one unit a pixel when the
// window has the size it is laid out for). The set-up writes the geometry
// and the starting values; each redraw writes the geometry again for the
// window's present size; closing the window leaves every field as it was.
struct line_editor_state {
  // Node strip: corners (lower left, lower right, upper right, upper left),
  // the divider polyline (the two arrow-box edges and the middle line), the
  // ruler's inner box (same corner order), the marker's vertical extent and
  // the two arrow triangles (tip first).
  std::array<editor_point, 4> strip_corners{};
  std::array<editor_point, 6> strip_dividers{};
  std::array<editor_point, 4> ruler_corners{};
  float marker_bottom = 0, marker_top = 0;
  std::array<editor_point, 3> previous_arrow{};
  std::array<editor_point, 3> next_arrow{};
  float arrow_width = 0;  // width of an arrow box

  zoom_delete_edges zoom_delete;
  insert_panel_edges insert_panel;
  edit_panel_edges edit_panel;
  // The square curve area (lower left, lower right, upper right, upper left).
  std::array<editor_point, 4> curve_frame{};
  end_row_edges end_row;

  int32_t window_width = 0, window_height = 0;  // pixels, read from the window
  int32_t extent_width = 0, extent_height = 0;  // pixels: the size laid out for
  int32_t origin_x = 0, origin_y = 0;           // screen pixels, lower left, y upward
  float char_width = 0, char_height = 0;        // c_w, c_h
  float line_width_x = 0, line_width_y = 0;     // l_x, l_y
  float scale_y = 1, scale_x = 1;               // s_y, s_x: extent / size
  float slot_width = node_slot_pixels;
  float old_x = 0, old_y = 0;                   // the EDIT node's coordinates as shown
  int32_t cell_width = 0, cell_height = 0;      // character_cell_size at set-up, pixels

  int32_t first_shown_node = 0, last_shown_node = 0;  // ends of the ruler's page
  int32_t node_count = 0;       // N as the editor knows it
  int32_t current_node = 0;     // 0 .. N; 0 the position before the first node
  int32_t shown_slots = 1;      // min(N + 1, slots that fit)
  int32_t hover_control = 0;    // the control under the pointer, 0 none
  int32_t zoom_first = 1, zoom_last = 0;
  int32_t zoom_anchor = 0;      // while the ZOOM range is dragged
  int32_t delete_first = 0, delete_last = 0;
  int32_t delete_anchor = 0;    // while the DELETE range is dragged
  int32_t insert_after = 0, insert_node = 0;  // INSERT panel
  int32_t edit_node = 1;        // EDIT panel, at least 1
  number_entry_state number_entry;
  int32_t range_press_flag = 0; // 1 after a left press on a range field until the release
  int32_t range_mode = control_id(line_editor_control::zoom_button);  // 9 ZOOM or 8 DELETE
  int32_t focus_field = 0;      // 14, 15, 19 or 20; 0 none
  int32_t cursor_column = 1;    // 1-based column of the text cursor
  int32_t active_panel = 0;     // 0 none, 8 DELETE, 10 INSERT, 11 EDIT
  // Texts typed into the x (New x) and y (New y) fields; their lengths are
  // the strings' sizes (kept in step by the number entry).
  int32_t first_text_length = 0, second_text_length = 0;
  std::string first_text, second_text;
};

// The editor's copy of one curve. The point list is sized from the curve and
// grows as points are inserted; the two colour records follow it (a bit
// beyond their size reads as clear).
struct line_editor_curve_buffer {
  int32_t drawn_first = 0, drawn_last = 0;  // range the view box was last set from
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;  // the view box in curve coordinates
  float x_scale = 0, y_scale = 0;                // 1 / (xmax - xmin), 1 / (ymax - ymin)
  int32_t insertion_point = -1;                  // node after which points are inserted
  std::vector<bool> marked_nodes;    // [k - 1]: node k carries a green marker
  std::vector<bool> red_segments;    // [k - 1]: segment k .. k + 1 is drawn red
  std::vector<editor_point> points;  // nodes 1 .. N: (x, z) of the curve

  int32_t point_count() const { return static_cast<int32_t>(points.size()); }
};

// Bit k - 1 of a colour record (node or segment k); clear beyond its size.
inline bool editor_bit(const std::vector<bool>& bits, int32_t k) {
  return k >= 1 && static_cast<std::size_t>(k - 1) < bits.size() && bits[static_cast<std::size_t>(k - 1)];
}
// Sets bit k - 1, growing the record as needed; k < 1 is ignored.
inline void set_editor_bit(std::vector<bool>& bits, int32_t k, bool on) {
  if (k < 1) return;
  const auto i = static_cast<std::size_t>(k - 1);
  if (i >= bits.size()) {
    if (!on) return;
    bits.resize(i + 1, false);
  }
  bits[i] = on;
}

// The kinds of generated command lines.
enum class editor_command_kind : int32_t { none = 0, insertion = 1, move = 2, deletion = 3 };

// One generated command: what it carries and, while its lines are being
// produced, the node of the next line.
struct editor_command {
  int32_t operation = 0;    // an editor_command_kind
  int32_t first_node = -1;  // insertion: node after which; move: the node; deletion: first; -1 none
  int32_t next_node = 0;    // insertion only: the node whose coordinates go into the next line
  int32_t last_node = 0;    // insertion: last inserted node; deletion: last deleted node
  // The coordinates its lines write (insertion: nodes first + 1 .. last;
  // move: the node), taken from the copy when it was queued, so that later
  // edits of the copy cannot change a command still waiting.
  std::vector<editor_point> points;
  int32_t curve = 0;  // edited_curve when it was queued
};

// The generated commands: the one being produced, and those queued behind it
// in the order they were started (none is replaced before it is produced).
struct editor_command_queue {
  editor_command current;
  std::deque<editor_command> waiting;
};

// What the editor asks of the window layer and the picture drivers (app/
// fills it; tests fill it over the headless display). Every entry may be
// unset: an unset window_handle means no window exists, and the editor then
// draws nothing; unset drawing entries draw nothing.
struct line_editor_services {
  // get_window_handle: the window number of kind |k|, 0 when none; k < 0
  // also makes it current.
  std::function<int32_t(int32_t k)> window_handle;
  // choose_window_size for kind 10: creates the window at the placement
  // (left, right, bottom, top, screen pixels) under the name; 0 when none
  // could be made.
  std::function<int32_t(int32_t left, int32_t right, int32_t bottom, int32_t top, std::string_view name)>
      create_window;
  // close_window_of_kind for the window of kind 10.
  std::function<void()> close_window;
  // flush_drawing(n): 0 notes pending drawing, 1 flushes, -1 flushes when pending.
  std::function<void(int32_t n)> flush_drawing;
  std::function<void()> beep;
  // The window interface's measures: interface_line_width (pixels),
  // character_cell_size (width, height), line_editor_placement (left,
  // right, bottom, top) and storing a new placement.
  std::function<int32_t()> interface_line_width;
  std::function<std::array<int32_t, 2>()> character_cell_size;
  std::function<std::array<int32_t, 4>()> placement;
  std::function<void(const std::array<int32_t, 4>& corners)> store_placement;
  // An entry of basic_colour_table (from 1); unset: the defaults.
  std::function<std::array<float, 3>(int32_t entry)> colour_entry;

  // Picture drivers: define_viewport, select_viewport (1 when it can be
  // drawn into; it opens the window of its kind when needed),
  // set_pen_colour, draw_clipped_segment (normalised coordinates of the
  // current viewport), draw_octagon_marker.
  std::function<void(float x1, float x2, float y1, float y2, int32_t viewport, int32_t kind)> define_viewport;
  std::function<int32_t(int32_t viewport)> select_viewport;
  std::function<void(int32_t index)> set_pen_colour;
  std::function<void(float x1, float y1, float x2, float y2)> draw_clipped_segment;
  std::function<void(float u, float v, float scale)> draw_octagon_marker;

  // curve2d_count of the 2D curve store: a curve held counts as valid only
  // while its number is in 1 .. this count. Unset: no upper bound.
  std::function<int32_t()> curve_count;

  // The command-line reader's generated-command source: start_generated_commands
  // hands the queue to it (line source 14).
  std::function<void()> start_generated_source;

  // Event input of the ruler drags: read_event (type, value, x, y; -1 when
  // the event stream has ended), test_event (the waiting event's type, 0
  // none), flush_pending_events (exposes deferred until after the drag) and
  // restore_output_state for the events a drag does not use. Unset
  // read_event: the platform's event ring.
  std::function<int32_t(int32_t& value, int32_t& x, int32_t& y)> read_event;
  std::function<int32_t()> test_event;
  std::function<void(int32_t window)> defer_exposes;
  std::function<void(int32_t type, int32_t value, int32_t x, int32_t y)> restore_output_state;
};

// Everything the line editor keeps for the process.
struct line_editor_session {
  line_editor_state state;
  line_editor_curve_buffer buffer;
  int32_t edited_curve = -1;  // the curve in the buffer; -1 before any copy
  editor_command_queue queue;
  line_editor_services services;
};

}  // namespace hf::geometry
