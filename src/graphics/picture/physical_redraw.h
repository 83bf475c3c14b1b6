// Redraws of the physical window: the merge-phase picture drawn again by the
// display mode, and the bracket of an expose that keeps a picture redrawn at
// its old size from drawing (and storing) its texts a second time.
#pragma once

#include <cstdint>
#include <functional>

#include "graphics/display/view_driver.h"
#include "graphics/graphics_state.h"
#include "graphics/picture/picture_frame.h"
#include "merge/merge_context.h"

namespace hf::graphics {

// By the merge phase's display mode: 1 the draw picture with the back-plane
// switch, 5 the draw picture with all faces, 4 the hidden-line display
// picture, laid out for the window's size of now, 6 the view image kept in
// the window's record (nothing without one); any other mode draws nothing.
void redraw_physical_picture(picture_context& pc, merge::merge_context& mc, int32_t backplane_switch,
                             const view_picture_services& view_services = {});

// An expose of the physical window. At its old pane size the picture is
// drawn with texts suppressed (its labels and texts are kept) and the stored
// texts are replayed; at a new size the texts are drawn anew.
void redraw_exposed_physical_window(graphics_state& g, bool kept_size, const std::function<void()>& draw_picture);

}  // namespace hf::graphics
