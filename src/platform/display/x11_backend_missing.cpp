// Built when the X11 development files are missing: there is no X11 display,
// so opening one fails as it does without a server.
#include "platform/display/x11_backend.h"

namespace hf::platform::display {

std::unique_ptr<display_backend> make_x11_backend(std::string& why_not) {
  why_not = "this build has no X11 support";
  return nullptr;
}

unsigned long x11_window_id(window_handle) { return 0; }

}  // namespace hf::platform::display
