// The dispatch of events to the panels and windows that hold dynamic kinds
// (the owners in windows/pointer_services.h, the child picture windows and
// the demonstration step panel), which the reader offers them first.
#pragma once

#include <cstdint>

#include "ui/windows/window_interface.h"

namespace hf::ui {

// For the window events (expose, resize, close or menu, paste, selection
// lost) kind_or_id is a window id, for the others a kind. Returns non-zero
// when a dynamic window's owner took the event; kind 9 passes the cursor
// keys to the slice window when it is open.
int32_t dispatch_dynamic_window_event(window_interface& wi, int32_t kind_or_id, int32_t type, int32_t value, int32_t x,
                                      int32_t y);

// The reader's entry: the events that dynamic windows are offered first
// (presses of the buttons, characters but the Control keys that act
// wherever the focus is, cursor keys, and the window events of windows no
// standard kind holds), passed with the kind of the pointer's window or the
// event's window id. True when one took the event. Exposes are not offered:
// the reader serves them.
bool offer_event_to_dynamic_windows(window_interface& wi, int32_t type, int32_t value, int32_t x, int32_t y);

}  // namespace hf::ui
