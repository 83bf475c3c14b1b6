// The curve builder's point list, the "Point List" window and the writer of
// the curve command: the data the three keep for the program's life.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace hf::ui {

// A 32-bit word with this bit pattern stands for no value in the point list
// (as a coordinate, a parameter or a pending field).
inline constexpr int32_t undefined_word = 0x7fffffff;
// An end-derivative component of this value (or more) marks a free end.
inline constexpr float free_end_derivative = 1.0e30f;
inline constexpr int32_t point_list_row_capacity = 2500;

// curve_point_list: the points, the curve kind, the end derivatives and the
// drawing state of the builder. The arrays are made on the first request
// (`initialised`), each sized for the full row capacity.
struct curve_point_list {
  bool initialised = false;
  int32_t row_count = 0;      // rows n; 1 after initialisation
  int32_t current_point = 0;  // the row the box marks
  int32_t curve_kind = 0;     // 0 none, 1 spline, 2 polyline, 3 intersection of two surfaces
  std::vector<float> row_coordinates;     // x, y, z of each row (3 a row)
  std::vector<int32_t> row_parameters;    // chord parameter (kind 1) or signed number (2, 3)
  std::vector<float> second_derivatives;  // 3 a row, kept for redraws without recomputation
  std::vector<float> spline_work;         // 3 a row, scratch of the spline solver
  std::array<float, 3> first_end_derivative{free_end_derivative, free_end_derivative, free_end_derivative};
  std::array<float, 3> last_end_derivative{free_end_derivative, free_end_derivative, free_end_derivative};
  std::array<float, 3> held_box_position{};  // where the box is drawn now (undefined words: none)
  std::array<int32_t, 2> redraw_range{1, 1};  // the polygon range widened by the last erase
};

// The widgets of the "Point List" window (toolkit handles, 0 before built).
struct point_list_widgets {
  int32_t main_panel = 0, cover_panel = 0, derivative_panel = 0, surfaces_panel = 0, save_as_panel = 0;
  int32_t list = 0;  // the list editor's first cell
  int32_t confirm = 0, accept = 0, save = 0, quit = 0;
  int32_t derivative_caption = 0, first_end = 0, last_end = 0;
  std::array<int32_t, 3> first_end_fields{}, last_end_fields{};
  std::array<int32_t, 2> surface_fields{};
  int32_t number_field = 0, save_accept = 0, save_append = 0, save_label = 0, save_cancel = 0;
};

// point_list_state: the "Point List" window.
struct point_list_state {
  bool built = false;           // the widgets exist (first build_pick_menu)
  int32_t window_kind = 0;      // the dynamic window kind while open, 0 while closed
  int32_t event_window_kind = 0;  // the event routine's copy, cleared together
  int32_t window_id = 0;
  int32_t origin_x = 0, origin_y = 0;
  int32_t save_pending = 0;     // 1 while the Save As dialogue is shown
  // First end x, y, z then last end x, y, z as typed; undefined words until then.
  std::array<int32_t, 6> pending_derivatives{undefined_word, undefined_word, undefined_word,
                                             undefined_word, undefined_word, undefined_word};
  int32_t curve_number = 0;     // "Save As Curve Number " (0 for Append)
  std::array<int32_t, 2> surface_numbers{};
  bool save_as_laid_out = false;
  bool show_derivatives = false, show_surfaces = false;  // decided when the window opens
  point_list_widgets w;
};

// The writer of the curve command: 0 when idle, else the row at which the
// next pass continues; the current spline piece.
struct curve_writer_state {
  int32_t writer_resume_index = 0;
  int32_t piece_first = 0, piece_last = 0;
};

// What the builder asks of the layers above (app/ fills them); unset: the
// answers of a model without curves and surfaces.
struct curve_builder_services {
  // The number of the current three-dimensional curve; 0 or less when none.
  std::function<int32_t()> current_curve3d_number;
  // Status 0 when surface s can be intersected, 1 when it (or a member) is
  // undefined, 2 when a member is not usable.
  std::function<int32_t(int32_t s)> check_surface_for_intersection;
};

struct curve_builder_state {
  curve_point_list points;
  point_list_state window;
  curve_writer_state writer;
  int32_t vertex_capacity = 0;  // of the drawing layer, asked once (0: not yet)
  curve_builder_services services;
};

}  // namespace hf::ui
