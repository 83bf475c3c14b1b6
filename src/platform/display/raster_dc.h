// A device context that draws into a raster the caller owns, without any
// window: used by tests of the drawing engine and by code that renders
// off-screen. Internal to platform/display.
#pragma once

#include "platform/display/display.h"
#include "platform/display/raster.h"

namespace hf::platform::display::internal {

// A context with the default state (text mapping, black pen, white brush,
// the 13-pixel font) drawing into *target, which must outlive the context.
// Drawing marks the raster dirty; no window is told. Free it with delete_dc
// or free_dc. 0 for a null target.
dc_handle make_raster_dc(raster* target);

}  // namespace hf::platform::display::internal
