// The window system the platform layer draws on: windows with their own
// message procedure, a message queue, device contexts that draw into software
// rasters, pens, brushes, fonts and palettes, the clipboard, popup menus,
// message boxes, the font chooser and cursors. One display per process; a
// backend (headless or X11) supplies the screen, user input and, for X11, real
// windows that show the rasters.
//
// Conventions the window code above relies on:
// - Screen coordinates count from the top-left corner of the screen, y down.
//   Client coordinates count from the top-left corner of a client area, y down.
// - A colour value is red + 256 green + 65536 blue (0x00BBGGRR), or
//   0x01000000 + index for an entry of the palette selected into a context.
// - Rasters hold 0x00RRGGBB pixels, row 0 at the top.
// - All calls run on the program's one thread. A window procedure runs only
//   inside dispatch_message, send_message, and the calls documented to send
//   messages (create_window, show_window, set_window_pos, update_window,
//   destroy_window, empty_clipboard, track_popup_menu).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hf::platform::display {

class raster;  // platform/display/raster.h

// Handles are pointer-sized; 0 is "none".
using window_handle = std::uintptr_t;
using dc_handle = std::uintptr_t;
using object_handle = std::uintptr_t;  // pen, brush, font, palette
using menu_handle = std::uintptr_t;
using cursor_handle = std::uintptr_t;
using colour_value = std::uint32_t;

struct point {
  int x = 0;
  int y = 0;
};
// Edges: left and top inclusive, right and bottom exclusive.
struct rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// ---------------------------------------------------------------------------
// Messages

namespace msg {
inline constexpr std::uint32_t create = 0x0001;
inline constexpr std::uint32_t destroy = 0x0002;
inline constexpr std::uint32_t move = 0x0003;  // lparam: client x, y (signed halves)
inline constexpr std::uint32_t size = 0x0005;  // wparam size_*; lparam: width, height
inline constexpr std::uint32_t set_focus = 0x0007;
inline constexpr std::uint32_t paint = 0x000F;
inline constexpr std::uint32_t close = 0x0010;
inline constexpr std::uint32_t query_end_session = 0x0011;
inline constexpr std::uint32_t quit = 0x0012;  // wparam: exit code
inline constexpr std::uint32_t query_open = 0x0013;
inline constexpr std::uint32_t erase_background = 0x0014;
inline constexpr std::uint32_t time_change = 0x001E;
inline constexpr std::uint32_t mouse_activate = 0x0021;  // wparam: top-level window
inline constexpr std::uint32_t get_min_max_info = 0x0024;  // lparam: min_max_info*
inline constexpr std::uint32_t spooler_status = 0x002A;
inline constexpr std::uint32_t compacting = 0x0041;
inline constexpr std::uint32_t window_pos_changing = 0x0046;  // lparam: window_pos*
inline constexpr std::uint32_t window_pos_changed = 0x0047;   // lparam: window_pos*
inline constexpr std::uint32_t copy_data = 0x004A;
inline constexpr std::uint32_t nc_destroy = 0x0082;
inline constexpr std::uint32_t nc_mouse_move = 0x00A0;
inline constexpr std::uint32_t key_down = 0x0100;  // wparam: virtual key; lparam: keystroke data
inline constexpr std::uint32_t key_up = 0x0101;
inline constexpr std::uint32_t character = 0x0102;  // wparam: character code; lparam: keystroke data
inline constexpr std::uint32_t sys_key_down = 0x0104;
inline constexpr std::uint32_t sys_key_up = 0x0105;
inline constexpr std::uint32_t sys_char = 0x0106;
inline constexpr std::uint32_t init_dialog = 0x0110;
inline constexpr std::uint32_t command = 0x0111;  // wparam: low half id, high half 0 menu / 1 accelerator
inline constexpr std::uint32_t sys_command = 0x0112;  // wparam: sc_*
inline constexpr std::uint32_t timer = 0x0113;
inline constexpr std::uint32_t init_menu = 0x0116;
inline constexpr std::uint32_t init_menu_popup = 0x0117;
inline constexpr std::uint32_t menu_char = 0x0120;
inline constexpr std::uint32_t mouse_move = 0x0200;  // wparam: mk_* flags; lparam: client x, y
inline constexpr std::uint32_t left_button_down = 0x0201;
inline constexpr std::uint32_t left_button_up = 0x0202;
inline constexpr std::uint32_t left_button_double = 0x0203;
inline constexpr std::uint32_t right_button_down = 0x0204;
inline constexpr std::uint32_t right_button_up = 0x0205;
inline constexpr std::uint32_t right_button_double = 0x0206;
inline constexpr std::uint32_t middle_button_down = 0x0207;
inline constexpr std::uint32_t middle_button_up = 0x0208;
inline constexpr std::uint32_t middle_button_double = 0x0209;
inline constexpr std::uint32_t enter_menu_loop = 0x0211;  // wparam: 1 for a popup menu
inline constexpr std::uint32_t exit_menu_loop = 0x0212;   // wparam: 1 for a popup menu
inline constexpr std::uint32_t sizing = 0x0214;  // wparam: wmsz_* edge; lparam: rect* (screen)
inline constexpr std::uint32_t mdi_create = 0x0220;
inline constexpr std::uint32_t mdi_destroy = 0x0221;
inline constexpr std::uint32_t mdi_restore = 0x0223;
inline constexpr std::uint32_t mdi_get_active = 0x0229;
inline constexpr std::uint32_t mdi_set_menu = 0x0230;
inline constexpr std::uint32_t mdi_refresh_menu = 0x0234;
inline constexpr std::uint32_t destroy_clipboard = 0x0307;
inline constexpr std::uint32_t ask_clipboard_format_name = 0x030C;
inline constexpr std::uint32_t query_new_palette = 0x030F;
inline constexpr std::uint32_t palette_changed = 0x0311;  // wparam: window that changed it
inline constexpr std::uint32_t input_method_request = 0x0373;
}  // namespace msg

// msg::size wparam
inline constexpr std::uintptr_t size_restored = 0;
inline constexpr std::uintptr_t size_minimized = 1;
inline constexpr std::uintptr_t size_maximized = 2;
// msg::sys_command wparam
inline constexpr std::uintptr_t sc_minimize = 0xF020;
inline constexpr std::uintptr_t sc_maximize = 0xF030;
inline constexpr std::uintptr_t sc_close = 0xF060;
inline constexpr std::uintptr_t sc_restore = 0xF120;
// Button and modifier flags of mouse messages' wparam.
inline constexpr std::uintptr_t mk_left = 0x0001;
inline constexpr std::uintptr_t mk_right = 0x0002;
inline constexpr std::uintptr_t mk_shift = 0x0004;
inline constexpr std::uintptr_t mk_control = 0x0008;
inline constexpr std::uintptr_t mk_middle = 0x0010;
// msg::sizing edges
inline constexpr std::uintptr_t wmsz_left = 1, wmsz_right = 2, wmsz_top = 3, wmsz_top_left = 4,
                                wmsz_top_right = 5, wmsz_bottom = 6, wmsz_bottom_left = 7,
                                wmsz_bottom_right = 8;
inline constexpr std::intptr_t mouse_activate_activate = 1;

// Packing of two 16-bit halves in lparam (x or width low, y or height high).
constexpr std::intptr_t make_lparam(int low, int high) {
  return static_cast<std::intptr_t>(
      (static_cast<std::uint32_t>(low) & 0xFFFFu) | ((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16));
}
constexpr int signed_low(std::intptr_t v) { return static_cast<std::int16_t>(v & 0xFFFF); }
constexpr int signed_high(std::intptr_t v) { return static_cast<std::int16_t>((v >> 16) & 0xFFFF); }
constexpr int unsigned_low(std::intptr_t v) { return static_cast<int>(v & 0xFFFF); }
constexpr int unsigned_high(std::intptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }

struct message_record {
  window_handle window = 0;  // 0 for thread messages (quit)
  std::uint32_t message = 0;
  std::uintptr_t wparam = 0;
  std::intptr_t lparam = 0;
};

// lparam of msg::get_min_max_info, filled with the defaults before it is sent.
struct min_max_info {
  point max_size;       // outer size of a maximised window
  point max_position;   // outer position of a maximised window
  point min_track_size;
  point max_track_size;
};
// lparam of msg::window_pos_changing / changed; the procedure may change x, y, cx, cy.
struct window_pos {
  window_handle window = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // outer position (parent client coordinates) and size
  std::uint32_t flags = 0;           // swp_*
};

using window_procedure_fn = std::intptr_t (*)(window_handle, std::uint32_t message,
                                              std::uintptr_t wparam, std::intptr_t lparam);

// ---------------------------------------------------------------------------
// Virtual keys (wparam of key messages, argument of get_async_key_state)

namespace vk {
inline constexpr int left_button = 0x01, right_button = 0x02, middle_button = 0x04;
inline constexpr int back = 0x08, tab = 0x09, enter = 0x0D, shift = 0x10, control = 0x11,
                     alt = 0x12, capital = 0x14, escape = 0x1B, space = 0x20, prior = 0x21,
                     next = 0x22, end = 0x23, home = 0x24, left = 0x25, up = 0x26, right = 0x27,
                     down = 0x28, insert = 0x2D, del = 0x2E, left_windows = 0x5B, f1 = 0x70,
                     f10 = 0x79, f11 = 0x7A, f12 = 0x7B, numlock = 0x90, scroll = 0x91;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
}  // namespace vk

// ---------------------------------------------------------------------------
// Start-up and the screen

enum class backend_kind { headless, x11 };

struct display_options {
  backend_kind backend = backend_kind::headless;
  int screen_width = 1280;   // headless only; X11 reports its own screen
  int screen_height = 1024;
  // Headless only: a 256-colour palette display (8 bits a pixel, 20 reserved
  // system colours) instead of true colour.
  bool palette_display = false;
};

// Opens the display. X11 needs DISPLAY; when it cannot connect (a failed
// connection is tried again for up to 2 s) or the screen does not suit,
// this returns false, nothing is open and why_not, when given, names the
// cause. Opening again first closes the open display (tests use this to
// start from a clean state).
[[nodiscard]] bool open_display(const display_options& options, std::string* why_not = nullptr);
void close_display();
bool display_is_open();
backend_kind current_backend();

// System metrics.
namespace metric {
inline constexpr int screen_width = 0, screen_height = 1, swap_buttons = 23;
}
int get_system_metric(int which);

// Device capabilities (get_device_caps).
namespace caps {
inline constexpr int bits_pixel = 12, log_pixels_y = 90, num_colours = 24, raster_caps = 38,
                     size_palette = 104, num_reserved = 106;
inline constexpr int rc_palette = 0x0100;  // bit of raster_caps
}

// ---------------------------------------------------------------------------
// Windows

namespace ws {  // window styles
inline constexpr std::uint32_t overlapped = 0x00000000, maximize_box = 0x00010000,
                               minimize_box = 0x00020000, thick_frame = 0x00040000,
                               system_menu = 0x00080000, border = 0x00800000,
                               caption = 0x00C00000,  // includes border
                               clip_children = 0x02000000, clip_siblings = 0x04000000,
                               visible = 0x10000000, child = 0x40000000, popup = 0x80000000;
inline constexpr std::uint32_t overlapped_window =
    overlapped | caption | system_menu | thick_frame | minimize_box | maximize_box;
}  // namespace ws
namespace cs {  // class styles
inline constexpr std::uint32_t double_clicks = 0x0008, own_dc = 0x0020, save_bits = 0x0800;
}

// Frame sizes used by adjust_window_rect: a sizing frame is 4 pixels on each
// side, a plain border 1, a caption adds 19 above the client area.
inline constexpr int sizing_frame_pixels = 4;
inline constexpr int border_pixels = 1;
inline constexpr int caption_pixels = 19;

struct window_class {
  std::string name;
  std::uint32_t style = 0;
  window_procedure_fn procedure = nullptr;
  int icon_resource = 0;
  cursor_handle cursor = 0;
};
[[nodiscard]] bool register_window_class(const window_class& cls);

// Creates a window. (x, y, width, height) is the outer rectangle, in screen
// coordinates for top-level windows and in the parent's client coordinates for
// windows with a parent. Sends msg::create; the window is hidden unless the
// style has ws::visible. Returns 0 and sets the last error when the class is
// unknown or the size is negative.
window_handle create_window(std::string_view class_name, std::string_view title,
                            std::uint32_t style, int x, int y, int width, int height,
                            window_handle parent, std::uintptr_t child_id);
// Sends msg::destroy and msg::nc_destroy, frees the window, its own context
// and its raster. False for an unknown handle.
bool destroy_window(window_handle w);
bool is_window(window_handle w);

// Show commands.
namespace sw {
inline constexpr int hide = 0, show_normal = 1, show_minimized = 2, show_maximized = 3,
                     show_no_activate = 4, show = 5, minimize = 6, restore = 9,
                     show_default = 10;
}
// Shows or hides. The first show of a window sends msg::size and msg::move,
// then invalidates the whole client area, so that a paint message follows.
// Returns whether the window was visible before.
bool show_window(window_handle w, int show_command);
bool is_window_visible(window_handle w);
// Sends msg::paint at once when the window has an update region.
void update_window(window_handle w);
bool set_window_text(window_handle w, std::string_view text);
std::string get_window_text(window_handle w);

namespace swp {
inline constexpr std::uint32_t no_size = 0x0001, no_move = 0x0002, no_zorder = 0x0004,
                               no_activate = 0x0010;
}
inline constexpr window_handle hwnd_top = 0;
inline constexpr window_handle hwnd_bottom = 1;
// Moves, sizes and restacks: sends msg::window_pos_changing (the procedure may
// change the values), applies them, sends msg::window_pos_changed, then
// msg::move when the position changed and msg::size (size_restored or
// size_maximized) when the size changed. The client raster keeps its pixels
// anchored at the top left; new pixels are cleared to black and invalidated.
bool set_window_pos(window_handle w, window_handle insert_after, int x, int y, int cx, int cy,
                    std::uint32_t flags);
bool move_window(window_handle w, int x, int y, int width, int height, bool repaint);

struct window_placement {
  int show_state = sw::show_normal;  // show_normal, show_minimized or show_maximized
  rect normal_position;              // outer rectangle when restored (parent coordinates)
};
bool get_window_placement(window_handle w, window_placement& out);
// Outer rectangle in screen coordinates.
bool get_window_rect(window_handle w, rect& out);
// Client rectangle: (0, 0, width, height).
bool get_client_rect(window_handle w, rect& out);
// Client point to screen and back.
bool client_to_screen(window_handle w, point& p);
bool screen_to_client(window_handle w, point& p);
// The outer rectangle of a client rectangle for a style (frame sizes above).
bool adjust_window_rect(rect& r, std::uint32_t style, bool has_menu);
window_handle get_parent(window_handle w);
// Windows in stacking order among their siblings, top first.
std::vector<window_handle> child_windows_top_first(window_handle parent);

// Invalidation and painting. rect nullptr: the whole client area.
bool invalidate_rect(window_handle w, const rect* r, bool erase);
// The bounding rectangle of the update region; false when it is empty.
bool get_update_rect(window_handle w, rect* out, bool erase);
struct paint_info {
  dc_handle dc = 0;
  rect paint_area;
  bool erase = false;
};
// Validates the update region and returns the window's own context.
dc_handle begin_paint(window_handle w, paint_info& info);
void end_paint(window_handle w, const paint_info& info);

// ---------------------------------------------------------------------------
// Message queue

// Waits for the next message. 1: a message; 0: the quit message (its wparam is
// the exit code); -1: an error. The headless backend never blocks: with no
// message queued and no scripted input left it returns the quit message with
// code 0.
int get_message(message_record& out);
namespace pm {
inline constexpr std::uint32_t no_remove = 0, remove = 1;
}
// Whether a message waits; with pm::remove it is taken out.
bool peek_message(message_record& out, std::uint32_t remove_flag);
// Key downs of keys with a character (letters, digits, punctuation, space,
// enter 13, back 8, tab 9, escape 27) queue msg::character; Delete queues none.
bool translate_message(const message_record& m);
std::intptr_t dispatch_message(const message_record& m);
std::intptr_t send_message(window_handle w, std::uint32_t message, std::uintptr_t wparam,
                           std::intptr_t lparam);
bool post_message(window_handle w, std::uint32_t message, std::uintptr_t wparam,
                  std::intptr_t lparam);
void post_quit_message(int exit_code);
// The system's default handling of a message. Among others: msg::close
// destroys the window; msg::sys_command minimises, maximises, restores or
// closes; msg::get_min_max_info and the sizing messages change nothing;
// msg::window_pos_changed changes nothing (the layer sends move and size).
std::intptr_t def_window_proc(window_handle w, std::uint32_t message, std::uintptr_t wparam,
                              std::intptr_t lparam);

// ---------------------------------------------------------------------------
// Pointer, keys, capture, cursors, sound

bool get_cursor_pos(point& out);  // screen coordinates
bool set_cursor_pos(int x, int y);
// High bit (0x8000) set while the key or button is down.
std::int16_t get_async_key_state(int virtual_key);
window_handle set_capture(window_handle w);  // returns the previous capture
bool release_capture();
window_handle get_capture();
// Resource cursors 103 (busy) and 104; 0 for other numbers. The standard arrow
// is standard_arrow_cursor.
inline constexpr int standard_arrow_cursor = 32512;
cursor_handle load_cursor(int resource);
cursor_handle set_cursor(cursor_handle c);  // returns the previous cursor
cursor_handle get_cursor();
void message_beep();

// The last error code of a failed call (as a small positive number).
std::uint32_t get_last_error();

// ---------------------------------------------------------------------------
// Device contexts and drawing objects

// The window's own context (class style cs::own_dc). get_dc(0) and
// create_display_dc give a context on the whole screen; drawing on it goes to
// the screen overlay, over all windows (headless: one overlay raster; X11: the
// root window with inverting drawing).
dc_handle get_dc(window_handle w);
int release_dc(window_handle w, dc_handle dc);
dc_handle create_display_dc();
bool delete_dc(dc_handle dc);

int get_device_caps(dc_handle dc, int index);

namespace ps {  // pen styles
inline constexpr int solid = 0, null = 5;
}
object_handle create_pen(int style, int width, colour_value colour);
object_handle create_solid_brush(colour_value colour);
namespace stock {
inline constexpr int white_brush = 0, black_brush = 4, null_brush = 5, white_pen = 6,
                     black_pen = 7, null_pen = 8, system_font = 13, default_palette = 15;
}
object_handle get_stock_object(int which);
// Selects a pen, brush or font; returns the one it replaces (0 on error).
object_handle select_object(dc_handle dc, object_handle object);
// The object of a kind selected into the context (0 on error).
enum class selected_kind { pen, brush, font, palette };
object_handle get_current_object(dc_handle dc, selected_kind kind);
// Stock objects and selected objects are not deleted (false).
bool delete_object(object_handle object);

// Mapping. The default is text mode: logical = device pixels, y down.
namespace mm {
inline constexpr int text = 1, anisotropic = 8;
}
int set_map_mode(dc_handle dc, int mode);
bool set_viewport_org(dc_handle dc, int x, int y);
bool set_viewport_ext(dc_handle dc, int x, int y);
bool set_window_org(dc_handle dc, int x, int y);
bool set_window_ext(dc_handle dc, int x, int y);

namespace r2 {  // raster operations of pens and brushes
inline constexpr int black = 1, not_pen = 2, nop = 11, xor_pen = 7, not_ = 6, copy_pen = 13,
                     white = 16;
}
int set_rop2(dc_handle dc, int mode);  // returns the previous mode, 0 on error
int get_rop2(dc_handle dc);

// Lines: the last point of a line is not painted; wide pens are round.
bool move_to(dc_handle dc, int x, int y);
bool line_to(dc_handle dc, int x, int y);
bool polyline(dc_handle dc, const point* points, int count);
// Many closed rectangle outlines at once: each box drawn as polyline would
// draw (left, top), (right, top), (right, bottom), (left, bottom), (left,
// top), one call per box, so a pixel is painted once per box however its
// edges meet, and boxes that overlap each paint it.
bool rectangle_outlines(dc_handle dc, const rect* boxes, int count);
// The same for boxes handed over in parts: next fills up to capacity boxes
// and returns how many it gave (0 when there are no more).
bool rectangle_outlines(dc_handle dc, const std::function<int(rect* boxes, int capacity)>& next);
// Alternate fill with the selected brush, outline with the selected pen.
bool polygon(dc_handle dc, const point* points, int count);
// Fills [left, right) x [top, bottom) in logical units, no outline.
int fill_rect(dc_handle dc, const rect& r, object_handle brush);
// Elliptical arc and pie in the box (left, top, right, bottom), counter-
// clockwise on screen from the ray through start to the ray through end.
bool arc(dc_handle dc, int left, int top, int right, int bottom, int x_start, int y_start,
         int x_end, int y_end);
bool pie(dc_handle dc, int left, int top, int right, int bottom, int x_start, int y_start,
         int x_end, int y_end);
colour_value set_pixel(dc_handle dc, int x, int y, colour_value colour);
colour_value get_pixel(dc_handle dc, int x, int y);

// Text. Fonts come from create_font; every face maps to the built-in fixed-
// pitch font, scaled to the asked height.
struct logical_font {
  int height = 0;  // < 0: character height in pixels; > 0: cell height; 0: 13
  int width = 0, escapement = 0, orientation = 0, weight = 0;
  std::uint8_t italic = 0, underline = 0, strike_out = 0, char_set = 0, out_precision = 0,
               clip_precision = 0, quality = 0, pitch_and_family = 0;
  std::string face_name;  // at most 31 characters
};
object_handle create_font(const logical_font& font);
struct text_metrics {
  int height = 0;  // cell height, internal leading included
  int ascent = 0;
  int descent = 0;
  int internal_leading = 0;
  int average_char_width = 0;
  int max_char_width = 0;
};
bool get_text_metrics(dc_handle dc, text_metrics& out);
// Advance widths of codes first..last into widths.
bool get_char_width32(dc_handle dc, unsigned first, unsigned last, int* widths);
bool get_char_width(dc_handle dc, unsigned first, unsigned last, int* widths);
colour_value set_text_color(dc_handle dc, colour_value colour);  // 0xFFFFFFFF on error
namespace bk {
inline constexpr int transparent = 1, opaque = 2;
}
int set_bk_mode(dc_handle dc, int mode);  // 0 on error
namespace ta {
inline constexpr std::uint32_t no_update_cp = 0, left = 0, top = 0, baseline = 24;
}
std::uint32_t set_text_align(dc_handle dc, std::uint32_t align);  // 0xFFFFFFFF on error
bool text_out(dc_handle dc, int x, int y, const char* text, int count);

// Paths and clipping: text_out and line drawing between begin_path and
// end_path record shapes instead of drawing; select_clip_path with
// rgn_and intersects the clip with the filled path. select_clip_rgn(dc)
// removes the clip.
bool begin_path(dc_handle dc);
bool end_path(dc_handle dc);
inline constexpr int rgn_and = 1;
bool select_clip_path(dc_handle dc, int mode);
bool remove_clip(dc_handle dc);

// Hands batched drawing to the screen (X11: puts changed rasters on screen).
bool gdi_flush();

// Palettes. Entries are red, green, blue, flags.
struct palette_entry {
  std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
};
object_handle create_palette(const palette_entry* entries, int count);
object_handle select_palette(dc_handle dc, object_handle palette, bool background);
// The number of entries mapped anew, or -1 on error.
int realize_palette(dc_handle dc);
bool update_colors(dc_handle dc);
// The colours of the display's solid pens in the order the system lists them
// (false when the display cannot list them).
bool enumerate_pen_colours(dc_handle dc, std::vector<colour_value>& out);

// Device-independent image, bottom row first.
struct image_info {
  int width = 0;
  int height = 0;  // > 0: rows from the bottom up
  int bits_per_pixel = 32;  // 8 (indexes into colours) or 32 (0x00RRGGBB)
  std::vector<palette_entry> colours;  // 8 bits: the colour table
};
// Copies scan lines [start_scan, start_scan + scan_count) of the image to the
// context with the image's bottom-left corner at logical (x, y_bottom + ...):
// as the system's set-bits-to-device: destination (x, y, w, h) in device
// pixels, source (src_x, src_y) from the image's bottom-left. Returns the
// number of scan lines copied.
int set_di_bits_to_device(dc_handle dc, int x, int y, int width, int height, int src_x,
                          int src_y, int start_scan, int scan_count, const void* bits,
                          const image_info& info);

// ---------------------------------------------------------------------------
// Clipboard (text only)

bool open_clipboard(window_handle owner);
bool close_clipboard();
// Sends msg::destroy_clipboard to the previous owner, makes the opener the owner.
bool empty_clipboard();
bool set_clipboard_text(std::string_view text);  // only while open, after empty_clipboard
bool clipboard_has_text();
std::optional<std::string> get_clipboard_text();  // only while open
window_handle get_clipboard_owner();

// ---------------------------------------------------------------------------
// Popup menus

namespace mf {
inline constexpr std::uint32_t string = 0x0000, grayed = 0x0001, disabled = 0x0002,
                               checked = 0x0008, popup = 0x0010;
}
namespace tpm {
inline constexpr std::uint32_t left_align = 0x0000, left_button = 0x0000, right_button = 0x0002;
}
menu_handle create_popup_menu();
// id_or_submenu: the item's identifier, or the submenu's handle with mf::popup.
bool append_menu(menu_handle menu, std::uint32_t flags, std::uintptr_t id_or_submenu,
                 std::string_view text);
bool destroy_menu(menu_handle menu);
struct menu_item_view {
  std::uint32_t flags = 0;
  std::uintptr_t id = 0;
  menu_handle submenu = 0;
  std::string text;
};
std::vector<menu_item_view> menu_items(menu_handle menu);
// Shows the menu at (x, y) screen and runs its loop: sends msg::enter_menu_loop
// (wparam 1) to the owner, lets the user choose (headless: the next scripted
// choice, or none), posts msg::command with the chosen id to the owner when an
// enabled item was chosen, and sends msg::exit_menu_loop (wparam 1).
bool track_popup_menu(menu_handle menu, std::uint32_t flags, int x, int y, window_handle owner);

// ---------------------------------------------------------------------------
// Message boxes and the font chooser

namespace mb {
inline constexpr std::uint32_t ok = 0x0, ok_cancel = 0x1, yes_no_cancel = 0x3, yes_no = 0x4,
                               icon_hand = 0x10, icon_question = 0x20, icon_exclamation = 0x30,
                               icon_asterisk = 0x40;
}
namespace id {
inline constexpr int ok = 1, cancel = 2, yes = 6, no = 7;
}
// Modal: shows text and caption, returns the button chosen (headless: the next
// scripted answer, else the first button of the box). On a screen Enter
// chooses the first button; Escape or closing the box answers Cancel, else
// No, else its only button; a click outside the box does nothing.
int message_box(window_handle owner, std::string_view text, std::string_view caption,
                std::uint32_t type);

namespace cf {
inline constexpr std::uint32_t screen_fonts = 0x1, init_to_logfont = 0x40, apply = 0x200,
                               fixed_pitch_only = 0x4000;
}
// Modal: lets the user choose a font starting from font. True when confirmed
// (headless: the next scripted choice; none scripted: cancelled).
bool choose_font(window_handle owner, logical_font& font, int& point_size_tenths,
                 std::uint32_t flags);

// ---------------------------------------------------------------------------
// Pictures that no screen shows

// Without a screen (the headless backend) a picture need not be painted until
// someone looks at it. Between begin_unpainted_picture(w) and
// end_unpainted_picture(w, repaint), drawing into w's raster paints nothing
// (the calls succeed as before); w then owes its picture, and repaint is
// called once to paint it, in place, when the raster is next read or drawn
// into (the drawing contexts of w keep their state across it). A fill of the
// whole raster forgives the debt, as it replaces every pixel. A picture
// drawn unpainted over an owed one keeps that one owed beneath it (until it
// fills the whole raster); with two owed already, the older are painted
// first. begin returns false (and nothing is deferred) with a screen, for an
// unknown window, or while w is already deferring.
bool begin_unpainted_picture(window_handle w);
void end_unpainted_picture(window_handle w, std::function<void()> repaint);
bool window_picture_owed(window_handle w);
// Paints the picture w owes, if any: every reader of a window's pixels goes
// through it (window_raster and compose_screen do it themselves).
void settle_window_picture(window_handle w);

// ---------------------------------------------------------------------------
// Access for tests, screenshots and the headless script

// The client raster of a window with any owed picture painted (nullptr for
// an unknown handle).
const raster* window_raster(window_handle w);
// The screen as the user would see it: every visible window composed in
// stacking order over the desktop, with the overlay on top.
void compose_screen(raster& out);

}  // namespace hf::platform::display
