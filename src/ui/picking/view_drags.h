// Zoom and frame drags of the view: the Zoom and Frame motion modes of the
// Graphics Environment panel change the view of the physical window (view 1)
// or the computational window (view 2) with the mouse and leave the view
// command ("zf", or "r u zf rx 0") in the command input, so that the change
// runs and is replayed like a typed command.
#pragma once

#include <cstdint>
#include <string>

namespace hf::ui {

struct pick_context;

// A vertical drag from the press at y zooms the view live by base to the
// power 2 (y - y_press) F / H (F the window's vertical pixel factor, H the
// picture area's height); the release writes "zf" with the factor of the
// whole drag. A drag of one pixel or less, or a drag that read_event ends
// (-1), writes nothing and leaves the view as it was.
void zoom_view_drag(pick_context& pc, int32_t view, int32_t y, int32_t button_type, float base);

// A rubber rectangle from the press at (x, y) to the release; the release
// writes the view command that centres and zooms the view on it. A press
// outside the picture area, a rectangle of zero width or height, or a drag
// that read_event ends (-1) writes nothing.
void frame_view_drag(pick_context& pc, int32_t view, int32_t x, int32_t y, int32_t button_type);

}  // namespace hf::ui
