// The X11 backend's one public look-up beyond make_x11_backend: the X window
// that shows a display window, so that tests and tools outside the program
// (xdotool, xwd) can address it.
#pragma once

#include "platform/display/backend.h"

namespace hf::platform::display {

// The X window id of display window w in a live X11 backend: the client area
// of a top-level window, the outer rectangle (frame and caption drawn by the
// backend) of a child window. 0 when no X11 backend shows w.
unsigned long x11_window_id(window_handle w);

}  // namespace hf::platform::display
