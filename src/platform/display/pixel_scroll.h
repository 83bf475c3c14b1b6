// Scrolling a window's pixels in place: a rectangle of a context's raster
// moves along y, as a console moves its text up a row without drawing the
// kept rows again.
#pragma once

#include "platform/display/display.h"

namespace hf::platform::display {

// Moves the pixels of the logical rectangle (x1, y1) to (x2, y2), both
// corners included, by dy logical units along y (positive: toward larger
// logical y); the rows uncovered keep their old pixels. Ignores the clip and
// the raster operation. False when the context has no raster or nothing moves.
bool scroll_dc_rectangle(dc_handle dc, int x1, int y1, int x2, int y2, int dy);

}  // namespace hf::platform::display
