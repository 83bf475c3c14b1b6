// The shared areas of the pictures: the view of the physical window with its
// derived matrix, the prepared picture (reference grid and depth words), the
// picture frame (viewports, pen, colour roles), the picture-text mapping and
// the state of the open PostScript picture file with its preview bitmap.
// One instance lives for the process (app/ owns it); every picture routine
// reaches it by reference.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "graphics/display/point_set_fit_records.h"
#include "graphics/raster/render_lighting.h"
#include "graphics/raster/render_popup.h"
#include "graphics/selection/object_selection_set.h"
#include "platform/draw/colours.h"
#include "run/units/unit_files.h"

namespace hf::graphics {

inline constexpr float far_depth = 10000.0f;
inline constexpr float huge_real = 3.16e18f;
using matrix3 = std::array<float, 9>;  // row by row
inline constexpr matrix3 identity_matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};

// The view of the physical window. Rows of view_rotation are the screen
// axes: row 1 screen x, row 2 screen y, row 3 depth (toward the viewer).
struct physical_view_state {
  float perspective_angle = 0.3f;  // radians; 0.001 or less: parallel
  matrix3 fixed_rotation = identity_matrix;
  matrix3 view_rotation = identity_matrix;
  std::array<float, 2> screen_shift{};
  std::array<float, 3> pan_displacement{};
  std::array<float, 3> axis_scales{1.0f, 1.0f, 1.0f};
  float zoom_factor = 1.0f;
  int32_t centre_moved_flag = 0;
  std::array<float, 3> fixed_centre{};
  std::array<float, 6> model_extent{huge_real, huge_real, huge_real, -huge_real, -huge_real, -huge_real};
  float model_to_view_scale = 0.0f;
  int32_t shift_mode = 0;  // 1 while the view is fixed
  std::array<float, 3> rotation_centre{};
  float object_distance = 1.5f;
  float slice_distance = 0.0f;
};

// Derived from physical_view_state by every rebuilding projection. A point
// p projects as view_matrix (p - centre), the centre taken away first and in
// double: a model far from the origin (a UTM terrain at 4.8e6) keeps the
// accuracy of its own size rather than that of its distance.
// transformed_centre = view_matrix centre, for the routines that go back
// from the screen to the model.
struct physical_view_matrix {
  matrix3 view_matrix{};
  std::array<float, 3> transformed_centre{};
  std::array<double, 3> centre{};  // the rotation centre of the last rebuild
};

inline constexpr int grid_point_capacity = 500;
inline constexpr int max_ticks_per_axis = 11;

// The reference box and its ticks; model coordinates when built, screen
// u, v and depth after projection. Entries 1-8 (index 0-7) are the box
// corners, each tick group takes the 16 entries after them.
struct reference_grid_table {
  int32_t tick_group_count = 0;
  float tick_exponent = 0.0f;
  std::array<float, grid_point_capacity> x{};
  std::array<float, grid_point_capacity> y{};
  std::array<float, grid_point_capacity> z{};
  std::array<std::array<int32_t, max_ticks_per_axis>, 3> tick_values{};
  std::array<int32_t, 3> tick_counts{};
};

// The projected picture of the merged model: nodes in merged order.
struct prepared_picture {
  reference_grid_table grid;
  float depth_minimum = -0.5f;
  float depth_scale = 1.0f;
  float front_clip_depth = 1.5f;
  std::vector<float> u, v, w;  // entry k - 1 belongs to merged node k
  int32_t projected_count = 0;
};

inline constexpr int viewport_count = 4;
struct viewport {
  float x0 = 0, y0 = 0, width = 0, height = 0;
  int32_t kind = 0;
};

inline constexpr int graphics_parameter_count = 6;

// A pane of a picture window in its pixels (from the bottom left) and the
// character cell of its font.
struct window_pane {
  float left = 0, right = 0, bottom = 0, top = 0;
  float cell_width = 8, cell_height = 16, descent = 4;
  float width() const { return right - left; }
  float height() const { return top - bottom; }
};

// The text store of a window: records of ix, iy, pen * 256 + n, then the n
// characters two a word (the first of a pair in the high byte). Entry k - 1
// is word k; the next free word is size() + 1.
inline constexpr int32_t window_text_capacity = 8192;
inline constexpr int32_t window_text_slots = 50;
using window_text_store = std::vector<int32_t>;

// Where a picture's texts go and how big a character is, in picture units.
struct text_mapping {
  float char_width = 0.0125f;   // 8 pixels of a 640-pixel pane
  float char_height = 0.025f;   // 16 pixels
  float descent = 0.00625f;
  int32_t text_mode = 1;        // 1 physical window, -1 computational
  int32_t suppressed = 0;       // 1: no picture text at all
  // Picture point (x, y) to window pixels: (sx x + ox, sy y + oy0), or
  // sy y + oy1 for a text set lower by the descent.
  float sx = 640, sy = 640, ox = 0, oy0 = 4, oy1 = 0;
};

// The pickable labels of a picture window: label k (from 1) lies at pixel
// (x, y) and its record starts at pool position offset (from 1): the kind
// code, the length n, then the n characters.
inline constexpr int32_t max_window_labels = 1024;
inline constexpr int32_t label_pool_chars = 4096;
inline constexpr int32_t picture_window_slots = 8;
struct window_label_store {
  int32_t count = 0;
  int32_t text_used = 0;
  int32_t highlight = 0;  // k > 0 label k, -1 a picked point, -2 a picked node
  std::array<int16_t, max_window_labels> x{}, y{}, offset{};
  std::array<char, label_pool_chars> pool{};
};

// Picture point (u, v) lies at pixel (u x_scale + x_offset, v y_scale +
// y_offset) of the current picture window; mode 0 whole window, 1 frame.
struct view_device_transform {
  int32_t mode = 1;
  float x_offset = 0, y_offset = 0, x_scale = 1, y_scale = 1;
  int32_t char_height = 0, char_descent = 0, char_width = 0;  // read once
};

struct pending_message {
  float x = 0, y = 0;
  std::string text;  // 16 characters at most
};

inline constexpr int annotation_count = 50;
enum class annotation_kind : int32_t { mark = -1, arrow = -2, circle = -3, line = -4, dashed_line = -5 };
struct annotation {
  int32_t active = 0;
  int32_t kind = 0;  // n > 0: a text of n characters; else annotation_kind
  std::array<float, 4> position{};  // x, y, dx, dy
  std::string text;
};
using annotation_table = std::array<annotation, annotation_count>;
// The table at program start: every word 0, except the position and shape
// of annotations 1 to 25, which are 0.5.
inline annotation_table initial_annotation_table() {
  annotation_table t{};
  for (int n = 0; n < annotation_count / 2; ++n) t[static_cast<std::size_t>(n)].position = {0.5f, 0.5f, 0.5f, 0.5f};
  return t;
}

inline constexpr int max_preview_pixels = 512;
inline constexpr int preview_word_capacity = max_preview_pixels * max_preview_pixels / 32;

// The one-bit preview of the open picture file; rows from the top, 32
// pixels a word, the first pixel of a word in its most significant bit.
struct preview_bitmap {
  int32_t width = 256, height = 256;
  int32_t words_per_row = 8;
  int32_t draw_value = 1;
  std::array<uint32_t, preview_word_capacity> words{};
  // Stroke font units and the origin of the next character.
  float x_unit = 0, y_unit = 0;
  float text_x = 0, text_y = 0;
};

enum class preview_byte_order : int32_t { native = 0, lsb_first = 1, msb_first = 2 };

// The EPS settings of the epsf command, handed to every picture.
struct eps_settings {
  int32_t binary_header = 0;
  preview_byte_order order = preview_byte_order::native;
  int32_t resolution = 256;
};

// The open picture file and its bookkeeping.
struct postscript_file_state {
  std::FILE* file = nullptr;
  std::string file_name;
  // The open file: named file_name only when the picture is whole, so that
  // no end of the run leaves a cut or empty picture under a family name.
  run::pending_file pending;
  bool write_failed = false;  // reported once; the picture goes on
  bool has_current_point = false;
  // A move or line-to to a point that is not a finite number was left out:
  // the next line-to starts its path afresh with a move.
  bool path_broken = false;
  float current_x = 0, current_y = 0;
  int32_t path_elements = 0;
  float text_raise = 0;
  int32_t binary = 0;
  long preview_start = 0;
  int32_t tiff_length_without_image = 0;
  int32_t postscript_bytes = 0;
  int32_t bitmap_bytes = 0;
  preview_bitmap preview;
  // Called once at the first failed write or seek, after the file has been
  // closed (handle null), with the system's error number of the failure (0
  // when none is known): the picture goes on without its file.
  std::function<void(const std::string& file_name, int error)> on_write_failure;
};

// The pictures' shared areas.
// The depth raster a merge-phase picture of the physical window leaves for
// the picks: 16-bit codes, code = (depth - depth_offset) x depth_scale, larger
// towards the eye. Cell (column, row) of a screen point (u, v) is column =
// trunc(u cu + v cv + c0 + 1) - 1, row = trunc(u ru + v rv + r0 + 1) - 1, the
// code at row x width + column. The view's image has its own pixel map
// (window pixel x = image_xu u + image_x0, y = image_yv v + image_y0, y down).
// window 0: no such picture.
struct merge_depth_picture {
  int32_t window = 0;  // the picture window drawn in (1 to 8)
  std::vector<int16_t> depth;
  int32_t width = 0, height = 0;
  float depth_scale = 0, depth_offset = 0;
  float cu = 0, cv = 0, c0 = 0, ru = 0, rv = 0, r0 = 0;
  float image_xu = 0, image_x0 = 0, image_yv = 0, image_y0 = 0;
};

struct graphics_state {
  physical_view_state view;
  physical_view_matrix matrix;
  prepared_picture picture;
  // Viewport 1 shows the physical window, 2 the computational, 3 the line
  // editing, 4 the 2D curves window; their rectangles come with the windows.
  std::array<viewport, viewport_count> viewports{{{0, 0, 0, 0, 9}, {0, 0, 0, 0, 8}, {0, 0, 0, 0, 10}, {0, 0, 0, 0, 11}}};
  int32_t current_viewport = 1;
  int32_t current_colour_index = 0;
  text_mapping text;
  window_pane physical_pane, previous_physical_pane;
  std::array<window_text_store, window_text_slots> text_stores{};
  // Label stores of picture windows 1 to 8 (entry 0 unused); the current
  // picture window comes with the window made current, 0 when none.
  std::array<window_label_store, picture_window_slots + 1> label_stores{};
  int32_t current_picture_window = 1;
  view_device_transform device;
  // The physical window's selection of shown curves, surfaces, surface
  // edges or parts; a new picture starts without it.
  object_selection selection;
  pending_message message;
  // The picture annotations; the table lives for the program.
  annotation_table annotations = initial_annotation_table();
  postscript_file_state postscript;
  // The colour levels and lighting of the shaded pictures.
  render_state render = default_render_state();
  // The render control popup of the physical window and what it calls of
  // the layers above (app/ fills them).
  render_popup_state render_popup;
  render_popup_services popup_services;
  // The point-set panel's answers for the fit pictures; unset: the panel
  // counts as closed.
  point_set_fit_source point_set_fit;
  // Makes the window of a kind current for drawing on the screen: true when
  // it is ready. Unset (no window layer in this build, or -nogui): pictures
  // draw nothing on the screen and still go to their picture files.
  std::function<bool(int32_t kind)> make_window_kind_current;
  bool screen_ready = false;  // set by select_viewport
  // Flushes the drawing of the current window (the window layer's
  // flush_drawing; 1 flushes now); unset: the platform flush.
  std::function<void(int32_t code)> flush_drawing;
  // The interface's basic colour table (init_basic_colour_table) and the
  // wait cursor's handle, 0 until it has been loaded.
  std::array<std::array<float, 3>, 10> basic_colours = platform::draw::basic_colour_defaults;
  std::uintptr_t wait_cursor_handle = 0;
  // What the highlight of a picked label or point draws through (app/
  // fills them; unset: only the label box is drawn). draw_labelled_item
  // draws the item a label names in the current colour and drawing mode:
  // kind 1 surface a, 3 edge b of surface a, 4 curve a, 9 part a.
  // picked_model_point gives the picked point in Cartesian model
  // coordinates; window_scale the drawing units a pixel of the current
  // picture window (unset: 1, 1).
  std::function<void(int32_t kind, int32_t a, int32_t b)> draw_labelled_item;
  std::function<std::array<float, 3>()> picked_model_point;
  std::function<std::array<float, 2>()> window_scale;
  // The window layer's part in the highlights (app/ fills them; unset:
  // nothing is posted, drawn or found). request_refresh sets bits of the
  // pending refresh word; draw_index_selection draws (1) or erases (-1) the
  // object selection's highlight in the current drawing mode, and
  // clear_index_selection erases it and empties the selection;
  // locate_surface_edge takes a running edge number e to its surface and
  // its place there (e 0 restarts the walk; 0, 0 when no surface owns it).
  std::function<void(int32_t bits)> request_refresh;
  // Whether the window being drawn is the current picture window (unset:
  // it is), and the redraws a new picture there asks of the window layer
  // (the pick menu, the set and point-set markers, the slice mark).
  std::function<bool()> drawing_window_is_current;
  std::function<void()> post_picture_refreshes;
  std::function<void(int32_t mode)> draw_index_selection;
  std::function<void()> clear_index_selection;
  std::function<void(int64_t e, int32_t& surface, int32_t& edge)> locate_surface_edge;
  // The user and host names and the date of the picture headers; unset:
  // taken from the system.
  std::function<void(std::string& user, std::string& host)> picture_owner;
  // The raster store of the current picture window, grown to at least the
  // words asked for (app/ fills it from the window's data slot); unset or
  // too short: the display picture uses a store of its own.
  std::function<std::span<int32_t>(int64_t words)> current_raster_store;
  std::vector<int32_t> own_raster_store;
  // What the last display (mode 4) and view (mode 6) pictures of the merged
  // model left for the picks (which of them counts follows the merge
  // phase's display mode).
  merge_depth_picture merge_display_depth, merge_view_depth;
};

}  // namespace hf::graphics
