// The one window procedure of the program's window class: keeps each window's
// record in step with its geometry, enforces size limits and aspect, keeps
// palettes realised, and turns input and redraw needs into events.
#pragma once

#include <cstdint>

#include "platform/display/display.h"
#include "platform/window/window_record.h"

namespace hf::platform::window {

std::intptr_t window_procedure(display::window_handle handle, std::uint32_t message,
                               std::uintptr_t wparam, std::intptr_t lparam);
// Forgets the first-message flag, the pointer's last window and the buttons (tests).
void reset_window_procedure();

}  // namespace hf::platform::window
