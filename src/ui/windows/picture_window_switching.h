// Switching between the picture windows: the current one answers to the
// physical kind 9 in the registry, the others to dynamic kinds; a switch
// hands the live view state from the window left to the window made
// current. Also the questions the drawing code asks about the picture
// windows, the closing of a child window and the redraw of windows by mask.
#pragma once

#include <climits>
#include <cstdint>

namespace hf::ui {

struct window_interface;

int32_t get_current_window(const window_interface& wi);
// The window that follows the current one (0 when none is current).
int32_t get_linked_window(const window_interface& wi);
// The window id of picture window n, 0 when none is current or n is not 1 to 8.
int32_t get_picture_window_handle(const window_interface& wi, int32_t n);
// The lowest picture window with window id id, or 0.
int32_t find_picture_window(const window_interface& wi, int32_t id);
// 1 when the drawing window is the current one.
int32_t is_window_current(const window_interface& wi);
// 1 when some picture window names the current one as its linked window.
int32_t is_linked_window(const window_interface& wi);

// Makes picture window n current: status 0 on success or when n is current
// already, 1 when n is not 1 to 8 or has no window (nothing changes). The
// window left keeps the physical kind's corners in its record, and the
// kind takes those of window n.
void update_window_view(window_interface& wi, int32_t n, int32_t& status);
// What the layout file keeps of the current picture window's live state,
// stored into its record: its corners (the physical kind's, where it lies
// now) and the panel's choices. Nothing when no window is current.
void store_current_picture_window(window_interface& wi);
void set_drawing_window(window_interface& wi, int32_t n);

// Opens a child picture window of width by height pixels at (x, y) (the
// lower-left corner) with the current view, and makes it current and the
// drawing window; with link, a current window without a linked window is
// followed by it. Returns its id, or 0 with status 1 (no physical window) or
// 2 (all eight picture windows in use, or no window could be opened).
int32_t create_child_window(window_interface& wi, int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t link, int32_t& status);

// Stores the extent (minimum below maximum on every axis) in the view of
// picture window n, and in the live view when n is current; an empty range
// or a number without a window changes nothing.
void set_picture_window_extent(window_interface& wi, int32_t n, float xmin, float xmax, float ymin, float ymax,
                               float zmin, float zmax);
// When the live extent is valid and picture window n's is not (a minimum
// above its maximum), window n takes the live extent and view scale.
void adopt_live_extent(window_interface& wi, int32_t n);

// Lets the user place a square frame for a new picture window: it follows
// the pointer until the left button is pressed, then its far corner follows
// until the release. x, y become the lower-left corner of its client area
// and size its client side (at least minimum; on entry the side proposed).
// Without a physical window, a pointer or a screen overlay, or when the
// events run out before the release, or a key comes before the press (the
// key is left for the command line), x, y and size stay as they are and the
// result is false. The main window sized meanwhile lays the windows out
// again at once (wi.follow_main_area), the frame taken off the screen the
// while; a frame not yet dragged to a size then takes the new width of the
// current picture window, which the proposed side stands for. followed,
// when given, tells whether that happened.
bool drag_window_frame(window_interface& wi, int32_t& x, int32_t& y, int32_t& size, int32_t minimum,
                       bool* followed = nullptr);

// Whether the main window's client area of width x height differs from the
// one last followed, in either side.
constexpr bool main_area_changed(int width, int height, int followed_width, int followed_height) {
  return width != followed_width || height != followed_height;
}

// x or y of a child window's event that the pointer's position now stands for.
inline constexpr int32_t pointer_position_now = INT32_MIN;

// Closes child window n: status 1 when n is not an open picture window or
// no other is open, else 0; a current n hands over to the lowest other one
// first, and every link to n is cleared.
void close_child_window(window_interface& wi, int32_t n, int32_t& status);

// Every picture window that holds a kind loses its window; every record is
// defined, none is current.
void drop_picture_windows(window_interface& wi);

// For each open picture window i whose bit i - 1 is set, "rx 0" goes to the
// command text queue, so the interpreter draws it again with its view.
void redraw_windows_by_mask(window_interface& wi, int32_t mask);

}  // namespace hf::ui
