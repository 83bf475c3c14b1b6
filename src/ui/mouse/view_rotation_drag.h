// View rotation by a mouse drag in the physical or computational window:
// horizontal motion turns the view about its Y axis, vertical motion about
// its X axis, the picture follows the pointer, and the release queues the
// command text that redraws the turned picture.
#pragma once

#include <cstdint>

namespace hf::ui {

struct window_interface;

// Degrees of rotation for a drag across the whole viewport at zoom z: 180
// below zoom 1 (and for a linked picture window whose view action flag is
// set), 720 / (pi z) beyond zoom 100,000, else (720 / pi) atan(1 / z). The
// shifted second button turns ten times as far, at most 180.
float rotation_span_degrees(float zoom, bool linked_window, int32_t event_type);

// Turns view 1 (the physical window) or 2 (the computational window) while
// the button of event_type, pressed at (x, y), is held; returns at its
// release. A drag whose events end before the release is cancelled: the
// view is put back and nothing is queued.
void rotate_view_by_drag(window_interface& wi, int32_t view, int32_t x, int32_t y, int32_t event_type);

}  // namespace hf::ui
