// The X11 backend's class, shared by the files that implement it: the
// connection, the X windows that show the display windows, the pointer's
// drag and click state and the CLIPBOARD text. x11_backend.cpp makes and
// paints the windows and the overlay, x11_input_events.cpp turns X events
// into display events, x11_clipboard.cpp serves and reads the selection.
// Internal to platform/display; only files that link Xlib include it.
#pragma once

#include <X11/Xlib.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "platform/display/backend.h"
#include "platform/display/caption_close_box.h"

namespace hf::platform::display::x11 {

inline bool same_rect(const rect& a, const rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline int rect_width(const rect& r) { return std::max(1, r.right - r.left); }
inline int rect_height(const rect& r) { return std::max(1, r.bottom - r.top); }

// One colour channel of the visual: where its bits sit.
struct channel {
  int shift = 0;
  int bits = 8;
  static channel of(unsigned long mask) {
    channel c;
    c.shift = std::countr_zero(mask);
    c.bits = std::popcount(mask);
    return c;
  }
  std::uint32_t place(std::uint32_t value8) const {
    return bits >= 8 ? value8 << (shift + bits - 8) : (value8 >> (8 - bits)) << shift;
  }
};

// One display window as the backend shows it.
struct shown_window {
  window_handle handle = 0;
  window_handle parent = 0;  // 0: top-level
  Window xid = 0;
  Pixmap pixels = 0;  // the X window's contents, also its background
  int pixmap_width = 0, pixmap_height = 0;
  rect outer, client;  // screen coordinates
  std::string title;
  bool visible = false;
  bool close_box = false;
  bool presented = false;
  // The request that last put the client pixels back with the overlay
  // inverted over them.
  unsigned long presented_serial = 0;
  // The X window's rectangles asked of the server (a child's relative to its
  // parent's X window) whose configure notices have not come back yet, so
  // that they are not taken for the user's.
  std::deque<rect> requested;

  bool top_level() const { return parent == 0; }
  // The X window's rectangle on the screen.
  rect x_rect() const { return top_level() ? client : outer; }
  int client_offset_x() const { return top_level() ? 0 : client.left - outer.left; }
  int client_offset_y() const { return top_level() ? 0 : client.top - outer.top; }
  bool has_frame() const { return !top_level() && !same_rect(outer, client); }
  // The close box of a child window's caption, in the X window's pixels.
  rect close_box_rect() const {
    if (!close_box || top_level()) return {};
    return caption_close_box(outer, client);
  }
};

// A left-button drag on a child window's caption (edge 0) or frame.
struct frame_drag {
  window_handle window = 0;
  std::uintptr_t edge = 0;
  int start_x = 0, start_y = 0;
  rect start_outer;
};

// The backend on one X display connection, which it closes when destroyed.
class x11_backend final : public display_backend {
 public:
  // Takes over dpy, whose visual has the given depth and 32-bit pixmap pixels.
  x11_backend(Display* dpy, Visual* visual, int depth);
  ~x11_backend() override;

  // The X window that shows w; 0 for none.
  unsigned long window_id(window_handle w) const;

  int screen_width() const override { return DisplayWidth(dpy_, screen_); }
  int screen_height() const override { return DisplayHeight(dpy_, screen_); }
  bool palette_display() const override { return false; }

  void window_created(const backend_window& bw) override;
  void window_changed(const backend_window& bw) override;
  void window_destroyed(window_handle handle) override;
  void window_raised(window_handle handle, bool to_top) override;
  void present(const backend_window& bw) override;
  void present_overlay(const raster& overlay) override;
  std::optional<backend_event> next_event(bool wait) override;
  void set_cursor_shape(int resource) override;
  void beep() override;

  // x11_clipboard.cpp
  std::optional<std::string> foreign_clipboard_text() override;
  void own_clipboard(const std::string& text) override;

 private:
  // Top-level windows: the position is the client's own (static gravity), so
  // the window manager's frame goes around it instead of moving it.
  void place_hints(const shown_window& w);
  // X subwindows move with their parent: so do their screen rectangles here.
  void shift_descendants(window_handle parent, int dx, int dy);
  // A new pixmap of the X window's size, old pixels kept at the top left.
  void renew_pixmap(shown_window& w);
  // The frame and caption of a child window around its client pixels.
  void draw_frame(shown_window& w);
  std::uint32_t to_pixel(std::uint32_t rgb) const;
  // Copies (sx, sy, width, height) of a raster to (dx, dy) of a drawable.
  void put_raster(Drawable target, const raster& source, int sx, int sy, int width, int height,
                  int dx, int dy);
  // Inverts the pixels of the screen area whose value in source is not 0, by
  // exclusive-or with that value (runs of equal value at once), drawing on
  // target whose top-left corner is at (origin_x, origin_y) on the screen.
  // True when it inverted any pixel.
  bool xor_runs(const raster& source, const rect& area, Drawable target, GC gc, int origin_x,
                int origin_y);

  // The server painted area of window target (at (origin_x, origin_y) on the
  // screen) afresh from its background at request serial: where that came
  // after the overlay was last inverted there (request since), its
  // inverted pixels are inverted again, so that the screen keeps showing
  // the overlay and erasing it later leaves nothing behind.
  void overlay_repainted(const rect& area, unsigned long serial, unsigned long since,
                         Drawable target, int origin_x, int origin_y);

  // x11_input_events.cpp
  shown_window* window_of(Window xid);
  // The display event of an X event, if it makes one.
  std::optional<backend_event> translate(XEvent& ev);
  std::optional<backend_event> pointer_moved(const XMotionEvent& m);
  std::optional<backend_event> button(const XButtonEvent& b);
  void start_drag(const shown_window& w, const XButtonEvent& b);
  std::optional<backend_event> end_drag(const XButtonEvent& b);
  std::optional<backend_event> key(XKeyEvent& k);
  // The window manager (a top-level window) or another client (a child
  // window, as xdotool does) moved or sized an X window.
  std::optional<backend_event> configured(const XConfigureEvent& c);

  // x11_clipboard.cpp
  void answer_selection_request(const XSelectionRequestEvent& request);
  bool wait_for_selection_notify(XEvent& out, std::chrono::steady_clock::time_point deadline);
  std::optional<std::string> read_transfer_property();

  Display* dpy_;
  Visual* visual_;
  int depth_;
  int screen_ = 0;
  Window root_ = 0;
  Colormap colormap_ = 0;
  bool own_colormap_ = false;
  GC gc_ = nullptr;
  GC overlay_gc_ = nullptr;     // inverts on the root, over all windows
  GC window_xor_gc_ = nullptr;  // inverts on one window where it shows
  channel red_, green_, blue_;
  bool direct_pixels_ = true;
  Atom wm_protocols_, wm_delete_window_, clipboard_, utf8_string_, targets_, text_atom_, incr_,
      transfer_;
  Window selection_window_ = 0;
  std::map<window_handle, shown_window> windows_;
  std::map<Window, window_handle> by_xid_;
  std::map<unsigned, Cursor> cursors_;
  Cursor current_cursor_ = 0;
  raster overlay_shown_;  // what is inverted on the screen now
  // The request that last inverted pixels of the overlay on the whole
  // screen: an area that the server painted afresh before it still shows
  // what was inverted after.
  unsigned long overlay_drawn_serial_ = 0;
  frame_drag drag_;
  window_handle close_press_ = 0;  // the window whose close box the left button pressed
  int last_press_button_ = 0;
  Time last_press_time_ = 0;
  int last_press_x_ = 0, last_press_y_ = 0;
  std::string clipboard_text_;
  bool owns_clipboard_ = false;
};

}  // namespace hf::platform::display::x11
