// What the display core asks of a backend: the screen, real windows that show
// the client rasters, and the user's input as display-level events. The
// headless backend keeps everything in memory (its input comes from the
// script); the X11 backend talks to an X server.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/display.h"
#include "platform/display/raster.h"

namespace hf::platform::display {

// Input from the user or the window manager, in screen coordinates.
struct backend_event {
  enum class kind {
    pointer_moved,     // x, y
    button_pressed,    // button (1 left, 2 middle, 3 right), modifiers, x, y
    button_released,   // button, modifiers, x, y
    button_double,     // button, modifiers, x, y
    key_pressed,       // virtual_key, character (0 none), alt
    key_released,      // virtual_key, alt
    close_requested,   // window
    frame_dragged,     // window, edge, outer (the user sizes the window)
    caption_dragged,   // window, x, y (the user moves the window)
    exposed,           // window (the backend lost its pixels)
    end_session,
    clipboard_taken,   // text: another program owns the clipboard now
    quit,              // exit_code
  };
  kind type = kind::pointer_moved;
  window_handle window = 0;
  int x = 0, y = 0;
  int button = 0;
  std::uintptr_t modifiers = 0;  // mk_shift, mk_control
  int virtual_key = 0;
  int character = 0;
  bool alt = false;
  std::uintptr_t edge = 0;
  rect outer;
  std::string text;
  int exit_code = 0;
};

// A backend's view of one window: what it must show.
struct backend_window {
  window_handle handle = 0;
  window_handle parent = 0;
  rect outer;         // screen coordinates
  rect client;        // screen coordinates
  std::string title;
  bool visible = false;
  const raster* pixels = nullptr;  // the client area
  bool close_box = false;  // a caption with a system menu shows a close box
};

class display_backend {
 public:
  virtual ~display_backend() = default;
  virtual int screen_width() const = 0;
  virtual int screen_height() const = 0;
  virtual bool palette_display() const = 0;

  virtual void window_created(const backend_window& w) = 0;
  virtual void window_changed(const backend_window& w) = 0;  // moved, sized, shown, titled
  virtual void window_destroyed(window_handle w) = 0;
  virtual void window_raised(window_handle w, bool to_top) = 0;
  // Show the window's raster (after drawing); called at flushes and pumps.
  virtual void present(const backend_window& w) = 0;
  // The screen overlay changed (rubber bands); only X11 shows it.
  virtual void present_overlay(const raster& overlay) = 0;

  // Next user event: wait (X11 blocks until one comes; headless takes the
  // next script step) or poll. nullopt: none (headless: script empty).
  virtual std::optional<backend_event> next_event(bool wait) = 0;

  virtual void set_cursor_shape(int resource) = 0;  // 0 arrow, 103 busy, 104
  virtual void beep() = 0;
  // The clipboard of other programs: text they hold, or take ours.
  virtual std::optional<std::string> foreign_clipboard_text() = 0;
  virtual void own_clipboard(const std::string& text) = 0;
};

std::unique_ptr<display_backend> make_headless_backend(const display_options& options);
// nullptr when DISPLAY is unset or empty, when no server accepts a
// connection (a failed connection is tried again for a short while), or
// when the screen lacks the true-colour visual and pixmap format the rasters
// need; why_not then names the cause.
std::unique_ptr<display_backend> make_x11_backend(std::string& why_not);

}  // namespace hf::platform::display
