// The actions a mouse event in a graphics window can lead to, as one set of
// hooks: the mouse dispatcher, the view rotation, the rulers and the point
// drags reach the picking, drawing, panel and view layers through them. The
// layers above the interface fill them at start-up (src/app/); tests fill
// fakes. An unset hook does nothing and answers 0.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace hf::ui {

// A point of three REALs: model (x, y, z) or view (u, v, depth) coordinates.
using mouse_point = std::array<float, 3>;

// Pointer position in a window and the drawing units per pixel of that
// window, as the pick actions receive them.
struct pointer_pick {
  int32_t x = 0, y = 0;
  float scale_x = 1, scale_y = 1;
};

// The view-to-raster map of the rendered picture's depth buffer: column =
// int(u cu + v cv + c0 + 1) - 1, row = int(u ru + v rv + r0 + 1) - 1, the
// reciprocal depth scale and offset, the raster size, the inverse map and
// whether a depth buffer was found.
struct raster_pick_transform {
  float cu = 0, cv = 0, c0 = 0, ru = 0, rv = 0, r0 = 0;
  float depth_scale_inverse = 1, depth_offset = 0;
  int32_t width = 0, height = 0;
  // Inverse: u = iu_c column + iu_r row + iu0, v = iv_c column + iv_r row + iv0.
  float iu_c = 0, iu_r = 0, iu0 = 0, iv_c = 0, iv_r = 0, iv0 = 0;
  int32_t available = 0;
};

// The view-to-pixel map of the current picture (view_device_transform):
// pixel x = x_scale u + x_offset, pixel y = y_scale v + y_offset.
struct view_pixel_map {
  float x_offset = 0, y_offset = 0, x_scale = 1, y_scale = 1;
};

// A 16-bit depth raster of a rendered picture: codes grow towards the eye,
// 0 where nothing was drawn; code = (depth - depth_offset) x depth_scale.
// Row by row (pixel (column, row) at row x width + column) unless
// column_major (column x height + row). Empty depth: no such picture.
struct depth_raster {
  std::span<const int16_t> depth;
  int32_t width = 0, height = 0;
  float depth_scale = 0, depth_offset = 0;
  bool column_major = false;
};

// The depth rasters the picture layers hold for the current window, from
// which the depth pick chooses by phase and picture kind.
struct rendered_depth_pictures {
  // 2 wireframe, 4 display: the last picture of the physical window in the
  // part phase, with its display raster.
  int32_t last_picture_kind_physical = 0;
  depth_raster part_display;
  // 4 display, 6 view, others: the merge phase's display mode word.
  int32_t display_mode_word = 0;
  depth_raster merge_display;
  // The rendered image of the view mode, with its view-to-raster map
  // (column = u cu + v cv + c0, row = u ru + v rv + r0) from its header.
  depth_raster merge_view;
  float view_cu = 0, view_cv = 0, view_c0 = 0, view_ru = 0, view_rv = 0, view_r0 = 0;
  // The view's image in the window: pixel x = image_xu u + image_x0, pixel
  // y = image_yv v + image_y0 (y down from the window's top).
  float image_xu = 0, image_x0 = 0, image_yv = 0, image_y0 = 0;
};

// The stored data of polygon surface s (types 24 and 61): the point
// coordinates as REAL words (all x, then all y, then all z, point v at
// entry v - 1 of each) and four point numbers a polygon.
struct polygon_surface_words {
  int32_t point_count = 0, polygon_count = 0;
  std::span<const int32_t> x, y, z;
  std::span<const int32_t> corners;  // 4 x polygon_count point numbers
};

struct mouse_action_services {
  // --- Panel choices and readouts (Graphics Environment panel) ---------
  // The code of the selected member of the group that `code` belongs to,
  // 0 when none. Asking for 66 yields the Constrain-to choice while the mode
  // is "Move Pts.", else the Pick choice.
  std::function<int32_t(int32_t code)> query_graphics_option;
  // Non-zero while the panel's "H.W." toggle is on.
  std::function<int32_t()> hardware_graphics_word;
  // Shows the three coordinates in the panel's readout (flag 1) or clears it (0).
  std::function<void(float x, float y, float z, int32_t flag)> show_point_coordinates;
  // One or two numbers in the readout field of code (69 Surface, 71 Curve,
  // 73 Edge, 75 Region); b = 0 shows one number.
  std::function<void(int32_t code, int32_t a, int32_t b)> show_pick_list;
  // A text in one of the readout fields 67 to 79.
  std::function<void(int32_t code, std::string_view text)> show_readout_text;
  // With 0 restarts the walk; with an edge item number gives the surface
  // and the edge of that surface.
  std::function<void(int32_t item, int32_t& surface, int32_t& edge)> edge_item_to_surface_edge;
  // 1 when the panel's widget of that option code is disabled.
  std::function<int32_t(int32_t code)> is_widget_disabled;

  // --- Wireframe highlight and labels ----------------------------------
  std::function<void()> erase_window_highlight;
  // The kind of the label under the pixel offset (dx, dy) of the current
  // window, highlighted; 0 when none.
  std::function<int32_t(int32_t dx, int32_t dy)> pick_window_label;
  // The highlighted label's text into text; its length (0 when none).
  std::function<int32_t(std::string& text)> get_highlighted_label_text;
  // Draws the current part in the physical window, marking (i, j, k) when
  // positive; (-1, -1, -1) removes the mark, (0, 0, 0) redraws unmarked.
  std::function<void(int32_t i, int32_t j, int32_t k)> draw_current_part;

  // --- Part-phase graphics and index windows ---------------------------
  // Erases the object selection's highlight and empties it.
  std::function<void()> clear_index_selection;
  // Empties the part's picked index lists (the highlight the rulers show),
  // so that the next index pick starts a new selection.
  std::function<void()> clear_picked_index_lists;
  // Picks the items of kind (1 curves, 2 surfaces, 3 surface edges) at the
  // pointer of the physical window into the index selection; how many.
  std::function<int32_t(int32_t mode, int32_t x, int32_t y, int32_t flag, int32_t item_kind)> pick_geometry_items;
  std::function<void(int32_t mode)> draw_index_selection;
  // The next member after n of the index selection, 0 when none.
  std::function<int32_t(int32_t n)> next_selected_index_item;
  // Pointer handling of the 2D slice view, pixel offsets in the window.
  std::function<void(int32_t mode, int32_t dx, int32_t dy)> slice_pointer;
  // Redraws the picture of view 1 (physical) or 2 (computational) in the
  // viewport given in pixels of the window.
  std::function<void(int32_t view, float x, float y, float width, float height)> draw_computational_window;
  // Redraws the frames of the computational window's panes.
  std::function<void()> draw_comp_window_frame;

  // --- View control (picture drivers) -----------------------------------
  // The zoom word of view 1 (physical) or 2 (computational); 0: none known.
  std::function<float(int32_t view)> view_zoom;
  // The option word after the zoom of the physical view state.
  std::function<int32_t(int32_t view)> view_prepare_word;
  std::function<void(int32_t flag_a, int32_t flag_b, int32_t view)> prepare_window_view;
  std::function<void(int32_t view)> save_window_view;
  // Puts the view saved by save_window_view back (a cancelled drag).
  std::function<void(int32_t view)> restore_window_view;
  // Rotates the view about its "X" or "Y" axis by degrees.
  std::function<void(char axis, float degrees, int32_t view)> rotate_window_view;
  // The view action flag, read without change (-1).
  std::function<int32_t()> view_action_flag;
  // 1 when the current picture window is linked to another.
  std::function<int32_t()> is_linked_window;
  // The drags of the other Motion choices; each follows the pointer while
  // the button of event_type is held and issues its view commands.
  std::function<void(int32_t window_code, int32_t x, int32_t y, int32_t event_type)> move_view_by_drag;
  std::function<void(int32_t window_code, int32_t y, int32_t event_type, float factor)> zoom_view_by_drag;
  std::function<void(int32_t window_code, int32_t x, int32_t y, int32_t event_type)> frame_view_by_drag;
  // 1 shows the wait cursor, 0 the arrow.
  std::function<void(int32_t on)> set_wait_cursor;
  // Replaces the built-in rotation by drag (tests record the call).
  std::function<void(int32_t view, int32_t x, int32_t y, int32_t event_type)> rotate_view_by_drag;

  // --- Shaded rendering --------------------------------------------------
  // 1 when both light-source rotation switches are on.
  std::function<int32_t()> light_rotation_enabled;
  // Turns the light source by the two angles (radians) and redraws.
  std::function<void(float ax, float ay)> rotate_light_source;
  // The renderer's own Window Control popup, shown at the pointer.
  std::function<void()> rendering_window_control_menu;
  // The platform's light-source rotation entry; may produce a command line.
  std::function<void(float ax, float ay, std::string& line, int32_t& line_ready)> rot_src;

  // --- Window Control menu and child windows -----------------------------
  std::function<void()> link_waiting_windows;
  std::function<void()> show_window_control_menu;

  // --- Index rulers of the computational window ---------------------------
  // Mode 0 press, 1 hover, 2 leave, with the pane point; hit is set when a
  // press was on a ruler.
  std::function<void(int32_t mode, float px, float py, int32_t& hit)> index_ruler_interaction;
  // Repaints the frame and index rulers of the computational window.
  std::function<void(int32_t mode)> draw_index_rulers;
  // The reduced index counts (i, j, k) of the current part, whose positions
  // the rulers show; unset: one position a direction.
  std::function<std::array<int32_t, 3>()> part_index_counts;

  // --- Picking and interactive editing -----------------------------------
  // Non-zero while the point-list pick panel is open.
  std::function<int32_t()> build_pick_menu;
  std::function<int32_t(const pointer_pick& p, float tolerance, int32_t kind)> pick_nearest_node;
  // A node >= 0 is remembered; a negative one leaves the remembered node.
  std::function<void(int32_t node)> remember_picked_node;
  std::function<void(const pointer_pick& p, float tolerance, int32_t kind)> project_picked_points;
  std::function<void(const pointer_pick& p, int32_t kind)> edit_sets_at_cursor;
  std::function<void(int32_t x, int32_t y)> pick_set_item;
  std::function<void(const pointer_pick& p, int32_t kind)> frame_select_points;
  std::function<void(const pointer_pick& p, int32_t kind)> pick_region_under_pointer;
  std::function<void(const pointer_pick& p, int32_t kind)> pick_region_by_frame;
  std::function<void(const pointer_pick& p, int32_t kind)> move_region_points;
  std::function<void(const pointer_pick& p, float tolerance, int32_t kind)> move_picked_node;
  std::function<void(const pointer_pick& p, int32_t kind)> pick_index_point;
  std::function<void(const pointer_pick& p, int32_t kind)> pick_index_region_at_pointer;
  std::function<void(const pointer_pick& p, int32_t kind)> pick_index_region;
  std::function<void(const pointer_pick& p, float tolerance, float distance)> pick_point_list_entry;
  std::function<void(const pointer_pick& p)> move_list_focus_point;
  // 1 when text is a dotted index triple i.j.k.
  std::function<int32_t(std::string_view text, int32_t& i, int32_t& j, int32_t& k)> parse_index_triple;
  // 1 and the point that the triple and search code designate, else 0.
  std::function<int32_t(int32_t i, int32_t j, int32_t k, int32_t code, mouse_point& point)> find_nearest_node_on_screen;
  std::function<void(const mouse_point& point)> record_picked_point;
  // Projection of a model point to view coordinates (status 0 when
  // visible) and of a view point (u, v, depth) back to a model point.
  std::function<void(const mouse_point& model, mouse_point& view, int32_t flag, int32_t& status)> model_to_screen_point;
  std::function<void(const mouse_point& view, mouse_point& model)> screen_to_view_point;
  // The depth buffer map of the current window's rendered picture, its
  // available flag 0 when there is none.
  std::function<raster_pick_transform()> read_raster_pick_transform;
  // The depth at view position (u, v) from the rendered picture's depth buffer.
  std::function<float(float u, float v)> depth_at_view_point;

  // --- Polygon-surface points ---------------------------------------------
  std::function<void(int32_t x, int32_t y, int32_t kind, float ray_depth)> pick_polygon_surface_point;
  std::function<void(int32_t mode, int32_t x, int32_t y)> move_polygon_surface_point;

  // --- Point sets -----------------------------------------------------------
  // Non-zero while a point set is open or active.
  std::function<int32_t()> point_set_panel;
  // -1 no point set active, 1 the editing mode takes clicks, else 0.
  std::function<int32_t()> point_set_edit_mode;
  std::function<void(int32_t x, int32_t y)> edit_point_set_at_pointer;
  std::function<void(const pointer_pick& p)> move_focus_point;
  std::function<void(const pointer_pick& p, float tolerance, float distance)> pick_point_set_point;
  // --- Point drags, depth picking and polygon-surface points ---------------
  std::function<view_pixel_map()> current_view_pixel_map;
  // Exclusive-or drawing on (2) or off (0, with a flush).
  std::function<void(int32_t mode)> set_xor_drawing;
  std::function<void(int32_t code, int32_t argument)> set_face_direction_colour;
  // A point marker (its half sizes in drawing units) and a line, positions
  // in pixels of the current window (draw_picked_items).
  std::function<void(float px, float py, float size_x, float size_y)> draw_point_marker;
  std::function<void(float x1, float y1, float x2, float y2)> draw_rubber_line;
  // A message of at most 16 characters drawn at a pixel position of the
  // current window (pending_message_slot with draw_pending_message).
  std::function<void(float px, float py, std::string_view text)> draw_pending_message;
  // The highlight word of the current window's label store (-2 a picked point).
  std::function<void(int32_t word)> set_label_highlight;
  // A text in the panel's pick readout.
  std::function<void(std::string_view text)> show_pick_readout;
  // Mode 1 saves the three values as the pick marker.
  std::function<void(int32_t mode, float a, float b, float c)> save_restore_pick_marker;
  // The depth rasters of the current window's pictures.
  std::function<rendered_depth_pictures()> read_depth_pictures;
  // The number of surface definitions, and the data of polygon surface s:
  // 1 when s has type 24 or 61, header word 2 is 1 and its data lie in
  // the store, else 0.
  std::function<int32_t()> surface_count;
  std::function<int32_t(int32_t s, polygon_surface_words& data)> polygon_surface;
};

}  // namespace hf::ui
