// The close box of a child window's caption: where it stands and how it is
// drawn. A press and release on it ask the program to close the window.
#pragma once

#include "platform/display/display.h"
#include "platform/display/raster.h"

namespace hf::platform::display {

// The box at the right end of the caption, in pixels of the window's outer
// rectangle (0, 0 its top left), for a window whose client rectangle lies
// inside outer with the caption above it; empty (right <= left) when the
// caption is too low to hold one.
rect caption_close_box(const rect& outer, const rect& client);

// A raised grey box with a black cross, drawn into a raster of the outer
// rectangle's pixels; an empty box draws nothing.
void draw_caption_close_box(raster& frame, const rect& box);

bool is_inside_box(const rect& box, int x, int y);

}  // namespace hf::platform::display
